// The three drawn controls for every value with a range: a rotary knob
// (`knob`), a slider laid along any angle (`slide`) and an equaliser band
// joining a vertical slider and a small knob (`band`).
//
// A parameter is { name, min, max, smin, smax, labels? }: min and max are the
// raw whole numbers the pedal stores, smin and smax what is shown at them.
//
// Each builder gives back the control's element, with
//   element.value        its current raw value
//   element.move(raw)    set the value from outside (to follow a twin)
//                        without calling back
// and calls `onChange(raw)` once per change of the rounded raw value. The
// owner sends the command. A control is made fresh on every drawing of its
// view; while one is dragged drawing is held back, so the pedal's echoes
// never move it under the pointer.
import { hold } from '../model/draw.js';

// ---- Values ---------------------------------------------------------------

export const spanOf = (param) => param.max - param.min || 1;

export const stepOf = (param) => (param.smax - param.smin) / spanOf(param);

export const clampRaw = (param, value) =>
  Math.round(Math.min(param.max, Math.max(param.min, value)));

// The text shown for a raw value: a label, one decimal where the step is
// fractional, else a whole number.
export function shownOf(param, raw) {
  if (param.labels?.length) return String(param.labels[Math.min(raw, param.max)] ?? '');
  const step = stepOf(param);
  const shown = param.smin + (raw - param.min) * step;
  if (Math.abs(step - Math.trunc(step)) > 0.001) return fixed(shown);
  return String(Math.round(shown) || 0);
}

// toFixed writes -0.04 as "-0.0"; a value shown as zero carries no sign.
function fixed(number) {
  const text = number.toFixed(1);
  return text === '-0.0' ? '0.0' : text;
}

// The raw value a typed text stands for, or null when it reads as no number.
// A comma is taken for the decimal point, as many players type it.
export function typedRaw(param, text) {
  const cleaned = String(text).trim().replace(',', '.');
  if (cleaned === '') return null;
  const typed = Number(cleaned);
  if (!Number.isFinite(typed)) return null;
  const step = stepOf(param) || 1;
  return clampRaw(param, param.min + (typed - param.smin) / step);
}

// ---- Nudging by wheel and keys -------------------------------------------

export const wheelStep = (param) => Math.max(1, Math.round(spanOf(param) / 100));

// A wheel turned toward the user (positive delta) lowers the value.
export const wheelChange = (param, deltaY) => (deltaY > 0 ? -1 : 1) * wheelStep(param);

export const KEY_STEPS = { ArrowUp: 1, ArrowRight: 1, ArrowDown: -1, ArrowLeft: -1, PageUp: 10, PageDown: -10 };

// The value a key proposes: a step from the current one, or Home and End to
// the ends of the range; null for any other key.
export function keyed(param, value, key) {
  if (key === 'Home') return param.min;
  if (key === 'End') return param.max;
  const step = KEY_STEPS[key];
  return step === undefined ? null : value + step;
}

export const DRAG_PIXELS = 160;
export const FINE_DRAG_PIXELS = 800;

// A knob follows the vertical distance from where the press began; moving up
// raises it. It never jumps to the pointer.
export const dragged = (param, startValue, risen, fine) =>
  clampRaw(param, startValue + (risen * spanOf(param)) / (fine ? FINE_DRAG_PIXELS : DRAG_PIXELS));

// A slider takes the pointer's place along its direction: dx and dy are the
// pointer's offset from the rail's centre in page pixels (dy grows downward).
export function railValue(param, angle, length, dx, dy) {
  const a = (angle * Math.PI) / 180;
  const fraction = (dx * Math.cos(a) - dy * Math.sin(a)) / length + 0.5;
  return clampRaw(param, param.min + fraction * spanOf(param));
}

export const fractionOf = (param, raw) => Math.min(1, Math.max(0, (raw - param.min) / spanOf(param)));

// Where a slider's fill starts: the zero mark when the shown range cuts and
// boosts, else the start.
export const zeroOf = (param) =>
  param.smin < 0 && param.smax > 0 ? -param.smin / (param.smax - param.smin) : 0;

