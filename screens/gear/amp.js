// Amplifiers: heads and combos seen from the front, a little from above and
// from the right. The box, its covering, grilles, knobs on flat panels,
// corners, badges and the maker-like lettering live here because the
// cabinet, unit and capture drawers are built from the same pieces.
import { register, lit, dim, isDark, bevel, brushed, wideOf } from './art.js';
import { CAPS } from './pedal.js';

export const METAL = [[0, '#f2f4f7'], [0.45, '#b4bac3'], [0.55, '#dfe2e7'], [1, '#70777f']];

const r1 = (v) => Math.round(v * 10) / 10;
const pt = (x, y) => `${r1(x)} ${r1(y)}`;

// ---- coverings and grilles -------------------------------------------------

// Tiles of the grille cloths, laid over the cloth's own colour.
const WEAVES = {
  cloth: [5, 5, (c, hi) => `<path d="M0 0L5 5M5 0L0 5" stroke="${hi}" stroke-width="0.7" opacity="0.6"/>`],
  salt: [7, 7, (c, hi, lo) =>
    `<rect x="1" y="1.5" width="1.2" height="1" fill="${lit(c, 0.55)}"/><rect x="4.2" y="4.6" width="1.1" height="1" fill="${hi}"/>` +
    `<rect x="5.2" y="1" width="1" height="1.1" fill="${lo}"/>`],
  checker: [8, 8, (c, hi, lo) =>
    `<path d="M0 0h4v4H0zM4 4h4v4H4z" fill="${hi}" opacity="0.7"/><path d="M4 0h4v4H4zM0 4h4v4H0z" fill="${lo}" opacity="0.7"/>`],
  basket: [12, 12, (c, hi) =>
    `<path d="M1 2h4M1 4h4M7 8h4M7 10h4M8 1v4M10 1v4M2 7v4M4 7v4" stroke="${hi}" stroke-width="1" opacity="0.55"/>`],
  vox: [20, 16, (c, hi, lo) =>
    `<path d="M10 0L20 8L10 16L0 8Z" fill="none" stroke="#d6b97c" stroke-width="0.6" opacity="0.8"/><path d="M10 4L15 8L10 12L5 8Z" fill="${lo}"/>`],
  diamond: [18, 14, (c, hi, lo) =>
    `<path d="M9 0L18 7L9 14L0 7Z" fill="none" stroke="${lit(c, 0.5)}" stroke-width="0.8"/><path d="M9 4L13 7L9 10L5 7Z" fill="${lo}"/>`],
  stripes: [10, 7, (c, hi, lo) =>
    `<rect width="10" height="3" fill="${c}"/><rect y="3" width="10" height="1.4" fill="${lit(c, 0.45)}"/><rect y="4.6" width="10" height="2.4" fill="${lo}"/>`],
  wicker: [10, 10, (c, hi, lo) =>
    `<path d="M0 0L10 10M10 0L0 10" stroke="${lo}" stroke-width="1.4"/><path d="M5 1.5v7M1.5 5h7" stroke="${hi}" stroke-width="1.2"/><circle cx="5" cy="5" r="1.1" fill="${lo}"/>`],
  mesh: [5, 5, (c, hi, lo) => `<circle cx="2.5" cy="2.5" r="1.1" fill="${lo}"/><path d="M0 0.4h5" stroke="${hi}" stroke-width="0.3"/>`],
  grid: [7, 7, (c, hi, lo) => `<path d="M0 0.4h7M0.4 0v7" stroke="${lit(c, 0.42)}" stroke-width="0.8"/><rect x="2" y="2" width="4" height="4" fill="${lo}"/>`],
  plate: [16, 16, (c, hi, lo) =>
    `<path d="M2.6 5.6l5-4M10.6 13.6l4-5" stroke="${lo}" stroke-width="2.2" stroke-linecap="round"/>` +
    `<path d="M2 5l5-4M10 13l4-5" stroke="${lit(c, 0.6)}" stroke-width="1.8" stroke-linecap="round"/>`],
  slots: [22, 7, () => `<rect x="2" y="1.5" width="18" height="2.6" rx="1.3" fill="#050506"/><path d="M3 5.2h16" stroke="#ffffff" stroke-width="0.5" opacity="0.25"/>`],
  wheat: [9, 6, (c, hi, lo) => `<path d="M0 1h9M0 4h9" stroke="${lo}" stroke-width="0.9"/><path d="M2 1.4l1.4 2.2M6.5 1.4l1.4 2.2" stroke="${hi}" stroke-width="0.8"/>`],
  silver: [8, 4, (c, hi, lo) =>
    `<path d="M0 0.8h8" stroke="${lit(c, 0.5)}" stroke-width="0.8"/><path d="M0 2.8h8" stroke="${lo}" stroke-width="0.7"/><rect x="5" y="0.4" width="1" height="0.8" fill="#ffffff" opacity="0.7"/>`],
};

