import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { fileURLToPath } from 'node:url';
import { Core, splitFrames } from '../../link/core.js';

const fromRoot = (path) => fileURLToPath(new URL(`../../../${path}`, import.meta.url));

test('the run of queued frames is cut at its lengths, and a frame cut short is not sent', () => {
  const run = Uint8Array.of(3, 0, 0, 0, 0xf0, 1, 0xf7, 2, 0, 0, 0, 0xc0, 5, 0, 0, 0, 0, 9, 0, 0, 0, 0xf0);
  assert.deepEqual(splitFrames(run).map((f) => [...f]), [[0xf0, 1, 0xf7], [0xc0, 5], []]);
  assert.deepEqual(splitFrames(new Uint8Array(0)), []);
  // A frame larger than 255 bytes has a length with more than one byte.
  const long = new Uint8Array(4 + 300);
  long[0] = 300 & 0xff;
  long[1] = 300 >> 8;
  assert.equal(splitFrames(long)[0].length, 300);
});

test('a module without the core\'s operations is refused when it loads', async () => {
  // The smallest valid module: the magic number and version, nothing else.
  const empty = Uint8Array.of(0, 0x61, 0x73, 0x6d, 1, 0, 0, 0);
  await assert.rejects(new Core().instantiate(empty), /lacks memory, alloc/);
});

// The real core, when the build made one with its operations.
const wasmPath = process.env.TONELOOM_CORE_WASM || fromRoot('build/wasm/core.wasm');
const wasm = wasmPath ? await readFile(wasmPath).catch(() => null) : null;
const real = wasm && WebAssembly.Module.exports(new WebAssembly.Module(wasm)).some((e) => e.name === 'command');

test('through the real core: connect sends a SysEx request, and silence ends in "disconnected"', { skip: !real && 'no core.wasm with its operations was built' }, async () => {
  const core = new Core();
  await core.instantiate(wasm);
  assert.deepEqual(core.takeEvents(), []);
  assert.deepEqual(core.takeMidi(), []);
  core.command('select 1 3');
  core.poll(0);
  assert.deepEqual(core.takeMidi(), [], 'nothing is sent before connecting');
  core.reset();
  core.command('connect');
  const wake = core.poll(1);
  assert.ok(wake >= 0 && wake <= 8000, `wake ${wake}`);
  const frames = core.takeMidi();
  assert.ok(frames.length > 0);
  assert.equal(frames[0][0], 0xf0);
  assert.equal(frames[0].at(-1), 0xf7);
  const events = [];
  for (let now = 1; now < 20000 && !events.some((e) => e.type === 'disconnected'); now += 500) {
    core.poll(now);
    core.takeMidi();
    events.push(...core.takeEvents());
  }
  assert.deepEqual(events.at(-1), { type: 'disconnected', why: 'the pedal did not answer (identification)' });
});

const modelListPath = process.env.TONELOOM_MODEL_LIST || fromRoot('sim/data/algorithm_50.xml');
const modelList = modelListPath ? await readFile(modelListPath).catch(() => null) : null;
const readsCatalogs = real && WebAssembly.Module.exports(new WebAssembly.Module(wasm)).some((e) => e.name === 'catalog');

test('through the real core: a model list is lent whole and its catalog read back; other bytes give null', { skip: !(readsCatalogs && modelList) && 'no core.wasm with a catalog reader, or no model list' }, async () => {
  const core = new Core();
  await core.instantiate(wasm);
  const catalog = core.catalog(modelList);
  assert.equal(catalog.length, 9, 'one list of models per block');
  assert.ok(catalog.every(Array.isArray));
  assert.ok(catalog.flat().every((model) => typeof model.name === 'string' && Number.isInteger(model.code)));
  assert.equal(core.catalog(new TextEncoder().encode('<recipes><cake/></recipes>')), null);
  // The answer buffer was reused: a second read gives the same catalog again.
  assert.deepEqual(core.catalog(modelList), catalog);
  assert.equal(typeof core.backupInfo('not a backup').error, 'string');
});
