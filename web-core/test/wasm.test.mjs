// core.wasm as the screens load it: no imports, _initialize once, bytes lent
// through alloc/dealloc, answers copied out of the answer buffer at once.
import { test } from "node:test";
import assert from "node:assert/strict";
import { readFile } from "node:fs/promises";

const path = process.env.TONELOOM_CORE_WASM ?? new URL("../../build/wasm/core.wasm", import.meta.url);

async function load() {
  const { instance } = await WebAssembly.instantiate(await readFile(path), {});
  const x = instance.exports;
  x._initialize();
  const bytes = () => new Uint8Array(x.memory.buffer);
  const lend = (data, call) => {
    const at = x.alloc(data.length);
    bytes().set(data, at);
    call(at, data.length);
    x.dealloc(at, data.length);
  };
  const answer = (at) => {
    const view = new DataView(x.memory.buffer);
    const n = view.getUint32(at, true);
    return bytes().slice(at + 4, at + 4 + n);
  };
  return {
    command: (line) => lend(new TextEncoder().encode(line), x.command),
    midiIn: (frame) => lend(frame, x.midi_in),
    poll: (now) => x.poll(now),
    takeMidi() {
      const all = answer(x.take_midi());
      const view = new DataView(all.buffer);
      const frames = [];
      for (let at = 0; at < all.length; ) {
        const n = view.getUint32(at, true);
        frames.push(all.slice(at + 4, at + 4 + n));
        at += 4 + n;
      }
      return frames;
    },
    takeEvents: () => JSON.parse(new TextDecoder().decode(answer(x.take_events()))),
    reset: () => x.reset(),
    exports: x,
  };
}

const HEAD = [0xf0, 0x21, 0x25, 0x7f, 0x4d, 0x50, 0x2d, 0x32];
const frame = (command, address, payload = []) =>
  Uint8Array.from([...HEAD, command, address >>> 24, (address >>> 16) & 0xff, (address >>> 8) & 0xff, address & 0xff, ...payload, 0xf7]);
const addressOf = (f) => ((f[9] << 24) | (f[10] << 16) | (f[11] << 8) | f[12]) >>> 0;

// A pedal with KJU STUDIO 1.1 that answers what "connect" asks, 2 ms later.
function scriptedAnswer(f) {
  const address = addressOf(f);
  if (f[8] === 0x11 && address === 0x500) return frame(0x12, 0x500, [0, 5]);
  if (f[8] === 0x11 && address === 0x501) return frame(0x12, 0x501, [0]);
  if (f[8] === 0x51 && address === 0x4b4a5501) return frame(0x52, 0x4b4a5501, [0, 1, 1, 1, 7]);
  return null;
}

test("core.wasm imports nothing and exports the core's operations", async () => {
  const module = await WebAssembly.compile(await readFile(path));
  assert.deepEqual(WebAssembly.Module.imports(module), []);
  const names = WebAssembly.Module.exports(module).map((e) => e.name);
  for (const name of ["memory", "_initialize", "alloc", "dealloc", "command", "midi_in", "poll", "take_midi", "take_events", "reset", "catalog", "backup_info", "text_presets", "eq_text"])
    assert.ok(names.includes(name), name);
});

test("connect runs identification, sync and the KJU STUDIO probe and reports connected", async () => {
  const core = await load();
  core.reset();
  core.command("connect");
  let now = 0;
  const pending = [];
  const sent = [];
  const events = [];
  for (let rounds = 0; rounds < 1000 && !events.some((e) => e.type === "connected"); rounds++) {
    const wait = core.poll(now);
    for (const f of core.takeMidi()) {
      sent.push({ at: now, f });
      const a = scriptedAnswer(f);
      if (a) pending.push({ at: now + 2, f: a });
    }
    events.push(...core.takeEvents());
    const next = Math.min(wait >= 0 ? now + wait : Infinity, ...pending.map((p) => p.at));
    assert.ok(Number.isFinite(next), "the core stopped asking to be polled");
    now = next;
    for (const p of pending.filter((p) => p.at <= now)) core.midiIn(p.f);
    pending.splice(0, pending.length, ...pending.filter((p) => p.at > now));
  }
  assert.deepEqual(events, [{ type: "connected", kju: { major: 1, minor: 1, settings: true, eq: true, scenes: true } }]);
  assert.deepEqual(
    sent.map(({ f }) => [f[8], addressOf(f)]),
    [[0x11, 0x500], [0x11, 0x501], [0x51, 0x4b4a5501]],
  );
  for (let i = 1; i < sent.length; i++) assert.ok(sent[i].at - sent[i - 1].at >= 5, "frames leave at least 5 ms apart");
});

test("a silent pedal ends in disconnected after two seconds", async () => {
  const core = await load();
  core.reset();
  core.command("connect");
  assert.equal(core.poll(10), 2000);
  assert.equal(core.takeMidi().length, 1);
  core.poll(2009);
  assert.deepEqual(core.takeEvents(), []);
  core.poll(2010);
  assert.deepEqual(core.takeEvents(), [{ type: "disconnected", why: "the pedal did not answer (identification)" }]);
});

test("empty queues give empty answers and alloc(0) an address", async () => {
  const core = await load();
  core.reset();
  assert.deepEqual(core.takeEvents(), []);
  assert.deepEqual(core.takeMidi(), []);
  assert.notEqual(core.exports.alloc(0), 0);
});

test("the heap keeps every live block apart through a long run of allocations and frees", async () => {
  const core = await load();
  const x = core.exports;
  let seed = 12345;
  const random = (n) => {
    seed = (seed * 1103515245 + 12345) & 0x7fffffff;
    return seed % n;
  };
  const live = [];
  const check = ({ at, n, mark }) => {
    const bytes = new Uint8Array(x.memory.buffer, at, n);
    return bytes.every((b) => b === mark);
  };
  for (let round = 0; round < 3000; round++) {
    if (live.length > 0 && random(3) === 0) {
      const [block] = live.splice(random(live.length), 1);
      assert.ok(check(block), `block of ${block.n} bytes at ${block.at} was overwritten`);
      x.dealloc(block.at, block.n);
      continue;
    }
    // Mostly small blocks, now and then a large one that makes the memory grow.
    const n = random(10) === 0 ? 1 + random(300000) : 1 + random(600);
    const at = x.alloc(n);
    assert.notEqual(at, 0);
    assert.equal(at % 16, 0, "blocks are aligned for any type");
    const block = { at, n, mark: 1 + random(255) };
    new Uint8Array(x.memory.buffer, at, n).fill(block.mark);
    live.push(block);
  }
  for (const block of live) assert.ok(check(block), `block of ${block.n} bytes at ${block.at} was overwritten`);
  // calloc's promise: a block handed out again comes zeroed.
  for (const block of live) x.dealloc(block.at, block.n);
  const again = x.alloc(500);
  assert.ok(new Uint8Array(x.memory.buffer, again, 500).every((b) => b === 0));
});
