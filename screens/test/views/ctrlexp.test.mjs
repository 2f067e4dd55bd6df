import { test } from 'node:test';
import assert from 'node:assert/strict';
import { CtrlExp, say, freshAim, summary, movable, rangeValue, withCtrl } from '../../views/ctrlexp.js';

const catalog = [
  [{ code: 0, name: 'Comp', params: [{ i: 0, name: 'Sustain', type: 'range' }, { i: 1, name: 'Level', type: 'range' }] }],
  [],
  [{ code: 7, name: 'Amp', params: [{ i: 0, name: 'Bright', type: 'switch' }, { i: 1, name: 'Gain', type: 'range' }] }],
  [], [], [], [],
  [{ code: 3, name: 'Delay', params: [{ i: 4, name: 'Sync', type: 'switch' }, { i: 0, name: 'Time', type: 'range' }] },
    { code: 4, name: 'Only Switch', params: [{ i: 0, name: 'Sync', type: 'switch' }] }],
  [],
];
const blocks = Array.from({ length: 9 }, () => ({ on: true, model: 0, params: [] }));
blocks[2].model = 7;
blocks[7].model = 3;
const preset = {
  blocks,
  ctrl: [5, 0, 2, 0, 0, 0, 0, 0, 1],
  knobs: [{ module: 2, effect: 0, param: 0 }, { module: 5, effect: 7, param: 1 }, { module: 0, effect: 0, param: 0 }],
  exp: [
    { module: 1, effect: 0, param: 1, min: 0, max: 100, curve: 0 },
    { module: 0, effect: 0, param: 0, min: 0, max: 0, curve: 0 },
    { module: 3, effect: 99, param: 6, min: 0, max: 100, curve: 0 },
    { module: 0, effect: 0, param: 0, min: 0, max: 0, curve: 0 },
  ],
  expVolume: false,
};

test('module numbers: knobs count blocks from 3, targets from 1; anything else is no block', () => {
  const cases = [['knob', 3, 0], ['knob', 11, 8], ['knob', 12, null], ['knob', 2, null], ['exp', 1, 0], ['exp', 9, 8], ['exp', 0, null], ['exp', 10, null]];
  for (const [kind, module, block] of cases) assert.equal(CtrlExp.blockOf(kind, module), block, `${kind} ${module}`);
});

test('an aim in words', () => {
  const cases = [
    ['knob', { module: 1, effect: 0, param: 0 }, 'TEMPO'],
    ['knob', { module: 2, effect: 0, param: 0 }, 'VOLUME'],
    ['knob', { module: 5, effect: 7, param: 1 }, 'AMP Gain'],
    ['knob', { module: 0, effect: 0, param: 0 }, 'OFF'],
    ['knob', { module: 40, effect: 0, param: 0 }, 'OFF'],
    ['exp', { module: 1, effect: 0, param: 1 }, 'FX1 Level'],
    ['exp', { module: 3, effect: 99, param: 6 }, 'AMP parameter 7'], // a model the catalog lacks
    ['exp', { module: 2, effect: 0, param: 0 }, 'FX2 parameter 1'], // a block whose catalog list is empty,
  ];
  for (const [kind, aim, words] of cases) assert.equal(say(kind, aim, catalog), words, JSON.stringify(aim));
});

test('a fresh aim takes the loaded (or given) model and its first range parameter', () => {
  assert.deepEqual(freshAim('exp', 8, preset, catalog), { module: 8, effect: 3, param: 0 });
  assert.deepEqual(freshAim('knob', 5, preset, catalog), { module: 5, effect: 7, param: 1 });
  assert.deepEqual(freshAim('exp', 8, preset, catalog, 4), { module: 8, effect: 4, param: 0 }, 'no range parameter: 0');
  assert.deepEqual(freshAim('knob', 2, preset, catalog), { module: 2, effect: 0, param: 0 });
  assert.deepEqual(freshAim('exp', 0, preset, catalog), { module: 0, effect: 0, param: 0 });
  assert.deepEqual(movable(null), []);
});

test('the summary names CTRL blocks, knobs and targets; Volume on reads VOLUME', () => {
  assert.deepEqual(summary(preset, catalog), [
    ['CTRL 1 Target', 'FX1  RVB'],
    ['CTRL 2 Target', 'AMP'],
    ['CTRL 3 Target', 'FX1'],
    ['Quick Access 1', 'VOLUME'],
    ['Quick Access 2', 'AMP Gain'],
    ['Quick Access 3', 'OFF'],
    ['EXP Target', 'FX1 Level;  AMP parameter 7'],
  ]);
  assert.equal(summary({ ...preset, expVolume: true }, catalog).at(-1)[1], 'VOLUME');
  const none = { ...preset, ctrl: Array(9).fill(0), exp: preset.exp.map((aim) => ({ ...aim, module: 0 })) };
  const rows = summary(none, catalog);
  assert.equal(rows[0][1], '–');
  assert.equal(rows.at(-1)[1], 'OFF');
});

test('CTRL bits: only the three switches\' bits are kept', () => {
  assert.equal(withCtrl(5, 2, false), 1);
  assert.equal(withCtrl(0, 1, true), 2);
  assert.equal(withCtrl(0xf8 | 1, 0, true), 1);
  assert.equal(withCtrl(7, 0, false), 6);
});

test('a typed range value is rounded and kept within 0..100; letters read as 0', () => {
  const cases = [['150', 100], ['abc', 0], ['', 0], ['-4', 0], ['42.6', 43], [' 7 ', 7]];
  for (const [text, value] of cases) assert.equal(rangeValue(text), value, text);
});
