// The pedal drawer: a cast box seen from the player's side, a little from
// above and the left, lacquered in the design's paint, with its knobs (each
// turned at random, named where there is room), the name on the face, a
// lamp, a footswitch, sockets on the sides and the design's ornaments. Wah
// and pitch pedals are a base with a rocking plate on it.
//
// Face points are (u, v): u across from the left, v from the far end
// towards the player, in drawing units; `at` projects them with a height z.
// Every number from the sheet's random source is taken in the order of the
// layers below, so one name always gives the same pedal.
import {
  register, lit, dim, isDark, enamel, flake, brushed, bevel, castShadow, screw,
  ring, roundRect, hull, apart, wideOf, n1,
} from './art.js';
import { ornament, PLATES } from './ornaments.js';
import { SHAPES, geometry, fitKnobs, knobOutline } from './fitting.js';

export { SHAPES, geometry, fitKnobs };

const row = (us, v, r) => us.map((u) => [u, v, r]);

// Knob layouts as rows from the back, each knob [u, v, radius] in shares of
// W, L and W. Knobs take the labels in this order.
export const LAYOUTS = {
  one: [[[0.5, 0.22, 0.2]]],
  two: [[[0.28, 0.2, 0.15], [0.72, 0.2, 0.15]]],
  row3: [row([0.2, 0.5, 0.8], 0.18, 0.12)],
  ts: [[[0.24, 0.14, 0.14], [0.76, 0.14, 0.14]], [[0.5, 0.28, 0.095]]],
  tri: [[[0.25, 0.15, 0.125], [0.75, 0.15, 0.125]], [[0.5, 0.3, 0.125]]],
  four: [row([0.27, 0.73], 0.13, 0.12), row([0.27, 0.73], 0.31, 0.12)],
  row4: [row([0.14, 0.38, 0.62, 0.86], 0.18, 0.09)],
  row5: [row([0.12, 0.31, 0.5, 0.69, 0.88], 0.17, 0.075)],
  bd: [[[0.23, 0.16, 0.13], [0.5, 0.2, 0.09], [0.77, 0.16, 0.13]]],
  five: [row([0.19, 0.5, 0.81], 0.12, 0.1), row([0.34, 0.66], 0.29, 0.1)],
  six: [row([0.19, 0.5, 0.81], 0.12, 0.1), row([0.19, 0.5, 0.81], 0.3, 0.1)],
  row6: [row([0.1, 0.26, 0.42, 0.58, 0.74, 0.9], 0.14, 0.066)],
  seven: [row([0.14, 0.38, 0.62, 0.86], 0.11, 0.08), row([0.26, 0.5, 0.74], 0.29, 0.08)],
  face: [row([0.29, 0.71], 0.34, 0.11)],
  grid15: [0, 1, 2].map((j) => row([0, 1, 2, 3, 4].map((i) => 0.12 + 0.19 * i), 0.08 + 0.15 * j, 0.05)),
  none: [],
};

// Cap, side and mark colours, and the extras: a metal insert [colour, share
// of the radius], a skirt, ridged flutes, a chicken-head pointer.
export const CAPS = {
  blk: { cap: '#26282d', side: '#0e0f11', mark: '#ffffff' },
  boss: { cap: '#232428', side: '#0c0d0f', mark: '#16171a', insert: ['#cfd4da', 0.64] },
  mxr: { cap: '#1d1f23', side: '#0b0c0e', mark: '#111216', insert: ['#c9ced6', 0.55], ridges: true },
  silver: { cap: '#dde1e6', side: '#7f868f', mark: '#1d1f23' },
  cream: { cap: '#f0e6cc', side: '#a5987a', mark: '#3b2a12' },
  white: { cap: '#f4f4f1', side: '#a9aaa5', mark: '#222327' },
  red: { cap: '#d03a31', side: '#6f1612', mark: '#ffffff' },
  gold: { cap: '#221f19', side: '#0e0c09', mark: '#3a2c06', insert: ['#dcb65a', 0.62] },
  davies: { cap: '#24262b', side: '#0c0d10', mark: '#ffffff', skirt: '#17181c' },
  chicken: { cap: '#1c1d20', side: '#060607', mark: '#ffffff', pointer: true },
  rim: { cap: '#9a9fa6', side: '#6a6f77', mark: '#0e0f11', rim: true },
  fender: { cap: '#4a4e55', side: '#2c2f34', mark: '#f4f5f6', insert: ['#a7adb6', 0.46], skirt: '#34373d', ridges: true },
};

// How far beyond its radius a knob takes room: a pointer reaches out, a
// skirt spreads.
export const reachOf = (cap) => (cap.pointer ? 1.55 : cap.skirt ? 1.34 : 1);

