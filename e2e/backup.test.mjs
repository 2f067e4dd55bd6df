import { test, before, after } from 'node:test';
import { loadavg } from 'node:os';
import assert from 'node:assert/strict';
import {
  openPage, keepScreenshot, audit, dropFile, benchmark, watchCore, coreLines, eventAfter, eventCount, frameTimes, testRig,
  standInSaveWindow,
} from './harness.mjs';

const FRAME_SPACING = 5;

const { browser, server } = await testRig(after);

const savedFiles = (page) => page.evaluate(() => window.__saving.files);

async function openBackupView(origin, { saveWindow = true } = {}) {
  const page = await openPage(browser, origin);
  // A browser without the save window, as Firefox and Safari are.
  if (saveWindow) await standInSaveWindow(page);
  else await page.addInitScript(() => Object.defineProperty(window, 'showSaveFilePicker', { value: undefined }));
  await page.goto(`${origin}/?sim&view=backup`);
  await page.locator('#back-up-now:enabled').waitFor();
  await watchCore(page);
  return page;
}

const frameCounts = (page) => page.evaluate(() => ({ out: window.__core.framesOut, in: window.__core.framesIn, trace: window.__core.trace.length }));
const framesSince = (before, now) => ({ out: now.out - before.out, in: now.in - before.in, from: before.trace });

// Wall time beside the floor the 5 ms spacing of the frames sent allows. The
// machine's load is printed with it: these runs share their cores.
async function printJob(page, name, wall, frames) {
  const floor = frames.out * FRAME_SPACING;
  const { link, turnaround } = await frameTimes(page, frames.from);
  benchmark(name, `${wall} ms; ${frames.out} frames out, ${frames.in} in; floor ${floor} ms; `
    + `${(100 * (wall - floor) / floor).toFixed(1)} % over the floor; per frame ${link.toFixed(1)} ms from sent to answered, `
    + `${turnaround.toFixed(1)} ms from answered to the next sent; load average ${loadavg()[0].toFixed(1)}`,
  'the browser and the link add under 10 %');
}

const toastText = (page) => page.locator('#toast').textContent();
const state = (page) => page.evaluate(async () => {
  const { S } = await import('/model/state.js');
  return { loaded: S.loaded && { file: S.loaded.file, ticked: S.loaded.ticked, count: S.loaded.presets.length }, progress: S.progress, dirty: S.dirty };
});

// The text form read back line by line: each preset line by its slot, each
// scenes line by its patch.
function parse(text) {
  const presets = new Map();
  const scenes = new Map();
  for (const line of text.split('\n')) {
    if (line.startsWith('preset ')) presets.set(parseInt(line.slice(9, 11), 16), line);
    if (line.startsWith('scenes ')) scenes.set(Number(line.split(' ')[1]), line.replace(/^scenes \d+ /, ''));
  }
  return { presets, scenes };
}

// A whole backup through the view: asked where first, the bar while it
// reads, the file written when the job ends well.
async function backUp(page) {
  const before = (await savedFiles(page)).length;
  const from = await eventCount(page);
  const framesBefore = await frameCounts(page);
  const started = Date.now();
  await page.locator('#back-up-now').click();
  await page.locator('#backup .job-bar').waitFor();
  await page.waitForFunction((n) => window.__saving.files.length > n, before, { timeout: 120000 });
  const wall = Date.now() - started;
  const frames = framesSince(framesBefore, await frameCounts(page));
  const event = await eventAfter(page, from, (e) => e.type === 'backup');
  const file = (await savedFiles(page)).at(-1);
  await page.locator('#backup .job-bar').waitFor({ state: 'detached' });
  return { ...file, event, wall, frames };
}

async function restore(page, expectTitle) {
  const from = await eventCount(page);
  const framesBefore = await frameCounts(page);
  await page.locator('#import-ticked').click();
  const dialog = page.locator('#ask');
  await dialog.waitFor();
  assert.equal(await dialog.locator('h2').textContent(), expectTitle);
  const question = await dialog.locator('p').textContent();
  await keepScreenshot(page, 'backup-replace-question');
  const started = Date.now();
  await dialog.getByText('Replace them', { exact: true }).click();
  await page.locator('#backup .job-bar').waitFor();
  const done = await eventAfter(page, from, (e) => e.type === 'done', null, 180000);
  const wall = Date.now() - started;
  const frames = framesSince(framesBefore, await frameCounts(page));
  return { question, done, wall, frames };
}

