// The virtual pedal: pedal.wasm run by the page in a worker, on the published
// site as a plain static server (a web host) serves it, with no pedal and no
// dev server anywhere.
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { loadavg, tmpdir } from 'node:os';
import { mkdtempSync, rmSync } from 'node:fs';
import { join } from 'node:path';
import {
  openPage, keepScreenshot, audit, benchmark, watchCore, watchPolicy, policyViolations, eventAfter, eventCount,
  statusText, publishSite, staticServer, until, standInSaveWindow, testRig,
} from './harness.mjs';

const FRAME_SPACING = 5;
// The frames that connecting with all 99 names and a full backup take at
// least (the protocol benchmark counts them on the simulated pedal).
const NAMES_FLOOR_FRAMES = 764;
const BACKUP_FLOOR_FRAMES = 1458;

const work = mkdtempSync(join(tmpdir(), 'toneloom-virtual-'));
const host = await staticServer(publishSite(work));
const { browser } = await testRig(after);
after(async () => {
  await host.stop();
  rmSync(work, { recursive: true, force: true });
});

const toastText = (page) => page.locator('#toast').textContent();
const started = (page) => page.waitForFunction(() => document.documentElement.dataset.started === 'true');

// Times (page clock) of the press on an element and of the core's events
// that `names` picks, recorded inside the page.
async function markTimes(page) {
  await page.evaluate(async () => {
    const { session } = await import('/link/connection.js');
    window.__marks = { names: 0 };
    document.addEventListener('pointerdown', () => { window.__marks.pressed ??= performance.now(); }, true);
    const receive = session.receive;
    session.receive = (event) => {
      if (event.type === 'name' && event.bank === 1 && event.patch === 98) window.__marks.names = performance.now();
      receive(event);
    };
  });
}

test('"Try it without a pedal" on a static host reaches the 99 names and a full backup, with no dev server', async () => {
  const page = await openPage(browser, host.origin);
  await watchPolicy(page);
  await standInSaveWindow(page);
  await page.goto(`${host.origin}/`);
  await started(page);
  const tryIt = page.getByRole('button', { name: 'Try it without a pedal' });
  assert.equal(await tryIt.isVisible(), true);
  await keepScreenshot(page, 'virtual-landing');
  await watchCore(page);
  await markTimes(page);

  await tryIt.click();
  await page.waitForFunction(() => window.__marks.names > 0, null, { timeout: 30000 });
  const names = await page.evaluate(() => ({ wall: window.__marks.names - window.__marks.pressed, out: window.__core.framesOut }));
  assert.equal(await statusText(page), 'Virtual pedal · KJU STUDIO 1.1');
  assert.equal(await toastText(page), 'This is a virtual pedal with its own effect list.');
  assert.ok(new URL(page.url()).searchParams.has('virtual'), 'a reload comes back to the virtual pedal');
  // The effect list is the virtual pedal's own, never one kept from a real pedal.
  assert.equal(await page.evaluate(() => localStorage.getItem('kju-catalog')), null);
  assert.equal(await page.evaluate(async () => (await import('/model/state.js')).S.names[1].filter(Boolean).length), 99);
  await keepScreenshot(page, 'virtual-editor');

  await page.getByRole('tab', { name: 'Backup' }).click();
  await page.locator('#back-up-now:enabled').waitFor();
  const from = await eventCount(page);
  const outBefore = await page.evaluate(() => window.__core.framesOut);
  const t0 = await page.evaluate(() => performance.now());
  await page.locator('#back-up-now').click();
  const backup = await eventAfter(page, from, (e) => e.type === 'backup', null, 60000);
  const backupWall = (await page.evaluate(() => performance.now())) - t0;
  const backupOut = (await page.evaluate(() => window.__core.framesOut)) - outBefore;
  await page.waitForFunction(() => window.__saving.files.length === 1);
  const file = await page.evaluate(() => window.__saving.files[0]);
  assert.equal(file.text, backup.text);
  const lines = file.text.trim().split('\n');
  assert.equal(lines[0], 'KJU-AMPERO-MINI-BACKUP 1');
  assert.equal(lines.filter((line) => line.startsWith('preset ')).length, 99);

  // Idle on the virtual pedal: the page's main thread over ten seconds.
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  const busy = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const b0 = await busy();
  const w0 = Date.now();
  await page.waitForTimeout(10000);
  const idle = (100 * (await busy() - b0)) / ((Date.now() - w0) / 1000);

  const ratio = (wall, floorFrames) => (wall / (floorFrames * FRAME_SPACING)).toFixed(3);
  benchmark('virtual pedal, "Try it without a pedal" to the 99th name',
    `${names.wall.toFixed(0)} ms, ${names.out} frames out; ${ratio(names.wall, NAMES_FLOOR_FRAMES)} × the floor of `
    + `${NAMES_FLOOR_FRAMES} frames; load average ${loadavg()[0].toFixed(1)}`, '1.10 ×');
  benchmark('virtual pedal, full backup',
    `${backupWall.toFixed(0)} ms, ${backupOut} frames out; ${ratio(backupWall, backupOut)} × the floor of those `
    + `${backupOut} frames (${BACKUP_FLOOR_FRAMES} on the seeded pedal, whose presets carry more scenes)`, '1.10 ×');
  benchmark('virtual pedal, idle CPU of the page', `${idle.toFixed(2)} % of one core`, 'under 2 %');

  assert.deepEqual(await policyViolations(page), []);
  assert.deepEqual(page.errors, []);
  assert.deepEqual(await audit(page), []);
  await page.context().close();
});

