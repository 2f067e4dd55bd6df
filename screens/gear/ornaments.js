// What a pedal prints on its face besides the name: plates, cloth, waves,
// stars, little meters and displays. Each ornament is
// [kind, x, y, w, h, colour, extra]: a box centred at (x, y) of w by h, in
// shares of the face, drawn through `place`, which maps box units (-1 to 1,
// y towards the player) onto the drawing. Strokes are 1.8 wide unless said.
import { lit, dim, ring } from './art.js';

const TAU = 2 * Math.PI;

// Points along a curve t -> [x, y] for t from 0 to 1.
const curve = (f, n = 36) => Array.from({ length: n + 1 }, (_, i) => f(i / n));
const sine = (periods, amp, at) => curve((t) => [2 * t - 1, at - amp * Math.sin(TAU * periods * t)]);
const corners = [[-1, -1], [1, -1], [1, 1], [-1, 1]];
const rect = (x0, y0, x1, y1) => [[x0, y0], [x1, y0], [x1, y1], [x0, y1]];

// Each drawer: (o, colour, extra) where o holds fill(points), stroke(points,
// width, colour), text(...), the sheet and the pedal's ink.
const KINDS = {
  band: (o, c) => o.fill(corners, c),
  cloth(o, c) {
    o.fill(corners, c);
    const weave = `<rect width="2" height="2" fill="${lit(c, 0.42)}" opacity="0.35"/><rect x="2" y="2" width="2" height="2" fill="${lit(c, 0.42)}" opacity="0.35"/>`
      + `<rect x="2" width="2" height="2" fill="${dim(c, 0.55)}" opacity="0.4"/><rect y="2" width="2" height="2" fill="${dim(c, 0.55)}" opacity="0.4"/>`;
    o.fill(corners, o.sheet.pattern(4, 4, weave));
    o.fill(corners, o.sheet.lin([[0, '#000000', 0.35], [0.5, '#ffffff', 0.12], [1, '#000000', 0.4]], 0, 0, 0, 1));
    o.stroke([...corners, corners[0]], 1.6, '#e3e6ea');
  },
  slide(o, c) {
    o.fill(corners, c, { stroke: '#000000', 'stroke-width': 0.8 });
    o.fill(rect(-0.92, -0.7, 0, 0.7), '#3b3f47');
    for (const x of [-0.66, -0.46, -0.26]) o.stroke([[x, -0.5], [x, 0.5]], 0.6, '#8d949e');
  },
  frame: (o, c) => o.stroke([...corners, corners[0]], 1.6, c),
  stripes(o, c) {
    for (let i = -3; i <= 3; i++) o.stroke([[i / 4 - 0.18, 1], [i / 4 + 0.18, -1]], 3, c);
  },
  wave: (o, c) => o.stroke(sine(2, 0.9, 0), 1.8, c),
  waves(o, c) {
    for (const at of [-0.7, 0, 0.7]) o.stroke(sine(2.5, 0.3, at), 1.4, c);
  },
  zig: (o, c) => o.stroke(Array.from({ length: 9 }, (_, i) => [-1 + i / 4, i % 2 ? -1 : 1]), 1.8, c),
  square(o, c) {
    const pts = [];
    for (let j = 0; j < 8; j++) {
      const y = j % 2 ? -1 : 1;
      pts.push([-1 + j / 4, y], [-1 + (j + 1) / 4, y]);
    }
    o.stroke(pts, 1.8, c);
  },
  rings(o, c) {
    for (const r of [1, 0.66, 0.33]) o.stroke(ring(0, 0, r, r, 36).concat([[r, 0]]), 1.4, c);
  },
  disc: (o, c) => o.fill(ring(0, 0, 1, 1, 36), c),
  star: (o, c) => o.fill(Array.from({ length: 10 }, (_, i) => {
    const a = -Math.PI / 2 + (i * Math.PI) / 5;
    const r = i % 2 ? 0.42 : 1;
    return [r * Math.cos(a), r * Math.sin(a)];
  }), c),
  twinkle(o, c) {
    const sparkles = [[-0.7, -0.3, 0.3], [0, 0.4, 0.45], [0.65, -0.55, 0.25], [0.8, 0.55, 0.2], [-0.25, -0.7, 0.18]];
    for (const [x, y, s] of sparkles) {
      o.fill(Array.from({ length: 8 }, (_, i) => {
        const a = (i * Math.PI) / 4;
        const r = i % 2 ? 0.2 * s : s;
        return [x + r * Math.sin(a), y - r * Math.cos(a)];
      }), c);
    }
  },
  bolt: (o, c) => o.fill([[0.1, -1], [-0.55, 0.15], [-0.05, 0.15], [-0.2, 1], [0.55, -0.2], [0.05, -0.2]], c),
  tri: (o, c) => o.fill([[-1, 1], [1, 1], [1, -1]], c),
  arrows(o, c) {
    for (const tip of [-0.95, -0.25]) {
      o.fill([[tip, 0], [tip + 0.45, -0.9], [tip + 0.7, -0.9], [tip + 0.25, 0], [tip + 0.7, 0.9], [tip + 0.45, 0.9]], c);
    }
  },
  arches(o, c) {
    for (const x of [-0.66, 0, 0.66]) {
      const top = curve((t) => [x - 0.3 * Math.cos(Math.PI * t), 0.2 - 0.9 * Math.sin(Math.PI * t)], 18);
      o.stroke([[x - 0.3, 1], ...top, [x + 0.3, 1]], 1.5, c);
    }
  },
  window(o, c) {
    o.fill([[-0.6, 1], [-0.6, -0.3], [0, -1], [0.6, -0.3], [0.6, 1]], c);
    o.stroke([[0, -0.75], [0, 1]], 1, '#f5e6b8');
    o.stroke([[-0.6, 0.15], [0.6, 0.15]], 1, '#f5e6b8');
  },
  spring: (o, c) => o.stroke(curve((t) => [2 * t - 1 + 0.07 * Math.sin(18 * Math.PI * t), Math.cos(18 * Math.PI * t)], 90), 1.6, c),
  cloud(o, c) {
    for (const [x, y, s] of [[-0.55, 0.3, 0.45], [-0.1, -0.1, 0.62], [0.45, 0.15, 0.5], [0.1, 0.4, 0.55]]) {
      o.fill(ring(x, y, 0.75 * s, s, 28), c);
    }
  },
  drops(o, c) {
    for (const [x, s] of [[-0.6, 0.55], [0, 0.9], [0.6, 0.65]]) {
      const bulb = curve((t) => {
        const a = -Math.PI / 6 + t * (Math.PI * 4) / 3;
        return [x + 0.45 * s * Math.cos(a), 0.35 * s + 0.55 * s * Math.sin(a)];
      }, 20);
      o.fill([[x, -s], ...bulb], c);
    }
  },
  reels(o, c) {
    o.stroke([[-0.55, 1], [0.55, 1]], 1.2, dim(c, 0.5));
    for (const x of [-0.55, 0.55]) {
      o.fill(ring(x, 0, 0.4, 1, 28), c);
      for (let k = 0; k < 3; k++) {
        const a = -Math.PI / 2 + (k * TAU) / 3;
        o.stroke([[x, 0], [x + 0.3 * Math.cos(a), 0.75 * Math.sin(a)]], 1.4, '#141518');
      }
      o.fill(ring(x, 0, 0.09, 0.22, 12), '#141518');
    }
  },
  meter(o) {
    o.fill(corners, '#f3e7c2', { stroke: '#1c1d20', 'stroke-width': 1 });
    o.stroke(curve((t) => {
      const a = Math.PI * (1.2 + 0.6 * t);
      return [0.75 * Math.cos(a), 0.9 + 1.35 * Math.sin(a)];
    }, 18), 1, '#1c1d20');
    const needle = Math.PI * 1.62;
    o.stroke([[0, 0.85], [0.82 * Math.cos(needle), 0.85 + 1.3 * Math.sin(needle)]], 0.9, '#c0392b');
  },
  digits(o, c, extra) {
    o.fill(corners, '#140505', { stroke: '#555555', 'stroke-width': 0.8 });
    o.text(typeof extra === 'string' && extra ? extra : '888', 0, 0.55, 9, c === o.ink ? '#ff4a3d' : c, 'mono', 1.5);
  },
  grid(o, c) {
    for (let i = 0; i < 7; i++) {
      for (let j = 0; j < 3; j++) {
        if ((7 * i + 5 * j) % 3 === 0) continue;
        const x = -1 + (2 * i) / 7;
        const y = -1 + (2 * j) / 3;
        o.fill(rect(x + 0.03, y + 0.06, x + 2 / 7 - 0.03, y + 2 / 3 - 0.06), c);
      }
    }
  },
  handset(o, c) {
    o.stroke(curve((t) => [-0.7 + 1.4 * t, 0.15 - 0.75 * Math.sin(Math.PI * t)], 24), 4.5, c);
    for (const x of [-0.78, 0.78]) o.fill(ring(x, 0.45, 0.24, 0.5, 20), c);
  },
  dots(o, c) {
    for (let i = 0; i < 5; i++) o.fill(ring(-0.8 + 0.4 * i, 0, 0.12, 0.28 + (0.42 * i) / 4, 16), c);
  },
  buttons(o, c) {
    for (let i = 0; i < 4; i++) {
      const x = -0.75 + 0.5 * i;
      const face = i === 1 ? '#f0f2f5' : c;
      o.fill(rect(x - 0.18, -0.8, x + 0.18, 0.8), face, { stroke: '#0b0c0e', 'stroke-width': 0.6 });
      o.text(String(i + 1), x, 0.45, 7, i === 1 ? '#17181c' : o.inkOn(c), 'print', 0);
    }
  },
  staff(o, c) {
    for (const y of [-0.8, -0.4, 0, 0.4, 0.8]) o.stroke([[-1, y], [1, y]], 0.8, c);
    for (const [x, y] of [[-0.45, 0.6], [0.05, 0.2], [0.55, -0.2]]) {
      o.fill(ring(x, y, 0.13, 0.22, 14), c);
      o.stroke([[x + 0.12, y], [x + 0.12, y - 1]], 0.9, c);
    }
  },
  cassette(o, c) {
    o.stroke([...corners, corners[0]], 1.4, c);
    for (const x of [-0.45, 0.45]) o.stroke(ring(x, -0.1, 0.18, 0.32, 18).concat([[x + 0.18, -0.1]]), 1.2, c);
    o.stroke([[-0.27, -0.1], [0.27, -0.1]], 1, c);
  },
  smile: (o, c) => o.stroke(curve((t) => [2 * t - 1, 1 - 2 * (2 * t - 1) ** 2], 24), 2.6, c),
  fan(o, c) {
    o.fill([[-0.22, -1], [0.22, -1], [1, 0.82], [0.5, 1], [-0.5, 1], [-1, 0.82]], c);
    for (let i = 1; i <= 4; i++) {
      const f = i / 5;
      o.stroke([[-0.22 + 0.44 * f, -0.9], [-0.9 + 1.8 * f, 0.85]], 1.2, '#4a4d55');
    }
  },
  yinyang(o, c) {
    o.fill(ring(0, 0, 1, 1, 36), '#f4f4f1', { stroke: '#15161a', 'stroke-width': 0.8 });
    const arc = (cx, cy, r, from, to, n) => curve((t) => {
      const a = from + (to - from) * t;
      return [cx + r * Math.cos(a), cy + r * Math.sin(a)];
    }, n);
    o.fill([
      ...arc(0, 0, 1, -Math.PI / 2, Math.PI / 2, 24),
      ...arc(0, 0.5, 0.5, Math.PI / 2, (3 * Math.PI) / 2, 14),
      ...arc(0, -0.5, 0.5, Math.PI / 2, -Math.PI / 2, 14),
    ], c);
  },
  treadle(o, c) {
    o.fill(corners, c, { stroke: '#000000', 'stroke-width': 1 });
    for (let i = 0; i < 8; i++) {
      const y = -0.78 + (1.56 * i) / 7;
      o.stroke([[-0.8, y], [0.8, y]], 1, dim(c, 0.5));
    }
  },
  jacks(o, c) {
    for (const x of [-0.75, -0.25, 0.25, 0.75]) {
      o.fill(ring(x, 0, 0.16, 0.8, 18), c, { stroke: '#0b0c0e', 'stroke-width': 0.5 });
      o.fill(ring(x, 0, 0.07, 0.35, 12), '#0b0c0e');
    }
  },
  rocker(o, c) {
    o.fill(corners, '#d8dade', { stroke: '#2a2d33', 'stroke-width': 0.6 });
    o.fill(rect(-0.9, -0.75, 0, 0.75), c);
  },
};

