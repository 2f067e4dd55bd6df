// The Global view: the pedal-wide options, the global equaliser and the
// screen theme that KJU STUDIO 1.1 offers over USB. Without it the options
// still show, switched off, under a notice that says what is missing; the
// notice and its explanation serve the scenes bar too.
import { $, fill, h, refill } from '../controls/dom.js';
import { S } from '../model/state.js';
import { VIEWS } from '../model/draw.js';
import { core, send } from '../link/connection.js';
import { ask } from '../controls/dialogs.js';
import { tab } from './frame.js';
import { band } from '../controls/knob.js';

// The maker's page about the add-on.
export const KJU_STUDIO_URL = 'https://toneloom.app/kju-studio/';

// Option numbers, in the order of the pedal's answer.
export const OPT = {
  jack: 0, sceneSwitch: 1, sceneTap: 2, fs2Hold: 3, activeLed: 4, tapLed: 5,
  fs1: 6, fs2: 7, idle: 8, globalTap: 9, fs3: 10, fs4: 11,
};

export const LED_COLOURS = [
  { name: 'Red', colour: '#ff3d33' },
  { name: 'Green', colour: '#35e05a' },
  { name: 'Blue', colour: '#2f6bff' },
  { name: 'Yellow', colour: '#ffd633' },
  { name: 'Cyan', colour: '#12d8f5' },
  { name: 'Purple', colour: '#a95cf5' },
  { name: 'White', colour: '#f2f4f7' },
];
export const LED_LEVELS = ['Pulse 1', 'Pulse 2', 'Static', 'Blink'];
export const THEME_COLOURS = ['#8a6a14', '#8f2f2f', '#1f4fa8', '#5b3a8f', '#1f7f8f', '#2f6b45', '#b3601f', '#fdb813'];
export const OTHER_THEME = '#596170';
export const EQ_BANDS = ['Low freq', 'Low gain', 'Mid freq', 'Mid Q', 'Mid gain', 'High freq', 'High gain', 'Volume'];

export const JACK_MODES = ['EXP', 'Single FS', 'Dual FS', 'LATCH = FS3', 'LATCH = FS4'];

// The option values to show: while locked every option reads -1, so that
// nothing shows as chosen.
export function optionValues(state) {
  if (!state.kju) return Array(12).fill(-1);
  const values = state.settings?.settings ?? [];
  return Array.from({ length: 12 }, (_, i) => (Number.isInteger(values[i]) ? values[i] : -1));
}

// The rows of the EXP / FS panel, in order, each with the option it sets and
// what it offers. Rows that make no sense for the jack mode are left out.
export function fsRows(values) {
  const jack = values[OPT.jack];
  const rows = [{ label: 'EXP / FS jack', option: OPT.jack, kind: 'seg', choices: JACK_MODES }];
  if (jack === 3 || jack === 4) rows.push({ label: 'LATCH does', option: jack === 3 ? OPT.fs3 : OPT.fs4, kind: 'list' });
  rows.push({
    label: 'SCENE SWITCH', option: OPT.sceneSwitch, kind: 'seg', choices: ['Off', 'On'],
    disabled: jack === 0, hint: jack === 0 ? 'needs a FS mode' : 'footswitches go straight to scenes',
  });
  if (values[OPT.sceneSwitch] !== 0 && jack !== 0 && jack !== 2) {
    rows.push({ label: 'SCENE TAP', option: OPT.sceneTap, kind: 'seg', choices: ['Scene 3', 'Scene 4'] });
  }
  rows.push({ label: 'FS2 HOLD', option: OPT.fs2Hold, kind: 'seg', choices: ['Tap tempo', 'CTRL 1', 'CTRL 2', 'CTRL 3'] });
  rows.push({ label: 'Tap tempo', option: OPT.globalTap, kind: 'seg', choices: ['Each preset', 'One for all'] });
  return rows;
}

export const LED_ROWS = [
  { label: 'FS1 LED', option: OPT.fs1, kind: 'dots' },
  { label: 'FS2 LED', option: OPT.fs2, kind: 'dots' },
  { label: 'GLOBAL LED', option: OPT.idle, kind: 'dots' },
  { label: 'ACTIVE LED', option: OPT.activeLed, kind: 'seg', choices: LED_LEVELS },
  { label: 'TAP LED', option: OPT.tapLed, kind: 'seg', choices: LED_LEVELS },
];

export function upgradeNotice(what) {
  return h('div', { class: 'card upgrade-notice' },
    h('p', {}, h('b', { text: `${what} need KJU STUDIO 1.1 on the pedal. ` }),
      'Yours did not answer the new commands: it runs 1.0 or the official firmware, which keep them to themselves.'),
    h('button', { type: 'button', class: 'btn gold', text: 'How to turn them on', onclick: () => explainUpgrade() }));
}

export async function explainUpgrade() {
  const steps = h('ol', { class: 'upgrade-steps', tabindex: '-1' },
    h('li', { text: 'Back up your presets (Backup tab) and set the Global EQ to Off.' }),
    h('li', { text: 'Install KJU STUDIO 1.1 the same way you installed 1.0: its file is KJU_AMPERO_MINI_v1.1.bin, a test build that has only been checked in the simulator.' }),
    h('li', { text: 'Connect again. The About screen of the pedal then reads KJU STUDIO v1.1.' }));
  const yes = await ask('Scenes and EXP / FS settings',
    'The pedal has to run KJU STUDIO 1.1. It is 1.0 plus the commands this editor uses.', 'Go to Backup', steps);
  if (yes) tab('backup');
}

