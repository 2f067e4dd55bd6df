import { test } from 'node:test';
import assert from 'node:assert/strict';
import { art, Sheet, registered } from '../../gear/art.js';
import { DESIGNS } from '../../gear/designs.js';
import { SHAPES, LAYOUTS, CAPS, plan, geometry, namePlaces, drawPedal } from '../../gear/pedal.js';
import { ornament, ORNAMENTS } from '../../gear/ornaments.js';
import { parseSvg, walk, checkReferences, sameButIds } from '../helpers/svgtree.mjs';

const ART_IDS = /art\d+/g;
const same = (text) => sameButIds(text, ART_IDS);
const STANDING = Object.keys(SHAPES).filter((s) => s !== 'treadle' && s !== 'minitreadle');
const PEDALS = Object.entries(DESIGNS).filter(([, [type]]) => type === 'pedal');

// Draws one pedal record under a name, the way the engine hands it over.
function drawn(name, record, labels = []) {
  const sheet = new Sheet(name);
  drawPedal(sheet, name, record, labels);
  return sheet.svg(5);
}

// Whether a point lies inside a convex polygon given clockwise or not.
function insidePolygon([x, y], poly) {
  let sign = 0;
  for (let i = 0; i < poly.length; i++) {
    const [x1, y1] = poly[i];
    const [x2, y2] = poly[(i + 1) % poly.length];
    const cross = (x2 - x1) * (y - y1) - (y2 - y1) * (x - x1);
    if (Math.abs(cross) < 1e-9) continue;
    if (sign === 0) sign = Math.sign(cross);
    else if (Math.sign(cross) !== sign) return false;
  }
  return true;
}

// The knobs' footprints on the face never overlap, and every one lies on
// the face: checked with plain circles against the face's own outline.
function checkFit(label, record, { onFace = true } = {}) {
  const { knobs, g } = plan(record, label);
  const faults = [];
  knobs.forEach((a, i) => {
    const ra = a.r * a.reach;
    for (let t = 0; t < 48 && onFace; t++) {
      const p = [a.u + ra * Math.cos((t * Math.PI) / 24), a.v + ra * Math.sin((t * Math.PI) / 24)];
      if (!insidePolygon(p, g.outline)) {
        faults.push(`${label}: knob ${i} leaves the face`);
        break;
      }
    }
    knobs.slice(i + 1).forEach((b, j) => {
      if (Math.hypot(a.u - b.u, a.v - b.v) < ra + b.r * b.reach) faults.push(`${label}: knobs ${i} and ${i + j + 1} overlap`);
    });
  });
  return faults;
}

test('every pedal design of the table gets its knobs fitted: none overlaps another, none leaves the face', () => {
  assert.ok(PEDALS.length > 0);
  const faults = [];
  for (const [name, [, record]] of PEDALS) {
    // A rocking pedal's knobs are placed by hand, some on the base's edge
    // as on the real ones; they still may not overlap.
    const rocking = record.s === 'treadle' || record.s === 'minitreadle';
    faults.push(...checkFit(name, record, { onFace: !rocking }));
  }
  assert.deepEqual(faults, []);
});

test('every layout fits on every standing shape, with the caps that take the most room', () => {
  const faults = [];
  for (const s of STANDING) {
    for (const k of Object.keys(LAYOUTS)) {
      for (const ks of ['blk', 'davies', 'chicken']) faults.push(...checkFit(`${s}/${k}/${ks}`, { s, c: '#3f7fd1', k, ks }));
    }
  }
  assert.deepEqual(faults, []);
});

test('knobs that would hide each other are moved apart or made smaller, and only as far as they must', () => {
  const six = plan({ s: 'mini', c: '#8a62c9', k: 'six', ks: 'chicken' });
  const W = SHAPES.mini[0];
  const layout = LAYOUTS.six.flat();
  assert.equal(six.knobs.length, 6);
  const changed = six.knobs.some((k, i) => k.r < layout[i][2] * W - 1e-9 || Math.abs(k.v - layout[i][1] * SHAPES.mini[1]) > 2);
  assert.ok(changed, 'six knobs on the narrow box cannot keep their layout');
  // The rows stay rows: the back three share a line, the front three another.
  assert.ok(six.knobs.slice(0, 3).every((k) => k.v === six.knobs[0].v));
  assert.ok(six.knobs.slice(3).every((k) => k.v === six.knobs[3].v));
  assert.ok(six.knobs[3].v > six.knobs[0].v);
  // Three knobs on a roomy box keep their size.
  const roomy = plan({ s: 'stomp', c: '#3f7fd1', k: 'row3' });
  roomy.knobs.forEach((k) => assert.equal(k.r, 0.12 * SHAPES.stomp[0]));
});

