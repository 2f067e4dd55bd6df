import { test } from 'node:test';
import assert from 'node:assert/strict';
import { receive } from '../../link/receive.js';
import { S, forget } from '../../model/state.js';

function fresh() {
  const state = { ...S, names: [[], []], unsynced: new Map() };
  forget(state);
  const seen = { drawn: [], toasts: [], rows: [] };
  const effects = {
    draw: (...keys) => seen.drawn.push(...keys),
    toast: (message, error = false) => seen.toasts.push([message, error]),
    drawName: (bank, patch) => seen.rows.push([bank, patch]),
  };
  return { state, seen, run: (event) => receive(event, state, effects) };
}

const current = (bank, patch, name = 'Lead') => ({ type: 'current', bank, patch, preset: { name } });

test('a preset for the same place keeps the changed mark; one for another place clears it and shows its bank', () => {
  const { state, seen, run } = fresh();
  run(current(1, 4));
  assert.deepEqual(seen.drawn, ['presets', 'list']);
  state.dirty = true;
  seen.drawn.length = 0;
  run(current(1, 4, 'Lead edited'));
  assert.equal(state.dirty, true);
  assert.deepEqual(seen.drawn, ['presets']);
  assert.equal(state.preset.name, 'Lead edited');
  run(current(0, 4));
  assert.equal(state.dirty, false);
  assert.equal(state.shownBank, 0);
  assert.deepEqual([state.bank, state.patch], [0, 4]);
});

test('the first preset after connecting counts as moved even at the remembered place', () => {
  const { state, run } = fresh();
  state.dirty = true;
  run(current(1, 0));
  assert.equal(state.dirty, false);
});

test('connecting and losing the pedal: the catalog survives, the problem is the reason', () => {
  const { state, seen, run } = fresh();
  state.catalog = { models: 1 };
  state.connecting = true;
  state.problem = 'notfound';
  run({ type: 'connected', kju: { major: 1, minor: 1, settings: true, eq: true, scenes: true } });
  assert.deepEqual([state.linked, state.connecting, state.problem, state.kju.minor], [true, false, '', 1]);
  // Lost before any preset was shown: the gate, with the reason.
  run({ type: 'disconnected', why: 'the pedal did not answer (keep-alive)' });
  assert.deepEqual([state.linked, state.preset, state.dropped, state.problem], [false, null, null, 'the pedal did not answer (keep-alive)']);
  assert.deepEqual(state.catalog, { models: 1 });
  assert.ok(seen.drawn.includes('frame') && seen.drawn.includes('backup'));
});

test('a link lost while a preset is shown keeps the preset and its changes until a new connection reports one', () => {
  const { state, run } = fresh();
  run({ type: 'connected', kju: null });
  run(current(1, 2));
  state.dirty = true;
  state.names[1][2] = 'Lead';
  run({ type: 'disconnected', why: 'the pedal did not answer (identification)' });
  assert.deepEqual([state.linked, state.preset.name, state.dirty, state.dropped, state.names[1][2]],
    [false, 'Lead', true, 'the pedal did not answer (identification)', 'Lead']);
  // A failed attempt to connect again keeps the first reason.
  run({ type: 'disconnected', why: 'the pedal did not answer (sync)' });
  assert.equal(state.dropped, 'the pedal did not answer (identification)');
  assert.equal(state.problem, 'the pedal did not answer (sync)');
  run({ type: 'connected', kju: null });
  assert.deepEqual([state.linked, state.dropped, state.dirty], [true, null, true]);
  // The new connection's first preset counts as moved, even at the same place.
  run({ ...current(1, 2), saved: true });
  assert.equal(state.dirty, false);
});

test('the stored version decides "not saved" and whether the chain order is known', () => {
  const cases = [
    // [members of the first "current", dirty, why, chain known]
    [{ saved: true }, false, 'not saved', true],
    [{ saved: false }, true, 'not saved', true],
    [{ saved: false, chainKnown: false }, true, 'not saved', false],
    [{}, false, 'not saved', true],
  ];
  for (const [members, dirty, why, known] of cases) {
    const { state, run } = fresh();
    run({ ...current(1, 7), ...members });
    assert.deepEqual([state.dirty, state.dirtyWhy, state.chainKnown], [dirty, why, known], JSON.stringify(members));
  }
  // A later reading of the same preset that cannot vouch for the order keeps
  // the order shown.
  const same = fresh();
  same.run({ type: 'current', bank: 1, patch: 7, preset: { name: 'A', chain: [8, 0, 1, 2, 3, 4, 5, 6, 7] }, saved: true });
  same.run({ type: 'current', bank: 1, patch: 7, preset: { name: 'A', chain: null }, saved: false, chainKnown: false });
  assert.deepEqual([same.state.chainKnown, same.state.preset.chain], [true, [8, 0, 1, 2, 3, 4, 5, 6, 7]]);

  // A change the pedal reported keeps its own reason.
  const { state, run } = fresh();
  run(current(1, 7));
  Object.assign(state, { dirty: true, dirtyWhy: 'changed on the pedal' });
  run({ ...current(1, 7), saved: false });
  assert.equal(state.dirtyWhy, 'changed on the pedal');
  run({ type: 'saved', patch: 7 });
  assert.deepEqual([state.dirty, state.dirtyWhy], [false, 'not saved']);
});

test('messages: saves name the user slot, failures are errors, copies explain pasting', () => {
  const { state, seen, run } = fresh();
  state.dirty = true;
  state.progress = { what: 'Reading presets', done: 3, total: 99 };
  run({ type: 'saved', patch: 5 });
  run({ type: 'done', ok: false, message: 'Read back differently' });
  run({ type: 'done', ok: true, message: 'written and checked' });
  run({ type: 'copied', label: 'F02-2', name: 'Blues' });
  assert.equal(state.dirty, false);
  assert.equal(state.progress, null);
  assert.deepEqual(state.clip, { label: 'F02-2', name: 'Blues' });
  assert.deepEqual(seen.toasts, [
    ['Saved to P02-3', false],
    ['Read back differently', true],
    ['written and checked', false],
    ['Copied F02-2 Blues. Right-click a user preset to paste it.', false],
  ]);
});

test('a name changes only its own row, and names outside the banks are ignored', () => {
  const { state, seen, run } = fresh();
  run({ type: 'name', bank: 1, patch: 3, name: '<b>Crunch</b>' });
  run({ type: 'name', bank: 1, patch: 99, name: 'x' });
  run({ type: 'name', bank: 2, patch: 0, name: 'x' });
  assert.equal(state.names[1][3], '<b>Crunch</b>');
  assert.equal(state.names[1].length, 99);
  assert.deepEqual(seen.rows, [[1, 3]]);
  assert.deepEqual(seen.drawn, []);
});

test('a finished backup takes its target once, and progress ends with it', () => {
  const { state, run } = fresh();
  const written = [];
  state.backupTo = '/home/me/all.kjubackup';
  run({ type: 'progress', what: 'Reading presets', done: 98, total: 99 });
  assert.equal(state.progress.done, 98);
  receive({ type: 'backup', presets: 99, scenes: 0, text: 'KJU' }, state, {
    draw() {}, toast() {}, writeBackup: (target, event) => written.push([target, event.presets]),
  });
  assert.deepEqual(written, [['/home/me/all.kjubackup', 99]]);
  assert.deepEqual([state.progress, state.backupTo], [null, null]);
});
