// The player's unsaved edits outlive a dropped link and a reload of the
// page. When the link drops, the undo history's edits are kept; when the
// page goes away, they go into sessionStorage, keyed by pedal and slot. After
// the next connection the player is asked whether to put them back, before
// anything is redrawn from the pedal.
//
// The pedal reports no serial number: "the pedal" is the kind of link it is
// reached by (each tab keeps its own sessionStorage anyway).
import { S, patchLabel } from '../model/state.js';
import { ask } from '../controls/dialogs.js';
import { draw } from '../model/draw.js';
import { HOOKS, WATCH, deliver, send } from '../link/connection.js';
import { history, putBack } from './undo.js';
import { LINK_KIND } from '../link/shell.js';
import { redial } from '../link/redial.js';

const PREFIX = `toneloom-unsaved:${LINK_KIND}:`;
export const storageKey = (place) => `${PREFIX}${place.bank}:${place.patch}`;

// Edits waiting to be offered: the history's snapshot (place, shadow, steps).
let kept = null;
// Snapshots found in sessionStorage at start, offered after the next connect.
let stored = [];
// The offer being asked: the newest "current" held back meanwhile.
let held = null;
let readers = [];

const storage = () => {
  try {
    return globalThis.sessionStorage ?? null;
  } catch {
    return null;
  }
};

function readStored() {
  const store = storage();
  if (!store) return [];
  const found = [];
  for (let i = 0; i < store.length; i++) {
    const key = store.key(i);
    if (!key?.startsWith(PREFIX)) continue;
    try {
      const saved = JSON.parse(store.getItem(key));
      if (saved?.place && saved.shadow && Array.isArray(saved.steps)) found.push(saved);
    } catch {
      // a damaged entry is no edit of the player's
    }
  }
  return found;
}

function forgetStored() {
  const store = storage();
  if (!store) return;
  const keys = [];
  for (let i = 0; i < store.length; i++) if (store.key(i)?.startsWith(PREFIX)) keys.push(store.key(i));
  for (const key of keys) store.removeItem(key);
}

// The edits that would be lost now, if any.
const unsaved = () => kept ?? (S.dirty ? history.snapshot() : null);

function keepForReload() {
  const saved = unsaved() ?? stored[0] ?? null;
  forgetStored();
  if (!saved) return;
  try {
    storage()?.setItem(storageKey(saved.place), JSON.stringify(saved));
  } catch {
    // a full or closed store keeps nothing; the page still closes
  }
}

// The next "current" that reaches the screens (or none within 10 s).
function nextCurrent() {
  return new Promise((resolve) => {
    const reader = { resolve };
    readers.push(reader);
    setTimeout(() => {
      readers = readers.filter((r) => r !== reader);
      resolve(null);
    }, 10000);
  });
}

function heard(event) {
  if (event.type === 'disconnected' && S.dropped) {
    kept = unsaved();
    redial();
  } else if (event.type === 'current') {
    const waiting = readers;
    readers = [];
    for (const reader of waiting) reader.resolve(event);
  } else if (event.type === 'saved' && !S.chainKnown && S.bank === 1 && S.patch === event.patch) {
    // Saved, the order is the stored one: reading the preset again shows it.
    send(`select 1 ${event.patch}`);
  }
}

// Holds back the first "current" of a connection while there are edits to
// offer, and every one after it until the player has answered.
function hold(event) {
  if (event.type !== 'current') return false;
  if (held) {
    held = event;
    return true;
  }
  if (!kept && stored.length) {
    kept = stored.find((s) => s.place.bank === event.bank && s.place.patch === event.patch) ?? stored[0];
    stored = [];
  }
  if (!kept) return false;
  held = event;
  offer(kept);
  return true;
}

async function offer(saved) {
  const { bank, patch } = saved.place;
  const label = patchLabel(bank, patch);
  const first = held;
  const same = first.bank === bank && first.patch === patch;
  // Behind the question the editor shows the edits, not the stored preset.
  if (!S.preset) {
    Object.assign(S, { preset: structuredClone(saved.shadow), bank, patch, shownBank: bank, dirty: true, chainKnown: true });
    draw('presets', 'list');
  }
  const text = same
    ? 'They were not saved when the pedal stopped answering. Put back makes them again on the pedal; Discard loads the preset as it is stored.'
    : `They belong to ${label}; the pedal now has ${patchLabel(first.bank, first.patch)} ${first.preset?.name ?? ''}. Put back selects ${label} and makes them again there.`;
  const yes = await ask(`Put back your unsaved changes to ${label} ${saved.shadow.name ?? ''}?`, text, 'Put back', null, 'Discard');
  const latest = held;
  held = null;
  kept = null;
  storage()?.removeItem(storageKey(saved.place));
  if (yes && same) {
    Object.assign(S, { reconnected: false, bank, patch, shownBank: bank, chainKnown: latest.chainKnown !== false });
    await putBack(saved, nextCurrent);
  } else if (yes) {
    const reading = nextCurrent();
    deliver(latest);
    send(`select ${bank} ${patch}`);
    await reading;
    await putBack(saved, nextCurrent);
  } else if (same) {
    // The pedal may still hold the edits (a hidden chain order among them):
    // loading the stored preset makes the editor and the pedal agree.
    history.clear();
    Object.assign(S, { dirty: false, reconnected: true });
    send(`select ${bank} ${patch}`);
  } else {
    history.clear();
    Object.assign(S, { dirty: false, reconnected: true });
    deliver(latest);
  }
  draw('list');
}

export function wireKeep() {
  stored = readStored();
  WATCH.events.push(heard);
  HOOKS.hold = hold;
  window.addEventListener('pagehide', keepForReload);
}
