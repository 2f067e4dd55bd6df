// The published site as an app: installable, working without internet once
// visited, and replaced whole by a new build. Served by a plain static
// server, as a web host serves it.
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { tmpdir } from 'node:os';
import { appendFileSync, cpSync, mkdtempSync, rmSync } from 'node:fs';
import { join } from 'node:path';
import { createHash } from 'node:crypto';
import {
  SITE, openPage, startProfile, keepScreenshot, statusText, publishSite, until, staticServer, testRig, watchPolicy, policyViolations,
} from './harness.mjs';

const work = mkdtempSync(join(tmpdir(), 'toneloom-offline-'));
const published = publishSite(work);
const host = await staticServer(published);
const { browser } = await testRig(after);
after(async () => {
  await host.stop();
  rmSync(work, { recursive: true, force: true });
});

const started = (page) => page.waitForFunction(() => document.documentElement.dataset.started === 'true');
// The page is served by an active service worker of this site, which holds
// every file of its build.
async function controlled(page) {
  await until(page, async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    return registration?.active?.state === 'activated' && navigator.serviceWorker.controller !== null;
  });
  for (const end = Date.now() + 30000; Date.now() < end; await page.waitForTimeout(100)) {
    for (const worker of page.context().serviceWorkers()) {
      const whole = await worker.evaluate(async () => (await (await caches.open(CACHE)).keys()).length === BUILD.files.length)
        .catch(() => false);
      if (whole) return;
    }
  }
  throw new Error('the service worker did not keep every file of the site');
}
const cacheNames = (page) => page.evaluate(async () => (await caches.keys()).sort());

test('Chromium finds the site installable and offers "Install the app" with its line', async (t) => {
  // A profile of its own: a private window installs nothing.
  const context = await startProfile(join(work, 'profile'));
  // Its own browser: closed whatever the test finds.
  t.after(() => context.close());
  const page = context.pages()[0] ?? await context.newPage();
  page.errors = [];
  page.on('pageerror', (error) => page.errors.push(error.message));
  await watchPolicy(page);
  await page.goto(`${host.origin}/`);
  await started(page);
  const cdp = await page.context().newCDPSession(page);
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  assert.deepEqual(installabilityErrors, []);
  const manifest = await (await fetch(`${host.origin}/manifest.webmanifest`)).json();
  assert.equal(manifest.display, 'standalone');
  assert.equal(manifest.start_url, './');
  for (const icon of manifest.icons) assert.equal((await fetch(new URL(icon.src, `${host.origin}/`))).status, 200, icon.src);

  // Where the browser offers installing, the landing page says so. Headless
  // Chromium offers it only now and then, by its own heuristics, so the
  // browser's offer is stood in for, as the save window is elsewhere: an
  // event of the same name whose prompt() records that it was called. It
  // takes the place of a real offer that came first.
  const offer = page.locator('#install');
  await page.evaluate(() => {
    const event = new Event('beforeinstallprompt', { cancelable: true });
    window.__prompted = 0;
    event.prompt = async () => { window.__prompted += 1; };
    event.userChoice = Promise.resolve({ outcome: 'accepted' });
    window.dispatchEvent(event);
  });
  await offer.waitFor();
  assert.equal(await offer.locator('#install-app').innerText(), 'Install the app');
  assert.equal(await offer.locator('p').innerText(),
    'Windows, macOS, ChromeOS and Linux: the editor in its own window, working without internet.');
  await keepScreenshot(page, 'landing-install');
  await offer.locator('#install-app').click();
  await offer.waitFor({ state: 'hidden' });
  assert.equal(await page.evaluate(() => window.__prompted), 1);
  assert.deepEqual(await policyViolations(page), []);
  assert.deepEqual(page.errors, []);
});

test('after the first visit, with the browser offline, a reload opens the landing page and the virtual pedal', async () => {
  const page = await openPage(browser, host.origin);
  await page.goto(`${host.origin}/`);
  await started(page);
  await controlled(page);
  assert.equal((await cacheNames(page)).length, 1);

  await page.context().setOffline(true);
  const reach = () => fetch('/downloads/latest.json', { cache: 'no-store' }).then(() => 'online', () => 'offline');
  assert.equal(await page.evaluate(reach), 'offline');
  await page.reload();
  await started(page);
  await page.getByRole('button', { name: 'Try it without a pedal' }).click();
  await page.waitForFunction(() => document.querySelector('#status .status-text')?.textContent.startsWith('Virtual pedal'),
    null, { timeout: 30000 });
  assert.equal(await statusText(page), 'Virtual pedal · KJU STUDIO 1.1');
  await page.locator('#head .name-field').waitFor();
  await keepScreenshot(page, 'offline-virtual');
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

test('a new build served in place of the old one replaces every cached file on the next visit', async () => {
  const page = await openPage(browser, host.origin);
  await page.goto(`${host.origin}/`);
  await started(page);
  await controlled(page);
  const [oldCache] = await cacheNames(page);
  await page.close();

  // The next build: one style sheet changed, published where the old one was.
  const next = join(work, 'next-build');
  cpSync(SITE, next, { recursive: true });
  appendFileSync(join(next, 'style.css'), '\n/* the next build */\n');
  const again = publishSite(work, { site: next });
  assert.equal(again, published);

  const visit = await page.context().newPage();
  await visit.goto(`${host.origin}/`);
  // The waiting build takes over the idle landing page and loads it again.
  await until(visit, async (old) => {
    const names = await caches.keys();
    return names.length === 1 && names[0] !== old && navigator.serviceWorker.controller !== null;
  }, oldCache);
  await started(visit);
  const sheet = await visit.evaluate(() => fetch('style.css').then((r) => r.text()));
  assert.ok(sheet.endsWith('/* the next build */\n'), sheet.slice(-80));
  // Every file kept is the new build's, byte for byte as the host serves it.
  const kept = await visit.evaluate(async () => {
    const cache = await caches.open((await caches.keys())[0]);
    const sums = {};
    for (const request of await cache.keys()) {
      const bytes = await (await cache.match(request)).arrayBuffer();
      sums[request.url] = [...new Uint8Array(await crypto.subtle.digest('SHA-256', bytes))].map((b) => b.toString(16).padStart(2, '0')).join('');
    }
    return sums;
  });
  const mixed = [];
  for (const [url, sum] of Object.entries(kept)) {
    const served = createHash('sha256').update(Buffer.from(await (await fetch(url)).arrayBuffer())).digest('hex');
    if (served !== sum) mixed.push(url);
  }
  assert.ok(Object.keys(kept).length > 50);
  assert.deepEqual(mixed, []);
  await visit.context().close();
});
