import { test } from 'node:test';
import assert from 'node:assert/strict';
import { Notes, noteOf, valueOf, noteRange } from '../../model/notes.js';

const TIME = { name: 'Time', min: 0, max: 3980 };
const RATE = { name: 'Rate', min: 0, max: 100 };

test('a stored value is the note below it, by the step of a time (398) or of a rate (10)', () => {
  const cases = [
    [TIME, 0, '1/1'],
    [TIME, 1592, '1/4'],
    [TIME, 1600, '1/4'], // between two steps: the lower note
    [TIME, 1989, '1/4'],
    [TIME, 1990, '1/4D'],
    [TIME, 3980, '1/16'],
    [TIME, 16383, '1/16'], // beyond the last note
    [RATE, 5, '1/1'],
    [RATE, 40, '1/4'],
    [RATE, 49, '1/4'],
    [RATE, 100, '1/16'],
    [{ max: 101 }, 398, '1/2'], // a maximum above 100 makes it a time
  ];
  for (const [param, value, note] of cases) assert.equal(Notes[noteOf(param, value)], note, `${param.max}: ${value}`);
});

test('a note is stored as its index times the step, rounded and kept within the eleven notes', () => {
  const cases = [
    [TIME, 4, 1592],
    [RATE, 4, 40],
    [TIME, 5, 1990],
    [TIME, 4.6, 1990],
    [TIME, -3, 0],
    [RATE, 14, 100],
  ];
  for (const [param, note, value] of cases) assert.equal(valueOf(param, note), value, `${param.max}: ${note}`);
});

test('a tied knob offers 1/2 to 1/16, and 1/1 only while the value already is the whole note', () => {
  const whole = noteRange(RATE, 5);
  assert.deepEqual([whole.min, whole.max, whole.labels[whole.min]], [0, 10, '1/1']);
  const half = noteRange(RATE, valueOf(RATE, 1));
  assert.deepEqual([half.min, half.max, half.labels[half.min]], [1, 10, '1/2']);
  // One step up from 1600 ms (1/4) stores 1/4D.
  assert.equal(valueOf(TIME, noteOf(TIME, 1600) + 1), 1990);
});
