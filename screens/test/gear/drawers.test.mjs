import { test } from 'node:test';
import assert from 'node:assert/strict';
import { art, Sheet } from '../../gear/art.js';
import { gearOf } from '../../gear/gear.js';
import { DESIGNS } from '../../gear/designs.js';
import { drawAmp } from '../../gear/amp.js';
import { drawCab, cabSize } from '../../gear/cab.js';
import { drawUnit } from '../../gear/unit.js';
import { drawBody } from '../../gear/instrument.js';
import '../../gear/own.js';
import { models, AWKWARD, parse } from '../helpers/drawing-cases.mjs';

const elements = (root, tag) => Array.from(root.getElementsByTagName(tag));
const num = (el, name) => Number(el.getAttribute(name));
// Definition ids come from one counter for the page; two drawings of one
// name differ only there.
const sameIds = (svg) => {
  const seen = new Map();
  return svg.replace(/art\d+/g, (id) => {
    if (!seen.has(id)) seen.set(id, `id${seen.size}`);
    return seen.get(id);
  });
};
const viewBox = (root) => root.getAttribute('viewBox').split(' ').map(Number);

function drawn(draw, name, record) {
  const sheet = new Sheet(name);
  draw(sheet, name, record, []);
  return sheet.svg(5);
}

// The speakers seen through the cloth: each is a group of the cloth's
// visibility whose first circle is the speaker's rim.
function speakers(root) {
  return elements(root, 'g').filter((g) => g.getAttribute('opacity') && !g.getAttribute('transform'))
    .map((g) => elements(g, 'circle')[0]).filter(Boolean)
    .map((c) => [num(c, 'cx'), num(c, 'cy'), num(c, 'r')]);
}

// The box's front: the rectangle at the origin with its corner radius of 7.
const front = (root, w, h) => elements(root, 'rect').find((r) => r.getAttribute('x') === '0' && r.getAttribute('y') === '0'
  && r.getAttribute('rx') === '7' && num(r, 'width') === w && num(r, 'height') === h);

const distinct = (values) => new Set(values.map((v) => Math.round(v))).size;

test('every model of the model list draws well-formed SVG, the same text each time', () => {
  const list = models();
  assert.ok(list.length > 200, `the model list holds ${list.length} models`);
  for (const [block, name] of list) {
    const kind = gearOf(block, name).kind;
    const first = art(kind, name, 0, ['Gain', 'Tone', 'Level']);
    const root = parse(first);
    const [, , w, h] = viewBox(root);
    assert.ok(w > 20 && h > 20, `${block} ${name}: view box ${w} x ${h}`);
    assert.equal(sameIds(art(kind, name, 0, ['Gain', 'Tone', 'Level'])), sameIds(first), `${block} ${name}`);
  }
});

test('the designs of every amplifier, cabinet, unit and instrument come out as that kind of object', () => {
  for (const [name, [type, record]] of Object.entries(DESIGNS)) {
    if (type === 'pedal') continue;
    const root = parse(art(type === 'body' ? 'body' : 'crunch', name));
    if (type === 'body') {
      // Lying turned, with the label level beside it.
      assert.equal(elements(root, 'g').filter((g) => /rotate\(38 62 116\)/.test(g.getAttribute('transform'))).length, 1, name);
      const label = elements(root, 'rect').find((r) => num(r, 'width') === 84 && num(r, 'height') === 14);
      assert.equal(label?.parentNode, root, `${name}: the name label stands outside the turned group`);
    } else if (type === 'cab') {
      const count = Number(cabSize(name).split('x')[0]);
      if (!record.hide) assert.equal(speakers(root).length, count, `${name} shows ${count} speakers`);
    } else if (type === 'amp') {
      // A head shows no speaker; a combo its own count unless hidden or covered.
      const shown = record.t === 'combo' && !record.hide && !record.cover ? Math.min(4, record.sp ?? 1) : 0;
      assert.equal(speakers(root).length, shown === 3 ? 2 : shown, name);
      const [w, h] = [record.w ?? (record.t === 'combo' ? 168 : 200), record.h ?? (record.t === 'combo' ? 142 : 90)];
      assert.ok(front(root, w, h), `${name}: a front of ${w} x ${h}`);
    } else {
      assert.ok(front(root, record.w ?? 220, record.h ?? 88), name);
    }
  }
});