test('an edit and a save on the virtual pedal are still there after a reload, and a reset forgets them', async () => {
  const page = await openPage(browser, host.origin);
  await page.goto(`${host.origin}/?virtual`);
  await started(page);
  await page.locator('#head .name-field').waitFor();
  assert.equal(await statusText(page), 'Virtual pedal · KJU STUDIO 1.1');
  const field = page.locator('#head .name-field');
  const before = await field.inputValue();
  await field.click();
  await page.keyboard.press('Control+a');
  await page.keyboard.type('Kept in browser');
  await page.keyboard.press('Control+s');
  await page.locator('#toast', { hasText: 'Saved to P01-1' }).waitFor();
  // The memory the browser keeps holds the new name before the page goes.
  await until(page, async (name) => {
    const { keptMemory } = await import('/link/pedal_store.js');
    const memory = await keptMemory();
    return memory !== null && new TextDecoder('latin1').decode(memory).includes(name);
  }, 'Kept in browser');

  await page.reload();
  await started(page);
  await watchCore(page);
  await page.locator('#list', { hasText: 'Kept in browser' }).waitFor();
  assert.equal(await page.locator('#head .name-field').inputValue(), 'Kept in browser');

  // Reset, from the status menu.
  await page.locator('#status-menu-button').click();
  await page.getByRole('menuitem', { name: 'Reset the virtual pedal' }).click();
  const dialog = page.locator('#ask');
  await dialog.waitFor();
  await keepScreenshot(page, 'virtual-reset-question');
  await dialog.getByText('Reset', { exact: true }).click();
  await page.locator('#toast', { hasText: 'The virtual pedal is as it came' }).waitFor();
  await page.waitForFunction((name) => document.querySelector('#head .name-field')?.value === name, before);
  await page.reload();
  await started(page);
  await page.waitForFunction((name) => document.querySelector('#head .name-field')?.value === name, before);
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

const row = (page, label) => page.locator('#rows .row', { has: page.locator('.row-label', { hasText: label }) });

async function renameAndSave(page, label, name) {
  await row(page, label).click();
  await page.waitForFunction((l) => document.querySelector('#head .head-label')?.textContent === l, label);
  await page.locator('#head .name-field').click();
  await page.keyboard.press('Control+a');
  await page.keyboard.type(name);
  await page.keyboard.press('Control+s');
  await page.locator('#toast', { hasText: `Saved to ${label}` }).waitFor();
}

async function backUp(page) {
  const before = await page.evaluate(() => window.__saving.files.length);
  await page.getByRole('tab', { name: 'Backup' }).click();
  await page.locator('#back-up-now:enabled').click();
  await page.waitForFunction((n) => window.__saving.files.length > n, before, { timeout: 60000 });
  return page.evaluate(() => window.__saving.files.at(-1));
}

// Each preset line and each scenes line of a backup, by patch.
function parse(text) {
  const presets = new Map();
  const scenes = new Map();
  for (const line of text.split('\n')) {
    if (line.startsWith('preset ')) presets.set(parseInt(line.slice(9, 11), 16), line);
    if (line.startsWith('scenes ')) scenes.set(Number(line.split(' ')[1]), line);
  }
  return { presets, scenes };
}

test('a backup opened without the pedal, edited and backed up again keeps every other preset byte for byte', async () => {
  // The file: a backup of a virtual pedal whose P01-1 was renamed, so that
  // its presets are not what a fresh virtual pedal holds.
  const maker = await openPage(browser, host.origin);
  await standInSaveWindow(maker);
  await maker.goto(`${host.origin}/?virtual`);
  await started(maker);
  await maker.locator('#head .name-field').waitFor();
  await renameAndSave(maker, 'P01-1', 'From the file');
  const first = await backUp(maker);
  await maker.context().close();

  const page = await openPage(browser, host.origin);
  await standInSaveWindow(page);
  await page.goto(`${host.origin}/`);
  await started(page);
  await watchCore(page);
  const [chooser] = await Promise.all([page.waitForEvent('filechooser'),
    page.getByRole('button', { name: 'Open a backup without the pedal' }).click()]);
  await chooser.setFiles({ name: 'my-rig.kjubackup', mimeType: 'text/plain', buffer: Buffer.from(first.text) });
  // Every preset is written and read back: the restore takes a while.
  await page.locator('#toast', { hasText: 'presets imported' }).waitFor({ timeout: 240000 });
  await page.locator('#rows .row', { hasText: 'From the file' }).waitFor();
  assert.equal(await statusText(page), 'Virtual pedal · KJU STUDIO 1.1');
  assert.ok((await page.evaluate(() => window.__core.lines)).some((line) => /^restore 0,1,2,.*,98 \+\d+$/.test(line)));
  await keepScreenshot(page, 'virtual-backup-opened');

  await renameAndSave(page, 'P02-1', 'Edited offline');
  const again = await backUp(page);
  assert.equal(again.name, 'my-rig_edited.kjubackup');
  const a = parse(first.text);
  const b = parse(again.text);
  assert.equal(b.presets.size, 99);
  for (const [patch, line] of a.presets) {
    if (patch === 3) assert.notEqual(b.presets.get(patch), line);
    else assert.equal(b.presets.get(patch), line, `preset ${patch}`);
  }
  assert.deepEqual([...b.scenes.entries()], [...a.scenes.entries()]);
  assert.deepEqual(page.errors, []);
  await page.context().close();
});