export function weave(s, kind, c) {
  const [w, h, tile] = WEAVES[kind] ?? WEAVES.cloth;
  return s.pattern(w, h, tile(c, lit(c, 0.28), dim(c, 0.45)));
}

// The covering's texture over an area (x, y, w, h, corner radius r).
export function texture(s, c, kind, x, y, w, h, r = 0) {
  if (kind === 'smooth') return;
  if (kind === 'wood') {
    for (let ly = y + 4; ly < y + h - 1; ly += 7) {
      const phase = 6 * s.rnd();
      const pts = [];
      for (let i = 0; i < 13; i++) pts.push([x + 2 + (w - 4) * i / 12, ly + 2.2 * Math.sin(i / 1.8 + phase)]);
      s.line(pts, dim(c, 0.4), 1.2, { opacity: 0.6 });
    }
    return;
  }
  let tile;
  if (kind === 'tweed') {
    tile = [6, 6, `<path d="M-1 7L7 -1M-1 1L1 -1M5 7L7 5" stroke="${dim(c, 0.42)}" stroke-width="1.7"/>` +
      `<path d="M-1 4L4 -1M2 7L7 2" stroke="${lit(c, 0.3)}" stroke-width="0.5"/>`];
  } else if (kind === 'snake') {
    tile = [9, 8, `<path d="M0 4Q2.25 0 4.5 4Q6.75 0 9 4M-4.5 8Q-2.25 4 0 8Q2.25 4 4.5 8Q6.75 4 9 8Q11.25 4 13.5 8" fill="none" stroke="${lit(c, 0.35)}" stroke-width="0.6" opacity="0.7"/>`];
  } else {
    tile = [5, 5, '<path d="M0.5 1.2h1.2" stroke="#ffffff" stroke-width="0.6" opacity="0.07"/><path d="M2.8 3.6h1.3" stroke="#000000" stroke-width="0.7" opacity="0.16"/>'];
  }
  s.rect(x, y, w, h, r, s.pattern(tile[0], tile[1], tile[2]));
}

// The shading that makes a flat grille or covered area look set in.
function setIn(s, x, y, w, h) {
  const fill = s.lin([[0, '#000000', 0.38], [0.3, '#000000', 0], [0.75, '#ffffff', 0.05], [1, '#000000', 0.25]], 0, 0, 0.6, 1);
  s.rect(x, y, w, h, 4, fill);
}

export function grille(s, [x, y, w, h], g) {
  const [kind, given] = words(g, 'cloth', '#232323');
  const colour = paint(given, '#232323');
  s.rect(x, y, w, h, 4, colour, { stroke: '#000000', 'stroke-opacity': 0.6, 'stroke-width': 0.8 });
  s.rect(x, y, w, h, 4, weave(s, kind, colour));
  setIn(s, x, y, w, h);
}

export function coveredArea(s, [x, y, w, h], c, tex) {
  s.rect(x, y, w, h, 4, dim(c, 0.12), { stroke: '#000000', 'stroke-opacity': 0.4, 'stroke-width': 0.6 });
  texture(s, c, tex, x, y, w, h, 4);
  setIn(s, x, y, w, h);
}

