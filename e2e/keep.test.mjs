// What the player did is never lost without a word: knob turns on the pedal,
// an unsaved chain move across a reload, a link that drops and comes back.
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import {
  openPage, keepScreenshot, watchConversation, pedalPreset, testRig, benchmark, median,
} from './harness.mjs';

const { browser, server } = await testRig(after);

const BLOCKS = 9;
const stateText = (page) => page.locator('#head .save-state').textContent();
const question = (page) => page.locator('#ask');
const row = (page, patch) => page.locator(`#rows .row[data-patch="${patch}"]`);
const boardOrder = (page) => page.locator('#chain .tiles .tile').evaluateAll((tiles) => tiles.map((t) => Number(t.dataset.block)));

async function openEditor(origin, page = null) {
  page ??= await openPage(browser, origin);
  // Leaving a page with unsaved changes asks first; the player says leave.
  page.on('dialog', (dialog) => dialog.accept());
  await page.goto(`${origin}/?sim&view=presets`);
  await page.locator('#chain .tile').nth(8).waitFor();
  await watchConversation(page);
  return page;
}

// Records every order the board draws, from before the page's own scripts.
async function recordOrders(page) {
  await page.addInitScript(() => {
    window.__orders = [];
    new MutationObserver(() => {
      const tiles = document.querySelectorAll('#chain .tiles .tile');
      if (tiles.length !== 9) return;
      const order = [...tiles].map((t) => t.dataset.block).join(' ');
      if (window.__orders.at(-1) !== order) window.__orders.push(order);
    }).observe(document, { childList: true, subtree: true });
  });
}

// The simulated pedal's edit buffer as it holds it (its chain included,
// which its MIDI reading hides).
async function editBuffer(origin) {
  const response = await fetch(`${origin}/pedal/current`);
  return (await response.json()).record;
}

// The chain order of a record given in hexadecimal: for each position the
// block that has it.
function chainOf(hex) {
  const byte = (i) => parseInt(hex.slice(2 * i, 2 * i + 2), 16);
  const order = Array(BLOCKS);
  for (let b = 0; b < BLOCKS; b++) order[byte(410 + 2 * b)] = b;
  return order;
}

test('knob turns on the pedal mark the preset changed on the pedal, and choosing another preset asks', async () => {
  const { origin } = await server({ flags: ['--knob-every', '700'] });
  const page = await openEditor(origin);
  await page.waitForFunction(() => document.querySelector('#head .save-state')?.textContent === 'changed on the pedal', null, { timeout: 15000 });
  assert.equal(await page.locator('#head .star').isVisible(), true);
  assert.match(await row(page, 0).locator('.row-name').textContent(), / \*$/);
  await keepScreenshot(page, 'keep-changed-on-pedal');

  await row(page, 5).click();
  await question(page).waitFor();
  assert.equal(await question(page).locator('h2').textContent(), 'Leave this preset?');
  await page.keyboard.press('Escape');
  await question(page).waitFor({ state: 'hidden' });
  assert.equal(await page.locator('#rows .row[aria-current=true]').getAttribute('data-patch'), '0');
  assert.equal(await stateText(page), 'changed on the pedal');
});

test('a reload after an unsaved chain move offers the move back and never draws the stored order as the pedal\'s', async () => {
  const { origin } = await server({});
  const page = await openEditor(origin);
  await row(page, 6).click();
  await page.waitForFunction(() => document.querySelector('#head .head-label')?.textContent === 'P03-1');
  await page.locator('#chain .tile').nth(8).waitFor();
  const stored = await boardOrder(page);
  // The last tile two places to the left, by keys.
  await page.locator('#chain .tiles .tile').nth(8).locator('.tile-face').focus();
  await page.keyboard.press('ArrowLeft');
  await page.keyboard.press('ArrowLeft');
  const moved = [...stored];
  moved.splice(6, 0, moved.pop());
  assert.deepEqual(await boardOrder(page), moved);
  assert.equal(await stateText(page), 'not saved');
  await pedalPreset(page);
  assert.deepEqual(chainOf(await editBuffer(origin)), moved);

  await recordOrders(page);
  await page.reload();
  await question(page).waitFor({ timeout: 15000 });
  const name = await page.evaluate(async () => (await import('/model/state.js')).S.preset.name);
  assert.equal(await question(page).locator('h2').textContent(), `Put back your unsaved changes to P03-1 ${name}?`);
  assert.deepEqual(await question(page).locator('button').allTextContents(), ['Discard', 'Put back']);
  // Behind the question: the move, not saved.
  assert.equal(await stateText(page), 'not saved');
  assert.deepEqual(await boardOrder(page), moved);
  await keepScreenshot(page, 'keep-reload-offer');
  await question(page).getByRole('button', { name: 'Put back' }).click();
  await question(page).waitFor({ state: 'hidden' });
  await watchConversation(page);
  await pedalPreset(page);
  assert.deepEqual(await boardOrder(page), moved);
  assert.equal(await stateText(page), 'not saved');
  assert.deepEqual(chainOf(await editBuffer(origin)), moved);
  const orders = await page.evaluate(() => window.__orders);
  assert.ok(!orders.includes(stored.join(' ')), `drawn: ${orders.join(' | ')}`);

  // Saved, the stored preset is the moved one.
  await page.locator('#head .btn.gold', { hasText: 'Save' }).click();
  await page.waitForFunction(() => document.querySelector('#head .save-state')?.textContent === 'saved');
});

