// The confirmation dialog and the short messages that every screen uses.
import { $, fill, h } from './dom.js';

// Shows the question; answers true only when the confirming button is
// pressed. Cancel, Escape or any other way of closing answers false. The
// caller reads `extra`'s value after a yes.
export function ask(title, text, confirm, extra = null) {
  const dialog = $('#ask');
  return new Promise((resolve) => {
    let yes = false;
    const ok = h('button', { type: 'button', class: 'btn gold', text: confirm });
    const cancel = h('button', { type: 'button', class: 'btn outline', text: 'Cancel' });
    ok.addEventListener('click', () => {
      yes = true;
      dialog.close();
    });
    cancel.addEventListener('click', () => dialog.close());
    if (extra) {
      extra.classList.add('extra');
      if (extra.tagName === 'INPUT') {
        extra.addEventListener('keydown', (event) => {
          if (event.key === 'Enter') {
            event.preventDefault();
            ok.click();
          }
        });
      }
    }
    fill(dialog, h('h2', { text: title }), h('p', { text }), extra,
      h('div', { class: 'dialog-buttons' }, cancel, ok));
    dialog.addEventListener('close', () => resolve(yes), { once: true });
    dialog.showModal();
    (extra ?? ok).focus();
  });
}

export const TOAST_TIME = 4500;
export const ERROR_TIME = 9000;
let hideTimer = null;

// A new message replaces the one shown and restarts its time.
export function toast(message, error = false) {
  const box = $('#toast');
  clearTimeout(hideTimer);
  box.textContent = message;
  box.classList.toggle('error', Boolean(error));
  box.classList.add('shown');
  hideTimer = setTimeout(() => box.classList.remove('shown'), error ? ERROR_TIME : TOAST_TIME);
}