// A design's colour, or the fallback when it is not "#" and six hex digits:
// a slip in a record gives a plainer drawing, never a broken one.
export const paint = (value, fallback) => (/^#[0-9a-fA-F]{6}$/.test(value ?? '') ? value : fallback);

// A count from a record, kept to what a panel can hold.
export const count = (value, fallback, most) => Math.max(0, Math.min(most, Math.round(Number.isFinite(value) ? value : fallback)));

// "weave colour" or "place colour ink", with defaults for words left out.
export function words(text, ...defaults) {
  const got = String(text ?? '').trim().split(/\s+/).filter(Boolean);
  return defaults.map((d, i) => got[i] ?? d);
}

// ---- the box ----------------------------------------------------------------

// A box with its front w x h at the origin and depth D; its top is skewed
// back and to the right. Gives the skew so that things can stand on top.
export function box(s, { w, h, depth = 40, c, x: tex = 'tolex', rise = 0.46 }) {
  const dx = 0.62 * depth;
  const dy = rise * depth;
  s.oval(0.56 * w, h + 5, 0.58 * w, 8, '#000000', { opacity: 0.35 });
  s.rect(10, h - 2, 14, 8, 1.5, '#0b0c0e');
  s.rect(w - 24, h - 2, 14, 8, 1.5, '#0b0c0e');
  const edge = { stroke: '#000000', 'stroke-opacity': 0.55, 'stroke-width': 1, 'stroke-linejoin': 'round' };
  s.poly([[2, 3], [w - 2, 3], [w + dx - 2, 3 - dy], [dx + 2, 3 - dy]],
    s.lin([[0, lit(c, 0.2)], [1, lit(c, 0.04)]], 0, 0, 0, 1), edge);
  s.poly([[w - 3, 2], [w + dx - 3, 2 - dy], [w + dx - 3, h - 4 - dy], [w - 3, h - 2]],
    s.lin([[0, dim(c, 0.28)], [1, dim(c, 0.55)]], 0, 0, 1, 0), edge);
  s.rect(0, 0, w, h, 7, s.lin([[0, lit(c, 0.13)], [0.3, c], [1, dim(c, 0.2)]], 0, 0, 0, 1),
    { stroke: '#000000', 'stroke-opacity': 0.65, 'stroke-width': 1.2 });
  texture(s, c, tex, 0, 0, w, h, 7);
  // A point on the top face: x along the front, f a share of the depth.
  return (px, f) => [px + dx * f, 3 - dy * f];
}

// ---- small parts -------------------------------------------------------------

// A knob on a flat panel, turned at random.
export function flatKnob(s, x, y, r, style) {
  const k = Object.hasOwn(CAPS, style ?? '') ? CAPS[style] : CAPS.blk;
  const turn = (240 * s.rnd() - 120) * Math.PI / 180;
  // The mark runs along the turn from the top of the cap (a disc stands 0.6 up).
  const my = k.pointer ? y : y - 0.6;
  const along = (a, b) => `M${pt(x + a * r * Math.sin(turn), my - a * r * Math.cos(turn))}L${pt(x + b * r * Math.sin(turn), my - b * r * Math.cos(turn))}`;
  s.circle(x + 0.5 * r, y + 0.7 * r, 1.15 * r, '#000000', { opacity: 0.18 });
  s.circle(x + 0.25 * r, y + 0.35 * r, 1.05 * r, '#000000', { opacity: 0.22 });
  if (k.skirt) {
    s.circle(x, y, 1.28 * r, k.skirt, { stroke: '#000000', 'stroke-width': 0.5 });
    let ticks = '';
    for (let i = 0; i < 9; i++) {
      const a = Math.PI * (0.75 + 0.1875 * i);
      ticks += `M${pt(x + 1.05 * r * Math.cos(a), y + 1.05 * r * Math.sin(a))}L${pt(x + 1.22 * r * Math.cos(a), y + 1.22 * r * Math.sin(a))}`;
    }
    s.path(ticks, 'none', { stroke: '#e8eaee', 'stroke-width': 0.4, opacity: 0.8 });
  }
  if (k.pointer) {
    s.circle(x, y, 0.8 * r, k.side, { stroke: '#000000', 'stroke-width': 0.5 });
    const grip = [[0, -1.45], [0.4, -0.3], [0.45, 0.65], [-0.45, 0.65], [-0.4, -0.3]].map(([u, v]) =>
      [x + r * (u * Math.cos(turn) - v * Math.sin(turn)), y + r * (u * Math.sin(turn) + v * Math.cos(turn))]);
    s.poly(grip, s.lin([[0, lit(k.cap, 0.3)], [1, dim(k.cap, 0.3)]], 0, 0, 0.6, 1), { stroke: '#ffffff', 'stroke-opacity': 0.3, 'stroke-width': 0.5 });
  } else {
    const cy = y - 0.6;
    s.circle(x, cy, r, s.rad([[0, lit(k.cap, 0.3)], [0.6, k.cap], [1, dim(k.cap, 0.3)]], 0.36, 0.3, 0.75),
      { stroke: '#000000', 'stroke-width': k.rim ? 1.3 : 0.6 });
    let knurl = '';
    for (let i = 0; i < 20; i++) {
      const a = i * Math.PI / 10;
      const d = i % 2 ? 0.86 : 0.9;
      knurl += `M${pt(x + d * r * Math.cos(a), cy + d * r * Math.sin(a))}L${pt(x + r * Math.cos(a), cy + r * Math.sin(a))}`;
    }
    s.path(knurl, 'none', { stroke: dim(k.cap, 0.35), 'stroke-width': 0.4 });
    if (k.insert) {
      const [metal, share] = k.insert;
      const ri = share * r;
      s.circle(x, cy, ri, s.rad([[0, lit(metal, 0.3)], [1, dim(metal, 0.12)]]), { stroke: '#000000', 'stroke-opacity': 0.5, 'stroke-width': 0.3 });
      for (const [a, colour, o] of [[-2.35, '#ffffff', 0.55], [0.8, '#ffffff', 0.35], [-0.75, '#000000', 0.25]]) {
        s.path(`M${pt(x, cy)}L${pt(x + ri * Math.cos(a - 0.34), cy + ri * Math.sin(a - 0.34))}L${pt(x + ri * Math.cos(a + 0.34), cy + ri * Math.sin(a + 0.34))}Z`,
          colour, { opacity: o });
      }
    }
    s.path(`M${pt(x + 0.7 * r * Math.cos(3.6), cy + 0.7 * r * Math.sin(3.6))}A${r1(0.7 * r)} ${r1(0.7 * r)} 0 0 1 ${pt(x + 0.7 * r * Math.cos(4.9), cy + 0.7 * r * Math.sin(4.9))}`,
      'none', { stroke: '#ffffff', 'stroke-width': 0.6, opacity: 0.5 });
  }
  s.path(along(0.3, 0.95), 'none', { stroke: k.mark, 'stroke-width': r1(Math.max(0.8, 0.16 * r)), 'stroke-linecap': 'round' });
}

// Four protectors on the corners: dark plastic for "#222222", else metal.
export function corners(s, w, h, colour) {
  const fill = colour === '#222222' ? '#26282c' : s.lin(METAL, 0, 0, 0.7, 1);
  const L = [[0, 16], [0, 3], [3, 0], [16, 0], [16, 5.5], [5.5, 5.5], [5.5, 16]];
  for (const [sx, sy] of [[1, 1], [-1, 1], [1, -1], [-1, -1]]) {
    const ox = sx > 0 ? -1 : w + 1;
    const oy = sy > 0 ? -1 : h + 1;
    s.poly(L.map(([u, v]) => [ox + sx * u, oy + sy * v]), fill, { stroke: '#000000', 'stroke-opacity': 0.6, 'stroke-width': 0.6 });
    s.circle(ox + sx * 3.2, oy + sy * 3.2, 1.3, colour === '#222222' ? '#55585e' : '#5b626c');
  }
}

export function lamp(s, x, y, given, bezel = 4, lens = 2.8) {
  const colour = paint(given, '#ff3b30');
  s.circle(x, y, 2 * bezel, s.rad([[0, colour, 0.6], [1, colour, 0]]));
  s.circle(x, y, bezel, s.lin([[0, '#f4f6f8'], [0.5, '#8d949e'], [1, '#3b4048']]), { stroke: '#000000', 'stroke-opacity': 0.5, 'stroke-width': 0.4 });
  s.circle(x, y, lens, s.rad([[0, '#ffffff'], [0.35, lit(colour, 0.2)], [1, dim(colour, 0.45)]], 0.38, 0.34, 0.68));
  s.circle(x - 0.35 * lens, y - 0.4 * lens, 0.2 * lens + 0.1, '#ffffff', { opacity: 0.85 });
}

export function socket(s, x, y, r) {
  s.circle(x, y, r + 1.1, s.lin(METAL, 0, 0, 0.7, 1), { stroke: '#000000', 'stroke-opacity': 0.6, 'stroke-width': 0.4 });
  s.circle(x, y, r * 0.62, '#0b0c0e');
}

function toggle(s, x, y) {
  s.circle(x, y, 2.6, s.lin(METAL, 0, 0, 0.7, 1), { stroke: '#000000', 'stroke-opacity': 0.6, 'stroke-width': 0.4 });
  s.line([[x, y], [x + 1.2, y - 6]], '#cfd4da', 1.6);
  s.circle(x + 1.2, y - 6, 1.3, '#eef1f4');
}

// The name in a badge: a plate or a script across the grille or the panel.
export function badge(s, lg, name, main, panel) {
  const [shape, bg, ink, place] = words(lg, 'tag', '#111111', '#ffffff', 'top');
  const [x, y, w, h] = place === 'panel' ? panel : main;
  const size = shape === 'script' ? Math.min(19, 0.115 * w) : Math.min(11, 0.07 * w);
  const length = Math.min(w * (place === 'corner' ? 0.55 : 0.84), [...name].length * size * 0.6 + 14);
  const cx = place === 'corner' ? x + length / 2 + 6 : x + w / 2;
  const cy = place === 'top' ? y + 0.9 * size + 3 : place === 'corner' ? y + h - 0.8 * size - 3 : place === 'panel' ? y + h / 2 : y + 0.44 * h;
  const hh = 0.85 * size;
  const plain = bg === '-' || shape === 'script' || shape === 'italic';
  if (!plain) {
    const hl = length / 2;
    if (shape === 'bar') s.rect(cx - hl, cy - hh, length, 2 * hh, 1.5, bg, { stroke: '#c9a64c', 'stroke-width': 1 });
    else if (shape === 'oval') s.oval(cx, cy, hl, hh + 1, bg, { stroke: '#c9a64c', 'stroke-width': 1 });
    else if (shape === 'coffin') s.poly([[cx - hl, cy - hh], [cx + hl, cy - hh], [cx + hl - 5, cy + hh], [cx - hl + 5, cy + hh]], bg, { stroke: '#c9a64c', 'stroke-width': 1 });
    else if (shape === 'round') s.oval(cx, cy, hl, hh + 4, bg, { stroke: '#ffffff', 'stroke-width': 1 });
    else s.rect(cx - hl, cy - hh, length, 2 * hh, 1, bg, { stroke: '#000000', 'stroke-opacity': 0.7, 'stroke-width': 0.8 });
  }
  const face = shape === 'script' ? 'edo' : shape === 'italic' ? 'serif' : 'sans';
  const room = plain ? length : length - 6;
  const base = cy + 0.35 * size;
  const italic = shape === 'italic' ? { 'font-style': 'italic' } : {};
  const write = () => s.text(name, cx, base, size, ink, { face, max: room, attrs: italic });
  if (shape === 'script' || shape === 'italic') layered(s, write, [['#000000', ` stroke="#000000" stroke-width="${r1(0.16 * size)}" stroke-linejoin="round"`]]);
  else write();
}

// Lettering is the costly part of a drawing, so a name written in layers (a
// shade, an outline, then the ink) is built once, kept among the
// definitions, and shown by reference in each layer's paint.
function layered(s, write, under) {
  const before = s.parts.length;
  write();
  if (s.parts.length === before) return; // blank lettering draws nothing
  const part = s.parts.pop();
  const ink = / fill="([^"]*)"/.exec(part)[1];
  const href = s.define(part.replace(/ fill="[^"]*"/, '').replace(/^<(\w+)/, '<$1 id="\u0000"')).slice(4, -1);
  for (const [fill, group] of under) s.add(`<use href="${href}" fill="${fill}"${group}/>`);
  s.add(`<use href="${href}" fill="${ink}"/>`);
}