test('a reload with unsaved edits offers them; Discard loads the preset as stored', async () => {
  const { origin } = await server({});
  const page = await openEditor(origin);
  const start = await editBuffer(origin);
  await page.locator('#head .knob [role="slider"]').nth(1).focus();
  await page.keyboard.press('PageUp');
  await pedalPreset(page);
  assert.notEqual(await editBuffer(origin), start);
  await page.reload();
  await question(page).waitFor({ timeout: 15000 });
  assert.match(await question(page).locator('h2').textContent(), /^Put back your unsaved changes to P01-1 .*\?$/);
  await question(page).getByRole('button', { name: 'Discard' }).click();
  await page.waitForFunction(() => document.querySelector('#head .save-state')?.textContent === 'saved', null, { timeout: 10000 });
  await watchConversation(page);
  await pedalPreset(page);
  assert.equal(await editBuffer(origin), start);
});

test('a link that drops keeps the edit, tries again by itself, and Put back makes the edit buffer what it was', async () => {
  // Silent from 12 s for 5 s, then plugged in again with the edits gone.
  const { origin } = await server({ flags: ['--silent-from', '12000', '--silent-for', '5000'] });
  const page = await openEditor(origin);
  await page.locator('#chain .tile[data-block="2"] .tile-face').click();
  await page.locator('#params .knob [role="slider"]').first().focus();
  for (const key of ['ArrowUp', 'ArrowUp', 'ArrowUp']) await page.keyboard.press(key);
  await page.waitForTimeout(700);
  await page.locator('#chain .tiles .tile').nth(3).locator('.tile-switch').click();
  await pedalPreset(page);
  const before = await editBuffer(origin);

  const banner = page.locator('#dropped');
  await banner.waitFor({ timeout: 20000 });
  assert.match(await banner.locator('p').textContent(), /^The pedal stopped answering \(the pedal did not answer \(.+\)\)\. Trying again…$/);
  assert.equal(await banner.getByRole('button', { name: 'Connect' }).isVisible(), true);
  assert.equal(await page.locator('#desk').evaluate((desk) => desk.inert), true);
  assert.equal(await page.locator('main.presets-view').evaluate((main) => main.classList.contains('dropped')), true);
  assert.equal(await stateText(page), 'not saved');
  assert.equal(await page.locator('#head button[aria-label="Undo"]').isDisabled(), false);
  await keepScreenshot(page, 'keep-dropped');

  // Nobody presses anything: the editor connects again once the pedal answers.
  await question(page).waitFor({ timeout: 30000 });
  assert.match(await question(page).locator('h2').textContent(), /^Put back your unsaved changes to P01-1 .*\?$/);
  assert.notEqual(await editBuffer(origin), before, 'plugged in again, the pedal forgot the edits');
  await keepScreenshot(page, 'keep-put-back');
  await question(page).getByRole('button', { name: 'Put back' }).click();
  await question(page).waitFor({ state: 'hidden' });
  await pedalPreset(page);
  assert.equal(await editBuffer(origin), before);
  assert.equal(await banner.count(), 0);
  assert.equal(await stateText(page), 'not saved');
});

test('benchmark: the stored version costs the 99 names nothing', async () => {
  const { origin } = await server({});
  const times = { current: [], names: [] };
  for (let run = 0; run < 3; run++) {
    const page = await openPage(browser, origin);
    await page.goto(`${origin}/?sim`);
    await page.waitForFunction(() => document.documentElement.dataset.started === 'true');
    await page.evaluate(async () => {
      const { WATCH } = await import('/link/connection.js');
      window.__times = {};
      WATCH.events.push((event) => {
        if (event.type === 'current' && !window.__times.current) window.__times.current = [performance.now(), event.saved];
        if (event.type === 'name' && event.bank === 1 && event.patch === 98) window.__times.names = performance.now();
      });
    });
    const started = await page.evaluate(() => performance.now());
    await page.locator('#open-editor').click();
    await page.waitForFunction(() => window.__times.names, null, { timeout: 60000 });
    const { current, names } = await page.evaluate(() => window.__times);
    assert.equal(typeof current[1], 'boolean', 'the first reading says whether the preset is as stored');
    times.current.push(current[0] - started);
    times.names.push(names - started);
    await page.context().close();
  }
  benchmark('Open the editor to the current preset with its stored version (median of 3)', `${median(times.current).toFixed(0)} ms`);
  benchmark('Open the editor to the 99th name (median of 3)', `${median(times.names).toFixed(0)} ms`);
});
