import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { openPage, keepScreenshot, audit, watchCore, coreLines, eventAfter, eventCount, testRig } from './harness.mjs';

const { browser, server } = await testRig(after);

async function openGlobal(origin, ready = '#kju .panel .opt-row') {
  const page = await openPage(browser, origin);
  await page.goto(`${origin}/?sim&view=kju`);
  await page.locator(ready).first().waitFor();
  await watchCore(page);
  return page;
}

const view = (page) => page.locator('#kju');
const rowLabels = (page) => view(page).locator('.opt-label b').allTextContents();
const panelTitles = (page) => view(page).locator('.panel h2').allTextContents();
const rowOf = (page, label) => view(page).locator('.opt-row').filter({ has: page.locator('.opt-label b', { hasText: new RegExp(`^${label}$`) }) });
const chosenIn = (page, label) => rowOf(page, label).locator('[aria-pressed=true]').allTextContents();
const chosenDot = (page, label) => rowOf(page, label).locator('.dot[aria-pressed=true]').getAttribute('aria-label');
// The option values the pedal reports in its next "kju" event after `from`.
const pedalKju = (page, from, match, arg) => eventAfter(page, from, match, arg);

test('each option sends its "set" line, the pedal\'s answer confirms it, and rows follow the jack mode', async () => {
  const { origin } = await server({ kju: true });
  const page = await openGlobal(origin);
  assert.deepEqual(await panelTitles(page), ['EXP / FS', 'EXP / FS · LEDs', 'Global EQ', 'Screen theme']);

  // The SCENE SWITCH must be on for the SCENE TAP row to matter: choose a FS
  // mode first, then switch it on.
  let from = await eventCount(page);
  await rowOf(page, 'EXP / FS jack').getByText('Single FS', { exact: true }).click();
  assert.deepEqual(await coreLines(page), ['set 0 1']);
  await pedalKju(page, from, (e) => e.type === 'kju' && e.settings[0] === 1);
  if ((await chosenIn(page, 'SCENE SWITCH'))[0] !== 'On') {
    from = await eventCount(page);
    await rowOf(page, 'SCENE SWITCH').getByText('On', { exact: true }).click();
    assert.deepEqual(await coreLines(page), ['set 1 1']);
    await pedalKju(page, from, (e) => e.type === 'kju' && e.settings[1] === 1);
  }

  const jackCases = [
    // [mode, value, rows after the jack row, SCENE SWITCH hint]
    ['EXP', 0, ['SCENE SWITCH', 'FS2 HOLD', 'Tap tempo'], 'needs a FS mode'],
    ['Single FS', 1, ['SCENE SWITCH', 'SCENE TAP', 'FS2 HOLD', 'Tap tempo'], 'footswitches go straight to scenes'],
    ['Dual FS', 2, ['SCENE SWITCH', 'FS2 HOLD', 'Tap tempo'], 'footswitches go straight to scenes'],
    ['LATCH = FS3', 3, ['LATCH does', 'SCENE SWITCH', 'SCENE TAP', 'FS2 HOLD', 'Tap tempo'], 'footswitches go straight to scenes'],
    ['LATCH = FS4', 4, ['LATCH does', 'SCENE SWITCH', 'SCENE TAP', 'FS2 HOLD', 'Tap tempo'], 'footswitches go straight to scenes'],
  ];
  for (const [mode, value, rows, hint] of jackCases) {
    from = await eventCount(page);
    await rowOf(page, 'EXP / FS jack').getByText(mode, { exact: true }).click();
    // Shown at once, before the pedal answers.
    assert.deepEqual(await chosenIn(page, 'EXP / FS jack'), [mode]);
    assert.deepEqual(await coreLines(page), [`set 0 ${value}`], mode);
    await pedalKju(page, from, (e, v) => e.type === 'kju' && e.settings[0] === v, value);
    const labels = await rowLabels(page);
    assert.deepEqual(labels.slice(1, 1 + rows.length), rows, mode);
    assert.equal(await rowOf(page, 'SCENE SWITCH').locator('small').textContent(), hint, mode);
    assert.equal(await rowOf(page, 'SCENE SWITCH').locator('button:disabled').count(), value === 0 ? 2 : 0, mode);
  }

  // Jack LATCH = FS4: the list is the pedal's function names and sets option 11.
  const functions = await page.evaluate(async () => (await import('/model/state.js')).S.settings.functions);
  const latch = rowOf(page, 'LATCH does').locator('select');
  assert.deepEqual(await latch.locator('option').allTextContents(), functions);
  from = await eventCount(page);
  await latch.selectOption({ index: 3 });
  assert.deepEqual(await coreLines(page), ['set 11 3']);
  await pedalKju(page, from, (e) => e.type === 'kju' && e.settings[11] === 3);

  const optionCases = [
    // [row, choice, line, option, value]
    ['FS2 HOLD', 'CTRL 2', 'set 3 2', 3, 2],
    ['Tap tempo', 'One for all', 'set 9 1', 9, 1],
    ['ACTIVE LED', 'Blink', 'set 4 3', 4, 3],
    ['TAP LED', 'Static', 'set 5 2', 5, 2],
  ];
  for (const [label, choice, line, option, value] of optionCases) {
    from = await eventCount(page);
    await rowOf(page, label).getByText(choice, { exact: true }).click();
    assert.deepEqual(await coreLines(page), [line], label);
    await pedalKju(page, from, (e, [o, v]) => e.type === 'kju' && e.settings[o] === v, [option, value]);
    assert.deepEqual(await chosenIn(page, label), [choice], label);
  }
  const dotCases = [['FS1 LED', 'Blue', 6, 2], ['FS2 LED', 'White', 7, 6], ['GLOBAL LED', 'Red', 8, 0]];
  for (const [label, colour, option, value] of dotCases) {
    from = await eventCount(page);
    await rowOf(page, label).getByRole('button', { name: colour }).click();
    assert.deepEqual(await coreLines(page), [`set ${option} ${value}`], label);
    await pedalKju(page, from, (e, [o, v]) => e.type === 'kju' && e.settings[o] === v, [option, value]);
    assert.equal(await chosenDot(page, label), colour);
  }
  assert.deepEqual(await audit(page), []);
  await keepScreenshot(page, 'global-options');

  // The pedal keeps them: a new connection shows the same choices.
  await page.reload();
  await view(page).locator('.opt-row').first().waitFor();
  assert.deepEqual(await chosenIn(page, 'EXP / FS jack'), ['LATCH = FS4']);
  assert.equal(await rowOf(page, 'LATCH does').locator('select').inputValue(), '3');
  assert.deepEqual(await chosenIn(page, 'FS2 HOLD'), ['CTRL 2']);
  assert.deepEqual(await chosenIn(page, 'Tap tempo'), ['One for all']);
  assert.deepEqual([await chosenDot(page, 'FS1 LED'), await chosenDot(page, 'FS2 LED'), await chosenDot(page, 'GLOBAL LED')], ['Blue', 'White', 'Red']);
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

test('the equaliser: its switch, a band moved by keys with the pedal\'s value text, a drag that redraws nothing until release, and the theme', async () => {
  const { origin } = await server({ kju: true });
  const page = await openGlobal(origin);
  const eq = view(page).locator('.eq-panel');
  const bands = await page.evaluate(async () => (await import('/model/state.js')).S.settings.eq.bands.map((b) => ({ ...b })));
  const texts = await eq.locator('.fader-value').allTextContents();
  const expected = await page.evaluate(async (bands) => {
    const { core } = await import('/link/connection.js');
    return bands.map((b, i) => core.eqText(i, b.value));
  }, bands);
  assert.deepEqual(texts, expected);
  assert.deepEqual(await eq.locator('.fader-name').allTextContents(),
    ['Low freq', 'Low gain', 'Mid freq', 'Mid Q', 'Mid gain', 'High freq', 'High gain', 'Volume']);
  // Gains are written as the pedal shows them: raw 112 is +0 dB.
  assert.equal(texts[1], `${bands[1].value - 112 >= 0 ? '+' : ''}${bands[1].value - 112} dB`);

  // The switch.
  let from = await eventCount(page);
  const on = (await chosenIn(page, 'Equaliser'))[0] === 'On';
  await rowOf(page, 'Equaliser').getByText(on ? 'Off' : 'On', { exact: true }).click();
  assert.deepEqual(await coreLines(page), [`eq -1 ${on ? 0 : 1}`]);
  await pedalKju(page, from, (e, was) => e.type === 'kju' && e.eq.on === !was, on);
  assert.deepEqual(await chosenIn(page, 'Equaliser'), [on ? 'Off' : 'On']);

  // A band by keys: one step up each press, the text rewritten at once.
  const low = eq.getByRole('slider', { name: 'Low gain slider' });
  await low.focus();
  from = await eventCount(page);
  // The pedal's answer to the first press redraws the view: the focus stays
  // on the band, so the second press moves it on.
  await page.keyboard.press('ArrowUp');
  await pedalKju(page, from, (e, v) => e.type === 'kju' && e.eq.bands[1].value === v, bands[1].value + 1);
  from = await eventCount(page);
  await page.keyboard.press('ArrowUp');
  assert.deepEqual(await coreLines(page), [`eq 1 ${bands[1].value + 1}`, `eq 1 ${bands[1].value + 2}`]);
  await pedalKju(page, from, (e, v) => e.type === 'kju' && e.eq.bands[1].value === v, bands[1].value + 2);
  await page.waitForFunction((text) => document.querySelectorAll('#kju .fader-value')[1].textContent === text,
    `${bands[1].value + 2 - 112 >= 0 ? '+' : ''}${bands[1].value + 2 - 112} dB`);

  // A drag: one line per step, the view stays as it is (the pedal's answers
  // wait) until 60 ms after the release.
  const panelNode = await eq.elementHandle();
  const rail = eq.getByRole('slider', { name: 'High gain slider' });
  const box = await rail.boundingBox();
  from = await eventCount(page);
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  await page.mouse.down();
  for (let dy = 4; dy <= 40; dy += 4) await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2 - dy);
  await eventAfter(page, from, (e) => e.type === 'kju');
  await page.waitForTimeout(300);
  const dragged = await coreLines(page);
  assert.ok(dragged.length >= 3, `several steps sent: ${dragged}`);
  assert.ok(dragged.every((line) => /^eq 6 \d+$/.test(line)), String(dragged));
  const values = dragged.map((line) => Number(line.split(' ')[2]));
  assert.deepEqual(values, [...new Set(values)], 'no value sent twice');
  assert.equal(await panelNode.evaluate((node) => node.isConnected), true, 'not redrawn while dragged');
  await page.mouse.up();
  await page.waitForFunction((node) => !node.isConnected, panelNode);
  await pedalKju(page, from, (e, v) => e.type === 'kju' && e.eq.bands[6].value === v, values.at(-1));
  assert.equal(await eq.locator('.fader-value').nth(6).textContent(),
    await page.evaluate(async (v) => (await import('/link/connection.js')).core.eqText(6, v), values.at(-1)));

  // The theme.
  const themes = view(page).locator('.themes');
  const names = await themes.locator('button').allTextContents();
  assert.equal(names.at(-1), 'KJU');
  from = await eventCount(page);
  await themes.getByRole('button', { name: names[2] }).click();
  assert.deepEqual(await coreLines(page), ['theme 2']);
  await pedalKju(page, from, (e) => e.type === 'kju' && e.theme === 2);
  assert.deepEqual(await themes.locator('[aria-pressed=true]').allTextContents(), [names[2]]);
  assert.deepEqual(await audit(page), []);
  await keepScreenshot(page, 'global-eq-theme');

  await page.reload();
  await view(page).locator('.eq-panel .fader').first().waitFor();
  const kept = await page.evaluate(async () => (await import('/model/state.js')).S.settings);
  assert.deepEqual([kept.eq.on, kept.eq.bands[1].value, kept.eq.bands[6].value, kept.theme], [!on, bands[1].value + 2, values.at(-1), 2]);
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

test('without KJU STUDIO the settings show locked under the upgrade notice, with nothing chosen and nothing sent', async () => {
  const { origin } = await server({ kju: false });
  const page = await openGlobal(origin, '#kju .upgrade-notice');
  assert.match(await view(page).locator('.upgrade-notice').textContent(),
    /^These settings need KJU STUDIO 1\.1 on the pedal\. Yours did not answer the new commands: it runs 1\.0 or the official firmware, which keep them to themselves\.How to turn them on$/);
  assert.deepEqual(await panelTitles(page), ['EXP / FS', 'EXP / FS · LEDs']);
  assert.equal(await view(page).locator('[aria-pressed=true]').count(), 0);
  // Every option reads -1: SCENE TAP shows and no LATCH does.
  assert.deepEqual(await rowLabels(page), ['EXP / FS jack', 'SCENE SWITCH', 'SCENE TAP', 'FS2 HOLD', 'Tap tempo',
    'FS1 LED', 'FS2 LED', 'GLOBAL LED', 'ACTIVE LED', 'TAP LED']);
  assert.deepEqual(await view(page).locator('.panel').evaluateAll((panels) => panels.map((p) => [p.inert, getComputedStyle(p).opacity])),
    [[true, '0.45'], [true, '0.45']]);
  await view(page).locator('.panel button').first().dispatchEvent('click');
  assert.deepEqual(await coreLines(page), []);
  assert.deepEqual(await audit(page), []);
  await keepScreenshot(page, 'global-locked');
  await page.context().close();
});

test('a pedal whose KJU STUDIO offers neither options nor equaliser shows only the screen theme', async () => {
  const { origin } = await server({ kju: true, flags: ['--no-settings', '--no-eq'] });
  const page = await openGlobal(origin, '#kju .panel h2');
  await page.waitForFunction(() => document.querySelector('#kju .panel h2')?.textContent !== 'Global');
  assert.deepEqual(await panelTitles(page), ['Screen theme']);
  assert.deepEqual(await audit(page), []);
  await page.context().close();
});

test('without a pedal the view says to connect one and links to KJU STUDIO', async () => {
  const { origin } = await server({ kju: true, silent: true });
  const page = await openPage(browser, origin);
  await page.goto(`${origin}/?sim&view=kju`);
  await view(page).locator('.panel').waitFor();
  assert.deepEqual(await panelTitles(page), ['Global']);
  assert.equal(await view(page).locator('p').textContent(), 'Connect your pedal to see these settings.');
  const link = view(page).getByRole('link', { name: 'About KJU STUDIO' });
  assert.match(await link.getAttribute('href'), /^https:\/\//);
  assert.deepEqual(await audit(page), []);
  await keepScreenshot(page, 'global-no-pedal');
  await page.context().close();
});
