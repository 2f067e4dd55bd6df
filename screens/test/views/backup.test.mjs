import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { fileURLToPath } from 'node:url';
import { jobOutcome, labels, replaceText, restoreOrder, restoreReach } from '../../views/backup.js';
import { salvage } from '../../model/salvage.js';
import { Core } from '../../link/core.js';

const fromRoot = (path) => fileURLToPath(new URL(`../../../${path}`, import.meta.url));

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

test('a restore\'s summary finishes the job when it counts or names every preset written, whatever it says of them', () => {
  const job = { kind: 'restore', slots: [89], progress: { done: 0, total: 1 } };
  const cases = [
    // [message, ok, title]
    ['P30-3 written and checked. Scenes restored: 1.', true, 'Restore finished'],
    ['P30-3 written, but it reads back differently: a knob may have been turned on the pedal. Import it again.', false, 'Restore finished'],
    ['P30-3: restored without its scenes: knobs were turned on the pedal while they were written.', false, 'Restore finished'],
    ['the pedal refused a packet', false, 'Restore stopped'],
  ];
  for (const [message, ok, title] of cases) {
    const got = jobOutcome(job, { type: 'done', ok, message });
    assert.equal(got.title, title, message);
    assert.equal(got.ok, ok, message);
    assert.equal(got.text, message);
    assert.equal(got.reach, title === 'Restore finished' ? 'Written: P30-3.' : 'No preset was written. P30-3 may be partly written: restore it again.');
  }
  const five = { kind: 'restore', slots: [0, 2, 79, 82, 96], progress: { done: 4, total: 5 } };
  const summary = '5 of 5 presets imported; 4 of them read back as written. Scenes restored: 4.'
    + ' P01-3: restored without its scenes: knobs were turned on the pedal while they were written.';
  assert.deepEqual(jobOutcome(five, { type: 'done', ok: false, message: summary }),
    { title: 'Restore finished', ok: false, text: summary, reach: 'Written: P01-1, P01-3, P27-2, P28-2, P33-1.' });
});

test('slots are named in runs, in the order given', () => {
  assert.equal(labels([0, 1, 2, 3, 7, 9, 10, 98]), 'P01-1 to P02-1, P03-2, P04-1, P04-2, P33-3');
  assert.equal(labels([5, 4, 3]), 'P02-3, P02-2, P02-1');
  assert.equal(labels([]), '');
});

// The real core reads the fixtures, when the build made one.
const wasmPath = process.env.TONELOOM_CORE_WASM || fromRoot('build/wasm/core.wasm');
const wasm = await readFile(wasmPath).catch(() => null);
const real = wasm && WebAssembly.Module.exports(new WebAssembly.Module(wasm)).some((e) => e.name === 'backup_info');
const core = new Core();
if (real) await core.instantiate(wasm);
const read = (text) => core.backupInfo(text);

// A record the text form accepts: byte 0 not 0, byte 1 its slot.
function record(patch) {
  const bytes = new Uint8Array(459);
  bytes[0] = 1;
  bytes[1] = patch;
  return bytes;
}
const hex = (bytes) => [...bytes].map((b) => b.toString(16).padStart(2, '0')).join('');
const backup = (patches) => ['KJU-AMPERO-MINI-BACKUP 1', ...patches.map((p) => `preset ${hex(record(p))}`), `end ${patches.length}`, ''].join('\n');

test('a backup with damaged lines, or cut short, loads the presets that are sound and says which lines were left out', { skip: !real && 'no core.wasm with backup_info was built' }, () => {
  const good = backup([0, 1, 2, 3]);
  assert.equal(salvage(good, read).dropped.length, 0);

  const lines = good.split('\n');
  const cases = [
    // [what, text, slots loaded, lines dropped, cut]
    ['a short preset line', [...lines.slice(0, 2), lines[2].slice(0, -2), ...lines.slice(3)].join('\n'), [0, 2, 3], [3], false],
    ['a preset line with a letter that is no hex', [...lines.slice(0, 4), `${lines[4].slice(0, 20)}zz${lines[4].slice(22)}`, ...lines.slice(5)].join('\n'), [0, 1, 2], [5], false],
    ['two damaged lines, with blank lines between', [lines[0], '', lines[1], 'preset 00', '', lines[3], 'preset 0102', lines[4], lines[5]].join('\n'), [0, 2, 3], [4, 7], false],
    ['a file cut at a line end', lines.slice(0, 3).join('\n'), [0, 1], [], true],
    ['a file cut inside a line', good.slice(0, good.indexOf(lines[3]) + 300), [0, 1], [4], true],
  ];
  for (const [what, text, slots, dropped, cut] of cases) {
    const saved = salvage(text, read);
    assert.ok(saved, what);
    assert.deepEqual(saved.info.presets.map((p) => p.patch), slots, what);
    assert.deepEqual([saved.dropped, saved.cut], [dropped, cut], what);
    // What is offered for restoring is itself a sound backup.
    assert.equal(read(saved.text).error, undefined, what);
  }
});

test('a file with every scenes line and some preset lines damaged keeps all its sound presets, in three readings', { skip: !real && 'no core.wasm with backup_info was built' }, () => {
  const slots = Array.from({ length: 99 }, (_, i) => i);
  const lines = backup(slots).trimEnd().split('\n');
  const presetLines = lines.slice(1, -1).map((line, patch) => ([5, 50, 97].includes(patch) ? 'preset 00' : line));
  const text = [lines[0], ...presetLines, ...slots.map((patch) => `scenes ${patch} zz -`), 'end 99', ''].join('\n');
  // The core that names every damaged line at once, and one that names only the first.
  const oneAtATime = (t) => {
    const { damaged, ...rest } = read(t);
    return rest;
  };
  for (const [what, reader] of [['every line at once', read], ['one line at a time', oneAtATime]]) {
    let readings = 0;
    const saved = salvage(text, (t) => { readings += 1; return reader(t); });
    assert.ok(saved, what);
    assert.deepEqual(saved.info.presets.map((p) => p.patch), slots.filter((p) => ![5, 50, 97].includes(p)), what);
    assert.equal(saved.scenesLost.length, 99, what);
    assert.deepEqual(saved.dropped.slice(0, 3), [7, 52, 99], what);
    if (reader === read) assert.equal(readings, 3, 'as it came, without its damaged lines, with its end mended');
  }
});

test('a file that is no backup at all, or keeps no sound preset, is not salvaged', { skip: !real && 'no core.wasm with backup_info was built' }, () => {
  for (const text of ['', 'hello\n', backup([0]).replace('BACKUP 1', 'BACKUP 9'), 'KJU-AMPERO-MINI-BACKUP 1\npreset 00\nend 1\n']) {
    assert.equal(salvage(text, read), null, JSON.stringify(text.slice(0, 40)));
  }
});
