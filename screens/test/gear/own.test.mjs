import { test } from 'node:test';
import assert from 'node:assert/strict';
import { art, hearLettering } from '../../gear/art.js';
import { LOOKS, OWN, lookOf, cut, capturePedal, irBar } from '../../gear/own.js';
import '../../gear/amp.js';
import { CAPTURES, AWKWARD, parse } from '../helpers/drawing-cases.mjs';

const elements = (root, tag) => Array.from(root.getElementsByTagName(tag));
const width = (svg) => Number(parse(svg).getAttribute('viewBox').split(' ')[2]);
const sameIds = (svg) => svg.replace(/art\d+/g, 'art');

test('an amplifier capture takes the look of the first pattern its name matches', () => {
  const wanted = new Set(LOOKS.keys());
  for (const [name, index] of CAPTURES) {
    assert.equal(lookOf(name, 6).index, index, `"${name}"`);
    wanted.delete(index);
  }
  assert.deepEqual([...wanted], [], 'every pattern has a name of its own in the table');
});

test('the looks the examples name: the nineties, eighties, purple plexi and plexi heads; twin before Fender', () => {
  const nineties = lookOf('JCM 900', 7).record;
  assert.equal(nineties.pt, '900|HI GAIN');
  assert.equal(lookOf('JCM800', 7).record.pt, '800|LEAD SERIES');
  assert.ok(['#2b1739', '#35194a'].includes(lookOf('marshall 45', 7).record.c));
  assert.equal(lookOf('marshall 45', 5).record.c, '#2b1739');
  assert.equal(lookOf('marshall 45', 6).record.c, '#35194a');
  const plexi = lookOf('Plexi 1959', 7).record;
  assert.deepEqual([plexi.t, plexi.p, plexi.cover, plexi.in, plexi.inAt], ['head', 'bottom #cba94e #1d1400', true, 4, 'right']);
  assert.equal(lookOf('my 900 rig', 7).record.pt, '900|HI GAIN');
  assert.equal(lookOf('Studio 1900', 7).index, -1);
  const twin = lookOf('Fender Twin', 7).record;
  assert.deepEqual([twin.t, twin.sp], ['combo', 2]);
  assert.equal(lookOf('Fender Deluxe', 7).record.sp, 1);
  assert.equal(lookOf('Champion 20', 7).index, -1);
});

test('the variant picks colours and cloths, so one family\'s captures tell apart', () => {
  const plexi = [5, 6, 7, 8, 9].map((slot) => lookOf('Plexi', slot).record);
  assert.deepEqual(plexi.map((r) => r.c), ['#151515', '#151515', '#151515', '#8b1c1c', '#2f5b3b']);
  assert.equal(new Set(plexi.map((r) => r.pp)).size, 4);
  const chime = [5, 6, 7].map((slot) => lookOf('AC30', slot).record);
  assert.deepEqual(chime.map((r) => r.g), ['vox #4a1c1f', 'vox #3b2417', 'vox #2b1a17']);
  assert.deepEqual(chime.map((r) => r.brow[1]), ['#0f0f10', '#2a1a10', '#0f0f10']);
  const own = [5, 6, 7, 8, 9].map((slot) => lookOf('Roundabout', slot).record);
  assert.deepEqual(own.map((r) => r.c), OWN.slice(5));
  assert.equal(new Set(own.map((r) => r.g)).size, 5);
  for (const slot of [5, 9]) assert.equal(lookOf('anything', slot).record.tag, `NAM ${slot + 1}`);
});

test('captures in the first five slots are pedals whatever their names say; the others are amplifiers', () => {
  for (const name of ['JCM 900', 'Fender Twin', 'Roundabout', '']) {
    for (const slot of [0, 1, 2, 3, 4]) assert.ok(width(art('nam', name, slot)) < 130, `"${name}" in slot ${slot} is a pedal`);
    for (const slot of [5, 6, 7, 8, 9]) assert.ok(width(art('nam', name, slot)) > 160, `"${name}" in slot ${slot} is an amplifier`);
  }
  const layouts = [0, 1, 2, 3, 4].map((slot) => capturePedal(slot).k);
  assert.deepEqual(layouts, ['row3', 'two', 'four', 'tri', 'five']);
  assert.deepEqual([0, 1, 2, 3, 4, 5, 6, 7, 8, 9].map((slot) => capturePedal(slot).d[1][0]),
    ['wave', 'wave', 'zig', 'zig', 'square', 'square', 'waves', 'waves', 'dots', 'dots']);
  assert.deepEqual([0, 1].map((slot) => capturePedal(slot).fin), ['gloss', 'sparkle']);
});

