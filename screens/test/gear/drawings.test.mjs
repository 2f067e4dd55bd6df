import { test } from 'node:test';
import assert from 'node:assert/strict';
import { DOMParser } from '@xmldom/xmldom';
import { art, PAINT } from '../../gear/drawings.js';
import { register, drawerOf } from '../../gear/art.js';
import { DESIGNS } from '../../gear/designs.js';
import { gearOf } from '../../gear/gear.js';

const SVG_NS = 'http://www.w3.org/2000/svg';

// Parses one drawing with a real XML parser, failing on any error or warning.
function parse(svg, what) {
  const problems = [];
  const doc = new DOMParser({ onError: (level, message) => problems.push(`${level}: ${message}`) })
    .parseFromString(svg, 'image/svg+xml');
  assert.deepEqual(problems, [], `${what} is well-formed`);
  const root = doc.documentElement;
  assert.equal(root.localName, 'svg', what);
  assert.equal(root.namespaceURI, SVG_NS, what);
  return doc;
}

const viewBox = (doc) => doc.documentElement.getAttribute('viewBox').split(' ').map(Number);

// The same drawing with its definition ids numbered from 1 in order of
// appearance: what is left must not change from one drawing to the next.
const renumbered = (svg) => {
  const ids = new Map();
  return svg.replace(/art\d+/g, (id) => {
    if (!ids.has(id)) ids.set(id, `art${ids.size + 1}`);
    return ids.get(id);
  });
};

const every = Object.keys(DESIGNS).map((name) => [gearOf('', name).kind, name]);
const users = [];
for (let slot = 0; slot < 10; slot++) {
  users.push(['nam', slot < 5 ? `My pedal clone ${slot}` : `Amp capture ${slot}`, slot], ['ir', `Cab IR ${slot}`, slot], ['nam', `Empty slot ${slot + 1}`, slot]);
}

test('every model and every user slot is drawn as well-formed SVG with a real box, the same each time', () => {
  for (const [kind, name, slot = 0] of [...every, ...users]) {
    const what = `${kind} ${name} ${slot}`;
    const first = art(kind, name, slot);
    const doc = parse(first, what);
    const [, , w, h] = viewBox(doc);
    assert.ok(w > 10 && h > 10 && Number.isFinite(w) && Number.isFinite(h), `${what}: box ${w} x ${h}`);
    assert.doesNotMatch(first, /NaN|undefined|Infinity|\[object/, what);
    assert.equal(doc.documentElement.getAttribute('aria-hidden'), 'true');
    assert.equal(renumbered(art(kind, name, slot)), renumbered(first), `${what} repeats`);
  }
});

test('drawing leaves the designs as they were, so records shared by several models stay true', () => {
  const before = JSON.stringify(DESIGNS);
  for (const [kind, name] of every) art(kind, name, 0, ['Gain', 'Bass', 'Middle', 'Treble', 'Level']);
  assert.equal(JSON.stringify(DESIGNS), before);
});

test('every model is lettered in outlines: no drawing of the pedal\'s own models needs a font', () => {
  for (const [kind, name] of every) assert.doesNotMatch(art(kind, name), /<text/, name);
});

test('no two models share a drawing', () => {
  const seen = new Map();
  for (const [kind, name] of every) {
    const svg = renumbered(art(kind, name));
    assert.equal(seen.get(svg), undefined, `${name} is drawn like ${seen.get(svg)}`);
    seen.set(svg, name);
  }
});

test('all drawings on one page share no definition id, and each refers only to its own', () => {
  const defined = new Set();
  for (const [kind, name, slot = 0] of [...every, ...users]) {
    const svg = art(kind, name, slot);
    const own = new Set([...svg.matchAll(/ id="([^"]+)"/g)].map((m) => m[1]));
    for (const id of own) {
      assert.equal(defined.has(id), false, `${name} defines ${id} again`);
      defined.add(id);
    }
    for (const [, id] of svg.matchAll(/url\(#([^)]+)\)/g)) assert.ok(own.has(id), `${name} uses ${id} from elsewhere`);
  }
});

test('a name without a design is drawn as a pedal in its family paint, never refused', () => {
  for (const [kind, paint] of [['crunch', PAINT.crunch], ['delay', PAINT.delay], ['cab', '#5b6b7f'], ['body', '#5b6b7f'], ['nonsense', '#5b6b7f']]) {
    const svg = art(kind, 'Model From A Newer List', 0, ['Gain', 'Tone', 'Level']);
    parse(svg, kind);
    assert.match(svg, new RegExp(`stop-color="${paint}"`), `${kind} in ${paint}`);
  }
});

test('names from the player or the model list never reach the drawing as markup', () => {
  const names = ['<script>alert(1)</script>', 'Amp "quoted" & <b>bold</b>', 'Ünïcödé ✓ <i>', 'ctl\u0001\u0008 \ud800 name', ']]><!--'];
  for (const name of names) {
    for (const [kind, slot] of [['synth', 0], ['nam', 2], ['nam', 7], ['ir', 4], ['crunch', 0]]) {
      const svg = art(kind, name, slot);
      const doc = parse(svg, `${kind} ${JSON.stringify(name)}`);
      for (const tag of ['script', 'b', 'i']) assert.equal(doc.getElementsByTagName(tag).length, 0, `${tag} in ${name}`);
      for (const text of [...doc.getElementsByTagName('text')]) assert.equal(text.getElementsByTagName('*').length, 0);
    }
  }
});

test('a design type whose drawer is not loaded yet gets the plain family drawing; a registered drawer is used', () => {
  const calls = [];
  const before = drawerOf('unit');
  const plain = art('delay', 'Mag Eko');
  register('unit', (sheet, name, record, labels) => {
    calls.push([name, record.w, labels]);
    sheet.rect(0, 0, record.w, record.h, 0, '#123456');
  });
  try {
    const svg = art('delay', 'Mag Eko', 0, ['Time']);
    assert.deepEqual(calls, [['Mag Eko', 236, ['Time']]]);
    assert.match(svg, /viewBox="-5 -5 246 128"/);
    assert.notEqual(renumbered(svg), renumbered(plain));
  } finally {
    register('unit', before);
  }
  parse(art('delay', 'Mag Eko'), 'unit drawn again');
});