const TITLE_LINE = { boss: 0.43, ts: 0.53, round: 0.66, big: 0.56, slab: 0.58 };
const NO_PAINT = '#5b6b7f';
const COLOUR = /^#[0-9a-fA-F]{6}$/;
const colourOr = (c, fallback) => (typeof c === 'string' && COLOUR.test(c) ? c : fallback);
const num = (v, fallback) => (Number.isFinite(v) ? v : fallback);
const pair = (p) => Array.isArray(p) && Number.isFinite(p[0]) && Number.isFinite(p[1]);
const isTreadle = (s) => s === 'treadle' || s === 'minitreadle';
const inkOn = (c) => (isDark(c) ? '#ffffff' : '#17181c');

const STEEL = [[0, '#eef1f4'], [0.45, '#aeb5be'], [0.55, '#d7dbe0'], [1, '#737a84']];
const CHROME = [[0, '#ffffff'], [0.28, '#c6ccd4'], [0.46, '#6f7681'], [0.58, '#e9ecf0'], [0.8, '#9aa1ab'], [1, '#545b65']];

// Draws an outline at two heights: the hull of both in the side paint,
// then the outline at the upper height in the top paint. Gives the top.
function solid(sheet, g, pts, lift, rise, side, top, topAttrs, sideAttrs = { stroke: '#000000', 'stroke-width': 0.5 }) {
  const low = pts.map(([u, v]) => g.at(u, v, lift(v)));
  const high = pts.map(([u, v]) => g.at(u, v, lift(v) + rise));
  sheet.poly(hull(low.concat(high)), side, sideAttrs);
  sheet.poly(high, top, topAttrs);
  return high;
}

// An upright cylinder standing at height z: its side, the hull of its foot
// and its top, then its top. Both ends are the flat ellipses of `flat`, so
// the side is two half ellipses joined where the lean of the cylinder
// touches them, written as arcs rather than as many points.
function cylinder(sheet, g, u, v, z, r, h, side, top, sideAttrs = { stroke: '#000000', 'stroke-width': 0.5 }) {
  const [x0, y0] = g.at(u, v, z);
  const [x1, y1] = g.at(u, v, z + h);
  const a = r * (0.9 + (0.1 * v) / g.L);
  const b = 0.84 * r;
  const dx = x1 - x0;
  const dy = y1 - y0;
  // Where the ellipse's tangent runs along the lean.
  const t = Math.atan2(-b * dx, a * dy);
  const at = (cx, cy, s) => [cx + a * Math.cos(s), cy + b * Math.sin(s)];
  // The half of the top that faces away from the foot, and the half of the
  // foot that faces away from the top.
  const farUp = Math.cos(t + Math.PI / 2) * a * dx + Math.sin(t + Math.PI / 2) * b * dy > 0;
  const p = (pt) => `${n1(pt[0])} ${n1(pt[1])}`;
  const [s1, s2] = [t, t + Math.PI];
  const arc = `A${n1(a)} ${n1(b)} 0 0 `;
  const d = `M${p(at(x0, y0, s1))}L${p(at(x1, y1, s1))}${arc}${farUp ? 1 : 0} ${p(at(x1, y1, s2))}`
    + `L${p(at(x0, y0, s2))}${arc}${farUp ? 1 : 0} ${p(at(x0, y0, s1))}Z`;
  sheet.path(d, side, sideAttrs);
  sheet.see(x0 - a, y0 - b);
  sheet.see(x0 + a, y0 + b);
  sheet.see(x1 - a, y1 - b);
  sheet.see(x1 + a, y1 + b);
  sheet.oval(x1, y1, a, b, top);
}

// A circle lying flat at height z, as the projection shows it: near
// enough an ellipse, squeezed along v and narrowed towards the far end.
function flat(sheet, g, u, v, z, r, fill, attrs) {
  const [x, y] = g.at(u, v, z);
  sheet.oval(x, y, r * (0.9 + (0.1 * v) / g.L), 0.84 * r, fill, attrs);
}

// ---- what the drawing is made of, before drawing ---------------------------

// The design's knobs as rows, in face units, before fitting.
function knobRows(g, cap) {
  const { d, s, W, L } = g;
  let rows;
  if (Array.isArray(d.kp)) {
    // Knobs placed by hand: one after another on the same line make a row.
    rows = [];
    for (const k of d.kp.filter((k) => Array.isArray(k) && k.length >= 3 && k.slice(0, 3).every(Number.isFinite))) {
      const line = rows.at(-1);
      if (line && Math.abs(line[0][1] - k[1]) < 0.03) line.push(k);
      else rows.push([k]);
    }
  } else {
    // A rocking pedal has no layout: its few knobs are placed by hand.
    rows = Object.hasOwn(LAYOUTS, d.k) && !isTreadle(s) ? LAYOUTS[d.k] : [];
  }
  const reach = reachOf(cap);
  const rise = rows.length > 1 ? 0.66 : 0.95;
  const scale = s === 'boss' ? 0.72 : 1;
  return rows.map((line) => line.map(([u, v, r]) => ({ u: u * W, v: v * L * scale, r: r * W, reach, rise })));
}

