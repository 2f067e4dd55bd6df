// The cabinet screen: where the microphone stands in front of the speaker.
// On the left the microphone's type and drawing; in the middle the speaker
// from the front and from the side, with the microphone to drag about in
// both; on the right the three position sliders and three small knobs.
//
// The pedal keeps X, Y and Z from 0 to 100 with no side: a speaker looks the
// same on both sides. Which side the microphone is drawn on lives only here,
// in `signs`, so that it does not jump between redraws or models.
import { Mics, drawnKey, basisOf, kindOf } from '../gear/mics.js';

export const MID = 100;
export const REACH = 70;
export const SIDE = { baffle: 32, gap: 4, travel: 52 };
export const SCALE = 0.46;
export const HEAD = 8;

// Across: 1 right, -1 left; up or down: 1 down, -1 up. Right and up at first.
export const signs = { sx: 1, sy: -1 };

// Positions are whole numbers from 0 to 100, whatever arrives.
export const clampPosition = (v) => (Number.isFinite(v) ? Math.min(100, Math.max(0, Math.round(v))) : 0);

const sideOf = (p) => (p >= MID ? 1 : -1);
const along = (p) => clampPosition((Math.abs(p - MID) / REACH) * 100);
const ZERO = SIDE.baffle + SIDE.gap;

export const fromFront = (px, py) => ({ x: along(px), y: along(py), sx: sideOf(px), sy: sideOf(py) });

export const toFront = (x, y, sx, sy) =>
  [MID + (sx * clampPosition(x) * REACH) / 100, MID + (sy * clampPosition(y) * REACH) / 100];

export const toSide = (y, z, sy) =>
  [ZERO + (clampPosition(z) * SIDE.travel) / 100, MID + (sy * clampPosition(y) * REACH) / 100];

export const fromSide = (px, py) => ({ z: clampPosition(((px - ZERO) / SIDE.travel) * 100), y: along(py), sy: sideOf(py) });

// A press this close to the microphone takes hold of it where it was
// grabbed; further away the microphone jumps to the pointer.
export const GRAB = 18;

const GOLD = '#fdb813';
const SVG = 'http://www.w3.org/2000/svg';
const NAMES = ['Mic Type', 'Position X', 'Position Y', 'Position Z', 'Low Cut', 'Hi Cut', 'Volume'];

const r1 = (v) => Math.round(v * 10) / 10;

function svgNode(tag, attrs = {}, markup = '') {
  const node = document.createElementNS(SVG, tag);
  for (const [name, value] of Object.entries(attrs)) node.setAttribute(name, value);
  if (markup) node.innerHTML = markup;
  return node;
}

