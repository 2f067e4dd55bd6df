import { test } from 'node:test';
import assert from 'node:assert/strict';
import { fsRows, optionValues, OPT } from '../../views/global.js';

const withOptions = (over) => {
  const values = Array(12).fill(0);
  for (const [key, value] of Object.entries(over)) values[OPT[key]] = value;
  return values;
};
const labels = (values) => fsRows(values).map((row) => row.label);

test('the EXP / FS rows follow the jack mode and the SCENE SWITCH', () => {
  const cases = [
    // [jack, scene switch, rows]
    [0, 1, ['EXP / FS jack', 'SCENE SWITCH', 'FS2 HOLD', 'Tap tempo']],
    [1, 1, ['EXP / FS jack', 'SCENE SWITCH', 'SCENE TAP', 'FS2 HOLD', 'Tap tempo']],
    [1, 0, ['EXP / FS jack', 'SCENE SWITCH', 'FS2 HOLD', 'Tap tempo']],
    [2, 1, ['EXP / FS jack', 'SCENE SWITCH', 'FS2 HOLD', 'Tap tempo']],
    [3, 1, ['EXP / FS jack', 'LATCH does', 'SCENE SWITCH', 'SCENE TAP', 'FS2 HOLD', 'Tap tempo']],
    [4, 0, ['EXP / FS jack', 'LATCH does', 'SCENE SWITCH', 'FS2 HOLD', 'Tap tempo']],
  ];
  for (const [jack, sceneSwitch, rows] of cases) {
    assert.deepEqual(labels(withOptions({ jack, sceneSwitch })), rows, `jack ${jack}, switch ${sceneSwitch}`);
  }
  const latch = (jack) => fsRows(withOptions({ jack })).find((row) => row.label === 'LATCH does').option;
  assert.deepEqual([latch(3), latch(4)], [10, 11]);
  const sceneSwitch = (jack) => fsRows(withOptions({ jack })).find((row) => row.label === 'SCENE SWITCH');
  assert.deepEqual([sceneSwitch(0).disabled, sceneSwitch(0).hint], [true, 'needs a FS mode']);
  assert.deepEqual([sceneSwitch(2).disabled, sceneSwitch(2).hint], [false, 'footswitches go straight to scenes']);
});

test('without KJU STUDIO every option reads -1: SCENE TAP shows and no LATCH row does', () => {
  const values = optionValues({ kju: null, settings: { settings: withOptions({ jack: 3 }) } });
  assert.deepEqual(values, Array(12).fill(-1));
  assert.deepEqual(labels(values), ['EXP / FS jack', 'SCENE SWITCH', 'SCENE TAP', 'FS2 HOLD', 'Tap tempo']);
  assert.equal(fsRows(values).find((row) => row.label === 'SCENE SWITCH').disabled, false);
});

test('options the pedal did not give read -1 rather than a made-up value', () => {
  assert.deepEqual(optionValues({ kju: { settings: true }, settings: { settings: [1, 2, 3] } }), [1, 2, 3, ...Array(9).fill(-1)]);
});
