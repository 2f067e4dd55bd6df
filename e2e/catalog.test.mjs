import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import {
  startServer, startBrowser, openPage, keepScreenshot, dropFile, recordGate, gateSeen, MODEL_LIST,
} from './harness.mjs';

let server;
let browser;
let modelList;
before(async () => {
  server = await startServer();
  browser = await startBrowser();
  modelList = await readFile(MODEL_LIST);
});
after(async () => {
  await browser?.close();
  await server?.stop();
});

// A page on which the dev server's own model list cannot be had, so that
// the user has to give one.
async function withoutServedList() {
  const page = await openPage(browser, server.origin);
  await page.route('**/algorithm_50.xml', (route) => route.fulfill({ status: 404, body: '' }));
  return page;
}

const toast = (page) => page.locator('#toast.shown');

test('with no model list the gate asks for the file; a dropped one (name in capitals) opens the editor and survives a reload', async () => {
  const page = await withoutServedList();
  await recordGate(page);
  await page.goto(`${server.origin}/?sim&view=presets`);
  const heading = page.locator('#gate h2', { hasText: 'One file from the official editor' });
  await heading.waitFor();
  assert.match(await page.locator('#gate .paths').innerText(),
    /macOS: \/Library\/Application Support\/Hotone\/Ampero Editor\/File\/algorithm_50\.xml\nWindows: C:\\ProgramData\\Hotone\\Ampero Editor\\File\\algorithm_50\.xml/);
  assert.equal(await page.locator('#choose').textContent(), 'Choose algorithm_50.xml');
  await keepScreenshot(page, 'gate-no-catalog');

  await dropFile(page, 'ALGORITHM_50.XML', modelList);
  await toast(page).waitFor();
  assert.equal(await page.locator('#toast').textContent(), 'Effect list loaded');
  assert.equal(await page.locator('#toast').getAttribute('class'), 'shown');
  await page.locator('#desk').waitFor();
  await keepScreenshot(page, 'editor-after-drop');
  assert.ok((await page.evaluate(() => localStorage.getItem('kju-catalog'))).length > 0);
  const seen = await gateSeen(page);
  assert.ok(seen.indexOf('One file from the official editor') < seen.indexOf('editor'), seen.join(' / '));

  // The kept copy is found at the next start, with the server's list still out of reach.
  await page.reload();
  await page.locator('#desk').waitFor();
  assert.equal(await page.locator('#gate').count(), 0);

  // A file without a model list leaves the one in use, and the kept copy, alone.
  const kept = await page.evaluate(() => localStorage.getItem('kju-catalog'));
  await dropFile(page, 'other.xml', new TextEncoder().encode('<list><thing/></list>'));
  await page.locator('#toast', { hasText: 'This file has no Ampero Mini effect list' }).waitFor();
  assert.equal(await page.locator('#desk').count(), 1);
  assert.equal(await page.evaluate(() => localStorage.getItem('kju-catalog')), kept);
  await page.context().close();
});

test('a dropped file that is no model list is refused, and one of no known kind gets the advice', async () => {
  const page = await withoutServedList();
  await page.goto(`${server.origin}/?sim&view=presets`);
  await page.locator('#gate h2', { hasText: 'One file from the official editor' }).waitFor();
  await dropFile(page, 'algorithm_50.xml', new TextEncoder().encode('<?xml version="1.0"?><recipes><cake/></recipes>'));
  await toast(page).waitFor();
  assert.equal(await page.locator('#toast').textContent(), 'This file has no Ampero Mini effect list');
  assert.match(await page.locator('#toast').getAttribute('class'), /error/);
  assert.equal(await page.locator('#gate h2').textContent(), 'One file from the official editor');
  assert.equal(await page.evaluate(() => localStorage.getItem('kju-catalog')), null);
  await keepScreenshot(page, 'toast-not-a-list');
  await dropFile(page, 'holiday.png', Uint8Array.of(0x89, 0x50, 0x4e, 0x47));
  await page.locator('#toast', { hasText: 'Drop a .kjubackup or algorithm_50.xml' }).waitFor();
  assert.match(await page.locator('#toast').getAttribute('class'), /error/);
  await page.context().close();
});

test('the gate\'s chooser takes the file like a drop', async () => {
  const page = await withoutServedList();
  await page.goto(`${server.origin}/?sim&view=presets`);
  await page.locator('#choose').waitFor();
  const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.locator('#choose').click()]);
  assert.equal(await page.locator('#choose-xml').getAttribute('accept'), '.xml');
  await chooser.setFiles({ name: 'algorithm_50.xml', mimeType: 'text/xml', buffer: modelList });
  await page.locator('#toast', { hasText: 'Effect list loaded' }).waitFor();
  await page.locator('#desk').waitFor();
  await page.context().close();
});