const METAL_PLATE = [[0, '#f6f7f9'], [0.4, '#b9bfc8'], [0.6, '#e4e7eb'], [1, '#7b828c']];
const GOLD_PLATE = [[0, '#fff1c4'], [0.4, '#c9a64c'], [0.6, '#ecd48c'], [1, '#8a6b22']];
const ROUND_FACES = new Set(['hand', 'brush', 'round']);

// The model's name in lettering of the kind its maker uses, in an area.
export function lettering(s, logo, name, [ax, ay, aw, ah]) {
  const text = logo.text ?? name;
  const size = logo.size ?? 22;
  const face = logo.font ?? 'hand';
  const [u, v] = logo.at ?? [0.5, 0.5];
  const cx = ax + u * aw;
  const cy = ay + v * ah;
  const max = logo.max ?? 0.86 * aw;
  const space = logo.space ?? 0;
  const chars = [...text].length;
  const length = Math.max(size * 0.5, Math.min(max, chars * (size * wideOf(face) + space)));
  const draw = () => {
    if (logo.plate) {
      const [shape, fill, edge] = words(logo.plate, 'rect', 'metal', '#c9ced6');
      const paint = fill === 'metal' ? s.lin(METAL_PLATE, 0, 0, 0, 1) : fill === 'gold' ? s.lin(GOLD_PLATE, 0, 0, 0, 1) : fill;
      const pw = length + 14;
      const ph = 1.24 * size;
      const stroke = { stroke: edge, 'stroke-width': 1 };
      if (shape === 'oval') s.oval(cx, cy, pw / 2 + 4, ph / 2 + 4, paint, stroke);
      else s.rect(cx - pw / 2, cy - ph / 2, pw, ph, shape === 'round' ? ph / 2 : 1.5, paint, stroke);
      if (logo.studs) for (const sx of [-1, 1]) s.circle(cx + sx * (pw / 2 - 3), cy, 1.2, '#5b626c');
    }
    const ink = logo.ink ?? '#f6f4ee';
    const base = cy + (ROUND_FACES.has(face) ? 0.28 : 0.35) * size;
    const attrs = logo.italic ? { 'font-style': 'italic' } : {};
    const opts = { face, max: length, spacing: space };
    const under = [[isDark(ink) ? '#ffffff' : '#000000', ' transform="translate(0.9 1.2)" opacity="0.55"']];
    if (logo.outline) under.push([logo.outline, ` stroke="${logo.outline}" stroke-width="${r1(0.14 * size)}" stroke-linejoin="round"`]);
    layered(s, () => s.text(text, cx, base, size, ink, { face, max: length, spacing: space, attrs }), under);
    if (logo.swoosh) {
      const end = cx + length / 2;
      s.path(`M${pt(end - 1, base - 0.08 * size)}C${pt(end + 0.5 * size, base + 0.12 * size)} ${pt(cx + 0.2 * length, base + 0.5 * size)} ${pt(cx - 0.34 * length, base + 0.28 * size)}`,
        'none', { stroke: ink, 'stroke-width': r1(0.075 * size), 'stroke-linecap': 'round' });
    }
  };
  if (logo.tilt) s.turn(logo.tilt, cx, cy, draw);
  else draw();
}