// The speaker from the front, 200 by 200: baffle, frame, bolts, surround,
// cone, dust cap and the faint guides the puck is placed by.
function frontSpeaker() {
  const bolts = Array.from({ length: 8 }, (_, n) => {
    const a = ((22.5 + n * 45) * Math.PI) / 180;
    const x = r1(MID + 83 * Math.cos(a));
    const y = r1(MID + 83 * Math.sin(a));
    return `<circle cx="${x}" cy="${y}" r="2.6" fill="url(#cab-bolt)" stroke="#101114" stroke-width="0.5"/>`;
  }).join('');
  const rings = [58, 46, 34, 26].map((r) => `<circle cx="100" cy="100" r="${r}" fill="none" stroke="#ffffff" stroke-opacity="0.06" stroke-width="1"/>`).join('');
  const guide = 'stroke="#ffffff" stroke-opacity="0.22" stroke-width="0.8" stroke-dasharray="3 4" fill="none"';
  return `<defs>
<pattern id="cab-grain" width="6" height="6" patternUnits="userSpaceOnUse"><path d="M0 1.5H6M0 4.5H3" stroke="#ffffff" stroke-opacity="0.035" stroke-width="0.6"/></pattern>
<linearGradient id="cab-frame" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="#8d949e"/><stop offset="0.45" stop-color="#3b4048"/><stop offset="1" stop-color="#1b1d21"/></linearGradient>
<radialGradient id="cab-bolt" cx="0.35" cy="0.3" r="0.75"><stop offset="0" stop-color="#fbfcfd"/><stop offset="0.6" stop-color="#aeb5be"/><stop offset="1" stop-color="#5b626c"/></radialGradient>
<radialGradient id="cab-surround" cx="0.5" cy="0.5" r="0.5"><stop offset="0.86" stop-color="#0d0e10"/><stop offset="0.93" stop-color="#2a2d33"/><stop offset="1" stop-color="#0d0e10"/></radialGradient>
<radialGradient id="cab-cone" cx="0.42" cy="0.38" r="0.7"><stop offset="0" stop-color="#3a3d44"/><stop offset="0.55" stop-color="#24262b"/><stop offset="1" stop-color="#131417"/></radialGradient>
<radialGradient id="cab-cap" cx="0.38" cy="0.34" r="0.7"><stop offset="0" stop-color="#4b4f57"/><stop offset="1" stop-color="#121316"/></radialGradient>
</defs>
<rect x="2" y="2" width="196" height="196" rx="12" fill="#1a1b1f"/>
<rect x="2" y="2" width="196" height="196" rx="12" fill="url(#cab-grain)" stroke="#000000" stroke-opacity="0.6"/>
<circle cx="100" cy="100" r="90" fill="#050506"/>
<circle cx="100" cy="100" r="88" fill="url(#cab-frame)"/>
${bolts}
<circle cx="100" cy="100" r="79" fill="url(#cab-surround)"/>
<circle cx="100" cy="100" r="70" fill="url(#cab-cone)"/>
${rings}
<circle cx="100" cy="100" r="19" fill="url(#cab-cap)" stroke="#000000" stroke-opacity="0.5"/>
<ellipse cx="93" cy="92" rx="7" ry="4.5" fill="#ffffff" opacity="0.1"/>
<path d="M24 100H176M100 24V176" ${guide}/>
<circle cx="100" cy="100" r="35" ${guide}/>`;
}

// The speaker from the side, 150 by 200: magnet, cone, baffle with the hole
// the cone sits in, the axis and the cone's edge.
function sideSpeaker() {
  const faint = 'stroke="#ffffff" stroke-opacity="0.22" stroke-width="0.8" fill="none"';
  return `<defs>
<linearGradient id="cab-magnet" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#8d949e"/><stop offset="0.4" stop-color="#4b515a"/><stop offset="1" stop-color="#1b1d21"/></linearGradient>
<linearGradient id="cab-side-cone" x1="0" y1="0" x2="1" y2="0"><stop offset="0" stop-color="#131417"/><stop offset="1" stop-color="#34373e"/></linearGradient>
<linearGradient id="cab-board" x1="0" y1="0" x2="1" y2="0"><stop offset="0" stop-color="#2b2118"/><stop offset="0.5" stop-color="#4a3a2a"/><stop offset="1" stop-color="#241b13"/></linearGradient>
</defs>
<rect x="0" y="0" width="150" height="200" rx="10" fill="#17181c"/>
<rect x="2" y="66" width="20" height="68" rx="3" fill="url(#cab-magnet)" stroke="#000000" stroke-width="0.6"/>
<path d="M20 82L31 30V170L20 118Z" fill="url(#cab-side-cone)" stroke="#000000" stroke-width="0.6"/>
<path d="M22 76L28 31M22 124L28 169" stroke="#8d949e" stroke-width="1.2" fill="none"/>
<rect x="22" y="0" width="10" height="29" fill="url(#cab-board)"/>
<rect x="22" y="171" width="10" height="29" fill="url(#cab-board)"/>
<path d="M32 100H148" ${faint} stroke-dasharray="3 4"/>
<path d="M32 30H37M32 170H37" ${faint}/>`;
}

// `parts`: the screens' element maker `h`, the controls `knob` and `slide`,
// the drag-hold helper `hold`, the catalog `model`, `value(param)` for a
// parameter's current raw value and `put(param, raw)` to set and send one.
// Gives the screen's element, or null when the model is no cabinet with a
// microphone to place. The element's `follow()` takes up values changed
// from outside, leaving alone whatever the user is holding.
// Each screen names its list for its label, apart from any screen before.
let screens = 0;

