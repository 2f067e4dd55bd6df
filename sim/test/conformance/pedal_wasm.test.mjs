// The pedal's conformance tests, built as a wasm module, run against
// pedal.wasm itself: every call the tests make on the pedal's byte-buffer
// interface crosses from the tests' memory into the pedal's and back.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';

const PEDAL = process.env.TONELOOM_PEDAL_WASM;
const TESTS = process.env.TONELOOM_PEDAL_CONFORMANCE_WASM;

const cString = (memory, at) => {
  const bytes = new Uint8Array(memory.buffer, at);
  return new TextDecoder().decode(bytes.subarray(0, bytes.indexOf(0)));
};

async function instantiate() {
  const { instance: pedalInstance } = await WebAssembly.instantiate(await readFile(PEDAL), {});
  const pedal = pedalInstance.exports;
  pedal._initialize();
  let tests = null;
  const failures = [];

  // The pedal's bytes at `answer` (a 4-byte length, then the bytes), copied
  // into the room the tests keep for answers.
  const relay = (answer) => {
    const length = new DataView(pedal.memory.buffer).getUint32(answer, true);
    const room = tests.room(4 + length);
    new Uint8Array(tests.memory.buffer).set(new Uint8Array(pedal.memory.buffer, answer, 4 + length), room);
    return room;
  };
  // Bytes of the tests lent to the pedal for one call.
  const lend = (at, length, call) => {
    const into = pedal.alloc(length);
    new Uint8Array(pedal.memory.buffer).set(new Uint8Array(tests.memory.buffer, at, length), into);
    try {
      return call(into);
    } finally {
      pedal.dealloc(into, length);
    }
  };

  const imports = {
    pedal: {
      reset: () => pedal.reset(),
      receive: (at, length, now) => lend(at, length, (into) => pedal.receive(into, length, now)),
      take_due: (now) => relay(pedal.take_due(now)),
      next_due: () => pedal.next_due(),
      dump: () => relay(pedal.dump()),
      load: (at, length) => lend(at, length, (into) => pedal.load(into, length)),
    },
    test: {
      fail: (file, line, what, trace) => {
        const m = tests.memory;
        const where = cString(m, trace);
        failures.push(`${cString(m, file)}:${line}: ${cString(m, what)}${where ? ` (${where})` : ''}`);
      },
    },
  };
  const { instance } = await WebAssembly.instantiate(await readFile(TESTS), imports);
  tests = instance.exports;
  tests._initialize();
  return { tests, failures };
}

const { tests, failures } = await instantiate();
const count = tests.test_count();

test('the conformance module holds the tests', () => {
  assert.ok(count >= 5, `only ${count} tests`);
});

for (let k = 0; k < count; k += 1) {
  const name = cString(tests.memory, tests.test_name(k));
  test(`pedal.wasm: ${name}`, () => {
    failures.length = 0;
    const failed = tests.test_run(k);
    assert.deepEqual(failures, []);
    assert.equal(failed, 0);
  });
}
