// What the chain board and the block editor know about a block: its place in
// the chain, its model, the user slot it stands for, how it is described and
// painted, and how its values change (tempo sync included).
import { BLOCKS, S } from './state.js';
import { gearOf } from '../gear/gear.js';
import { PAINT } from '../gear/paint.js';
import { putParam } from './edits.js';
import { QUARTER, valueOf } from './notes.js';

const PLAIN_ORDER = [0, 1, 2, 3, 4, 5, 6, 7, 8];

// The preset's chain in signal order, or 0 to 8 when it gives none.
export function chainOrder(preset) {
  const chain = preset?.chain;
  return Array.isArray(chain) && chain.length === BLOCKS.length ? [...chain] : [...PLAIN_ORDER];
}

// The moved block ends at the target's former position: of A B C D, moving A
// onto C gives B C A D, and moving D onto B gives A D B C.
export function reorder(order, moved, target) {
  const next = [...order];
  const place = next.indexOf(target);
  next.splice(next.indexOf(moved), 1);
  next.splice(place, 0, moved);
  return next;
}

// A model code the catalog does not know still has a name and no parameters.
export function modelAt(block, code, catalog = S.catalog) {
  return catalog?.[block]?.find((model) => model.code === code) ?? { code, name: `#${code}`, params: [] };
}

export const IR_CODES = { first: 144, last: 153 };

// Which of the player's own files a model stands for: "Sound Clone <n>" is
// capture slot n - 1; CAB codes 144 to 153 are the ten IR slots.
export function userSlot(block, model) {
  const clone = /^Sound Clone (\d+)$/.exec(model.name);
  if (clone) return { kind: 'nam', slot: Number(clone[1]) - 1 };
  if (BLOCKS[block] === 'CAB' && model.code >= IR_CODES.first && model.code <= IR_CODES.last) {
    return { kind: 'ir', slot: model.code - IR_CODES.first };
  }
  return null;
}

export function describe(block, model, user = S.user) {
  const own = userSlot(block, model);
  const file = own ? user?.[own.kind]?.[own.slot] : null;
  const empty = Boolean(own) && !file;
  const name = own ? (empty ? `Empty slot ${own.slot + 1}` : file) : model.name;
  const gear = gearOf(BLOCKS[block], name, own?.kind);
  return {
    ...gear,
    name,
    labels: model.params.filter((param) => param.type === 'range').map((param) => param.name),
    slot: own ? own.slot : 0,
    user: own?.kind ?? null,
    empty,
  };
}

export function paint(kind) {
  if (Object.hasOwn(PAINT, kind)) return PAINT[kind];
  if (kind === 'cab') return '#7a5a3a';
  if (kind === 'nam' || kind === 'ir') return '#8a6a14';
  return '#5b6b7f';
}

// The block as loaded in the current preset, with its catalog model.
export function loaded(block) {
  const values = S.preset.blocks[block];
  return { values, model: modelAt(block, values.model) };
}

export const valueAt = (block, param) => S.preset.blocks[block].params[param.i] ?? param.def;

export function put(block, param, value) {
  putParam(block, param.i, value);
}

// A parameter is tied to the tempo while the Sync it follows is on.
export function syncOf(model, param) {
  if (!param.follows) return null;
  return model.params.find((other) => other.name === param.follows && other !== param) ?? null;
}

export const tied = (block, model, param) => {
  const sync = syncOf(model, param);
  return Boolean(sync) && valueAt(block, sync) !== 0;
};

export const followersOf = (model, sync) => model.params.filter((param) => param.follows === sync.name && param !== sync);

export const unsyncedKey = (block, code, param) => `${S.bank}:${S.patch}:${block}:${code}:${param.i}`;

// Switching a Sync moves its followers as the pedal does (a quarter note when
// it goes on), and brings back the player's own value when it goes off.
export function flip(block, model, sync) {
  const on = valueAt(block, sync) === 0;
  put(block, sync, on ? 1 : 0);
  for (const param of followersOf(model, sync)) {
    const key = unsyncedKey(block, model.code, param);
    if (on) {
      S.unsynced.set(key, valueAt(block, param));
      put(block, param, valueOf(param, QUARTER));
    } else {
      put(block, param, S.unsynced.has(key) ? S.unsynced.get(key) : param.def);
      S.unsynced.delete(key);
    }
  }
}
