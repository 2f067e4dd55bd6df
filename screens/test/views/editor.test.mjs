import { test } from 'node:test';
import assert from 'node:assert/strict';
import { knobRows, dialSize, safeRange } from '../../views/editor.js';

test('knob rows: four or fewer make one row, more make two with the first rounded up', () => {
  const cases = [[0, [0]], [1, [1]], [4, [4]], [5, [3, 2]], [6, [3, 3]], [7, [4, 3]], [9, [5, 4]], [12, [6, 6]]];
  for (const [count, rows] of cases) assert.deepEqual(knobRows(count), rows, String(count));
});

test('dial sizes follow the knob count', () => {
  const cases = [[0, 66], [1, 80], [2, 80], [3, 72], [4, 66], [5, 54], [9, 54]];
  for (const [count, size] of cases) assert.equal(dialSize(count), size, String(count));
});

test('a range given upside down keeps its control between the two ends; others pass unchanged', () => {
  const upside = { name: 'Odd', min: 80, max: 20, smin: 8, smax: 2 };
  assert.deepEqual(safeRange(upside), { name: 'Odd', min: 20, max: 80, smin: 2, smax: 8 });
  const empty = { name: 'Empty', min: 5, max: 5, smin: 0, smax: 0 };
  assert.equal(safeRange(empty), empty);
  const plain = { name: 'Plain', min: 0, max: 100, smin: 0, smax: 10 };
  assert.equal(safeRange(plain), plain);
});
