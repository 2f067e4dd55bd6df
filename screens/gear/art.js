// The drawing engine: every gear picture is SVG text built on one sheet.
//
// For the drawer modules (pedal.js, amp.js, cab.js, unit.js, instrument.js,
// own.js), the whole interface in one place:
//
//   register(type, draw)   type is a design type (pedal, amp, cab, unit, body)
//                          or a user family (nam, ir). A design drawer is
//                          called draw(sheet, name, record, labels); a user
//                          drawer draw(sheet, name, slot). The record comes
//                          with the fields the design gives, no defaults
//                          filled in: the drawer applies its own.
//   art(kind, name, slot = 0, labels = [])  -> SVG text of one drawing.
//                          Picks the drawer by the design's type; a type
//                          whose drawer is not registered gets its plain
//                          family drawing (plain.js), never an exception.
//
//   The sheet (`new Sheet(name)`; drawers get one ready made):
//     rnd()                next number of the name's random source, 0 <= n < 1
//     see(x, y)            widen the box by a point (turned when inside turn)
//     add(svg, ...pts)     raw SVG text; widens the box only by the points given
//     turn(deg, cx, cy, fn)  parts drawn by fn() go in a group rotated by deg
//     lin(stops, x1=0, y1=0, x2=1, y2=1)   -> 'url(#artN)'; stops are
//     rad(stops, cx=.5, cy=.5, r=.5)          [offset, colour, opacity?]
//     pattern(w, h, inner, transform?)     -> 'url(#artN)', user-space tiles
//     poly(pts, fill, attrs)   closed path; pts are [[x, y], ...]
//     line(pts, stroke, width, attrs)      open, round caps and joins
//     path(d, fill, attrs)     raw path data; never widens the box
//     rect(x, y, w, h, r, fill, attrs), circle(cx, cy, r, fill, attrs),
//     oval(cx, cy, rx, ry, fill, attrs)
//     text(str, x, y, size, fill, { face, max, transform, spacing, attrs })
//                          lettering from GLYPHS centred on x, baseline y;
//                          falls back to an escaped <text>; never widens the box
//     svg(margin = 5)      the finished SVG text
//   attrs is an object of SVG attributes ({ stroke: '#000', opacity: 0.4 });
//   numbers in it are written as they are, strings escaped.
//
//   Beside the sheet: mix, lit, dim, isDark (colours); enamel, flake, brushed,
//   bevel, castShadow, screw (materials, each given the sheet first); ring,
//   roundRect, hull, apart (geometry); chance (the random source); FACES,
//   WIDE, WEIGHT, FAMILY (lettering faces); PAINT (family colours). Colours,
//   materials and PAINT live in paint.js, the geometry in outlines.js, so
//   that the plain drawings use them without importing the engine back.
//
// Screens import `art` from drawings.js, which loads every drawer module
// there is (each registers itself on load); this module alone draws only the
// plain drawings. drawerOf(type) gives the registered drawer, for tests.
//
// Lettering is pre-shaped: after changing what a drawer writes (a text, its
// face, its spacing) run `node scripts/make_glyphs.mjs` so the glyph table
// holds the new runs; a test compares the table with what the script makes.
// Texts not in the table still draw, letter by letter, without kerning.
//
// The table is the screens' largest file (some 350 KB), so a page loads it
// when the first drawing asks for it, not with the editor: a drawing made
// before it arrived letters with plain text, and whenLettered's listeners
// hear when it came. Outside a page (the tests, the lettering tool) it is
// loaded at once.
import { DESIGNS } from './designs.js';
import { PLAIN } from './plain.js';
import { PAINT, n1, n2 } from './paint.js';

export {
  PAINT, n1, mix, lit, dim, isDark, enamel, flake, brushed, bevel, castShadow, screw,
} from './paint.js';
export { ring, roundRect, hull, apart } from './outlines.js';

const NO_PAINT = '#5b6b7f';

// ---- the glyph table ---------------------------------------------------------

let GLYPHS = null;
let loading = null;
const lettering = new Set();
export function loadLettering() {
  loading ??= import('./glyphs.js').then((module) => {
    GLYPHS = module.GLYPHS;
    for (const listener of lettering) listener();
  });
  return loading;
}
export const lettered = () => GLYPHS !== null;
export const whenLettered = (listener) => { lettering.add(listener); };
if (typeof document === 'undefined') await loadLettering();

// ---- drawers ----------------------------------------------------------------

const DRAWERS = new Map();