function build({ h, knob, slide, hold, model, value, put }) {
  const found = {};
  for (const name of NAMES) found[name] = model?.params?.find((p) => p.name === name);
  if (NAMES.some((name) => !found[name])) return null;
  const mic = found['Mic Type'];
  if (mic.type !== 'choice' || !Array.isArray(mic.choices)) return null;
  const axes = { x: found['Position X'], y: found['Position Y'], z: found['Position Z'] };

  // The values as drawn: clamped, so a stray value is never sent back.
  const shown = {};
  for (const [a, param] of Object.entries(axes)) shown[a] = clampPosition(value(param));
  let chosen = value(mic);

  // Left: the microphone.
  const listId = `cab-mic-list-${++screens}`;
  const list = h('select', { class: 'cab-mic-list', id: listId },
    mic.choices.map((text, i) => h('option', { value: String(i), text })));
  list.value = String(chosen);
  const drawing = svgNode('svg', { class: 'cab-mic', viewBox: '0 0 120 140', role: 'img' });
  const kindLine = h('p', { class: 'cab-mic-kind' });
  const left = h('div', { class: 'cab-col cab-left' },
    h('label', { class: 'cab-head', for: listId, text: 'Mic type' }), list, drawing, kindLine);

  // Middle: the speaker from the front and from the side.
  const front = svgNode('svg', { class: 'cab-front', viewBox: '0 0 200 200', role: 'img', 'aria-label': 'Microphone position from the front' }, frontSpeaker());
  const frontGuide = svgNode('path', { fill: 'none', stroke: GOLD, 'stroke-width': '1.2', 'stroke-dasharray': '4 3' });
  const puck = svgNode('g', { class: 'cab-puck' });
  front.append(frontGuide, puck);
  const side = svgNode('svg', { class: 'cab-side', viewBox: '0 0 150 200', role: 'img', 'aria-label': 'Microphone distance from the side' }, sideSpeaker());
  const sideRule = svgNode('path', { fill: 'none', stroke: GOLD, 'stroke-width': '1.2', 'stroke-dasharray': '4 3' });
  const sideMic = svgNode('g', { class: 'cab-side-mic' });
  side.append(sideRule, sideMic);
  const middle = h('div', { class: 'cab-col cab-middle' },
    h('p', { class: 'cab-head', text: 'Mic position · drag it' }),
    h('div', { class: 'cab-views' },
      h('figure', {}, front, h('figcaption', { text: 'Front · X / Y' })),
      h('figure', {}, side, h('figcaption', { text: 'Side · Z / Y' }))));

  // Right: sliders for the position, then the three knobs.
  const SLIDES = { x: { angle: 0, length: 64 }, y: { angle: 90, length: 62 }, z: { angle: 45, length: 54 } };
  const sliders = {};
  for (const [a, param] of Object.entries(axes)) {
    sliders[a] = slide(param, value(param), (raw) => {
      shown[a] = clampPosition(raw);
      put(param, raw);
      paintPosition();
    }, SLIDES[a]);
    sliders[a].classList.add(`cab-slide-${a}`);
  }
  const knobs = ['Low Cut', 'Hi Cut', 'Volume'].map((name) =>
    knob(found[name], value(found[name]), (raw) => put(found[name], raw), true));
  const right = h('div', { class: 'cab-col cab-right' },
    h('div', { class: 'cab-slides' }, sliders.x, sliders.y, sliders.z),
    h('div', { class: 'cab-knobs' }, ...knobs));

  const screen = h('div', { class: 'cabsim' }, left, middle, right);

  function paintMic() {
    const text = mic.choices[chosen];
    const off = drawnKey(text) === 'off';
    drawing.innerHTML = Mics.group(text);
    drawing.setAttribute('aria-label', `${basisOf(text)} microphone`);
    const kind = kindOf(text);
    kindLine.replaceChildren(...(kind ? [h('b', { text: kind }), ' · '] : []), basisOf(text));
    const face = Mics.face(text);
    puck.innerHTML = `<circle r="${face.r + 4}" fill="${GOLD}" fill-opacity="0.14" stroke="${GOLD}" stroke-width="1.2" stroke-dasharray="3 3"/>${face.svg}`;
    sideMic.innerHTML = `<g transform="rotate(-90) scale(${SCALE}) translate(-60 -${HEAD})">${Mics.group(text)}</g>`;
    for (const node of [puck, sideMic]) node.setAttribute('opacity', off ? '0.5' : '1');
    paintPosition();
  }

  function paintPosition() {
    const [fx, fy] = toFront(shown.x, shown.y, signs.sx, signs.sy);
    puck.setAttribute('transform', `translate(${r1(fx)} ${r1(fy)})`);
    frontGuide.setAttribute('d', `M${MID} ${MID}H${r1(fx)}V${r1(fy)}`);
    const [sx, sy] = toSide(shown.y, shown.z, signs.sy);
    sideMic.setAttribute('transform', `translate(${r1(sx)} ${r1(sy)})`);
    sideRule.setAttribute('d', `M${SIDE.baffle} ${r1(sy)}H${r1(sx)}`);
  }

  // A drag's values: only those that differ from the drawn ones are sent.
  function change(values) {
    for (const [a, v] of Object.entries(values)) {
      if (v === shown[a]) continue;
      shown[a] = v;
      put(axes[a], v);
      sliders[a].move(v);
    }
    paintPosition();
  }

  list.addEventListener('change', () => {
    chosen = Number(list.value);
    put(mic, chosen);
    paintMic();
    list.blur();
  });

  let dragging = false;
  drags(front, () => toFront(shown.x, shown.y, signs.sx, signs.sy), ([px, py]) => {
    const { x, y, sx, sy } = fromFront(px, py);
    signs.sx = sx;
    signs.sy = sy;
    change({ x, y });
  });
  drags(side, () => toSide(shown.y, shown.z, signs.sy), ([px, py]) => {
    const { z, y, sy } = fromSide(px, py);
    signs.sy = sy;
    change({ y, z });
  });

  // Presses on a drawing move the microphone; moves are taken at most once
  // an animation frame, so a fast hand sends one change a frame.
  function drags(view, where, apply) {
    hold(view);
    let drag = null;
    let frame = 0;
    let waiting = null;
    const flushMove = () => {
      frame = 0;
      if (!waiting) return;
      const point = waiting;
      waiting = null;
      apply(point);
    };
    const pointIn = (event) => {
      const p = new DOMPoint(event.clientX, event.clientY).matrixTransform(drag.toDrawing);
      return [p.x + drag.dx, p.y + drag.dy];
    };
    view.addEventListener('pointerdown', (event) => {
      if (event.button !== 0) return;
      event.preventDefault();
      // Capture keeps the drag when the hand leaves the drawing; a pointer
      // the browser no longer knows (already lifted) cannot be captured.
      try {
        view.setPointerCapture?.(event.pointerId);
      } catch {
        // the drag still follows moves over the drawing
      }
      drag = { id: event.pointerId, toDrawing: view.getScreenCTM().inverse(), dx: 0, dy: 0 };
      dragging = true;
      const [px, py] = pointIn(event);
      const [mx, my] = where();
      if (Math.hypot(px - mx, py - my) <= GRAB) {
        drag.dx = mx - px;
        drag.dy = my - py;
      } else {
        apply([px, py]);
      }
    });
    view.addEventListener('pointermove', (event) => {
      if (!drag || event.pointerId !== drag.id) return;
      waiting = pointIn(event);
      if (!frame) frame = requestAnimationFrame(flushMove);
    });
    const stop = (event) => {
      if (!drag || event.pointerId !== drag.id) return;
      if (frame) cancelAnimationFrame(frame);
      if (event.type === 'pointerup') flushMove();
      frame = 0;
      waiting = null;
      drag = null;
      dragging = false;
    };
    view.addEventListener('pointerup', stop);
    view.addEventListener('pointercancel', stop);
    view.addEventListener('lostpointercapture', stop);
  }

  // Values that changed elsewhere (the pedal, a scene) are taken up, except
  // in a control the user is holding or typing in.
  const held = (node) => node.contains(document.activeElement) || node.matches?.(':active');
  screen.follow = () => {
    if (dragging) return;
    for (const [a, param] of Object.entries(axes)) {
      if (held(sliders[a])) continue;
      sliders[a].move(value(param));
      shown[a] = clampPosition(value(param));
    }
    ['Low Cut', 'Hi Cut', 'Volume'].forEach((name, i) => {
      if (!held(knobs[i])) knobs[i].move(value(found[name]));
    });
    if (document.activeElement !== list && value(mic) !== chosen) {
      chosen = value(mic);
      list.value = String(chosen);
      paintMic();
    } else {
      paintPosition();
    }
  };

  paintMic();
  return screen;
}

export const CabSim = { build };