function titleOf(g, name) {
  const { d, s, W, L } = g;
  const t = Array.isArray(d.t) ? d.t : [];
  let line = num(t[0], TITLE_LINE[s] ?? 0.57);
  const size = num(t[1], 13) - (s === 'mini' ? 3 : 0);
  const face = typeof t[2] === 'string' ? t[2] : 'edo';
  const printed = face === 'edo' || face === 'sans';
  const text = String(typeof d.title === 'string' ? d.title : name);
  const plate = (Array.isArray(d.d) ? d.d : []).find((o) => Array.isArray(o) && PLATES.has(o[0]) && Math.abs(num(o[2], 0.5) - line) <= 0.02);
  const drop = plate ? 0.34 * size : 0;
  if (plate) line = num(plate[2], 0.5);
  const u = num(d.tx, 0.5) * W;
  const v = line * L;
  const narrowing = 0.9 + (0.1 * v) / L;
  const room = (Number.isFinite(d.tw) ? d.tw * W : s === 'round' ? 0.66 * W : W - 14) * narrowing;
  const shown = printed ? text.toUpperCase() : text;
  const usedFace = printed ? 'print' : face;
  const [x, y0] = g.at(u, v);
  const y = y0 + drop;
  const width = Math.min(room, [...shown].length * size * wideOf(usedFace));
  const box = [[x - width / 2, y - 0.66 * size], [x + width / 2, y - 0.66 * size], [x + width / 2, y], [x - width / 2, y]];
  return { text: shown, face: usedFace, size, x, y, room, box, line, v };
}

function lampOf(g) {
  const { d, s, L } = g;
  if (pair(d.led)) return { u: d.led[0] * g.W, v: d.led[1] * L, hand: true };
  const v = s === 'boss' ? 0.045 : s === 'round' ? 0.56 : num(d.sl, 0) > 0 ? 0.46 : d.k === 'one' || d.k === 'two' ? 0.4 : 0.44;
  return { u: 0.5 * g.W, v: v * L, hand: false };
}

// The whole plan of a standing pedal: fitted knobs, title, lamp, toggles.
// Exported so that the fitting can be checked without reading SVG.
export function plan(record, name = '') {
  const g = geometry(record);
  const { d, s, L } = g;
  const cap = CAPS[d.ks] ?? (isTreadle(s) && d.ks === undefined ? CAPS.silver : CAPS.blk);
  const title = titleOf(g, name);
  const lamp = lampOf(g);
  const toggles = (Array.isArray(d.sw) ? d.sw : []).filter(pair).map(([u, v]) => ({ u: u * g.W, v: v * L }));
  if (isTreadle(s)) {
    const knobs = knobRows(g, cap).flat().map((k) => ({ ...k, rise: 0.95 }));
    return { g, cap, title, lamp, toggles, knobs, room: [] };
  }
  const rows = knobRows(g, cap);
  const room = [title.box];
  const lampPoint = g.at(lamp.u, lamp.v);
  if (s === 'boss' || s === 'round' || lamp.hand) room.push(ring(lampPoint[0], lampPoint[1], 4, 4, 12));
  for (const t of toggles) {
    const [x, y] = g.at(t.u, t.v);
    room.push(ring(x, y - 3, 7.5, 7.5, 12));
  }
  const top = s === 'boss' ? lamp.v + 3 : s === 'round' ? 0.06 * L : 1;
  const beyond = rows.flat().length > 0 && rows.flat().every((k) => k.v > title.v);
  const under = s === 'boss' || s === 'round' || lamp.hand ? title.v : title.v - (0.66 * title.size) / 0.84 - 9;
  const floor = beyond ? 0.66 * L : Math.max(under, 0.3 * L);
  const knobs = fitKnobs(g, rows, room, top, floor);
  if (!lamp.hand && knobs.length > 0) lamp.v = Math.max(lamp.v, Math.max(...knobs.map((k) => k.v + k.r * k.reach)) + 4.5);
  return { g, cap, title, lamp, toggles, knobs, room };
}

// ---- layers ------------------------------------------------------------------

function sockets(sheet, g, steel) {
  const { W, L, H } = g;
  for (const u of [-3, W + 3]) {
    const pts = roundRect(u - 4, 0.2 * L, u + 4, 0.3 * L, 2, 3);
    solid(sheet, g, pts, () => 0.25 * H, 0.37 * H, '#4b515a', steel);
    const [x, y] = g.at(u, 0.25 * L, 0.63 * H);
    sheet.oval(x, y, 2.2, 1.7, '#0b0c0e');
  }
}

