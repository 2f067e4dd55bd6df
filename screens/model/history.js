// The undo history of the current preset's edits, without the page.
//
// The history keeps its own copy of the preset as the player's edits left it
// (the shadow). A step remembers the preset as it was when the step began and
// which fields it touched; undoing sends the lines that set those fields back,
// redoing sends the lines that set them to what the step left. Working from
// two snapshots instead of from the lines themselves means a drag of many
// values, a model change and the values that went with it, or a Sync switch
// with the values it moved undo and redo with one line per field.
//
// Changes made on the pedal itself are not the player's: when a refresh shows
// a field different from the shadow, and the player has not just sent that
// field, the history is cleared instead of undoing someone else's change.

export const HISTORY_LIMIT = 300;
// A run of wheel turns or key presses on one value with pauses shorter than
// this is one step.
export const RUN_GAP = 600;
// A refresh may have been read before a line just sent reached the pedal;
// such a field is trusted to the shadow for this long.
export const IN_FLIGHT = 1500;

const PARAMS = 15;
const clone = (value) => structuredClone(value);

// The fields an edit line touches, or none for a line that is no edit.
// Field keys: "tempo", "volume", "name", "chain", "expvolume", "power:b",
// "model:b", "param:b:i", "ctrl:b", "knob:k", "exp:t", "exprange:t:w".
export function fieldOf(line) {
  const words = line.split(' ');
  const n = (i) => Number(words[i]);
  switch (words[0]) {
    case 'tempo': case 'volume': case 'name': case 'chain': case 'expvolume':
      return words[0];
    case 'power': case 'model': case 'ctrl': case 'knob': case 'exp':
      return `${words[0]}:${n(1)}`;
    case 'param':
      return `param:${n(1)}:${n(3)}`;
    case 'exprange':
      return `exprange:${n(1)}:${n(2)}`;
    default:
      return null;
  }
}

// Changes `preset` as the pedal will once it has taken the line.
export function applyLine(preset, line) {
  const words = line.split(' ');
  const n = (i) => Number(words[i]);
  switch (words[0]) {
    case 'tempo': preset.bpm = Math.min(250, Math.max(40, n(1))); break;
    case 'volume': preset.volume = Math.min(99, n(1)); break;
    case 'name': preset.name = words.slice(3).join(' ').replace(/[^\x20-\x7e]/g, '').slice(0, 16); break;
    case 'chain': preset.chain = words.slice(3, 12).map(Number); break;
    case 'expvolume': preset.expVolume = n(1) !== 0; break;
    case 'power': preset.blocks[n(1)].on = n(2) !== 0; break;
    case 'model': preset.blocks[n(1)].model = n(2); break;
    case 'param': preset.blocks[n(1)].params[n(3)] = n(4); break;
    case 'ctrl': preset.ctrl[n(1)] = n(2) & 7; break;
    case 'knob': preset.knobs[n(1)] = { module: n(2), effect: n(3), param: n(4) }; break;
    case 'exp': Object.assign(preset.exp[n(1)], { module: n(2), effect: n(3), param: n(4) }); break;
    case 'exprange': preset.exp[n(1)][['min', 'max', 'curve'][n(2)]] = n(3); break;
    default: break;
  }
}

// The value of one field in a preset, comparable with ===.
function valueOf(preset, field) {
  const [kind, a, b] = field.split(':');
  switch (kind) {
    case 'tempo': return preset.bpm;
    case 'volume': return preset.volume;
    case 'name': return preset.name;
    case 'chain': return preset.chain ? preset.chain.join(' ') : null;
    case 'expvolume': return preset.expVolume;
    case 'power': return preset.blocks[a].on;
    case 'model': return preset.blocks[a].model;
    case 'param': return preset.blocks[a].params[b];
    case 'ctrl': return preset.ctrl[a];
    case 'knob': { const k = preset.knobs[a]; return `${k.module} ${k.effect} ${k.param}`; }
    case 'exp': { const e = preset.exp[a]; return `${e.module} ${e.effect} ${e.param}`; }
    case 'exprange': return preset.exp[a][['min', 'max', 'curve'][b]];
    default: return undefined;
  }
}

