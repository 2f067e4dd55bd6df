import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { openPage, keepScreenshot, statusText, dropFile, MODEL_LIST, testRig } from './harness.mjs';

const rig = await testRig(after);
const { browser } = rig;
const server = await rig.server({ kju: true });

// A stand-in for the desktop shell's bridge, put in place before the page's
// scripts run. Its MIDI goes to the dev server's simulated pedal, so the
// desktop link talks to a pedal; `midi_open` can be made to fail.
function shellStandIn(openFailure) {
  window.__shell = { calls: [], listeners: {} };
  window.toneloomShell = {
    async invoke(name, args) {
      window.__shell.calls.push([name, args]);
      if (name === 'read_catalog') throw new Error('the maker\'s folder cannot be read');
      if (name === 'midi_open' && openFailure) throw openFailure;
      if (name === 'midi_send') {
        const hex = args.bytes.map((b) => b.toString(16).padStart(2, '0')).join('');
        const answer = await (await fetch('/midi', { method: 'POST', body: hex })).text();
        for (const line of answer.split('\n').filter(Boolean)) {
          const payload = line.match(/../g).map((pair) => parseInt(pair, 16));
          window.__shell.listeners['midi-in']?.({ payload });
        }
      }
      return null;
    },
    async listen(name, handler) {
      window.__shell.listeners[name] = handler;
      return () => { delete window.__shell.listeners[name]; };
    },
  };
}
const calls = (page) => page.evaluate(() => window.__shell.calls.map(([name]) => name));

test('in the desktop shell the editor opens at once and talks to the pedal through the shell', async () => {
  const page = await openPage(browser, server.origin);
  await page.addInitScript(shellStandIn, null);
  await page.goto(`${server.origin}/`);
  await page.locator('#status.linked').waitFor();
  assert.equal(await page.locator('#landing').isVisible(), false);
  assert.equal(await statusText(page), 'KJU STUDIO 1.1');
  const names = await calls(page);
  assert.deepEqual(names.slice(0, 2), ['read_catalog', 'midi_open']);
  assert.ok(names.includes('midi_send'));
  assert.equal(await page.evaluate(() => window.__shell.calls.find(([n]) => n === 'midi_send')[1].bytes[0]), 0xf0);
  // No published downloads are looked for inside the shell.
  assert.equal(page.loaded.some((url) => url.includes('downloads/latest.json')), false);
  await keepScreenshot(page, 'desktop-linked');

  // Web links leave through the shell; the editor stays where it is.
  await page.evaluate(() => {
    const link = Object.assign(document.createElement('a'), { href: 'https://toneloom.invalid/amp?(x)', textContent: 'amp' });
    link.id = 'outside';
    document.body.append(link);
  });
  const before = page.url();
  await page.locator('#outside').click();
  // The pedal's conversation goes on meanwhile, so other calls come between.
  const opened = await page.evaluate(() => window.__shell.calls.filter(([name]) => name === 'open_url'));
  assert.deepEqual(opened, [['open_url', { url: 'https://toneloom.invalid/amp?(x)' }]]);
  assert.equal(page.url(), before);
  assert.equal(page.context().pages().length, 1);

  // Closing the link goes through the shell too: a fresh connect closes the old one.
  await page.evaluate(async () => (await import('/link/connection.js')).session.connect());
  assert.ok((await calls(page)).includes('midi_close'));
  await page.context().close();
});

test('the shell\'s failures to open MIDI show as the "notfound" text or unchanged', async () => {
  for (const [failure, shown] of [
    ['notfound', 'No Ampero Mini found. Plug it in with a USB cable, close other editors, and try again.'],
    ['MIDI failed: <the driver is busy>', 'MIDI failed: <the driver is busy>'],
  ]) {
    const page = await openPage(browser, server.origin);
    await page.addInitScript(shellStandIn, failure);
    await page.goto(`${server.origin}/`);
    const problem = page.locator('#gate .problem');
    await problem.waitFor();
    assert.equal(await problem.textContent(), shown);
    assert.equal(await statusText(page), 'No pedal');
    assert.equal(await page.evaluate(() => Object.keys(window.__shell.listeners).length), 0, 'listening stopped');
    await page.context().close();
  }
});

test('in the shell, with no model list of the maker\'s to read, a dropped one is kept for the next start', async () => {
  const page = await openPage(browser, server.origin);
  await page.addInitScript(shellStandIn, null);
  await page.goto(`${server.origin}/`);
  await page.locator('#gate h2', { hasText: 'One file from the official editor' }).waitFor();
  await dropFile(page, 'algorithm_50.xml', await readFile(MODEL_LIST));
  await page.locator('#toast', { hasText: 'Effect list loaded' }).waitFor();
  await page.locator('#desk').waitFor();
  await page.reload();
  await page.locator('#desk').waitFor();
  assert.equal(await page.evaluate(() => window.__shell.calls[0][0]), 'read_catalog');
  await page.context().close();
});