test('a capture\'s name is cut after 18 characters, an impulse response\'s after 20', () => {
  const cases = [
    // name, on a capture, on an impulse response
    ['a'.repeat(18), 'a'.repeat(18), 'a'.repeat(18)],
    ['b'.repeat(19), `${'b'.repeat(17)}\u2026`, 'b'.repeat(19)],
    ['c'.repeat(21), `${'c'.repeat(17)}\u2026`, `${'c'.repeat(19)}\u2026`],
    ['\u00e9'.repeat(19), `${'\u00e9'.repeat(17)}\u2026`, '\u00e9'.repeat(19)],
    ['\ud83c\udfb8'.repeat(19), `${'\ud83c\udfb8'.repeat(17)}\u2026`, '\ud83c\udfb8'.repeat(19)],
    ['', '', ''],
  ];
  for (const [name, capture, impulse] of cases) {
    assert.equal(cut(name, 17, 18), capture);
    assert.equal(cut(name, 19, 20), impulse);
  }
  // Written as text (the accents are outside the lettering's glyphs), the cut shows in the drawing.
  const name = 'Crème brûlée rig 12';
  const texts = (svg) => elements(parse(svg), 'text').map((t) => t.textContent);
  assert.ok(texts(art('nam', name, 7)).includes('Crème brûlée rig \u2026'));
  assert.ok(texts(art('ir', name, 2)).includes(name));
});

// The bars of an impulse response: their half heights, left to right.
const bars = (svg) => elements(parse(svg), 'rect')
  .filter((r) => r.getAttribute('fill') === '#fdb813' && r.getAttribute('width') === '1.7')
  .map((r) => Number(r.getAttribute('height')) / 2);

test('an impulse response decays more slowly in a higher slot, and the same name and slot give the same bars', () => {
  const low = bars(art('ir', 'Room IR', 0));
  const high = bars(art('ir', 'Room IR', 9));
  assert.equal(low.length, 40);
  assert.equal(high.length, 40);
  for (const i of [0, 39]) {
    assert.ok(low[i] <= irBar(i, 0, 1) + 0.1 && low[i] >= irBar(i, 0, 0) - 0.1, `slot 0 bar ${i}`);
    assert.ok(high[i] <= irBar(i, 9, 1) + 0.1 && high[i] >= irBar(i, 9, 0) - 0.1, `slot 9 bar ${i}`);
  }
  const tail = (list) => list.slice(20).reduce((a, b) => a + b, 0);
  assert.ok(tail(high) > 4 * tail(low), 'the later half of the response stands taller in slot 9');
  assert.deepEqual(bars(art('ir', 'Room IR', 4)), bars(art('ir', 'Room IR', 4)));
  assert.notDeepEqual(bars(art('ir', 'Room IR', 4)), bars(art('ir', 'Hall IR', 4)));
});

test('every capture name of the table and every awkward name draws well-formed SVG, the same each time, as text only', () => {
  const names = [...CAPTURES.map(([name]) => name), ...AWKWARD];
  for (const name of names) {
    for (const [kind, slot] of [['nam', 0], ['nam', 3], ['nam', 5], ['nam', 9], ['ir', 0], ['ir', 9]]) {
      const svg = art(kind, name, slot);
      const root = parse(svg);
      assert.equal(elements(root, 'script').length, 0, name);
      for (const text of elements(root, 'text')) assert.equal(elements(text, '*').length, 0, `${name}: text only`);
      assert.equal(sameIds(art(kind, name, slot)), sameIds(svg), `"${name}" ${kind} ${slot}`);
    }
  }
  // A slot number out of range draws as the first slot rather than failing.
  assert.equal(sameIds(art('ir', 'x', -3)), sameIds(art('ir', 'x', 0)));
});

// Every text a drawing letters, in order.
function lettered(kind, name, slot) {
  const texts = [];
  hearLettering((face, text) => texts.push(text));
  try { art(kind, name, slot); } finally { hearLettering(null); }
  return texts;
}

test('a capture letters its own cut name and its slot, never a maker\'s name it does not hold', () => {
  for (const [name] of CAPTURES) {
    const shown = cut(name, 17, 18);
    const amp = lettered('nam', name, 7);
    assert.ok(amp.includes(shown), `"${name}": ${JSON.stringify(amp)}`);
    assert.ok(amp.includes('NAM 8'));
    for (const maker of ['Marshell', 'Marshall', 'Fender', 'Vox', 'Mesa']) {
      if (!name.includes(maker)) assert.ok(!amp.some((t) => t.includes(maker)), `"${name}" letters ${maker}`);
    }
  }
  // A pedal capture: the name (printed in capitals on the face) and its slot,
  // and no names under its knobs.
  const pedal = lettered('nam', 'Clean Boost', 3);
  assert.deepEqual(pedal.filter((t) => !/clean boost/i.test(t)), ['NAM 4']);
  // An impulse response: its name and its slot.
  assert.deepEqual(lettered('ir', 'Room', 4), ['Room', 'IR 5']);
});
