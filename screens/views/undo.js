// Undo and redo of the current preset's edits, on the pedal itself.
//
// Every edit line the screens send is recorded by the history (history.js),
// which groups lines into the steps a player thinks in: a drag, a wheel run, a
// typed value, a switch with the values it moves, a model with its values.
// Undo and redo send lines of their own, change the screens' copy of the
// preset the same way and mark it changed; a stored slot is never touched.
import { BLOCKS, CHANGED_ON_PEDAL, NOT_SAVED, S } from '../model/state.js';
import { h } from '../controls/dom.js';
import { draw } from '../model/draw.js';
import { WATCH, send } from '../link/connection.js';
import { History, applyLine } from '../model/history.js';
import { shownOf } from '../controls/knob.js';

export const history = new History();

// A value that follows a hand may leave a moment after the pointer is
// released (at most once per animation frame): it still belongs to the drag.
const AFTER_RELEASE = 150;

let replaying = false;
let task = 0;
let taskPlanned = false;
let releasedAt = -Infinity;
let wasHolding = false;

const clock = () => performance.now();

// Lines after which the pedal's edit buffer is a stored preset again.
const RELOADS = new Set(['select', 'paste', 'put', 'rename', 'restore']);

function sent(line) {
  if (RELOADS.has(line.split(' ', 1)[0])) history.detach();
  if (replaying || !S.linked) return;
  const now = clock();
  if (S.holding && !wasHolding) history.close();
  wasHolding = S.holding;
  const holding = S.holding || now - releasedAt < AFTER_RELEASE;
  history.record(line, { now, holding, task });
  // Lines sent in one task (one click, one Sync, one model) are one step.
  if (!taskPlanned) {
    taskPlanned = true;
    setTimeout(() => {
      taskPlanned = false;
      task++;
    }, 0);
  }
  drawButtons();
}

// The history outlives a dropped link: its edits can be put back once the
// pedal answers again (keep.js). A new connection starts from what the pedal
// then reports.
function heard(event) {
  if (event.type === 'current' && event.preset) {
    history.observe(event.preset, { bank: event.bank, patch: event.patch }, clock());
    if (history.changedOnPedal) {
      S.dirty = true;
      S.dirtyWhy = CHANGED_ON_PEDAL;
      draw('head');
    }
    drawButtons();
  } else if (event.type === 'connected' || event.type === 'progress' || event.type === 'done') {
    // A job (a restore, a put, a paste) writes the edit buffer itself: what
    // the pedal reports after it is where the player starts again, not a
    // change made on the pedal.
    history.detach();
  }
}

function released() {
  if (!wasHolding) return;
  wasHolding = false;
  releasedAt = clock();
  // The drag's last value may still be on its way; the next step starts after it.
  setTimeout(() => history.close(), AFTER_RELEASE);
}

function replay(lines) {
  if (!lines || !S.preset) return;
  replaying = true;
  try {
    for (const line of lines) {
      applyLine(S.preset, line);
      send(line);
    }
  } finally {
    replaying = false;
  }
  S.dirty = true;
  draw('presets');
  drawButtons();
}

// While Compare plays the stored version, the player's steps are put aside.
export const PAUSE = { comparing: false };

export const undo = () => PAUSE.comparing || replay(history.undo(clock()));
export const redo = () => PAUSE.comparing || replay(history.redo(clock()));

// Compare, back on the player's version: the set-aside history again, and
// its lines sent as undo sends its own (never recorded as new steps).
export const bringBack = (aside) => replay(history.bringBack(aside, clock()));
export const setAside = () => {
  const aside = history.setAside();
  drawButtons();
  return aside;
};

// Makes the edits of a snapshot again on the pedal, as they were made. A
// model line makes the core read the preset back with the model's own
// values; the lines after it wait for that reading, so that it does not
// overwrite what they set. `nextCurrent` gives a promise of the next
// "current" event.
export async function putBack(saved, nextCurrent) {
  const lines = history.restore(saved, clock());
  let run = [];
  const flush = () => {
    replaying = true;
    try {
      for (const line of run) send(line);
    } finally {
      replaying = false;
    }
    run = [];
  };
  for (const line of lines) {
    run.push(line);
    if (line.startsWith('model ')) {
      const reading = nextCurrent();
      flush();
      await reading;
    }
  }
  flush();
  // The history's own copy is what the lines lead to.
  history.restore(saved, clock());
  S.preset = structuredClone(saved.shadow);
  if (lines.some((line) => line.startsWith('chain '))) S.chainKnown = true;
  S.dirty = true;
  S.dirtyWhy = NOT_SAVED;
  draw('presets');
  drawButtons();
}


// ---- what a step did, in words -----------------------------------------------

