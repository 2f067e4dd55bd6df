import { test } from 'node:test';
import assert from 'node:assert/strict';
import { differences, chainMoves } from '../../model/differences.js';
import { shownOf } from '../../controls/knob.js';
import { SCENE_NAMES } from '../../views/scenes.js';

const [FX1, FX2, AMP, NR, CAB, EQ, FX3, DLY, RVB] = [0, 1, 2, 3, 4, 5, 6, 7, 8];

const range = (i, name, def, min, max, smin = min, smax = max, extra = {}) => ({ i, name, def, type: 'range', min, max, smin, smax, follows: null, ...extra });

// A small model list: a name for every block, a model change on AMP, Sync on
// a delay time and on a modulation rate, a choice and a switch.
const catalog = [
  [{ code: 3, name: 'Phaser 90', params: [range(0, 'Rate', 30, 0, 100, 0.1, 10, { follows: 'Sync' }), { i: 4, name: 'Sync', def: 0, type: 'switch', follows: null }] }],
  [{ code: 1, name: 'Green Screamer', params: [range(0, 'Drive', 50, 0, 100), range(1, 'Tone', 50, 0, 100)] }],
  [
    { code: 3, name: 'Black Twin', params: [range(0, 'Gain', 40, 0, 100), range(1, 'Bass', 50, 0, 100)] },
    { code: 5, name: 'Voxy 30HW TB', params: [range(0, 'Gain', 60, 0, 100), range(1, 'Cut', 50, 0, 100)] },
  ],
  [{ code: 0, name: 'Gate', params: [range(0, 'Threshold', 40, 0, 100, -80, 0)] }],
  [{ code: 6, name: 'Voxy 1x12', params: [{ i: 0, name: 'Mic', def: 0, type: 'choice', choices: ['57 Dynamic', '121 Ribbon'], follows: null }] }],
  [{ code: 0, name: 'Graphic', params: [range(0, '100 Hz', 12, 0, 24, -12, 12)] }],
  [{ code: 2, name: 'Auto Wah', params: [{ i: 0, name: 'Envelope', def: 1, type: 'switch', follows: null }] }],
  [{ code: 1, name: 'Recaller', params: [range(0, 'Time', 450, 0, 3980, 0, 3980, { follows: 'Sync' }), range(1, 'Feedback', 35, 0, 100), { i: 4, name: 'Sync', def: 0, type: 'switch', follows: null }] }],
  [{ code: 0, name: 'Hall', params: [range(0, 'Decay', 50, 0, 100)] }],
];

const MODELS = [3, 1, 3, 0, 6, 0, 2, 1, 0];

function preset(change = () => {}) {
  const p = {
    name: 'Crunch', volume: 50, bpm: 120, chain: [0, 1, 2, 3, 4, 5, 6, 7, 8],
    blocks: MODELS.map((model) => ({ on: true, model, params: Array(15).fill(0) })),
    ctrl: Array(9).fill(0),
    knobs: [{ module: 1, effect: 0, param: 0 }, { module: 2, effect: 0, param: 0 }, { module: 5, effect: 3, param: 0 }],
    exp: Array.from({ length: 4 }, () => ({ module: 0, effect: 0, param: 0, min: 0, max: 100, curve: 0 })),
    expVolume: true,
  };
  p.blocks[DLY].params[0] = 420;
  p.blocks[FX1].params[0] = 30;
  change(p);
  return p;
}

const options = { catalog, valueText: shownOf, sceneNames: SCENE_NAMES };
const list = (change, more = {}) => differences(preset(), preset(change), { ...options, ...more });

