import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import {
  openBoard, pickAnotherModel, openPage, keepScreenshot, audit, watchConversation, linesSent, pedalHolds, press,
  standInSaveWindow, testRig,
} from './harness.mjs';

const { browser, server } = await testRig(after);

const openEditor = (origin) => openBoard(browser, origin);

const tile = (page, block) => page.locator(`#chain .tile[data-block="${block}"]`);
const knobs = (page, area) => page.locator(`${area} .knob [role="slider"]`);
const stateText = (page) => page.locator('#head .save-state');
const compare = (page) => page.locator('#compare');

test('Compare plays the stored preset with every control at rest, and again brings the edit buffer back byte for byte', async () => {
  const { origin } = await server({});
  const page = await openEditor(origin);
  assert.equal(await compare(page).isDisabled(), true, 'nothing to compare before an edit');
  const stored = await pedalHolds(page);

  // A value by keys, a block switched off, a chain move, a model, the tempo
  // and the name.
  await tile(page, 2).locator('.tile-face').click();
  await knobs(page, '#params').first().focus();
  await press(page, ['ArrowUp', 'ArrowUp', 'ArrowUp']);
  await tile(page, 3).locator('.tile-switch').click();
  await tile(page, 0).locator('.tile-face').focus();
  await page.keyboard.press('ArrowRight');
  await tile(page, 8).locator('.tile-face').click();
  await pickAnotherModel(page);
  await knobs(page, '#head').first().focus();
  await press(page, ['ArrowDown', 'ArrowDown']);
  const field = page.locator('#head .name-field');
  await field.fill('Compare Me');
  await field.press('Enter');
  await page.waitForTimeout(700);
  const edited = await pedalHolds(page);
  assert.notEqual(edited, stored);
  assert.equal(await stateText(page).textContent(), 'not saved');

  // The state text lists what differs, as its hint and in a popover.
  await stateText(page).hover();
  await page.waitForFunction(() => document.querySelector('#head .save-state').title.includes('→'));
  const hint = (await stateText(page).getAttribute('title')).split('\n');
  assert.ok(hint.some((line) => /^name “.*” → “Compare Me”$/.test(line)), hint.join(' | '));
  assert.ok(hint.some((line) => /^tempo \d+ → \d+$/.test(line)), hint.join(' | '));
  assert.ok(hint.some((line) => /^NR: on → off$/.test(line)), hint.join(' | '));
  assert.ok(hint.some((line) => /^RVB: model .+ → .+$/.test(line)), hint.join(' | '));
  assert.ok(hint.some((line) => /^AMP \S.* → /.test(line)), hint.join(' | '));
  await stateText(page).click();
  const pop = page.locator('.changes-pop');
  await pop.waitFor();
  assert.deepEqual(await pop.locator('li').allTextContents(), hint);
  assert.deepEqual(await audit(page, { include: '#head' }), []);
  await keepScreenshot(page, 'compare-what-differs');
  await page.keyboard.press('Escape');
  await pop.waitFor({ state: 'detached' });
  await linesSent(page);

  // C: the pedal plays the stored version and the head says so.
  await page.locator('#chain').click({ position: { x: 2, y: 2 } });
  await page.keyboard.press('c');
  await page.waitForFunction(() => document.querySelector('#head .save-state').textContent === 'stored');
  assert.deepEqual(await linesSent(page), [`select 1 0`]);
  await page.waitForFunction(() => !document.querySelector('#compare').disabled);
  assert.equal(await pedalHolds(page), stored, 'the pedal holds the stored record');
  assert.equal(await compare(page).getAttribute('aria-pressed'), 'true');
  assert.equal(await page.locator('#head .name-field').inputValue(), (await page.evaluate(async () => (await import('/model/state.js')).S.preset.name)));
  assert.notEqual(await page.locator('#head .name-field').inputValue(), 'Compare Me');
  // Every control rests: a click on a tile's switch and keys on a knob send nothing.
  const box = await tile(page, 7).locator('.tile-switch').boundingBox();
  await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
  await page.keyboard.press('ArrowUp');
  const volume = await knobs(page, '#head').nth(1).boundingBox();
  await page.mouse.click(volume.x + volume.width / 2, volume.y + volume.height / 2);
  await page.keyboard.press('ArrowUp');
  await page.keyboard.press('Control+z');
  await page.waitForTimeout(300);
  assert.deepEqual(await linesSent(page), []);
  await keepScreenshot(page, 'compare-stored');

  // Choosing another preset while comparing asks as for any unsaved change.
  await page.locator('#list button[data-patch="4"]').click();
  const dialog = page.locator('dialog[open]');
  await dialog.waitFor();
  assert.match(await dialog.textContent(), /Leave this preset\?/);
  await dialog.getByRole('button', { name: 'Cancel' }).click();
  await dialog.waitFor({ state: 'detached' }).catch(() => {});
  assert.deepEqual(await linesSent(page), []);

  // The toggle again, with the pointer: the edits go out from the undo
  // history and the edit buffer is what it was, byte for byte.
  await compare(page).click();
  await page.waitForFunction(() => document.querySelector('#head .save-state').textContent === 'not saved');
  const again = await linesSent(page);
  assert.ok(again.some((line) => line.startsWith('name 1 0 Compare Me')), again.join(' | '));
  assert.ok(again.some((line) => line.startsWith('chain 1 0 ')), again.join(' | '));
  assert.equal(await pedalHolds(page), edited, 'the edit buffer is back byte for byte');
  assert.equal(await page.locator('#head .name-field').inputValue(), 'Compare Me');
  assert.equal(await compare(page).getAttribute('aria-pressed'), 'false');
  // The history is the player's again: undo takes back the name.
  await page.locator('#head button[aria-label="Undo"]').click();
  assert.match((await linesSent(page)).join(' | '), /^name 1 0 /);
  await keepScreenshot(page, 'compare-back');
  assert.deepEqual(page.errors, []);
  await page.close();
});

