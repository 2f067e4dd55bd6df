import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  spanOf, shownOf, typedRaw, wheelChange, dragged, railValue, zeroOf, angleOf, arcPath, pointAt,
  AMP_SCALE, onNumber, railBox, clampRaw, scaleMarks, ampScale, keyed,
} from '../../controls/knob.js';

const tenth = { name: 'Gain', min: 0, max: 100, smin: 0, smax: 10 };
const eq = { name: 'Low', min: 0, max: 48, smin: -12, smax: 12 };
const bpm = { name: 'BPM', min: 40, max: 250, smin: 40, smax: 250 };
const volume = { name: 'VOLUME', min: 0, max: 99, smin: 0, smax: 99 };
const flat = { name: 'Fixed', min: 5, max: 5, smin: 5, smax: 5 };
const notes = { name: 'Time', min: 0, max: 2, smin: 0, smax: 2, labels: ['1/4', '1/8', '1/16', 'beyond max'] };

test('the shown value: one decimal for fractional steps, whole numbers otherwise, labels never past max', () => {
  const cases = [
    [tenth, 73, '7.3'],
    [tenth, 0, '0.0'],
    [tenth, 100, '10.0'],
    [eq, 19, '-2.5'],
    [eq, 24, '0.0'],
    [eq, 0, '-12.0'],
    [bpm, 40, '40'],
    [bpm, 121, '121'],
    [volume, 99, '99'],
    [{ min: 0, max: 3, smin: 0, smax: 1 }, 1, '0.3'],
    [{ min: 0, max: 2000, smin: 0, smax: 2001 }, 10, '10'],
    [{ min: 0, max: 1000, smin: 0, smax: 1002 }, 500, '501.0'],
    [flat, 5, '5'],
    [notes, 1, '1/8'],
    [notes, 3, '1/16'],
    [notes, 9, '1/16'],
  ];
  for (const [param, raw, shown] of cases) assert.equal(shownOf(param, raw), shown, `${JSON.stringify(param)} at ${raw}`);
});

test('a parameter whose min equals its max spans 1 and never moves', () => {
  assert.equal(spanOf(flat), 1);
  assert.equal(spanOf(bpm), 210);
  assert.equal(dragged(flat, 5, 400, false), 5);
  assert.equal(clampRaw(flat, 9), 5);
  assert.equal(typedRaw(flat, '7'), 5);
  assert.equal(railValue(flat, 90, 96, 0, -48), 5);
});

test('typed text with a point or a comma maps back to raw; text that is no number leaves the value', () => {
  const cases = [
    [eq, '2,5', 29],
    [eq, '2.5', 29],
    [eq, ' -12 ', 0],
    [eq, '-2,5', 19],
    [eq, '99', 48],
    [eq, '-99', 0],
    [eq, '0.2', 24],
    [tenth, '7.34', 73],
    [tenth, '7,36', 74],
    [bpm, '120', 120],
    [bpm, '20', 40],
    [flat, '5', 5],
    [eq, '', null],
    [eq, '   ', null],
    [eq, 'abc', null],
    [eq, '2,5,1', null],
    [eq, 'Infinity', null],
    [eq, '1e400', null],
  ];
  for (const [param, text, raw] of cases) assert.equal(typedRaw(param, text), raw, `${JSON.stringify(text)}`);
});

test('the wheel moves by the larger of 1 and a hundredth of the span, down when turned toward the user', () => {
  const cases = [
    [{ min: 0, max: 1000 }, 120, -10],
    [{ min: 0, max: 1000 }, -120, 10],
    [{ min: 0, max: 40 }, 120, -1],
    [{ min: 0, max: 40 }, -3, 1],
    [bpm, -1, 2],
    [{ min: 0, max: 149 }, 1, -1],
    [{ min: 0, max: 150 }, 1, -2],
  ];
  for (const [param, delta, change] of cases) assert.equal(wheelChange(param, delta), change, `${param.max} ${delta}`);
});

test('a knob dragged 160 pixels crosses the whole span, a fifth of it with Shift; down lowers it', () => {
  assert.equal(dragged(tenth, 0, 160, false), 100);
  assert.equal(dragged(tenth, 0, 160, true), 20);
  assert.equal(dragged(bpm, 40, 160, false), 250);
  assert.equal(dragged(bpm, 40, 160, true), 82);
  assert.equal(dragged(tenth, 50, -40, false), 25);
  assert.equal(dragged(tenth, 50, -400, false), 0);
  assert.equal(dragged(tenth, 50, 1, false), 51);
  assert.equal(dragged(tenth, 50, 1, true), 50);
});

