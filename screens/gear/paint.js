// What the drawings paint with: the family colours, numbers as SVG writes
// them, colours mixed, lightened and darkened, and the materials (lacquer,
// flake, brushed metal, bevels, shadows, screws), each given the sheet first.
// The engine and the plain drawings both take these from here.

export const PAINT = {
  comp: '#3f7fd1', boost: '#d9c7a0', overdrive: '#3fa66a', distortion: '#e2782f', fuzz: '#b8452f',
  wah: '#3a3f49', chorus: '#4fb6d6', flanger: '#8a62c9', vibrato: '#d0538f', tremolo: '#5d8f4e',
  vibe: '#7a5a3a', pitch: '#c9384f', synth: '#5b6b7f', gate: '#8b929c', acsim: '#c59a5b',
  phaser: '#e9912d', eq: '#4f8f6b', delay: '#2f9aa6', reverb: '#4a63c4', clean: '#d8c9a8',
  crunch: '#b88a2e', lead: '#8f1f24', bassamp: '#2d4a6b', preamp: '#7b5b3a',
};

export const n1 = (v) => String(Math.round(v * 10) / 10);
export const n2 = (v) => String(Math.round(v * 100) / 100);

const hex2 = (v) => v.toString(16).padStart(2, '0');
const rgb = (c) => [parseInt(c.slice(1, 3), 16), parseInt(c.slice(3, 5), 16), parseInt(c.slice(5, 7), 16)];
export function mix(a, b, t) {
  const x = rgb(a), y = rgb(b);
  return '#' + x.map((v, i) => hex2(Math.round(v + (y[i] - v) * t))).join('');
}
export const lit = (c, t) => mix(c, '#ffffff', t);
export const dim = (c, t) => mix(c, '#000000', t);
// In whole hundredths, so that a grey of exactly 128 is not taken for dark
// by a rounding error.
export function isDark(c) {
  const [r, g, b] = rgb(c);
  return 30 * r + 59 * g + 11 * b < 12800;
}

// ---- materials ----------------------------------------------------------------

// A lacquered face: a band of reflected light across it.
export function enamel(sheet, c, g = 1) {
  return sheet.lin([[0, lit(c, 0.34 * g)], [0.2, lit(c, 0.12 * g)], [0.42, c], [0.52, lit(c, 0.2 * g)],
    [0.6, lit(c, 0.04)], [0.82, dim(c, 0.12)], [1, dim(c, 0.34)]], 0, 0, 0.55, 1);
}

// Metal flake under the lacquer: 70 dots on a 24 unit tile.
export function flake(sheet, s = 1) {
  let inner = '';
  for (let i = 0; i < 70; i++) {
    const light = sheet.rnd() > 0.45;
    const x = sheet.rnd() * 24, y = sheet.rnd() * 24;
    const r = 0.25 + 0.35 * sheet.rnd();
    const o = (light ? 0.18 + 0.35 * sheet.rnd() : 0.14 + 0.2 * sheet.rnd()) * s;
    inner += `<circle cx="${n1(x)}" cy="${n1(y)}" r="${n2(r)}" fill="${light ? '#ffffff' : '#000000'}" opacity="${n2(o)}"/>`;
  }
  return sheet.pattern(24, 24, inner);
}

export function brushed(sheet) {
  let inner = '';
  for (let i = 0; i < 26; i++) {
    const y = 0.9 * i + 0.4 * sheet.rnd();
    const x = 60 * sheet.rnd();
    const len = 14 + 40 * sheet.rnd();
    const white = sheet.rnd() > 0.5;
    const o = 0.12 + 0.3 * sheet.rnd();
    inner += `<path d="M${n1(x - 40)} ${n1(y)}h${n1(len)}" stroke="${white ? '#ffffff' : '#000000'}" stroke-width="0.45" opacity="${n2(o)}"/>`;
  }
  return sheet.pattern(60, 24, inner);
}

// Stroked round an outline: a light upper edge and a dark lower one.
export function bevel(sheet) {
  return sheet.lin([[0, '#ffffff', 0.75], [0.35, '#ffffff', 0.16], [0.65, '#000000', 0.12], [1, '#000000', 0.55]], 0, 0, 0.6, 1);
}

export function castShadow(sheet, pts, dx = 8, dy = 7) {
  for (const [f, o] of [[1.35, 0.07], [1.05, 0.1], [0.75, 0.12], [0.45, 0.13]]) {
    sheet.poly(pts.map(([x, y]) => [x + dx * f, y + dy * f]), '#000000', { opacity: o });
  }
}

export function screw(sheet, x, y, r = 2.7) {
  sheet.circle(x + 0.4, y + 0.6, r, '#000000', { opacity: 0.4 });
  const head = sheet.rad([[0, '#fbfcfd'], [0.6, '#aeb5be'], [1, '#5b626c']], 0.35, 0.3, 0.75);
  sheet.circle(x, y, r, head, { stroke: '#2a2e34', 'stroke-width': 0.3 });
  const a = sheet.rnd() * Math.PI;
  for (const t of [a, a + Math.PI / 2]) {
    const dx = Math.cos(t) * 0.62 * r, dy = Math.sin(t) * 0.62 * r;
    sheet.line([[x - dx, y - dy], [x + dx, y + dy]], '#3a3f47', 0.26 * r);
  }
}
