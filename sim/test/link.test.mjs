// The dev server as the page's simulator link hears it: core.wasm, the
// screens' session loop and simulator link, and toneloom-sim over HTTP, with
// no browser. The page hears the pedal only in the replies to its POSTs.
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

const root = resolve(dirname(fileURLToPath(import.meta.url)), '..', '..');
const SIM = process.env.TONELOOM_SIM ?? join(root, 'build', 'sim', 'toneloom-sim');
const WASM = process.env.TONELOOM_CORE_WASM ?? join(root, 'build', 'wasm', 'core.wasm');

async function startServer(flags) {
  const site = mkdtempSync(join(tmpdir(), 'toneloom-link-'));
  const child = spawn(SIM, ['--port', '0', '--site', site, ...flags], { stdio: ['ignore', 'pipe', 'pipe'] });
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

// The page's session loop on core.wasm, talking to the server at `origin`.
async function openSession(origin) {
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
  const session = new Session(receive, { core, openLink: (handlers) => openSimulator(handlers, post), timers });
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
  return { session, events, until };
}

test('a save that keeps the pedal busy longer than the save is awaited still ends in "saved"', async () => {
  // 9 s: longer than the 8 s the core gives a save. The reply to the request
  // after the save is held until the save ends, and the page's clock stands
  // still while a reply is pending, so no time-out runs meanwhile.
  const server = await startServer(['--save-busy', '9000']);
  const { session, until } = await openSession(server.origin);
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
