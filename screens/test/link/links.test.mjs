import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  isPedal, linkKind, openWebMidi, openDesktop, openSimulator, frameToHex, hexToFrames,
} from '../../link/links.js';

test('the pedal rule takes Ampero Mini in any capitals and never an Ampero II', () => {
  const cases = [
    ['Ampero Mini', true],
    ['AMPERO MINI MIDI 1', true],
    ['hotone ampero mini:ampero mini 20:0', true],
    ['aMpErO', true],
    ['Ampero II', false],
    ['AMPERO II Stage', false],
    ['ampero ii mini', false],
    ['Amp Ero', false],
    ['Midi Through', false],
    ['', false],
    [undefined, false],
  ];
  for (const [name, pedal] of cases) assert.equal(isPedal(name), pedal, String(name));
});

test('the link is the simulator only for a local page that asks for it', () => {
  const cases = [
    [{ hostname: '127.0.0.1', search: '?sim', desktop: false }, 'simulator'],
    [{ hostname: 'localhost', search: '?view=kju&sim=1', desktop: true }, 'simulator'],
    [{ hostname: 'example.org', search: '?sim', desktop: false }, 'webmidi'],
    [{ hostname: '127.0.0.1', search: '', desktop: false }, 'webmidi'],
    [{ hostname: 'localhost', search: '?simulate', desktop: true }, 'desktop'],
    [{ hostname: 'toneloom.localhost', search: '', desktop: true }, 'desktop'],
  ];
  for (const [where, kind] of cases) assert.equal(linkKind(where), kind, JSON.stringify(where));
});

test('frames travel to the simulated pedal as hexadecimal lines and come back the same way', () => {
  assert.equal(frameToHex(Uint8Array.of(0xf0, 0x00, 0x7f, 0x0a, 0xf7)), 'f0007f0af7');
  const frames = hexToFrames('f00af7\n\nF0017F\r\nzz\nf00\n');
  assert.deepEqual(frames.map((f) => [...f]), [[0xf0, 0x0a, 0xf7], [0xf0, 0x01, 0x7f]]);
});

// A stand-in for the browser's MIDI access, with one pedal and one other port.
function midiAccess({ inputs = ['Ampero Mini'], outputs = ['Ampero Mini'] } = {}) {
  const port = (name, i, kind) => ({
    id: `${kind}-${i}`, name, opened: false, closed: false, sent: [],
    async open() { this.opened = true; },
    async close() { this.closed = true; },
    send(frame) { this.sent.push([...frame]); },
  });
  const map = (names, kind) => new Map(names.map((n, i) => [`${kind}-${i}`, port(n, i, kind)]));
  return { inputs: map(['Ampero II', ...inputs], 'in'), outputs: map(['Ampero II', ...outputs], 'out') };
}

test('Web MIDI: missing, refused and pedal-less accesses fail with their keys', async () => {
  const fail = (navigator) => openWebMidi({ onFrame() {}, onLost() {} }, navigator).then(
    () => 'opened', (error) => error.message);
  assert.equal(await fail(undefined), 'unsupported');
  assert.equal(await fail({}), 'unsupported');
  // Refusal is told by the error's name, as browsers give it; any other
  // failure is a computer without MIDI. The name travels as the detail.
  const named = (name, message) => Object.assign(new Error(message), { name });
  for (const [thrown, key, detail] of [
    [named('NotAllowedError', 'refused'), 'denied', 'NotAllowedError: refused'],
    [named('SecurityError', ''), 'denied', 'SecurityError'],
    [named('InvalidStateError', 'Platform dependent initialization failed'), 'nomidi',
      'InvalidStateError: Platform dependent initialization failed'],
    [new Error('NotAllowedError'), 'nomidi', 'Error: NotAllowedError'],
    ['gone', 'nomidi', 'gone'],
  ]) {
    const error = await openWebMidi({ onFrame() {}, onLost() {} }, { requestMIDIAccess: async () => { throw thrown; } })
      .then(() => null, (e) => e);
    assert.equal(error?.message, key, detail);
    assert.equal(error.detail, detail);
  }
  assert.equal(await fail({ requestMIDIAccess: async () => midiAccess({ inputs: [] }) }), 'notfound');
  assert.equal(await fail({ requestMIDIAccess: async () => midiAccess({ outputs: ['Synth'] }) }), 'notfound');
});

test('Web MIDI: SysEx only reaches the core, loss of a chosen port is reported, close detaches', async () => {
  const access = midiAccess();
  let asked;
  const frames = [];
  let lost = 0;
  const link = await openWebMidi(
    { onFrame: (f) => frames.push([...f]), onLost: () => lost++ },
    { requestMIDIAccess: async (options) => { asked = options; return access; } });
  assert.deepEqual(asked, { sysex: true });
  const input = access.inputs.get('in-1');
  const output = access.outputs.get('out-1');
  assert.ok(input.opened && output.opened);
  assert.equal(access.inputs.get('in-0').opened, false);
  input.onmidimessage({ data: Uint8Array.of(0xb0, 0x07, 0x40) });
  input.onmidimessage({ data: Uint8Array.of(0xf0, 0x21, 0xf7) });
  assert.deepEqual(frames, [[0xf0, 0x21, 0xf7]]);
  link.send(Uint8Array.of(0xc0, 0x05));
  assert.deepEqual(output.sent, [[0xc0, 0x05]]);
  access.onstatechange({ port: { id: 'in-0', state: 'disconnected' } });
  access.onstatechange({ port: { id: 'out-1', state: 'connected' } });
  assert.equal(lost, 0);
  access.onstatechange({ port: { id: 'out-1', state: 'disconnected' } });
  assert.equal(lost, 1);
  link.close();
  assert.equal(input.onmidimessage, null);
  assert.equal(access.onstatechange, null);
  await Promise.resolve();
  assert.ok(input.closed && output.closed);
});

