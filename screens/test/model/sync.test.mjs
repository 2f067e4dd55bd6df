import { test, beforeEach } from 'node:test';
import assert from 'node:assert/strict';
import { S } from '../../model/state.js';
import { WIRE, flushEdits } from '../../model/edits.js';
import { flip, tied, put } from '../../model/blocks.js';

const DLY = 7;
const delay = {
  code: 1,
  name: 'Recaller',
  params: [
    { i: 0, name: 'Time', def: 450, follows: 'Sync', type: 'range', min: 0, max: 3980, smin: 0, smax: 3980 },
    { i: 1, name: 'Mix', def: 30, follows: null, type: 'range', min: 0, max: 100, smin: 0, smax: 100 },
    { i: 4, name: 'Sync', def: 0, follows: null, type: 'switch' },
  ],
};
const [time, mix, sync] = delay.params;

let sent;
let touched;
function preset(params) {
  const blocks = Array.from({ length: 9 }, () => ({ on: true, model: 0, params: Array(15).fill(0) }));
  blocks[DLY] = { on: true, model: delay.code, params };
  return { name: 'Test', chain: null, blocks };
}
const sendNow = () => {
  flushEdits();
  return sent.splice(0);
};

beforeEach(() => {
  sent = [];
  touched = 0;
  Object.assign(WIRE, { send: (line) => sent.push(line), touch: () => { touched += 1; }, frame: () => {} });
  Object.assign(S, { bank: 1, patch: 5, unsynced: new Map() });
});

test('Sync on puts the value aside and sends the quarter note; off brings that value back', () => {
  S.preset = preset([1234, 30, 0, 0, 0, ...Array(10).fill(0)]);
  flip(DLY, delay, sync);
  assert.deepEqual(sendNow(), ['param 7 1 4 1', 'param 7 1 0 1592']);
  assert.equal(S.preset.blocks[DLY].params[0], 1592);
  assert.equal(tied(DLY, delay, time), true);
  assert.equal(tied(DLY, delay, mix), false, 'a parameter that follows nothing is never tied');
  assert.equal(S.unsynced.get('1:5:7:1:0'), 1234);

  // Turned while synced: the player's value from before still comes back,
  // and the note turned meanwhile never leaves (the later value replaces it).
  put(DLY, time, 1990);
  flip(DLY, delay, sync);
  assert.deepEqual(sendNow(), ['param 7 1 4 0', 'param 7 1 0 1234']);
  assert.equal(S.preset.blocks[DLY].params[0], 1234);
  assert.equal(S.unsynced.size, 0);
  assert.equal(touched, 5, "every value put marks the preset changed");
});

test('Sync off with nothing put aside (the preset came synced) gives the default', () => {
  S.preset = preset([1592, 30, 0, 0, 1, ...Array(10).fill(0)]);
  flip(DLY, delay, sync);
  assert.deepEqual(sendNow(), ['param 7 1 4 0', 'param 7 1 0 450']);
});

test('put-aside values are kept by place, block, model and parameter, so other presets do not share them', () => {
  S.preset = preset([1234, 30, 0, 0, 0, ...Array(10).fill(0)]);
  flip(DLY, delay, sync);
  // Another preset, same block and model, also synced when it came.
  S.patch = 6;
  S.preset = preset([1592, 30, 0, 0, 1, ...Array(10).fill(0)]);
  flip(DLY, delay, sync);
  assert.equal(S.preset.blocks[DLY].params[0], 450);
  // Back on the first one, its own value returns.
  S.patch = 5;
  S.preset = preset([1592, 30, 0, 0, 1, ...Array(10).fill(0)]);
  flip(DLY, delay, sync);
  assert.equal(S.preset.blocks[DLY].params[0], 1234);
  sendNow();
});

test('a rate follows with the step of a rate: its quarter note is 40', () => {
  const chorus = {
    code: 9,
    params: [
      { i: 0, name: 'Rate', def: 30, follows: 'Sync', type: 'range', min: 0, max: 100 },
      { i: 1, name: 'Sync', def: 0, follows: null, type: 'switch' },
    ],
  };
  S.preset = preset([]);
  S.preset.blocks[DLY] = { on: true, model: 9, params: [5, 0] };
  flip(DLY, chorus, chorus.params[1]);
  assert.deepEqual(sendNow(), ['param 7 9 1 1', 'param 7 9 0 40']);
});

test('a hand\'s stream of values leaves once per frame with the last value, behind edits made before it', () => {
  S.preset = preset([1234, 30, 0, 0, 0, ...Array(10).fill(0)]);
  let frame = null;
  WIRE.frame = (run) => { frame = run; };
  for (const value of [31, 32, 33, 34]) put(DLY, mix, value);
  assert.deepEqual(sent, [], 'nothing leaves before the frame');
  frame();
  assert.deepEqual(sent.splice(0), ['param 7 1 1 34']);
  frame();
  assert.deepEqual(sent, [], 'a frame with nothing waiting sends nothing');
});
