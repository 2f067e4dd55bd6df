// The block editor: a picture of the selected block's gear with what it is,
// and its parameters laid out like the gear itself: a pedal's face, an
// amplifier's control panel, an equaliser's bands, a cabinet's microphone
// screen.
import { $, fill, h } from '../controls/dom.js';
import { BLOCKS, S } from '../model/state.js';
import { draw, hold } from '../model/draw.js';
import { drawing } from '../gear/drawn.js';
import { photoOf } from '../gear/gear.js';
import { knob, slide, band } from '../controls/knob.js';
import { CabSim } from './cabsim.js';
import { ampLook, pedalLook } from '../gear/looks.js';
import { describe, flip, followersOf, loaded, put, tied, userSlot, valueAt } from '../model/blocks.js';
import { noteOf, noteRange, valueOf } from '../model/notes.js';
import { openPicker } from './picker.js';
import { besideScripts } from '../link/shell.js';

export { pedalLook, ampLook };

// A control may be handed back as its element or as a record that holds it.
const elementOf = (control) => (control instanceof Node ? control : control?.element ?? control?.el ?? control);

// What the parameter area shows, to tell whether a redraw changes anything.
let shown = { area: null, what: '' };
const whatIsShown = (block) => JSON.stringify([block, S.preset.blocks[block], S.user, S.showPhoto, S.bank, S.patch]);
const remember = (block) => {
  shown.what = whatIsShown(block);
};

// The pedal gives some ranges upside down or empty: the control keeps to
// the values between the two ends, whichever way round they came.
export function safeRange(param) {
  if (!(param.min > param.max)) return param;
  return { ...param, min: param.max, max: param.min, smin: param.smax, smax: param.smin };
}

function edit(block, param, value) {
  put(block, param, value);
  remember(block);
}

function rangeControl(block, model, param, options = {}) {
  const value = valueAt(block, param);
  if (tied(block, model, param)) {
    return elementOf(knob(noteRange(param, value), noteOf(param, value), (note) => edit(block, param, valueOf(param, note)), options.small, options.look));
  }
  const range = safeRange(param);
  if (options.band) return elementOf(band(range, value, (v) => edit(block, param, v)));
  return elementOf(knob(range, value, (v) => edit(block, param, v), options.small, options.look));
}

// Redraws the editor without the keyboard focus, so that its parameter area
// is built again (switches turn, followers change between numbers and notes).
function redrawReleased() {
  document.activeElement?.blur?.();
  shown.what = null;
  draw('editor');
}

function switchControl(block, model, param) {
  const on = valueAt(block, param) !== 0;
  return h('div', { class: 'control switch-control' },
    h('button', {
      type: 'button',
      class: `toggle${on ? ' on' : ''}`,
      'aria-pressed': on ? 'true' : 'false',
      'aria-label': param.name,
      onclick: () => {
        flip(block, model, param);
        remember(block);
        redrawReleased();
      },
    }, h('span', { class: 'toggle-led' })),
    h('span', { class: 'control-name', text: param.name }));
}

function choiceControl(block, model, param) {
  const value = valueAt(block, param);
  const choices = param.choices ?? [];
  const list = h('select', {
    'aria-label': param.name,
    onchange: () => {
      edit(block, param, Number(list.value));
      if (followersOf(model, param).length > 0) redrawReleased();
    },
  }, choices.map((text, index) => h('option', { value: String(index), text })));
  // A value the list does not hold is still shown, and kept until changed.
  if (!(value >= 0 && value < choices.length)) list.append(h('option', { value: String(value), text: `(${value})` }));
  list.value = String(value);
  return h('div', { class: 'control choice-control' }, list, h('span', { class: 'control-name', text: param.name }));
}

function otherControl(block, model, param) {
  return param.type === 'switch' ? switchControl(block, model, param) : choiceControl(block, model, param);
}