// Every field of a preset that an edit line can set.
function allFields() {
  const fields = ['tempo', 'volume', 'name', 'chain', 'expvolume'];
  for (let b = 0; b < 9; b++) {
    fields.push(`power:${b}`, `model:${b}`, `ctrl:${b}`);
    for (let i = 0; i < PARAMS; i++) fields.push(`param:${b}:${i}`);
  }
  for (let k = 0; k < 3; k++) fields.push(`knob:${k}`);
  for (let t = 0; t < 4; t++) {
    fields.push(`exp:${t}`);
    for (let w = 0; w < 3; w++) fields.push(`exprange:${t}:${w}`);
  }
  return fields;
}
const FIELDS = allFields();

// The lines that set `fields` to what they are in `target`. A model comes
// before the values of its block, since the pedal resets them when the model
// changes; a model change sets all fifteen values of its block.
export function linesFor(fields, target, place) {
  const models = [];
  const rest = [];
  const params = new Set();
  for (const field of fields) {
    const [kind, a, b] = field.split(':');
    const block = target.blocks?.[a];
    switch (kind) {
      case 'tempo': rest.push(`tempo ${target.bpm}`); break;
      case 'volume': rest.push(`volume ${target.volume}`); break;
      case 'name': rest.push(`name ${place.bank} ${place.patch} ${target.name}`); break;
      case 'chain': if (target.chain) rest.push(`chain ${place.bank} ${place.patch} ${target.chain.join(' ')}`); break;
      case 'expvolume': rest.push(`expvolume ${target.expVolume ? 1 : 0}`); break;
      case 'power': rest.push(`power ${a} ${block.on ? 1 : 0}`); break;
      case 'model':
        models.push(`model ${a} ${block.model}`);
        for (let i = 0; i < PARAMS; i++) params.add(`${a}:${i}`);
        break;
      case 'param': params.add(`${a}:${b}`); break;
      case 'ctrl': rest.push(`ctrl ${a} ${target.ctrl[a]}`); break;
      case 'knob': { const k = target.knobs[a]; rest.push(`knob ${a} ${k.module} ${k.effect} ${k.param}`); break; }
      case 'exp': { const e = target.exp[a]; rest.push(`exp ${a} ${e.module} ${e.effect} ${e.param}`); break; }
      case 'exprange': rest.push(`exprange ${a} ${b} ${valueOf(target, field)}`); break;
      default: break;
    }
  }
  const values = [...params].map((key) => {
    const [a, i] = key.split(':');
    const block = target.blocks[a];
    return `param ${a} ${block.model} ${i} ${block.params[i]}`;
  });
  return [...models, ...values, ...rest];
}

export class History {
  #undo = [];
  #redo = [];
  #shadow = null;
  #place = null;
  #open = null;
  #sentAt = new Map();
  #modelPending = new Set();
  // Every field the player's steps touched since the history began afresh,
  // in the order first touched, also those of steps dropped by the limit.
  #touched = new Set();

  constructor({ limit = HISTORY_LIMIT } = {}) {
    this.limit = limit;
  }