// The number a screen reader hears: the label's raw value, or the shown number.
const spokenOf = (param, raw) => (param.labels?.length ? raw : Number(shownOf(param, raw)));

// ---- Painting a knob (a 100 by 100 box) ------------------------------------

export const SWEEP = 2.36;

export const angleOf = (param, raw) => -SWEEP + 2 * SWEEP * fractionOf(param, raw);

const round2 = (n) => Math.round(n * 100) / 100;

export const pointAt = (a, r) => [round2(50 + r * Math.sin(a)), round2(50 - r * Math.cos(a))];

export function arcPath(from, to, r) {
  const [x1, y1] = pointAt(from, r);
  const [x2, y2] = pointAt(to, r);
  const large = to - from > Math.PI ? 1 : 0;
  return `M ${x1} ${y1} A ${r} ${r} 0 ${large} 1 ${x2} ${y2}`;
}

// The numbers an amplifier prints around a knob: its shown range in round
// steps (1, 2, 2.5, 3 or 5 times a power of ten), at most 11 of them: the
// smallest step that lands on both ends, else the smallest that fits. So 0 to
// 10 prints every whole number and -12 to 12 every third.
export function scaleMarks(smin, smax) {
  const [lo, hi] = [Math.min(smin, smax), Math.max(smin, smax)];
  if (!(hi > lo)) return [lo];
  const marksOf = (step) => {
    const first = Math.ceil(lo / step - 1e-9);
    const last = Math.floor(hi / step + 1e-9);
    return Array.from({ length: last - first + 1 }, (_, k) => Number(((first + k) * step).toPrecision(12)));
  };
  let fitting = null;
  for (let power = 10 ** Math.floor(Math.log10((hi - lo) / 10)); power <= hi - lo; power *= 10) {
    for (const m of [1, 2, 2.5, 3, 5]) {
      const marks = marksOf(m * power);
      if (marks.length > 11) continue;
      if (marks[0] === lo && marks.at(-1) === hi) return marks;
      fitting ??= marks;
    }
  }
  return fitting ?? [lo, hi];
}

// The printed scale of an amplifier's knob: a tick and a number for each
// mark, at the angle where the knob shows that value.
export function ampScale(smin = 0, smax = 10) {
  const span = smax - smin || 1;
  return scaleMarks(smin, smax).map((n) => {
    const a = -SWEEP + (2 * SWEEP * (n - smin)) / span;
    const [x1, y1] = pointAt(a, 32);
    const [x2, y2] = pointAt(a, 37);
    const [tx, ty] = pointAt(a, 43.5);
    return { n, tick: [x1, y1, x2, y2], at: [tx, round2(ty + 0.5)] };
  });
}

export const AMP_SCALE = ampScale(0, 10);

const SVG = 'http://www.w3.org/2000/svg';

function s(tag, attrs = {}, ...children) {
  const element = document.createElementNS(SVG, tag);
  for (const [key, value] of Object.entries(attrs)) element.setAttribute(key, value);
  element.append(...children);
  return element;
}

// Made once per shown range.
const ampScales = new Map();
function ampScaleDrawing(param) {
  const [smin, smax] = [param.smin ?? param.min, param.smax ?? param.max];
  const key = `${smin} ${smax}`;
  if (!ampScales.has(key)) {
    const marks = ampScale(smin, smax);
    ampScales.set(key, s('g', { class: 'amp-scale' },
      ...marks.map(({ tick: [x1, y1, x2, y2] }) => s('line', { x1, y1, x2, y2 })),
      ...marks.map(({ n, at: [x, y] }) => s('text', { x, y }, String(n)))));
  }
  return ampScales.get(key).cloneNode(true);
}

