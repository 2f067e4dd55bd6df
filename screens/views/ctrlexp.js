// The CTRL/EXP window: which blocks the three CTRL switches toggle, what the
// three quick access knobs turn and what the expression pedal moves, for the
// current preset, on four pages.
import { fill, h } from '../controls/dom.js';
import { BLOCKS, S } from '../model/state.js';
import { aimExp, aimKnob, setCtrl, setExpRange, setExpVolume } from '../model/edits.js';

// The pedal counts modules two ways: an expression target's 1 to 9 and a
// quick access knob's 3 to 11 are the blocks FX1 to RVB.
export const CtrlExp = {
  KNOB_NONE: 0,
  KNOB_TEMPO: 1,
  KNOB_VOLUME: 2,
  knobModule: (block) => block + 3,
  targetModule: (block) => block + 1,
  // The block a module stands for, or null.
  blockOf(kind, module) {
    const block = kind === 'knob' ? module - 3 : module - 1;
    return Number.isInteger(block) && block >= 0 && block < BLOCKS.length ? block : null;
  },
};

export const CURVES = ['Line', 'Exp', 'Log'];
export const PAGES = [
  ['current', 'Current Settings'],
  ['quick', 'Quick Access Para'],
  ['ctrl', 'CTRL Settings'],
  ['exp', 'EXP Settings'],
];

const catalogModel = (catalog, block, code) => catalog?.[block]?.find((model) => model.code === code) ?? null;

// A switch has nothing between on and off: only ranges can be moved.
export const movable = (model) => (model ? model.params.filter((param) => param.type === 'range') : []);

export function say(kind, aim, catalog) {
  if (kind === 'knob' && aim.module === CtrlExp.KNOB_TEMPO) return 'TEMPO';
  if (kind === 'knob' && aim.module === CtrlExp.KNOB_VOLUME) return 'VOLUME';
  const block = CtrlExp.blockOf(kind, aim.module);
  if (block === null) return 'OFF';
  const param = catalogModel(catalog, block, aim.effect)?.params.find((p) => p.i === aim.param);
  return `${BLOCKS[block]} ${param ? param.name : `parameter ${aim.param + 1}`}`;
}

// What a module aims at when it is chosen afresh: the given model (or the one
// loaded in that block) and its first movable parameter.
export function freshAim(kind, module, preset, catalog, code = null) {
  const block = CtrlExp.blockOf(kind, module);
  if (block === null) return { module, effect: 0, param: 0 };
  const effect = code ?? preset.blocks[block].model;
  const first = movable(catalogModel(catalog, block, effect))[0];
  return { module, effect, param: first ? first.i : 0 };
}

export const ctrlBit = (n) => 1 << n;
export const withCtrl = (mask, n, on) => (on ? mask | ctrlBit(n) : mask & ~ctrlBit(n)) & 7;

export function summary(preset, catalog) {
  const rows = [0, 1, 2].map((n) => {
    const blocks = BLOCKS.filter((_, block) => (preset.ctrl[block] ?? 0) & ctrlBit(n));
    return [`CTRL ${n + 1} Target`, blocks.length ? blocks.join('  ') : '–'];
  });
  preset.knobs.forEach((aim, n) => rows.push([`Quick Access ${n + 1}`, say('knob', aim, catalog)]));
  const targets = preset.exp.filter((aim) => aim.module !== 0).map((aim) => say('exp', aim, catalog));
  rows.push(['EXP Target', preset.expVolume ? 'VOLUME' : targets.length ? targets.join(';  ') : 'OFF']);
  return rows;
}

// A typed range value: rounded, letters read as 0, kept within 0..100.
export function rangeValue(text) {
  const value = Math.round(Number(text));
  return Number.isFinite(value) ? Math.min(100, Math.max(0, value)) : 0;
}

// ---- the window -------------------------------------------------------------

let open = false;
let dialog = null;

function theDialog() {
  if (dialog) return dialog;
  dialog = h('dialog', { id: 'ctrlexp', class: 'large-dialog ce-dialog', 'aria-labelledby': 'ce-title' });
  dialog.addEventListener('close', () => {
    open = false;
  });
  document.body.append(dialog);
  return dialog;
}