// A lit plate in the grille's corner that tells a capture from the real amp.
export function capturePlate(s, text, [x, y, w, h]) {
  const pw = [...text].length * 4.2 + 7;
  const px = x + w - pw - 3;
  const py = y + h - 11;
  s.rect(px, py, pw, 8.5, 1.5, '#06131a', { stroke: '#35e0ff', 'stroke-width': 0.7 });
  s.text(text, px + pw / 2, py + 6.3, 5.8, '#35e0ff', { face: 'mono', max: pw - 4 });
}

export function tags(s, list, w, h) {
  for (const [u, v, text, size = 8, colour = '#f6f4ee', face = 'print'] of list ?? []) {
    s.text(String(text), u * w, v * h, size, colour, { face });
  }
}

// A speaker as seen through the cloth, at the cloth's visibility.
export function speaker(s, x, y, r, cone, seen) {
  if (seen <= 0) return;
  s.add(`<g opacity="${seen}">`);
  s.circle(x, y, r, '#000000');
  s.circle(x, y, 0.92 * r, 'none', { stroke: '#8b929c', 'stroke-width': 1 });
  s.circle(x, y, 0.8 * r, s.rad([[0, lit(cone, 0.3)], [0.55, cone], [1, '#050506']]));
  s.circle(x, y, 0.55 * r, 'none', { stroke: '#000000', 'stroke-width': 1 });
  s.circle(x, y, 0.24 * r, s.rad([[0, '#c9ced6'], [1, '#41454d']]));
  s.add('</g>');
}

