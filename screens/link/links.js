// The three links that carry MIDI frames between the core and the pedal, and
// the choice between them. Each opener gives back { send, close, now? } or
// fails with an error whose message is "unsupported", "denied", "nomidi",
// "notfound", or a text of the desktop shell's to show unchanged. A failure
// of the browser's own carries its error's name and message as `detail`.
import { patientClock } from './clock.js';

const LOCAL_HOSTS = new Set(['127.0.0.1', 'localhost']);

// ASCII only: the rule compares names without regard to ASCII case.
const asciiLower = (name) => String(name ?? '').replace(/[A-Z]/g, (c) => c.toLowerCase());

export function isPedal(name) {
  const lower = asciiLower(name);
  return lower.includes('ampero') && !lower.includes('ampero ii');
}

// "simulator" for a page from this computer with `sim` in its query (even in
// the desktop shell), "desktop" inside the shell, "webmidi" anywhere else.
export function linkKind({ hostname, search, desktop }) {
  if (LOCAL_HOSTS.has(hostname) && new URLSearchParams(search).has('sim')) return 'simulator';
  return desktop ? 'desktop' : 'webmidi';
}

function firstPedalPort(ports) {
  for (const port of ports.values()) if (isPedal(port.name)) return port;
  return null;
}

// The two names under which a browser says that the user (or the site's
// settings) refused MIDI; any other failure means it found no MIDI to offer,
// as Chromium on a computer without a sound system ("InvalidStateError:
// Platform dependent initialization failed").
const REFUSALS = new Set(['SecurityError', 'NotAllowedError']);

const nameOf = (error) => {
  if (error === null || typeof error !== 'object') return String(error);
  const name = String(error.name ?? 'Error');
  return error.message ? `${name}: ${error.message}` : name;
};

export async function openWebMidi({ onFrame, onLost }, navigator = globalThis.navigator) {
  if (typeof navigator?.requestMIDIAccess !== 'function') throw new Error('unsupported');
  let access;
  try {
    access = await navigator.requestMIDIAccess({ sysex: true });
  } catch (error) {
    const failure = new Error(REFUSALS.has(error?.name) ? 'denied' : 'nomidi');
    failure.detail = nameOf(error);
    throw failure;
  }
  const input = firstPedalPort(access.inputs);
  const output = firstPedalPort(access.outputs);
  if (!input || !output) throw new Error('notfound');
  try {
    await Promise.all([input.open(), output.open()]);
  } catch (error) {
    throw new Error(`the pedal's MIDI ports could not be opened (${error?.message ?? error})`);
  }
  input.onmidimessage = (message) => {
    if (message.data?.[0] === 0xf0) onFrame(new Uint8Array(message.data));
  };
  access.onstatechange = ({ port }) => {
    if ((port.id === input.id || port.id === output.id) && port.state === 'disconnected') onLost();
  };
  return {
    // Throws at once when the port is gone; the loop takes that as a loss.
    send: (frame) => output.send(frame),
    close() {
      input.onmidimessage = null;
      access.onstatechange = null;
      Promise.resolve(input.close()).catch(() => {});
      Promise.resolve(output.close()).catch(() => {});
    },
  };
}

const errorText = (error) => (typeof error === 'string' ? error : error?.message ?? String(error));

export async function openDesktop({ onFrame, onLost }, bridge, monotonic) {
  // Listening starts first, so that no answer to the first frame is missed.
  const stop = await bridge.listen('midi-in', (event) => onFrame(Uint8Array.from(event.payload)));
  try {
    await bridge.invoke('midi_open', {});
  } catch (error) {
    stop();
    throw new Error(errorText(error));
  }
  const clock = patientClock(monotonic);
  return {
    send(frame) {
      clock.during(bridge.invoke('midi_send', { bytes: Array.from(frame) })).catch(() => onLost());
    },
    now: () => clock.now(),
    close() {
      stop();
      Promise.resolve(bridge.invoke('midi_close', {})).catch(() => {});
    },
  };
}

export function frameToHex(frame) {
  let hex = '';
  for (const byte of frame) hex += byte.toString(16).padStart(2, '0');
  return hex;
}

// The simulated pedal's answer: one frame per line, in hexadecimal pairs.
// Empty lines are dropped, and so is a line that is not whole pairs of digits.
export function hexToFrames(answer) {
  const frames = [];
  for (const raw of answer.split('\n')) {
    const line = raw.trim();
    if (line === '' || line.length % 2 !== 0 || !/^[0-9a-fA-F]+$/.test(line)) continue;
    const frame = new Uint8Array(line.length / 2);
    for (let i = 0; i < frame.length; i += 1) frame[i] = parseInt(line.slice(2 * i, 2 * i + 2), 16);
    frames.push(frame);
  }
  return frames;
}

// Development only: frames travel one request at a time, in order, as POST
// /midi to the page's own server, which answers the pedal's frames.
export function openSimulator({ onFrame }, fetchText = postMidi, monotonic) {
  const clock = patientClock(monotonic);
  let chain = Promise.resolve();
  return {
    send(frame) {
      const body = frameToHex(frame);
      // A failed request is dropped; the core notices the missing answer.
      chain = chain
        .then(() => fetchText(body))
        .then((answer) => hexToFrames(answer).forEach((f) => onFrame(f)))
        .catch(() => {});
      clock.during(chain);
    },
    now: () => clock.now(),
    close() {},
  };
}

async function postMidi(body) {
  const response = await fetch('/midi', { method: 'POST', body, headers: { 'content-type': 'text/plain' } });
  if (!response.ok) throw new Error(`the simulated pedal answered ${response.status}`);
  return response.text();
}
