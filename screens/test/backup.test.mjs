import { test } from 'node:test';
import assert from 'node:assert/strict';
import { labels, replaceText, restoreOrder, restoreReach } from '../backup.js';

const SCENES = 'Each one gets the scenes it has in the file; presets without scenes there end up without scenes.';
const NO_SCENES = 'With KJU STUDIO 1.0, the scenes of those presets are erased: only 1.1 or later can put them back.';
const TEMPO = ' Tap tempo is set to One for all, so each preset takes that tempo instead of its own.';
const UNSAVED = ' Changes you did not save will be lost.';
const START = 'The presets with the same numbers on the pedal are replaced by the ones in my.kjubackup. ';

test('the Replace question says what the pedal does with scenes and tempo, and what unsaved changes cost', () => {
  const options = (tap) => ({ settings: [0, 0, 0, 0, 0, 0, 0, 0, 0, tap, 0, 0] });
  const cases = [
    // [kju, settings, dirty, text]
    [{ scenes: true }, options(0), false, START + SCENES],
    [{ scenes: true }, options(1), false, START + SCENES + TEMPO],
    [{ scenes: true }, options(1), true, START + SCENES + TEMPO + UNSAVED],
    [{ scenes: false }, options(0), true, START + NO_SCENES + UNSAVED],
    [null, null, false, START + NO_SCENES],
  ];
  for (const [kju, settings, dirty, text] of cases) {
    assert.equal(replaceText({ kju, settings, dirty, loaded: { file: 'my.kjubackup' } }), text, JSON.stringify({ kju, settings, dirty }));
  }
});

test('a restore writes the ticked presets in the order of the file, whatever the order of the ticks', () => {
  const loaded = { presets: [{ patch: 5 }, { patch: 1 }, { patch: 40 }, { patch: 2 }], ticked: [2, 40, 5] };
  assert.deepEqual(restoreOrder(loaded), [5, 40, 2]);
});

test('how far a stopped restore got names every slot it wrote, the one it was writing and those untouched', () => {
  const slots = [0, 1, 2, 3];
  assert.equal(restoreReach(slots, 2, true), 'Written: P01-1, P01-2. Not touched: P01-3, P02-1.');
  assert.equal(restoreReach(slots, 4, true), 'Written: P01-1 to P02-1.');
  assert.equal(restoreReach(slots, 0, true), 'No preset was written. Not touched: P01-1 to P02-1.');
  assert.equal(restoreReach(slots, 1, false), 'Written: P01-1. P01-2 may be partly written: restore it again. Not touched: P01-3, P02-1.');
  assert.equal(restoreReach(slots, 3, false), 'Written: P01-1 to P01-3. P02-1 may be partly written: restore it again.');
});

test('slots are named in runs, in the order given', () => {
  assert.equal(labels([0, 1, 2, 3, 7, 9, 10, 98]), 'P01-1 to P02-1, P03-2, P04-1, P04-2, P33-3');
  assert.equal(labels([5, 4, 3]), 'P02-3, P02-2, P02-1');
  assert.equal(labels([]), '');
});
