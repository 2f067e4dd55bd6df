// Seeing what the player changed: the head's state text lists what differs
// from the stored version (as its hint, and in a small popover on a click),
// and the Compare toggle lets the pedal play the stored version while every
// control rests, then puts the player's edits back from the undo history.
import { $, h } from '../controls/dom.js';
import { S, patchLabel } from '../model/state.js';
import { draw } from '../model/draw.js';
import { flushEdits } from '../model/edits.js';
import { WATCH, send } from '../link/connection.js';
import { readStored, storedNow } from '../link/stored.js';
import { changesOf, liveScenes } from './changes.js';
import { PAUSE, bringBack, history, setAside } from './undo.js';

// ---- what differs, in words ------------------------------------------------------

// The list of the current preset against its stored version, or null while
// the stored version is not known.
export function storedChanges() {
  const stored = storedNow();
  if (!stored || !S.preset) return null;
  const scenes = S.kju?.scenes ? { from: stored.scenes, to: liveScenes(S.scenes) } : undefined;
  return changesOf(stored.preset, S.preset, scenes);
}

const NOTHING = 'Nothing differs from the stored version.';
const hintOf = (lines) => (lines === null ? 'Changes not saved yet' : lines.length ? lines.join('\n') : NOTHING);

let pop = null;
let stateText = null;

function popContent() {
  const lines = storedChanges();
  const title = `What differs from ${patchLabel(S.bank, S.patch)} as stored`;
  const body = lines === null
    ? h('p', { class: 'small', text: 'Reading the stored version…' })
    : lines.length === 0 ? h('p', { class: 'small', text: NOTHING })
      : h('ul', {}, lines.map((line) => h('li', { text: line })));
  return [h('b', { text: title }), body];
}

function closePop() {
  if (!pop) return;
  pop.remove();
  pop = null;
  stateText?.setAttribute('aria-expanded', 'false');
}

function refreshPop() {
  if (pop) pop.replaceChildren(...popContent());
  if (stateText && S.dirty && !comparing) stateText.title = hintOf(storedChanges());
}

function openPop() {
  if (!stateText || !S.dirty) return;
  pop = h('div', { class: 'changes-pop', role: 'dialog', 'aria-label': 'What differs from the stored version' });
  pop.append(...popContent());
  stateText.after(pop);
  stateText.setAttribute('aria-expanded', 'true');
  readStored(refreshPop);
}

function togglePop() {
  if (pop) closePop();
  else openPop();
}

function wireState(element) {
  stateText = element;
  const want = () => {
    if (S.dirty && !comparing) readStored(refreshPop);
  };
  element.addEventListener('pointerenter', want);
  element.addEventListener('focus', want);
  element.addEventListener('click', () => {
    if (S.dirty && !comparing) togglePop();
  });
  element.addEventListener('keydown', (event) => {
    if ((event.key === 'Enter' || event.key === ' ') && S.dirty && !comparing) {
      event.preventDefault();
      togglePop();
    }
  });
  element.dataset.wired = '1';
}

// ---- Compare -------------------------------------------------------------------

// While the stored version plays: the place, the player's history set aside
// and the preset as the player left it.
let comparing = null;
let selecting = false;
let sceneEdited = false;
let toggle = null;

export const isComparing = () => Boolean(comparing);

const canCompare = () => S.linked && !S.progress && Boolean(S.preset) && S.dirty && history.canBringBack && !sceneEdited;

function compareHint() {
  if (comparing) return 'Back to your changes (C)';
  if (sceneEdited && S.dirty) return 'Compare cannot put back changes to scenes: save them first';
  return 'Hear the stored version of this preset (C)';
}

function drawToggle() {
  if (!toggle) return;
  toggle.disabled = comparing ? !comparing.ready : !canCompare();
  toggle.setAttribute('aria-pressed', comparing ? 'true' : 'false');
  toggle.title = compareHint();
}

export function compareButton() {
  toggle = h('button', { type: 'button', class: 'btn outline compare', id: 'compare', text: 'Compare', onclick: () => pressCompare() });
  drawToggle();
  return toggle;
}

