// What differs between two presets, in the words a player reads on the
// editor: "AMP: model Black Twin → Voxy 30HW TB", "DLY Time 420 ms → 1/4
// (Sync on)", "chain: DLY moved after RVB". Each preset is in the JSON form
// of the "current" event; `scenes`, when given beside it, is its scene
// record as the core reports it ({ present, names, colours, contents }, or
// null for a preset without scene data). The arrow goes from `from` to `to`.
//
// Names come from the catalog; how a value reads (`valueText`) and the
// scene names are handed in by the views that show the list, so that this
// stays plain logic.
import { BLOCKS } from './state.js';
import { Notes, noteOf } from './notes.js';

const PARAMS = 15;
const SCENE_TITLES = ['base scene', 'scene 2', 'scene 3', 'scene 4'];
const CURVES = ['line', 'exponential', 'logarithmic'];
const RANGE_WORDS = ['min', 'max', 'curve'];

const plainText = (param, raw) => String(raw);

const modelOf = (catalog, block, code) => catalog?.[block]?.find((model) => model.code === code) ?? null;
const modelName = (catalog, block, code) => modelOf(catalog, block, code)?.name ?? `#${code}`;

const syncOf = (model, param) => (param.follows
  ? model.params.find((other) => other.name === param.follows && other !== param) ?? null
  : null);

// A time tied to the tempo counts in milliseconds (0 to 3980); the catalog
// names no other unit.
const unitOf = (param) => (param.follows && param.max > 100 ? ' ms' : '');

function paramText(param, raw, syncOn, valueText) {
  if (syncOn) return Notes[noteOf(param, raw)];
  if (param.type === 'choice') return param.choices?.[raw] ?? String(raw);
  if (param.type === 'switch') return raw ? 'on' : 'off';
  return `${valueText(param, raw)}${unitOf(param)}`;
}

// The lines of one block whose model is the same on both sides.
function paramLines(block, model, from, to, valueText) {
  const name = BLOCKS[block];
  const value = (side, param) => side.params[param.i] ?? param.def;
  if (!model) {
    const lines = [];
    for (let i = 0; i < PARAMS; i++) {
      if ((from.params[i] ?? 0) !== (to.params[i] ?? 0)) lines.push(`${name} parameter ${i + 1} ${from.params[i]} → ${to.params[i]}`);
    }
    return lines;
  }
  const lines = [];
  const explained = new Set();
  for (const param of model.params) {
    const sync = syncOf(model, param);
    const syncFrom = Boolean(sync) && value(from, sync) !== 0;
    const syncTo = Boolean(sync) && value(to, sync) !== 0;
    const before = paramText(param, value(from, param), syncFrom, valueText);
    const after = paramText(param, value(to, param), syncTo, valueText);
    if (before === after && syncFrom === syncTo) continue;
    const note = syncFrom !== syncTo ? ` (${sync.name} ${syncTo ? 'on' : 'off'})` : '';
    if (note) explained.add(sync);
    lines.push({ param, text: `${name} ${param.name} ${before} → ${after}${note}` });
  }
  // A Sync switch is told by the values that follow it.
  return lines.filter((line) => !explained.has(line.param)).map((line) => line.text);
}

function blockLines(block, from, to, catalog, valueText) {
  const a = from.blocks[block];
  const b = to.blocks[block];
  const name = BLOCKS[block];
  const lines = [];
  if (Boolean(a.on) !== Boolean(b.on)) lines.push(`${name}: ${a.on ? 'on' : 'off'} → ${b.on ? 'on' : 'off'}`);
  if (a.model !== b.model) {
    lines.push(`${name}: model ${modelName(catalog, block, a.model)} → ${modelName(catalog, block, b.model)}`);
  } else {
    lines.push(...paramLines(block, modelOf(catalog, block, a.model), a, b, valueText));
  }
  return lines;
}

// The blocks that moved: those outside the longest run the two orders keep
// in common, each told by its new neighbour before it.
export function chainMoves(from, to) {
  const n = from.length;
  const m = to.length;
  const keep = Array.from({ length: n + 1 }, () => Array(m + 1).fill(0));
  for (let i = n - 1; i >= 0; i--) {
    for (let j = m - 1; j >= 0; j--) {
      keep[i][j] = from[i] === to[j] ? keep[i + 1][j + 1] + 1 : Math.max(keep[i + 1][j], keep[i][j + 1]);
    }
  }
  const stayed = new Set();
  for (let i = 0, j = 0; i < n && j < m;) {
    if (from[i] === to[j]) {
      stayed.add(to[j]);
      i++;
      j++;
    } else if (keep[i + 1][j] >= keep[i][j + 1]) i++;
    else j++;
  }
  return to.flatMap((block, place) => {
    if (stayed.has(block)) return [];
    return [place === 0
      ? `chain: ${BLOCKS[block]} moved to the front`
      : `chain: ${BLOCKS[block]} moved after ${BLOCKS[to[place - 1]]}`];
  });
}

const ctrlText = (mask) => {
  const switches = [1, 2, 3].filter((n) => mask & (1 << (n - 1)));
  return switches.length ? `CTRL ${switches.join('+')}` : 'no CTRL';
};

