// The published site as a web host serves it: assembled by the packaging
// script's publishing step, served by a plain static file server that sends
// no headers of ours, so its page carries the content-security policy itself.
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readdirSync, writeFileSync, readFileSync, rmSync } from 'node:fs';
import { brotliDecompressSync, gunzipSync } from 'node:zlib';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import {
  startServer, startBrowser, openPage, keepScreenshot, audit, watchPolicy, policyViolations, publishSite, staticServer,
} from './harness.mjs';

const work = mkdtempSync(join(tmpdir(), 'toneloom-published-'));
const published = publishSite(work);

const host = await staticServer(published);
const browser = await startBrowser();
after(async () => {
  await browser.close();
  await host.stop();
  rmSync(work, { recursive: true, force: true });
});

test('the published site offers the Linux package and keeps "coming soon" for the other two', async () => {
  const page = await openPage(browser, host.origin);
  await watchPolicy(page);
  await page.goto(`${host.origin}/`);
  const linux = page.locator('#downloads a');
  await linux.waitFor();
  assert.equal(await linux.count(), 1);
  assert.equal(await linux.innerText(), 'Linux\nDebian 12 · 0.1.0');
  assert.equal(await linux.getAttribute('href'), `${host.origin}/downloads/toneloom_0.1.0_amd64.deb`);
  assert.deepEqual(await page.locator('#downloads button').allInnerTexts(), ['macOS\ncoming soon', 'Windows\ncoming soon']);
  const offered = await fetch(`${host.origin}/downloads/toneloom_0.1.0_amd64.deb`);
  assert.equal(offered.status, 200);
  assert.equal(await offered.text(), 'a stand-in for the package\n');
  await keepScreenshot(page, 'published-landing');
  // The core module compiled under the page's own policy, which let
  // everything the page does through.
  await page.waitForFunction(async () => (await import('/link/connection.js')).core.ready);
  assert.deepEqual(await policyViolations(page), []);
  assert.deepEqual(page.errors, []);
  assert.deepEqual(await audit(page), []);
  await page.context().close();
});

test('the published page\'s policy is the dev server\'s, and the dev server sends it with every file', async () => {
  const meta = /<meta http-equiv="Content-Security-Policy" content="([^"]+)">/.exec(readFileSync(join(published, 'index.html'), 'utf8'));
  assert.ok(meta, 'the published page carries its policy');
  const dev = await startServer({});
  try {
    for (const path of ['/', '/app.js', '/core.wasm', '/downloads/latest.json']) {
      const response = await fetch(`${dev.origin}${path}`);
      // frame-ancestors is ignored in a meta element: only a header can say it.
      assert.equal(response.headers.get('content-security-policy'), `${meta[1]}; frame-ancestors 'none'`, path);
      assert.equal(response.headers.get('x-content-type-options'), 'nosniff', path);
    }
  } finally {
    await dev.stop();
  }
  // No inline script, WebAssembly allowed, connections to the site only.
  const directive = (name) => meta[1].split(';').map((d) => d.trim()).find((d) => d.startsWith(`${name} `));
  assert.equal(directive('script-src'), "script-src 'self' 'wasm-unsafe-eval'");
  assert.equal(directive('connect-src'), "connect-src 'self'");
});

test('every published file that compresses has its brotli and gzip forms beside it, equal to it once decoded', () => {
  const files = (folder) => readdirSync(folder, { withFileTypes: true }).flatMap((entry) => (entry.isDirectory()
    ? files(join(folder, entry.name)) : [join(folder, entry.name)]));
  const all = files(published);
  const originals = all.filter((path) => !/\.(br|gz)$/.test(path));
  let checked = 0;
  for (const path of originals) {
    const bytes = readFileSync(path);
    const compressible = /\.(m?js|css|html|svg|json|wasm|xml)$/.test(path) && bytes.length > 1000;
    for (const [ending, decode] of [['.br', brotliDecompressSync], ['.gz', gunzipSync]]) {
      if (!existsSync(path + ending)) {
        assert.ok(!compressible, `${path}${ending} is missing`);
        continue;
      }
      assert.ok(decode(readFileSync(path + ending)).equals(bytes), `${path}${ending} is not the file`);
      checked += 1;
    }
  }
  assert.ok(existsSync(join(published, 'core.wasm.br')), 'the core module too');
  assert.ok(existsSync(join(published, 'index.html.br')), 'the page as published, with its policy');
  assert.ok(checked > 40, `only ${checked} forms`);
  for (const path of all.filter((p) => /\.(br|gz)$/.test(p))) assert.ok(existsSync(path.slice(0, -3)), `${path} has no file`);
});