function dialDrawing(look, param) {
  const groove = s('path', { class: 'groove', d: arcPath(-SWEEP, SWEEP, 40) });
  const lit = s('path', { class: 'lit' });
  const pointer = s('g', { class: 'pointer' },
    s('line', { x1: 50, y1: 50, x2: 50, y2: 28 }),
    s('circle', { cx: 50, cy: 30, r: 2.6 }));
  const svg = s('svg', { class: 'dial', viewBox: '0 0 100 100', 'aria-hidden': 'true', focusable: 'false' },
    look === 'amp' ? ampScaleDrawing(param) : groove,
    look === 'amp' ? '' : lit,
    s('circle', { class: 'skirt', cx: 50, cy: 50, r: 31 }),
    s('circle', { class: 'cap', cx: 50, cy: 50, r: 26 }),
    s('circle', { class: 'shine', cx: 50, cy: 50, r: 26 }),
    pointer);
  const paint = (param, raw) => {
    const fraction = fractionOf(param, raw);
    const a = angleOf(param, raw);
    if (look !== 'amp') lit.setAttribute('d', fraction > 0.002 ? arcPath(-SWEEP, a, 40) : '');
    pointer.setAttribute('transform', `rotate(${round2((a * 180) / Math.PI)} 50 50)`);
  };
  return { svg, paint };
}

// ---- Typing a value --------------------------------------------------------

// Whether a double-click at (x, y) lands on the number: its box widened by
// 10 pixels left and right and 3 above and below.
export const onNumber = (box, x, y) =>
  x >= box.left - 10 && x <= box.right + 10 && y >= box.top - 3 && y <= box.bottom + 3;

// Lets the user type over the control's number on a double-click. The field
// ends once: Enter or leaving accepts, Escape cancels.
function typing(control, number, param, { get, set, name, focused = control }) {
  control.addEventListener('dblclick', (event) => {
    if (control.querySelector('input')) return;
    if (!onNumber(number.getBoundingClientRect(), event.clientX, event.clientY)) return;
    event.preventDefault();
    const field = document.createElement('input');
    Object.assign(field, { type: 'text', value: shownOf(param, get()), className: 'typed' });
    field.setAttribute('inputmode', 'decimal');
    field.setAttribute('aria-label', name || 'value');
    field.setAttribute('autocomplete', 'off');
    field.spellcheck = false;
    let ended = false;
    const end = (accept) => {
      if (ended) return;
      ended = true;
      const raw = accept ? typedRaw(param, field.value) : null;
      field.replaceWith(number);
      // The focus comes back first: an owner redrawing on the callback then
      // sees its control in use and leaves it in place.
      focused.focus();
      if (raw !== null) set(raw);
    };
    for (const kind of ['pointerdown', 'pointermove', 'pointerup', 'dblclick', 'wheel', 'click']) {
      field.addEventListener(kind, (e) => e.stopPropagation());
    }
    field.addEventListener('keydown', (e) => {
      e.stopPropagation();
      if (e.key === 'Enter') {
        e.preventDefault();
        end(true);
      } else if (e.key === 'Escape') {
        e.preventDefault();
        end(false);
      }
    });
    field.addEventListener('blur', () => end(true));
    number.replaceWith(field);
    field.focus();
    field.select();
  });
}

// ---- Wheel and keys --------------------------------------------------------

function nudging(control, param, { get, set }) {
  control.addEventListener('wheel', (event) => {
    event.preventDefault();
    set(get() + wheelChange(param, event.deltaY));
  }, { passive: false });
  control.addEventListener('keydown', (event) => {
    const next = keyed(param, get(), event.key);
    if (next === null || event.altKey || event.ctrlKey || event.metaKey) return;
    event.preventDefault();
    set(next);
  });
}

// ---- The value a control owns ----------------------------------------------

// Clamps and rounds; repaints and calls back only when the value changes.
function owned(param, raw, paint, onChange) {
  let value = clampRaw(param, raw);
  return {
    get: () => value,
    set(proposed) {
      const next = clampRaw(param, proposed);
      if (next === value) return;
      value = next;
      paint(value);
      onChange?.(value);
    },
    move(proposed) {
      value = clampRaw(param, proposed);
      paint(value);
    },
  };
}

