// The confirmation dialog and the short messages that every screen uses.
import { $, fill, h } from './dom.js';

// The question being asked, if any: a new question answers it no.
let asking = null;

// Shows the question; answers true only when the confirming button is
// pressed. Cancel, Escape or any other way of closing answers false. The
// caller reads `extra`'s value after a yes. `refuse` names the other button.
export function ask(title, text, confirm, extra = null, refuse = 'Cancel') {
  const dialog = $('#ask');
  asking?.(false);
  return new Promise((resolve) => {
    const answer = (yes) => {
      if (asking !== answer) return;
      asking = null;
      dialog.removeEventListener('close', closed);
      if (dialog.open) dialog.close();
      resolve(yes);
    };
    // A close event still on its way from an earlier question arrives while
    // this one is open, and is not this question's answer.
    const closed = () => {
      if (!dialog.open) answer(false);
    };
    asking = answer;
    const ok = h('button', { type: 'button', class: 'btn gold', text: confirm, onclick: () => answer(true) });
    const cancel = h('button', { type: 'button', class: 'btn outline', text: refuse, onclick: () => answer(false) });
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
    dialog.addEventListener('close', closed);
    if (!dialog.open) dialog.showModal();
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