function shellBridge({ openFails } = {}) {
  const bridge = {
    calls: [], handlers: new Map(), stopped: 0, pending: [],
    async listen(name, handler) {
      bridge.handlers.set(name, handler);
      return () => { bridge.stopped++; bridge.handlers.delete(name); };
    },
    invoke(name, args) {
      bridge.calls.push([name, args]);
      if (name === 'midi_open' && openFails) return Promise.reject(openFails);
      if (name === 'midi_send') return new Promise((resolve, reject) => bridge.pending.push({ resolve, reject }));
      return Promise.resolve(null);
    },
  };
  return bridge;
}

test('desktop: a failed open stops listening and passes the shell\'s text on', async () => {
  for (const text of ['notfound', 'MIDI failed: the driver is busy']) {
    const bridge = shellBridge({ openFails: text });
    const error = await openDesktop({ onFrame() {}, onLost() {} }, bridge, () => 0).catch((e) => e);
    assert.equal(error.message, text);
    assert.equal(bridge.stopped, 1);
  }
});

test('desktop: the clock stands still while a send is on its way and goes on without a jump', async () => {
  let monotonic = 100;
  const bridge = shellBridge();
  const frames = [];
  let lost = 0;
  const link = await openDesktop(
    { onFrame: (f) => frames.push([...f]), onLost: () => lost++ }, bridge, () => monotonic);
  assert.equal(bridge.calls[0][0], 'midi_open');
  bridge.handlers.get('midi-in')({ payload: [0xf0, 1, 0xf7] });
  assert.deepEqual(frames, [[0xf0, 1, 0xf7]]);
  assert.equal(link.now(), 100);
  link.send(Uint8Array.of(0xf0, 2, 0xf7));
  assert.deepEqual(bridge.calls[1], ['midi_send', { bytes: [0xf0, 2, 0xf7] }]);
  monotonic = 150;
  link.send(Uint8Array.of(0xf0, 3, 0xf7));
  monotonic = 900;
  assert.equal(link.now(), 100);
  bridge.pending[0].resolve(null);
  await new Promise((r) => setImmediate(r));
  assert.equal(link.now(), 100);
  bridge.pending[1].reject('the pedal is gone');
  await new Promise((r) => setImmediate(r));
  assert.equal(lost, 1);
  assert.equal(link.now(), 100);
  monotonic = 910;
  assert.equal(link.now(), 110);
  link.close();
  assert.equal(bridge.stopped, 1);
  assert.equal(bridge.calls.at(-1)[0], 'midi_close');
});

test('simulator: requests go one at a time in order, and both frames of an answer reach the core in order', async () => {
  const bodies = [];
  const answers = [];
  const fetchText = (body) => {
    bodies.push(body);
    return new Promise((resolve) => answers.push(resolve));
  };
  const frames = [];
  let monotonic = 0;
  const link = openSimulator({ onFrame: (f) => frames.push(frameToHex(f)) }, fetchText, () => monotonic);
  link.send(Uint8Array.of(0xf0, 0x01, 0xf7));
  link.send(Uint8Array.of(0xf0, 0x02, 0xf7));
  await new Promise((r) => setImmediate(r));
  assert.deepEqual(bodies, ['f001f7'], 'the second request waits for the first');
  monotonic = 500;
  assert.equal(link.now(), 0);
  answers[0]('f011f7\nf012f7\n\n');
  await new Promise((r) => setImmediate(r));
  assert.deepEqual(bodies, ['f001f7', 'f002f7']);
  assert.deepEqual(frames, ['f011f7', 'f012f7']);
  answers[1]('');
  await new Promise((r) => setImmediate(r));
  monotonic = 520;
  assert.equal(link.now(), 20);
});

test('simulator: a failed request does not stop the ones after it', async () => {
  const bodies = [];
  const fetchText = async (body) => {
    bodies.push(body);
    if (body === 'f001f7') throw new Error('refused');
    return 'f0aaf7';
  };
  const frames = [];
  const link = openSimulator({ onFrame: (f) => frames.push(frameToHex(f)) }, fetchText, () => 0);
  link.send(Uint8Array.of(0xf0, 0x01, 0xf7));
  link.send(Uint8Array.of(0xf0, 0x02, 0xf7));
  await new Promise((r) => setImmediate(r));
  assert.deepEqual(bodies, ['f001f7', 'f002f7']);
  assert.deepEqual(frames, ['f0aaf7']);
});