// The lettering tool listens to every text the drawings write, to shape
// those texts in advance; nothing else sets this.
let heard = null;
export const hearLettering = (listener) => { heard = listener; };
export function register(type, draw) {
  if (draw) DRAWERS.set(type, draw);
  else DRAWERS.delete(type);
}
export const registered = (type) => DRAWERS.has(type);
export const drawerOf = (type) => DRAWERS.get(type);

export function art(kind, name, slot = 0, labels = []) {
  name = String(name ?? '');
  const sheet = new Sheet(name);
  if (kind === 'nam' || kind === 'ir') {
    (DRAWERS.get(kind) ?? PLAIN[kind])(sheet, name, slot);
  } else {
    const design = Object.hasOwn(DESIGNS, name) ? DESIGNS[name]
      : ['pedal', { s: 'stomp', c: PAINT[kind] ?? NO_PAINT, k: 'row3' }];
    const [type, record] = design;
    (DRAWERS.get(type) ?? PLAIN[type] ?? PLAIN.pedal)(sheet, name, record, labels);
  }
  return sheet.svg(5);
}

// ---- the random source ------------------------------------------------------

// FNV-1a over the UTF-16 code units, then a 32-bit finaliser per draw.
export function chance(text) {
  let h = 2166136261;
  for (let i = 0; i < text.length; i++) h = Math.imul(h ^ text.charCodeAt(i), 16777619) >>> 0;
  const next = () => {
    h = Math.imul(h ^ (h >>> 15), 2246822507) >>> 0;
    h = Math.imul(h ^ (h >>> 13), 3266489909) >>> 0;
    h = (h ^ (h >>> 16)) >>> 0;
    return h / 4294967296;
  };
  next.seed = () => h;
  return next;
}

// ---- escaping ---------------------------------------------------------------