// A tied parameter turns over notes on a knob, whatever its own type.
const isDial = (block, model, param) => param.type === 'range' || tied(block, model, param);

// Four or fewer knobs make one row; more make two rows of half the count,
// the first rounded up (five give 3 and 2, nine give 5 and 4).
export function knobRows(count) {
  if (count <= 4) return [count];
  const first = Math.ceil(count / 2);
  return [first, count - first];
}

export function dialSize(count) {
  if (knobRows(count).length > 1) return 54;
  return [66, 80, 80, 72, 66][count] ?? 66;
}

function split(block, model) {
  const dials = [];
  const others = [];
  for (const param of model.params) (isDial(block, model, param) ? dials : others).push(param);
  return { dials, others };
}

function lookStyle(look) {
  const c = look.cap;
  return `--ink:${look.ink};--cap-skirt:${c.skirt};--cap-top:${c.top};--cap-pointer:${c.pointer};`
    + `--cap-rib-dark:${c.ribs[0]};--cap-rib-light:${c.ribs[1]};--cap-top-lit:${c.brushed[0]};--cap-top-dim:${c.brushed[1]};`;
}

function pedalFace(block, model, name) {
  const look = pedalLook(name);
  const { dials, others } = split(block, model);
  let at = 0;
  const rows = knobRows(dials.length).map((count) => {
    const row = dials.slice(at, at + count);
    at += count;
    return h('div', { class: 'knob-row' }, row.map((param) => rangeControl(block, model, param)));
  });
  return h('div', {
    class: 'gear-face pedal-face',
    style: `${lookStyle(look)}--face-arc:${look.arc};--dial:${dialSize(dials.length)}px;`
      + `background:linear-gradient(165deg,${look.face[0]},${look.face[1]} 55%,${look.face[2]})`,
  },
  h('div', { class: 'knobs' }, dials.length ? rows : h('p', { class: 'no-knobs', text: 'No knobs on this one.' })),
  others.length ? h('div', { class: `others${others.length <= 3 ? ' one-column' : ''}` }, others.map((param) => otherControl(block, model, param))) : null);
}

function ampPanel(block, model, name, capture) {
  const look = ampLook(name, capture);
  const { dials, others } = split(block, model);
  return h('div', {
    class: 'gear-face amp-panel',
    style: `${lookStyle(look)}background:linear-gradient(180deg,${look.face[0]},${look.face[1]} 50%,${look.face[2]});border-color:${look.edge}`,
  },
  h('div', { class: 'amp-knobs' }, dials.map((param) => rangeControl(block, model, param, { look: 'amp' }))),
  others.length ? h('div', { class: 'amp-others' }, others.map((param) => otherControl(block, model, param))) : null,
  h('span', {
    class: 'pilot',
    'aria-hidden': 'true',
    style: `background:radial-gradient(circle at 40% 35%,${look.glow[0]},${look.lamp} 45%,${look.glow[1]});box-shadow:0 0 14px ${look.lamp}`,
  }));
}

// With more than eleven parameters the row gets dense so that all stay on
// one row.
export const DENSE_FROM = 12;

function eqRow(block, model) {
  const dense = model.params.length >= DENSE_FROM;
  return h('div', { class: `gear-face eq-row${dense ? ' dense' : ''}` },
    model.params.map((param) => (param.type === 'range'
      ? h('div', { class: 'eq-band' }, rangeControl(block, model, param, { band: true }))
      : otherControl(block, model, param))));
}

function cabinet(block, model) {
  const screen = CabSim.build({
    h,
    knob,
    slide,
    band,
    hold,
    model,
    value: (param) => valueAt(block, param),
    read: (param) => valueAt(block, param),
    put: (param, value) => edit(block, param, value),
  });
  return screen ? elementOf(screen) : null;
}

