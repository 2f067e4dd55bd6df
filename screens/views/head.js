// The head of the current preset: its label and name, the tempo and volume
// knobs, TAP, the CTRL/EXP window, "Save to…" and "Save".
//
// The head is built once per editor and then updated, so that a name being
// typed or a knob being turned is never replaced under the user's hand.
import { $, h } from '../controls/dom.js';
import { S, NOT_SAVED, PATCHES, USER, patchLabel } from '../model/state.js';
import { draw } from '../model/draw.js';
import { ask } from '../controls/dialogs.js';
import { send } from '../link/connection.js';
import { knob } from '../controls/knob.js';
import { pedalName } from './menu.js';
import { placeStar } from './list.js';

export const TEMPO = { name: 'BPM', min: 40, max: 250, smin: 40, smax: 250 };
export const VOLUME = { name: 'VOLUME', min: 0, max: 99, smin: 0, smax: 99 };

// Marks the current preset as changed. Every control that changes it calls
// this after sending its command.
export function touch() {
  S.dirty = true;
  S.dirtyWhy = NOT_SAVED;
  draw('head');
}

// ---- TAP ------------------------------------------------------------------------

export const TAP_WINDOW = 2500;

// Taps kept after one at `now`, and the tempo they give (null with one tap).
export function tapped(taps, now) {
  const kept = [...taps.filter((time) => now - time < TAP_WINDOW), now];
  const elapsed = now - kept[0];
  if (kept.length < 2 || elapsed <= 0) return { taps: kept, bpm: null };
  const bpm = Math.round((60000 * (kept.length - 1)) / elapsed);
  return { taps: kept, bpm: Math.min(TEMPO.max, Math.max(TEMPO.min, bpm)) };
}

let taps = [];
// The monotonic clock the taps are timed by.
export const TAP_CLOCK = { now: () => performance.now() };

export function tap(now = TAP_CLOCK.now()) {
  const result = tapped(taps, now);
  taps = result.taps;
  if (result.bpm === null || !S.preset) return;
  setTempo(result.bpm);
  head?.tempo?.move(result.bpm);
}

function setTempo(bpm) {
  S.preset.bpm = bpm;
  send(`tempo ${bpm}`);
  touch();
}

function setVolume(volume) {
  S.preset.volume = volume;
  send(`volume ${volume}`);
  touch();
}

// ---- Saving --------------------------------------------------------------------

export function save() {
  if (!S.preset || HEAD_PARTS.comparing?.()) return;
  // Control-S while the name is being typed saves that name too.
  if (head && document.activeElement === head.field) head.field.blur();
  if (S.bank === USER) saveTo(S.patch);
  else saveAs();
}

export async function saveAs() {
  if (HEAD_PARTS.comparing?.()) return;
  const list = h('select', { 'aria-label': 'User preset to save to' });
  for (let patch = 0; patch < PATCHES; patch += 1) {
    list.append(h('option', { value: String(patch), text: `${patchLabel(USER, patch)}  ${S.names[USER][patch] ?? ''}` }));
  }
  list.value = String(S.preset && S.bank === USER ? S.patch : 0);
  if (!(await ask('Save to which preset?', 'What is in that slot now is replaced.', 'Save here', list))) return;
  saveTo(Number(list.value));
}

function saveTo(patch) {
  S.saving = true;
  send(`save ${patch}`);
  draw('head');
}

// ---- The name field --------------------------------------------------------------

// The field is as wide as its text, so the star follows the last letter.
export function fitName() {
  if (!head) return;
  head.twin.textContent = head.field.value || ' ';
  head.field.style.width = `${head.twin.offsetWidth + 6}px`;
}

function commitName() {
  if (!S.preset) return;
  const name = pedalName(head.field.value);
  head.field.value = name;
  fitName();
  if (name === S.preset.name) return;
  S.preset.name = name;
  send(`name ${S.bank} ${S.patch} ${name}`);
  touch();
}

// ---- CTRL/EXP ------------------------------------------------------------------

// The window lives in its own module; until it is there, an empty one.
async function openCtrlExp() {
  try {
    const { openCtrlExp: open } = await import('./ctrlexp.js');
    open();
  } catch {
    let dialog = $('#ce-empty');
    if (!dialog) {
      dialog = h('dialog', { id: 'ce-empty', class: 'small-dialog', 'aria-labelledby': 'ce-empty-title' },
        h('h2', { id: 'ce-empty-title', text: 'CTRL/EXP' }),
        h('p', { text: 'CTRL switches, quick access knobs and the expression pedal of this preset are not shown here yet.' }),
        h('div', { class: 'dialog-buttons' },
          h('button', { type: 'button', class: 'btn gold', text: 'Close', onclick: () => dialog.close() })));
      document.body.append(dialog);
    }
    if (!dialog.open) dialog.showModal();
  }
}

