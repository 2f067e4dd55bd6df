import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { openPage, keepScreenshot, audit, watchConversation, linesSent, pedalPreset, testRig } from './harness.mjs';

const { browser, server } = await testRig(after);

async function openEditor(origin) {
  const page = await openPage(browser, origin);
  await page.goto(`${origin}/?sim&view=presets`);
  await page.locator('#chain .tile').nth(8).waitFor();
  await page.locator('#block-title').waitFor();
  await watchConversation(page);
  return page;
}

const tile = (page, block) => page.locator(`#chain .tile[data-block="${block}"]`);
const knobs = (page, area) => page.locator(`${area} .knob [role="slider"]`);
const stateText = (page) => page.locator('#head .save-state');
const compare = (page) => page.locator('#compare');

// What the simulated pedal's edit buffer holds, byte for byte, once the
// lines sent so far have reached it.
async function pedalHolds(page) {
  await pedalPreset(page);
  const response = await fetch(`${page.origin}/pedal/current`);
  return (await response.json()).record;
}

const press = async (page, keys) => {
  for (const key of keys) await page.keyboard.press(key);
};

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
  await page.locator('#change-model').click();
  await page.locator('#picker .model-card:not(.current)').first().click();
  await page.locator('#picker').waitFor({ state: 'hidden' });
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
