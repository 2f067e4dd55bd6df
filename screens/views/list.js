// The preset list: the bank buttons, the search field and the 99 rows of the
// bank shown. Its rows are made afresh only when another bank is shown; other
// drawings (the filter, the marked row) change only what differs, and a name
// arriving from the pedal rewrites its one row.
//
// The rows are one stop for Tab: the focus moves among them with Up, Down,
// Home, End, Page Up and Page Down (each row stays a button for the pointer).
import { $, fill, h } from '../controls/dom.js';
import { S, PATCHES, USER, patchLabel } from '../model/state.js';
import { draw } from '../model/draw.js';
import { ask } from '../controls/dialogs.js';
import { send } from '../link/connection.js';
import { presetMenu } from './menu.js';

// The row name elements of the bank shown, by slot.
const listItems = new Map();
let listBank = null;
// The row that carries the star: { bank, patch } or null.
let starred = null;
let filter = '';

const sameRow = (a, b) => a !== null && b !== null && a.bank === b.bank && a.patch === b.patch;

// The name read from the pedal, or "…" while it is not read yet, then the
// star of unsaved changes.
export function rowText(state, star, bank, patch) {
  const name = state.names[bank]?.[patch];
  const text = name === null || name === undefined ? '…' : name;
  return sameRow(star, { bank, patch }) ? `${text} *` : text;
}

// Whether a row passes the search: "<label> <name>", lower-cased, holds the
// lower-cased text. A name not read yet counts as empty.
export function passes(search, bank, patch, name) {
  if (!search) return true;
  return `${patchLabel(bank, patch)} ${name ?? ''}`.toLowerCase().includes(search.toLowerCase());
}

// Asks before leaving unsaved changes; selecting the current preset again
// sends the command too, which reloads it from the pedal.
export async function choosePreset(bank, patch) {
  if (S.dirty) {
    const leave = await ask('Leave this preset?', 'The changes you did not save will be lost.', 'Leave');
    if (!leave) return;
  }
  S.dirty = false;
  send(`select ${bank} ${patch}`);
}

export function showBank(bank) {
  S.shownBank = bank;
  if (bank !== USER && S.linked && !S.factoryAsked) {
    S.factoryAsked = true;
    send('names 0');
  }
  draw('list');
}

// The fixed parts of the column, made once at start.
export function wireList() {
  const bankButton = (bank, text) => h('button', {
    type: 'button', class: 'bank', 'data-bank': String(bank), text, onclick: () => showBank(bank),
  });
  const search = h('input', {
    type: 'search', id: 'search', placeholder: 'Search presets', 'aria-label': 'Search presets',
    autocomplete: 'off', spellcheck: 'false',
    oninput: (event) => {
      filter = event.target.value;
      draw('list');
    },
  });
  const rows = h('div', { id: 'rows', class: 'rows', role: 'group', 'aria-label': 'Presets' });
  rowEvents(rows);
  fill($('#list'),
    h('h2', { class: 'list-title', id: 'list-title' }, 'Presets', h('span', { class: 'reading small', id: 'names-read' })),
    h('div', { class: 'banks', role: 'group', 'aria-label': 'Bank' }, bankButton(USER, 'User'), bankButton(0, 'Factory')),
    h('div', { class: 'search' }, search),
    h('p', { class: 'muted none-found', id: 'no-preset', hidden: true }),
    rows);
}

// "names 37 of 99" while the names of the bank shown are being read.
export function namesRead(state, bank) {
  const names = state.names[bank] ?? [];
  const read = names.filter((name) => name !== null && name !== undefined).length;
  const reading = state.linked && read < PATCHES && (bank === USER || state.factoryAsked);
  return reading ? `names ${read} of ${PATCHES}` : '';
}

function drawCount() {
  const count = $('#names-read');
  if (count) write(count, namesRead(S, S.shownBank));
}

// ---- Keys ------------------------------------------------------------------

const shownRows = (rows) => [...rows.children].filter((row) => !row.hidden);