// ---- Drawing ---------------------------------------------------------------------

// Parts other screens put in the head's row, after the name: `history`
// gives the undo and redo buttons, `compare` the Compare toggle beside Save;
// `drawState` finishes the state text after each drawing, and `comparing`
// says the stored version is playing, when nothing may be saved.
export const HEAD_PARTS = { history: null, compare: null, drawState: null, comparing: null };

let head = null;

function build() {
  const field = h('input', {
    type: 'text', class: 'name-field', maxlength: '16', spellcheck: 'false', autocomplete: 'off',
    'aria-label': 'Preset name',
    oninput: () => fitName(),
    onblur: () => commitName(),
    onkeydown: (event) => {
      if (event.key === 'Enter') {
        event.preventDefault();
        field.blur();
      }
    },
  });
  const parts = {
    label: h('div', { class: 'head-label' }),
    field,
    twin: h('span', { class: 'name-twin', 'aria-hidden': 'true' }),
    star: h('span', { class: 'star', title: 'Changes not saved yet', text: '*' }),
    state: h('div', { class: 'save-state' }),
    order: h('span', { class: 'order-state', text: 'chain order unknown until saved' }),
    tempoSlot: h('div', { class: 'knob-slot' }),
    volumeSlot: h('div', { class: 'knob-slot' }),
  };
  parts.root = h('div', { class: 'head' },
    parts.label,
    h('div', { class: 'naming' },
      h('div', { class: 'name-line' }, field, parts.star, parts.twin),
      h('div', { class: 'save-line' }, parts.state, parts.order)),
    HEAD_PARTS.history?.(),
    // The controls keep together: in a narrow window they move under the
    // name as one row.
    h('div', { class: 'head-controls' },
      h('div', { class: 'meter' }, h('span', { class: 'meter-label', text: 'BPM' }), parts.tempoSlot),
      h('button', { type: 'button', class: 'btn outline tap', title: 'Tap to set the tempo', text: 'TAP', onclick: () => tap() }),
      h('div', { class: 'meter' }, h('span', { class: 'meter-label', text: 'VOLUME' }), parts.volumeSlot),
      h('button', {
        type: 'button', class: 'btn outline ctrl-exp', title: 'CTRL switches, quick access knobs and the expression pedal',
        text: 'CTRL/EXP', onclick: () => openCtrlExp(),
      }),
      h('div', { class: 'saving' },
        HEAD_PARTS.compare?.(),
        h('button', { type: 'button', class: 'btn link', text: 'Save to…', onclick: () => saveAs() }),
        h('button', { type: 'button', class: 'btn gold', text: 'Save', onclick: () => save() }))));
  return parts;
}

// The twin measures in the page's face only once that face has loaded.
let fontsWatched = false;
function watchFonts() {
  document.fonts?.addEventListener?.('loadingdone', () => fitName());
  document.fonts?.ready?.then(() => fitName());
  return true;
}

const holds = (slot) => slot.contains(document.activeElement);

export function drawHead() {
  const area = $('#head');
  if (!area || !S.preset) {
    placeStar();
    return;
  }
  if (!head || !area.contains(head.root)) {
    head = build();
    area.replaceChildren(head.root);
  }
  fontsWatched ||= watchFonts();
  head.label.textContent = patchLabel(S.bank, S.patch);
  if (document.activeElement !== head.field) head.field.value = S.preset.name ?? '';
  fitName();
  // Knobs in use stay as they are; the others take the preset's values (made
  // once, then moved: the same as making them afresh, at a fraction of it).
  if (!S.holding && !holds(head.tempoSlot) && !holds(head.volumeSlot)) {
    const bpm = S.preset.bpm ?? TEMPO.min;
    const volume = S.preset.volume ?? VOLUME.min;
    if (head.tempo) {
      head.tempo.move(bpm);
      head.volume.move(volume);
    } else {
      head.tempo = knob(TEMPO, bpm, setTempo, true, 'beside');
      head.volume = knob(VOLUME, volume, setVolume, true, 'beside');
      head.tempoSlot.replaceChildren(head.tempo);
      head.volumeSlot.replaceChildren(head.volume);
    }
  }
  placeStar();
  head.star.hidden = !(S.dirty && S.preset);
  head.state.textContent = S.saving ? 'saving…' : S.dirty ? S.dirtyWhy : 'saved';
  head.order.hidden = S.chainKnown;
  head.state.classList.toggle('unsaved', S.dirty || S.saving);
  HEAD_PARTS.drawState?.(head.state);
}