// A list of (value, text) pairs on the current value; a value it does not
// hold is shown as "(<value>)" and stays until changed. A list with no
// entries (no block chosen) shows one empty entry, which stands for 0.
export function ceSelect(key, pairs, value, choose, { disabled = false, label, hint } = {}) {
  const entries = pairs.length ? [...pairs] : [[0, '']];
  if (!entries.some(([v]) => v === value)) entries.push([value, `(${value})`]);
  const list = h('select', {
    'data-key': key,
    'aria-label': label,
    title: hint,
    disabled,
    onchange: () => choose(Number(list.value)),
  }, entries.map(([v, text]) => h('option', { value: String(v), text })));
  list.value = String(value);
  return list;
}

const labelled = (text, control) => h('label', { class: 'ce-field' }, h('span', { class: 'ce-label', text }), control);

function redraw() {
  drawCtrlExp();
}

function aimRows(kind, index, aim, choose, locked = false) {
  const key = `${kind}${index}`;
  const suffix = kind === 'exp' ? ` ${index + 1}` : '';
  const modules = kind === 'knob'
    ? [[0, 'None'], [1, 'Tempo'], [2, 'Volume'], ...BLOCKS.map((name, b) => [CtrlExp.knobModule(b), name])]
    : [[0, 'None'], ...BLOCKS.map((name, b) => [CtrlExp.targetModule(b), name])];
  const block = CtrlExp.blockOf(kind, aim.module);
  const models = block === null ? [] : (S.catalog[block] ?? []).map((model) => [model.code, model.name]);
  const model = block === null ? null : catalogModel(S.catalog, block, aim.effect);
  const params = movable(model).map((param) => [param.i, param.name]);
  const blockless = block === null;
  return [
    labelled(`Module${suffix}`, ceSelect(`${key}m`, modules, aim.module,
      (module) => choose(freshAim(kind, module, S.preset, S.catalog)), { disabled: locked, label: `Module${suffix}` })),
    labelled(`Effect${suffix}`, ceSelect(`${key}e`, models, aim.effect,
      (code) => choose(freshAim(kind, aim.module, S.preset, S.catalog, code)), {
        disabled: locked || blockless || kind === 'knob',
        label: `Effect${suffix}`,
        hint: kind === 'knob' ? 'A quick access knob follows the model loaded in its block' : undefined,
      })),
    labelled(`Para${suffix}`, ceSelect(`${key}p`, params, aim.param,
      (param) => choose({ module: aim.module, effect: aim.effect, param }), { disabled: locked || blockless, label: `Para${suffix}` })),
  ];
}

function currentPage() {
  return h('dl', { class: 'ce-summary' },
    summary(S.preset, S.catalog).flatMap(([label, value]) => [h('dt', { text: label }), h('dd', { text: value })]));
}

function dial() {
  return h('span', { class: 'ce-dial', 'aria-hidden': 'true' });
}

function quickPage() {
  return h('div', { class: 'ce-columns three' }, S.preset.knobs.map((aim, n) => h('section', { class: 'ce-column' },
    h('h3', {}, dial(), `Para ${n + 1} Target`),
    aimRows('knob', n, aim, (next) => {
      aimKnob(n, next);
      redraw();
    }))));
}

function ctrlPage() {
  return h('div', { class: 'ce-ctrl' }, [0, 1, 2].map((n) => h('section', { class: 'ce-column' },
    h('h3', { text: `CTRL ${n + 1} Target` }),
    h('div', { class: 'ce-checks' }, BLOCKS.map((name, block) => {
      const mask = S.preset.ctrl[block] ?? 0;
      return h('label', { class: 'ce-check' },
        h('input', {
          type: 'checkbox',
          'data-key': `ctrl${n}${block}`,
          checked: Boolean(mask & ctrlBit(n)),
          onchange: (event) => {
            setCtrl(block, withCtrl(S.preset.ctrl[block] ?? 0, n, event.target.checked));
            redraw();
          },
        }),
        h('span', { text: name }));
    })))));
}