test('a cabinet takes its box and its speakers from the size in its name', () => {
  const cases = [
    // name, front width x height, speakers, rows
    ['Ampage 8x10', 138, 236, 8, 4],
    ['UK Lead 4x12', 176, 178, 4, 2],
    ['Baseman 4x10', 160, 162, 4, 2],
    ['Jazz Twin 2x12', 204, 126, 2, 1],
    ['US Bass 2x10', 172, 112, 2, 1],
    ['Adam 1x15', 148, 146, 1, 1],
    ['Tweed Chap 1x8', 118, 118, 1, 1],
    ['Super Zep 1x6', 106, 112, 1, 1],
    ['Glacian 1x12', 138, 126, 1, 1],
    ['A cabinet without a size', 138, 126, 1, 1],
    ['Odd 3x9 box', 138, 126, 1, 1],
  ];
  for (const [name, w, h, count, rows] of cases) {
    const root = parse(drawn(drawCab, name, { c: '#141414', g: 'cloth #333333' }));
    const front = elements(root, 'rect').find((r) => r.getAttribute('x') === '0' && r.getAttribute('y') === '0' && r.getAttribute('rx') === '7');
    assert.deepEqual([num(front, 'width'), num(front, 'height')], [w, h], name);
    const seen = speakers(root);
    assert.equal(seen.length, count, `${name}: speakers`);
    assert.equal(distinct(seen.map(([, y]) => y)), rows, `${name}: rows`);
    for (const [x, y, r] of seen) assert.ok(x - r >= 11 && x + r <= w - 11 && y + r <= h - 11, `${name}: a speaker inside the grille`);
  }
  assert.equal(cabSize('Ampage 8x10'), '8x10');
  assert.equal(cabSize('Studio 18x10'), '1x12');
});

test('a cabinet with its badge in the corner moves the size label to the right', () => {
  const label = (lg) => {
    const root = parse(drawn(drawCab, 'Boutique 2x12', { c: '#141414', g: 'cloth #333333', lg }));
    const rect = elements(root, 'rect').find((r) => num(r, 'width') === 34 && num(r, 'height') === 9);
    return num(rect, 'x') + 17;
  };
  assert.equal(label('tag #111111 #ffffff top'), 204 / 2);
  assert.ok(label('bar #111111 #ffffff corner') > 204 * 0.75);
});

test('a combo shows its speakers side by side with two and two by two with four', () => {
  for (const [sp, cols, rows] of [[1, 1, 1], [2, 2, 1], [4, 2, 2]]) {
    const root = parse(drawn(drawAmp, 'Combo', { t: 'combo', c: '#17171a', p: 'top #0d0d0f #e8e8e8', g: 'silver #9ea4aa', sp, w: 212 }));
    const seen = speakers(root);
    assert.equal(seen.length, sp);
    assert.equal(distinct(seen.map(([x]) => x)), cols, `${sp} speakers: columns`);
    assert.equal(distinct(seen.map(([, y]) => y)), rows, `${sp} speakers: rows`);
  }
  // Behind a covered front or a hidden cloth no speaker shows.
  for (const more of [{ cover: true }, { hide: true }]) {
    const root = parse(drawn(drawAmp, 'Combo', { t: 'combo', c: '#17171a', p: 'top #0d0d0f #e8e8e8', g: 'cloth #333333', sp: 2, ...more }));
    assert.equal(speakers(root).length, 0, JSON.stringify(more));
  }
});

test('four inputs at the right with the jumper: the lead runs top-left to bottom-right and the lamp moves left', () => {
  const record = { t: 'head', c: '#151515', p: 'bottom #cba94e #1d1400', cover: true, in: 4, inAt: 'right', jumper: true, w: 206, lamp: '#ff3b30' };
  const root = parse(drawn(drawAmp, 'Plexi', record));
  const lead = elements(root, 'path').find((p) => /^M[\d.]+ [\d.]+Q/.test(p.getAttribute('d')) && p.getAttribute('stroke') === '#15161a');
  assert.ok(lead, 'the jumper lead is drawn');
  const [x0, y0, , , x1, y1] = lead.getAttribute('d').match(/[\d.]+/g).map(Number);
  assert.ok(x0 < x1 && y0 < y1, 'from the top-left socket to the bottom-right one');
  assert.ok(x0 > 206 * 0.8, 'at the right end of the panel');
  // The lamp's lens: the one circle painted with the lamp's radial gradient, radius 2.8.
  const lens = elements(root, 'circle').filter((c) => num(c, 'r') === 2.8);
  assert.equal(lens.length, 1);
  assert.ok(num(lens[0], 'cx') < 206 * 0.2, 'the lamp stands at the left end');
  // Without the jumper there is no lead.
  const plain = parse(drawn(drawAmp, 'Plexi', { ...record, jumper: false }));
  assert.equal(elements(plain, 'path').filter((p) => p.getAttribute('stroke') === '#15161a').length, 0);
});

test('a plain front without a panel colour is covering and one grille, with no knobs on the front', () => {
  const record = { t: 'combo', c: '#c9a35a', x: 'tweed', p: 'mid none #222222', g: 'cloth #4a2f1c', plain: true };
  const root = parse(drawn(drawAmp, 'Tweed', record));
  const grilles = elements(root, 'rect').filter((r) => r.getAttribute('fill') === '#4a2f1c');
  assert.equal(grilles.length, 1);
  assert.deepEqual(['x', 'y', 'width', 'height'].map((a) => num(grilles[0], a)), [16, 30, 168 - 32, 142 - 42]);
  // Knob marks are the round-capped strokes of the caps' mark colours.
  const marks = elements(root, 'path').filter((p) => p.getAttribute('stroke-linecap') === 'round' && /^M[^L]*L[^L]*$/.test(p.getAttribute('d')) && p.getAttribute('stroke') === '#ffffff');
  assert.equal(marks.length, 0);
  // With its top panel the same amplifier has its knobs on top.
  const top = parse(drawn(drawAmp, 'Tweed', { ...record, up: '#d9dce1', k: 'chicken', un: 3 }));
  const pointers = elements(top, 'path').filter((p) => p.getAttribute('stroke') === '#ffffff' && p.getAttribute('stroke-linecap') === 'round' && num(p, 'stroke-width') >= 0.8);
  assert.equal(pointers.length, 3);
});

