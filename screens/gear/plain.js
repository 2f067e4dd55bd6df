// Plain family drawings: what a design type looks like while its own drawer
// is not loaded. Simple and flat, but each one is still the right kind of
// object (a pedal, an amplifier, a cabinet, a unit, an instrument) in the
// design's own colours, with the name lettered on it.
import { lit, dim, isDark, enamel, bevel, castShadow } from './paint.js';
import { roundRect, ring } from './outlines.js';

const SHAPES = {
  stomp: [84, 134], mxr: [74, 120], mini: [58, 122], wide: [118, 128], big: [128, 142], slab: [156, 118],
  boss: [86, 148], ts: [88, 142], round: [136, 136], wedge: [104, 140], treadle: [90, 182], minitreadle: [68, 134],
};
const KNOBS = {
  one: 1, two: 2, row3: 3, ts: 3, tri: 3, four: 4, row4: 4, row5: 5, bd: 3, five: 5, six: 6, row6: 6,
  seven: 7, face: 2, grid15: 15, none: 0,
};
const inkOn = (c) => (isDark(c) ? '#ffffff' : '#17181c');

function knob(sheet, x, y, r, cap = '#26282d') {
  sheet.circle(x + 0.4 * r, y + 0.5 * r, 1.05 * r, '#000000', { opacity: 0.25 });
  sheet.circle(x, y, r, sheet.rad([[0, lit(cap, 0.3)], [0.6, cap], [1, dim(cap, 0.3)]], 0.36, 0.3, 0.75));
  const a = (240 * sheet.rnd() - 120) * Math.PI / 180;
  sheet.line([[x + Math.sin(a) * 0.3 * r, y - Math.cos(a) * 0.3 * r], [x + Math.sin(a) * 0.9 * r, y - Math.cos(a) * 0.9 * r]],
    isDark(cap) ? '#ffffff' : '#17181c', Math.max(0.9, 0.13 * r));
}

function pedal(sheet, name, d, labels) {
  const [W, L] = SHAPES[d.s] ?? SHAPES.stomp;
  const c = d.c ?? '#5b6b7f';
  const H = 20, top = 0; // a flat box seen from above, its front edge H deep
  const outline = d.s === 'round' ? ring(W / 2, L * 0.42, W / 2, L * 0.42, 44) : roundRect(0, top, W, L * 0.84, 8);
  castShadow(sheet, outline, 8, 7 + H);
  const side = outline.map(([x, y]) => [x, y + H]);
  sheet.poly(side, dim(c, 0.5));
  if (d.s !== 'round') sheet.rect(0, L * 0.42, W, H, 0, dim(c, 0.5));
  sheet.poly(outline, enamel(sheet, c, d.fin === 'matte' ? 0.45 : 1), { stroke: bevel(sheet), 'stroke-width': 1.5 });
  const ink = d.ti ?? inkOn(c);
  if (d.s === 'treadle' || d.s === 'minitreadle') {
    sheet.poly(roundRect(7, L * 0.18, W - 7, L * 0.8, 8), dim(d.pc ?? c, 0.1), { stroke: '#000000', 'stroke-opacity': 0.5 });
    sheet.rect(14, L * 0.24, W - 28, L * 0.5, 4, d.rubber ?? '#17181b');
    sheet.text(name, W / 2, L * 0.1, 12, ink, { face: 'edo', max: W * 0.8 });
    return;
  }
  for (const [kind, u, v, w = 0.5, h = 0.1, colour = inkOn(c)] of d.d ?? []) {
    const [x, y, bw, bh] = [(u - w / 2) * W, (v - h / 2) * L * 0.84, w * W, h * L * 0.84];
    if (kind === 'band' || kind === 'cloth') sheet.rect(x, y, bw, bh, 1, colour);
    else if (kind === 'frame') sheet.rect(x, y, bw, bh, 1, 'none', { stroke: colour, 'stroke-width': 1.6 });
    else sheet.oval(u * W, v * L * 0.84, bw / 2, bh / 2, colour, { opacity: 0.8 });
  }
  const count = d.kp ? d.kp.length : KNOBS[d.k] ?? 0;
  const perRow = Math.min(count, 4);
  for (let i = 0; i < count; i++) {
    const [u, v, r] = d.kp ? d.kp[i] : [(i % perRow + 0.5) / perRow, 0.14 + 0.14 * Math.floor(i / perRow), 0.38 / Math.max(perRow, 2.4)];
    knob(sheet, Math.min(W - 6, Math.max(6, u * W)), v * L * 0.84, r * W);
  }
  for (let i = 0; i < (d.sl ?? 0); i++) {
    const x = W * (0.13 + 0.74 * i / Math.max(1, d.sl - 1));
    sheet.rect(x - 1.5, L * 0.06, 3, L * 0.26, 1, '#0d0e11');
    sheet.rect(x - 4, L * (0.1 + 0.16 * sheet.rnd()), 8, 5, 1, '#f2f3f5');
  }
  const title = d.title ?? name;
  const [tv = 0.57, size = 13] = d.t ?? [];
  const upper = !d.t || d.t[2] === 'edo' || d.t[2] === 'sans';
  sheet.text(upper ? title.toUpperCase() : title, W * (d.tx ?? 0.5), tv * L * 0.84, size, ink,
    { face: upper ? 'print' : d.t[2], max: (d.tw ?? (W - 14) / W) * W, spacing: 0.3 });
  sheet.circle(W / 2, L * 0.44 * 0.84, 2.4, d.lc ?? '#ff3b30');
  if (d.f !== 'none') sheet.circle(W / 2, L * 0.7, 9, sheet.rad([[0, '#ffffff'], [0.55, '#aeb5be'], [1, '#6b727c']]), { stroke: '#3b4048' });
}