// Every control of the editor rests while the stored version plays, but the
// toggle itself and the preset list.
function restControls() {
  const desk = $('#desk');
  if (!desk) return;
  desk.classList.toggle('comparing', Boolean(comparing));
  for (const part of desk.children) if (part.id !== 'head') part.inert = Boolean(comparing);
  const root = desk.querySelector('#head > .head');
  if (!root) return;
  const keep = toggle?.closest('.head-controls');
  for (const part of root.children) if (part !== keep) part.inert = Boolean(comparing);
  if (!keep) return;
  for (const part of keep.children) {
    if (part.contains(toggle)) {
      for (const inner of part.children) if (inner !== toggle) inner.inert = Boolean(comparing);
    } else part.inert = Boolean(comparing);
  }
}

function startCompare() {
  flushEdits();
  closePop();
  // ready once the pedal has reported the stored version: going back before
  // that would have its report drawn over the player's version.
  comparing = { bank: S.bank, patch: S.patch, aside: setAside(), preset: structuredClone(S.preset), ready: false };
  PAUSE.comparing = true;
  // Selecting the slot again: the pedal answers with its stored preset.
  selecting = true;
  try {
    send(`select ${S.bank} ${S.patch}`);
  } finally {
    selecting = false;
  }
  draw('presets');
}

function endCompare() {
  const { aside, preset } = comparing;
  comparing = null;
  PAUSE.comparing = false;
  S.preset = preset;
  S.dirty = true;
  bringBack(aside);
}

export function pressCompare() {
  if (comparing?.ready) endCompare();
  else if (comparing) return;
  else if (canCompare()) startCompare();
  else return;
  draw('presets');
}

// Another preset chosen while comparing (the list asks first, as for any
// unsaved change), the link gone, or a job that replaces presets: the player's
// version is given up.
function dropCompare() {
  if (!comparing) return;
  comparing = null;
  PAUSE.comparing = false;
  draw('presets');
}

function sent(line) {
  const word = line.split(' ', 1)[0];
  if (word === 'select' && !selecting) dropCompare();
  if (word === 'paste' || word === 'put' || word === 'restore' || word === 'rename') dropCompare();
  // The undo history keeps no scene changes, so Compare could not bring them back.
  if (word === 'scene' && !line.startsWith('scene go')) sceneEdited = true;
}

// The place of the last "current" event (the state has taken the event
// by the time it is heard here).
let place = null;

function heard(event) {
  if (event.type === 'disconnected') {
    dropCompare();
    place = null;
  }
  if (event.type === 'current') {
    const moved = !place || place !== `${event.bank}:${event.patch}`;
    place = `${event.bank}:${event.patch}`;
    if (moved) {
      dropCompare();
      sceneEdited = false;
    }
  }
  if (event.type === 'current' && comparing && event.bank === comparing.bank && event.patch === comparing.patch) {
    comparing.ready = true;
    drawToggle();
  }
  if (event.type === 'saved') sceneEdited = false;
  if (event.type === 'current' || event.type === 'scenes') refreshPop();
}

// `C` toggles Compare while no text field has the focus.
const typing = (target) => target?.closest?.('input, textarea, select, [contenteditable="true"]');

function key(event) {
  if (event.key.toLowerCase() !== 'c' || event.metaKey || event.ctrlKey || event.altKey || typing(event.target)) return;
  if (!S.preset || document.querySelector('dialog[open]')) return;
  event.preventDefault();
  pressCompare();
}

// After each drawing of the head: the state text and the toggle.
export function drawState(element) {
  if (element.dataset.wired !== '1') wireState(element);
  stateText = element;
  if (comparing) {
    element.textContent = 'stored';
    element.classList.remove('unsaved');
  }
  element.classList.toggle('stored', Boolean(comparing));
  const offers = S.dirty && !comparing;
  if (offers) {
    element.setAttribute('role', 'button');
    element.tabIndex = 0;
    element.setAttribute('aria-haspopup', 'dialog');
    element.setAttribute('aria-expanded', pop ? 'true' : 'false');
    element.title = hintOf(storedChanges());
  } else {
    for (const name of ['role', 'tabindex', 'aria-haspopup', 'aria-expanded']) element.removeAttribute(name);
    element.title = comparing ? 'The pedal plays the stored version' : '';
    closePop();
  }
  if (pop) pop.replaceChildren(...popContent());
  drawToggle();
  restControls();
}

export function wireCompare() {
  WATCH.sent.push(sent);
  WATCH.events.push(heard);
  window.addEventListener('keydown', key);
  window.addEventListener('pointerdown', (event) => {
    if (pop && !pop.contains(event.target) && event.target !== stateText) closePop();
  }, true);
  window.addEventListener('keydown', (event) => {
    if (event.key === 'Escape' && pop) closePop();
  });
}