test('drawings are well-formed, every paint they use is defined, and one name always gives the same drawing', () => {
  const drawings = [
    ...PEDALS.map(([name]) => [name, () => art('overdrive', name, 0, ['Drive', 'Tone', 'Level'])]),
    ...STANDING.map((s) => [`shape ${s}`, () => drawn(`Test ${s}`, { s, c: '#d9c7a0', k: 'five', ks: 'fender', fin: 'sparkle', sw: [[0.5, 0.47]], screws: true, tags: [[0.5, 0.9, 'A & B', 5]] }, ['Level', 'Tone'])]),
    ...['gloss', 'matte', 'hammer', 'wood', 'metal'].map((fin) => [`finish ${fin}`, () => drawn('Finish', { s: 'big', c: '#2f9aa6', k: 'row4', fin, sl: 3 })]),
    ...['round', 'twin', 'boss', 'plate', 'arion', 'none'].map((f) => [`switch ${f}`, () => drawn('Switch', { s: 'wide', c: '#151517', k: 'two', f, word: 'WAH' })]),
  ];
  for (const [label, draw] of drawings) {
    const first = draw();
    const tree = parseSvg(first);
    assert.equal(tree.name, 'svg', label);
    assert.match(tree.attrs.viewBox, /^-?[\d.]+ -?[\d.]+ [\d.]+ [\d.]+$/, label);
    assert.deepEqual(checkReferences(tree), { ids: checkReferences(tree).ids, dupes: [], missing: [] }, label);
    const second = draw();
    assert.notEqual(first, second, `${label}: the page-wide ids move on`);
    assert.equal(same(first), same(second), label);
  }
});

test('the knob turns and the sparkles come from the name', () => {
  const record = { s: 'stomp', c: '#3f7fd1', k: 'row3', fin: 'sparkle' };
  assert.notEqual(same(drawn('One name', record)), same(drawn('Another name', record)));
});

test('names go under the knobs where they fit, and are left out where they do not', () => {
  const roomy = plan({ s: 'stomp', c: '#3f7fd1', k: 'row3' });
  const places = namePlaces(roomy.g, roomy.knobs, ['Drive', 'Tone', 'Level', 'Extra'], [...roomy.room]);
  assert.deepEqual(places.map((p) => [p.i, p.text]), [[0, 'DRIVE'], [1, 'TONE'], [2, 'LEVEL']]);
  for (const p of places) assert.ok(p.y > roomy.g.at(roomy.knobs[p.i].u, roomy.knobs[p.i].v)[1], 'under its knob');
  // Cut to nine characters; a name too wide for its place is left out
  // while its neighbours keep theirs.
  const crowded = plan({ s: 'stomp', c: '#3f7fd1', k: 'row4' });
  const named = namePlaces(crowded.g, crowded.knobs, ['Low', 'Presence boost', 'Mid', 'Hi'], [...crowded.room]);
  assert.deepEqual(named.map((p) => p.text), ['LOW', 'MID', 'HI']);
  const wide = plan({ s: 'slab', c: '#3f7fd1', k: 'row3' });
  assert.equal(namePlaces(wide.g, wide.knobs, ['Presence boost'], [])[0].text, 'PRESENCE ');
  // A name never runs into something kept free before it.
  const blocked = namePlaces(roomy.g, roomy.knobs, ['Drive'], [places[0].box]);
  assert.deepEqual(blocked, []);
});

test('the title: edo and sans are printed in capitals in the print face, other faces keep the name as it is', () => {
  const cases = [[undefined, 'print', 'BIG MUFFIN'], ['edo', 'print', 'BIG MUFFIN'], ['sans', 'print', 'BIG MUFFIN'], ['serif', 'serif', 'Big Muffin'], ['hand', 'hand', 'Big Muffin']];
  for (const [face, used, text] of cases) {
    const { title } = plan({ s: 'stomp', c: '#3f7fd1', t: face ? [0.57, 13, face] : undefined }, 'Big Muffin');
    assert.deepEqual([title.face, title.text], [used, text], String(face));
  }
  // On a plate's line the title moves into the middle of the plate.
  const plain = plan({ s: 'stomp', c: '#3f7fd1', t: [0.6, 12, 'edo'] }, 'X').title;
  const plated = plan({ s: 'stomp', c: '#3f7fd1', t: [0.6, 12, 'edo'], d: [['band', 0.5, 0.61, 0.9, 0.1]] }, 'X').title;
  assert.equal(Math.round((plated.y - plain.y) * 100) / 100, Math.round((0.84 * 0.01 * 134 + 0.34 * 12) * 100) / 100);
  assert.equal(plan({ s: 'mini', c: '#3f7fd1' }, 'X').title.size, 10);
});

