// Where a pedal's knobs go. A pedal's face is seen from the player's side,
// a little from above and the left: `geometry` gives a box's size and the
// projection of its face points (u across, v from the far end towards the
// player, z up), and `fitKnobs` places a layout's knobs on the face so that
// none hides another or leaves the face, clear of what is already there.
// Nothing here draws: the pedal drawer and its tests both use it.
import { ring, roundRect, hull, apart } from './outlines.js';

// Width across, length from the far end, height, corner radius.
export const SHAPES = {
  stomp: [84, 134, 24, 10], mxr: [74, 120, 26, 9], mini: [58, 122, 24, 8], wide: [118, 128, 26, 8],
  big: [128, 142, 24, 4], slab: [156, 118, 24, 10], boss: [86, 148, 24, 9], ts: [88, 142, 26, 5],
  round: [136, 136, 24, 0], wedge: [104, 140, 36, 5], treadle: [90, 182, 22, 10], minitreadle: [68, 134, 20, 12],
};

// ---- the box and its projection --------------------------------------------

// A pedal record's box: its shape, size, height along the face, the
// projection of face points, the face's outline and its width at a line.
export function geometry(record) {
  const d = record && typeof record === 'object' ? record : {};
  const s = Object.hasOwn(SHAPES, d.s) ? d.s : 'stomp';
  const [W, L, H, r] = SHAPES[s];
  const wedge = s === 'wedge';
  const height = wedge ? (v) => H - ((H - 14) * v) / L : () => H;
  const at = (u, v, z = height(v)) => [W / 2 + (u - W / 2) * (0.9 + (0.1 * v) / L) - 0.28 * z, 0.84 * v - z];
  const outline = s === 'round' ? ring(W / 2, L / 2, W / 2, L / 2, 44) : roundRect(0, 0, W, L, r);
  // Half the face's width at a line, measured from the middle.
  const halfAt = s === 'round'
    ? (v) => (W / 2) * Math.sqrt(Math.max(0, 1 - ((v - L / 2) / (L / 2)) ** 2))
    : () => W / 2;
  return { d, s, W, L, H, r, height, at, outline, halfAt };
}

// ---- knob fitting ----------------------------------------------------------

// A knob's outline: its circle of radius x reach at the face and at its top.
export function knobOutline(g, k, around = true) {
  const z = g.height(k.v);
  const pts = [];
  // A polygon round the circle rather than inside it, so that outlines
  // kept apart mean circles kept apart.
  const R = (k.r * k.reach) / (around ? Math.cos(Math.PI / 12) : 1);
  for (const [x, y] of ring(k.u, k.v, R, R, 12)) pts.push(g.at(x, y, z), g.at(x, y, z + k.r * k.rise));
  return hull(pts);
}

// Whether a knob's circle (radius x reach) lies on the face, `margin` inside.
function onFace(g, k, margin = 1) {
  const m = k.r * k.reach + margin;
  if (g.s === 'round') {
    const a = g.W / 2 - margin;
    const b = g.L / 2 - margin;
    return ring(k.u, k.v, m - margin, m - margin, 16).every(([x, y]) => ((x - g.W / 2) / a) ** 2 + ((y - g.L / 2) / b) ** 2 <= 1);
  }
  // The face shrunk by the knob's reach: a rounded rectangle whose corners
  // lose as much radius, or a plain one once they have none left.
  const { W, L, r } = g;
  if (m >= r) return k.u >= m && k.u <= W - m && k.v >= m && k.v <= L - m;
  const du = Math.max(r - k.u, 0, k.u - (W - r));
  const dv = Math.max(r - k.v, 0, k.v - (L - r));
  return Math.hypot(du, dv) <= r - m;
}

// Rows of knobs {u, v, r, reach, rise} -> the fitted knobs, flat. The room
// already taken is a list of convex outlines in drawing units; the band
// [top, floor] is in face units along v.
export function fitKnobs(g, rows0, room, top, floor) {
  if (rows0.flat().length === 0) return [];
  const wider = fitWith(g, rows0, room, top, floor, [1, 1.05, 1.1, 1.15]);
  if (wider.placed) return wider.placed;
  // A layout too wide for the face at any size (a grid on a round box):
  // draw its columns closer together before giving up.
  const narrower = fitWith(g, rows0, room, top, floor, [0.95, 0.9, 0.85, 0.8, 0.75, 0.7, 0.65, 0.6]);
  return narrower.placed ?? wider.last ?? rows0.flat();
}

// Tries every spread at each size, from the full size down in steps of
// 0.02. A knob that fits at one size fits at any smaller one, so the
// largest size that fits is found by halving the steps rather than by
// trying each; the first try of all is the full size, which most pedals
// take as they are.
function fitWith(g, rows0, room, top, floor, spreads) {
  const state = { outline: outlines(g), last: null };
  const atSize = (step) => {
    for (const spread of spreads) {
      const placed = fitTry(g, rows0, room, top, floor, 1 - 0.02 * step, spread, state);
      if (placed) return placed;
    }
    return null;
  };
  const steps = 28; // sizes 1, 0.98 ... 0.46
  const full = atSize(0);
  if (full) return { placed: full, last: state.last };
  let smallest = atSize(steps - 1);
  if (!smallest) return { placed: null, last: state.last };
  let lo = 0;
  let hi = steps - 1;
  while (hi - lo > 1) {
    const mid = (lo + hi) >> 1;
    const placed = atSize(mid);
    if (placed) {
      hi = mid;
      smallest = placed;
    } else {
      lo = mid;
    }
  }
  return { placed: smallest, last: state.last };
}

