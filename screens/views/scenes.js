// The scenes bar: the four scenes of the current preset as footswitches, and
// the tools that name, colour, copy and remove the scene in use. The pedal
// holds the scenes; every "scenes" event redraws the bar from what it says.
import { $, fill, h } from '../controls/dom.js';
import { S } from '../model/state.js';
import { VIEWS } from '../model/draw.js';
import { send } from '../link/connection.js';
import { upgradeNotice } from './global.js';
import { touch } from './head.js';

export const SCENE_TITLES = ['BASE', 'SCENE 2', 'SCENE 3', 'SCENE 4'];

// By name number 1 to 14 (0 is no name).
export const SCENE_NAMES = ['CLEAN', 'DRIVE', 'DIST', 'BGMFF', 'FUZZ', '8FUZZ', 'SOLO', '8CTVE',
  'CHRUS', 'PHASR', 'FLNGR', 'TREML', 'DELAY', 'RVERB'];

// By colour number 1 to 7 (0 is the scene's own colour: the entry at its own
// position, so BASE is cyan and SCENE 4 purple).
export const SCENE_COLOURS = [
  { name: 'Cyan', colour: '#00c8e0' },
  { name: 'Yellow', colour: '#fcb712' },
  { name: 'Red', colour: '#e53935' },
  { name: 'Purple', colour: '#ae6af5' },
  { name: 'Green', colour: '#2ecc54' },
  { name: 'Blue', colour: '#3480ff' },
  { name: 'White', colour: '#eceef2' },
];

export const ABSENT_LED = '#596170';

export const scenesAble = (state) => Boolean(state.kju?.scenes);

// 'locked', 'open' or 'hidden'. With scenes able but no "scenes" event yet
// there is nothing true to show, so the bar waits.
export function barState(state) {
  if (!state.preset) return 'hidden';
  if (state.linked && !scenesAble(state)) return 'locked';
  if (scenesAble(state) && state.scenes) return 'open';
  return 'hidden';
}

// What each footswitch shows, from the last "scenes" event. A colour number
// beyond the list lights the scene in its own colour, as number 0 does.
export function footswitches(scenes) {
  return SCENE_TITLES.map((plain, n) => {
    const exists = Boolean(scenes.present & (1 << n));
    const nameNumber = scenes.names?.[n] ?? 0;
    const colourNumber = scenes.colours?.[n] ?? 0;
    const own = SCENE_COLOURS[n].colour;
    const picked = colourNumber >= 1 && colourNumber <= SCENE_COLOURS.length ? SCENE_COLOURS[colourNumber - 1].colour : own;
    return {
      n,
      title: nameNumber >= 1 && nameNumber <= SCENE_NAMES.length ? SCENE_NAMES[nameNumber - 1] : plain,
      sub: exists ? plain : 'press to create',
      led: exists ? picked : ABSENT_LED,
      exists,
      current: scenes.current === n,
      hint: exists ? 'Go to this scene' : 'Create it as a copy of the scene in use',
    };
  });
}

function press(fs) {
  if (fs.current) return;
  // Creating a scene changes the preset.
  if (!fs.exists) touch();
  send(`scene go ${fs.n}`);
}

function footswitch(fs) {
  return h('button', {
    type: 'button',
    class: `footswitch${fs.current ? ' current' : ''}${fs.exists ? '' : ' absent'}`,
    style: `--led: ${fs.led}`,
    title: fs.hint,
    'aria-pressed': String(fs.current),
    onclick: () => press(fs),
  },
  h('span', { class: 'fs-switch', 'aria-hidden': 'true' }),
  h('span', { class: 'fs-text' }, h('b', { text: fs.title }), h('small', { text: fs.sub })));
}

function lockedSwitch(title) {
  return h('button', { type: 'button', class: 'footswitch absent locked', style: `--led: ${ABSENT_LED}`, disabled: true },
    h('span', { class: 'fs-switch', 'aria-hidden': 'true' }),
    h('span', { class: 'fs-text' }, h('b', { text: title }), h('small', { text: 'needs 1.1' })));
}

function choice(label, options, chosen, onchange) {
  const select = h('select', { onchange: () => onchange(select.value) },
    options.map(([value, text]) => h('option', { value: String(value), text })));
  select.value = String(chosen);
  return h('label', { class: 'scene-tool' }, label, select);
}

function tools(scenes) {
  const n = scenes.current;
  const nameNumber = scenes.names?.[n] ?? 0;
  const colourNumber = scenes.colours?.[n] ?? 0;
  const act = (line) => {
    send(line);
    touch();
  };
  return h('div', { class: 'scene-tools' },
    h('b', { text: `Editing ${SCENE_TITLES[n] ?? SCENE_TITLES[0]}` }),
    choice('Name', [[0, 'No name'], ...SCENE_NAMES.map((name, i) => [i + 1, name])],
      nameNumber <= SCENE_NAMES.length ? nameNumber : 0, (number) => act(`scene name ${n} ${Number(number)}`)),
    choice('Colour', [[0, 'Its own'], ...SCENE_COLOURS.map((c, i) => [i + 1, c.name])],
      colourNumber <= SCENE_COLOURS.length ? colourNumber : 0, (number) => act(`scene colour ${n} ${Number(number)}`)),
    scenes.record
      ? choice('Copy to', [['', 'choose…'], ...SCENE_TITLES.map((title, i) => [i, title]).filter(([i]) => i !== n)], '',
        (target) => {
          // The prompt is no target.
          if (target === '') return;
          act(`scene copy ${n} ${Number(target)}`);
        })
      : null,
    n !== 0
      ? h('button', { type: 'button', class: 'btn link', text: 'Remove this scene', onclick: () => act(`scene remove ${n}`) })
      : null);
}

export function drawScenes() {
  const area = $('#scenes');
  if (!area) return;
  const shown = barState(S);
  area.hidden = shown === 'hidden';
  area.className = shown === 'hidden' ? '' : `scenes-bar${shown === 'locked' ? ' locked' : ''}`;
  if (shown === 'hidden') {
    fill(area);
    return;
  }
  if (shown === 'locked') {
    fill(area, h('div', { class: 'footswitches', role: 'group', 'aria-label': 'Scenes' }, SCENE_TITLES.map(lockedSwitch)),
      h('div', { class: 'scene-tools' }, upgradeNotice('Scenes')));
    return;
  }
  fill(area, h('div', { class: 'footswitches', role: 'group', 'aria-label': 'Scenes' }, footswitches(S.scenes).map(footswitch)),
    tools(S.scenes));
}

VIEWS.scenes = drawScenes;
