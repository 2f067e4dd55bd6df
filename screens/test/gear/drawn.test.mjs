import { test } from 'node:test';
import assert from 'node:assert/strict';
import { drawing } from '../../gear/drawn.js';
import { art } from '../../gear/drawings.js';

const ids = (svg) => [...svg.matchAll(/id="([^"]+)"/g)].map((m) => m[1]);
const references = (svg) => [...svg.matchAll(/url\(#([^)]+)\)|href="#([^"]+)"/g)].map((m) => m[1] ?? m[2]);

test('a kept drawing is the engine\'s drawing, and every use has ids of its own that its references follow', () => {
  const cases = [
    ['overdrive', 'Green Drive', 0, ['Drive', 'Tone', 'Level']],
    ['crunch', 'Black Twin', 0, ['Gain', 'Bass']],
    ['cab', 'UK Lead 4x12', 0, []],
    ['ir', 'Empty slot 6', 5, []],
  ];
  for (const [kind, name, slot, labels] of cases) {
    const first = drawing(kind, name, slot, labels);
    const second = drawing(kind, name, slot, labels);
    const fresh = art(kind, name, slot, labels);
    const plain = (svg) => svg.replace(/\bart\d+(u\d+)?\b/g, 'ID');
    assert.equal(plain(first), plain(fresh), name);
    assert.equal(plain(second), plain(fresh), name);
    const [a, b] = [ids(first), ids(second)];
    assert.ok(a.length > 0, `${name} has definitions`);
    assert.equal(a.filter((id) => b.includes(id)).length, 0, `${name}: no id is shared`);
    for (const svg of [first, second]) {
      for (const ref of references(svg)) assert.ok(ids(svg).includes(ref), `${name}: #${ref} is defined in the same drawing`);
    }
  }
});