function expColumn(aim, t) {
  const locked = Boolean(S.preset.expVolume);
  const off = locked || aim.module === 0;
  // A text field that takes anything: what is not a number counts as 0.
  const rangeField = (which) => h('input', {
    type: 'text',
    inputmode: 'numeric',
    class: 'ce-number',
    'data-key': `exp${t}r${which}`,
    'aria-label': `${which ? 'Max' : 'Min'} ${t + 1}`,
    value: String(which ? aim.max : aim.min),
    disabled: off,
    oninput: (event) => {
      event.target.dataset.typing = 'yes';
    },
    onchange: (event) => {
      delete event.target.dataset.typing;
      setExpRange(t, which, rangeValue(event.target.value));
      redraw();
    },
  });
  return h('section', { class: 'ce-column' },
    h('h3', { text: `Target ${t + 1}` }),
    aimRows('exp', t, aim, (next) => {
      // A target taken into use with no range of its own gets the pedal's
      // whole travel.
      const firstUse = aim.module === 0 && next.module !== 0 && aim.max === 0;
      aimExp(t, next);
      if (firstUse) setExpRange(t, 1, 100);
      redraw();
    }, locked),
    h('h4', { text: 'Expression Range' }),
    labelled(`Min ${t + 1}`, rangeField(0)),
    labelled(`Max ${t + 1}`, rangeField(1)),
    labelled(`Curve ${t + 1}`, ceSelect(`exp${t}c`, CURVES.map((text, c) => [c, text]), aim.curve, (curve) => {
      setExpRange(t, 2, curve);
      redraw();
    }, { disabled: off, label: `Curve ${t + 1}` })));
}

function expPage() {
  return h('div', { class: 'ce-exp' },
    h('div', { class: 'ce-columns four' }, S.preset.exp.map(expColumn)),
    h('div', { class: 'ce-volume' },
      labelled('Volume', ceSelect('expvol', [[0, 'OFF'], [1, 'ON']], S.preset.expVolume ? 1 : 0, (on) => {
        setExpVolume(on === 1);
        redraw();
      }, { label: 'Volume' })),
      h('p', { class: 'small muted', text: "With Volume on, the pedal moves the preset's volume and leaves the targets alone." })));
}

const PAGE_DRAWERS = { current: currentPage, quick: quickPage, ctrl: ctrlPage, exp: expPage };

export function openCtrlExp() {
  if (!S.preset || !S.catalog) return;
  S.cePage ??= 'current';
  open = true;
  const box = theDialog();
  if (!box.open) box.showModal();
  drawCtrlExp();
}

export function closeCtrlExp() {
  dialog?.close();
}

export function drawCtrlExp() {
  if (!open || !dialog) return;
  // Without a pedal there is nothing to assign; the window gives way to
  // the gate.
  if (!S.preset) {
    dialog.close();
    return;
  }
  if (!S.catalog || !Array.isArray(S.preset.ctrl)) return;
  // A number being typed is not taken away: the window is drawn again once
  // the entry is committed or left.
  const typing = document.activeElement;
  if (dialog.contains(typing) && typing.dataset.typing) {
    typing.addEventListener('blur', () => setTimeout(drawCtrlExp), { once: true });
    return;
  }
  const focusKey = dialog.contains(document.activeElement) ? document.activeElement.dataset?.key : undefined;
  const page = Object.hasOwn(PAGE_DRAWERS, S.cePage) ? S.cePage : 'current';
  fill(dialog,
    h('div', { class: 'ce-head' },
      h('h2', { id: 'ce-title', text: 'CTRL/EXP' }),
      h('span', { class: 'ce-preset', text: S.preset.name ?? '' }),
      h('button', { type: 'button', class: 'btn outline', id: 'ce-close', text: 'Close', onclick: closeCtrlExp })),
    h('div', { class: 'ce-body' },
      h('nav', { class: 'ce-pages', 'aria-label': 'CTRL/EXP pages' }, PAGES.map(([key, title]) => h('button', {
        type: 'button',
        class: `ce-page${key === page ? ' shown' : ''}`,
        'aria-current': key === page ? 'page' : null,
        'data-key': `page-${key}`,
        text: title,
        onclick: () => {
          S.cePage = key;
          redraw();
        },
      }))),
      h('div', { class: 'ce-page-body' }, PAGE_DRAWERS[page]())));
  if (focusKey) dialog.querySelector(`[data-key="${focusKey}"]`)?.focus();
}

export const ceIsOpen = () => open;