// One backup of the first seeded pedal, the file every restore here puts back.
let source;
before(async () => {
  const { origin } = await server({ kju: true, flags: ['--seed', '1'] });
  const page = await openBackupView(origin);
  source = await backUp(page);
  source.page = page;
});

test('a full backup goes where the player chose before anything was read, with every preset and its scenes', async () => {
  const { page, name, text, event, wall, frames } = source;
  assert.match(name, /^ampero-mini_\d{4}-\d\d-\d\d_\d\d-\d\d\.kjubackup$/);
  assert.deepEqual(await page.evaluate(() => window.__saving.asked), [name]);
  assert.equal(text, event.text);
  const lines = text.trim().split('\n');
  assert.equal(lines[0], 'KJU-AMPERO-MINI-BACKUP 1');
  assert.match(lines[1], /^globals [0-9a-f]{200}$/);
  assert.equal(lines.at(-1), 'end 99');
  const { presets, scenes } = parse(text);
  assert.deepEqual([...presets.keys()], Array.from({ length: 99 }, (_, i) => i));
  assert.ok(scenes.size > 0, 'the seeded pedal has presets with scenes');
  assert.equal(event.scenes, scenes.size);
  assert.equal(await toastText(page), `99 user presets (${scenes.size} with scenes) saved as ${name}`);
  assert.deepEqual((await coreLines(page)).filter((line) => line === 'backup'), ['backup']);
  assert.deepEqual(await audit(page), []);
  await keepScreenshot(page, 'backup-done');
  await printJob(page, 'backup of 99 presets, wall time', wall, frames);
});

