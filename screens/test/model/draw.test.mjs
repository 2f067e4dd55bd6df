import { test } from 'node:test';
import assert from 'node:assert/strict';
import { VIEWS, draw, release, hold, RELEASE_DELAY } from '../../model/draw.js';
import { S } from '../../model/state.js';

test('while a control is held, views wait; 60 ms after release each pending view draws once, in order', () => {
  const drawn = [];
  for (const key of ['head', 'list', 'chain']) VIEWS[key] = () => drawn.push(key);
  const control = new EventTarget();
  hold(control);
  control.dispatchEvent(new Event('pointerdown'));
  assert.equal(S.holding, true);
  draw('head', 'list');
  draw('head', 'chain');
  assert.deepEqual(drawn, []);
  const later = [];
  release((run, ms) => later.push([run, ms]));
  assert.equal(later.length, 1);
  assert.equal(later[0][1], RELEASE_DELAY);
  assert.deepEqual(drawn, []);
  later[0][0]();
  assert.deepEqual(drawn, ['head', 'list', 'chain']);
  draw('list');
  assert.deepEqual(drawn, ['head', 'list', 'chain', 'list']);
});

test('a view that asks for drawing while drawing is drawn after, not inside', () => {
  const order = [];
  VIEWS.outer = () => {
    order.push('outer start');
    draw('inner');
    order.push('outer end');
  };
  VIEWS.inner = () => order.push('inner');
  draw('outer');
  assert.deepEqual(order, ['outer start', 'outer end', 'inner']);
});

test('releasing the pointer without a held control schedules nothing', () => {
  S.holding = false;
  let scheduled = 0;
  release(() => scheduled++);
  assert.equal(scheduled, 0);
});
