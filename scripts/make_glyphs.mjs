#!/usr/bin/env node
// Writes the drawings' glyph table, screens/gear/glyphs.js, from the lettering
// faces' font files (npm @fontsource/* packages). Each face's character set
// is shaped one character at a time, and every text the drawings write is
// shaped whole by fontkit, so kerning and ligatures are the font's own. The
// texts are found by drawing every model once and listening to the lettering.
//
//   node scripts/make_glyphs.mjs              rewrite screens/gear/glyphs.js
//   node scripts/make_glyphs.mjs --out FILE   write the table to FILE
//   node scripts/make_glyphs.mjs --check      exit 1 unless screens/gear/glyphs.js
//                                             is what this script makes
import { readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import * as fontkit from 'fontkit';

const root = join(dirname(fileURLToPath(import.meta.url)), '..');
const fonts = join(root, 'node_modules', '@fontsource');
export const TABLE = join(root, 'screens', 'gear', 'glyphs.js');

// Face -> [package, file]. Each stands in for the kind of lettering the face
// names: a plain sans, a rough brush (edo), a bold serif and its italic, a
// monospace, condensed screen print, a sign painter's hand, a brush script,
// a formal round hand, engraved plate capitals, a heavy slab, a geometric
// sans and its italic, and an impact block.
export const FONTS = {
  sans: ['noto-sans', 'noto-sans-latin-800-normal.woff'],
  edo: ['permanent-marker', 'permanent-marker-latin-400-normal.woff'],
  serif: ['noto-serif', 'noto-serif-latin-800-normal.woff'],
  'serif-i': ['noto-serif', 'noto-serif-latin-800-italic.woff'],
  mono: ['jetbrains-mono', 'jetbrains-mono-latin-800-normal.woff'],
  print: ['oswald', 'oswald-latin-700-normal.woff'],
  hand: ['yellowtail', 'yellowtail-latin-400-normal.woff'],
  brush: ['damion', 'damion-latin-400-normal.woff'],
  round: ['dancing-script', 'dancing-script-latin-700-normal.woff'],
  plate: ['cinzel', 'cinzel-latin-700-normal.woff'],
  slab: ['alfa-slab-one', 'alfa-slab-one-latin-400-normal.woff'],
  geo: ['jost', 'jost-latin-700-normal.woff'],
  'geo-i': ['jost', 'jost-latin-700-italic.woff'],
  block: ['anton', 'anton-latin-400-normal.woff'],
};

// Faces without a bold of their own are drawn twice, a little apart.
const BOLDEN = { hand: 0.026 };

const ASCII = Array.from({ length: 95 }, (_, i) => String.fromCharCode(32 + i));
const FULL = [...ASCII, '\u2026'];
const EDO = [' ', '!', "'", '-', '.', ...'0123456789', '?',
  ...'ABCDEFGHIJKLMNOPQRSTUVWXYZ', ...'abcdefghijklmnopqrstuvwxyz'];
export const charsOf = (face) => (face === 'edo' ? EDO : FULL);

const NO_LIGATURES = { liga: false, clig: false, dlig: false, hlig: false };

// Every text the drawings write, by face, in the two kinds: plain and spaced.
async function heardTexts() {
  const { hearLettering } = await import(pathToFileURL(join(root, 'screens', 'gear', 'art.js')).href);
  const { art } = await import(pathToFileURL(join(root, 'screens', 'gear', 'drawings.js')).href);
  const { DESIGNS } = await import(pathToFileURL(join(root, 'screens', 'gear', 'designs.js')).href);
  const { gearOf } = await import(pathToFileURL(join(root, 'screens', 'gear', 'gear.js')).href);
  const heard = { t: {}, n: {} };
  hearLettering((face, text, spaced) => {
    const table = heard[spaced ? 'n' : 't'];
    (table[face] ??= new Set()).add(text);
  });
  try {
    for (const name of Object.keys(DESIGNS)) art(gearOf('', name).kind, name);
    for (let slot = 0; slot < 10; slot++) {
      art('nam', `Empty slot ${slot + 1}`, slot);
      art('ir', `Empty slot ${slot + 1}`, slot);
    }
  } finally {
    hearLettering(null);
  }
  return heard;
}

// Outlines are made lighter without a visible change: at the sizes the
// drawings letter (under 40 units to the em of 1000) a point off a straight
// run by less than TOLERANCE font units (8 of the em of 1000) moves the
// outline by under a third of a drawing unit.
const TOLERANCE = 8;

const offLine = ([ax, ay], [px, py], [bx, by]) => {
  const len = Math.hypot(bx - ax, by - ay);
  if (len === 0) return Math.hypot(px - ax, py - ay);
  return Math.abs((bx - ax) * (ay - py) - (ax - px) * (by - ay)) / len;
};

// One contour's segments as [letter, ...points] (each point [x, y], the
// last point of a segment being where it ends), simplified.
function simplify(start, segments) {
  // A curve whose control points all lie on its chord is a line.
  let segs = segments.map((seg) => {
    if (seg[0] === 'L') return seg;
    const from = seg.prevEnd;
    const end = seg[seg.length - 1];
    const controls = seg.slice(1, -1);
    return controls.every((c) => offLine(from, c, end) < TOLERANCE) ? ['L', end] : seg;
  });
  // A corner between two lines that is hardly a corner is dropped.
  let changed = true;
  while (changed && segs.length > 2) {
    changed = false;
    const out = [];
    let prev = start;
    for (let i = 0; i < segs.length; i++) {
      const seg = segs[i], next = segs[i + 1];
      if (seg[0] === 'L' && next?.[0] === 'L' && offLine(prev, seg[1], next[1]) < TOLERANCE) {
        out.push(['L', next[1]]);
        prev = next[1];
        i++;
        changed = true;
        continue;
      }
      out.push(seg);
      prev = seg[seg.length - 1];
    }
    segs = out;
  }
  return segs;
}

function outlineOf(glyph, scale) {
  const pt = (args, i) => [Math.round(args[i] * scale), Math.round(-args[i + 1] * scale)];
  const contours = [];
  let current = null;
  let at = null;
  for (const { command, args } of glyph.path.commands) {
    if (command === 'moveTo') {
      current = { start: pt(args, 0), segs: [] };
      contours.push(current);
      at = current.start;
    } else if (command === 'closePath') {
      current.closed = true;
    } else {
      const letter = { lineTo: 'L', quadraticCurveTo: 'Q', bezierCurveTo: 'C' }[command];
      const seg = [letter];
      for (let i = 0; i < args.length; i += 2) seg.push(pt(args, i));
      seg.prevEnd = at;
      at = seg[seg.length - 1];
      current.segs.push(seg);
    }
  }
  let d = '';
  const nums = (points) => points.map(([x, y]) => `${x} ${y}`).join(' ').replace(/ -/g, '-');
  for (const { start, segs, closed } of contours) {
    const kept = simplify(start, segs);
    // A closing line back to the start is drawn by Z itself.
    const last = kept[kept.length - 1];
    if (closed && last?.[0] === 'L' && last[1][0] === start[0] && last[1][1] === start[1]) kept.pop();
    if (!kept.length) continue;
    d += `M${nums([start])}`;
    for (const seg of kept) d += seg[0] + nums(seg.slice(1));
    if (closed) d += 'Z';
  }
  return d;
}

export async function makeGlyphs() {
  const heard = await heardTexts();
  const outlines = [];
  const idOf = new Map(); // outline text -> glyph id, so equal outlines are kept once
  const table = { l: outlines, t: {}, n: {}, b: BOLDEN };

  for (const face of Object.keys(FONTS).sort()) {
    const [pkg, file] = FONTS[face];
    const font = fontkit.openSync(join(fonts, pkg, 'files', file));
    const scale = 1000 / font.unitsPerEm;
    const glyphId = (glyph) => {
      const d = outlineOf(glyph, scale);
      if (!d) return undefined; // a space draws nothing, it only moves on
      if (!idOf.has(d)) { idOf.set(d, outlines.length); outlines.push(d); }
      return idOf.get(d);
    };
    const shape = (text, features) => {
      // A face without its own ellipsis writes three full stops.
      const shaped = font.layout(text === '\u2026' && !font.hasGlyphForCodePoint(0x2026) ? '...' : text, features);
      const run = [0];
      let x = 0;
      let place = 0;
      shaped.glyphs.forEach((glyph, i) => {
        const pos = shaped.positions[i];
        const id = glyphId(glyph);
        if (id !== undefined) run.push(id, Math.round((x + pos.xOffset) * scale), text === '\u2026' ? 0 : place);
        x += pos.xAdvance;
        place += String.fromCodePoint(...glyph.codePoints).length;
      });
      run[0] = Math.round(x * scale);
      return run;
    };
    const chars = charsOf(face);
    const allowed = new Set(chars);
    const singles = {};
    for (const ch of chars) singles[ch] = shape(ch);
    const writes = (text) => text.length > 1 && [...text].every((ch) => allowed.has(ch));
    for (const text of [...(heard.t[face] ?? [])].filter(writes).sort()) singles[text] = shape(text);
    table.t[face] = singles;
    const spaced = [...(heard.n[face] ?? [])].filter(writes).sort();
    if (spaced.length) {
      table.n[face] = {};
      for (const text of spaced) table.n[face][text] = shape(text, NO_LIGATURES);
    }
  }
  return '// Generated by scripts/make_glyphs.mjs from the lettering faces; do not edit.\n'
    + `export const GLYPHS = ${JSON.stringify(table)};\n`;
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const args = process.argv.slice(2);
  const text = await makeGlyphs();
  if (args[0] === '--check') {
    if (readFileSync(TABLE, 'utf8') !== text) {
      console.error('screens/gear/glyphs.js is not what scripts/make_glyphs.mjs makes: run it and commit the table');
      process.exit(1);
    }
  } else {
    const out = args[0] === '--out' ? args[1] : TABLE;
    writeFileSync(out, text);
    console.log(`${out}: ${text.length} bytes`);
  }
}
