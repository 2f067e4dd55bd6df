import { test } from 'node:test';
import assert from 'node:assert/strict';
import { DOMParser } from '@xmldom/xmldom';
import {
  Sheet, chance, mix, lit, dim, isDark, n1, runOf, ring, roundRect, hull, apart, flake, brushed, screw, escape,
} from '../../gear/art.js';
import { GLYPHS } from '../../gear/glyphs.js';

// The random source written out again with exact integers, to hold the
// engine's 32-bit arithmetic to the definition.
function reference(text, draws) {
  const M = 2n ** 32n;
  let h = 2166136261n;
  for (let i = 0; i < text.length; i++) h = ((h ^ BigInt(text.charCodeAt(i))) * 16777619n) % M;
  const out = [h];
  for (let i = 0; i < draws; i++) {
    h = ((h ^ (h >> 15n)) * 2246822507n) % M;
    h = ((h ^ (h >> 13n)) * 3266489909n) % M;
    h ^= h >> 16n;
    out.push(Number(h) / 2 ** 32);
  }
  return out;
}

test('the random source is FNV-1a seeded and repeats exactly for the same text', () => {
  for (const text of ['', 'Green Drive', 'Marshell 45+', 'Café 🎸', 'x'.repeat(300)]) {
    const [seed, ...numbers] = reference(text, 12);
    const next = chance(text);
    assert.equal(next.seed(), Number(seed), `seed of ${JSON.stringify(text)}`);
    assert.deepEqual(Array.from({ length: 12 }, next), numbers, `draws of ${JSON.stringify(text)}`);
  }
  assert.equal(chance('').seed(), 2166136261);
  const a = chance('Black Twin'), b = chance('Black Twin');
  for (let i = 0; i < 1000; i++) {
    const v = a();
    assert.equal(v, b());
    assert.ok(v >= 0 && v < 1);
  }
});

test('colours mix channel by channel, and darkness follows the weighted brightness', () => {
  assert.equal(mix('#000000', '#ffffff', 0.5), '#808080');
  assert.equal(mix('#102030', '#302010', 0.25), '#182028');
  assert.equal(lit('#3fa66a', 0), '#3fa66a');
  assert.equal(lit('#3fa66a', 1), '#ffffff');
  assert.equal(dim('#3fa66a', 0.5), '#205335');
  assert.equal(dim('#ABCDEF', 0), '#abcdef');
  for (const [c, dark] of [['#000000', true], ['#ffffff', false], ['#8f1f24', true], ['#d9c7a0', false], ['#808080', false], ['#7f7f7f', true], ['#0000ff', true]]) {
    assert.equal(isDark(c), dark, c);
  }
});

test('shape numbers are rounded to one place and written short', () => {
  for (const [v, text] of [[2, '2'], [2.5, '2.5'], [-0.3, '-0.3'], [0.04, '0'], [-0.04, '0'], [12.345, '12.3'], [1e-9, '0'], [99.96, '100']]) {
    assert.equal(n1(v), text, String(v));
  }
  const sheet = new Sheet('n');
  sheet.rect(0.04, 1.25, 10.06, 3.333, 2, '#111111');
  assert.match(sheet.parts[0], /x="0" y="1.3" width="10.1" height="3.3" rx="2"/);
});

test('the box grows with shapes but not with lettering or raw paths', () => {
  const sheet = new Sheet('box');
  sheet.rect(0, 0, 10, 10, 0, '#222222');
  sheet.text('Far Away', 500, 500, 40, '#ffffff', { face: 'sans' });
  sheet.text('Ünïcode far', -500, -500, 40, '#ffffff', { face: 'edo' });
  sheet.path('M-900 -900L900 900', 'none');
  const svg = sheet.svg(5);
  assert.match(svg, /viewBox="-5 -5 20 20"/);
  sheet.circle(30, 5, 2, '#333333');
  sheet.oval(-10, 0, 4, 3, '#333333');
  sheet.line([[0, 40], [5, 41]], '#000000', 1);
  assert.deepEqual(sheet.box, [-14, -3, 32, 41]);
});