function expose(element, state) {
  Object.defineProperty(element, 'value', { get: state.get, configurable: true });
  element.move = state.move;
  return element;
}

function span(className, text) {
  const element = document.createElement('span');
  element.className = className;
  element.textContent = text;
  return element;
}

function tellValue(element, param, raw) {
  element.setAttribute('aria-valuenow', String(spokenOf(param, raw)));
  element.setAttribute('aria-valuetext', shownOf(param, raw));
}

function tellRange(element, param) {
  const [low, high] = param.labels?.length ? [param.min, param.max] : [param.smin, param.smax];
  element.setAttribute('aria-valuemin', String(Math.min(low, high)));
  element.setAttribute('aria-valuemax', String(Math.max(low, high)));
}

// ---- knob -------------------------------------------------------------------

// look: '' (plain), 'amp' (its shown range printed around it, name above) or
// 'beside' (a small dial with the number beside it, as in the head).
export function knob(param, raw, onChange, small = false, look = '') {
  const element = document.createElement('div');
  element.className = ['knob', small ? 'small' : '', look].filter(Boolean).join(' ');
  // The dial is what assistive technology knows as the slider; the number
  // stands beside it, so that the field typed into never sits inside it.
  const face = document.createElement('div');
  face.className = 'face';
  face.tabIndex = 0;
  face.setAttribute('role', 'slider');
  face.setAttribute('aria-label', param.name || 'value');
  tellRange(face, param);

  const dial = dialDrawing(look, param);
  face.append(dial.svg);
  const number = span('num', '');
  const typeable = !param.labels?.length;
  if (typeable) number.title = 'Double-click to type a value';
  const name = param.name ? span('name', param.name) : null;

  const paint = (value) => {
    dial.paint(param, value);
    number.textContent = shownOf(param, value);
    tellValue(face, param, value);
  };
  const state = owned(param, raw, paint, onChange);
  paint(state.get());

  if (look === 'amp' && name) element.append(name, face, number);
  else if (look === 'beside') element.append(face, number);
  else element.append(face, number, ...(name ? [name] : []));

  let drag = null;
  hold(element);
  element.addEventListener('pointerdown', (event) => {
    if (event.button !== 0) return;
    face.focus();
    element.setPointerCapture?.(event.pointerId);
    drag = { id: event.pointerId, y: event.clientY, value: state.get() };
    event.preventDefault();
  });
  element.addEventListener('pointermove', (event) => {
    if (!drag || event.pointerId !== drag.id) return;
    state.set(dragged(param, drag.value, drag.y - event.clientY, event.shiftKey));
  });
  const stop = (event) => {
    if (drag && event.pointerId === drag.id) drag = null;
  };
  element.addEventListener('pointerup', stop);
  element.addEventListener('pointercancel', stop);
  element.addEventListener('lostpointercapture', stop);

  nudging(element, param, state);
  if (typeable) typing(element, number, param, { ...state, name: param.name, focused: face });
  return expose(element, state);
}

// ---- slide ------------------------------------------------------------------

export const railBox = (angle, length) => {
  const a = (angle * Math.PI) / 180;
  return [Math.round(Math.abs(Math.cos(a)) * length + 36), Math.round(Math.abs(Math.sin(a)) * length + 36)];
};

