import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { DOMParser } from '@xmldom/xmldom';
import { KINDS, GEAR, ABOUT, BY_BLOCK, PHOTOS, gearOf, photoOf } from '../../gear/gear.js';
import { DESIGNS } from '../../gear/designs.js';

const MODEL_LIST = process.env.TONELOOM_MODEL_LIST ?? new URL('../../../sim/data/algorithm_50.xml', import.meta.url);

// The pedal's own models of the simulated pedal's list: every Algorithm
// but the player's capture slots (Sound Clone n) and impulse-response slots
// (nameless).
function pedalModels() {
  const doc = new DOMParser().parseFromString(readFileSync(MODEL_LIST, 'utf8'), 'text/xml');
  const names = [...doc.getElementsByTagName('Algorithm')].map((a) => a.getAttribute('Name'));
  return [...new Set(names.filter((n) => n && !/^Sound Clone \d+$/.test(n)))];
}

test('gearOf reads family, words, what a model follows and its photo by the rules of the tables', () => {
  const cases = [
    ['FX1', 'Green Drive', undefined, { kind: 'overdrive', kindName: 'Overdrive', based: 'Ibanez TS808 Tube Screamer', own: false, photo: 'ts808',
      text: 'The little green overdrive of 1979: soft clipping and a mid hump that pushes a tube amp.' }],
    ['FX1', 'Squeezer', undefined, { kind: 'comp', kindName: 'Compressor', based: '', own: true, photo: undefined,
      text: 'A studio-style compressor with a full set of controls and its own tone knob.' }],
    ['RVB', 'Room', undefined, { kind: 'reverb', kindName: 'Reverb', based: 'A small room', own: false, photo: undefined, text: 'Short, natural reflections.' }],
    ['AMP', 'Ultra Lead 2077', undefined, { kind: 'crunch', kindName: 'Crunch amp', based: undefined, own: false, photo: undefined, text: KINDS.crunch[1] }],
    ['AMP', 'Sound Clone 7', 'nam', { kind: 'nam', kindName: 'Your capture', text: KINDS.nam[1] }],
    ['CAB', 'Empty slot 3', 'ir', { kind: 'ir', kindName: 'Your IR', text: KINDS.ir[1] }],
    ['FX1', 'green drive', undefined, { kind: 'synth', kindName: 'Special effect', based: undefined, own: false, photo: undefined, text: KINDS.synth[1] }],
    ['FX1', 'Green Drive ', undefined, { kind: 'synth', kindName: 'Special effect', based: undefined, own: false, photo: undefined, text: KINDS.synth[1] }],
  ];
  for (const [block, name, userKind, want] of cases) assert.deepEqual(gearOf(block, name, userKind), want, `${block} ${name}`);
  // A user slot's record says nothing of the real gear, whatever the file is called.
  assert.deepEqual(Object.keys(gearOf('AMP', 'Green Drive', 'nam')).sort(), ['kind', 'kindName', 'text']);
});

test('names that happen to be names of object members are models like any other unknown name', () => {
  for (const name of ['constructor', 'toString', '__proto__', 'hasOwnProperty']) {
    const record = gearOf('DLY', name);
    assert.equal(record.kind, 'delay', name);
    assert.equal(record.text, KINDS.delay[1]);
    assert.equal(record.based, undefined);
  }
  assert.equal(photoOf('constructor'), undefined);
});

test('every model of the simulated pedal has a family, words about it and a design of its own', () => {
  const models = pedalModels();
  assert.ok(models.length > 200, `${models.length} models in the list`);
  for (const name of models) {
    assert.ok(Object.hasOwn(ABOUT, name), `about row for ${name}`);
    assert.ok(Object.hasOwn(DESIGNS, name), `design for ${name}`);
    assert.ok(ABOUT[name][1].length > 10, `words about ${name}`);
  }
  // The tables name no model the list lacks, so no row is dead.
  assert.deepEqual(Object.keys(ABOUT).filter((n) => !models.includes(n)), []);
});

test('the gear rows hold the families in the numbers the model list needs, and every family is known', () => {
  const count = {};
  for (const [kind] of Object.values(GEAR)) count[kind] = (count[kind] ?? 0) + 1;
  assert.deepEqual(count, {
    cab: 50, lead: 24, crunch: 16, body: 10, clean: 9, overdrive: 8, delay: 7, distortion: 6, wah: 5, pitch: 5, synth: 5,
    bassamp: 5, boost: 4, fuzz: 4, chorus: 4, flanger: 4, tremolo: 3, comp: 2, gate: 2, acsim: 2, vibrato: 2, phaser: 2,
    preamp: 2, vibe: 1,
  });
  assert.equal(Object.keys(KINDS).length, 28);
  for (const kind of Object.values(BY_BLOCK)) assert.ok(KINDS[kind], kind);
  // Rows without a gear row take their family from the block; all 28 of them
  // are equalisers, delays and reverbs.
  const blockless = Object.keys(ABOUT).filter((n) => !Object.hasOwn(GEAR, n));
  assert.equal(blockless.length, 28);
  const photos = new Set(Object.values(GEAR).map((row) => row[2]).filter(Boolean));
  assert.equal(photos.size, 34);
  assert.equal(photos.has('hiwatt'), false);
});

