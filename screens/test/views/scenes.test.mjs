import { test } from 'node:test';
import assert from 'node:assert/strict';
import { footswitches, barState, ABSENT_LED } from '../../views/scenes.js';

const scenes = (over) => ({ current: 0, present: 1, record: false, names: [0, 0, 0, 0], colours: [0, 0, 0, 0], ...over });

test('footswitches: existing scenes light in their colour, absent ones are grey and offer to be created', () => {
  const shown = footswitches(scenes({ present: 0b0101, current: 2 }));
  assert.deepEqual(shown.map((fs) => [fs.title, fs.sub, fs.led, fs.exists, fs.current]), [
    ['BASE', 'BASE', '#00c8e0', true, false],
    ['SCENE 2', 'press to create', ABSENT_LED, false, false],
    ['SCENE 3', 'SCENE 3', '#e53935', true, true],
    ['SCENE 4', 'press to create', ABSENT_LED, false, false],
  ]);
  assert.deepEqual(shown.map((fs) => fs.hint), ['Go to this scene', 'Create it as a copy of the scene in use',
    'Go to this scene', 'Create it as a copy of the scene in use']);
});

test('footswitches: names and colours by number, numbers beyond the lists fall back to the plain title and own colour', () => {
  const cases = [
    // [name number, colour number, title, led] for SCENE 3
    [0, 0, 'SCENE 3', '#e53935'],
    [7, 7, 'SOLO', '#eceef2'],
    [1, 1, 'CLEAN', '#00c8e0'],
    [14, 6, 'RVERB', '#3480ff'],
    [15, 8, 'SCENE 3', '#e53935'],
    [255, 255, 'SCENE 3', '#e53935'],
  ];
  for (const [name, colour, title, led] of cases) {
    const fs = footswitches(scenes({ present: 0b1111, names: [0, 0, name, 0], colours: [0, 0, colour, 0] }))[2];
    assert.deepEqual([fs.title, fs.led], [title, led], `name ${name}, colour ${colour}`);
    assert.equal(fs.sub, 'SCENE 3');
  }
});

test('the bar waits for the first "scenes" event with KJU STUDIO and is locked at once without it', () => {
  const cases = [
    // [state, bar]
    [{ preset: null, linked: true, kju: null, scenes: null }, 'hidden'],
    [{ preset: {}, linked: true, kju: { scenes: true }, scenes: null }, 'hidden'],
    [{ preset: {}, linked: true, kju: { scenes: true }, scenes: scenes() }, 'open'],
    [{ preset: {}, linked: true, kju: null, scenes: null }, 'locked'],
    [{ preset: {}, linked: true, kju: { scenes: false, settings: true }, scenes: null }, 'locked'],
  ];
  for (const [state, bar] of cases) assert.equal(barState(state), bar, JSON.stringify(state));
});
