import { test } from 'node:test';
import assert from 'node:assert/strict';
import { History, HISTORY_LIMIT, applyLine, fieldOf, putBackLines } from '../../model/history.js';

const PLACE = { bank: 1, patch: 4 };

function preset() {
  return {
    name: 'Clean', volume: 50, bpm: 120, chain: [0, 1, 2, 3, 4, 5, 6, 7, 8],
    blocks: Array.from({ length: 9 }, (_, b) => ({ on: b % 2 === 0, model: 10 + b, params: Array.from({ length: 15 }, (_, i) => b + i) })),
    ctrl: Array(9).fill(0),
    knobs: [0, 1, 2].map(() => ({ module: 0, effect: 0, param: 0 })),
    exp: [0, 1, 2, 3].map(() => ({ module: 0, effect: 0, param: 0, min: 0, max: 100, curve: 0 })),
    expVolume: true,
  };
}

function fresh() {
  const history = new History();
  history.observe(preset(), PLACE, 0);
  return history;
}

// Each case sends lines as [line, options] and says how many steps they make
// and what one undo sends back.
const STEPS = [
  {
    what: 'a drag is one step, undone to the value before it',
    lines: [['param 2 12 3 6', { now: 10, holding: true }], ['param 2 12 3 7', { now: 20, holding: true }], ['param 2 12 3 9', { now: 900, holding: true }]],
    steps: 1, undo: ['param 2 12 3 5'],
  },
  {
    what: 'a wheel run with short pauses is one step',
    lines: [['param 0 10 1 2', { now: 0 }], ['param 0 10 1 3', { now: 500 }], ['param 0 10 1 4', { now: 1000 }]],
    steps: 1, undo: ['param 0 10 1 1'],
  },
  {
    what: 'a pause of RUN_GAP or more ends a wheel run',
    lines: [['param 0 10 1 2', { now: 0 }], ['param 0 10 1 3', { now: 700 }]],
    steps: 2, undo: ['param 0 10 1 2'],
  },
  {
    what: 'two values turned one after the other are two steps',
    lines: [['param 0 10 1 2', { now: 0 }], ['param 0 10 2 9', { now: 100 }]],
    steps: 2, undo: ['param 0 10 2 2'],
  },
  {
    what: 'a Sync switch with the values it moves is one step',
    lines: [['param 7 17 4 1', { now: 0, task: 1 }], ['param 7 17 2 30', { now: 0, task: 1 }], ['tempo 90', { now: 1, task: 2 }]],
    steps: 2, undo: ['tempo 120'],
  },
  {
    what: 'a typed value, then the chain order and the name',
    lines: [['volume 80', { now: 0, task: 1 }], ['chain 1 4 2 0 1 3 4 5 6 7 8', { now: 1, task: 2 }], ['name 1 4 Lead', { now: 2, task: 3 }]],
    steps: 3, undo: ['name 1 4 Clean'],
  },
  {
    what: 'assignments undo to the whole old aim',
    lines: [['knob 1 5 12 3', { now: 0, task: 1 }], ['exprange 2 1 60', { now: 1, task: 2 }], ['ctrl 3 5', { now: 2, task: 3 }], ['expvolume 0', { now: 3, task: 4 }]],
    steps: 4, undo: ['expvolume 1'],
  },
];

test('edit lines make steps as the player made them', () => {
  for (const { what, lines, steps, undo } of STEPS) {
    const history = fresh();
    for (const [line, options] of lines) history.record(line, options);
    let count = 0;
    const first = history.undo(5000);
    if (first) count++;
    while (history.undo(5000)) count++;
    assert.equal(count, steps, what);
    assert.deepEqual(first, undo, what);
  }
});

test('undoing every step leaves the preset as it was; redoing gives the edits again', () => {
  const history = fresh();
  const edited = preset();
  const lines = ['param 2 12 3 40', 'power 1 1', 'chain 1 4 8 7 6 5 4 3 2 1 0', 'tempo 97', 'knob 0 4 11 2', 'exp 3 3 12 1', 'exprange 3 2 2', 'ctrl 0 7', 'name 1 4 Crunch', 'volume 12'];
  lines.forEach((line, i) => {
    history.record(line, { now: i * 1000, task: i });
    applyLine(edited, line);
  });
  const pedal = structuredClone(edited);
  while (history.canUndo) for (const line of history.undo(20000)) applyLine(pedal, line);
  assert.deepEqual(pedal, preset());
  while (history.canRedo) for (const line of history.redo(30000)) applyLine(pedal, line);
  assert.deepEqual(pedal, edited);
});