export const ORNAMENTS = Object.keys(KINDS);

// The plates a title may sit in.
export const PLATES = new Set(['band', 'frame', 'cloth']);

// Draws one ornament. `place(u, v)` maps a point of the face in drawing
// units onto the drawing; W and L are the face's size. A kind this drawer
// does not know is left out.
export function ornament(sheet, mark, { W, L, place, ink, inkOn }) {
  if (!Array.isArray(mark)) return;
  const [kind, x = 0.5, y = 0.5, w = 0.5, h = 0.1, colour, extra] = mark;
  const draw = Object.hasOwn(KINDS, kind) ? KINDS[kind] : null;
  if (!draw || ![x, y, w, h].every(Number.isFinite)) return;
  const c = /^#[0-9a-fA-F]{6}$/.test(colour ?? '') ? colour : ink;
  const more = extra && typeof extra === 'object' ? extra : {};
  const to = ([bx, by]) => place(x * W + (bx * w * W) / 2, y * L + (by * h * L) / 2);
  const o = {
    sheet, ink, inkOn,
    fill: (pts, fill, attrs) => sheet.poly(pts.map(to), fill, { ...attrs, ...more }),
    stroke: (pts, width, stroke) => sheet.line(pts.map(to), stroke, width, more),
    text(str, bx, by, size, fill, face, spacing) {
      const [tx, ty] = to([bx, by]);
      sheet.text(str, tx, ty, size, fill, { face, spacing, max: w * W * 0.9 });
    },
  };
  draw(o, c, extra);
}
