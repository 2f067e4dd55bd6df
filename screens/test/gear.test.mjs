import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { DOMParser } from '@xmldom/xmldom';
import { KINDS, GEAR, ABOUT, BY_BLOCK, PHOTOS, gearOf, photoOf } from '../gear.js';
import { DESIGNS } from '../designs.js';

const MODEL_LIST = process.env.TONELOOM_MODEL_LIST ?? new URL('../../sim/data/algorithm_50.xml', import.meta.url);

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