// What a quick knob or an expression target moves. Quick knobs count 1 as
// the tempo, 2 as the volume and 3 on as the blocks; expression targets
// count 1 on as the blocks.
function targetText(catalog, aim, firstBlock) {
  if (firstBlock === 3 && aim.module === 1) return 'BPM';
  if (firstBlock === 3 && aim.module === 2) return 'VOLUME';
  const block = aim.module - firstBlock;
  if (aim.module === 0 || block < 0 || block >= BLOCKS.length) return 'nothing';
  const param = modelOf(catalog, block, aim.effect)?.params.find((p) => p.i === aim.param);
  return `${BLOCKS[block]} ${param?.name ?? `parameter ${aim.param + 1}`}`;
}

function assignLines(from, to, catalog) {
  const lines = [];
  for (let b = 0; b < BLOCKS.length; b++) {
    const a = (from.ctrl?.[b] ?? 0) & 7;
    const c = (to.ctrl?.[b] ?? 0) & 7;
    if (a !== c) lines.push(`${BLOCKS[b]}: ${ctrlText(a)} → ${ctrlText(c)}`);
  }
  (to.knobs ?? []).forEach((knob, k) => {
    const was = from.knobs?.[k];
    if (!was) return;
    const before = targetText(catalog, was, 3);
    const after = targetText(catalog, knob, 3);
    if (before !== after || was.effect !== knob.effect) lines.push(`quick knob ${k + 1}: ${before} → ${after}`);
  });
  (to.exp ?? []).forEach((target, t) => {
    const was = from.exp?.[t];
    if (!was) return;
    const before = targetText(catalog, was, 1);
    const after = targetText(catalog, target, 1);
    if (before !== after || was.effect !== target.effect) lines.push(`EXP target ${t + 1}: ${before} → ${after}`);
    for (const [w, key] of RANGE_WORDS.entries()) {
      if (was[key] === target[key]) continue;
      const show = (v) => (key === 'curve' ? CURVES[v] ?? String(v) : `${v} %`);
      lines.push(`EXP target ${t + 1} ${RANGE_WORDS[w]} ${show(was[key])} → ${show(target[key])}`);
    }
  });
  if (from.expVolume !== undefined && Boolean(from.expVolume) !== Boolean(to.expVolume)) {
    lines.push(`EXP moves the volume: ${from.expVolume ? 'yes' : 'no'} → ${to.expVolume ? 'yes' : 'no'}`);
  }
  return lines;
}

// A preset without scene data has only its base scene, unnamed.
const BASE_ONLY = { present: 1, names: [0, 0, 0, 0], colours: [0, 0, 0, 0], contents: '' };

function sceneLines(from, to, sceneNames) {
  const a = from ?? BASE_ONLY;
  const b = to ?? BASE_ONLY;
  const nameOf = (number) => sceneNames[number - 1] ?? `name ${number}`;
  // Scenes are called by their names where they have one.
  const called = (scenes, n) => (scenes.names[n] ? `${SCENE_TITLES[n]} “${nameOf(scenes.names[n])}”` : SCENE_TITLES[n]);
  const lines = [];
  for (let n = 0; n < 4; n++) {
    const had = Boolean(a.present & (1 << n));
    const has = Boolean(b.present & (1 << n));
    if (had && !has) lines.push(`${called(a, n)} removed`);
    else if (!had && has) lines.push(`${called(b, n)} added`);
    else if (had) {
      if (a.names[n] !== b.names[n]) {
        const show = (number) => (number ? `“${nameOf(number)}”` : 'no name');
        lines.push(`${SCENE_TITLES[n]} name ${show(a.names[n])} → ${show(b.names[n])}`);
      }
      if (a.colours[n] !== b.colours[n]) lines.push(`${called(b, n)} colour`);
    }
  }
  // Contents are compared only where both sides were read from the pedal's
  // stored scene data; the live scenes of the edit buffer have none.
  if (lines.length === 0 && typeof a.contents === 'string' && typeof b.contents === 'string' && a.contents !== b.contents) {
    lines.push('scenes: settings inside a scene');
  }
  return lines;
}

// Gives the list of differences, empty when the two read the same.
// options: catalog (the model list), valueText(param, raw) (how a knob shows
// a raw value), sceneNames (by name number 1 to 14); `from.scenes` and
// `to.scenes` take part only when both are given (undefined is "not known").
export function differences(from, to, { catalog = null, valueText = plainText, sceneNames = [], scenes } = {}) {
  const lines = [];
  if ((from.name ?? '') !== (to.name ?? '')) lines.push(`name “${from.name}” → “${to.name}”`);
  if (from.bpm !== to.bpm) lines.push(`tempo ${from.bpm} → ${to.bpm}`);
  if (from.volume !== to.volume) lines.push(`volume ${from.volume} → ${to.volume}`);
  // An order the pedal did not report is not a difference that can be told.
  if (Array.isArray(from.chain) && Array.isArray(to.chain)) lines.push(...chainMoves(from.chain, to.chain));
  for (let block = 0; block < BLOCKS.length; block++) lines.push(...blockLines(block, from, to, catalog, valueText));
  lines.push(...assignLines(from, to, catalog));
  if (scenes && scenes.from !== undefined && scenes.to !== undefined) lines.push(...sceneLines(scenes.from, scenes.to, sceneNames));
  return lines;
}