// Every change shows at once; the pedal's next "kju" event confirms it.
function setOption(option, value) {
  S.settings.settings[option] = value;
  send(`set ${option} ${value}`);
  drawKju();
}

function seg(label, choices, chosen, onchoose, disabled = false) {
  return h('div', { class: `seg${disabled ? ' disabled' : ''}`, role: 'group', 'aria-label': label },
    choices.map((text, i) => h('button', {
      type: 'button',
      text,
      class: i === chosen ? 'chosen' : '',
      'aria-pressed': String(i === chosen),
      disabled,
      onclick: () => {
        if (i !== chosen) onchoose(i);
      },
    })));
}

function dots(label, chosen, onchoose) {
  return h('div', { class: 'dots', role: 'group', 'aria-label': label },
    LED_COLOURS.map(({ name, colour }, i) => h('button', {
      type: 'button',
      class: i === chosen ? 'dot chosen' : 'dot',
      style: `--dot: ${colour}`,
      title: name,
      'aria-label': name,
      'aria-pressed': String(i === chosen),
      onclick: () => {
        if (i !== chosen) onchoose(i);
      },
    })));
}

function row(label, control, hint) {
  return h('div', { class: 'opt-row' },
    h('div', { class: 'opt-label' }, h('b', { text: label }), hint ? h('small', { text: hint }) : null),
    h('div', { class: 'opt-control' }, control));
}

function optionRow(entry, values) {
  const chosen = values[entry.option];
  const choose = (value) => setOption(entry.option, value);
  if (entry.kind === 'dots') return row(entry.label, dots(entry.label, chosen, choose));
  if (entry.kind === 'list') {
    const functions = S.settings?.functions ?? [];
    const list = h('select', { 'aria-label': entry.label, onchange: () => choose(Number(list.value)) },
      functions.map((name, i) => h('option', { value: String(i), text: name })));
    list.value = String(chosen);
    return row(entry.label, list);
  }
  return row(entry.label, seg(entry.label, entry.choices, chosen, choose, entry.disabled), entry.hint);
}

function panel(title, ...rows) {
  return h('section', { class: 'card panel' }, h('h2', { text: title }), rows.flat());
}

function waiting(text) {
  return panel('Global',
    h('p', { text }),
    h('a', { class: 'btn outline', href: KJU_STUDIO_URL, text: 'About KJU STUDIO' }));
}

// The pedal's own texts for every raw value of a band, so that its knob and
// what it tells assistive technology read as the pedal shows them.
const eqLabels = new Map();
function labelsOf(bandNumber, max) {
  const key = `${bandNumber}:${max}`;
  if (!eqLabels.has(key)) eqLabels.set(key, Array.from({ length: Math.max(0, max) + 1 }, (_, raw) => core.eqText(bandNumber, raw)));
  return eqLabels.get(key);
}

function fader(bandNumber, entry) {
  const text = h('output', { class: 'fader-value', text: core.eqText(bandNumber, entry.value) });
  const param = {
    name: EQ_BANDS[bandNumber], min: entry.min, max: entry.max, smin: entry.min, smax: entry.max,
    labels: labelsOf(bandNumber, entry.max),
  };
  const control = band(param, entry.value, (value) => {
      entry.value = value;
      text.textContent = core.eqText(bandNumber, value);
      send(`eq ${bandNumber} ${value}`);
    });
  return h('div', { class: 'fader' }, text, control, h('span', { class: 'fader-name', text: EQ_BANDS[bandNumber] }));
}

function eqPanel() {
  const eq = S.settings.eq;
  return h('section', { class: 'card panel eq-panel' }, h('h2', { text: 'Global EQ' }),
    row('Equaliser', seg('Equaliser', ['Off', 'On'], eq.on ? 1 : 0, (value) => {
      eq.on = value === 1;
      send(`eq -1 ${value}`);
      drawKju();
    }), 'switch off before installing another firmware'),
    h('div', { class: 'faders' }, eq.bands.map((entry, i) => fader(i, entry))));
}

function themePanel() {
  const { themes = [], theme } = S.settings;
  return panel('Screen theme',
    h('div', { class: 'themes', role: 'group', 'aria-label': 'Screen theme' }, themes.map((name, i) => h('button', {
      type: 'button',
      class: i === theme ? 'theme chosen' : 'theme',
      'aria-pressed': String(i === theme),
      onclick: () => {
        if (i === S.settings.theme) return;
        S.settings.theme = i;
        send(`theme ${i}`);
        drawKju();
      },
    }, h('span', { class: 'swatch', style: `background: ${THEME_COLOURS[i] ?? OTHER_THEME}` }), h('span', { text: name })))));
}

export function drawKju() {
  const view = $('#kju');
  if (!view) return;
  if (!S.linked) {
    fill(view, waiting('Connect your pedal to see these settings.'));
    return;
  }
  if (S.kju && !S.settings) {
    fill(view, waiting('Reading the settings…'));
    return;
  }
  const locked = !S.kju;
  const values = optionValues(S);
  const fsPanels = locked || S.kju.settings
    ? [panel('EXP / FS', fsRows(values).map((entry) => optionRow(entry, values))),
      panel('EXP / FS · LEDs', LED_ROWS.map((entry) => optionRow(entry, values)))]
    : [];
  if (locked) {
    for (const element of fsPanels) {
      element.inert = true;
      element.classList.add('locked');
    }
    fill(view, upgradeNotice('These settings'), fsPanels);
    return;
  }
  refill(view, fsPanels,
    S.kju.eq && S.settings.eq ? eqPanel() : null,
    themePanel());
}

VIEWS.kju = drawKju;
