import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { existsSync } from 'node:fs';
import { openVirtual } from '../../link/virtual.js';
import { PedalModule } from '../../link/pedal_module.js';
import { statusText } from '../../views/frame.js';
import { editedName } from '../../views/offline_backup.js';

// A stand-in for the pedal's worker: it records what the page posts and
// answers as the real one does.
function fakeWorker({ fail = null } = {}) {
  const made = [];
  const make = (url) => {
    const worker = {
      url,
      posted: [],
      terminated: false,
      onmessage: null,
      postMessage(data) {
        worker.posted.push(data);
        if (data.type === 'open') queueMicrotask(() => worker.onmessage({ data: fail ? { type: 'failed', why: fail } : { type: 'ready' } }));
      },
      terminate() {
        worker.terminated = true;
      },
      say: (data) => worker.onmessage({ data }),
    };
    made.push(worker);
    return worker;
  };
  return { make, made };
}

test('the virtual link carries frames to one worker and its frames back, only while open', async () => {
  const { make, made } = fakeWorker();
  const heard = [];
  const link = await openVirtual({ onFrame: (f) => heard.push(['first', [...f]]) }, make);
  assert.equal(made.length, 1);
  assert.match(made[0].url, /pedal_worker\.js$/);
  assert.match(made[0].posted[0].wasm, /pedal\.wasm$/);
  link.send(Uint8Array.of(0xf0, 1, 0xf7));
  assert.deepEqual(made[0].posted.at(-1), { type: 'frame', bytes: Uint8Array.of(0xf0, 1, 0xf7) });
  made[0].say({ type: 'frames', frames: [Uint8Array.of(0xf0, 2, 0xf7), Uint8Array.of(0xf0, 3, 0xf7)] });
  assert.deepEqual(heard, [['first', [0xf0, 2, 0xf7]], ['first', [0xf0, 3, 0xf7]]]);

  // A second connect finds the same pedal; the closed link hears nothing more.
  const second = await openVirtual({ onFrame: (f) => heard.push(['second', [...f]]) }, make);
  link.close();
  made[0].say({ type: 'frames', frames: [Uint8Array.of(0xf0, 4, 0xf7)] });
  assert.equal(made.length, 1);
  assert.deepEqual(heard.at(-1), ['second', [0xf0, 4, 0xf7]]);
  second.close();
  made[0].say({ type: 'frames', frames: [Uint8Array.of(0xf0, 5, 0xf7)] });
  assert.equal(heard.length, 3);
  assert.equal(link.now, undefined, 'the core reads the page clock: no clock of its own');
});

test('the status names the virtual pedal apart from the simulated one and a real one', () => {
  const linked = { linked: true, kju: { major: 1, minor: 1 } };
  const cases = [
    [linked, 'virtual', 'Virtual pedal · KJU STUDIO 1.1'],
    [{ linked: true, kju: null }, 'virtual', 'Virtual pedal · Ampero Mini'],
    [linked, true, 'Simulated · KJU STUDIO 1.1'],
    [linked, false, 'KJU STUDIO 1.1'],
    [{ linked: false, connecting: true }, 'virtual', 'Connecting…'],
    [{ linked: false }, 'virtual', 'No pedal'],
  ];
  for (const [state, kind, text] of cases) assert.equal(statusText(state, kind), text);
});

test('a backup edited without the pedal is named as the same file, edited', () => {
  const cases = [
    ['my-rig.kjubackup', 'my-rig_edited.kjubackup'],
    ['ampero-mini_2025-03-07_09-05.KJUBACKUP', 'ampero-mini_2025-03-07_09-05_edited.kjubackup'],
    ['my-rig_edited.kjubackup', 'my-rig_edited.kjubackup'],
    ['.kjubackup', 'backup_edited.kjubackup'],
  ];
  for (const [file, name] of cases) assert.equal(editedName(file), name);
});

const PEDAL_WASM = process.env.TONELOOM_PEDAL_WASM ?? new URL('../../../build/pedal-wasm/pedal.wasm', import.meta.url).pathname;

test('the page\'s adapter of pedal.wasm: frames out and in, memory kept and refused', { skip: !existsSync(PEDAL_WASM) && 'pedal.wasm is not built' }, async () => {
  const pedal = new PedalModule();
  await pedal.instantiate(await readFile(PEDAL_WASM));
  const identify = Uint8Array.of(0xf0, 0x21, 0x25, 0x7f, 0x4d, 0x50, 0x2d, 0x32, 0x11, 0, 0, 5, 0, 0xf7);
  assert.equal(pedal.nextDue(), null);
  pedal.receive(identify, 10);
  assert.equal(pedal.nextDue(), 10);
  assert.deepEqual(pedal.takeDue(10).map((f) => [...f]),
    [[0xf0, 0x21, 0x25, 0x7f, 0x4d, 0x50, 0x2d, 0x32, 0x12, 0, 0, 5, 0, 0, 5, 0xf7]]);
  const memory = pedal.dump();
  assert.ok(memory.length > 90000);
  assert.equal(pedal.load(memory.subarray(0, 100)), false);
  assert.equal(pedal.load(memory), true);
  assert.deepEqual(pedal.dump(), memory);
});