// The one row Tab stops at: the focused one, else the current preset's,
// else the first shown.
function placeStop(rows, stop = null) {
  const shown = shownRows(rows);
  const at = stop ?? rows.querySelector('.row[tabindex="0"]:not([hidden])') ?? rows.querySelector('.row.current:not([hidden])') ?? shown[0];
  for (const row of rows.children) {
    const tabIndex = row === at ? 0 : -1;
    if (row.tabIndex !== tabIndex) row.tabIndex = tabIndex;
  }
}

// Where a key takes the focus among the shown rows, from position `at` of
// `count`, with `page` rows in view; null for keys the list leaves alone.
export function rowFor(key, at, count, page) {
  const last = count - 1;
  const to = { ArrowDown: at + 1, ArrowUp: at - 1, Home: 0, End: last, PageDown: at + page, PageUp: at - page }[key];
  if (to === undefined || count === 0) return null;
  return Math.max(0, Math.min(last, to));
}

function onRowKey(event, rows) {
  const row = event.target.closest?.('.row');
  if (!row || event.altKey || event.ctrlKey || event.metaKey || event.shiftKey) return;
  const shown = shownRows(rows);
  const height = row.getBoundingClientRect().height || 32;
  const page = Math.max(1, Math.floor(rows.clientHeight / height) - 1);
  const to = rowFor(event.key, shown.indexOf(row), shown.length, page);
  if (to === null) return;
  event.preventDefault();
  placeStop(rows, shown[to]);
  shown[to].focus();
}

// The editor just opened: the focus goes to the current preset's row once
// it is there, unless the player has put it somewhere meanwhile.
let focusWanted = false;
export function focusCurrentRow() {
  focusWanted = true;
  settleFocus();
}

function settleFocus() {
  if (!focusWanted) return;
  // A control that has just been hidden (the landing page's button) still
  // holds the focus until the page is drawn again: it counts as none.
  const active = document.activeElement;
  if (active && active !== document.body && active.getClientRects().length > 0) {
    focusWanted = false;
    return;
  }
  const current = $('#rows .row.current:not([hidden])');
  if (!current || current.closest('[hidden]')) return;
  focusWanted = false;
  placeStop($('#rows'), current);
  current.focus({ preventScroll: true });
}

function rowEvents(rows) {
  rows.addEventListener('keydown', (event) => onRowKey(event, rows));
  rows.addEventListener('focusin', (event) => {
    const row = event.target.closest?.('.row');
    if (row && row.tabIndex !== 0) placeStop(rows, row);
  });
  rows.addEventListener('click', (event) => {
    const button = event.target.closest('.row');
    if (button) choosePreset(listBank, Number(button.dataset.patch));
  });
  // A menu that follows a right press opens at the pointer; one opened from
  // the keyboard (the context-menu key, Shift-F10) has no pointer position
  // and opens under the row instead.
  let pressedAt = -Infinity;
  rows.addEventListener('pointerdown', (event) => {
    pressedAt = event.button === 2 ? event.timeStamp : -Infinity;
  });
  rows.addEventListener('keydown', () => {
    pressedAt = -Infinity;
  });
  rows.addEventListener('contextmenu', (event) => {
    const button = event.target.closest('.row');
    if (!button) return;
    event.preventDefault();
    const patch = Number(button.dataset.patch);
    const fromPointer = event.timeStamp - pressedAt < 1500 && Number.isFinite(event.clientX);
    pressedAt = -Infinity;
    let point = { x: event.clientX, y: event.clientY };
    if (!fromPointer) {
      const box = button.getBoundingClientRect();
      point = { x: box.left + 40, y: box.bottom };
    }
    presetMenu(listBank, patch, point, button);
  });
}

// The rows of a bank are made when the list shows that bank, labelled
// before they enter the page; later drawings write only the texts that
// differ, hide the rows the search leaves out and move the mark.
let rowsBank = null;

function makeRows(rows, bank) {
  const model = h('button', { type: 'button', class: 'row', tabindex: '-1' }, h('span', { class: 'row-label' }), h('span', { class: 'row-name' }));
  const made = [];
  for (let patch = 0; patch < PATCHES; patch += 1) {
    const button = model.cloneNode(true);
    button.dataset.patch = String(patch);
    button.firstChild.textContent = patchLabel(bank, patch);
    button.lastChild.textContent = rowText(S, starred, bank, patch);
    made.push(button);
  }
  rows.replaceChildren(...made);
  rowsBank = bank;
}

