// The dev server as the page's simulator links hear it: core.wasm, the
// screens' session loop and simulator links, and toneloom-sim over HTTP,
// with no browser. The streaming link hears the pedal on one stream of
// server-sent events; the POST link only in the replies to its POSTs.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';

import { Core } from '../../screens/link/core.js';
import { Session } from '../../screens/link/session.js';
import { openSimulator } from '../../screens/link/links.js';
import { openSimulatorStream, STREAM_LOST } from '../../screens/link/stream.js';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '..', '..');
const SIM = process.env.TONELOOM_SIM ?? join(root, 'build', 'sim', 'toneloom-sim');
const WASM = process.env.TONELOOM_CORE_WASM ?? join(root, 'build', 'wasm', 'core.wasm');

async function startServer(flags, port = 0) {
  const site = mkdtempSync(join(tmpdir(), 'toneloom-link-'));
  const child = spawn(SIM, ['--port', String(port), '--site', site, ...flags], { stdio: ['ignore', 'pipe', 'pipe'] });
  let said = '';
  const origin = await new Promise((done, fail) => {
    const listen = (chunk) => {
      said += chunk;
      const found = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(said);
      if (found) done(`http://127.0.0.1:${found[1]}`);
    };
    child.stdout.on('data', listen);
    child.stderr.on('data', listen);
    child.once('exit', (code) => fail(new Error(`the dev server stopped (${code}): ${said}`)));
  });
  return {
    origin,
    async stop() {
      const ended = new Promise((r) => child.once('exit', r));
      child.kill();
      await ended;
      rmSync(site, { recursive: true, force: true });
    },
  };
}

// The page's session loop on core.wasm, talking to the server at `origin`
// over the streaming link, or the POST link when `kind` is 'post'.
async function openSession(origin, kind = 'stream') {
  const core = new Core();
  await core.instantiate(readFileSync(WASM));
  const events = [];
  const waiters = [];
  const receive = (event) => {
    events.push(event);
    for (const w of [...waiters]) if (w.wanted(event)) w.done(event);
  };
  const post = async (body) => {
    const response = await fetch(`${origin}/midi`, { method: 'POST', body, headers: { 'content-type': 'text/plain' } });
    if (!response.ok) throw new Error(`${response.status}`);
    return response.text();
  };
  // Posted messages as setImmediate: an open MessageChannel would keep Node running.
  const timers = { set: (run, ms) => setTimeout(run, ms), clear: (t) => clearTimeout(t), post: (run) => setImmediate(run) };
  const openLink = kind === 'post' ? (handlers) => openSimulator(handlers, post)
    : (handlers) => openSimulatorStream(handlers, { base: origin, giveUpMs: 3000 });
  const session = new Session(receive, { core, openLink, timers });
  const until = (wanted, ms) =>
    new Promise((done, fail) => {
      const timer = setTimeout(() => fail(new Error(`no such event within ${ms} ms: ${JSON.stringify(events.slice(-5))}`)), ms);
      waiters.push({
        wanted,
        done: (event) => {
          clearTimeout(timer);
          done(event);
        },
      });
    });
  return { session, core, events, until };
}

for (const kind of ['stream', 'post']) {
test(`${kind} link: a save that keeps the pedal busy longer than the save is awaited still ends in "saved"`, async () => {
  // 9 s: longer than the 8 s the core gives a save. The answer to the
  // request after the save is held until the save ends, and the page's clock
  // stands still while the pedal holds it (the stream says so; the POST's
  // reply is pending), so no time-out runs meanwhile.
  const server = await startServer(['--save-busy', '9000']);
  const { session, until } = await openSession(server.origin, kind);
  try {
    const connected = until((e) => e.type === 'connected' || e.type === 'disconnected', 20000);
    await session.connect();
    assert.equal((await connected).type, 'connected');
    const started = performance.now();
    const ended = until((e) => e.type === 'saved' || e.type === 'disconnected' || e.type === 'done', 30000);
    session.command('save 5');
    const event = await ended;
    assert.deepEqual(event, { type: 'saved', patch: 5 });
    assert.ok(performance.now() - started >= 9000, 'the answer came before the save ended');
  } finally {
    session.close();
    await server.stop();
  }
});
}

test('stream link: the names come in order while the player turns knobs, and nothing times out', async () => {
  const server = await startServer(['--knob-every', '70']);
  const { session, events, until } = await openSession(server.origin);
  try {
    const last = until((e) => (e.type === 'name' && e.bank === 1 && e.patch === 98) || e.type === 'disconnected', 60000);
    await session.connect();
    assert.equal((await last).type, 'name');
    const patches = events.filter((e) => e.type === 'name' && e.bank === 1).map((e) => e.patch);
    assert.deepEqual(patches, Array.from({ length: 99 }, (_, k) => k));
    assert.ok(events.filter((e) => e.type === 'current').length > 0, 'the knob turns were heard and the preset read again');
  } finally {
    session.close();
    await server.stop();
  }
});

test('stream link: a dropped stream is opened again and the conversation goes on; a server gone for good ends it saying why', async () => {
  let server = await startServer([]);
  const port = Number(new URL(server.origin).port);
  const { session, events, until } = await openSession(server.origin);
  try {
    const connected = until((e) => e.type === 'connected' || e.type === 'disconnected', 20000);
    await session.connect();
    assert.equal((await connected).type, 'connected');
    await server.stop();
    server = await startServer([], port);
    // The new server's pedal answers what the page asks next.
    const from = events.length;
    const saved = until((e) => e.type === 'saved' || e.type === 'done' || e.type === 'disconnected', 20000);
    session.command('save 3');
    assert.deepEqual(await saved, { type: 'saved', patch: 3 });
    assert.equal(events.slice(from).some((e) => e.type === 'disconnected'), false);

    const ended = until((e) => e.type === 'disconnected', 20000);
    await server.stop();
    server = null;
    assert.deepEqual(await ended, { type: 'disconnected', why: STREAM_LOST });
  } finally {
    session.close();
    await server?.stop();
  }
});

test('stream link: a page that could not run for longer than the core waits still finds the answers that came meanwhile', async () => {
  const server = await startServer([]);
  const { session, core, events, until } = await openSession(server.origin);
  try {
    const tenth = until((e) => (e.type === 'name' && e.bank === 1 && e.patch === 9) || e.type === 'disconnected', 30000);
    await session.connect();
    assert.equal((await tenth).type, 'name');
    // Just after the core handed over its next request, the whole event loop
    // stands for longer than the core waits for an answer, as a page's does
    // on a computer too busy to run it.
    const takeMidi = core.takeMidi.bind(core);
    let armed = true;
    core.takeMidi = () => {
      const frames = takeMidi();
      if (armed && frames.length) {
        armed = false;
        queueMicrotask(() => {
          const stop = performance.now() + 2500;
          while (performance.now() < stop);
        });
      }
      return frames;
    };
    const last = until((e) => (e.type === 'name' && e.bank === 1 && e.patch === 98) || e.type === 'disconnected', 30000);
    assert.equal((await last).type, 'name', JSON.stringify(events.at(-1)));
    assert.equal(armed, false);
  } finally {
    session.close();
    await server.stop();
  }
});