export function piping(s, w, h, at, colour, width) {
  s.rect(at, at, w - 2 * at, h - 2 * at, Math.max(2, 7 - at), 'none', { stroke: colour, 'stroke-width': width });
}

// ---- the amplifier --------------------------------------------------------------

function topPanel(s, d, w, on) {
  const [f0, f1] = d.upf ?? [0.12, 0.82];
  const corner = on;
  s.poly([corner(16, f1), corner(w - 16, f1), corner(w - 16, f0), corner(16, f0)], paint(d.up, '#d9dce1'), { stroke: '#000000', 'stroke-opacity': 0.5, 'stroke-width': 0.6 });
  if (!d.groups) s.line([corner(17, f1 - 0.02), corner(w - 17, f1 - 0.02)], '#ffffff', 0.5, { opacity: 0.25 });
  const knobs = count(d.un ?? d.n, 4, 16);
  const r = d.upr ?? 3.8;
  const f = (f0 + f1) / 2;
  // Input jacks take the left end; the knobs move along to make room.
  const start = count(d.jacks, 0, 4) ? 40 : 26;
  const at = (i) => start + (knobs > 1 ? i * (w - 36 - start) / (knobs - 1) : (w - 36 - start) / 2);
  for (const [first, n] of d.groups ?? []) {
    const a = at(first) - 8;
    const b = at(Math.min(knobs - 1, first + n - 1)) + 8;
    s.poly([corner(a, f1 - 0.05), corner(b, f1 - 0.05), corner(b, f0 + 0.05), corner(a, f0 + 0.05)], 'none', { stroke: '#c9a96a', 'stroke-width': 0.6 });
  }
  for (let j = 0; j < count(d.jacks, 0, 4); j++) {
    const [x, y] = corner(20 + 6.5 * (j % 2), f + (j < 2 ? 0.12 : -0.12));
    socket(s, x, y, 1.9);
  }
  for (let i = 0; i < knobs; i++) {
    const [x, y] = corner(at(i), f);
    flatKnob(s, x, y, r, d.k);
  }
  if (d.lampTop) {
    const [x, y] = corner(w - 14, f);
    lamp(s, x, y, d.lampTop, 2.6, 1.9);
  }
}

function handle(s, d, w, on) {
  const strap = paint(d.strap, '#14100c');
  if (d.depth !== undefined) {
    const a = on(0.3 * w, 0.4);
    const b = on(0.7 * w, 0.4);
    const mid = on(0.5 * w, 0.55);
    const curve = `M${pt(...a)}Q${pt(mid[0], mid[1] - 4)} ${pt(...b)}`;
    s.path(curve, 'none', { stroke: '#000000', 'stroke-width': 7, opacity: 0.4, 'stroke-linecap': 'round' });
    s.path(curve, 'none', { stroke: strap, 'stroke-width': 5.4, 'stroke-linecap': 'round' });
    s.path(curve, 'none', { stroke: lit(strap, 0.3), 'stroke-width': 0.6, transform: 'translate(0 -2)' });
    s.see(mid[0], mid[1] - 6);
    for (const [x, y] of [a, b]) s.rect(x - 3, y - 2.5, 6, 5, 1, s.lin(METAL, 0, 0, 0.7, 1));
    return;
  }
  const a = on(0.34 * w, 0.5);
  const b = on(0.7 * w, 0.5);
  const top = Math.min(a[1], b[1]) - 11;
  const curve = `M${pt(...a)}C${pt(a[0], top)} ${pt(b[0], top)} ${pt(...b)}`;
  s.path(curve, 'none', { stroke: '#000000', 'stroke-width': 8.4, opacity: 0.35, 'stroke-linecap': 'round', transform: 'translate(1.5 1.5)' });
  s.path(curve, 'none', { stroke: strap, 'stroke-width': 7, 'stroke-linecap': 'round' });
  s.path(curve, 'none', { stroke: lit(strap, 0.25), 'stroke-width': 1, transform: 'translate(-0.6 -2.4)' });
  s.see(a[0], top - 1);
  s.see(b[0], top - 1);
  for (const [x, y] of [a, b]) s.rect(x - 4, y - 3, 8, 6, 1.2, s.lin(METAL, 0, 0, 0.7, 1), { stroke: '#000000', 'stroke-opacity': 0.5, 'stroke-width': 0.4 });
}

