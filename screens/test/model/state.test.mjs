import { test } from 'node:test';
import assert from 'node:assert/strict';
import { patchLabel, problemText, forget, S, USER } from '../../model/state.js';

test('preset labels follow the pedal: bank letter, group of three, place in the group', () => {
  const cases = [
    [1, 0, 'P01-1'],
    [1, 2, 'P01-3'],
    [1, 3, 'P02-1'],
    [1, 98, 'P33-3'],
    [0, 4, 'F02-2'],
    [0, 98, 'F33-3'],
    [1, 29, 'P10-3'],
  ];
  for (const [bank, patch, label] of cases) assert.equal(patchLabel(bank, patch), label, `${bank}/${patch}`);
});

test('problem keys become their texts and any other problem is shown unchanged', () => {
  assert.match(problemText('notfound'), /^No Ampero Mini found\./);
  assert.match(problemText('denied'), /^MIDI was not allowed\./);
  assert.match(problemText('unsupported'), /^This browser cannot talk to USB MIDI\./);
  assert.equal(problemText('the pedal was unplugged'), 'the pedal was unplugged');
  // Inherited names of plain objects are not keys.
  assert.equal(problemText('toString'), 'toString');
});

test('forgetting a pedal clears what it told and keeps what outlives the connection', () => {
  const state = structuredClone({ ...S, unsynced: null });
  Object.assign(state, {
    linked: true, connecting: true, kju: { major: 1, minor: 1 }, catalog: { blocks: [] },
    preset: { name: 'Lead' }, bank: 0, patch: 7, shownBank: 0, factoryAsked: true,
    dirty: true, progress: { what: 'Reading presets', done: 1, total: 99 }, block: 5,
    clip: { label: 'P01-1', name: 'Clean' }, loaded: { presets: [] }, backupTo: 'a', exportTo: 'b',
    problem: 'old',
  });
  state.names[1][3] = 'Crunch';
  state.user = { ir: ['a'], nam: ['b'] };
  forget(state);
  assert.deepEqual(
    [state.linked, state.connecting, state.kju, state.preset, state.factoryAsked, state.dirty,
      state.progress, state.backupTo, state.exportTo, state.shownBank],
    [false, false, null, null, false, false, null, null, null, USER]);
  assert.equal(state.names[1][3], null);
  assert.deepEqual(state.user, { ir: [], nam: [] });
  assert.deepEqual(state.catalog, { blocks: [] });
  assert.deepEqual([state.bank, state.patch, state.block], [0, 7, 5]);
  assert.deepEqual(state.clip, { label: 'P01-1', name: 'Clean' });
  assert.deepEqual(state.loaded, { presets: [] });
  assert.equal(state.problem, 'old');
});
