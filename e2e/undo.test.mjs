import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import {
  openBoard, pickAnotherModel, keepScreenshot, audit, linesSent, pedalHolds, press, testRig,
} from './harness.mjs';

const { browser, server } = await testRig(after);

const openEditor = (origin) => openBoard(browser, origin);

const BLOCKS = ['FX1', 'FX2', 'AMP', 'NR', 'CAB', 'EQ', 'FX3', 'DLY', 'RVB'];
const tile = (page, block) => page.locator(`#chain .tile[data-block="${block}"]`);
const undoButton = (page) => page.locator('#head button[aria-label="Undo"]');
const redoButton = (page) => page.locator('#head button[aria-label="Redo"]');
const knobs = (page, area) => page.locator(`${area} .knob [role="slider"]`);
const eventCount = (page) => page.evaluate(() => window.__events.length);
// The first event after the `from`-th of that type whose members include `has`.
const eventAfter = (page, from, type, has = {}) => page.waitForFunction(({ from, type, has }) =>
  window.__events.slice(from).find((event) => event.type === type
    && Object.entries(has).every(([key, value]) => event[key] === value)) ?? null,
{ from, type, has }, { timeout: 15000 });
const shownPreset = (page) => page.evaluate(async () => structuredClone((await import('/model/state.js')).S.preset));

test('every kind of edit undone to the start leaves the pedal as it was, and redone gives the edits again', async () => {
  const { origin } = await server({});
  const page = await openEditor(origin);
  assert.equal(await undoButton(page).isDisabled(), true);
  assert.equal(await redoButton(page).isDisabled(), true);
  const start = await pedalHolds(page);

  // A parameter by keys: three presses in a run are one step.
  await tile(page, 2).locator('.tile-face').click();
  await knobs(page, '#params').first().focus();
  await press(page, ['ArrowUp', 'ArrowUp', 'ArrowUp']);
  await page.waitForTimeout(700);
  assert.match(await undoButton(page).getAttribute('title'), /^Undo: .+ → .+$/);
  // Power of a block, the chain order by keys, a model from the picker.
  await tile(page, 7).locator('.tile-switch').click();
  await tile(page, 0).locator('.tile-face').focus();
  await page.keyboard.press('ArrowRight');
  await tile(page, 8).locator('.tile-face').click();
  await pickAnotherModel(page);
  await page.waitForTimeout(700);
  assert.equal(await undoButton(page).getAttribute('title'), 'Undo: RVB model');
  // Tempo and volume in the head, and the name.
  await knobs(page, '#head').first().focus();
  await press(page, ['ArrowDown', 'ArrowDown']);
  await page.waitForTimeout(700);
  await knobs(page, '#head').nth(1).focus();
  await page.keyboard.press('PageUp');
  await page.waitForTimeout(700);
  const field = page.locator('#head .name-field');
  await field.fill('Undo Me');
  await field.press('Enter');
  await page.waitForTimeout(300);
  const steps = ['name', 'volume', 'tempo', 'model', 'chain', 'power', 'param'];

  const edited = await pedalHolds(page);
  assert.notEqual(edited, start);
  assert.equal((await shownPreset(page)).name, 'Undo Me');
  assert.equal(await redoButton(page).isDisabled(), true);
  await keepScreenshot(page, 'undo-head');
  assert.deepEqual(await audit(page, { include: '#head' }), []);

  // Undo with the keys, one step at a time, away from any text field.
  await page.locator('#block-title').click();
  await linesSent(page);
  const kinds = [];
  for (let i = 0; i < steps.length; i++) {
    await page.keyboard.press('Control+z');
    const lines = await linesSent(page);
    assert.ok(lines.length > 0, `undo ${i + 1} sends lines`);
    kinds.push(lines[0].split(' ')[0]);
    await page.waitForTimeout(100);
  }
  assert.deepEqual(kinds, steps);
  assert.equal(await undoButton(page).isDisabled(), true);
  assert.equal((await page.evaluate(async () => (await import('/model/state.js')).S.dirty)), true);
  assert.equal(await pedalHolds(page), start);

  // Redo with the button and with Control-Y, back to the edited preset.
  for (let i = 0; i < steps.length; i++) {
    if (i % 2) await redoButton(page).click();
    else await page.keyboard.press('Control+Shift+z');
    await page.waitForTimeout(100);
  }
  assert.equal(await redoButton(page).isDisabled(), true);
  assert.equal(await pedalHolds(page), edited);
});

test('typing in a text field keeps its own undo', async () => {
  const { origin } = await server({});
  const page = await openEditor(origin);
  await knobs(page, '#params').first().focus();
  await page.keyboard.press('ArrowUp');
  await page.waitForTimeout(300);
  await linesSent(page);
  const field = page.locator('#head .name-field');
  await field.click();
  await page.keyboard.type('x');
  await page.keyboard.press('Control+z');
  await page.waitForTimeout(200);
  assert.deepEqual((await linesSent(page)).filter((line) => line.startsWith('param')), []);
  assert.equal(await undoButton(page).isDisabled(), false);
});

test('a knob turned on the pedal and another preset each clear the history', async () => {
  const { origin } = await server({ flags: ['--knob-every', '2500', '--knob-from', '6000'] });
  const page = await openEditor(origin);
  await knobs(page, '#params').first().focus();
  await page.keyboard.press('ArrowUp');
  await page.waitForTimeout(400);
  assert.equal(await undoButton(page).isDisabled(), false);
  // The player turns a knob on the pedal: its refresh differs from the history.
  await page.waitForFunction(() => document.querySelector('#head button[aria-label="Undo"]').disabled, null, { timeout: 20000 });

  await knobs(page, '#params').first().focus();
  await page.keyboard.press('ArrowUp');
  await page.waitForTimeout(400);
  const from = await eventCount(page);
  await page.locator('#rows .row[data-patch="5"]').click();
  const ask = page.locator('#ask');
  if (await ask.isVisible()) await ask.locator('.btn.gold').click();
  await eventAfter(page, from, 'current', { patch: 5 });
  assert.equal(await undoButton(page).isDisabled(), true);
});
