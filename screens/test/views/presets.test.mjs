import { test } from 'node:test';
import assert from 'node:assert/strict';
import { S, forget } from '../../model/state.js';
import { rowText, passes } from '../../views/list.js';
import { tapped } from '../../views/head.js';
import {
  pedalName, renamedTo, renameCost, menuItems, placeWithin, losses, importQuestion, pasteText,
} from '../../views/menu.js';

function fresh(changes = {}) {
  const state = { ...S, unsynced: new Map() };
  forget(state);
  return Object.assign(state, changes);
}

test('TAP: the tempo of the taps kept within 2.5 s, rounded and held to 40..250', () => {
  const run = (times) => {
    let taps = [];
    let bpm = null;
    for (const time of times) ({ taps, bpm } = tapped(taps, time));
    return bpm;
  };
  const cases = [
    [[1000, 1500, 2000], 120],
    [[1000], null],
    [[0, 3000], null],
    [[0, 200, 400, 600], 250],
    [[0, 1500], 40],
    [[0, 2000], 40],
    [[0, 2400], 40],
    [[0, 2500], null],
    [[0, 700, 1400], 86],
    // A slow first tap falls out: the last three, 400 ms apart, give 150.
    [[0, 2600, 3000, 3400], 150],
    [[100, 100], null],
  ];
  for (const [times, bpm] of cases) assert.equal(run(times), bpm, times.join(','));
});

test('a name for the pedal keeps printable ASCII only and at most 16 letters, accents folded to plain letters', () => {
  const cases = [
    ['Clean', 'Clean'],
    ['Crème Brûlée', 'Creme Brulee'],
    ['Glassy Clean é 123', 'Glassy Clean e 1'],
    ['Straße Œuvre Ægir', 'Strasse OEuvre A'],
    ['Amp 🔥 Lead', 'Amp Lead'],
    ['🔥 Lead', ' Lead'],
    ['Amp🔥Lead', 'AmpLead'],
    ['  spaced  ', '  spaced  '],
    ['A very long preset name', 'A very long pres'],
    ['tab\there\nnl', 'tabherenl'],
    ['日本語', ''],
    ['<img src=x onerror=alert(1)>', '<img src=x onerr'],
  ];
  for (const [typed, sent] of cases) assert.equal(pedalName(typed), sent);
});

test('a rename sends a trimmed name, and nothing when it is empty or unchanged', () => {
  const cases = [
    ['Lead', 'Clean', 'Lead'],
    ['  Lead  ', 'Clean', 'Lead'],
    ['Clean', 'Clean', null],
    [' Clean ', 'Clean', null],
    ['    ', 'Clean', null],
    ['', 'Clean', null],
    ['ÉÈ', 'Clean', 'EE'],
    ['日本語', 'Clean', null],
    ['Lead', null, 'Lead'],
    ['Ünder Lead', 'Under Lead', null],
  ];
  for (const [typed, known, sent] of cases) assert.equal(renamedTo(typed, known), sent, typed);
});

test('renaming says what it costs', () => {
  assert.equal(renameCost(fresh(), 4), 'The pedal saves the new name right away.');
  assert.equal(renameCost(fresh({ dirty: true, bank: 1, patch: 4 }), 4), 'Renaming saves this preset, with the changes you made to it.');
  assert.equal(renameCost(fresh({ dirty: true, bank: 1, patch: 5 }), 4), 'Changes you did not save will be lost.');
  assert.equal(renameCost(fresh({ dirty: true, bank: 0, patch: 4 }), 4), 'Changes you did not save will be lost.');
});

test('rows read "…" until named, carry the star only when starred, and search by label and name', () => {
  const state = fresh();
  state.names[1][4] = 'Clean';
  assert.equal(rowText(state, null, 1, 4), 'Clean');
  assert.equal(rowText(state, null, 1, 5), '…');
  assert.equal(rowText(state, { bank: 1, patch: 4 }, 1, 4), 'Clean *');
  assert.equal(rowText(state, { bank: 0, patch: 4 }, 1, 4), 'Clean');
  state.names[1][3] = '';
  assert.equal(rowText(state, null, 1, 3), '');

  const cases = [
    ['p02', 1, 3, null, true],
    ['p02', 1, 5, 'x', true],
    ['p02', 1, 6, null, false],
    ['p02', 1, 40, 'Top02 lead', true],
    ['p02', 0, 3, null, false],
    ['F02-1', 0, 3, null, true],
    ['CLEAN', 1, 50, 'clean tone', true],
    ['p17-3 clean', 1, 50, 'Clean', true],
    ['…', 1, 50, null, false],
    ['', 1, 50, null, true],
  ];
  for (const [search, bank, patch, name, shown] of cases) {
    assert.equal(passes(search, bank, patch, name), shown, `${search} ${bank}/${patch} ${name}`);
  }
});

