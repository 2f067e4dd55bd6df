// Rack units and tape machines: a shallow box whose front is laid out piece
// by piece from the record's parts, each [kind, x, y, a, b, colour, extra].
import { register, lit, dim, isDark, screw } from './art.js';
import { box, flatKnob, lamp, socket, paint, METAL } from './amp.js';
import { ornament } from './ornaments.js';

const r1 = (v) => Math.round(v * 10) / 10;
const pt = (x, y) => `${r1(x)} ${r1(y)}`;

const PARTS = {
  face(s, x, y, w, h, given) {
    const colour = paint(given, '#2a2c30');
    s.rect(x, y, w, h, 3, s.lin([[0, lit(colour, 0.16)], [0.5, colour], [1, dim(colour, 0.2)]], 0, 0, 0, 1),
      { stroke: '#000000', 'stroke-opacity': 0.5, 'stroke-width': 0.6 });
    s.rect(x + 0.6, y + 0.6, w - 1.2, 1, 0.5, '#ffffff', { opacity: 0.16 });
  },
  knobs(s, x, y, count, step, colour, radius = 6) {
    for (let i = 0; i < count; i++) flatKnob(s, x + i * step, y, radius, colour || 'blk');
  },
  screen(s, x, y, w, h, given, text = '') {
    const colour = paint(given, '#ff4b2e');
    s.rect(x - 1, y - 1, w + 2, h + 2, 2, '#2a2c30');
    s.rect(x, y, w, h, 1.5, '#120606');
    s.rect(x, y, w, h, 1.5, s.lin([[0, '#ffffff', 0.12], [0.5, '#ffffff', 0], [1, '#000000', 0.2]], 0, 0, 0, 1));
    if (text) s.text(String(text), x + w / 2, y + 0.8 * h, 0.62 * h, colour, { face: 'mono', spacing: 2, max: w - 4 });
  },
  // The pedals' level meter, laid flat on the front.
  meter(s, x, y, w, h, colour, extra, front) {
    ornament(s, ['meter', (x + w / 2) / front.w, (y + h / 2) / front.h, w / front.w, h / front.h],
      { W: front.w, L: front.h, place: (px, py) => [px, py], ink: '#1c1d20', inkOn: () => '#1c1d20' });
  },
  keys(s, x, y, count, width, given) {
    const colour = paint(given, '#d9dde2');
    for (let i = 0; i < count; i++) {
      const kx = x + i * (width + 2);
      s.rect(kx + 0.6, y + 1, width, 9, 1.2, '#000000', { opacity: 0.35 });
      s.rect(kx, y, width, 9, 1.2, s.lin([[0, lit(colour, 0.3)], [1, dim(colour, 0.25)]], 0, 0, 0, 1), { stroke: '#000000', 'stroke-opacity': 0.5, 'stroke-width': 0.5 });
    }
  },
  slot(s, x, y, w, h, given) {
    const colour = paint(given, '#cfd4da');
    const vertical = h > w;
    s.rect(x, y, w, h, Math.min(w, h) / 2, '#060607');
    if (vertical) {
      s.line([[x + w / 2, y + 2], [x + w / 2, y + h - 2]], '#3a3d43', 0.6);
      const at = y + h * (0.2 + 0.6 * s.rnd());
      s.rect(x - 3, at - 3, w + 6, 6, 1, s.lin(METAL, 0, 0, 0.7, 1), { stroke: '#000000', 'stroke-opacity': 0.6, 'stroke-width': 0.5 });
      s.line([[x - 2, at], [x + w + 2, at]], colour, 0.8);
    } else {
      s.line([[x + 2, y + h / 2], [x + w - 2, y + h / 2]], '#3a3d43', 0.6);
      const at = x + w * (0.2 + 0.6 * s.rnd());
      s.rect(at - 3, y - 3, 6, h + 6, 1, s.lin(METAL, 0, 0, 0.7, 1), { stroke: '#000000', 'stroke-opacity': 0.6, 'stroke-width': 0.5 });
      s.line([[at, y - 2], [at, y + h + 2]], colour, 0.8);
    }
  },
  eye(s, x, y, r, _, given) {
    const colour = paint(given, '#3dff8a');
    s.circle(x, y, r + 2, s.lin(METAL, 0, 0, 0.7, 1), { stroke: '#000000', 'stroke-opacity': 0.6, 'stroke-width': 0.5 });
    s.circle(x, y, r, '#041208');
    s.circle(x, y, r * 0.9, s.rad([[0, lit(colour, 0.5)], [0.6, colour, 0.8], [1, colour, 0.1]]));
    // The dark wedge of the tuning eye opens a little at random.
    const open = 0.3 + 0.5 * s.rnd();
    s.path(`M${pt(x, y)}L${pt(x + r * Math.sin(-open), y - r * Math.cos(open))}A${r1(r)} ${r1(r)} 0 0 1 ${pt(x + r * Math.sin(open), y - r * Math.cos(open))}Z`, '#041208', { opacity: 0.85 });
    s.circle(x, y, 0.3 * r, '#0b0c0e');
  },
  // The tape running over its guides: a ribbon with a sheen, a roller at each end.
  tape(s, x, y, x2, y2) {
    s.line([[x, y + 1], [x2, y2 + 1]], '#000000', 3.4, { opacity: 0.35 });
    s.line([[x, y], [x2, y2]], '#5a4632', 2.6);
    s.line([[x, y - 0.7], [x2, y2 - 0.7]], lit('#5a4632', 0.35), 0.5, { opacity: 0.8 });
    for (const [gx, gy] of [[x, y], [x2, y2]]) {
      s.circle(gx, gy, 3.4, s.lin(METAL, 0, 0, 0.7, 1), { stroke: '#000000', 'stroke-opacity': 0.6, 'stroke-width': 0.5 });
      s.circle(gx, gy, 1, '#2a2c30');
    }
  },
  jacks(s, x, y, count, step) {
    for (let i = 0; i < count; i++) socket(s, x + i * step, y, 4.6);
  },
  reel(s, x, y, r, _, given) {
    const colour = paint(given, '#b9bfc8');
    s.circle(x + 1.2, y + 1.6, r, '#000000', { opacity: 0.3 });
    s.circle(x, y, r, s.rad([[0, lit(colour, 0.3)], [0.8, colour], [1, dim(colour, 0.3)]], 0.4, 0.35, 0.7), { stroke: '#000000', 'stroke-opacity': 0.6, 'stroke-width': 0.6 });
    s.circle(x, y, 0.62 * r, '#3a2a1c', { opacity: 0.9 });
    const turn = s.rnd() * 2 * Math.PI / 3;
    for (let i = 0; i < 3; i++) {
      const a = turn + (2 * Math.PI * i) / 3;
      s.circle(x + 0.42 * r * Math.cos(a), y + 0.42 * r * Math.sin(a), 0.16 * r, dim(colour, 0.55));
    }
    s.circle(x, y, 0.2 * r, '#eceff2', { stroke: '#5b626c', 'stroke-width': 0.5 });
    s.circle(x, y, 0.07 * r, '#222327');
  },
  label(s, x, y, size, longest, colour, face = 'edo', name) {
    s.text(name, x, y, size, colour || '#f4f4f1', { face, max: longest });
  },
  vents(s, x, y, count, height) {
    for (let i = 0; i < count; i++) s.line([[x + 5 * i, y + height], [x + 5 * i + 2.5, y]], '#050506', 1.8, { opacity: 0.7 });
  },
  lamp(s, x, y, a, b, given) {
    lamp(s, x, y, paint(given, '#ff3b30'), 3, 2);
  },
  ears(s, w, h) {
    for (const x of [4, w - 4]) for (const y of [9, h - 9]) screw(s, x, y, 2.4);
  },
};

export function drawUnit(s, name, d) {
  const w = d.w ?? 220;
  const h = d.h ?? 88;
  const c = paint(d.c, '#1c1d20');
  box(s, { w, h, depth: 30, c, x: d.x ?? 'smooth' });
  for (const part of d.parts ?? []) {
    const [kind, x = 0, y = 0, a = 0, b = 0, colour, extra] = part;
    if (kind === 'ears') PARTS.ears(s, w, h);
    else if (kind === 'label') PARTS.label(s, x, y, a || 10, b || w - 20, paint(colour, isDark(c) ? '#f4f4f1' : '#17181c'), extra || 'edo', name);
    else if (Object.hasOwn(PARTS, kind)) PARTS[kind](s, x, y, a, b, colour, extra, { w, h });
  }
}

register('unit', drawUnit);