  get canUndo() { return this.#undo.length > 0; }
  get canRedo() { return this.#redo.length > 0; }
  get nextUndo() { return this.#undo.at(-1) ?? null; }
  get nextRedo() { return this.#redo.at(-1) ?? null; }
  get size() { return this.#undo.length + this.#redo.length; }

  // Whether the last "current" showed a field changed that the player had
  // not sent: a change made on the pedal itself.
  changedOnPedal = false;

  clear() {
    this.#undo = [];
    this.#redo = [];
    this.#open = null;
    this.#touched = new Set();
  }

  // Whether the history can put back the player's edits onto the stored
  // version of the preset (Compare): it knows the preset and was kept since
  // the player's first edit.
  get canBringBack() { return Boolean(this.#shadow) && this.#touched.size > 0; }

  // Compare: the history is put aside while the stored version plays, so that
  // the stored values the pedal reports are not taken for changes made on it.
  setAside() {
    const aside = {
      undo: this.#undo, redo: this.#redo, shadow: clone(this.#shadow), place: { ...this.#place },
      touched: this.#touched, modelPending: this.#modelPending,
    };
    this.#undo = [];
    this.#redo = [];
    this.#open = null;
    this.#touched = new Set();
    this.#modelPending = new Set();
    this.#sentAt.clear();
    this.#shadow = null;
    this.#place = null;
    return aside;
  }

  // Takes back what setAside put aside and gives the lines that take the
  // stored version to what the player's edits made of it: every field they
  // touched, in the order first touched (a model before its values).
  bringBack(aside, now) {
    this.#undo = aside.undo;
    this.#redo = aside.redo;
    this.#open = null;
    this.#shadow = clone(aside.shadow);
    this.#place = { ...aside.place };
    this.#touched = aside.touched;
    this.#modelPending = new Set();
    const lines = linesFor([...this.#touched], this.#shadow, this.#place);
    for (const line of lines) this.#sentAt.set(fieldOf(line), now);
    return lines;
  }

  // The next "current" starts afresh, whatever place it reports: the pedal
  // was told to load a preset, or a new connection begins. The steps stay
  // until then.
  detach() {
    this.#place = null;
  }

  // The player's unsaved edits as plain data (for sessionStorage), or null
  // when there are none.
  snapshot() {
    if (!this.#undo.length || !this.#shadow || !this.#place) return null;
    return {
      place: { ...this.#place },
      shadow: clone(this.#shadow),
      steps: this.#undo.map((step) => ({ before: clone(step.before), fields: [...step.fields], label: step.label })),
    };
  }

  // Takes the edits of a snapshot back as the history of their place.
  restore(saved, now) {
    this.#undo = saved.steps.map((step) => ({
      before: clone(step.before), fields: new Set(step.fields), holding: false, task: null, last: -Infinity, label: step.label, after: null,
    }));
    this.#redo = [];
    this.#open = null;
    this.#shadow = clone(saved.shadow);
    this.#place = { ...saved.place };
    this.#modelPending.clear();
    this.#sentAt.clear();
    const lines = putBackLines(saved);
    for (const line of lines) this.#sentAt.set(fieldOf(line), now);
    return lines;
  }

  // A "current" event. Another place, or a field that changed without the
  // player, starts the history afresh from this preset. Gives whether the
  // history was kept.
  observe(preset, place, now) {
    const old = this.#shadow;
    const moved = !old || !this.#place || this.#place.bank !== place.bank || this.#place.patch !== place.patch;
    // A block whose new model the pedal now reports has the values the pedal
    // gave it; one whose model is still on its way keeps the shadow's.
    const settled = new Set();
    if (!moved) {
      for (const b of this.#modelPending) {
        if (preset.blocks[b].model === old.blocks[b].model) settled.add(b);
      }
    }
    const waiting = (field) => {
      const [kind, b] = field.split(':');
      return kind === 'param' && this.#modelPending.has(Number(b)) && !settled.has(Number(b));
    };
    const ours = (field) => this.#inFlight(field, now) || waiting(field);
    const fromPedal = (field) => {
      const [kind, b] = field.split(':');
      return kind === 'param' && settled.has(Number(b)) && !this.#inFlight(field, now);
    };
    const kept = !moved && FIELDS.every((field) =>
      ours(field) || fromPedal(field) || valueOf(preset, field) === valueOf(old, field));
    const shadow = clone(preset);
    if (kept) {
      for (const field of FIELDS) if (ours(field)) copyField(shadow, old, field);
      for (const b of settled) this.#modelPending.delete(b);
    } else {
      this.clear();
      this.#modelPending.clear();
      this.#sentAt.clear();
    }
    this.changedOnPedal = !moved && !kept;
    this.#shadow = shadow;
    this.#place = { ...place };
    return kept;
  }

  #inFlight(field, now) {
    const at = this.#sentAt.get(field);
    return at !== undefined && now - at < IN_FLIGHT;
  }

  // The player sent an edit line. `holding` says a drag is under way (its
  // lines are one step until it ends); lines sent in one task (`task`) are one
  // step; so are lines on one field with pauses under RUN_GAP.
  record(line, { now, holding = false, task = null, label = '' }) {
    const field = fieldOf(line);
    if (!field || !this.#shadow) return;
    const open = this.#open;
    const joins = open && (
      (holding && open.holding) ||
      (task !== null && task === open.task) ||
      (!holding && !open.holding && open.fields.has(field) && open.fields.size === 1 && now - open.last < RUN_GAP));
    let step = open;
    if (!joins) {
      step = { before: clone(this.#shadow), fields: new Set(), holding, task, last: now, label, after: null };
      this.#undo.push(step);
      if (this.#undo.length > this.limit) this.#undo.shift();
      this.#open = step;
    }
    this.#redo = [];
    step.fields.add(field);
    this.#touched.add(field);
    step.last = now;
    step.task = task;
    if (label) step.label = label;
    step.lastLine = line;
    applyLine(this.#shadow, line);
    this.#sentAt.set(field, now);
    if (field.startsWith('model:')) this.#modelPending.add(Number(field.slice(6)));
  }

  // A drag ended or a new task began: the next line opens a step of its own,
  // except for a run of wheel turns, which stays open for RUN_GAP.
  close() {
    if (this.#open?.holding) this.#open = null;
  }

  // The lines that take the pedal back before the last step, or null.
  undo(now) {
    const step = this.#undo.pop();
    if (!step) return null;
    this.#open = null;
    step.after = clone(this.#shadow);
    this.#redo.push(step);
    return this.#replay(step.fields, step.before, now);
  }

  redo(now) {
    const step = this.#redo.pop();
    if (!step) return null;
    this.#open = null;
    this.#undo.push(step);
    return this.#replay(step.fields, step.after, now);
  }

  #replay(fields, target, now) {
    const lines = linesFor(fields, target, this.#place);
    for (const line of lines) {
      applyLine(this.#shadow, line);
      this.#sentAt.set(fieldOf(line), now);
    }
    // The values sent after a model are the ones wanted: nothing waits for
    // the pedal's.
    return lines;
  }
}

// The lines that make the edits of a snapshot again, step by step in the
// order they were made: each step sets its fields to what it left.
export function putBackLines(saved) {
  const lines = [];
  saved.steps.forEach((step, i) => {
    const after = saved.steps[i + 1]?.before ?? saved.shadow;
    lines.push(...linesFor(step.fields, after, saved.place));
  });
  return lines;
}

function copyField(to, from, field) {
  const [kind, a, b] = field.split(':');
  switch (kind) {
    case 'tempo': to.bpm = from.bpm; break;
    case 'volume': to.volume = from.volume; break;
    case 'name': to.name = from.name; break;
    case 'chain': to.chain = from.chain && [...from.chain]; break;
    case 'expvolume': to.expVolume = from.expVolume; break;
    case 'power': to.blocks[a].on = from.blocks[a].on; break;
    case 'model': to.blocks[a].model = from.blocks[a].model; break;
    case 'param': to.blocks[a].params[b] = from.blocks[a].params[b]; break;
    case 'ctrl': to.ctrl[a] = from.ctrl[a]; break;
    case 'knob': to.knobs[a] = { ...from.knobs[a] }; break;
    case 'exp': Object.assign(to.exp[a], { module: from.exp[a].module, effect: from.exp[a].effect, param: from.exp[a].param }); break;
    case 'exprange': { const key = ['min', 'max', 'curve'][b]; to.exp[a][key] = from.exp[a][key]; break; }
    default: break;
  }
}