// The control panel with what stands at its ends and the knobs between.
function controls(s, d, [px, py, pw, ph], ink) {
  const colour = paint(words(d.p, 'top', '#111111')[1], '#111111');
  s.rect(px, py, pw, ph, 2, s.lin([[0, lit(colour, 0.34)], [0.3, colour], [0.55, lit(colour, 0.12)], [1, dim(colour, 0.28)]], 0, 0, 0, 1));
  s.rect(px, py, pw, ph, 2, brushed(s));
  s.rect(px, py, pw, ph, 2, 'none', { stroke: bevel(s), 'stroke-width': 1 });
  const mid = py + ph / 2;
  let left = px + 6;
  let right = px + pw - 6;
  // Each piece takes its room from its end inwards.
  const take = (end, room) => {
    if (end === 'right') { right -= room; return right + room / 2; }
    left += room;
    return left - room / 2;
  };
  const inputs = count(d.in, 2, 4);
  const inEnd = d.inAt === 'right' ? 'right' : 'left';
  if (inputs === 4) {
    const cx = take(inEnd, 8.5 + 6 + 3);
    const spots = [[-1, -1], [1, -1], [-1, 1], [1, 1]].map(([a, b]) => [cx + a * 4.25, mid + b * 4.25]);
    for (const [x, y] of spots) socket(s, x, y, 3);
    if (d.jumper) {
      const [[x0, y0], , , [x1, y1]] = spots;
      s.path(`M${pt(x0, y0)}Q${pt((x0 + x1) / 2 + 3.2, (y0 + y1) / 2 - 3.2)} ${pt(x1, y1)}`, 'none', { stroke: '#15161a', 'stroke-width': 1.6, 'stroke-linecap': 'round' });
      for (const [x, y] of [[x0, y0], [x1, y1]]) s.circle(x, y, 1.8, s.lin(METAL, 0, 0, 0.7, 1));
    }
  } else if (inputs > 0) {
    const cx = take(inEnd, 9 * inputs + 4);
    for (let i = 0; i < inputs; i++) socket(s, cx + (i - (inputs - 1) / 2) * 9, mid, 3.4);
  }
  const lampEnd = d.lampAt === 'left' || (d.lampAt === undefined && inEnd === 'right') ? 'left' : 'right';
  const lampColour = d.lamp ?? '#ff3b30';
  if (lampColour !== 'none') lamp(s, take(lampEnd, 13), mid, lampColour);
  for (let i = 0; i < count(d.sw, 0, 4); i++) toggle(s, take(lampEnd, 8), mid + 3);
  if (d.pt) {
    const width = d.ptw ?? 30;
    const x = take(d.ptAt === 'right' ? 'right' : 'left', width + 4);
    const lines = String(d.pt).split('|');
    const size = lines.length > 1 ? 6.4 : 7.4;
    lines.forEach((line, i) => s.text(line, x, mid + 2.6 + (i - (lines.length - 1) / 2) * 7, size, ink, { face: d.ptf ?? 'print', max: width }));
  }
  const n = count(d.n, 6, 24);
  if (n <= 0) return;
  const rows = Math.max(1, count(d.rows, 1, 4));
  const per = Math.ceil(n / rows);
  const step = (right - left) / per;
  const r = Math.min(d.kr ?? 6.4, 0.38 * step, 0.34 * ph / rows);
  for (let i = 0; i < n; i++) {
    const row = Math.floor(i / per);
    const x = left + step * ((i % per) + 0.5);
    const y = rows === 1 ? mid - 2 : py + ph * (row + 0.5) / rows;
    flatKnob(s, x, y, r, d.k);
    if (d.kl?.[i]) s.text(String(d.kl[i]).toUpperCase(), x, y + r + 4.4, 3.5, ink, { face: 'print', max: step - 1 });
    else if (rows === 1) s.line([[x - 2, y + r + 3.2], [x + 2, y + r + 3.2]], ink, 0.6, { opacity: 0.7 });
  }
}