test('the menu: factory presets cannot be changed, Paste needs a copy, a running job disables all without hints', () => {
  const shape = (items) => items.map(({ text, enabled, hint }) => [text, enabled, hint]);
  assert.deepEqual(shape(menuItems(fresh(), 1, 0)), [
    ['Import…', true, ''],
    ['Export', true, ''],
    ['Rename…', true, ''],
    ['Copy', true, ''],
    ['Paste', false, 'Copy a preset first'],
  ]);
  const copied = fresh({ clip: { label: 'F01-2', name: 'Clean' } });
  assert.deepEqual(shape(menuItems(copied, 1, 0)).at(-1), ['Paste “Clean”', true, '']);
  assert.deepEqual(shape(menuItems(copied, 0, 7)), [
    ['Import…', false, 'Factory presets cannot be changed'],
    ['Export', true, ''],
    ['Rename…', false, 'Factory presets cannot be changed'],
    ['Copy', true, ''],
    ['Paste “Clean”', false, 'Factory presets cannot be changed'],
  ]);
  assert.deepEqual(shape(menuItems(fresh({ progress: { what: 'Reading presets', done: 3, total: 99 } }), 0, 7)),
    ['Import…', 'Export', 'Rename…', 'Copy', 'Paste'].map((text) => [text, false, '']));
});

test('the menu stays at least 4 pixels inside the window', () => {
  const window = { width: 1272, height: 830 };
  const size = { width: 200, height: 190 };
  const cases = [
    [{ x: 100, y: 100 }, { x: 100, y: 100 }],
    [{ x: 1270, y: 828 }, { x: 1068, y: 636 }],
    [{ x: 1100, y: 50 }, { x: 1068, y: 50 }],
    [{ x: 0, y: 0 }, { x: 4, y: 4 }],
    [{ x: -30, y: 900 }, { x: 4, y: 636 }],
  ];
  for (const [point, at] of cases) assert.deepEqual(placeWithin(point, size, window), at);
  assert.deepEqual(placeWithin({ x: 50, y: 50 }, { width: 400, height: 300 }, { width: 300, height: 200 }), { x: 4, y: 4 });
});

test('what overwriting costs: scenes unless the pedal carries them, and unsaved changes', () => {
  const scenesWord = ' If the pedal runs KJU STUDIO 1.0, the scenes of that preset are erased: only 1.1 or later can carry scenes.';
  const unsaved = ' Changes you did not save will be lost.';
  assert.equal(losses(fresh({ kju: { major: 1, minor: 1, scenes: true } })), '');
  assert.equal(losses(fresh({ kju: { major: 1, minor: 0, scenes: false } })), scenesWord);
  assert.equal(losses(fresh({ kju: null })), scenesWord);
  assert.equal(losses(fresh({ kju: null, dirty: true })), scenesWord + unsaved);
  assert.equal(losses(fresh({ kju: { scenes: true }, dirty: true })), unsaved);
});

test('importing one preset asks without a list; from several, the target slot is chosen first when the file has it', () => {
  const state = fresh({ kju: { scenes: true } });
  state.names[1][6] = 'Old';
  const one = importQuestion(state, 6, { presets: [{ patch: 4, name: 'Crunch', scenes: false }] }, 'P02-2_Crunch.kjubackup');
  assert.deepEqual(one, {
    title: 'Import into P03-1?',
    text: 'P03-1 Old is replaced by Crunch from P02-2_Crunch.kjubackup.',
    choices: null,
    chosen: 4,
  });
  const two = { presets: [{ patch: 13, name: 'Lead' }, { patch: 18, name: 'Ambient' }] };
  const into = importQuestion(state, 18, two, 'mine.kjubackup');
  assert.deepEqual(into.choices, [{ value: 13, text: 'P05-2 Lead' }, { value: 18, text: 'P07-1 Ambient' }]);
  assert.equal(into.chosen, 18);
  assert.equal(into.title, 'Import into P07-1?');
  assert.equal(into.text, 'P07-1 is replaced by the preset chosen from mine.kjubackup.');
  assert.equal(importQuestion(state, 40, two, 'mine.kjubackup').chosen, 13);
});

test('pasting tells what replaces what, and warns of unsaved changes but not of scenes', () => {
  const state = fresh({ clip: { label: 'F01-2', name: 'Clean' }, kju: null });
  state.names[1][2] = 'Mine';
  assert.equal(pasteText(state, 2),
    'P01-3 Mine is replaced by F01-2 Clean. The pedal saves a copy under the new number, as it does when you save.');
  state.dirty = true;
  assert.match(pasteText(state, 2), /as it does when you save\. Changes you did not save will be lost\.$/);
});