test('a turned group turns its parts and the points it adds to the box', () => {
  const sheet = new Sheet('turn');
  sheet.turn(90, 0, 0, () => sheet.rect(0, 0, 10, 2, 0, '#444444'));
  assert.match(sheet.parts[0], /^<g transform="rotate\(90 0 0\)"><rect /);
  // (10, 2) turned a quarter round (0, 0) lands at (-2, 10).
  const [x0, y0, x1, y1] = sheet.box;
  assert.ok(Math.abs(x0 + 2) < 1e-9 && Math.abs(y0) < 1e-9 && Math.abs(x1) < 1e-9 && Math.abs(y1 - 10) < 1e-9, sheet.box.join(' '));
  // Outside the group points are taken as they are again.
  sheet.circle(50, 50, 1, '#000000');
  assert.equal(sheet.box[2], 51);
  // A drawer that fails inside a group leaves the sheet unturned.
  assert.throws(() => sheet.turn(45, 0, 0, () => { throw new Error('inside'); }));
  assert.deepEqual(sheet.turns, []);
});

test('definitions get page-wide ids from one counter, and a repeated definition is kept once per sheet', () => {
  const a = new Sheet('a'), b = new Sheet('b');
  const stops = [[0, '#ffffff'], [1, '#000000', 0.5]];
  const pa = a.lin(stops), pb = b.lin(stops);
  assert.notEqual(pa, pb);
  assert.equal(a.lin(stops), pa);
  assert.notEqual(a.lin(stops, 0, 0, 0, 1), pa);
  const [ia, ib] = [pa, pb].map((p) => Number(/^url\(#art(\d+)\)$/.exec(p)[1]));
  assert.ok(ib > ia);
  assert.match(a.defs[0], /<linearGradient id="art\d+" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="#ffffff"\/><stop offset="1" stop-color="#000000" stop-opacity="0.5"\/>/);
  assert.match(b.rad([[0, '#ff0000']]), /^url\(#art\d+\)$/);
  assert.match(b.defs[1], /<radialGradient id="art\d+" cx="0.5" cy="0.5" r="0.5">/);
});

test('the materials take their numbers from the sheet in a fixed order and count', () => {
  const counted = (draw) => {
    const sheet = new Sheet('Material');
    draw(sheet);
    const probe = chance('Material');
    let taken = 0;
    const next = sheet.rnd();
    while (probe() !== next) taken++;
    return taken;
  };
  assert.equal(counted((s) => flake(s)), 70 * 5);
  assert.equal(counted((s) => brushed(s)), 26 * 5);
  assert.equal(counted((s) => screw(s, 0, 0)), 1);
});

// The x coordinates of every outline point in a lettering path.
const xsOf = (part) => {
  const d = /d="([^"]*)"/.exec(part)[1];
  const nums = d.match(/-?[\d.]+/g).map(Number);
  return nums.filter((_, i) => i % 2 === 0);
};

test('lettering squeezed to a limit comes out exactly as wide as the limit, centred where it was', () => {
  // 'Marshell' in the hand face at size 23.8: 8 x 23.8 x 0.42 is about 80, over the limit of 60.
  const size = 80 / (8 * 0.42);
  const free = new Sheet('t'), squeezed = new Sheet('t');
  free.text('Marshell', 100, 50, size, '#ffffff', { face: 'hand' });
  squeezed.text('Marshell', 100, 50, size, '#ffffff', { face: 'hand', max: 60 });
  const run = runOf('hand', 'Marshell');
  const k = size / 1000;
  const natural = run[0] * k + GLYPHS.b.hand * size * 'Marshell'.length;
  const stretch = 60 / natural;
  // Every x moves towards the centre by the same stretch, so the advance of
  // the whole word, from start to end, is the limit.
  const [a, b] = [xsOf(free.parts[0]), xsOf(squeezed.parts[0])];
  assert.equal(a.length, b.length);
  a.forEach((x, i) => assert.ok(Math.abs((x - 100) * stretch - (b[i] - 100)) < 0.02, `${x} -> ${b[i]}`));
  // A limit the estimate keeps to leaves the text as the font sets it.
  const loose = new Sheet('t');
  loose.text('Marshell', 100, 50, size, '#ffffff', { face: 'hand', max: 81 });
  assert.equal(loose.parts[0], free.parts[0]);
  // A boldened face draws every glyph twice, a little apart.
  const contours = (id) => (GLYPHS.l[id].match(/M/g) ?? []).length;
  let once = 0;
  for (let g = 1; g < run.length; g += 3) once += contours(run[g]);
  assert.equal((free.parts[0].match(/M/g) ?? []).length, 2 * once);
});

test('a text without a pre-shaped run is put together from single characters, moved on by their advances', () => {
  const text = 'Qz Jx Wq';
  assert.equal(GLYPHS.t.sans[text], undefined);
  const run = runOf('sans', text);
  let advance = 0;
  const want = [0];
  [...text].forEach((ch, i) => {
    const one = GLYPHS.t.sans[ch];
    for (let g = 1; g < one.length; g += 3) want.push(one[g], one[g + 1] + advance, i);
    advance += one[0];
  });
  want[0] = advance;
  assert.deepEqual(run, want);
  const sheet = new Sheet('t');
  sheet.text(text, 0, 0, 10, '#000000');
  assert.match(sheet.parts[0], /^<path d="M/);
  // A pre-shaped run carries the font's own spacing, which letters put
  // side by side do not: Auditorium in the rough brush is kerned.
  const whole = GLYPHS.t.edo.Auditorium;
  const pieced = [0];
  [...'Auditorium'].forEach((ch, i) => {
    const one = GLYPHS.t.edo[ch];
    for (let g = 1; g < one.length; g += 3) pieced.push(one[g], one[g + 1] + pieced[0], i);
    pieced[0] += one[0];
  });
  assert.equal(runOf('edo', 'Auditorium'), whole);
  assert.notDeepEqual(whole, pieced);
});

test('characters outside a face are written as escaped SVG text in that face\'s families', () => {
  const sheet = new Sheet('t');
  const name = 'Café <b>"&\'</b>';
  sheet.text(name, 10, 20, 12, '#ffffff', { face: 'edo', max: 30 });
  const part = sheet.parts[0];
  assert.match(part, /^<text x="10" y="20" text-anchor="middle" font-family="Edo, 'Noto Sans', sans-serif" font-size="12" font-weight="400"/);
  assert.match(part, /textLength="30" lengthAdjust="spacingAndGlyphs"/);
  const doc = new DOMParser().parseFromString(sheet.svg(), 'image/svg+xml');
  const texts = doc.getElementsByTagName('text');
  assert.equal(texts.length, 1);
  assert.equal(texts[0].textContent, name);
  assert.equal(doc.getElementsByTagName('b').length, 0);
  // A face that has the characters draws them as outlines instead.
  const outlined = new Sheet('t');
  outlined.text('Cafe <b>"&\'</b>', 10, 20, 12, '#ffffff', { face: 'sans' });
  assert.match(outlined.parts[0], /^<path d="M[^"]+" fill="#ffffff"\/>$/);
});

test('characters XML cannot hold are dropped from text, and markup in attributes is escaped', () => {
  assert.equal(escape('a\u0000b\u0007c\ud800d\udc00e\ufffe\u{1f3b8}'), 'abcde\u{1f3b8}');
  const sheet = new Sheet('x');
  sheet.text('Bad\u0001 \ud83d name', 0, 0, 10, '#000000', { face: 'sans', attrs: { 'data-x': '"><script>' } });
  sheet.rect(0, 0, 1, 1, 0, '#000000', { 'data-y': '</svg>' });
  const svg = sheet.svg();
  const errors = [];
  const doc = new DOMParser({ onError: (level, msg) => errors.push(`${level}: ${msg}`) }).parseFromString(svg, 'image/svg+xml');
  assert.deepEqual(errors, []);
  assert.equal(doc.getElementsByTagName('script').length, 0);
  assert.equal(doc.getElementsByTagName('text')[0].textContent, 'Bad  name');
});

test('an italic asks for the face\'s italic outlines, and falls back to styled text where a face has none', () => {
  const upright = new Sheet('i'), italic = new Sheet('i'), none = new Sheet('i');
  upright.text('Jazz', 0, 0, 10, '#000000', { face: 'geo' });
  italic.text('Jazz', 0, 0, 10, '#000000', { face: 'geo', attrs: { 'font-style': 'italic' } });
  none.text('Jazz', 0, 0, 10, '#000000', { face: 'block', attrs: { 'font-style': 'italic' } });
  assert.notEqual(italic.parts[0], upright.parts[0]);
  assert.doesNotMatch(italic.parts[0], /font-style/);
  assert.match(none.parts[0], /^<text .*font-style="italic">Jazz<\/text>$/);
});

test('lettering with a transform is drawn about the origin and carried there', () => {
  const sheet = new Sheet('t');
  sheet.text('Twin', 40, 30, 10, '#000000', { face: 'round', transform: 'rotate(-8)' });
  assert.match(sheet.parts[0], / transform="translate\(40 30\) rotate\(-8\)"/);
  const xs = xsOf(sheet.parts[0]);
  assert.ok(Math.min(...xs) < 0 && Math.max(...xs) > 0, 'centred on 0');
});

test('geometry: rings, rounded rectangles, hulls and the clearance of outlines', () => {
  const r = ring(10, 20, 4, 2, 8);
  assert.equal(r.length, 8);
  assert.deepEqual(r[0], [14, 20]);
  assert.ok(Math.abs(r[2][0] - 10) < 1e-9 && Math.abs(r[2][1] - 22) < 1e-9);
  const rr = roundRect(0, 0, 20, 10, 3, 5);
  assert.equal(rr.length, 24);
  const near = (p, q) => Math.abs(p[0] - q[0]) < 1e-9 && Math.abs(p[1] - q[1]) < 1e-9;
  assert.ok(near(rr[0], [17, 0]), `starts at the top of the right-top corner: ${rr[0]}`);
  assert.ok(near(rr[5], [20, 3]));
  assert.ok(near(rr[23], [0, 3]) || near(rr[23], [3, 0]));
  const square = [[0, 0], [4, 0], [4, 4], [0, 4]];
  assert.deepEqual(hull([[2, 2], ...square, [1, 3], [4, 2]]).map(String).sort(), square.map(String).sort());
  const moved = (pts, dx, dy = 0) => pts.map(([x, y]) => [x + dx, y + dy]);
  const cases = [
    ['a clear gap', moved(square, 5), 0.3, true],
    ['touching', moved(square, 4), 0.3, true],
    ['touching, a gap wanted', moved(square, 4), -1.5, false],
    ['a gap of 2, a gap of 1.5 wanted', moved(square, 6), -1.5, true],
    ['overlapping a little, slack allowed', moved(square, 3.8), 0.3, true],
    ['overlapping', moved(square, 2, 2), 0.3, false],
    ['diagonal, apart along the slanted edge', [[5, 5], [9, 5], [5, 9]], 0, true],
    ['a triangle wound the other way, apart only along its own slanted edge', [[6, 3], [3, 6], [6, 6]], 0, true],
    ['the same triangle pushed over the corner', [[2, 5], [5, 2], [5, 5]], 0, false],
    ['the same triangle just touching the corner', [[3, 5], [5, 3], [5, 5]], 0, true],
  ];
  for (const [what, other, slack, want] of cases) {
    assert.equal(apart(square, other, slack), want, what);
    assert.equal(apart(other, square, slack), want, `${what}, the other way`);
  }
});

test('empty and blank lettering draws nothing and stays well-formed', () => {
  const sheet = new Sheet('blank');
  sheet.text('', 0, 0, 10, '#000000', { face: 'print', max: 20 });
  sheet.text('   ', 0, 0, 10, '#000000', { face: 'hand', max: 1 });
  assert.deepEqual(sheet.parts, []);
  sheet.text('', 0, 0, 10, '#000000', { face: 'edo', spacing: 2 });
  assert.ok(sheet.parts.every((p) => !/NaN|Infinity/.test(p)));
});