function box(sheet, g, c, fin) {
  const { outline, height } = g;
  const sides = sheet.lin([[0, lit(c, 0.04)], [0.18, dim(c, 0.24)], [0.62, dim(c, 0.46)], [1, dim(c, 0.66)]], 0, 0, 0, 1);
  const floor = outline.map(([u, v]) => g.at(u, v, 0));
  const high = outline.map(([u, v]) => g.at(u, v, height(v)));
  sheet.poly(hull(floor.concat(high)), sides, { stroke: '#000000', 'stroke-opacity': 0.45, 'stroke-width': 0.8 });
  sheet.poly(high, enamel(sheet, c, fin === 'matte' ? 0.45 : 1));
  return high;
}

function finish(sheet, g, c, fin, top) {
  if (fin !== 'matte') {
    sheet.poly(top, flake(sheet, fin === 'sparkle' ? 1.3 : 0.75));
    if (fin === 'metal') sheet.poly(top, brushed(sheet));
  }
  const { W, L } = g;
  const inset = g.s === 'round' ? 26 : 6;
  const spot = () => [inset + (W - 2 * inset) * sheet.rnd(), inset + (L - 2 * inset) * sheet.rnd()];
  if (fin === 'sparkle') {
    for (let i = 0; i < 150; i++) {
      const [u, v] = spot();
      const r = 0.4 + 0.7 * sheet.rnd();
      const o = 0.25 + 0.6 * sheet.rnd();
      const [x, y] = g.at(u, v);
      sheet.circle(x, y, r, '#ffffff', { opacity: Math.round(o * 100) / 100 });
    }
  } else if (fin === 'hammer') {
    for (let i = 0; i < 90; i++) {
      const [u, v] = spot();
      const r = 1 + 2.2 * sheet.rnd();
      const white = sheet.rnd() > 0.5;
      const [x, y] = g.at(u, v);
      sheet.circle(x, y, r, white ? '#ffffff' : '#000000', { opacity: 0.13 });
    }
  } else if (fin === 'wood') {
    for (let u = inset; u <= W - inset; u += 6) {
      const phase = 6 * sheet.rnd();
      const pts = [];
      for (let i = 0; i < 9; i++) {
        const v = inset + ((L - 2 * inset) * i) / 8;
        pts.push(g.at(u + 2.4 * Math.sin(v / 17 + phase), v));
      }
      sheet.line(pts, dim(c, 0.45), 1.1, { opacity: 0.55 });
    }
  }
  sheet.poly(top, 'none', { stroke: bevel(sheet), 'stroke-width': 1.5 });
  if (fin !== 'matte') {
    sheet.poly(top, sheet.lin([[0, '#ffffff', 0.2], [0.3, '#ffffff', 0.02], [0.44, '#ffffff', 0.11], [0.5, '#ffffff', 0]], 0, 0, 1, 0.8));
  }
}

function toggle(sheet, g, t, steel) {
  const [x, y] = g.at(t.u, t.v);
  sheet.circle(x, y, 4.2, steel, { stroke: '#2a2e34', 'stroke-width': 0.4 });
  const [tx, ty] = g.at(t.u + 2, t.v - 7, g.height(t.v) + 7);
  sheet.line([[x, y], [tx, ty]], '#cfd4da', 3);
  sheet.circle(tx, ty, 2.6, '#eef1f4', { stroke: '#5b626c', 'stroke-width': 0.4 });
}

function sliders(sheet, g, c, count) {
  const { W, L, s } = g;
  const k = s === 'boss' ? 0.83 : 1;
  const well = roundRect(0.07 * W, 0.055 * L * k, 0.93 * W, 0.4 * L * k, 3, 3).map(([u, v]) => g.at(u, v));
  sheet.poly(well, '#0d0e11', { opacity: 0.55 });
  const slot = Math.min(3, (0.3 * W) / count);
  const half = Math.min(5, (0.3 * W) / count);
  for (let i = 0; i < count; i++) {
    const u = W * (0.13 + (0.74 * i) / Math.max(1, count - 1));
    const v = L * (0.12 + 0.22 * sheet.rnd()) * k;
    sheet.poly([[u - slot / 2, 0.09 * L * k], [u + slot / 2, 0.09 * L * k], [u + slot / 2, 0.37 * L * k], [u - slot / 2, 0.37 * L * k]]
      .map(([a, b]) => g.at(a, b)), '#000000');
    const capPts = [[u - half, v - 3], [u + half, v - 3], [u + half, v + 3], [u - half, v + 3]];
    solid(sheet, g, capPts, g.height, 5, '#8a9099', '#f2f3f5');
    const z = g.height(v) + 5;
    sheet.line([g.at(u - half + 1, v, z), g.at(u + half - 1, v, z)], c, 1.2);
  }
}

