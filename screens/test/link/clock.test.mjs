import { test } from 'node:test';
import assert from 'node:assert/strict';
import { patientClock } from '../../link/clock.js';

test('the patient clock reads the first send\'s start while sends overlap, then resumes from there', async () => {
  let monotonic = 10;
  const clock = patientClock(() => monotonic);
  assert.equal(clock.now(), 10);
  let endFirst, failSecond;
  const first = clock.during(new Promise((r) => { endFirst = r; }));
  monotonic = 40;
  const second = clock.during(new Promise((_, r) => { failSecond = r; }));
  monotonic = 1000;
  assert.equal(clock.now(), 10);
  endFirst('ok');
  assert.equal(await first, 'ok');
  assert.equal(clock.now(), 10, 'the second send still holds it');
  failSecond(new Error('gone'));
  await assert.rejects(second, /gone/);
  assert.equal(clock.now(), 10);
  monotonic = 1005;
  assert.equal(clock.now(), 15);
  // A second stand-still adds to the first.
  const third = clock.during(Promise.resolve());
  monotonic = 1100;
  await third;
  assert.equal(clock.now(), 15);
});
