// The preset list: the bank buttons, the search field and the 99 rows of the
// bank shown. The list is rebuilt only when its bank, its filter or its
// marked row changes; a name arriving from the pedal rewrites one row.
import { $, fill, h } from './dom.js';
import { S, PATCHES, USER, patchLabel } from './state.js';
import { draw } from './draw.js';
import { ask } from './dialogs.js';
import { send } from './connection.js';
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
  const rows = h('div', { id: 'rows', class: 'rows', role: 'list', 'aria-label': 'Presets' });
  rowEvents(rows);
  fill($('#list'),
    h('div', { class: 'banks', role: 'group', 'aria-label': 'Bank' }, bankButton(USER, 'User'), bankButton(0, 'Factory')),
    h('div', { class: 'search' }, search),
    rows);
}

// One row is made by copying a ready-made one: the list is redrawn whole on
// every change of bank, filter or marked row, and this keeps that quick.
let rowModel = null;

function row(bank, patch, current) {
  rowModel ??= h('div', { role: 'listitem' },
    h('button', { type: 'button', class: 'row' }, h('span', { class: 'row-label' }), h('span', { class: 'row-name' })));
  const item = rowModel.cloneNode(true);
  const button = item.firstChild;
  const [label, name] = button.childNodes;
  button.dataset.patch = String(patch);
  if (current) {
    button.classList.add('current');
    button.setAttribute('aria-current', 'true');
  }
  label.textContent = patchLabel(bank, patch);
  name.textContent = rowText(S, starred, bank, patch);
  listItems.set(patch, name);
  return item;
}

function rowEvents(rows) {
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

// Which bank the rows drawn show. While it stays and no search filters the
// rows, a drawing only moves the mark (the names are kept up to date in
// place); else the rows are made afresh, filtered by the search as it is then.
let drawnFor = null;

export function drawList({ whole = false } = {}) {
  const rows = $('#rows');
  if (!rows) return;
  for (const button of document.querySelectorAll('#list .bank')) {
    button.setAttribute('aria-pressed', String(Number(button.dataset.bank) === S.shownBank));
  }
  const bank = S.shownBank;
  const marked = S.preset && S.bank === bank ? S.patch : -1;
  const shows = S.linked && !filter ? bank : null;
  if (whole || shows === null || shows !== drawnFor) {
    makeRows(rows, bank, marked);
    drawnFor = shows;
  } else {
    markRow(rows, marked);
  }
  rows.querySelector('.row.current')?.scrollIntoView({ block: 'nearest' });
}

function makeRows(rows, bank, marked) {
  listItems.clear();
  listBank = bank;
  if (!S.linked) {
    rows.replaceChildren();
    return;
  }
  const made = [];
  for (let patch = 0; patch < PATCHES; patch += 1) {
    if (passes(filter, bank, patch, S.names[bank][patch])) made.push(row(bank, patch, patch === marked));
  }
  rows.replaceChildren(...made);
}

function markRow(rows, marked) {
  const before = rows.querySelector('.row.current');
  const now = marked >= 0 ? listItems.get(marked)?.parentElement ?? null : null;
  if (before === now) return;
  before?.classList.remove('current');
  before?.removeAttribute('aria-current');
  now?.classList.add('current');
  now?.setAttribute('aria-current', 'true');
}

// One row renamed in place after a "name" event.
export function listName(bank, patch) {
  if (bank !== listBank) return;
  const item = listItems.get(patch);
  if (item) item.textContent = rowText(S, starred, bank, patch);
}

// After each drawing of the head: the current preset's row carries the star
// while it has unsaved changes. Both the old and the new row are rewritten.
export function placeStar() {
  const now = S.dirty && S.preset ? { bank: S.bank, patch: S.patch } : null;
  if (sameRow(now, starred) || (now === null && starred === null)) return;
  const before = starred;
  starred = now;
  if (before) listName(before.bank, before.patch);
  if (now) listName(now.bank, now.patch);
}

export const isStarred = () => starred !== null;