function scaleDots(sheet, g, k, cap, ink) {
  const far = k.r * (cap.skirt ? 1.58 : cap.pointer ? 1.5 : 1.34);
  for (let i = 0; i <= 8; i++) {
    const a = Math.PI * (0.75 + 0.1875 * i);
    const u = k.u + far * Math.cos(a);
    const v = k.v + far * Math.sin(a);
    if (u < 3 || u > g.W - 3 || v < 3) continue;
    const [x, y] = g.at(u, v);
    sheet.circle(x, y, 0.55, ink, { opacity: 0.6 });
  }
}

function knob(sheet, g, k, cap) {
  const { u, v, r } = k;
  const z = g.height(v);
  const topZ = z + r * k.rise;
  const turn = ((240 * sheet.rnd() - 120) * Math.PI) / 180;
  const along = (d) => [u + d * Math.sin(turn), v - d * Math.cos(turn)];
  for (const [f, o] of [[1.3, 0.1], [1.14, 0.14], [1, 0.18]]) {
    flat(sheet, g, u + 0.42 * r * f, v + 0.5 * r * f, z, 1.05 * r * f, '#000000', { opacity: o });
  }
  if (cap.skirt) {
    const skirtTop = sheet.lin([[0, lit(cap.skirt, 0.28)], [0.5, cap.skirt], [1, dim(cap.skirt, 0.35)]]);
    cylinder(sheet, g, u, v, z, 1.34 * r, 0.2 * r, '#08080a', skirtTop);
    for (let i = 0; i <= 10; i++) {
      const a = Math.PI * (0.75 + 0.15 * i);
      const p = (d) => g.at(u + d * Math.cos(a), v + d * Math.sin(a), z + 0.2 * r);
      sheet.line([p(1.13 * r), p(1.26 * r)], '#e8eaee', 0.45, { opacity: 0.8 });
    }
  }
  const side = sheet.lin([[0, dim(cap.side, 0.2)], [0.22, lit(cap.side, 0.42)], [0.42, cap.side], [0.75, lit(cap.side, 0.14)], [1, dim(cap.side, 0.45)]], 0, 0, 1, 0);
  const top = sheet.rad([[0, lit(cap.cap, 0.3)], [0.6, cap.cap], [1, dim(cap.cap, 0.3)]], 0.36, 0.3, 0.75);
  if (cap.pointer) {
    cylinder(sheet, g, u, v, z, 0.85 * r, 0.35 * r, side, top);
    const grip = [[0, -1.55], [0.42, -0.45], [0.52, 0.55], [0, 0.9], [-0.52, 0.55], [-0.42, -0.45]].map(([a, b]) => [
      u + r * (a * Math.cos(turn) - b * Math.sin(turn)),
      v + r * (a * Math.sin(turn) + b * Math.cos(turn)),
    ]);
    solid(sheet, g, grip, () => z + 0.35 * r, r * k.rise - 0.35 * r, side, top, { stroke: '#ffffff', 'stroke-opacity': 0.3, 'stroke-width': 0.5 });
    sheet.line([g.at(...along(0.12 * r), topZ), g.at(...along(1.35 * r), topZ)], cap.mark, Math.max(0.9, 0.13 * r));
    return;
  }
  cylinder(sheet, g, u, v, z, r, r * k.rise, side, top);
  // Flutes down the side that faces the player: a lit line each, and
  // beside it a dark one; the dark ones all alike, so drawn as one path.
  const count = cap.ridges ? 15 : 22;
  const flute = (b) => [g.at(u + r * Math.cos(b), v + r * Math.sin(b), z), g.at(u + r * Math.cos(b), v + r * Math.sin(b), topZ)];
  let dark = '';
  for (let i = 0; i < count; i++) {
    const a = -0.12 + ((Math.PI + 0.24) * i) / count;
    const light = 0.1 + 0.22 * Math.max(0, Math.cos(a - 2.2));
    sheet.line(flute(a), '#ffffff', cap.ridges ? 0.8 : 0.45, { opacity: Math.round(light * 100) / 100 });
    const [[x1, y1], [x2, y2]] = flute(a + 0.07);
    dark += `M${n1(x1)} ${n1(y1)}L${n1(x2)} ${n1(y2)}`;
  }
  sheet.path(dark, 'none', { stroke: '#000000', 'stroke-width': 0.6, 'stroke-linecap': 'round', opacity: 0.35 });
  flat(sheet, g, u, v, topZ, 0.97 * r, 'none', { stroke: bevel(sheet), 'stroke-width': 0.8 });
  if (cap.insert) {
    const [metal, share] = cap.insert;
    const ri = share * r;
    flat(sheet, g, u, v, topZ, ri, sheet.rad([[0, lit(metal, 0.3)], [1, dim(metal, 0.12)]]), { stroke: '#1b1d21', 'stroke-width': 0.4 });
    for (const [a, colour, o] of [[-2.35, '#ffffff', 0.55], [0.8, '#ffffff', 0.35], [-0.75, '#000000', 0.25], [2.4, '#000000', 0.22]]) {
      const wedge = [g.at(u, v, topZ)];
      for (let j = 0; j <= 3; j++) {
        const b = a - 0.34 + (0.68 * j) / 3;
        wedge.push(g.at(u + ri * Math.cos(b), v + ri * Math.sin(b), topZ));
      }
      sheet.poly(wedge, colour, { opacity: o });
    }
  } else {
    flat(sheet, g, u, v, topZ, 0.8 * r, sheet.lin([[0, lit(cap.cap, 0.16)], [1, dim(cap.cap, 0.12)]]));
  }
  const arc = [];
  for (let j = 0; j <= 5; j++) {
    const b = 3.6 + (1.3 * j) / 5;
    arc.push(g.at(u + 0.64 * r * Math.cos(b), v + 0.64 * r * Math.sin(b), topZ));
  }
  sheet.line(arc, '#ffffff', 0.04 * r + 0.3, { opacity: 0.45 });
  sheet.line([g.at(...along(0.34 * r), topZ), g.at(...along(0.93 * r), topZ)], cap.mark, Math.max(0.9, 0.13 * r));
}

