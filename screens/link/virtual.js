// The virtual pedal: pedal.wasm run by the page itself, in a Web Worker, so
// that anyone can try the editor without the pedal and with no network at
// all. The link carries frames to the worker and the pedal's frames back;
// the core's spacing and deadlines are the same as with a real pedal.
//
// One worker serves the whole visit: connecting again finds the pedal as it
// was left, as a real one would be.
import { besideScripts } from './shell.js';

export const VIRTUAL = {
  // Chosen by the address (`?virtual`) or by "Try it without a pedal".
  on: new URLSearchParams(globalThis.location?.search ?? '').has('virtual'),
};

let worker = null;
let started = null;
let listener = null;
const answers = new Map();  // message type -> what waits for it

function answered(type) {
  return new Promise((resolve) => answers.set(type, resolve));
}

function pedalWorker(makeWorker) {
  started ??= new Promise((done, fail) => {
    worker = makeWorker(new URL('./pedal_worker.js', import.meta.url).href);
    worker.onmessage = ({ data }) => {
      if (data?.type === 'frames') {
        for (const frame of data.frames) listener?.(frame);
      } else if (data?.type === 'ready') {
        done(worker);
      } else if (data?.type === 'failed') {
        fail(new Error(`the virtual pedal could not start: ${data.why}`));
      } else {
        answers.get(data?.type)?.();
        answers.delete(data?.type);
      }
    };
    worker.onerror = (event) => {
      event.preventDefault?.();
      fail(new Error(`the virtual pedal could not start: ${event.message ?? 'its worker failed'}`));
    };
    worker.postMessage({ type: 'open', wasm: besideScripts('pedal.wasm') });
  });
  started.catch(() => {
    worker?.terminate();
    worker = null;
    started = null;
  });
  return started;
}

const moduleWorker = (url) => new Worker(url, { type: 'module' });

// The opener of the virtual link. It has no clock of its own and never
// reports a loss: the pedal is part of the page.
export async function openVirtual({ onFrame }, makeWorker = moduleWorker) {
  const pedal = await pedalWorker(makeWorker);
  listener = onFrame;
  return {
    send: (frame) => pedal.postMessage({ type: 'frame', bytes: frame }),
    close() {
      if (listener === onFrame) listener = null;
    },
  };
}

// The backup file the virtual pedal was loaded from in this tab, if any: its
// backups are that file edited.
const ORIGIN_KEY = 'kju-virtual-from';

export function backupOrigin() {
  try {
    return globalThis.sessionStorage?.getItem(ORIGIN_KEY) ?? null;
  } catch {
    return null;
  }
}

export function setBackupOrigin(name) {
  try {
    if (name) sessionStorage.setItem(ORIGIN_KEY, name);
    else sessionStorage.removeItem(ORIGIN_KEY);
  } catch {
    // Without storage the name serves until the page is reloaded.
  }
}

// The pedal as it came, its kept memory forgotten.
export async function resetVirtual(makeWorker = moduleWorker) {
  setBackupOrigin(null);
  const pedal = await pedalWorker(makeWorker);
  const done = answered('reset');
  pedal.postMessage({ type: 'reset' });
  await done;
}