export function slide(param, raw, onChange, { angle = 90, length = 96, bare = false } = {}) {
  const element = document.createElement('div');
  element.className = bare ? 'slide bare' : 'slide';
  const [width, height] = railBox(angle, length);
  const rail = document.createElement('div');
  rail.className = 'rail';
  rail.tabIndex = 0;
  rail.style.width = `${width}px`;
  rail.style.height = `${height}px`;
  rail.setAttribute('role', 'slider');
  rail.setAttribute('aria-label', `${param.name ?? ''} slider`.trim());
  rail.setAttribute('aria-orientation', angle === 0 ? 'horizontal' : 'vertical');
  rail.setAttribute('aria-valuemin', String(param.smin));
  rail.setAttribute('aria-valuemax', String(param.smax));

  const half = length / 2;
  const zero = zeroOf(param);
  const along = (fraction) => round2((fraction - 0.5) * length);
  const ticks = Array.from({ length: 11 }, (_, i) =>
    s('line', { x1: along(i / 10), y1: -16, x2: along(i / 10), y2: -11 }));
  const fill = s('rect', { class: 'fill', y: -4.5, height: 9, rx: 4.5 });
  const handle = s('g', { class: 'handle' },
    s('rect', { x: -9, y: -16, width: 18, height: 32, rx: 4 }),
    s('line', { x1: 0, y1: -11, x2: 0, y2: 11 }));
  const svg = s('svg', { width, height, viewBox: `0 0 ${width} ${height}`, 'aria-hidden': 'true', focusable: 'false' },
    s('g', { transform: `translate(${width / 2} ${height / 2}) rotate(${-angle})` },
      s('g', { class: 'scale' }, ...ticks),
      zero > 0 ? s('line', { class: 'zero', x1: along(zero), y1: -18, x2: along(zero), y2: 18 }) : '',
      s('rect', { class: 'groove', x: -half, y: -4.5, width: length, height: 9, rx: 4.5 }),
      fill,
      handle));
  rail.append(svg);

  const number = bare ? null : span('num', '');
  if (number) number.title = 'Double-click to type a value';
  const name = !bare && param.name ? span('name', param.name) : null;

  const paint = (value) => {
    const fraction = fractionOf(param, value);
    const from = Math.min(fraction, zero);
    const to = Math.max(fraction, zero);
    fill.setAttribute('x', String(along(from)));
    fill.setAttribute('width', String(round2((to - from) * length)));
    handle.setAttribute('transform', `translate(${along(fraction)} 0)`);
    if (number) number.textContent = shownOf(param, value);
    rail.setAttribute('aria-valuenow', String(spokenOf(param, value)));
    rail.setAttribute('aria-valuetext', shownOf(param, value));
  };
  const state = owned(param, raw, paint, onChange);
  paint(state.get());
  element.append(rail, ...(number ? [number] : []), ...(name ? [name] : []));

  let dragging = null;
  const follow = (event) => {
    const box = rail.getBoundingClientRect();
    const dx = event.clientX - (box.left + box.width / 2);
    const dy = event.clientY - (box.top + box.height / 2);
    state.set(railValue(param, angle, length, dx, dy));
  };
  hold(rail);
  rail.addEventListener('pointerdown', (event) => {
    if (event.button !== 0) return;
    rail.focus();
    rail.setPointerCapture?.(event.pointerId);
    dragging = event.pointerId;
    event.preventDefault();
    follow(event);
  });
  rail.addEventListener('pointermove', (event) => {
    if (dragging === event.pointerId) follow(event);
  });
  const stop = (event) => {
    if (dragging === event.pointerId) dragging = null;
  };
  rail.addEventListener('pointerup', stop);
  rail.addEventListener('pointercancel', stop);
  rail.addEventListener('lostpointercapture', stop);

  nudging(rail, param, state);
  if (number && !param.labels?.length) {
    typing(element, number, param, { ...state, name: param.name, focused: rail });
  }
  return expose(element, state);
}

// ---- band -------------------------------------------------------------------

// A vertical slider above a small knob; moving either moves the other and
// calls back once.
export function band(param, raw, onChange) {
  const element = document.createElement('div');
  element.className = 'band';
  let fader = null;
  let dial = null;
  fader = slide(param, raw, (value) => {
    dial.move(value);
    onChange?.(value);
  }, { angle: 90, length: 96, bare: true });
  dial = knob(param, raw, (value) => {
    fader.move(value);
    onChange?.(value);
  }, true);
  element.append(fader, dial);
  return expose(element, {
    get: () => dial.value,
    move(value) {
      fader.move(value);
      dial.move(value);
    },
  });
}