// Names go under the knobs only where they fit: within the face, clear of
// every knob and of whatever was printed or kept free before. Gives the
// names to print as { i, text, x, y, max }; `taken` grows by each one.
export function namePlaces(g, knobs, labels, taken) {
  // A name is placed 1 beyond its knob's reach: measured on the circle.
  const outlines = knobs.map((k) => knobOutline(g, k, false));
  const places = [];
  knobs.forEach((k, i) => {
    if (i >= labels.length || labels[i] === undefined || labels[i] === null) return;
    const text = String(labels[i]).toUpperCase().slice(0, 9);
    if (!text.trim()) return;
    const [x, edge] = g.at(k.u, k.v + k.r * k.reach);
    const half = 1.5 * [...text].length + 0.5;
    const y0 = edge + 1;
    const box = [[x - half, y0], [x + half, y0], [x + half, y0 + 6], [x - half, y0 + 6]];
    // The lines of the face that the box's back and front edges fall on.
    const z = g.height(k.v);
    const lines = [(y0 + z) / 0.84, (y0 + 6 + z) / 0.84];
    if (lines[1] > g.L - 2) return;
    const within = lines.every((v) => {
      const [left] = g.at(g.W / 2 - g.halfAt(v), v);
      const [right] = g.at(g.W / 2 + g.halfAt(v), v);
      return x - half >= left + 1 && x + half <= right - 1;
    });
    if (!within) return;
    if (!outlines.every((o) => apart(box, o, -0.6)) || !taken.every((t) => apart(box, t, -0.6))) return;
    places.push({ i, text, x, y: y0 + 5.2, max: 2 * half, box });
    taken.push(box);
  });
  return places;
}

function lampAt(sheet, x, y, colour, size = 1) {
  sheet.circle(x, y, 9 * size, sheet.rad([[0, colour, 0.6], [1, colour, 0]]));
  sheet.circle(x, y, 3.6 * size, sheet.lin([[0, '#f4f6f8'], [0.5, '#8d949e'], [1, '#3b4048']]), { stroke: '#15171b', 'stroke-width': 0.3 });
  sheet.circle(x, y, 2.4 * size, sheet.rad([[0, '#ffffff'], [0.35, lit(colour, 0.2)], [1, dim(colour, 0.45)]], 0.38, 0.34, 0.68));
  sheet.circle(x - 0.8 * size, y - 0.8 * size, 0.55 * size, '#ffffff');
}

function title(sheet, t, colour) {
  const shade = isDark(colour) ? '#ffffff' : '#000000';
  const options = { face: t.face, max: t.room, spacing: 0.3, transform: 'scale(1 0.92)' };
  sheet.text(t.text, t.x + 0.35, t.y + 0.5, t.size, shade, { ...options, attrs: { opacity: 0.4 } });
  sheet.text(t.text, t.x, t.y, t.size, colour, options);
}