test('a unit draws its parts in order and passes over a part it does not know', () => {
  const record = { w: 220, h: 88, c: '#1c1d20', parts: [
    ['face', 6, 6, 208, 76, '#2a2c30'], ['reel', 50, 40, 22, 0, '#b9bfc8'], ['reel', 170, 40, 22, 0, '#b9bfc8'],
    ['tape', 50, 62, 170, 62], ['hologram', 1, 2, 3, 4], ['toString'], ['screen', 90, 14, 40, 14, '#ff4b2e', '120'], ['ears'],
  ] };
  const root = parse(drawn(drawUnit, 'Tape deck', record));
  const tape = elements(root, 'path').filter((p) => p.getAttribute('stroke') === '#5a4632');
  assert.equal(tape.length, 1);
  const screen = elements(root, 'rect').find((r) => r.getAttribute('fill') === '#120606');
  assert.ok(screen, 'the screen is drawn after the unknown part');
  // Rack ears: four screws near the sides.
  const heads = elements(root, 'circle').filter((c) => /^url/.test(c.getAttribute('fill')) && num(c, 'r') === 2.4);
  assert.deepEqual(heads.map((c) => num(c, 'cx')).sort((a, b) => a - b), [4, 4, 216, 216]);
});

test('each instrument shape draws turned with its label level, the bass and mandolin with f-holes', () => {
  for (const shape of ['dreadnought', 'om', 'jumbo', 'cutaway', 'classical', 'mandolin', 'upright', 'no such shape']) {
    const root = parse(drawn(drawBody, shape, { shape, wood: '#c98a3e' }));
    const turned = elements(root, 'g').find((g) => g.getAttribute('transform') === 'rotate(38 62 116)');
    assert.ok(turned, shape);
    const fHoles = elements(turned, 'path').filter((p) => p.getAttribute('stroke') === '#120a05');
    const holes = elements(turned, 'circle').filter((c) => c.getAttribute('fill') === '#0c0806');
    const violin = shape === 'mandolin' || shape === 'upright';
    assert.equal(fHoles.length, violin ? 2 : 0, shape);
    assert.equal(holes.length, violin ? 0 : 1, shape);
    const label = elements(root, 'rect').find((r) => num(r, 'width') === 84);
    assert.equal(label.parentNode, root, shape);
    assert.equal(num(label, 'y'), shape === 'upright' ? 200 : 188);
  }
});

test('any name draws without an exception and reaches the SVG only as text', () => {
  const records = [
    [drawAmp, { t: 'head', c: '#151515', p: 'bottom #cba94e #1d1400', g: 'cloth #232323' }],
    [drawAmp, { t: 'combo', c: '#151515', p: 'top #cba94e #1d1400', g: 'cloth #232323', lg: 'bar #111111 #ffffff corner' }],
    [drawCab, { c: '#141414', g: 'cloth #333333' }],
    [drawCab, { c: '#141414', g: 'cloth #333333', logo: { font: 'hand' } }],
    [drawUnit, { parts: [['label', 100, 60, 12, 120]] }],
    [drawBody, { shape: 'om' }],
  ];
  for (const name of AWKWARD) {
    for (const [draw, record] of records) {
      const root = parse(drawn(draw, name, record));
      assert.equal(elements(root, 'script').length, 0, name);
      for (const text of elements(root, 'text')) assert.equal(elements(text, '*').length, 0, `${name}: text only`);
    }
  }
});

test('a record with slips in it draws a plainer picture, never NaN or an exception', () => {
  const cases = [
    [drawAmp, { t: 'head', c: 'red', p: 'sideways #12 ink', g: 'velvet notacolour', n: -3, rows: 0, sp: 3, in: 7, k: 'no such cap' }],
    [drawAmp, { t: 'head', c: '#151515', p: 'bottom #cba94e #1d1400', g: 'cloth #232323', in: 1e9, sw: 1e9, jacks: 1e9, n: 'six', k: 'constructor' }],
    [drawAmp, { t: 'combo', c: '#151515', p: 'top #cba94e #1d1400', g: 'cloth #232323', n: 1e6, rows: 1e6, up: '#d9dce1', un: Infinity, groups: [[5, 9]] }],
    [drawAmp, { t: 'combo' }],
    [drawCab, { c: '#12345', g: '' }],
    [drawUnit, { c: 'blue', parts: [['knobs', 10, 10, 3, 12, 'nope'], ['face'], []] }],
    [drawBody, { shape: 'banjo', wood: 'oak', strings: 99 }],
  ];
  for (const [draw, record] of cases) {
    const svg = drawn(draw, 'Slip', record);
    parse(svg);
    assert.doesNotMatch(svg, /NaN|undefined|Infinity/, JSON.stringify(record));
  }
});