// One try of the fitting at one size and spread: the knobs placed, or null.
function fitTry(g, rows0, room, top, floor, shrink, spread, state) {
  const { W } = g;
  const { outline } = state;
  const clear = (a, b) => wellApart(g, a, b) || apart(outline(a), outline(b), -1.5);
  const span = (flat) => Math.max(...flat.map((k) => k.v + k.r * k.reach)) - Math.min(...flat.map((k) => k.v - k.r * k.reach));
  const rows = rows0.map((line) => line.map((k) => ({ ...k, u: W / 2 + (k.u - W / 2) * spread, r: k.r * shrink })));
  const flat = rows.flat();
  if (flat.some((k) => k.u - k.r * k.reach < 2 || k.u + k.r * k.reach > W - 2)) return null;
  if (!rows.every((line) => line.every((k, i) => line.slice(i + 1).every((o) => clear(k, o))))) return null;
  // Moving rows apart only makes the block longer: a block already too
  // long for the band is no use.
  if (span(flat) > floor - top) {
    state.last = flat;
    return null;
  }
  // Row by row from the back, push the row and those in front of it
  // towards the player, in steps of 0.5 up to 60, until it is clear of the
  // rows behind. Pushing further never brings them closer, so the first
  // clear step is found by halving.
  for (let i = 1; i < rows.length; i++) {
    const behind = rows.slice(0, i).flat();
    const clearAt = (m) => rows[i].every((k) => behind.every((b) => clear({ ...k, v: k.v + m }, b)));
    let lo = 0;
    let hi = 120;
    if (clearAt(0)) hi = 0;
    else if (!clearAt(60)) lo = hi;
    while (hi - lo > 1) {
      const mid = (lo + hi) >> 1;
      if (clearAt(mid / 2)) hi = mid;
      else lo = mid;
    }
    for (let j = i; j < rows.length; j++) for (const k of rows[j]) k.v += hi / 2;
  }
  state.last = flat;
  if (span(flat) > floor - top) return null;
  // Shift the block as little as it can to lie in the band, clear of the
  // room already taken.
  const high = Math.min(...flat.map((k) => k.v - k.r * k.reach));
  const low = Math.max(...flat.map((k) => k.v + k.r * k.reach));
  const first = Math.min(floor - low, Math.max(top - high, 0));
  const shifts = [];
  for (let s = first; low + s <= floor + 1e-9; s += 1) shifts.push(s);
  for (let s = first - 1; high + s >= top - 1e-9; s -= 1) shifts.push(s);
  for (const s of shifts) {
    const placed = flat.map((k) => ({ ...k, v: k.v + s }));
    if (!placed.every((k) => onFace(g, k))) continue;
    if (placed.every((k) => room.every((taken) => farFrom(g, k, taken) || clearOf(outline(k), taken)))) return placed;
  }
  return null;
}

// Outlines whose boxes do not meet are apart for any slack from 0 up: two
// convex outlines that do not touch always have an edge that parts them.
// Most of the room a knob is tried against is far away, so this saves
// the full test.
function clearOf(a, b, slack = 0.3) {
  if (boxOf(a)[2] < boxOf(b)[0] || boxOf(b)[2] < boxOf(a)[0] || boxOf(a)[3] < boxOf(b)[1] || boxOf(b)[3] < boxOf(a)[1]) return true;
  return apart(a, b, slack);
}

// Whether a knob's outline certainly stays out of an outline's box: its own
// box is found from the circle's four extreme points at both heights, with
// a little to spare for the face narrowing across the circle.
function farFrom(g, k, taken) {
  const R = k.r * k.reach;
  const z = g.height(k.v);
  const zt = z + k.r * k.rise;
  const [left] = g.at(k.u - R, k.v, zt);
  const [right] = g.at(k.u + R, k.v, z);
  const [, high] = g.at(k.u, k.v - R, zt);
  const [, low] = g.at(k.u, k.v + R, z);
  const spare = 0.5 + (0.1 * R * g.W) / g.L;
  const b = boxOf(taken);
  return right + spare < b[0] || left - spare > b[2] || low + spare < b[1] || high - spare > b[3];
}

const BOXES = new WeakMap();
function boxOf(pts) {
  let found = BOXES.get(pts);
  if (!found) {
    found = [Infinity, Infinity, -Infinity, -Infinity];
    for (const [x, y] of pts) {
      if (x < found[0]) found[0] = x;
      if (y < found[1]) found[1] = y;
      if (x > found[2]) found[2] = x;
      if (y > found[3]) found[3] = y;
    }
    BOXES.set(pts, found);
  }
  return found;
}

// Two knobs far enough apart need no outlines to tell: each outline lies
// within a circle round the middle of its foot and its top, and circles
// with room to spare between them leave a gap of more than 1.5 along any
// edge of the outlines that faces the other knob.
function wellApart(g, a, b) {
  const middle = (k) => {
    const z = g.height(k.v) + (k.r * k.rise) / 2;
    return g.at(k.u, k.v, z);
  };
  const around = (k) => 1.04 * k.r * k.reach + 0.52 * k.r * k.rise;
  const [ax, ay] = middle(a);
  const [bx, by] = middle(b);
  return Math.hypot(ax - bx, ay - by) - around(a) - around(b) > 3;
}

// Knob outlines are asked for again and again while fitting: keep each.
function outlines(g) {
  const kept = new Map();
  return (k) => {
    const key = `${k.u} ${k.v} ${k.r} ${k.reach} ${k.rise}`;
    let found = kept.get(key);
    if (!found) kept.set(key, (found = knobOutline(g, k)));
    return found;
  };
}