function roundSwitch(sheet, g, u, v, r) {
  const z = g.height(v);
  const chrome = sheet.lin(CHROME, 0, 0, 0.7, 1);
  for (const [f, o] of [[1.7, 0.1], [1.45, 0.14], [1.2, 0.2]]) {
    const [x, y] = g.at(u, v, z);
    sheet.oval(x + 4 * (f - 1), y + 4.5 * (f - 1), f * r, 0.84 * f * r, '#000000', { opacity: o });
  }
  flat(sheet, g, u, v, z, 1.6 * r, chrome, { stroke: '#3b4048', 'stroke-width': 0.4 });
  const nut = Array.from({ length: 6 }, (_, i) => [u + 1.34 * r * Math.cos((Math.PI / 3) * i + 0.3), v + 1.34 * r * Math.sin((Math.PI / 3) * i + 0.3)]);
  const faces = [[5, '#8d949e'], [0, '#c3c9d1'], [1, '#6b727c'], [2, '#4b515a']];
  for (const [i, colour] of faces) {
    const a = nut[i];
    const b = nut[(i + 1) % 6];
    sheet.poly([g.at(...a, z), g.at(...b, z), g.at(...b, z + 3.4), g.at(...a, z + 3.4)], colour, { stroke: '#2a2e34', 'stroke-width': 0.3 });
  }
  sheet.poly(nut.map((p) => g.at(...p, z + 3.4)), chrome, { stroke: '#2a2e34', 'stroke-width': 0.3 });
  cylinder(sheet, g, u, v, z + 3.4, r, 2, '#6f7681', chrome);
  const cap = sheet.rad([[0, '#ffffff'], [0.3, '#eef1f4'], [0.55, '#aeb5be'], [0.82, '#e3e6ea'], [1, '#6b727c']]);
  cylinder(sheet, g, u, v, z + 5.4, 0.72 * r, 4, '#8d949e', cap);
  const [gx, gy] = g.at(u - 0.25 * r, v - 0.25 * r, z + 9.4);
  sheet.oval(gx, gy, 0.18 * r, 0.12 * r, '#ffffff', { opacity: 0.85 });
}

function footswitch(sheet, g, c) {
  const { d, s, W, L } = g;
  const kind = d.f ?? (s === 'boss' ? 'boss' : 'round');
  const r = s === 'mini' ? 8 : 9.5;
  if (kind === 'none') return;
  if (kind === 'twin') {
    roundSwitch(sheet, g, 0.22 * W, 0.8 * L, r);
    roundSwitch(sheet, g, 0.78 * W, 0.8 * L, r);
  } else if (kind === 'boss') {
    const pad = roundRect(4, 0.515 * L, W - 4, L - 3, 7);
    const top = solid(sheet, g, pad, g.height, 7, dim(c, 0.5), enamel(sheet, c, 0.8));
    sheet.poly(top, flake(sheet));
    sheet.poly(top, 'none', { stroke: bevel(sheet), 'stroke-width': 1.2 });
    const z = (v) => g.height(v) + 7;
    sheet.poly(roundRect(13, 0.63 * L, W - 13, 0.92 * L, 4).map(([u, v]) => g.at(u, v, z(v))), '#121316', { stroke: '#000000', 'stroke-width': 0.5 });
    for (let i = 0; i < 6; i++) {
      const v = 0.67 * L + 0.043 * L * i;
      sheet.line([g.at(16, v, z(v)), g.at(W - 16, v, z(v))], '#2c2f35', 1.4);
    }
  } else if (kind === 'plate') {
    const bar = roundRect(9, 0.66 * L, W - 9, 0.92 * L, 3);
    const top = solid(sheet, g, bar, g.height, 6, '#6f7681', sheet.lin(CHROME, 0, 0, 0.7, 1));
    sheet.poly(top, brushed(sheet));
    const z = (v) => g.height(v) + 6;
    sheet.poly(roundRect(12, 0.68 * L, W - 12, 0.9 * L, 2).map(([u, v]) => g.at(u, v, z(v))), 'none', { stroke: '#ffffff', 'stroke-opacity': 0.6, 'stroke-width': 0.6 });
    const mid = 0.79 * L;
    sheet.line([g.at(W / 2 - 8, mid, z(mid)), g.at(W / 2 + 8, mid, z(mid))], '#3b4048', 1.2);
  } else if (kind === 'arion') {
    const tread = roundRect(5, 0.6 * L, W - 5, L - 3, 5);
    solid(sheet, g, tread, g.height, 7, '#17181b', sheet.lin([[0, '#4a4e55'], [1, '#2a2d33']], 0, 0, 0, 1));
    const z = (v) => g.height(v) + 7;
    for (const i of [0, 1, 4, 5, 6]) {
      const v = 0.64 * L + 0.045 * L * i;
      sheet.line([g.at(9, v, z(v)), g.at(W - 9, v, z(v))], '#22252a', 1.4);
    }
    if (typeof d.word === 'string' && d.word) {
      const v = 0.775 * L;
      const [x, y] = g.at(W / 2, v, z(v));
      sheet.text(d.word, x, y + 4.5, 14, '#aab1bb', { face: 'block', spacing: 2, max: W - 20, attrs: { stroke: '#101114', 'stroke-width': 0.6 } });
    }
  } else {
    const [u, v] = pair(d.fp) ? [d.fp[0] * W, d.fp[1] * L] : [W / 2, (s === 'round' || s === 'mini' || s === 'mxr' ? 0.8 : 0.82) * L];
    roundSwitch(sheet, g, u, v, r);
  }
}