function parameterArea(block, model, about) {
  const kind = BLOCKS[block];
  let face = null;
  if (model.params.length === 0) face = h('p', { class: 'no-params', text: 'This model has no parameters to set.' });
  else if (kind === 'EQ') face = eqRow(block, model);
  else if (kind === 'CAB') face = cabinet(block, model);
  else if (kind === 'AMP') face = ampPanel(block, model, about.name, userSlot(block, model)?.kind === 'nam');
  face ??= pedalFace(block, model, about.name);
  return h('div', {
    id: 'params',
    class: 'params',
    'data-block': String(block),
    'data-model': String(model.code),
    // What was held back while the keyboard was here is drawn once it leaves.
    onfocusout: (event) => {
      if (shown.what === null && !event.currentTarget.contains(event.relatedTarget)) setTimeout(() => draw('editor'));
    },
  }, face);
}

function picture(about) {
  const photo = photoOf(about.photo);
  const box = h('div', { class: 'picture' });
  if (photo && S.showPhoto) {
    box.append(h('img', { src: besideScripts(photo.file ?? `assets/gear/${about.photo}.jpg`), alt: `Photo of the ${about.based ?? about.name}` }));
  } else {
    const frame = h('div', { class: 'drawing', role: 'img', 'aria-label': `Drawing of the ${about.name}` });
    frame.innerHTML = drawing(about.kind, about.name, about.slot, about.labels);
    box.append(frame);
  }
  if (photo) {
    box.append(h('button', {
      type: 'button',
      class: 'btn outline photo-switch',
      text: S.showPhoto ? 'Drawing' : 'Photo of the real one',
      onclick: () => {
        S.showPhoto = !S.showPhoto;
        draw('editor');
      },
    }));
  }
  const credit = photo && S.showPhoto
    ? h('a', { class: 'credit small', href: photo.page ?? '', text: `Photo: ${photo.by ?? ''} · ${photo.licence ?? ''}` })
    : null;
  return [box, credit];
}

function gearColumn(about) {
  const based = about.based ? ['Based on: ', h('b', { text: about.based })]
    : about.own ? ['Based on: ', h('b', { text: "Hotone's own design" })] : null;
  return h('div', { class: 'gear' },
    picture(about),
    h('div', { class: 'family', text: (about.kindName ?? '').toUpperCase() }),
    h('h3', { class: 'gear-name', text: about.name }),
    based ? h('p', { class: 'based' }, based) : null,
    about.text ? h('p', { class: 'about small', text: about.text }) : null);
}

function controlsHead(block, about) {
  return h('div', { class: 'controls-head' },
    h('h2', { id: 'block-title', text: `${BLOCKS[block]} · ${about.name}` }),
    h('button', { type: 'button', class: 'btn outline', id: 'change-model', text: 'Change model', onclick: () => openPicker(block) }));
}

export function drawEditor() {
  const area = $('#editor');
  if (!area || !S.preset || !S.catalog) return;
  const block = S.block;
  const { model } = loaded(block);
  const what = whatIsShown(block);
  if (shown.area === area && area.firstChild && shown.what === what && shown.catalog === S.catalog) return;
  const about = describe(block, model);
  const old = area.querySelector('#params');
  // A value being moved with the keyboard keeps its control: only the
  // picture and the heading are drawn again. A knob that was pressed with
  // the pointer holds the focus too, but not the keyboard's: it follows the
  // pedal once released.
  if (old && old.querySelector(':focus-visible')
    && old.dataset.block === String(block) && old.dataset.model === String(model.code)) {
    area.querySelector('.gear').replaceWith(gearColumn(about));
    area.querySelector('.controls-head').replaceWith(controlsHead(block, about));
    shown = { area, what: null, catalog: S.catalog };
    return;
  }
  fill(area, h('div', { class: 'block-editor' },
    gearColumn(about),
    h('div', { class: 'controls' }, controlsHead(block, about), parameterArea(block, model, about))));
  shown = { area, what, catalog: S.catalog };
}