test('a backup whose scenes of P01-1 keep arriving damaged leaves them out whole and the view names P01-1', async () => {
  // The header of P01-1 is the first scene-data answer; three in a row fail their check.
  const { origin } = await server({ kju: true, flags: ['--seed', '1', '--damage-scenes', '1', '--damage-scenes-count', '3'] });
  const page = await openBackupView(origin);
  const { text, event } = await backUp(page);
  const note = 'P01-1: its scenes could not be read (damaged answers) and are not in this file.';
  assert.deepEqual(event.notes, [note]);
  const { scenes } = parse(text);
  const whole = parse(source.text).scenes;
  assert.equal(scenes.has(0), false, 'no line for P01-1, not even its header');
  assert.equal(event.scenes, whole.size - 1);
  for (const [patch, line] of whole) if (patch !== 0) assert.equal(scenes.get(patch), line, `scenes of ${patch}`);
  const card = page.locator('#backup .job-outcome');
  await card.waitFor();
  assert.equal(await card.locator('b').textContent(), 'Some scenes are not in this backup');
  assert.deepEqual(await card.locator('li').allTextContents(), [note]);
  assert.deepEqual(await audit(page), []);
  await keepScreenshot(page, 'backup-scenes-unread');
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

test('a backup restored into a differently seeded pedal: every ticked preset and its scenes read back the same, the others untouched', async () => {
  const { origin } = await server({ kju: true, flags: ['--seed', '2'] });
  const page = await openBackupView(origin);
  const before = parse((await backUp(page)).text);
  const file = parse(source.text);
  assert.notDeepEqual([...before.presets.values()], [...file.presets.values()], 'the two pedals differ');

  // Dropped on the Presets tab, it opens in the Backup tab with all ticked.
  await page.locator('[data-tab=presets]').click();
  await dropFile(page, 'weekend.kjubackup', Buffer.from(source.text));
  await page.locator('#backup .backup-list').waitFor();
  assert.equal(await page.locator('main[data-view=backup]').isVisible(), true);
  assert.equal(await page.locator('.backup-list li').count(), 99);
  assert.equal(await page.locator('.backup-list input:checked').count(), 99);
  assert.equal(await page.locator('.backup-list .tag').count(), file.scenes.size);
  assert.equal(await page.locator('#import-ticked').textContent(), 'Import 99 presets');

  // "none" and "all", and single ticks that change the button at once.
  await page.getByRole('button', { name: 'none', exact: true }).click();
  assert.equal(await page.locator('#import-ticked').textContent(), 'Import 0 presets');
  assert.equal(await page.locator('#import-ticked').isDisabled(), true);
  await page.locator('.backup-list input').nth(7).check();
  assert.equal(await page.locator('#import-ticked').textContent(), 'Import 1 preset');
  await page.getByRole('button', { name: 'all', exact: true }).click();
  const untick = [4, 50, 97];
  for (const slot of untick) await page.locator('.backup-list input').nth(slot).uncheck();
  assert.equal(await page.locator('#import-ticked').textContent(), 'Import 96 presets');
  assert.deepEqual(await audit(page), []);
  await keepScreenshot(page, 'backup-loaded');

  // Nothing is written before the question is answered: Cancel sends nothing.
  await coreLines(page);
  await page.locator('#import-ticked').click();
  await page.locator('#ask').waitFor();
  assert.deepEqual(await audit(page), []);
  await page.locator('#ask').getByText('Cancel', { exact: true }).click();
  assert.deepEqual(await coreLines(page), []);

  const { question, done, wall, frames } = await restore(page, 'Replace 96 presets?');
  assert.equal(question, 'The presets with the same numbers on the pedal are replaced by the ones in weekend.kjubackup. '
    + 'Each one gets the scenes it has in the file; presets without scenes there end up without scenes.');
  const restoreLine = (await coreLines(page)).find((line) => line.startsWith('restore '));
  const ticked = Array.from({ length: 99 }, (_, i) => i).filter((i) => !untick.includes(i));
  assert.equal(restoreLine, `restore ${ticked.join(',')} +${source.text.length}`);
  assert.equal(done.ok, true, done.message);
  const restoredScenes = ticked.filter((slot) => file.scenes.has(slot)).length;
  assert.equal(done.message, `96 of 96 presets imported and checked. Scenes restored: ${restoredScenes}.`);
  await page.locator('#backup .job-outcome').waitFor();
  assert.match(await page.locator('#backup .job-outcome').textContent(), /^Restore finished96 of 96 presets imported and checked\./);
  assert.deepEqual(await audit(page), []);
  await keepScreenshot(page, 'backup-restored');
  await printJob(page, 'restore of 96 presets, wall time', wall, frames);

  // What the pedal now holds, read by a fresh backup.
  const after = parse((await backUp(page)).text);
  for (let slot = 0; slot < 99; slot += 1) {
    const expected = untick.includes(slot) ? before : file;
    assert.equal(after.presets.get(slot), expected.presets.get(slot), `preset ${slot}`);
    assert.equal(after.scenes.get(slot), expected.scenes.get(slot), `scenes of ${slot}`);
  }
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

// Unticks all, then ticks these slots.
async function tickOnly(page, slots) {
  await page.getByRole('button', { name: 'none', exact: true }).click();
  for (const slot of slots) await page.locator('.backup-list input').nth(slot).check();
}

test('a cancel halfway through each job: the backup saves nothing, the restore leaves every slot after it untouched and says how far it got', async () => {
  const { origin } = await server({ kju: true, flags: ['--seed', '3'] });
  const page = await openBackupView(origin);

  // The backup, cancelled while it reads.
  let from = await eventCount(page);
  await page.locator('#back-up-now').click();
  await page.waitForFunction(() => /^Reading presets: (4[5-9]|[5-9]\d) of 99$/.test(document.querySelector('#backup .job-bar b')?.textContent ?? ''),
    null, { timeout: 120000, polling: 20 });
  await keepScreenshot(page, 'backup-reading');
  assert.deepEqual(await audit(page), []);
  await page.locator('#backup .job-bar').getByText('Cancel', { exact: true }).click();
  const cancelled = await eventAfter(page, from, (e) => e.type === 'done');
  assert.deepEqual([cancelled.ok, cancelled.message], [false, 'backup cancelled']);
  assert.equal((await coreLines(page)).filter((line) => line === 'cancel').length, 1);
  const outcome = page.locator('#backup .job-outcome');
  await outcome.waitFor();
  assert.match(await outcome.textContent(),
    /^Backup stoppedbackup cancelled: (\d+) of 99 presets had been read\. Nothing was saved, and nothing on the pedal changed\.$/);
  assert.deepEqual(await savedFiles(page), [], 'no file was written');
  assert.equal(await page.locator('#backup .job-bar').count(), 0);
  assert.deepEqual(await audit(page), []);
  await keepScreenshot(page, 'backup-cancelled');

  // The restore of ten presets, cancelled after some of them.
  const before = parse((await backUp(page)).text);
  const file = parse(source.text);
  await dropFile(page, 'source.kjubackup', Buffer.from(source.text));
  await page.locator('#backup .backup-list').waitFor();
  const slots = [2, 9, 11, 20, 33, 41, 57, 60, 76, 88];
  await tickOnly(page, slots);
  from = await eventCount(page);
  await page.locator('#import-ticked').click();
  await page.locator('#ask').getByText('Replace them', { exact: true }).click();
  await page.waitForFunction(() => /^Importing presets: [4-9] of 10$/.test(document.querySelector('#backup .job-bar b')?.textContent ?? ''),
    null, { timeout: 120000, polling: 20 });
  await page.locator('#backup .job-bar').getByText('Cancel', { exact: true }).click();
  const done = await eventAfter(page, from, (e) => e.type === 'done', null, 60000);
  const written = Number(/^(\d+) of 10 presets imported and checked\./.exec(done.message)?.[1]);
  assert.ok(written >= 4 && written < 10, done.message);
  assert.equal(done.ok, true);
  await page.waitForFunction(() => document.querySelector('#backup .job-outcome b')?.textContent === 'Restore stopped');
  const reach = await page.locator('#backup .job-outcome .small').textContent();
  const { labels } = await import('../screens/views/backup.js');
  assert.equal(reach, `Written: ${labels(slots.slice(0, written))}. Not touched: ${labels(slots.slice(written))}.`);
  await keepScreenshot(page, 'backup-restore-cancelled');

  const after = parse((await backUp(page)).text);
  for (let slot = 0; slot < 99; slot += 1) {
    const expected = slots.slice(0, written).includes(slot) ? file : before;
    assert.equal(after.presets.get(slot), expected.presets.get(slot), `preset ${slot}`);
    assert.equal(after.scenes.get(slot), expected.scenes.get(slot), `scenes of ${slot}`);
  }
  await page.context().close();
});

test('a file that is no backup gives the core\'s reason, keeps the file loaded before and sends nothing to the pedal', async () => {
  const { origin } = await server({ kju: true, flags: ['--seed', '4'] });
  const page = await openBackupView(origin);
  await dropFile(page, 'good.kjubackup', Buffer.from(source.text));
  await page.locator('#backup .backup-list').waitFor();
  await coreLines(page);

  const cases = [
    // [name, text, message]
    ['notes.kjubackup', 'hello there\n', 'this is not an KJU Ampero Mini backup'],
    ['header.kjubackup', source.text.replace('BACKUP 1', 'BACKUP 2'), 'this is not an KJU Ampero Mini backup'],
    ['empty.kjubackup', 'KJU-AMPERO-MINI-BACKUP 1\nend 0\n', 'This file has no presets'],
  ];
  for (const [name, text, message] of cases) {
    await dropFile(page, name, Buffer.from(text));
    await page.waitForFunction((m) => document.querySelector('#toast.shown.error')?.textContent === m, message, { timeout: 5000 });
    assert.equal((await state(page)).loaded.file, 'good.kjubackup', name);
  }

  // Fifty megabytes of noise, made in the page.
  await page.evaluate(() => {
    const noise = new Uint8Array(50 * 1024 * 1024);
    for (let at = 0; at < noise.length; at += 65536) crypto.getRandomValues(noise.subarray(at, at + 65536));
    const transfer = new DataTransfer();
    transfer.items.add(new File([noise], 'noise.kjubackup'));
    document.body.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
  });
  await page.waitForFunction(() => document.querySelector('#toast.shown.error')?.textContent === 'this is not an KJU Ampero Mini backup',
    null, { timeout: 60000 });
  assert.equal((await state(page)).loaded.file, 'good.kjubackup');
  assert.equal(await page.locator('.backup-list li').count(), 99);
  assert.deepEqual(await coreLines(page), [], 'nothing reached the pedal');
  assert.deepEqual(page.errors, []);
  assert.deepEqual(await audit(page), []);
  await keepScreenshot(page, 'backup-not-a-backup');
  await page.context().close();
});

test('a large damaged backup chosen by the player is read off the page and offers its sound presets', async () => {
  const { origin } = await server({ kju: true, flags: ['--seed', '9'] });
  const page = await openBackupView(origin);
  // Every preset line eleven times more: past the 99 slots each repeats
  // one, so 1,089 lines are damaged in a file of about 1.1 MB.
  const lines = source.text.split('\n');
  const presets = lines.filter((line) => line.startsWith('preset '));
  const text = [lines[0], ...Array(12).fill(presets).flat(), ...lines.slice(1).filter((line) => !line.startsWith('preset '))].join('\n');
  assert.ok(text.length > 1 << 20);
  await page.evaluate(() => {
    window.__longest = 0;
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) window.__longest = Math.max(window.__longest, entry.duration);
    }).observe({ type: 'longtask' });
  });
  const workers = [];
  page.on('worker', (worker) => workers.push(worker.url()));
  const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.locator('#choose-file').click()]);
  await chooser.setFiles({ name: 'large.kjubackup', mimeType: 'text/plain', buffer: Buffer.from(text) });
  await page.waitForFunction(() => document.querySelector('#backup .loaded-line b')?.textContent === 'large.kjubackup', null, { timeout: 30000 });
  assert.equal(await page.locator('.backup-list li').count(), 99);
  assert.ok(workers.some((url) => url.endsWith('backup-worker.js')), `read by the worker: ${workers}`);
  const note = await page.locator('#backup .salvage-note').textContent();
  assert.match(note, /^Lines 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, … \(1089 in all\) of large\.kjubackup are damaged and were left out\./);
  assert.equal(await page.locator('#backup .reading-line').count(), 0, 'the reading line goes once the file is read');
  benchmark('a 1.1 MB backup with 1,089 damaged lines', `longest task of the page while it was read: ${(await page.evaluate(() => window.__longest)).toFixed(0)} ms`, 'under 50 ms');
  assert.deepEqual(await coreLines(page), [], 'nothing reached the pedal');
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

test('a damaged or cut backup loads only what is sound, says which lines were left out, and restores that', async () => {
  const { origin } = await server({ kju: true, flags: ['--seed', '9'] });
  const page = await openBackupView(origin);
  const lines = source.text.split('\n');
  const damaged = (index, change) => lines.map((line, i) => (i === index ? change(line) : line)).join('\n');
  const scenesAt = lines.findIndex((line) => line.startsWith('scenes '));
  const scenesPatch = Number(lines[scenesAt].split(' ')[1]);
  const label = (slot) => `P${String(Math.floor(slot / 3) + 1).padStart(2, '0')}-${(slot % 3) + 1}`;
  const allBut = (...gone) => Array.from({ length: 99 }, (_, i) => i).filter((i) => !gone.includes(i));
  const cases = [
    // [name, text, slots offered, slots ticked, note]
    ['preset.kjubackup', damaged(9, (line) => line.slice(0, -2)), allBut(7), allBut(7),
      'Line 10 of preset.kjubackup is damaged and was left out. Only what reads as sound is offered.'],
    ['hex.kjubackup', damaged(30, (line) => `${line.slice(0, 40)}zz${line.slice(42)}`), allBut(28), allBut(28),
      'Line 31 of hex.kjubackup is damaged and was left out. Only what reads as sound is offered.'],
    ['cut.kjubackup', lines.slice(0, 60).join('\n'), allBut().slice(0, 58), allBut().slice(0, 58),
      'cut.kjubackup ends too early: the presets before the cut are loaded. Only what reads as sound is offered.'],
    ['scenes.kjubackup', damaged(scenesAt, (line) => line.replace(/^(scenes \d+ )\S+/, '$1ffff')), allBut(), allBut(scenesPatch),
      `Line ${scenesAt + 1} of scenes.kjubackup is damaged and was left out. The scenes of ${label(scenesPatch)} were among them, so that preset is not ticked: putting it back would erase its scenes. Only what reads as sound is offered.`],
  ];
  for (const [name, text, offered, ticked, note] of cases) {
    await dropFile(page, name, Buffer.from(text));
    await page.waitForFunction((n) => document.querySelector('#backup .loaded-line b')?.textContent === n, name);
    const shown = await state(page);
    const slots = await page.evaluate(async () => (await import('/model/state.js')).S.loaded.presets.map((p) => p.patch));
    assert.deepEqual(slots, offered, name);
    assert.deepEqual(shown.loaded.ticked, ticked, name);
    assert.equal(await page.locator('#backup .salvage-note').textContent(), note, name);
    assert.equal(await toastText(page), note, name);
  }
  assert.deepEqual(await audit(page), []);
  await keepScreenshot(page, 'backup-salvaged');
  assert.deepEqual(await coreLines(page), [], 'nothing reached the pedal');

  // The preset whose scenes line was lost can still be put back on purpose;
  // the two around it go back whole.
  const before = parse((await backUp(page)).text);
  const file = parse(source.text);
  const slots = [scenesPatch + 1, scenesPatch + 2];
  await tickOnly(page, slots);
  const { done } = await restore(page, 'Replace 2 presets?');
  assert.equal(done.ok, true, done.message);
  const restoreLine = (await coreLines(page)).find((line) => line.startsWith('restore '));
  const repaired = await page.evaluate(async () => (await import('/model/state.js')).S.loaded.text);
  assert.equal(restoreLine, `restore ${slots.join(',')} +${repaired.length}`);
  assert.ok(!repaired.includes('ffff'), 'the damaged line is not sent');
  const after = parse((await backUp(page)).text);
  for (let slot = 0; slot < 99; slot += 1) {
    const expected = slots.includes(slot) ? file : before;
    assert.equal(after.presets.get(slot), expected.presets.get(slot), `preset ${slot}`);
    assert.equal(after.scenes.get(slot), expected.scenes.get(slot), `scenes of ${slot}`);
  }
  await page.context().close();
});

test('the Replace question carries the tempo sentence with Tap tempo "One for all", and the 1.0 warning without KJU STUDIO', async () => {
  const { origin } = await server({ kju: true, flags: ['--seed', '5'] });
  const page = await openBackupView(origin);
  await dropFile(page, 'x.kjubackup', Buffer.from(source.text));
  await tickOnly(page, [0]);
  const question = async () => {
    await page.locator('#import-ticked').click();
    await page.locator('#ask').waitFor();
    const text = [await page.locator('#ask h2').textContent(), await page.locator('#ask p').textContent()];
    await page.keyboard.press('Escape');
    return text;
  };
  const TEMPO = ' Tap tempo is set to One for all, so each preset takes that tempo instead of its own.';
  assert.equal((await question())[1].includes(TEMPO), false);
  await page.locator('[data-tab=kju]').click();
  const from = await eventCount(page);
  await page.locator('#kju .opt-row').filter({ hasText: /^Tap tempo/ }).getByText('One for all', { exact: true }).click();
  await eventAfter(page, from, (e) => e.type === 'kju' && e.settings[9] === 1);
  await page.locator('[data-tab=backup]').click();
  const [title, text] = await question();
  assert.equal(title, 'Replace 1 preset?');
  assert.ok(text.endsWith(`end up without scenes.${TEMPO}`), text);
  assert.deepEqual((await coreLines(page)).filter((line) => line.startsWith('restore')), []);
  await page.context().close();

  const plain = await server({ kju: false });
  const other = await openBackupView(plain.origin);
  assert.match(await other.locator('#backup .panel').first().textContent(), /Scenes need KJU STUDIO 1\.1 or later\./);
  await dropFile(other, 'x.kjubackup', Buffer.from(source.text));
  await other.locator('#import-ticked').click();
  await other.locator('#ask').waitFor();
  assert.equal(await other.locator('#ask p').textContent(), 'The presets with the same numbers on the pedal are replaced by the ones in x.kjubackup. '
    + 'With KJU STUDIO 1.0, the scenes of those presets are erased: only 1.1 or later can put them back.');
  await other.context().close();
});

test('without the save window the backup is downloaded and the panel says so; backing out of the window reads nothing', async () => {
  const { origin } = await server({ kju: true, flags: ['--seed', '6'] });
  const page = await openBackupView(origin, { saveWindow: false });
  assert.match(await page.locator('#backup .panel').first().textContent(),
    /This browser puts it in its Downloads folder; in its settings you can have it ask where to save each time\./);
  await keepScreenshot(page, 'backup-download-panel');
  const download = page.waitForEvent('download', { timeout: 120000 });
  await page.locator('#back-up-now').click();
  const file = await download;
  assert.match(file.suggestedFilename(), /^ampero-mini_\d{4}-\d\d-\d\d_\d\d-\d\d\.kjubackup$/);
  await page.waitForFunction(() => /^99 user presets( \(\d+ with scenes\))? downloaded as ampero-mini_/.test(document.querySelector('#toast')?.textContent ?? ''));
  await page.context().close();

  const asking = await openBackupView(origin);
  await asking.evaluate(() => { window.__saving.backOut = true; });
  assert.match(await asking.locator('#backup .panel').first().textContent(), /You choose where to save it\./);
  await asking.locator('#back-up-now').click();
  await asking.waitForFunction(() => document.querySelector('#toast')?.textContent === 'Backup cancelled: nothing was read or saved');
  assert.deepEqual(await coreLines(asking), []);
  assert.equal(await asking.locator('#backup .job-bar').count(), 0);
  await asking.context().close();
});

test('a pedal that goes silent during a restore: the presets view says why and the Backup view names the slots already written', async () => {
  // Silent 25 s after its start, long before 99 presets are written.
  const { origin } = await server({ kju: true, flags: ['--seed', '7', '--silent-from', '25000'] });
  const page = await openBackupView(origin);
  await dropFile(page, 'x.kjubackup', Buffer.from(source.text));
  await page.locator('#backup .backup-list').waitFor();
  await page.locator('#import-ticked').click();
  await page.locator('#ask').getByText('Replace them', { exact: true }).click();
  await page.locator('#backup .job-bar').waitFor();
  const lost = await eventAfter(page, 0, (e) => e.type === 'disconnected', null, 90000);
  const last = await page.evaluate(() => window.__core.events.filter((e) => e.type === 'progress').at(-1));
  assert.ok(last && last.done < 99, 'the pedal went silent mid-restore');
  const outcome = page.locator('#backup .job-outcome');
  await outcome.waitFor();
  const { labels } = await import('../screens/views/backup.js');
  const written = Array.from({ length: last.done }, (_, slot) => slot);
  const reach = await outcome.locator('.small').textContent();
  assert.equal(reach, `${written.length ? `Written: ${labels(written)}.` : 'No preset was written.'} `
    + `${labels([last.done])} may be partly written: restore it again. Not touched: ${labels(Array.from({ length: 98 - last.done }, (_, i) => last.done + 1 + i))}.`);
  assert.match(await outcome.textContent(), /^Restore stoppedThe pedal went away: /);
  assert.equal(await page.locator('#toast.error').textContent(),
    `The restore stopped after ${last.done} of 99 presets; ${labels([last.done])} may be partly written. The Backup tab says which.`);
  assert.deepEqual(await audit(page), []);
  await keepScreenshot(page, 'backup-pedal-lost');
  await page.locator('[data-tab=presets]').click();
  // The preset shown stays, dimmed, under the reason, while the editor tries again.
  assert.equal(await page.locator('#dropped p').textContent(), `The pedal stopped answering (${lost.why}). Trying again…`);
  await keepScreenshot(page, 'backup-pedal-lost-gate');
  await page.context().close();
});

test('page memory after loading a backup of 99 presets', async () => {
  const { origin } = await server({ kju: true, flags: ['--seed', '8'] });
  const page = await openBackupView(origin);
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  const heap = async () => {
    await cdp.send('HeapProfiler.collectGarbage');
    const { metrics } = await cdp.send('Performance.getMetrics');
    return Object.fromEntries(metrics.map((m) => [m.name, m.value]));
  };
  const before = await heap();
  await dropFile(page, 'x.kjubackup', Buffer.from(source.text));
  await page.locator('.backup-list li').nth(98).waitFor();
  const after = await heap();
  const mb = (bytes) => (bytes / 1024 / 1024).toFixed(2);
  benchmark('page memory after loading a 99-preset backup',
    `JS heap ${mb(after.JSHeapUsedSize)} MB (${mb(after.JSHeapUsedSize - before.JSHeapUsedSize)} MB more than before), ${after.Nodes} DOM nodes (${after.Nodes - before.Nodes} more); file ${(source.text.length / 1024).toFixed(0)} KB`);
  assert.equal(await page.locator('.backup-list li').count(), 99);
  await page.context().close();
});

test('without a pedal a file can be loaded and looked at, but nothing can be backed up or put back', async () => {
  const { origin } = await server({ kju: true, silent: true });
  const page = await openPage(browser, origin);
  await page.goto(`${origin}/?sim&view=backup`);
  await page.locator('#back-up-now').waitFor();
  await dropFile(page, 'x.kjubackup', Buffer.from(source.text));
  await page.locator('.backup-list li').nth(98).waitFor();
  assert.equal(await page.locator('#back-up-now').isDisabled(), true);
  assert.equal(await page.locator('#import-ticked').textContent(), 'Import 99 presets');
  assert.equal(await page.locator('#import-ticked').isDisabled(), true);
  assert.equal(await page.locator('#choose-file').textContent(), 'Choose another file');
  assert.deepEqual(await audit(page), []);
  await keepScreenshot(page, 'backup-no-pedal');
  await page.context().close();
});