const SIZE = { '1x6': [106, 112, 1, 1], '1x8': [118, 118, 1, 1], '1x12': [138, 126, 1, 1], '1x15': [148, 146, 1, 1],
  '2x10': [172, 112, 2, 1], '2x12': [204, 126, 2, 1], '4x10': [160, 162, 2, 2], '4x12': [176, 178, 2, 2], '8x10': [138, 236, 2, 4] };

function box(sheet, w, h, c) {
  const D = 30;
  sheet.oval(0.56 * w, h + 5, 0.58 * w, 8, '#000000', { opacity: 0.35 });
  sheet.poly([[0, 3], [0.62 * D, -0.46 * D], [w + 0.62 * D, -0.46 * D], [w, 0]], lit(c, 0.12), { stroke: '#000000', 'stroke-opacity': 0.55 });
  sheet.poly([[w, 0], [w + 0.62 * D, -0.46 * D], [w + 0.62 * D, h - 0.46 * D], [w, h]], dim(c, 0.4), { stroke: '#000000', 'stroke-opacity': 0.55 });
  sheet.rect(0, 0, w, h, 7, sheet.lin([[0, lit(c, 0.13)], [0.3, c], [1, dim(c, 0.2)]], 0, 0, 0, 1), { stroke: '#000000', 'stroke-opacity': 0.65 });
}

function grille(sheet, x, y, w, h, g, speakers = []) {
  const colour = (g ?? '').split(' ')[1] ?? '#2a2d33';
  sheet.rect(x, y, w, h, 4, colour, { stroke: '#000000', 'stroke-opacity': 0.5 });
  for (const [cx, cy, r] of speakers) sheet.circle(cx, cy, r, '#000000', { opacity: 0.22 });
}

function amp(sheet, name, d) {
  const head = d.t === 'head';
  const w = d.w ?? (head ? 200 : 168), h = d.h ?? (head ? 90 : 142);
  const c = d.c ?? '#151517';
  box(sheet, w, h, c);
  const [place = 'top', panel = 'none', ink = '#e8e8e8'] = (d.p ?? '').split(' ');
  const ph = d.ph ?? (head ? 28 : 25);
  const py = place === 'bottom' ? h - 9 - ph : place === 'mid' ? 0.44 * h : 9;
  if (panel !== 'none') sheet.rect(9, py, w - 18, ph, 2, panel, { stroke: '#000000', 'stroke-opacity': 0.4 });
  const n = d.n ?? 6;
  for (let i = 0; i < n; i++) knob(sheet, 24 + (w - 60) * i / Math.max(1, n - 1), py + ph / 2, Math.min(6, ph / 3), d.k === 'silver' ? '#dde1e6' : '#26282d');
  const gy = place === 'bottom' ? 9 : py + ph + 6;
  const gh = place === 'bottom' ? h - ph - 24 : h - gy - 9;
  const count = head ? 0 : d.sp ?? 1;
  const sp = Array.from({ length: count }, (_, i) => [w * (i + 0.5) / count, gy + gh / 2, Math.min(gh, w / count) * 0.4]);
  if (!d.cover) grille(sheet, 9, gy, w - 18, gh, d.g, d.hide ? [] : sp);
  const logo = d.logo ?? {};
  sheet.text(logo.text ?? name, w / 2, gy + gh * 0.45, Math.min(logo.size ?? 20, 22), logo.ink ?? (ink === '#222222' ? '#1a1206' : '#f6f4ee'),
    { face: logo.font ?? 'hand', max: 0.8 * w });
}

function cab(sheet, name, d) {
  const size = /(\d)x(\d+)/.exec(name)?.[0] ?? '1x12';
  const [w, h, cols, rows] = SIZE[size] ?? SIZE['1x12'];
  const c = d.c ?? '#131313';
  box(sheet, w, h, c);
  const sp = [];
  const cw = (w - 18) / cols, rh = (h - 36) / rows;
  for (let j = 0; j < rows; j++) for (let i = 0; i < cols; i++) sp.push([9 + cw * (i + 0.5), 27 + rh * (j + 0.5), Math.min(cw, rh) * 0.42]);
  grille(sheet, 9, 27, w - 18, h - 36, d.g, d.hide ? [] : sp);
  sheet.text(name.replace(/\s*\d+x\d+$/, ''), w / 2, 20, 12, '#f6f4ee', { face: d.logo?.font ?? 'sans', max: w - 20 });
}