const write = (element, text) => {
  if (element.textContent !== text) element.textContent = text;
};

export function drawList() {
  const rows = $('#rows');
  if (!rows) return;
  for (const button of document.querySelectorAll('#list .bank')) {
    button.setAttribute('aria-pressed', String(Number(button.dataset.bank) === S.shownBank));
  }
  listItems.clear();
  listBank = S.shownBank;
  // A list whose pedal stopped answering stays, out of reach, with the editor.
  const shows = S.linked || (Boolean(S.dropped) && Boolean(S.preset));
  rows.hidden = !shows;
  drawCount();
  const none = $('#no-preset');
  if (!shows) {
    if (none) none.hidden = true;
    return;
  }
  const bank = S.shownBank;
  if (rows.childElementCount !== PATCHES || rowsBank !== bank) makeRows(rows, bank);
  const marked = S.preset && S.bank === bank ? S.patch : -1;
  let current = null;
  for (const button of rows.children) {
    const patch = Number(button.dataset.patch);
    const [label, name] = button.children;
    write(label, patchLabel(bank, patch));
    write(name, rowText(S, starred, bank, patch));
    listItems.set(patch, name);
    const shown = passes(filter, bank, patch, S.names[bank][patch]);
    if (button.hidden === shown) button.hidden = !shown;
    const isCurrent = patch === marked;
    if (button.classList.contains('current') !== isCurrent) {
      button.classList.toggle('current', isCurrent);
      if (isCurrent) button.setAttribute('aria-current', 'true');
      else button.removeAttribute('aria-current');
    }
    if (isCurrent) current = button;
  }
  const anyShown = shownRows(rows).length > 0;
  if (none) {
    none.hidden = anyShown;
    write(none, anyShown ? '' : `No preset matches “${filter}”`);
  }
  placeStop(rows);
  if (current) bringIntoView(current);
  settleFocus();
}

// The current row is brought into view once the page is laid out for the
// next frame: asked for at once, the scroll would lay out the whole page
// in the middle of drawing it (a good part of the editor's first drawing).
let scrolling = null;
function bringIntoView(row) {
  if (scrolling === null) {
    requestAnimationFrame(() => {
      if (scrolling.isConnected && !scrolling.hidden) scrolling.scrollIntoView({ block: 'nearest' });
      scrolling = null;
    });
  }
  scrolling = row;
}

// The rows renamed in place after "name" events. While the names stream in
// (one every 35 ms or so) they are written ten times a second, a few at a
// time: every frame the page draws costs it some milliseconds, which are
// better left to the conversation with the pedal.
const NAME_PAUSE = 100;
const renamed = new Set();
let namesTimer = null;
let namesWritten = -Infinity;

// Writes the names that arrived and are not written yet, now.
export function writeNames() {
  if (namesTimer !== null) clearTimeout(namesTimer);
  namesTimer = null;
  namesWritten = performance.now();
  drawCount();
  for (const key of renamed) writeRow(...key.split(' ').map(Number));
  renamed.clear();
}

function writeRow(bank, patch) {
  const item = bank === listBank ? listItems.get(patch) : null;
  if (item) item.textContent = rowText(S, starred, bank, patch);
}

export function listName(bank, patch) {
  renamed.add(`${bank} ${patch}`);
  if (namesTimer !== null) return;
  const wait = namesWritten + NAME_PAUSE - performance.now();
  if (wait <= 0) writeNames();
  else namesTimer = setTimeout(writeNames, wait);
}

// After each drawing of the head: the current preset's row carries the star
// while it has unsaved changes. Both the old and the new row are rewritten.
export function placeStar() {
  const now = S.dirty && S.preset ? { bank: S.bank, patch: S.patch } : null;
  if (sameRow(now, starred) || (now === null && starred === null)) return;
  const before = starred;
  starred = now;
  if (before) writeRow(before.bank, before.patch);
  if (now) writeRow(now.bank, now.patch);
}

export const isStarred = () => starred !== null;
