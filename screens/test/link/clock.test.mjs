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

test('with a longest step, a gap between readings longer than it counts as only that long', async () => {
  let monotonic = 0;
  const clock = patientClock(() => monotonic, { longestStep: 1000 });
  assert.equal(clock.now(), 0);
  monotonic = 900;
  assert.equal(clock.now(), 900, 'a short step counts whole');
  monotonic = 900 + 5000;
  assert.equal(clock.now(), 1900, 'the page did not run for 5 s: one second of it counts');
  monotonic += 100;
  assert.equal(clock.now(), 2000);
  // A stand-still is not counted twice: the gap it made is already its own.
  let end;
  const held = clock.during(new Promise((r) => { end = r; }));
  monotonic += 9000;
  assert.equal(clock.now(), 2000);
  end();
  await held;
  monotonic += 50;
  assert.equal(clock.now(), 2050);
});