test('each kind of difference reads as the player sees it', () => {
  const cases = [
    ['equal presets', () => {}, []],
    ['name', (p) => { p.name = 'Crunch 2'; }, ['name “Crunch” → “Crunch 2”']],
    ['tempo', (p) => { p.bpm = 131; }, ['tempo 120 → 131']],
    ['volume', (p) => { p.volume = 62; }, ['volume 50 → 62']],
    ['a model change names both models and none of their values', (p) => {
      p.blocks[AMP] = { on: true, model: 5, params: [60, 50, ...Array(13).fill(0)] };
    }, ['AMP: model Black Twin → Voxy 30HW TB']],
    ['a model the list does not know', (p) => { p.blocks[AMP].model = 99; }, ['AMP: model Black Twin → #99']],
    ['a block switched off', (p) => { p.blocks[RVB].on = false; }, ['RVB: on → off']],
    ['FX1 rate shown as the knob shows it', (p) => { p.blocks[FX1].params[0] = 55; }, ['FX1 Rate 3.1 → 5.5']],
    ['FX2 drive', (p) => { p.blocks[FX2].params[0] = 70; }, ['FX2 Drive 0 → 70']],
    ['NR threshold on its own scale', (p) => { p.blocks[NR].params[0] = 50; }, ['NR Threshold -80.0 → -40.0']],
    ['CAB choice by its label', (p) => { p.blocks[CAB].params[0] = 1; }, ['CAB Mic 57 Dynamic → 121 Ribbon']],
    ['EQ band', (p) => { p.blocks[EQ].params[0] = 18; }, ['EQ 100 Hz -12 → 6']],
    ['FX3 switch', (p) => { p.blocks[FX3].params[0] = 1; }, ['FX3 Envelope off → on']],
    ['a delay time in milliseconds', (p) => { p.blocks[DLY].params[0] = 450; }, ['DLY Time 420 ms → 450 ms']],
    ['Sync switched on: the time becomes a note and the switch is not told twice', (p) => {
      p.blocks[DLY].params[0] = 1592;
      p.blocks[DLY].params[4] = 1;
    }, ['DLY Time 420 ms → 1/4 (Sync on)']],
    ['a rate tied to the tempo reads as its note', (p) => {
      p.blocks[FX1].params[4] = 1;
      p.blocks[FX1].params[0] = 70;
    }, ['FX1 Rate 3.1 → 1/8 (Sync on)']],
    ['parameters outside the model are not the player’s', (p) => { p.blocks[RVB].params[9] = 7; }, []],
    ['without a model list, raw values by number', (p) => { p.blocks[RVB].params[9] = 7; }, ['RVB parameter 10 0 → 7'], { catalog: null }],
    ['a chain move', (p) => { p.chain = [0, 1, 2, 3, 4, 5, 6, 8, 7]; }, ['chain: DLY moved after RVB']],
    ['a chain the pedal did not report is no difference', (p) => { p.chain = null; }, []],
    ['CTRL switches', (p) => { p.ctrl[DLY] = 5; }, ['DLY: no CTRL → CTRL 1+3']],
    ['a quick knob aimed elsewhere', (p) => { p.knobs[2] = { module: 10, effect: 1, param: 1 }; }, ['quick knob 3: AMP Gain → DLY Feedback']],
    ['an EXP target and its range', (p) => {
      Object.assign(p.exp[0], { module: 3, effect: 3, param: 0, max: 80, curve: 2 });
    }, ['EXP target 1: nothing → AMP Gain', 'EXP target 1 max 100 % → 80 %', 'EXP target 1 curve line → logarithmic']],
    ['EXP on the volume', (p) => { p.expVolume = false; }, ['EXP moves the volume: yes → no']],
    ['several at once, in the order of the editor', (p) => {
      p.bpm = 131;
      p.name = 'Lead';
      p.blocks[DLY].params[1] = 40;
    }, ['name “Crunch” → “Lead”', 'tempo 120 → 131', 'DLY Feedback 0 → 40']],
  ];
  for (const [what, change, expected, more] of cases) assert.deepEqual(list(change, more), expected, what);
});

test('scenes are told by their names, and only where both sides are known', () => {
  const base = { present: 0b0011, names: [0, 1, 0, 0], colours: [0, 0, 0, 0], contents: 'aa' };
  const scenes = (from, to) => differences(preset(), preset(), { ...options, scenes: { from, to } });
  const cases = [
    ['the same scenes', base, { ...base }, []],
    ['a scene added', base, { ...base, present: 0b0111, names: [0, 1, 7, 0] }, ['scene 3 “SOLO” added']],
    ['a scene removed', base, { ...base, present: 0b0001 }, ['scene 2 “CLEAN” removed']],
    ['a scene renamed', base, { ...base, names: [0, 2, 0, 0] }, ['scene 2 name “CLEAN” → “DRIVE”']],
    ['a colour', base, { ...base, colours: [0, 3, 0, 0] }, ['scene 2 “CLEAN” colour']],
    ['what is inside a scene', base, { ...base, contents: 'bb' }, ['scenes: settings inside a scene']],
    ['contents not read on one side', base, { ...base, contents: undefined }, []],
    ['no scene data is the base scene alone', null, base, ['scene 2 “CLEAN” added']],
    ['scenes not known on one side', base, undefined, []],
  ];
  for (const [what, from, to, expected] of cases) assert.deepEqual(scenes(from, to), expected, what);
});

test('a chain move names the fewest blocks that moved', () => {
  const cases = [
    [[0, 1, 2, 3], [0, 1, 2, 3], []],
    [[0, 1, 2, 3], [1, 2, 0, 3], ['chain: FX1 moved after AMP']],
    [[0, 1, 2, 3], [3, 0, 1, 2], ['chain: NR moved to the front']],
    [[0, 1, 2, 3], [1, 0, 3, 2], ['chain: FX1 moved after FX2', 'chain: AMP moved after NR']],
  ];
  for (const [from, to, expected] of cases) assert.deepEqual(chainMoves(from, to), expected, `${from} → ${to}`);
});