test('with no photos shipped, a gear row that names a photo finds no credit', () => {
  assert.deepEqual(PHOTOS, {});
  assert.equal(gearOf('FX1', 'Green Drive').photo, 'ts808');
  assert.equal(photoOf('ts808'), undefined);
  assert.equal(photoOf(undefined), undefined);
});

test('the designs that stand for their kind keep their fixed values, and the layouts fill in theirs unless told', () => {
  const fields = (name, keys) => Object.fromEntries(keys.map((k) => [k, DESIGNS[name][1][k]]));
  assert.deepEqual(DESIGNS['Green Drive'], ['pedal', { s: 'ts', c: '#33a064', k: 'ts', ks: 'blk', f: 'plate', ti: '#d6d9db', t: [0.535, 14, 'edo'], led: [0.5, 0.11] }]);
  assert.deepEqual(DESIGNS['Cry Wah'], ['pedal', { s: 'treadle', c: '#17181b', pc: '#202126', ks: 'blk', kp: [[1, 0.34, 0.08]] }]);
  assert.deepEqual(fields('Marshell 50', ['t', 'c', 'p', 'cover', 'k', 'n', 'kr', 'w', 'h', 'ph', 'inset', 'in', 'inAt', 'sw', 'split', 'cr', 'pp']), {
    t: 'head', c: '#151515', p: 'bottom #cba94e #1d1400', cover: true, k: 'gold', n: 6, kr: 5.8, w: 206, h: 94, ph: 24, inset: 13,
    in: 4, inAt: 'right', sw: 2, split: '#c9a64c', cr: '#222222', pp: '#c9a64c',
  });
  assert.deepEqual(DESIGNS['Marshell 50'][1].logo, { text: 'Marshell', font: 'hand', size: 33 });
  assert.deepEqual(DESIGNS['Marshell 50'][1].tags, [[0.86, 0.19, '50', 11, '#e2c36a', 'hand']]);
  assert.deepEqual(fields('Tweed Lux', ['t', 'c', 'x', 'p', 'g', 'plain', 'up', 'k', 'strap']),
    { t: 'combo', c: '#c9a35a', x: 'tweed', p: 'mid none #222222', g: 'cloth #4a2f1c', plain: true, up: '#d9dce1', k: 'chicken', strap: '#5a3a1c' });
  // A tweed model that gives its own covering or cloth keeps them.
  assert.deepEqual(fields('Baseman Bright', ['c', 'g', 'sp']), { c: '#d3ae66', g: 'cloth #3f2817', sp: 4 });
  assert.deepEqual(fields('Voxy 30HW Norm', ['p', 'g', 'depth', 'rise', 'un', 'upr', 'up', 'upf', 'groups', 'jacks', 'sp', 'w', 'brow']), {
    p: 'top #0f0f10 #c9a96a', g: 'vox #4a1c1f', depth: 46, rise: 0.7, un: 8, upr: 5.2, up: '#0b0b0c', upf: [0.42, 0.95],
    groups: [[0, 2], [2, 2], [4, 2], [6, 2]], jacks: 4, sp: 2, w: 194, brow: [24, '#0f0f10', '#c9a96a'],
  });
  assert.deepEqual(DESIGNS['Marshell 45+'][1].logo, { text: 'Marshell 45+', font: 'hand', size: 19, plate: 'rect #141414 #e2c36a', ink: '#f6e3a8', max: 112 });
  assert.deepEqual(DESIGNS['UK Lead 4x12'], ['cab', { c: '#131313', g: 'checker #4a473f', pp: '#f1ead6', slant: true, lg: 'script - #ffffff mid' }]);
  assert.deepEqual(DESIGNS['Hum Bird'], ['body', { shape: 'dreadnought', wood: '#e0902c', edge: '#8a1508', guard: '#7a2a12', art: 'bird' }]);
  const count = {};
  for (const [type] of Object.values(DESIGNS)) count[type] = (count[type] ?? 0) + 1;
  assert.deepEqual(count, { pedal: 89, amp: 54, cab: 50, unit: 7, body: 10 });
});