test('a model change undoes to the old model and every old value, and redoes the values the pedal gave', () => {
  const history = fresh();
  history.record('model 2 300', { now: 0, task: 1 });
  // The pedal reports the new model with its own values.
  const changed = preset();
  changed.blocks[2].model = 300;
  changed.blocks[2].params = Array(15).fill(7);
  assert.equal(history.observe(changed, PLACE, 300), true);
  const undo = history.undo(400);
  assert.equal(undo[0], 'model 2 12');
  assert.deepEqual(undo.slice(1), preset().blocks[2].params.map((v, i) => `param 2 12 ${i} ${v}`));
  const redo = history.redo(500);
  assert.deepEqual(redo, ['model 2 300', ...Array.from({ length: 15 }, (_, i) => `param 2 300 ${i} 7`)]);
});

test('a change made on the pedal clears the history; a refresh older than a line just sent does not', () => {
  const stale = fresh();
  stale.record('param 0 10 1 44', { now: 1000 });
  // Read before the edit reached the pedal: the value is still the old one.
  assert.equal(stale.observe(preset(), PLACE, 1200), true);
  assert.deepEqual(stale.undo(1300), ['param 0 10 1 1']);
  assert.deepEqual(stale.redo(1400), ['param 0 10 1 44']);

  const turned = fresh();
  turned.record('param 0 10 1 44', { now: 1000 });
  const knob = preset();
  knob.blocks[0].params[1] = 44;
  knob.blocks[5].params[3] = 99; // turned on the pedal
  assert.equal(turned.observe(knob, PLACE, 1300), false);
  assert.equal(turned.canUndo, false);
  assert.equal(turned.changedOnPedal, true);
  assert.equal(stale.changedOnPedal, false);

  // The same edit seen long after it was sent, now different: someone else's.
  const later = fresh();
  later.record('param 0 10 1 44', { now: 1000 });
  const other = preset();
  other.blocks[0].params[1] = 12;
  assert.equal(later.observe(other, PLACE, 9000), false);

  const moved = fresh();
  moved.record('volume 3', { now: 0 });
  assert.equal(moved.observe(preset(), { bank: 1, patch: 5 }, 10), false);
  assert.equal(moved.canUndo, false);
  assert.equal(moved.changedOnPedal, false, 'another place is no change on the pedal');

  // After a select the stored version comes back at the same place: no
  // change on the pedal either.
  const reloaded = fresh();
  reloaded.record('volume 3', { now: 0 });
  reloaded.detach();
  assert.equal(reloaded.observe(preset(), PLACE, 5000), false);
  assert.equal(reloaded.changedOnPedal, false);
});

test('a snapshot of the edits puts them back step by step, and its history undoes them as before', () => {
  const history = fresh();
  history.record('model 2 300', { now: 0, task: 1 });
  history.record('param 2 300 0 9', { now: 2000 });
  history.record('chain 1 4 8 0 1 2 3 4 5 6 7', { now: 4000 });
  history.record('param 2 300 0 11', { now: 6000 });
  const saved = JSON.parse(JSON.stringify(history.snapshot()));
  const lines = putBackLines(saved);
  // The model first with all of its block's values as its step left them,
  // then each later step's own fields, in the order they were made.
  assert.equal(lines[0], 'model 2 300');
  assert.equal(lines.length, 1 + 15 + 1 + 1 + 1);
  assert.deepEqual(lines.slice(16), ['param 2 300 0 9', 'chain 1 4 8 0 1 2 3 4 5 6 7', 'param 2 300 0 11']);
  const shadow = preset();
  for (const line of lines) applyLine(shadow, line);
  assert.deepEqual(shadow, saved.shadow);

  const again = new History();
  assert.deepEqual(again.restore(saved, 10000), lines);
  assert.equal(again.canUndo, true);
  // Within the in-flight time the pedal's older reading does not clear it.
  assert.equal(again.observe(preset(), PLACE, 10500), true);
  assert.deepEqual(again.undo(11000), ['param 2 300 0 9']);
  assert.equal(new History().snapshot(), null);
});

test('a new edit after an undo drops what could be redone; the history stays bounded', () => {
  const history = fresh();
  history.record('volume 1', { now: 0, task: 1 });
  history.undo(10);
  assert.equal(history.canRedo, true);
  history.record('volume 2', { now: 20, task: 2 });
  assert.equal(history.canRedo, false);

  for (let i = 0; i < HISTORY_LIMIT * 3; i++) history.record(`volume ${i % 99}`, { now: 100 + i * 1000, task: 10 + i });
  assert.equal(history.size, HISTORY_LIMIT);
});

test('lines that are no edits are not recorded', () => {
  for (const line of ['select 1 5', 'save 3', 'scene go 1', 'names 0', 'cancel']) assert.equal(fieldOf(line), null, line);
  const history = fresh();
  history.record('select 1 5', { now: 0 });
  assert.equal(history.canUndo, false);
});