test('the wedge stands taller at its far end; treadles carry no sockets, layout, footswitch or screws', () => {
  const wedge = geometry({ s: 'wedge' });
  assert.deepEqual([wedge.height(0), wedge.height(wedge.L)], [36, 14]);
  const sockets = (svg) => [...walk(parseSvg(svg))].filter((n) => n.name === 'ellipse' && n.attrs.rx === '2.2' && n.attrs.ry === '1.7').length;
  const chrome = (svg) => (svg.match(/stop-color="#c6ccd4"/g) ?? []).length;
  const screws = (svg) => (svg.match(/stop-color="#fbfcfd"/g) ?? []).length;
  const stomp = drawn('Box', { s: 'stomp', c: '#3f7fd1', k: 'row3', screws: true });
  assert.deepEqual([sockets(stomp), chrome(stomp) > 0, screws(stomp) > 0], [2, true, true]);
  for (const s of ['treadle', 'minitreadle']) {
    const wah = drawn('Wah', { s, c: '#17181b', k: 'six', screws: true, f: 'twin' });
    assert.deepEqual([sockets(wah), chrome(wah), screws(wah)], [0, 0, 0], s);
    assert.equal(plan({ s, c: '#17181b', k: 'six' }).knobs.length, 0, 'a treadle takes knobs by hand only');
  }
  const cry = plan(DESIGNS['Cry Wah'][1]);
  assert.equal(cry.knobs.length, 1);
  assert.equal(cry.cap, CAPS.blk);
  assert.equal(plan({ s: 'treadle', c: '#17181b', kp: [[1, 0.34, 0.08]] }).cap, CAPS.silver);
});

test('a model without a design is a stomp pedal in its family paint with three knobs in a row', () => {
  assert.ok(registered('pedal'));
  const svg = art('fuzz', 'A model from a newer list', 0, ['Fuzz', 'Tone', 'Level']);
  assert.ok(svg.includes('#b8452f'), 'the fuzz paint');
  assert.deepEqual(plan({ s: 'stomp', c: '#b8452f', k: 'row3' }).knobs.length, 3);
});

test('fields the drawer does not know are ignored; wrong values fall back to the defaults', () => {
  const record = { s: 'stomp', c: '#3f7fd1', k: 'row3' };
  const base = same(drawn('Odd', record));
  assert.equal(same(drawn('Odd', { ...record, zzz: 1, sparkles: 'lots', knobs: 99 })), base);
  assert.equal(same(drawn('Odd', { ...record, s: 'hexagon' })), base);
  assert.equal(same(drawn('Odd', { ...record, ks: 'velvet' })), base);
  assert.equal(same(drawn('Odd', { ...record, d: [['hologram', 0.5, 0.5], 'band', ['star', 'x', 0.5]] })), base);
  assert.equal(same(drawn('Odd', { ...record, c: 'red' })), same(drawn('Odd', { ...record, c: '#5b6b7f' })));
  assert.equal(plan({ ...record, k: undefined, kp: [[0.5, 0.2, 0.1], ['a', 0.3, 0.1], null, [0.3]] }).knobs.length, 1);
  for (const bad of [null, undefined, 'pedal', 42]) parseSvg(drawn('Odd', bad));
  // Names from the model list are text, never markup.
  const tree = parseSvg(drawn('<script>alert(1)</script>', record, ['<b>', '"&"']));
  assert.equal([...walk(tree)].some((n) => n.name === 'script' || n.name === 'b'), false);
});

test('every ornament draws inside its box on the face, with the design\'s colour', () => {
  const W = 100;
  const L = 100;
  for (const kind of ORNAMENTS) {
    const sheet = new Sheet(kind);
    ornament(sheet, [kind, 0.5, 0.5, 0.4, 0.2, '#123456', kind === 'digits' ? '42' : undefined],
      { W, L, place: (u, v) => [u, v], ink: '#ffffff', inkOn: () => '#ffffff' });
    assert.ok(sheet.parts.length > 0, kind);
    const [x0, y0, x1, y1] = sheet.box;
    // Strokes may stand out by half their width.
    assert.ok(x0 >= 30 - 2.5 && x1 <= 70 + 2.5 && y0 >= 40 - 2.5 && y1 <= 60 + 2.5, `${kind}: ${sheet.box.map((v) => v.toFixed(1))}`);
    const svg = sheet.svg();
    parseSvg(svg);
    if (!['meter', 'rocker', 'slide', 'yinyang', 'digits'].includes(kind) || kind === 'rocker') assert.ok(svg.includes('#123456'), kind);
  }
});
