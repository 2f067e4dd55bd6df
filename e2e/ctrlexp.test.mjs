import { test, after, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import {
  openPage, keepScreenshot, audit, watchConversation, linesSent, pedalPreset, testRig,
} from './harness.mjs';

const BLOCKS = ['FX1', 'FX2', 'AMP', 'NR', 'CAB', 'EQ', 'FX3', 'DLY', 'RVB'];

const { browser, server } = await testRig(after);
const shared = await server({});
const pages = [];
afterEach(async () => {
  while (pages.length) await pages.pop().context().close().catch(() => {});
});

// The expression pedal back on its targets, as the EXP tests need it.
async function onTargets(page) {
  if (!(await screenPreset(page)).expVolume) return;
  await ce(page, 'expvol').selectOption('0');
  await linesSent(page);
}

async function window_() {
  const page = await openPage(browser, shared.origin);
  pages.push(page);
  await page.goto(`${shared.origin}/?sim&view=presets`);
  await page.locator('#chain .tile').nth(8).waitFor();
  await watchConversation(page);
  await page.locator('#head button', { hasText: 'CTRL/EXP' }).click();
  await page.locator('#ctrlexp[open]').waitFor();
  return page;
}

const screenPreset = (page) => page.evaluate(async () => (await import('./model/state.js')).S.preset);
const catalog = (page) => page.evaluate(async () => (await import('./model/state.js')).S.catalog);
const ce = (page, key) => page.locator(`#ctrlexp [data-key="${key}"]`);
const showPage = (page, title) => page.locator('#ctrlexp .ce-page', { hasText: title }).click();
const summaryRows = (page) => page.locator('#ctrlexp .ce-summary').evaluate((list) => {
  const terms = [...list.querySelectorAll('dt')].map((dt) => dt.textContent);
  const values = [...list.querySelectorAll('dd')].map((dd) => dd.textContent);
  return Object.fromEntries(terms.map((term, i) => [term, values[i]]));
});

test('the window opens from the head on "Current Settings" with the preset\'s assignments in words', async () => {
  const page = await window_();
  assert.equal(await page.locator('#ctrlexp h2').textContent(), 'CTRL/EXP');
  const preset = await screenPreset(page);
  assert.equal(await page.locator('#ctrlexp .ce-preset').textContent(), preset.name);
  assert.deepEqual(await page.locator('#ctrlexp .ce-page').allTextContents(),
    ['Current Settings', 'Quick Access Para', 'CTRL Settings', 'EXP Settings']);
  assert.equal(await page.locator('#ctrlexp .ce-page.shown').textContent(), 'Current Settings');
  const rows = await summaryRows(page);
  for (let n = 0; n < 3; n += 1) {
    const blocks = BLOCKS.filter((_, b) => preset.ctrl[b] & (1 << n));
    assert.equal(rows[`CTRL ${n + 1} Target`], blocks.length ? blocks.join('  ') : '–');
  }
  assert.deepEqual(Object.keys(rows), ['CTRL 1 Target', 'CTRL 2 Target', 'CTRL 3 Target',
    'Quick Access 1', 'Quick Access 2', 'Quick Access 3', 'EXP Target']);
  await keepScreenshot(page, 'ctrlexp-current');
  assert.deepEqual(await audit(page), []);

  // Escape closes it; the page shown is remembered.
  await showPage(page, 'CTRL Settings');
  await page.keyboard.press('Escape');
  assert.equal(await page.locator('#ctrlexp[open]').count(), 0);
  await page.locator('#head button', { hasText: 'CTRL/EXP' }).click();
  assert.equal(await page.locator('#ctrlexp .ce-page.shown').textContent(), 'CTRL Settings');
});

test('CTRL Settings: a tick sets that switch\'s bit of the block\'s mask, and the pedal holds it', async () => {
  const page = await window_();
  await showPage(page, 'CTRL Settings');
  assert.equal(await page.locator('#ctrlexp .ce-check input').count(), 27);
  await keepScreenshot(page, 'ctrlexp-ctrl');
  assert.deepEqual(await audit(page), []);
  const before = (await screenPreset(page)).ctrl[7];
  const box = ce(page, 'ctrl27');
  assert.equal(await box.isChecked(), Boolean(before & 4));
  await box.click();
  const flipped = before & 4 ? before & 3 : before | 4;
  assert.deepEqual(await linesSent(page), [`ctrl 7 ${flipped}`]);
  assert.equal(await ce(page, 'ctrl27').isChecked(), !(before & 4));
  assert.equal(await page.evaluate(() => document.activeElement?.dataset.key), 'ctrl27', 'the focus stays on the box');
  await ce(page, 'ctrl07').click();
  const both = flipped ^ 1;
  assert.deepEqual(await linesSent(page), [`ctrl 7 ${both}`]);
  assert.equal((await pedalPreset(page)).ctrl[7], both);
  // The window follows the next "current" event; the boxes stay as set.
  assert.equal(await ce(page, 'ctrl07').isChecked(), Boolean(both & 1));
});

test('Quick Access Para: a module aims the knob at its loaded model\'s first range; Para changes only the parameter', async () => {
  const page = await window_();
  await showPage(page, 'Quick Access Para');
  assert.equal(await page.locator('#ctrlexp .ce-column h3').count(), 3);
  const preset = await screenPreset(page);
  const models = await catalog(page);
  const dly = models[7].find((m) => m.code === preset.blocks[7].model);
  const ranges = dly.params.filter((p) => p.type === 'range');
  await ce(page, 'knob1m').selectOption(String(7 + 3));
  assert.deepEqual(await linesSent(page), [`knob 1 10 ${dly.code} ${ranges[0].i}`]);
  assert.equal(await ce(page, 'knob1e').isDisabled(), true, 'a knob follows the model loaded in its block');
  assert.equal(await ce(page, 'knob1e').getAttribute('title'), 'A quick access knob follows the model loaded in its block');
  await ce(page, 'knob1p').selectOption(String(ranges.at(-1).i));
  assert.deepEqual(await linesSent(page), [`knob 1 10 ${dly.code} ${ranges.at(-1).i}`]);
  await ce(page, 'knob2m').selectOption('1');
  assert.deepEqual(await linesSent(page), ['knob 2 1 0 0']);
  assert.equal(await ce(page, 'knob2p').isDisabled(), true);
  await keepScreenshot(page, 'ctrlexp-quick');
  assert.deepEqual(await audit(page), []);
  const pedal = await pedalPreset(page);
  assert.deepEqual(pedal.knobs[1], { module: 10, effect: dly.code, param: ranges.at(-1).i });
  assert.equal(pedal.knobs[2].module, 1);
  await showPage(page, 'Current Settings');
  const rows = await summaryRows(page);
  assert.equal(rows['Quick Access 2'], `DLY ${ranges.at(-1).name}`);
  assert.equal(rows['Quick Access 3'], 'TEMPO');
});

test('EXP Settings: a target taken into use gets the whole travel; range entries are clamped; Volume locks the targets', async () => {
  const page = await window_();
  await showPage(page, 'EXP Settings');
  await onTargets(page);
  // Target 2 off, with no range of its own.
  await ce(page, 'exp1m').selectOption('1');
  await ce(page, 'exp1r1').fill('0');
  await ce(page, 'exp1r1').press('Enter');
  await ce(page, 'exp1m').selectOption('0');
  await linesSent(page);
  assert.equal(await ce(page, 'exp1r0').isDisabled(), true, 'an off target has no range to set');

  const preset = await screenPreset(page);
  const models = await catalog(page);
  const dly = models[7].find((m) => m.code === preset.blocks[7].model);
  const first = dly.params.find((p) => p.type === 'range');
  await ce(page, 'exp1m').selectOption('8');
  assert.deepEqual(await linesSent(page), [`exp 1 8 ${dly.code} ${first.i}`, 'exprange 1 1 100']);
  assert.equal(await ce(page, 'exp1r1').inputValue(), '100');

  // Another model of the block: its first range parameter.
  const other = models[7].find((m) => m.code !== dly.code && m.params.some((p) => p.type === 'range'));
  await ce(page, 'exp1e').selectOption(String(other.code));
  assert.deepEqual(await linesSent(page), [`exp 1 8 ${other.code} ${other.params.find((p) => p.type === 'range').i}`]);

  const cases = [['150', 100], ['abc', 0], ['42.4', 42]];
  for (const [typed, value] of cases) {
    await ce(page, 'exp1r1').fill(typed);
    await ce(page, 'exp1r1').press('Enter');
    assert.deepEqual(await linesSent(page), [`exprange 1 1 ${value}`], typed);
  }
  await ce(page, 'exp1r0').fill('7');
  await ce(page, 'exp1r0').press('Tab');
  await ce(page, 'exp1c').selectOption('2');
  assert.deepEqual(await linesSent(page), ['exprange 1 0 7', 'exprange 1 2 2']);
  let pedal = await pedalPreset(page);
  assert.deepEqual(pedal.exp[1], { module: 8, effect: other.code, param: other.params.find((p) => p.type === 'range').i, min: 7, max: 42, curve: 2 });
  await keepScreenshot(page, 'ctrlexp-exp');
  assert.deepEqual(await audit(page), []);

  await ce(page, 'expvol').selectOption('1');
  assert.deepEqual(await linesSent(page), ['expvolume 1']);
  for (const key of ['exp0m', 'exp1e', 'exp2p', 'exp3m', 'exp1r0', 'exp1r1', 'exp1c']) {
    assert.equal(await ce(page, key).isDisabled(), true, key);
  }
  assert.equal(await page.locator('#ctrlexp .ce-volume p').textContent(), "With Volume on, the pedal moves the preset's volume and leaves the targets alone.");
  pedal = await pedalPreset(page);
  assert.equal(pedal.expVolume, true);
  await keepScreenshot(page, 'ctrlexp-exp-volume');
  await showPage(page, 'Current Settings');
  assert.equal((await summaryRows(page))['EXP Target'], 'VOLUME');
  await showPage(page, 'EXP Settings');
  await ce(page, 'expvol').selectOption('0');
  assert.deepEqual(await linesSent(page), ['expvolume 0']);
  assert.equal((await pedalPreset(page)).expVolume, false);
});

test('a number being typed is not taken away by the pedal\'s next event', async () => {
  const page = await window_();
  await showPage(page, 'EXP Settings');
  await onTargets(page);
  await ce(page, 'exp0m').selectOption('3');
  await linesSent(page);
  await ce(page, 'exp0r0').fill('33');
  // The pedal's refresh arrives while the field is being typed in.
  await pedalPreset(page);
  assert.equal(await ce(page, 'exp0r0').inputValue(), '33');
  assert.equal(await page.evaluate(() => document.activeElement?.dataset.key), 'exp0r0');
  await ce(page, 'exp0r0').press('Enter');
  assert.deepEqual(await linesSent(page), ['exprange 0 0 33']);
});

test('values the lists do not hold show as "(<value>)" and stay until changed', async () => {
  const page = await window_();
  await page.evaluate(async () => {
    const { S } = await import('./model/state.js');
    const { drawCtrlExp } = await import('./views/ctrlexp.js');
    S.preset.knobs[0] = { module: 40, effect: 0, param: 0 };
    S.preset.knobs[1] = { module: 5, effect: 9999, param: 3 };
    S.cePage = 'quick';
    drawCtrlExp();
  });
  const shown = async (key) => ce(page, key).evaluate((list) => list.selectedOptions[0].textContent);
  assert.equal(await shown('knob0m'), '(40)');
  assert.equal(await ce(page, 'knob0e').isDisabled(), true, 'a module that is no block has no effect to choose');
  assert.equal(await shown('knob1e'), '(9999)');
  assert.equal(await shown('knob1p'), '(3)');
  await showPage(page, 'Current Settings');
  const rows = await summaryRows(page);
  assert.equal(rows['Quick Access 1'], 'OFF');
  assert.equal(rows['Quick Access 2'], 'AMP parameter 4');
  assert.deepEqual(await linesSent(page), [], 'showing them sends nothing');
});
