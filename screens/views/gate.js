// The presets view: the gate that stands in front of the editor until there
// is a pedal, a model catalog and a preset, or the editor itself.
import { $, fill, h } from '../controls/dom.js';
import { S, patchLabel, problemText } from '../model/state.js';
import { VIEWS } from '../model/draw.js';
import { connect } from '../link/connection.js';
import { besideScripts } from '../link/shell.js';

export const EDITOR_PARTS = ['head', 'scenes', 'chain', 'editor', 'ce'];

function noPedal() {
  return h('div', { id: 'gate', class: 'card' },
    h('img', { class: 'icon', src: besideScripts('assets/icon.svg'), alt: '' }),
    h('h2', { text: S.connecting ? 'Looking for your pedal…' : 'Connect your Ampero Mini' }),
    h('p', { text: 'Plug it in with a USB cable. The official Ampero Editor must be closed while this one is open.' }),
    S.problem ? h('p', { class: 'problem', text: problemText(S.problem) }) : null,
    S.problem && S.problemDetail ? h('p', { class: 'problem-detail small', text: S.problemDetail }) : null,
    S.connecting ? null : h('button', { type: 'button', class: 'btn gold', id: 'connect', text: 'Connect', onclick: () => connect() }));
}

function noCatalog() {
  return h('div', { id: 'gate', class: 'card' },
    h('h2', { text: 'One file from the official editor' }),
    h('p', { text: 'The names and controls of the effects belong to Hotone, so they are not part of this editor. Give it the file that the official Ampero Editor installs; it stays on your computer and is asked for only once.' }),
    h('div', { class: 'paths' },
      h('div', {}, h('b', { text: 'macOS: ' }), '/Library/Application Support/Hotone/Ampero Editor/File/algorithm_50.xml'),
      h('div', {}, h('b', { text: 'Windows: ' }), 'C:\\ProgramData\\Hotone\\Ampero Editor\\File\\algorithm_50.xml')),
    h('button', { type: 'button', class: 'btn gold', id: 'choose', text: 'Choose algorithm_50.xml', onclick: () => $('#choose-xml').click() }),
    h('p', { class: 'small', text: 'or drop it anywhere on this page' }));
}

function reading() {
  return h('div', { id: 'gate', class: 'card' }, h('h2', { text: 'Reading the preset…' }));
}

// Until the head, the chain and the block editor are part of the screens, the
// editor shows what there is: the current preset's place and name.
function placeAndName() {
  return h('div', { class: 'head-line' },
    h('span', { class: 'label', text: patchLabel(S.bank, S.patch) }),
    h('span', { class: 'name', text: S.preset.name ?? '' }));
}

function desk() {
  return h('div', { id: 'desk' }, EDITOR_PARTS.map((key) => h('div', { id: key })));
}

// The banner over an editor whose pedal stopped answering.
function droppedBanner() {
  return h('div', { id: 'dropped', class: 'dropped-banner', role: 'alert' },
    h('p', { text: `The pedal stopped answering (${problemText(S.dropped)}). Trying again…` }),
    h('button', { type: 'button', class: 'btn gold', text: 'Connect', onclick: () => connect() }));
}

// The editor stays while the link is down after a drop: dimmed, out of
// reach of the pointer and the keys, under the banner.
export const showsDropped = () => Boolean(S.dropped) && !S.linked && Boolean(S.preset) && Boolean(S.catalog);

export function drawPresets() {
  const area = $('#presets');
  const dropped = showsDropped();
  const gated = !dropped && (!S.linked || !S.catalog || !S.preset);
  const main = area.closest('main');
  main.classList.toggle('gated', !S.linked && !dropped);
  main.classList.toggle('dropped', dropped);
  $('#list').inert = dropped;
  if (!S.linked && !dropped) fill(area, noPedal());
  else if (!S.catalog) fill(area, noCatalog());
  else if (!S.preset) fill(area, reading());
  if (gated) return;
  // The desk stays while the editor shows, so that a field being typed into
  // or a focused knob is never replaced by the next event's drawing.
  if (!area.querySelector(':scope > #desk')) fill(area, desk());
  const desk_ = area.querySelector(':scope > #desk');
  desk_.inert = dropped;
  area.querySelector(':scope > #dropped')?.remove();
  if (dropped) area.prepend(droppedBanner());
  for (const key of EDITOR_PARTS) VIEWS[key]?.();
}