export function drawAmp(s, name, d) {
  const combo = d.t === 'combo';
  const w = d.w ?? (combo ? 168 : 200);
  const h = d.h ?? (combo ? 142 : 90);
  const c = paint(d.c, '#17171a');
  const on = box(s, { w, h, depth: d.depth ?? 40, c, x: d.x, rise: d.rise ?? 0.46 });
  if (d.up) topPanel(s, d, w, on);
  handle(s, d, w, on);

  const [place, given, written] = words(d.p, 'top', 'none', '#eeeeee');
  const bare = given === 'none';
  const colour = paint(given, '#111111');
  const ink = paint(written, '#eeeeee');
  const ph = d.ph ?? (d.plain && bare ? 20 : combo ? 25 : 28);
  const inset = d.inset ?? 9;
  let panel;
  let areas;
  if (d.plain && bare) {
    panel = [inset, 6, w - 2 * inset, ph];
    areas = [[16, 30, w - 32, h - 42]];
  } else {
    const py = place === 'bottom' ? h - ph - 9 : place === 'mid' ? 0.44 * h : 9;
    panel = [inset, py, w - 2 * inset, ph];
    const above = [9, 9, w - 18, py - 4.5 - 9];
    const below = [9, py + ph + 4.5, w - 18, h - 9 - (py + ph + 4.5)];
    areas = (place === 'bottom' ? [above] : place === 'mid' ? [above, below] : [below]).filter((a) => a[3] > 4);
  }
  for (const area of areas) {
    if (d.cover) coveredArea(s, area, c, d.x);
    else grille(s, area, d.g);
  }
  const main = areas.reduce((a, b) => (b[3] > a[3] ? b : a), areas[0] ?? [16, 30, w - 32, h - 42]);

  if (combo && !d.hide) {
    const sp = d.sp ?? 1;
    const [cols, rows] = sp >= 4 ? [2, 2] : sp >= 2 ? [2, 1] : [1, 1];
    const [mx, my, mw, mh] = main;
    const r = Math.min(0.42 * mh / rows, 0.4 * mw / cols);
    for (let j = 0; j < rows; j++) {
      for (let i = 0; i < cols; i++) {
        speaker(s, mx + mw * (i + 0.5) / cols, my + mh * (j + 0.5) / rows, r, '#2a2d33', d.cover ? 0 : 0.3);
      }
    }
  }
  if (d.extra === 'stripes') {
    const [mx, my, mw, mh] = main;
    ['#c0261f', '#f2f2f2', '#c0261f'].forEach((band, i) => s.rect(mx, my + 0.72 * mh + 5 * i, mw, 3.2, 0, band));
  }
  if (d.brow) {
    const [bh, bc, bl = '#e9e2cf'] = d.brow;
    s.rect(9, 9, w - 18, bh, 3, bc);
    s.line([[9, 9 + bh], [w - 9, 9 + bh]], bl, 2.2);
  }
  const pipingColour = d.pp ?? '#e9e2cf';
  if (d.plain) {
    if (!bare) {
      s.rect(panel[0], panel[1], panel[2], panel[3], 2, colour);
      if (!d.noline) s.line([[panel[0], panel[1] + panel[3]], [panel[0] + panel[2], panel[1] + panel[3]]], pipingColour, 1.2);
    }
    if (d.pp) piping(s, w, h, 4.5, d.pp, d.ppw ?? 2);
  } else {
    controls(s, d, panel, ink);
    if (d.pp) piping(s, w, h, 4.5, d.pp, d.ppw ?? 2);
    if (d.split) s.line([[6, panel[1] - 3.5], [w - 6, panel[1] - 3.5]], d.split, 1.4);
  }
  if (d.cr) corners(s, w, h, d.cr);
  if (d.logo || !d.lg) {
    const logo = d.logo ?? {};
    // A brow carries the name, as on the combos that have one.
    const brow = d.brow ? [9, 9, w - 18, d.brow[0]] : null;
    const area = logo.area ?? (logo.panel ? panel : brow ?? main);
    lettering(s, logo, name, area);
  } else {
    badge(s, d.lg, name, main, panel);
  }
  tags(s, d.tags, w, h);
  if (d.tag) capturePlate(s, d.tag, main);
  if (!d.plain && d.extra === 'vents') {
    const [x0, y0] = on(w, 0.3);
    for (let i = 0; i < 5; i++) s.line([[x0 + 3 + 3.5 * i, y0 + 14 - 2 * i], [x0 + 3 + 3.5 * i, y0 + 34 - 2 * i]], '#050506', 1.6, { opacity: 0.7 });
  }
}

register('amp', drawAmp);