// Characters that XML cannot hold at all (controls, lone surrogates, the two
// non-characters) are dropped; the markup characters are escaped.
const ILLEGAL = /[\u0000-\u0008\u000b\u000c\u000e-\u001f\ufffe\uffff]|[\ud800-\udbff](?![\udc00-\udfff])|(?<![\ud800-\udbff])[\udc00-\udfff]/g;
const ESCAPES = { '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;' };
export const escape = (s) => String(s).replace(ILLEGAL, '').replace(/[&<>"]/g, (c) => ESCAPES[c]);

function attrText(attrs) {
  if (!attrs) return '';
  let out = '';
  for (const key in attrs) {
    const v = attrs[key];
    if (v === undefined || v === null || v === false) continue;
    out += ` ${key}="${typeof v === 'number' ? v : escape(v)}"`;
  }
  return out;
}

// ---- lettering faces --------------------------------------------------------

export const FAMILY = {
  sans: "'Noto Sans', sans-serif",
  edo: "Edo, 'Noto Sans', sans-serif",
  serif: "Georgia, 'Times New Roman', serif",
  mono: 'ui-monospace, Menlo, monospace',
  print: "'DIN Condensed', 'Oswald', 'Roboto Condensed', 'Arial Narrow', 'Noto Sans', sans-serif",
  hand: "'SignPainter', 'Brush Script MT', 'Segoe Script', cursive",
  brush: "'Brush Script MT', 'SignPainter', 'Segoe Script', cursive",
  round: "'Snell Roundhand', 'Brush Script MT', 'Segoe Script', cursive",
  plate: "Copperplate, 'Copperplate Gothic Bold', Rockwell, Georgia, serif",
  slab: "'Superclarendon', 'Cooper Black', Rockwell, Georgia, serif",
  geo: "Futura, 'Century Gothic', 'Avenir Next', 'Noto Sans', sans-serif",
  block: "Impact, 'Haettenschweiler', 'Arial Narrow Bold', 'Noto Sans', sans-serif",
};
export const FACES = Object.keys(FAMILY);
export const WIDE = { edo: 0.56, print: 0.5, hand: 0.42, brush: 0.44, round: 0.52, plate: 0.72, slab: 0.68, block: 0.54 };
export const WEIGHT = { edo: 400, print: 700, hand: 600, brush: 400, round: 900, plate: 700, block: 400 };
export const wideOf = (face) => WIDE[face] ?? 0.62;

// Outlines are split into commands once, on first use, and kept by glyph id.
const OUTLINES = new Map();
function outline(id) {
  let cmds = OUTLINES.get(id);
  if (!cmds) {
    cmds = [];
    for (const m of GLYPHS.l[id].matchAll(/([MLQCZ])([^MLQCZ]*)/g)) {
      const nums = m[2].match(/-?[\d.]+/g);
      cmds.push(m[1], nums ? nums.map(Number) : []);
    }
    OUTLINES.set(id, cmds);
  }
  return cmds;
}

// A run of `face` for `text`: pre-shaped when the table has it, else put
// together from the single characters; undefined when a character is missing.
export function runOf(face, text, spaced = false) {
  if (!GLYPHS) {
    loadLettering();
    return undefined;
  }
  const table = GLYPHS[spaced ? 'n' : 't'][face];
  const whole = table?.[text];
  if (whole) return whole;
  const singles = GLYPHS.t[face];
  if (!singles) return undefined;
  const run = [0];
  let i = 0;
  for (const ch of text) {
    const one = singles[ch];
    if (!one) return undefined;
    for (let g = 1; g < one.length; g += 3) run.push(one[g], one[g + 1] + run[0], one[g + 2] + i);
    run[0] += one[0];
    i += ch.length;
  }
  return run;
}

// ---- the sheet ----------------------------------------------------------------

// One counter for the whole page, so that drawings standing side by side
// never share a definition id.
let lastId = 0;

export class Sheet {
  constructor(name = '') {
    this.rnd = chance(name);
    this.defs = [];
    this.parts = [];
    this.box = [1e9, 1e9, -1e9, -1e9];
    this.turns = [];
    this.known = new Map(); // definition text -> its paint, so repeats share one
  }

  see(x, y) {
    for (let i = this.turns.length - 1; i >= 0; i--) {
      const [cos, sin, cx, cy] = this.turns[i];
      const dx = x - cx, dy = y - cy;
      x = cx + dx * cos - dy * sin;
      y = cy + dx * sin + dy * cos;
    }
    const b = this.box;
    if (x < b[0]) b[0] = x;
    if (y < b[1]) b[1] = y;
    if (x > b[2]) b[2] = x;
    if (y > b[3]) b[3] = y;
  }

  add(svg, ...points) {
    this.parts.push(svg);
    for (const [x, y] of points) this.see(x, y);
  }

  turn(deg, cx, cy, draw) {
    const start = this.parts.length;
    const a = (deg * Math.PI) / 180;
    this.turns.push([Math.cos(a), Math.sin(a), cx, cy]);
    try { draw(); } finally { this.turns.pop(); }
    const inner = this.parts.splice(start).join('');
    this.parts.push(`<g transform="rotate(${n1(deg)} ${n1(cx)} ${n1(cy)})">${inner}</g>`);
  }

  define(body) {
    let paint = this.known.get(body);
    if (!paint) {
      const id = `art${++lastId}`;
      this.defs.push(body.replace('\u0000', id));
      paint = `url(#${id})`;
      this.known.set(body, paint);
    }
    return paint;
  }

  lin(stops, x1 = 0, y1 = 0, x2 = 1, y2 = 1) {
    return this.define(`<linearGradient id="\u0000" x1="${x1}" y1="${y1}" x2="${x2}" y2="${y2}">${stopText(stops)}</linearGradient>`);
  }

  rad(stops, cx = 0.5, cy = 0.5, r = 0.5) {
    return this.define(`<radialGradient id="\u0000" cx="${cx}" cy="${cy}" r="${r}">${stopText(stops)}</radialGradient>`);
  }

  pattern(w, h, inner, transform) {
    const t = transform ? ` patternTransform="${escape(transform)}"` : '';
    return this.define(`<pattern id="\u0000" width="${n1(w)}" height="${n1(h)}" patternUnits="userSpaceOnUse"${t}>${inner}</pattern>`);
  }

  poly(pts, fill, attrs) {
    let d = '';
    for (let i = 0; i < pts.length; i++) {
      const [x, y] = pts[i];
      d += `${i ? 'L' : 'M'}${n1(x)} ${n1(y)}`;
      this.see(x, y);
    }
    this.parts.push(`<path d="${d}Z" fill="${fill}"${attrText(attrs)}/>`);
  }

  line(pts, stroke, width, attrs) {
    let d = '';
    for (let i = 0; i < pts.length; i++) {
      const [x, y] = pts[i];
      d += `${i ? 'L' : 'M'}${n1(x)} ${n1(y)}`;
      this.see(x, y);
    }
    this.parts.push(`<path d="${d}" fill="none" stroke="${stroke}" stroke-width="${n2(width)}" stroke-linecap="round" stroke-linejoin="round"${attrText(attrs)}/>`);
  }

  path(d, fill, attrs) {
    this.parts.push(`<path d="${escape(d)}" fill="${fill}"${attrText(attrs)}/>`);
  }

  rect(x, y, w, h, r, fill, attrs) {
    const rr = r ? ` rx="${r}"` : '';
    this.parts.push(`<rect x="${n1(x)}" y="${n1(y)}" width="${n1(w)}" height="${n1(h)}"${rr} fill="${fill}"${attrText(attrs)}/>`);
    this.see(x, y);
    this.see(x + w, y + h);
  }

  circle(cx, cy, r, fill, attrs) {
    this.parts.push(`<circle cx="${n1(cx)}" cy="${n1(cy)}" r="${n1(r)}" fill="${fill}"${attrText(attrs)}/>`);
    this.see(cx - r, cy - r);
    this.see(cx + r, cy + r);
  }

  oval(cx, cy, rx, ry, fill, attrs) {
    this.parts.push(`<ellipse cx="${n1(cx)}" cy="${n1(cy)}" rx="${n1(rx)}" ry="${n1(ry)}" fill="${fill}"${attrText(attrs)}/>`);
    this.see(cx - rx, cy - ry);
    this.see(cx + rx, cy + ry);
  }

  // Lettering: outlines from the glyph table, centred on x, standing on y.
  text(str, x, y, size, fill, { face = 'sans', max = 0, transform, spacing = 0, attrs } = {}) {
    str = String(str);
    const count = [...str].length;
    const estimate = count * size * wideOf(face);
    const squeezed = max > 0 && estimate > max;
    const italic = attrs?.['font-style'] === 'italic';
    // An italic is a face of its own ("serif-i"); a face without one in the
    // table is written as styled text.
    const used = italic ? `${face}-i` : face;
    heard?.(used, str, spacing !== 0);
    const run = runOf(used, str, spacing !== 0);
    if (run) {
      const k = size / 1000;
      const extra = (GLYPHS.b[used] ?? 0) * size;
      const natural = run[0] * k + (spacing + extra) * str.length;
      const stretch = squeezed ? max / natural : 1;
      const ox = transform ? 0 : x, oy = transform ? 0 : y;
      const start = ox - (natural * stretch) / 2;
      let d = '';
      for (let g = 1; g < run.length; g += 3) {
        const origin = start + (run[g + 1] * k + run[g + 2] * (spacing + extra)) * stretch;
        d += glyphPath(run[g], origin, oy, k, stretch);
        if (extra) d += glyphPath(run[g], origin + extra * stretch, oy, k, stretch);
      }
      if (!d) return; // only spaces: nothing to draw
      const rest = italic ? { ...attrs, 'font-style': undefined } : attrs;
      const t = transform ? ` transform="translate(${n1(x)} ${n1(y)}) ${escape(transform)}"` : '';
      this.parts.push(`<path d="${d}" fill="${fill}"${t}${attrText(rest)}/>`);
      return;
    }
    const family = FAMILY[face] ?? FAMILY.sans;
    const place = transform ? ` transform="translate(${n1(x)} ${n1(y)}) ${escape(transform)}"` : ` x="${n1(x)}" y="${n1(y)}"`;
    const fit = squeezed ? ` textLength="${n1(max)}" lengthAdjust="spacingAndGlyphs"` : '';
    const gap = spacing ? ` letter-spacing="${n1(spacing)}"` : '';
    this.parts.push(`<text${place} text-anchor="middle" font-family="${escape(family)}" font-size="${n1(size)}" font-weight="${WEIGHT[face] ?? 800}"${gap} fill="${fill}"${fit}${attrText(attrs)}>${escape(str)}</text>`);
  }

  svg(margin = 5) {
    let [x0, y0, x1, y1] = this.box;
    if (x0 > x1) x0 = y0 = x1 = y1 = 0;
    const vb = `${n1(x0 - margin)} ${n1(y0 - margin)} ${n1(x1 - x0 + 2 * margin)} ${n1(y1 - y0 + 2 * margin)}`;
    const defs = this.defs.length ? `<defs>${this.defs.join('')}</defs>` : '';
    return `<svg xmlns="http://www.w3.org/2000/svg" viewBox="${vb}" aria-hidden="true">${defs}${this.parts.join('')}</svg>`;
  }
}

function stopText(stops) {
  let out = '';
  for (const [offset, colour, opacity] of stops) {
    const o = opacity === undefined ? '' : ` stop-opacity="${opacity}"`;
    out += `<stop offset="${offset}" stop-color="${colour}"${o}/>`;
  }
  return out;
}

function glyphPath(id, ox, oy, k, stretch) {
  const cmds = outline(id);
  const kx = k * stretch;
  let d = '';
  for (let i = 0; i < cmds.length; i += 2) {
    d += cmds[i];
    const nums = cmds[i + 1];
    for (let j = 0; j < nums.length; j += 2) {
      d += `${j ? ' ' : ''}${n2(ox + nums[j] * kx)} ${n2(oy + nums[j + 1] * k)}`;
    }
  }
  return d;
}
