// The screens' one core and one loop, connecting and forgetting the pedal,
// and where the core's events land.
import { Core } from './core.js';
import { Session } from './session.js';
import { openDesktop, openSimulator, openWebMidi } from './links.js';
import { openSimulatorStream } from './stream.js';
import { S, EVERYTHING, forget } from '../model/state.js';
import { receive } from './receive.js';
import { draw } from '../model/draw.js';
import { LINK_KIND, bridge } from './shell.js';
import { VIRTUAL, openVirtual } from './virtual.js';

export const core = new Core();

// Screens that land later fill these in: the short messages (the link has no
// page of its own), a single list row after a name arrived, writing a
// finished backup or export, and the end of a job. `hold` may take an event
// before the state record sees it (the unsaved edits kept through a dropped
// link wait for the player's answer). `storedRead` takes the stored-version
// read it asked for (stored.js) and `storedHeard` sees every event before
// the views do.
export const HOOKS = {
  toast: null, drawName: null, writeBackup: null, keepExport: null, jobDone: null, hold: null, storedRead: null, storedHeard: null,
};

const effects = {
  draw,
  toast: (message, error) => HOOKS.toast?.(message, error),
  drawName: (bank, patch) => HOOKS.drawName?.(bank, patch),
  writeBackup: (target, event) => HOOKS.writeBackup?.(target, event),
  keepExport: (target, event) => HOOKS.keepExport?.(target, event),
  jobDone: (event) => HOOKS.jobDone?.(event),
  storedRead: (event) => HOOKS.storedRead?.(event) ?? false,
};

// `?sim&link=post` keeps the simulator link of one POST per frame, whose
// reply carries the pedal's answers, for comparison with the stream.
const POST_LINK = new URLSearchParams(globalThis.location?.search ?? '').get('link') === 'post';

export function openLink(callbacks) {
  if (VIRTUAL.on) return openVirtual(callbacks);
  if (LINK_KIND === 'simulator') return POST_LINK ? openSimulator(callbacks) : openSimulatorStream(callbacks);
  if (LINK_KIND === 'desktop') return openDesktop(callbacks, bridge);
  return openWebMidi(callbacks);
}

// Whoever follows every line sent and every event heard (the undo history).
export const WATCH = { sent: [], events: [] };

// Gives one event to the state record and to everyone who follows them.
export function deliver(event) {
  receive(event, S, effects);
  for (const watcher of WATCH.events) watcher(event);
}

export const session = new Session((event) => {
  HOOKS.storedHeard?.(event);
  if (!HOOKS.hold?.(event)) deliver(event);
}, { core, openLink });

// Dropped when no pedal link is open.
export function send(line) {
  session.command(line);
  for (const watcher of WATCH.sent) watcher(line);
}

export async function connect() {
  if (S.connecting) return;
  // Without its core the editor cannot talk to a pedal; the gate keeps the
  // reason it failed to start.
  if (!core.ready) {
    draw('frame', 'presets');
    return;
  }
  // After a dropped link the editor keeps showing what it showed, dimmed,
  // while the pedal is looked for again.
  if (!S.dropped) forget(S);
  S.connecting = true;
  if (!S.dropped) {
    S.problem = '';
    S.problemDetail = '';
  }
  // The link is asked for first: drawing the waiting editor takes a while
  // and need not hold the pedal's first frame back.
  const opened = session.connect();
  draw(...EVERYTHING);
  try {
    await opened;
  } catch (error) {
    S.connecting = false;
    S.problem = error?.message ?? String(error);
    S.problemDetail = error?.detail ?? '';
    draw('frame', 'presets');
  }
}

export { forget };