// Selects a user preset from the list and waits until it is the one shown.
const labelOf = (patch) => `P0${Math.floor(patch / 3) + 1}-${(patch % 3) + 1}`;

async function choose(page, patch) {
  await page.locator(`#list button[data-patch="${patch}"]`).click();
  await page.waitForFunction((label) => document.querySelector('#head .head-label')?.textContent === label, labelOf(patch));
  await page.locator('#block-title').waitFor();
}

async function saveHere(page, patch) {
  const label = labelOf(patch);
  await page.locator('#head button', { hasText: /^Save$/ }).click();
  await page.waitForFunction((text) => document.querySelector('#toast')?.textContent === text, `Saved to ${label}`);
}

test('a backup compared with the pedal marks exactly the two presets changed since, and ticks only those', async () => {
  const { origin } = await server({ flags: ['--seed', '3'] });
  const page = await openPage(browser, origin);
  await standInSaveWindow(page);
  await page.goto(`${origin}/?sim&view=backup`);
  await page.locator('#back-up-now:enabled').waitFor();
  await page.locator('#back-up-now').click();
  await page.waitForFunction(() => window.__saving.files.length === 1, null, { timeout: 120000 });
  const backup = await page.evaluate(() => window.__saving.files[0].text);
  await watchConversation(page);

  // Two presets changed and saved on the pedal: P01-2's volume, P02-1's name.
  await page.locator('[data-tab="presets"]').click();
  await choose(page, 1);
  await page.locator('#head .knob [role="slider"]').nth(1).focus();
  await page.keyboard.press('ArrowUp');
  await page.waitForTimeout(300);
  await saveHere(page, 1);
  await choose(page, 3);
  const field = page.locator('#head .name-field');
  const oldName = await field.inputValue();
  await field.fill('Changed Here');
  await field.press('Enter');
  await saveHere(page, 3);

  // The backup loaded from a file, then compared with the pedal.
  await page.locator('[data-tab="backup"]').click();
  const chooser = page.waitForEvent('filechooser');
  await page.locator('#choose-file').click();
  await (await chooser).setFiles({ name: 'before.kjubackup', mimeType: 'text/plain', buffer: Buffer.from(backup) });
  await page.locator('#compare-pedal:enabled').waitFor();
  await page.locator('#compare-pedal').click();
  await page.locator('#backup .job-bar').waitFor();
  assert.match(await page.locator('#backup .job-bar b').textContent(), /^Reading presets: \d+ of 99$/);
  await keepScreenshot(page, 'compare-pedal-reading');
  await page.locator('#backup .job-bar').waitFor({ state: 'detached', timeout: 120000 });
  const rows = page.locator('.backup-list li');
  await rows.first().locator('.mark').waitFor();
  const marks = await rows.evaluateAll((items) => items.map((item) => ({
    label: item.querySelector('.label').textContent,
    mark: item.querySelector('.mark')?.textContent,
    hint: item.querySelector('.mark')?.title,
  })));
  assert.equal(marks.length, 99);
  const differ = marks.filter((row) => row.mark !== 'same');
  assert.deepEqual(differ.map((row) => [row.label, row.mark]), [['P01-2', 'differs'], ['P02-1', 'differs']]);
  assert.match(differ[0].hint, /^volume \d+ → \d+$/);
  assert.equal(differ[1].hint, `name “Changed Here” → “${oldName}”`);
  // The file's preset has no downloads: nothing was written for the reading.
  assert.equal(await page.evaluate(() => window.__saving.files.length), 1);
  await rows.nth(1).locator('.mark').hover();
  await keepScreenshot(page, 'compare-pedal-marked');

  await page.locator('#tick-differing').click();
  const ticked = await rows.evaluateAll((items) => items.filter((item) => item.querySelector('input').checked)
    .map((item) => item.querySelector('.label').textContent));
  assert.deepEqual(ticked, ['P01-2', 'P02-1']);
  assert.equal(await page.locator('#import-ticked').textContent(), 'Import 2 presets');
  assert.deepEqual(await audit(page, { include: '#backup' }), []);
  await keepScreenshot(page, 'compare-pedal-ticked');
  assert.deepEqual(page.errors, []);
  await page.close();
});
