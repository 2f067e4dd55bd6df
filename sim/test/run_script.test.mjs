// scripts/run with its port taken: the next free port from 8750 up, said
// only once the server listens there; with PORT set, that port or a plain
// failure.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { createServer } from 'node:net';
import { join, resolve, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '..', '..');

// Holds 8750 for the test; when something else holds it already, it is held all the same.
function hold(port) {
  return new Promise((done) => {
    const server = createServer();
    server.once('error', () => done({ close: async () => {} }));
    server.listen(port, '127.0.0.1', () => done({ close: () => new Promise((r) => server.close(r)) }));
  });
}

function run(env) {
  const child = spawn(join(root, 'scripts', 'run'), [], {
    env: { ...process.env, TONELOOM_NO_BUILD: '1', ...env }, stdio: ['ignore', 'pipe', 'pipe'],
  });
  let out = '';
  let err = '';
  child.stdout.on('data', (chunk) => { out += chunk; });
  child.stderr.on('data', (chunk) => { err += chunk; });
  const ended = new Promise((r) => child.once('exit', (code) => r(code)));
  return { child, ended, said: () => out, complained: () => err };
}

test('with 8750 taken, scripts/run serves on the next free port and prints that address only', async () => {
  const held = await hold(8750);
  const { child, ended, said } = run({ PORT: '' });
  try {
    let address = null;
    for (let waited = 0; waited < 15000 && !address && child.exitCode === null; waited += 50) {
      address = /http:\/\/127\.0\.0\.1:(\d+)\/\?sim/.exec(said());
      await new Promise((r) => setTimeout(r, 50));
    }
    assert.ok(address, `no address printed: ${said()}`);
    assert.notEqual(address[1], '8750');
    assert.ok(Number(address[1]) > 8750 && Number(address[1]) < 8850, address[1]);
    assert.equal((said().match(/http:\/\//g) ?? []).length, 1, 'one address, the one it listens at');
    const page = await fetch(address[0]);
    assert.equal(page.status, 200);
    assert.match(await page.text(), /<html/i);
  } finally {
    child.kill();
    await ended;
    await held.close();
  }
});

test('with PORT set to a taken port, scripts/run fails plainly and prints no address', async () => {
  const held = await hold(8750);
  const { ended, said, complained } = run({ PORT: '8750' });
  try {
    const code = await ended;
    assert.notEqual(code, 0);
    assert.equal(said().includes('http://'), false);
    assert.match(complained(), /could not listen on 127\.0\.0\.1:8750 \(is it taken\?\)/);
  } finally {
    await held.close();
  }
});