// ---- the rocking pedal -------------------------------------------------------

function rocking(sheet, g, p, name, c, ink) {
  const { d, W, L, H } = g;
  const plate = colourOr(d.pc, c);
  const lift = (v) => H + 6 + (16 * (v - 0.2 * L)) / (0.75 * L);
  const outline = roundRect(7, 0.2 * L, W - 7, 0.95 * L, 8);
  sheet.poly(outline.map(([u, v]) => g.at(u, v, H)).map(([x, y]) => [x + 5, y + 4]), '#000000', { opacity: 0.32 });
  const top = solid(sheet, g, outline, (v) => lift(v) - 8, 8, dim(plate, 0.45), sheet.lin([[0, lit(plate, 0.18)], [1, dim(plate, 0.18)]], 0, 0, 0, 1));
  sheet.poly(top, 'none', { stroke: '#000000', 'stroke-opacity': 0.5, 'stroke-width': 0.6 });
  sheet.poly(roundRect(14, 0.26 * L, W - 14, 0.89 * L, 5).map(([u, v]) => g.at(u, v, lift(v))), colourOr(d.rubber, '#17181b'));
  for (let v = 0.3 * L; v <= 0.87 * L; v += 9) sheet.line([g.at(17, v, lift(v)), g.at(W - 17, v, lift(v))], '#ffffff', 1, { opacity: 0.07 });
  for (const k of p.knobs) knob(sheet, g, { ...k, v: k.v }, p.cap);
  const [x, y] = g.at(W / 2, 0.11 * L);
  sheet.text(name, x, y + 4, 13, colourOr(d.ti, ink), { face: 'edo', max: (p.knobs.length ? 0.66 : 0.82) * W });
  const [lx, ly] = g.at(0.86 * W, 0.04 * L);
  lampAt(sheet, lx, ly, '#ff3b30', 2.6 / 3.6);
}

// ---- the drawer ----------------------------------------------------------------

export function drawPedal(sheet, name, record, labels = []) {
  const p = plan(record, name);
  const { g } = p;
  const { d, s, W, L } = g;
  const c = colourOr(d.c, NO_PAINT);
  const ink = inkOn(c);
  const fin = typeof d.fin === 'string' ? d.fin : 'gloss';
  const steel = sheet.lin(STEEL, 0, 0, 0, 1);

  castShadow(sheet, g.outline.map(([u, v]) => g.at(u, v, 0)), 9, 7);
  if (s !== 'round' && !isTreadle(s)) sockets(sheet, g, steel);
  const top = box(sheet, g, c, fin);
  finish(sheet, g, c, fin, top);
  for (const mark of Array.isArray(d.d) ? d.d : []) ornament(sheet, mark, { W, L, place: (u, v) => g.at(u, v), ink, inkOn });
  if (isTreadle(s)) {
    rocking(sheet, g, p, String(typeof d.title === 'string' ? d.title : name), c, ink);
    return;
  }
  for (const t of p.toggles) toggle(sheet, g, t, steel);
  const count = Math.min(24, Math.max(0, Math.floor(num(d.sl, 0))));
  if (count > 0) sliders(sheet, g, c, count);
  for (const k of p.knobs) scaleDots(sheet, g, k, p.cap, ink);
  for (const k of p.knobs) knob(sheet, g, k, p.cap);
  const [lx, ly] = g.at(p.lamp.u, p.lamp.v);
  const taken = [...p.room, ring(lx, ly, 4, 4, 12)];
  const nameColour = colourOr(d.li, ink);
  for (const n of namePlaces(g, p.knobs, Array.isArray(labels) ? labels : [], taken)) {
    sheet.text(n.text, n.x, n.y, 6.2, nameColour, { face: 'print', spacing: 0.2, max: n.max });
  }
  lampAt(sheet, lx, ly, colourOr(d.lc, '#ff3b30'));
  title(sheet, p.title, colourOr(d.ti, ink));
  footswitch(sheet, g, c);
  for (const tag of Array.isArray(d.tags) ? d.tags : []) {
    if (!Array.isArray(tag) || !pair(tag) || tag[2] === undefined) continue;
    const [x, y] = g.at(tag[0] * W, tag[1] * L);
    sheet.text(String(tag[2]), x, y, num(tag[3], 5), colourOr(tag[4], ink), { face: 'print', spacing: 0.2 });
  }
  if (d.screws) {
    for (const [u, v] of [[6.5, 6.5], [W - 6.5, 6.5], [6.5, L - 6.5], [W - 6.5, L - 6.5]]) screw(sheet, ...g.at(u, v));
  }
}

register('pedal', drawPedal);
