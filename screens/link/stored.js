// The stored version of the current preset: its slot read without selecting
// it (the export's reading, a handful of frames), so that the head can say
// what the player changed. One read at a time; what it gives is kept until
// the slot may have changed (a save, a finished job) or another preset is
// current.
import { S, patchLabel } from '../model/state.js';
import { HOOKS, core, send } from './connection.js';

export const STORED = { label: null, preset: null, scenes: undefined, asked: null, waiting: [] };

const labelNow = () => patchLabel(S.bank, S.patch);

// The stored version of the current preset, when it has been read.
export const storedNow = () => (S.preset && STORED.label === labelNow() && STORED.preset ? STORED : null);

export function forgetStored() {
  Object.assign(STORED, { label: null, preset: null, scenes: undefined });
}

// Reads the current preset's stored version unless it is known or on its
// way; `then` is called with it once it has arrived.
export function readStored(then = null) {
  if (!S.linked || !S.preset) return;
  const known = storedNow();
  if (known) {
    then?.(known);
    return;
  }
  if (then) STORED.waiting.push(then);
  const label = labelNow();
  if (STORED.asked === label) return;
  STORED.asked = label;
  send(`export ${S.bank} ${S.patch}`);
}

// An "exported" event: gives whether it was the read asked for here.
function arrived(event) {
  if (!STORED.asked || event.label !== STORED.asked) return false;
  STORED.asked = null;
  const read = core.textPresets(event.text ?? '');
  const entry = read?.presets?.[0];
  if (!entry) return true;
  Object.assign(STORED, { label: event.label, preset: entry.preset, scenes: entry.scenes });
  const waiting = STORED.waiting.splice(0);
  if (event.label === labelNow()) for (const then of waiting) then(STORED);
  return true;
}

// What may have changed a stored slot, or made another preset current.
function heard(event) {
  if (event.type === 'current' && (event.bank !== S.bank || event.patch !== S.patch)) forgetStored();
  if (event.type === 'saved' || event.type === 'done' || event.type === 'disconnected' || event.type === 'connected') {
    forgetStored();
    if (event.type !== 'saved' && event.type !== 'done') STORED.asked = null;
  }
}

HOOKS.storedRead = arrived;
HOOKS.storedHeard = heard;
