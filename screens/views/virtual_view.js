// What the screens offer around the virtual pedal: trying the editor on it
// ("Try it without a pedal" and the address ?virtual), going back to a real
// pedal, and its status menu with "Reset the virtual pedal".
import { $, h } from '../controls/dom.js';
import { S, EVERYTHING } from '../model/state.js';
import { draw } from '../model/draw.js';
import { ask, toast } from '../controls/dialogs.js';
import { connect, forget, session } from '../link/connection.js';
import { findCatalog } from '../link/catalog.js';
import { go } from './frame.js';
import { placeWithin } from './menu.js';
import { VIRTUAL, resetVirtual } from '../link/virtual.js';

export const OWN_LIST = 'This is a virtual pedal with its own effect list.';

let said = false;

// Once a visit: its effects are not the pedal maker's.
export function sayOwnList() {
  if (said) return;
  said = true;
  toast(OWN_LIST);
}

// The address says which pedal the editor is on, so that a reload comes
// back to the same one.
function markAddress(on) {
  const url = new URL(location.href);
  if (on) url.searchParams.set('virtual', '');
  else url.searchParams.delete('virtual');
  history.replaceState(history.state, '', url.href.replace(/virtual=(&|$)/, 'virtual$1'));
}

export async function switchTo(on) {
  VIRTUAL.on = on;
  session.close();
  forget(S);
  S.connecting = false;
  S.catalog = null;
  markAddress(on);
  await findCatalog();
  draw(...EVERYTHING);
}

// Whether the virtual pedal may be offered: never beside a real pedal linked
// in the same tab.
export const virtualOffered = (state = S) => VIRTUAL.on || !(state.linked || state.connecting);

export async function tryVirtual() {
  if (!virtualOffered()) return;
  if (!VIRTUAL.on) await switchTo(true);
  sayOwnList();
  go('app');
}

// "Open the editor": the real pedal, leaving the virtual one where it is.
export async function openReal() {
  if (VIRTUAL.on) await switchTo(false);
  go('app');
}

// ---- The status menu ------------------------------------------------------------

let open = null;

function closeStatusMenu() {
  if (!open) return;
  open.stop();
  open.element.remove();
  open = null;
}

async function resetAsked() {
  const yes = await ask('Reset the virtual pedal?',
    'Its presets, scenes and settings go back to how it came; every change made to it in this browser is lost.',
    'Reset');
  if (!yes) return;
  await resetVirtual();
  forget(S);
  S.connecting = false;
  await connect();
  toast('The virtual pedal is as it came');
}

export function statusMenu(opener) {
  closeStatusMenu();
  const item = h('button', {
    type: 'button', role: 'menuitem', class: 'menu-item', 'data-item': 'reset', tabindex: '-1',
    text: 'Reset the virtual pedal',
    onclick: () => {
      closeStatusMenu();
      resetAsked();
    },
  });
  const element = h('div', { class: 'preset-menu', id: 'status-menu' },
    h('div', { role: 'menu', 'aria-label': 'Virtual pedal' }, item));
  element.addEventListener('keydown', (event) => {
    if (event.key === 'Escape') {
      event.preventDefault();
      closeStatusMenu();
      opener.focus();
    }
  });
  element.addEventListener('pointerdown', (event) => event.stopPropagation());
  const outside = () => closeStatusMenu();
  window.addEventListener('pointerdown', outside);
  window.addEventListener('blur', outside);
  const stop = () => {
    window.removeEventListener('pointerdown', outside);
    window.removeEventListener('blur', outside);
  };
  document.body.append(element);
  open = { element, stop };
  const box = opener.getBoundingClientRect();
  const at = placeWithin({ x: box.right - element.offsetWidth, y: box.bottom + 6 }, element.getBoundingClientRect(),
    { width: window.innerWidth, height: window.innerHeight });
  element.style.left = `${at.x}px`;
  element.style.top = `${at.y}px`;
  item.focus();
}

export function wireVirtual() {
  $('#try-virtual').addEventListener('click', () => tryVirtual());
  const opener = $('#status-menu-button');
  opener.addEventListener('pointerdown', (event) => event.stopPropagation());
  opener.addEventListener('click', () => (open ? closeStatusMenu() : statusMenu(opener)));
}

export function drawVirtualOffers() {
  $('#try-virtual').hidden = !virtualOffered();
  $('#open-backup-offline').hidden = !virtualOffered();
  $('#status-menu-button').hidden = !VIRTUAL.on;
}