function unit(sheet, name, d) {
  const w = d.w ?? 220, h = d.h ?? 80;
  box(sheet, w, h, d.c ?? '#17191a');
  for (const [kind, x, y, a, b, colour] of d.parts ?? []) {
    if (kind === 'face') sheet.rect(x, y, a, b, 3, colour ?? '#2a2d33');
    else if (kind === 'knobs') for (let i = 0; i < a; i++) knob(sheet, x + i * b, y, 5);
    else if (kind === 'screen') sheet.rect(x, y, a, b, 2, '#120606');
    else if (kind === 'reel') sheet.circle(x, y, a, colour ?? '#c9ced6', { stroke: '#000000' });
    else if (kind === 'label') sheet.text(name, x, y, a ?? 12, colour ?? '#f6f4ee', { face: 'edo', max: b ?? w - 20 });
  }
  if (!(d.parts ?? []).some((p) => p[0] === 'label')) sheet.text(name, w / 2, h - 10, 12, '#f6f4ee', { face: 'edo', max: w - 20 });
}

const BODIES = {
  dreadnought: 'M62 92C86 90 94 106 91 124C89 134 86 138 90 148C102 170 100 210 62 212C24 210 22 170 34 148C38 138 35 134 33 124C30 106 38 90 62 92Z',
  om: 'M62 94C82 92 89 108 85 122C81 134 78 138 84 148C101 168 98 210 62 210C26 210 23 168 40 148C46 138 43 134 39 122C35 108 42 92 62 94Z',
  jumbo: 'M62 90C88 88 98 108 90 126C83 140 82 138 92 150C114 176 104 214 62 214C20 214 10 176 32 150C42 138 41 140 34 126C26 108 36 88 62 90Z',
  cutaway: 'M62 94C72 94 72 98 70 106C68 116 78 120 90 116C90 132 80 136 84 148C102 170 98 210 62 210C26 210 22 170 40 148C46 138 43 134 39 122C35 108 42 92 62 94Z',
  classical: 'M62 98C82 96 90 110 86 124C83 134 82 138 87 148C100 168 96 208 62 208C28 208 24 168 37 148C42 138 41 134 38 124C34 110 42 96 62 98Z',
  upright: 'M62 78C80 78 86 90 85 102C84 112 74 112 74 122C74 132 90 130 92 142C102 158 100 200 62 206C24 200 22 158 32 142C34 130 50 132 50 122C50 112 40 112 39 102C38 90 44 78 62 78Z',
  mandolin: 'M62 104C74 116 100 140 96 172C92 204 72 212 62 212C52 212 32 204 28 172C24 140 50 116 62 104Z',
};

function body(sheet, name, d) {
  const wood = d.wood ?? '#c98a3c';
  sheet.turn(38, 62, 116, () => {
    for (const p of [[62, 2], [16, 172], [110, 172], [62, 218], [30, 104], [96, 104]]) sheet.see(...p);
    sheet.rect(57, 20, 10, 96, 2, '#3b2412');
    sheet.path(BODIES[d.shape] ?? BODIES.dreadnought, wood, { stroke: d.bind ?? '#efe3c6', 'stroke-width': 2.4 });
    if (d.shape !== 'mandolin' && d.shape !== 'upright') sheet.circle(62, 130, 13, '#1a1008');
  });
  sheet.rect(58, 181, 84, 14, 2, '#15161a');
  sheet.text(name, 100, 191, 9.5, '#f6f4ee', { face: 'edo', max: 78 });
}

function nam(sheet, name, slot) {
  pedal(sheet, name.length > 18 ? `${name.slice(0, 17)}…` : name, { c: ['#243b6b', '#5b2a6b', '#1f6b55', '#7a4a1c', '#7a1f36'][slot % 5], k: 'row3', t: [0.62, 11, 'sans'] });
}

function ir(sheet, name, slot) {
  box(sheet, 150, 132, '#34373d');
  sheet.rect(12, 12, 126, 92, 5, '#07090c', { stroke: '#c9ced6' });
  for (let i = 0; i < 40; i++) {
    const a = Math.exp(-i / (9 + 2.4 * slot)) * (0.35 + 0.65 * sheet.rnd()) * 38;
    sheet.line([[18 + 2.9 * i, 58 - a], [18 + 2.9 * i, 58 + a]], '#fdb813', 1.7);
  }
  sheet.text(name, 75, 120, 11, '#ffffff', { max: 126 });
}

export const PLAIN = { pedal, amp, cab, unit, body, nam, ir };