const RANGE_WORDS = ['min', 'max', 'curve'];

function paramWords(block, index, before, after) {
  const model = S.catalog?.[block]?.find((m) => m.code === after.blocks[block].model);
  const param = model?.params.find((p) => p.i === index);
  if (!param) return `${BLOCKS[block]} parameter ${index + 1}`;
  const show = (raw) => {
    if (param.type === 'range') return shownOf(param, raw);
    if (param.type === 'choice') return param.choices?.[raw] ?? String(raw);
    return raw ? 'on' : 'off';
  };
  return `${param.name} ${show(before.blocks[block].params[index])} → ${show(after.blocks[block].params[index])}`;
}

export function stepWords(step, after) {
  if (!step || !after) return '';
  const { before, fields } = step;
  const list = [...fields];
  const model = list.find((field) => field.startsWith('model:'));
  if (model) return `${BLOCKS[Number(model.slice(6))]} model`;
  if (list.length > 1) {
    const blocks = new Set(list.map((field) => (field.startsWith('param:') ? field.split(':')[1] : '-')));
    return blocks.size === 1 && !blocks.has('-') ? `${BLOCKS[Number([...blocks][0])]} values` : `${list.length} changes`;
  }
  const [kind, a, b] = list[0].split(':');
  const n = Number(a);
  switch (kind) {
    case 'param': return paramWords(n, Number(b), before, after);
    case 'tempo': return `BPM ${before.bpm} → ${after.bpm}`;
    case 'volume': return `Volume ${before.volume} → ${after.volume}`;
    case 'name': return `Name “${before.name}”`;
    case 'chain': return 'Chain order';
    case 'power': return `${BLOCKS[n]} ${after.blocks[n].on ? 'on' : 'off'}`;
    case 'ctrl': return `CTRL of ${BLOCKS[n]}`;
    case 'knob': return `Quick knob ${n + 1}`;
    case 'exp': return `EXP target ${n + 1}`;
    case 'exprange': return `EXP target ${n + 1} ${RANGE_WORDS[Number(b)]}`;
    case 'expvolume': return 'EXP volume';
    default: return '';
  }
}

// ---- the two buttons in the head and the keys -----------------------------------

const buttons = [];

// The head puts these in its row; they keep themselves up to date. Each is a
// small arrow; its hint says what it would undo or redo.
const ARROW = 'M9 7H4V2M4.5 6.5A8 8 0 1 1 4 14';

function arrow(flip) {
  const svg = document.createElementNS('http://www.w3.org/2000/svg', 'svg');
  svg.setAttribute('viewBox', '0 0 20 20');
  svg.setAttribute('aria-hidden', 'true');
  if (flip) svg.style.transform = 'scaleX(-1)';
  const path = document.createElementNS('http://www.w3.org/2000/svg', 'path');
  path.setAttribute('d', ARROW);
  svg.append(path);
  return svg;
}

export function undoButtons() {
  const make = (label, flip, run) => h('button', {
    type: 'button', class: 'btn outline history-button', 'aria-label': label, onclick: run,
  }, arrow(flip));
  buttons.splice(0, buttons.length, make('Undo', false, undo), make('Redo', true, redo));
  drawButtons();
  return h('div', { class: 'history' }, ...buttons);
}

function drawButtons() {
  const [undoButton, redoButton] = buttons;
  if (!undoButton?.isConnected) return;
  const undoStep = history.nextUndo;
  const redoStep = history.nextRedo;
  undoButton.disabled = !undoStep;
  redoButton.disabled = !redoStep;
  undoButton.title = undoStep ? `Undo: ${stepWords(undoStep, S.preset)}` : 'Nothing to undo';
  redoButton.title = redoStep ? `Redo: ${stepWords(redoStep, redoStep.after)}` : 'Nothing to redo';
}

// Typing in a text field keeps the field's own undo.
const typing = (target) => target?.closest?.('input, textarea, select, [contenteditable="true"]');

function key(event) {
  if (!(event.metaKey || event.ctrlKey) || event.altKey || typing(event.target)) return;
  const letter = event.key.toLowerCase();
  const wantsRedo = (letter === 'z' && event.shiftKey) || (letter === 'y' && !event.shiftKey);
  const wantsUndo = letter === 'z' && !event.shiftKey;
  if (!wantsRedo && !wantsUndo) return;
  if (!S.preset || document.querySelector('dialog[open]')) return;
  event.preventDefault();
  if (wantsRedo) redo();
  else undo();
}

export function wireUndo() {
  WATCH.sent.push(sent);
  WATCH.events.push(heard);
  window.addEventListener('pointerup', released, true);
  window.addEventListener('pointercancel', released, true);
  window.addEventListener('keydown', key);
}