test('a slider takes the pointer along its own direction', () => {
  // Upright (90): above the centre is more. Across (0): right is more.
  // Slanted (45): toward the top right is more.
  const cases = [
    [90, 0, 0, 50],
    [90, 0, -48, 100],
    [90, 0, 48, 0],
    [90, 30, -24, 75],
    [0, 24, 0, 75],
    [0, -48, 0, 0],
    [0, 0, -40, 50],
    [45, 48 * Math.SQRT1_2, -48 * Math.SQRT1_2, 100],
    [45, -24 * Math.SQRT1_2, 24 * Math.SQRT1_2, 25],
    [90, 0, -500, 100],
  ];
  for (const [angle, dx, dy, raw] of cases) assert.equal(railValue(tenth, angle, 96, dx, dy), raw, `${angle}° ${dx},${dy}`);
});

test("a slider's box follows its angle; the zero mark stands only where the shown range cuts and boosts", () => {
  assert.deepEqual(railBox(90, 96), [36, 132]);
  assert.deepEqual(railBox(0, 200), [236, 36]);
  assert.deepEqual(railBox(45, 96), [104, 104]);
  assert.equal(zeroOf(eq), 0.5);
  assert.equal(zeroOf({ smin: -6, smax: 18 }), 0.25);
  assert.equal(zeroOf(tenth), 0);
  assert.equal(zeroOf({ smin: -10, smax: 0 }), 0);
});

test("the knob's pointer sweeps from -2.36 to 2.36 radians; the lit arc goes the long way past half", () => {
  assert.equal(angleOf(tenth, 0), -2.36);
  assert.equal(angleOf(tenth, 100), 2.36);
  assert.ok(Math.abs(angleOf(tenth, 50)) < 1e-9);
  assert.equal(angleOf(tenth, 500), 2.36);
  assert.deepEqual(pointAt(0, 40), [50, 10]);
  assert.deepEqual(pointAt(Math.PI / 2, 40), [90, 50]);
  assert.match(arcPath(-2.36, 0, 40), /^M \S+ \S+ A 40 40 0 0 1 50 10$/);
  assert.match(arcPath(-2.36, 2.36, 40), / 0 1 1 /);
});

test('the amplifier scale prints 0 to 10 with ticks from radius 32 to 37 and numbers at 43.5, half a unit low', () => {
  assert.deepEqual(AMP_SCALE.map(({ n }) => n), [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10]);
  const five = AMP_SCALE[5];
  assert.deepEqual(five.tick, [50, 18, 50, 13]);
  assert.deepEqual(five.at, [50, 7]);
  const zero = AMP_SCALE[0];
  assert.deepEqual(zero.tick, pointAt(-2.36, 32).concat(pointAt(-2.36, 37)));
});

test("an amplifier's printed scale follows the parameter's shown range in round steps", () => {
  const cases = [
    [0, 10, [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10]],
    [-12, 12, [-12, -9, -6, -3, 0, 3, 6, 9, 12]],
    [0, 100, [0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100]],
    [0.1, 10, [1, 2, 3, 4, 5, 6, 7, 8, 9, 10]],
    [0, 20, [0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20]],
    [-40, 0, [-40, -35, -30, -25, -20, -15, -10, -5, 0]],
    [20, 500, [50, 100, 150, 200, 250, 300, 350, 400, 450, 500]],
    [5, 5, [5]],
  ];
  for (const [smin, smax, marks] of cases) assert.deepEqual(scaleMarks(smin, smax), marks, `${smin}..${smax}`);
  // A mark sits where the knob points at that value: 0 of -12..12 at the top,
  // the ends where the sweep starts and ends.
  const gain = ampScale(-12, 12);
  assert.deepEqual(gain.find(({ n }) => n === 0).tick, [50, 18, 50, 13]);
  assert.deepEqual(gain[0].tick, ampScale(0, 10)[0].tick);
  assert.deepEqual(gain.at(-1).tick, ampScale(0, 10).at(-1).tick);
});

test('keys step a value; Home and End take it to min and max; other keys propose nothing', () => {
  const cases = [['ArrowUp', 11], ['ArrowRight', 11], ['ArrowDown', 9], ['ArrowLeft', 9], ['PageUp', 20],
    ['PageDown', 0], ['Home', 0], ['End', 48], ['a', null], ['Enter', null]];
  for (const [key, want] of cases) assert.equal(keyed(eq, 10, key), want, key);
  assert.equal(keyed(bpm, 100, 'Home'), 40);
});

test('a double-click lands on the number within 10 pixels beside it and 3 above and below', () => {
  const box = { left: 100, right: 130, top: 50, bottom: 64 };
  const cases = [
    [115, 57, true], [90, 47, true], [140, 67, true],
    [89, 57, false], [141, 57, false], [115, 46, false], [115, 68, false],
  ];
  for (const [x, y, on] of cases) assert.equal(onNumber(box, x, y), on, `${x},${y}`);
});
