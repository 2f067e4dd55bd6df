import { test, after, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { startServer, openPage, keepScreenshot, audit, benchmark, median, MODEL_LIST, testRig } from './harness.mjs';

const rig = await testRig(after);
const { browser } = rig;
const server = await rig.server();
// A test that fails half-way still leaves no page talking to the pedal.
afterEach(async () => {
  for (const context of browser.contexts()) await context.close();
});

// Opens the editor against the simulated pedal and records every command
// line the screens hand to the loop (window.__sent).
async function editor(origin = server.origin) {
  const page = await openPage(browser, origin);
  await page.goto(`${origin}/?sim&view=presets`);
  await page.locator('#head .name-field').waitFor({ timeout: 20000 });
  await page.evaluate(async () => {
    window.__sent = [];
    window.__heard = [];
    const { WATCH } = await import('/link/connection.js');
    WATCH.sent.push((line) => window.__sent.push(line));
    WATCH.events.push((event) => window.__heard.push(event.type));
    window.__S = (await import('/model/state.js')).S;
  });
  // An earlier test may have left the pedal's edit buffer changed, which
  // the editor now says: loading the preset again from its slot starts this
  // test from what is stored.
  if (await state(page, () => window.__S.dirty)) {
    await page.locator('#rows .row[aria-current=true]').click();
    await page.locator('#ask .btn.gold').click();
    await page.waitForFunction(() => !window.__S.dirty && document.querySelector('#head .save-state')?.textContent === 'saved');
  }
  // The pedal may still be on a factory preset an earlier test chose.
  if ((await page.locator('#list .bank[aria-pressed=true]').textContent()) !== 'User') {
    await page.locator('#list .bank', { hasText: 'User' }).click();
  }
  await page.evaluate(() => window.__sent.splice(0));
  return page;
}

// The command lines sent since the last call.
const sent = (page) => page.evaluate(() => window.__sent.splice(0));
const state = (page, pick) => page.evaluate(pick);
const namesRead = (page, bank, upTo) =>
  page.waitForFunction(([b, n]) => window.__S.names[b].slice(0, n).every((name) => name !== null), [bank, upTo], { timeout: 30000 });
const headLabel = (page) => page.locator('#head .head-label').textContent();
const row = (page, label) => page.locator('#rows .row', { has: page.locator('.row-label', { hasText: label }) });
const toast = (page, text) => page.locator('#toast.shown', { hasText: text }).waitFor();
// A knob of the head: the slider assistive technology knows, and its number
// beside it. (The block editor below has knobs of the same names.)
const knobOf = (page, name) => {
  const face = page.locator('#head').getByRole('slider', { name, exact: true });
  const whole = page.locator('#head .knob', { has: page.getByRole('slider', { name, exact: true }) });
  return Object.assign(whole, { face, valueNow: () => face.getAttribute('aria-valuenow') });
};
const volumeKnob = (page) => knobOf(page, 'VOLUME');
const tempoKnob = (page) => knobOf(page, 'BPM');

async function select(page, label) {
  await row(page, label).click();
  await page.waitForFunction((l) => document.querySelector('#head .head-label')?.textContent === l, label);
}

async function assertClean(page) {
  assert.deepEqual(await audit(page), []);
  assert.deepEqual(page.errors, []);
}

test('the presets view: 99 rows of the user bank, the current one marked, and a head with its controls', async () => {
  const page = await editor();
  await namesRead(page, 1, 20);
  const rows = page.locator('#rows .row');
  assert.equal(await rows.count(), 99);
  assert.deepEqual(await page.locator('#rows .row-label').evaluateAll((labels) => [labels[0], labels[98]].map((l) => l.textContent)), ['P01-1', 'P33-3']);
  assert.equal(await page.locator('#list .bank[aria-pressed=true]').textContent(), 'User');
  const marked = page.locator('#rows .row[aria-current=true]');
  assert.equal(await marked.count(), 1);
  assert.equal(await marked.locator('.row-label').textContent(), await headLabel(page));
  const name = await state(page, () => window.__S.preset.name);
  assert.equal(await page.locator('#head .name-field').inputValue(), name);
  assert.equal(await page.locator('#head .save-state').textContent(), 'saved');
  assert.equal(await page.locator('#head .star').isVisible(), false);
  assert.equal(await tempoKnob(page).valueNow(), String(await state(page, () => window.__S.preset.bpm)));
  assert.equal(await volumeKnob(page).valueNow(), String(await state(page, () => window.__S.preset.volume)));
  for (const text of ['TAP', 'CTRL/EXP', 'Save to…', 'Save']) {
    assert.equal(await page.locator('#head button', { hasText: text }).first().isVisible(), true, text);
  }
  // The name field is as wide as its text, so the star follows the last letter.
  const [field, twin] = await page.evaluate(() => [
    document.querySelector('#head .name-field').offsetWidth, document.querySelector('#head .name-twin').offsetWidth]);
  assert.equal(field, twin + 6);
  // Tabs are tabs to assistive technology.
  assert.equal(await page.getByRole('tab', { name: 'Presets' }).getAttribute('aria-selected'), 'true');
  await keepScreenshot(page, 'presets-view');
  await assertClean(page);
  await page.context().close();
});

test('the landing page has its main landmark and passes the audit', async () => {
  const page = await openPage(browser, server.origin);
  await page.goto(`${server.origin}/`);
  await page.locator('#landing').waitFor({ state: 'visible' });
  assert.equal(await page.getByRole('main').count(), 1);
  await assertClean(page);
  await page.context().close();
});

test('selecting a preset; with unsaved changes "Leave this preset?" asks first and Cancel sends nothing', async () => {
  const page = await editor();
  await select(page, 'P01-3');
  assert.deepEqual(await sent(page), ['select 1 2']);
  assert.equal(await page.locator('#rows .row[aria-current=true] .row-label').textContent(), 'P01-3');

  await volumeKnob(page).face.focus();
  await page.keyboard.press('ArrowUp');
  const [line] = await sent(page);
  assert.match(line, /^volume \d+$/);
  assert.equal(await page.locator('#head .save-state').textContent(), 'not saved');
  assert.equal(await page.locator('#head .star').isVisible(), true);
  assert.equal(await page.locator('#head .star').getAttribute('title'), 'Changes not saved yet');
  assert.match(await row(page, 'P01-3').locator('.row-name').textContent(), / \*$/);

  await row(page, 'P02-1').click();
  const dialog = page.locator('#ask');
  await dialog.waitFor({ state: 'visible' });
  assert.equal(await dialog.locator('h2').textContent(), 'Leave this preset?');
  assert.equal(await dialog.locator('p').textContent(), 'The changes you did not save will be lost.');
  assert.deepEqual(await audit(page), []);
  await dialog.getByText('Cancel', { exact: true }).click();
  assert.deepEqual(await sent(page), []);
  assert.equal(await headLabel(page), 'P01-3');
  assert.equal(await state(page, () => window.__S.dirty), true);

  await row(page, 'P02-1').click();
  await dialog.getByText('Leave', { exact: true }).click();
  await page.waitForFunction(() => document.querySelector('#head .head-label').textContent === 'P02-1');
  assert.deepEqual(await sent(page), ['select 1 3']);
  assert.equal(await page.locator('#head .save-state').textContent(), 'saved');
  assert.equal(await page.locator('#head .star').isVisible(), false);
  assert.doesNotMatch(await row(page, 'P01-3').locator('.row-name').textContent(), /\*/);

  // Selecting the current preset again reloads it: the command goes out too.
  await row(page, 'P02-1').click();
  assert.deepEqual(await sent(page), ['select 1 3']);
  await assertClean(page);
  await page.context().close();
});

test('the factory bank asks for its names once; a name arriving renames its row in place', async () => {
  const page = await editor();
  const factory = page.locator('#list .bank', { hasText: 'Factory' });
  await factory.click();
  assert.deepEqual(await sent(page), ['names 0']);
  assert.equal(await factory.getAttribute('aria-pressed'), 'true');
  assert.equal(await page.locator('#rows .row-label').first().textContent(), 'F01-1');
  const first = page.locator('#rows .row-name').first();
  // The factory names are read after the user bank's.
  await page.waitForFunction(() => document.querySelector('#rows .row-name').textContent !== '…', null, { timeout: 90000 });
  assert.equal(await first.textContent(), await state(page, () => window.__S.names[0][0]));
  await assertClean(page);

  await page.locator('#list .bank', { hasText: 'User' }).click();
  await factory.click();
  assert.deepEqual(await sent(page), [], 'asked once only');

  // A name changes its row and nothing else: the row element stays.
  await page.evaluate(() => { window.__kept = document.querySelector('#rows .row'); });
  await page.evaluate(async () => {
    const { HOOKS } = await import('/link/connection.js');
    window.__S.names[0][0] = '<img src=x onerror=alert(1)>';
    HOOKS.drawName(0, 0);
  });
  // Names are written a few at a time, at most a tenth of a second late.
  await page.waitForFunction(() => document.querySelector('#rows .row-name').textContent === '<img src=x onerror=alert(1)>', null, { timeout: 1000 });
  assert.equal(await page.locator('#rows img').count(), 0);
  assert.equal(await page.evaluate(() => window.__kept === document.querySelector('#rows .row')), true);
  await page.context().close();
});

test('when the pedal moves to a factory preset first, the list follows without asking; Factory then asks once', async () => {
  const page = await editor();
  // As when the player picks a factory preset on the pedal itself.
  await page.evaluate(async () => (await import('/link/connection.js')).session.command('select 0 4'));
  await page.waitForFunction(() => document.querySelector('#head .head-label').textContent === 'F02-2');
  assert.equal(await page.locator('#list .bank[aria-pressed=true]').textContent(), 'Factory');
  assert.equal(await page.locator('#rows .row[aria-current=true] .row-label').textContent(), 'F02-2');
  const names = await page.locator('#rows .row-name').allTextContents();
  assert.equal(names.length, 99);
  assert.ok(names.every((name) => name === '…'), names.join());
  assert.deepEqual(await sent(page), []);
  await page.locator('#list .bank', { hasText: 'Factory' }).click();
  await page.locator('#list .bank', { hasText: 'Factory' }).click();
  assert.deepEqual(await sent(page), ['names 0']);
  await page.context().close();
});

test('searching "p02" leaves P02-1 to P02-3 and any preset whose name holds it', async () => {
  const page = await editor();
  await namesRead(page, 1, 12);
  await page.locator('#search').fill('p02');
  const shown = await page.locator('#rows .row:not([hidden])').evaluateAll((rows) => rows.map((r) => [
    r.querySelector('.row-label').textContent, r.querySelector('.row-name').textContent]));
  const labels = shown.map(([label]) => label);
  assert.deepEqual(labels.filter((label) => label.startsWith('P02')), ['P02-1', 'P02-2', 'P02-3']);
  for (const [label, name] of shown) assert.ok(label.startsWith('P02') || name.toLowerCase().includes('p02'), label);
  await page.locator('#search').fill('');
  assert.equal(await page.locator('#rows .row:not([hidden])').count(), 99);
  await page.context().close();
});

test('the name in the head: non-ASCII removed, at most 16 characters, and nothing sent when nothing changed', async () => {
  const page = await editor();
  await select(page, 'P03-3');
  await sent(page);
  const field = page.locator('#head .name-field');
  const before = await field.inputValue();

  // Leaving the field or Enter without a change sends nothing.
  await field.focus();
  await page.keyboard.press('Enter');
  await field.focus();
  await page.locator('#head .head-label').click();
  assert.deepEqual(await sent(page), []);
  assert.equal(await state(page, () => window.__S.dirty), false);

  // Letters with accents keep their plain letters; nothing leaves two spaces.
  await field.fill('Crème Brûlée');
  const narrow = await field.evaluate((f) => f.offsetWidth);
  await field.press('Enter');
  assert.deepEqual(await sent(page), ['name 1 8 Creme Brulee']);
  assert.equal(await field.inputValue(), 'Creme Brulee');
  assert.equal(await state(page, () => window.__S.preset.name), 'Creme Brulee');
  assert.equal(await page.locator('#head .star').isVisible(), true);
  assert.equal(await page.locator('#head .save-state').textContent(), 'not saved');

  await field.focus();
  await field.press('Control+a');
  await page.keyboard.type('An awfully long tone name');
  assert.equal(await field.inputValue(), 'An awfully long ');
  assert.ok((await field.evaluate((f) => f.offsetWidth)) > narrow, 'the field grows with its text');
  // The pedal's echo while typing does not overwrite the field.
  await page.evaluate(async () => (await import('/model/draw.js')).draw('presets'));
  assert.equal(await field.inputValue(), 'An awfully long ');
  await page.locator('#head .head-label').click();
  assert.deepEqual(await sent(page), ['name 1 8 An awfully long ']);
  assert.notEqual(before, 'An awfully long ');
  await assertClean(page);
  await page.context().close();
});

test('TAP: three taps 500 ms apart give 120 BPM; two taps 3 s apart set nothing', async () => {
  const page = await editor();
  await page.evaluate(async () => {
    window.__now = 10000;
    (await import('/views/head.js')).TAP_CLOCK.now = () => window.__now;
  });
  const tapButton = page.locator('#head button', { hasText: 'TAP' });
  assert.equal(await tapButton.getAttribute('title'), 'Tap to set the tempo');
  // Each tap from the second on sets the tempo of the taps kept so far.
  for (const at of [10000, 10500, 11000]) {
    await page.evaluate((t) => { window.__now = t; }, at);
    await tapButton.click();
  }
  assert.deepEqual(await sent(page), ['tempo 120', 'tempo 120']);
  assert.equal(await tempoKnob(page).valueNow(), '120');
  assert.equal(await state(page, () => window.__S.preset.bpm), 120);
  assert.equal(await page.locator('#head .save-state').textContent(), 'not saved');
  await page.evaluate(() => { window.__now = 11250; });
  await tapButton.click();
  assert.deepEqual(await sent(page), ['tempo 144']);

  for (const at of [20000, 23000]) {
    await page.evaluate((t) => { window.__now = t; }, at);
    await tapButton.click();
  }
  assert.deepEqual(await sent(page), []);
  await page.context().close();
});

test('a knob turns by wheel, keys, drag (finer with Shift) and typed values with a comma or a point', async () => {
  const page = await editor();
  await select(page, 'P04-1');
  await sent(page);
  const knob = volumeKnob(page);
  const value = async () => Number(await knob.valueNow());

  // Typing: a double-click on the number opens a field holding it.
  await knob.locator('.num').dblclick();
  const typed = knob.locator('input.typed');
  await typed.waitFor();
  assert.equal(await typed.inputValue(), String(await state(page, () => window.__S.preset.volume)));
  assert.equal(await typed.getAttribute('inputmode'), 'decimal');
  await assertClean(page);
  await typed.fill('50');
  await typed.press('Enter');
  assert.equal(await value(), 50);
  assert.equal(await knob.face.evaluate((k) => document.activeElement === k), true, 'the knob takes the focus back');
  for (const [text, expected] of [['4,6', 5], ['12.4', 12], ['abc', 12], ['', 12], ['500', 99], ['50', 50]]) {
    await knob.locator('.num').dblclick();
    await typed.fill(text);
    await typed.press('Enter');
    assert.equal(await value(), expected, text);
  }
  // Escape cancels.
  await knob.locator('.num').dblclick();
  await typed.fill('70');
  await typed.press('Escape');
  assert.equal(await value(), 50);
  assert.deepEqual(await sent(page), ['volume 50', 'volume 5', 'volume 12', 'volume 99', 'volume 50']);

  // Keys and the wheel.
  await knob.face.focus();
  for (const key of ['ArrowUp', 'ArrowRight', 'PageUp', 'ArrowDown', 'PageDown', 'ArrowLeft']) await page.keyboard.press(key);
  assert.deepEqual(await sent(page), ['volume 51', 'volume 52', 'volume 62', 'volume 61', 'volume 51', 'volume 50']);
  const box = await knob.locator('.dial').boundingBox();
  const x = box.x + box.width / 2;
  const y = box.y + box.height / 2;
  await page.mouse.move(x, y);
  const scrolled = await page.evaluate(() => document.querySelector('#presets').scrollTop);
  await page.mouse.wheel(0, 120);
  await page.mouse.wheel(0, -120);
  await page.mouse.wheel(0, -120);
  await page.waitForFunction(() => window.__sent.length >= 3);
  assert.deepEqual(await sent(page), ['volume 49', 'volume 50', 'volume 51']);
  assert.equal(await page.evaluate(() => document.querySelector('#presets').scrollTop), scrolled);

  // Dragging: 16 pixels up is a tenth of the span; with Shift a fiftieth.
  const drag = async (dy, shift = false) => {
    await page.mouse.move(x, y);
    await page.mouse.down();
    if (shift) await page.keyboard.down('Shift');
    await page.mouse.move(x, y + dy, { steps: 8 });
    if (shift) await page.keyboard.up('Shift');
    await page.mouse.up();
  };
  await drag(-16);
  let lines = await sent(page);
  assert.equal(lines.at(-1), 'volume 61');
  for (let i = 1; i < lines.length; i += 1) assert.notEqual(lines[i], lines[i - 1], 'one command per step');
  await drag(-80, true);
  assert.equal(await value(), 71);
  await drag(400);
  assert.equal(await value(), 0);
  lines = await sent(page);
  assert.equal(lines.at(-1), 'volume 0');
  await drag(2);
  assert.deepEqual(await sent(page), [], 'a drag that ends where it began changes nothing');
  await assertClean(page);
  await page.context().close();
});

test('Save on a user preset saves it where it is, and the pedal keeps the new values', async () => {
  const page = await editor();
  await select(page, 'P05-1');
  await sent(page);
  await volumeKnob(page).locator('.num').dblclick();
  await volumeKnob(page).locator('input.typed').fill('33');
  await volumeKnob(page).locator('input.typed').press('Enter');
  await page.locator('#head .btn.gold', { hasText: 'Save' }).click();
  await toast(page, 'Saved to P05-1');
  assert.deepEqual(await sent(page), ['volume 33', 'save 12']);
  await page.waitForFunction(() => document.querySelector('#head .save-state').textContent === 'saved');
  assert.equal(await page.locator('#head .star').isVisible(), false);

  await select(page, 'P05-2');
  await select(page, 'P05-1');
  await page.waitForFunction(() => window.__S.preset.volume === 33);
  assert.equal(await volumeKnob(page).valueNow(), '33');

  // Control-S saves too, with the name being typed.
  await sent(page);
  await page.locator('#head .head-label').click();
  await page.keyboard.press('Control+s');
  assert.deepEqual(await sent(page), ['save 12']);
  await page.locator('#head .name-field').fill('Saved by keys');
  await page.keyboard.press('Control+s');
  assert.deepEqual(await sent(page), ['name 1 12 Saved by keys', 'save 12']);
  await page.context().close();
});

test('Save on a factory preset asks where to, with P01-1 chosen, and saves there', async () => {
  const page = await editor();
  await namesRead(page, 1, 6);
  await page.locator('#list .bank', { hasText: 'Factory' }).click();
  await select(page, 'F01-1');
  await sent(page);
  await page.locator('#head .btn.gold', { hasText: 'Save' }).click();
  const dialog = page.locator('#ask');
  await dialog.waitFor({ state: 'visible' });
  assert.equal(await dialog.locator('h2').textContent(), 'Save to which preset?');
  assert.equal(await dialog.locator('p').textContent(), 'What is in that slot now is replaced.');
  const list = dialog.locator('select');
  assert.equal(await list.inputValue(), '0');
  assert.equal(await list.locator('option').count(), 99);
  const name = await state(page, () => window.__S.names[1][5]);
  assert.equal(await list.locator('option').nth(5).textContent(), `P02-3  ${name}`);
  await assertClean(page);
  await list.selectOption('5');
  await dialog.getByText('Save here', { exact: true }).click();
  await toast(page, 'Saved to P02-3');
  assert.deepEqual(await sent(page), ['save 5']);
  await page.context().close();
});

// Right-clicks a row (at a given point of the window when `at` is given).
async function openMenu(page, label, at) {
  const target = row(page, label);
  if (at) {
    await target.evaluate((button, { x, y }) => {
      const press = { bubbles: true, cancelable: true, clientX: x, clientY: y, button: 2 };
      button.dispatchEvent(new PointerEvent('pointerdown', press));
      button.dispatchEvent(new MouseEvent('contextmenu', press));
    }, at);
  } else await target.click({ button: 'right' });
  const menu = page.locator('#preset-menu');
  await menu.waitFor();
  return menu;
}

test('the preset menu: its items, hints, focus, wrapping, placement inside the window and closing', async () => {
  const page = await editor();
  await namesRead(page, 1, 3);
  let menu = await openMenu(page, 'P01-2');
  const name = await state(page, () => window.__S.names[1][1]);
  assert.equal(await menu.locator('.menu-title').textContent(), `P01-2 ${name}`);
  assert.deepEqual(await menu.locator('[role=menuitem]').allTextContents(), ['Import…', 'Export', 'Rename…', 'Copy', 'Paste']);
  const paste = menu.locator('[data-item=paste]');
  assert.equal(await paste.getAttribute('aria-disabled'), 'true');
  assert.equal(await paste.getAttribute('title'), 'Copy a preset first');
  assert.equal(await menu.locator('[data-item=import]').evaluate((i) => document.activeElement === i), true);
  await assertClean(page);
  const focused = () => page.evaluate(() => document.activeElement.dataset.item);
  await page.keyboard.press('ArrowUp');
  assert.equal(await focused(), 'copy', 'Up from the first wraps to the last enabled item');
  await page.keyboard.press('ArrowDown');
  assert.equal(await focused(), 'import');
  await page.keyboard.press('Escape');
  assert.equal(await page.locator('#preset-menu').count(), 0);

  // Near the bottom right corner it stays 4 pixels inside the window.
  const size = page.viewportSize();
  menu = await openMenu(page, 'P01-2', { x: size.width - 3, y: size.height - 3 });
  const box = await menu.boundingBox();
  assert.ok(box.x >= 4 && box.y >= 4, JSON.stringify(box));
  assert.ok(box.x + box.width <= size.width - 4 + 0.5 && box.y + box.height <= size.height - 4 + 0.5, JSON.stringify(box));
  assert.ok(box.width >= 190);
  await keepScreenshot(page, 'presets-menu-corner');

  // From the keyboard it opens under the row, 40 pixels in from its left edge.
  await page.mouse.click(700, 500);
  await row(page, 'P01-3').focus();
  await page.keyboard.press('Shift+F10');
  menu = page.locator('#preset-menu');
  await menu.waitFor();
  const rowBox = await row(page, 'P01-3').boundingBox();
  const opened = await menu.boundingBox();
  assert.ok(Math.abs(opened.x - (rowBox.x + 40)) < 1 && Math.abs(opened.y - (rowBox.y + rowBox.height)) < 1,
    `${JSON.stringify(opened)} under ${JSON.stringify(rowBox)}`);
  assert.match(await menu.locator('.menu-title').textContent(), /^P01-3/);
  await page.keyboard.press('Escape');
  assert.equal(await row(page, 'P01-3').evaluate((r) => document.activeElement === r), true, 'Escape gives the row its focus back');

  // A press outside closes it; so does resizing the window.
  await page.mouse.click(700, 500);
  assert.equal(await page.locator('#preset-menu').count(), 0);
  await openMenu(page, 'P01-2');
  await page.setViewportSize({ width: size.width - 10, height: size.height });
  await page.locator('#preset-menu').waitFor({ state: 'detached' });

  // A factory preset cannot be changed; a running job disables everything.
  await page.locator('#list .bank', { hasText: 'Factory' }).click();
  menu = await openMenu(page, 'F01-3');
  const disabled = await menu.locator('[role=menuitem]').evaluateAll((items) =>
    items.map((i) => [i.dataset.item, i.getAttribute('aria-disabled') === 'true', i.title]));
  assert.deepEqual(disabled, [
    ['import', true, 'Factory presets cannot be changed'],
    ['export', false, ''],
    ['rename', true, 'Factory presets cannot be changed'],
    ['copy', false, ''],
    ['paste', true, 'Factory presets cannot be changed'],
  ]);
  assert.equal(await menu.locator('[data-item=export]').evaluate((i) => document.activeElement === i), true);
  await menu.locator('[data-item=rename]').dispatchEvent('click');
  assert.equal(await page.locator('#ask').isVisible(), false, 'a disabled item does nothing');
  await page.keyboard.press('Escape');
  await page.evaluate(() => { window.__S.progress = { what: 'Reading presets', done: 1, total: 99 }; });
  menu = await openMenu(page, 'F01-3');
  assert.deepEqual(await menu.locator('[role=menuitem][aria-disabled=true]').count(), 5);
  assert.deepEqual(await menu.locator('[role=menuitem][title]').count(), 0);
  await page.keyboard.press('Escape');
  await page.context().close();
});

test('copy and paste: the Paste item names the copy in curly quotes, and the slot then holds it', async () => {
  const page = await editor();
  await namesRead(page, 1, 12);
  const copied = await state(page, () => window.__S.names[1][10]);
  let menu = await openMenu(page, 'P04-2');
  await menu.locator('[data-item=copy]').click();
  assert.equal(await page.locator('#preset-menu').count(), 0, 'the menu closes before the item acts');
  await toast(page, `Copied P04-2 ${copied}. Right-click a user preset to paste it.`);
  assert.deepEqual(await sent(page), ['copy 1 10']);

  menu = await openMenu(page, 'P04-3');
  const paste = menu.locator('[data-item=paste]');
  assert.equal(await paste.textContent(), `Paste “${copied}”`);
  await paste.click();
  const dialog = page.locator('#ask');
  await dialog.waitFor({ state: 'visible' });
  assert.equal(await dialog.locator('h2').textContent(), 'Paste over P04-3?');
  const old = await state(page, () => window.__S.names[1][11]);
  assert.equal(await dialog.locator('p').textContent(),
    `P04-3 ${old} is replaced by P04-2 ${copied}. The pedal saves a copy under the new number, as it does when you save.`);
  await dialog.getByText('Paste', { exact: true }).click();
  assert.deepEqual(await sent(page), ['paste 11']);
  await page.waitForFunction((n) => window.__S.names[1][11] === n, copied, { timeout: 20000 });
  await page.waitForFunction((n) => [...document.querySelectorAll('#rows .row')][11].querySelector('.row-name').textContent === n, copied);
  await page.context().close();
});

test('rename from the menu: a same or blank name sends nothing; a name with markup stays text', async () => {
  const page = await editor();
  await namesRead(page, 1, 15);
  const dialog = page.locator('#ask');
  const rename = async (label, text) => {
    const menu = await openMenu(page, label);
    await menu.locator('[data-item=rename]').click();
    await dialog.waitFor({ state: 'visible' });
    const field = dialog.getByRole('textbox', { name: 'New name' });
    assert.equal(await field.evaluate((f) => f.selectionStart === 0 && f.selectionEnd === f.value.length), true);
    assert.equal(await field.getAttribute('maxlength'), '16');
    await field.fill(text);
    await field.press('Enter');
    await dialog.waitFor({ state: 'hidden' });
  };
  const known = await state(page, () => window.__S.names[1][13]);
  await rename('P05-2', known);
  await rename('P05-2', `  ${known}  `);
  await rename('P05-2', '    ');
  assert.deepEqual(await sent(page), []);

  const menu = await openMenu(page, 'P05-2');
  await menu.locator('[data-item=rename]').click();
  assert.equal(await dialog.locator('h2').textContent(), 'Rename P05-2');
  assert.equal(await dialog.locator('p').textContent(), 'The pedal saves the new name right away.');
  await assertClean(page);
  await dialog.getByText('Cancel', { exact: true }).click();

  await rename('P05-2', ' <b>x</b><i>y ');
  assert.deepEqual(await sent(page), ['rename 13 <b>x</b><i>y']);
  await page.waitForFunction(() => window.__S.names[1][13] === '<b>x</b><i>y', null, { timeout: 20000 });
  assert.equal(await row(page, 'P05-2').locator('.row-name').textContent(), '<b>x</b><i>y');
  assert.equal(await page.locator('#rows b, #rows i').count(), 0);
  await select(page, 'P05-2');
  assert.equal(await page.locator('#head .name-field').inputValue(), '<b>x</b><i>y');
  await page.context().close();
});

// Stands in for the browser's save window: the chosen file's writes are kept
// in window.__files under its name.
async function saveWindow(page, answer = 'choose') {
  await page.evaluate((answer) => {
    window.__files ??= {};
    window.__asked = null;
    window.showSaveFilePicker = async (options) => {
      window.__asked = options;
      if (answer === 'back out') throw new DOMException('The user aborted a request.', 'AbortError');
      const name = `chosen-${options.suggestedName}`;
      return {
        name,
        async createWritable() {
          let text = '';
          return { write: async (chunk) => { text += chunk; }, close: async () => { window.__files[name] = text; } };
        },
      };
    };
  }, answer);
}

// The text written by the stand-in save window for a preset's export.
async function exported(page, label) {
  const found = await page.waitForFunction((l) => Object.entries(window.__files).find(([n]) => n.startsWith(`chosen-${l}_`))?.[1], label);
  return found.jsonValue();
}

// The record bytes of a text's preset line, with its own slot (byte 1) left out.
const record = (text) => {
  const line = text.split('\n').find((l) => l.startsWith('preset '));
  return `${line.slice(7, 9)}..${line.slice(11)}`;
};

test('export and import of one preset through a save window; the slot then reads back the same', async () => {
  const page = await editor();
  await namesRead(page, 1, 20);
  const name = await state(page, () => window.__S.names[1][16]);
  await saveWindow(page, 'back out');
  let menu = await openMenu(page, 'P06-2');
  await menu.locator('[data-item=export]').click();
  await toast(page, 'Export cancelled: nothing was saved');
  assert.deepEqual(await sent(page), []);

  await saveWindow(page);
  menu = await openMenu(page, 'P06-2');
  await menu.locator('[data-item=export]').click();
  const file = `chosen-P06-2_${name.replace(/[^A-Za-z0-9]+/g, '-').replace(/^-+|-+$/g, '') || 'preset'}.kjubackup`;
  await toast(page, `P06-2 ${name} saved as ${file}`);
  assert.deepEqual(await sent(page), ['export 1 16']);
  const asked = await state(page, () => window.__asked);
  assert.deepEqual(asked.types, [{ description: 'KJU Ampero Mini backup', accept: { 'text/plain': ['.kjubackup'] } }]);
  const text = await page.evaluate((f) => window.__files[f], file);
  assert.match(text, /^KJU-AMPERO-MINI-BACKUP 1\n/);

  // Import it into P07-1.
  const chooser = page.waitForEvent('filechooser');
  menu = await openMenu(page, 'P07-1');
  await menu.locator('[data-item=import]').click();
  await (await chooser).setFiles({ name: 'one.kjubackup', mimeType: 'text/plain', buffer: Buffer.from(text) });
  const dialog = page.locator('#ask');
  await dialog.waitFor({ state: 'visible' });
  assert.equal(await dialog.locator('h2').textContent(), 'Import into P07-1?');
  const old = await state(page, () => window.__S.names[1][18]);
  assert.equal(await dialog.locator('p').textContent(), `P07-1 ${old} is replaced by ${name} from one.kjubackup.`);
  assert.equal(await dialog.locator('select').count(), 0);
  await dialog.getByText('Import', { exact: true }).click();
  assert.deepEqual(await sent(page), [`put 16 18\n${text}`]);
  await page.waitForFunction((n) => window.__S.names[1][18] === n, name, { timeout: 30000 });

  // Exported again, P07-1 holds the same record under its own slot.
  menu = await openMenu(page, 'P07-1');
  await menu.locator('[data-item=export]').click();
  const again = await exported(page, 'P07-1');
  assert.equal(record(again), record(text));
  await page.context().close();
});

test('import: a file that is no backup shows the core\'s error, one without presets says so, several give a choice', async () => {
  const page = await editor();
  await namesRead(page, 1, 20);
  const importing = async (label, name, text) => {
    const chooser = page.waitForEvent('filechooser');
    const menu = await openMenu(page, label);
    await menu.locator('[data-item=import]').click();
    await (await chooser).setFiles({ name, mimeType: 'text/plain', buffer: Buffer.from(text) });
  };
  await importing('P08-1', 'notes.kjubackup', 'just some words\n');
  await page.locator('#toast.shown.error', { hasText: 'this is not an KJU Ampero Mini backup' }).waitFor();
  await importing('P08-1', 'empty.kjubackup', 'KJU-AMPERO-MINI-BACKUP 1\nend 0\n');
  await page.locator('#toast.shown.error', { hasText: 'This file has no presets' }).waitFor();
  assert.deepEqual(await sent(page), []);

  // A file of two presets, made by exporting P05-2 and P07-1 and joining them.
  await saveWindow(page);
  const texts = [];
  for (const [label, slot] of [['P05-2', 13], ['P07-1', 18]]) {
    const menu = await openMenu(page, label);
    await menu.locator('[data-item=export]').click();
    texts.push(await exported(page, label));
    assert.deepEqual(await sent(page), [`export 1 ${slot}`]);
  }
  const presetLine = (text) => text.split('\n').find((l) => l.startsWith('preset '));
  const both = `KJU-AMPERO-MINI-BACKUP 1\n${presetLine(texts[0])}\n${presetLine(texts[1])}\nend 2\n`;
  await importing('P07-1', 'two.kjubackup', both);
  const dialog = page.locator('#ask');
  await dialog.waitFor({ state: 'visible' });
  const list = dialog.getByRole('combobox', { name: 'Preset in the file' });
  assert.equal(await list.inputValue(), '18');
  assert.equal(await list.locator('option').count(), 2);
  assert.match(await dialog.locator('p').textContent(), /is replaced by the preset chosen from two\.kjubackup\.$/);
  await assertClean(page);
  await list.selectOption('13');
  await dialog.getByText('Import', { exact: true }).click();
  assert.deepEqual(await sent(page), [`put 13 18\n${both}`]);
  await page.context().close();
});

test('CTRL/EXP opens its window', async () => {
  const page = await editor();
  const button = page.locator('#head button', { hasText: 'CTRL/EXP' });
  assert.equal(await button.getAttribute('title'), 'CTRL switches, quick access knobs and the expression pedal');
  await button.click();
  await page.locator('dialog[open]').waitFor();
  await assertClean(page);
  await page.context().close();
});

test('a knob dragged while the pedal sends changes does not jump; one redraw follows the release', async () => {
  const busy = await startServer({ flags: ['--knob-every', '700', '--knob-from', '2000'] });
  try {
    const page = await editor(busy.origin);
    await page.evaluate(async () => {
      const { VIEWS } = await import('/model/draw.js');
      window.__drawn = [];
      for (const key of ['presets', 'head', 'list']) {
        const drawing = VIEWS[key];
        VIEWS[key] = () => {
          window.__drawn.push([key, performance.now()]);
          drawing();
        };
      }
      window.addEventListener('pointerup', () => { window.__released = performance.now(); }, true);
    });
    // The pedal's turns are reported once the names are read.
    await page.waitForFunction(() => window.__heard.includes('current'), null, { timeout: 90000 });
    const box = await volumeKnob(page).locator('.dial').boundingBox();
    const x = Math.round(box.x + box.width / 2);
    const y = Math.round(box.y + box.height / 2);
    await page.mouse.move(x, y);
    await page.mouse.down();
    await page.evaluate(() => {
      window.__drawn = [];
      window.__heard = [];
      window.__knob = document.querySelector('[aria-label=VOLUME]');
    });
    const start = Number(await page.evaluate(() => window.__knob.getAttribute('aria-valuenow')));
    const shown = () => page.evaluate(() => Number(window.__knob.getAttribute('aria-valuenow')));
    const expect = (risen) => Math.min(99, Math.max(0, Math.round(start + (risen * 99) / 160)));
    await page.mouse.move(x, y - 20, { steps: 4 });
    assert.equal(await shown(), expect(20));
    // Held still, the pedal gets to report the player's turns.
    await page.waitForFunction(() => window.__heard.includes('current'), null, { timeout: 30000 });
    await page.waitForTimeout(100);
    assert.equal(await shown(), expect(20), 'the pedal\'s report does not move the held knob');
    await page.mouse.move(x, y - 40, { steps: 4 });
    assert.equal(await shown(), expect(40), 'the knob follows the pointer only');
    assert.deepEqual(await state(page, () => window.__drawn), [], 'nothing is drawn while the knob is held');
    assert.equal(await page.evaluate(() => window.__knob.isConnected), true, 'the held knob is never replaced');
    await page.mouse.up();
    await page.waitForFunction(() => window.__drawn.length > 0);
    await page.waitForTimeout(30);
    const { drawn, released } = await state(page, () => ({ drawn: window.__drawn.slice(), released: window.__released }));
    const flushed = drawn.filter(([, at]) => at - drawn[0][1] < 20);
    assert.ok(drawn[0][1] - released >= 55, `drawn ${drawn[0][1] - released} ms after the release`);
    assert.equal(flushed.filter(([key]) => key === 'presets').length, 1, drawn.map(([k]) => k).join());
    await page.context().close();
  } finally {
    await busy.stop();
  }
});

// Puts a row of controls on the landing page, each reporting its callbacks
// into window.__calls under its key.
async function gallery(page) {
  await page.goto(`${server.origin}/`);
  await page.locator('#landing').waitFor({ state: 'visible' });
  await page.evaluate(async () => {
    const { knob, slide, band } = await import('/controls/knob.js');
    const eq = { name: 'Low', min: 0, max: 48, smin: -12, smax: 12 };
    const gain = { name: 'Gain', min: 0, max: 100, smin: 0, smax: 10 };
    const notes = { name: 'Time', min: 0, max: 2, smin: 0, smax: 2, labels: ['1/4', '1/8', '1/16', 'never shown'] };
    const fixed = { name: 'Fixed', min: 5, max: 5, smin: 5, smax: 5 };
    window.__calls = {};
    const report = (key) => (value) => (window.__calls[key] ??= []).push(value);
    const controls = {
      plain: knob(gain, 73, report('plain')),
      small: knob(eq, 19, report('small'), true),
      amp: knob({ ...gain, name: 'Bass' }, 55, report('amp'), false, 'amp'),
      notes: knob(notes, 1, report('notes')),
      fixed: knob(fixed, 5, report('fixed')),
      upright: slide(eq, 24, report('upright')),
      across: slide({ ...eq, name: 'Mid' }, 10, report('across'), { angle: 0, length: 200 }),
      slanted: slide({ ...gain, name: 'Tilt' }, 30, report('slanted'), { angle: 45 }),
      bare: slide({ ...eq, name: 'Bare' }, 30, report('bare'), { bare: true }),
      band: band({ ...eq, name: 'High' }, 24, report('band')),
    };
    const shelf = document.createElement('div');
    shelf.id = 'shelf';
    shelf.setAttribute('role', 'region');
    shelf.setAttribute('aria-label', 'Controls on a shelf');
    shelf.style.cssText = 'position:fixed;inset:0;z-index:30;display:flex;flex-wrap:wrap;align-items:center;gap:28px;padding:40px;background:#131923';
    for (const [key, control] of Object.entries(controls)) {
      control.dataset.key = key;
      shelf.append(control);
    }
    document.body.append(shelf);
    window.__controls = controls;
  });
}
const calls = (page, key) => page.evaluate((k) => window.__calls[k] ?? [], key);
const shelved = (page, key) => page.locator(`#shelf [data-key=${key}]`);

test('sliders follow the pointer along their angle; bands keep their two halves together; labels cannot be typed', async () => {
  const page = await openPage(browser, server.origin);
  await gallery(page);
  await keepScreenshot(page, 'controls');
  assert.deepEqual(await audit(page), []);

  // A press on the rail sets the value from the pointer at once.
  const press = async (key, fx, fy) => {
    const box = await shelved(page, key).locator('.rail').boundingBox();
    await page.mouse.click(box.x + box.width / 2 + fx, box.y + box.height / 2 + fy);
  };
  await press('upright', 0, -48);
  await press('upright', 0, 0);
  await press('upright', 10, 24);
  assert.deepEqual(await calls(page, 'upright'), [48, 24, 12]);
  await press('across', 50, -10);
  await press('across', -100, 0);
  assert.deepEqual(await calls(page, 'across'), [36, 0]);
  await press('slanted', 24, -24);
  assert.deepEqual(await calls(page, 'slanted'), [85]);
  const upright = shelved(page, 'upright').getByRole('slider', { name: 'Low slider' });
  assert.equal(await upright.getAttribute('aria-orientation'), 'vertical');
  assert.deepEqual([await upright.getAttribute('aria-valuemin'), await upright.getAttribute('aria-valuemax')], ['-12', '12']);
  assert.equal(await upright.getAttribute('aria-valuenow'), '-6');
  assert.equal(await shelved(page, 'across').getByRole('slider').getAttribute('aria-orientation'), 'horizontal');

  // The fill starts at the zero mark of a range that cuts and boosts.
  const fill = (key) => shelved(page, key).locator('.fill').evaluate((f) => [Number(f.getAttribute('x')), Number(f.getAttribute('width'))]);
  assert.deepEqual(await fill('upright'), [-24, 24]);
  assert.deepEqual(await fill('slanted'), [-48, 81.6]);

  // A slider with its number can be typed into, with a comma; a bare one cannot.
  await shelved(page, 'upright').locator('.num').dblclick();
  const field = shelved(page, 'upright').locator('input');
  assert.equal(await field.inputValue(), '-6.0');
  await field.fill('2,5');
  await field.press('Enter');
  assert.deepEqual((await calls(page, 'upright')).at(-1), 29);
  assert.equal(await upright.evaluate((r) => document.activeElement === r), true);
  assert.equal(await shelved(page, 'bare').locator('.num').count(), 0);
  await shelved(page, 'bare').locator('.rail').dblclick();
  assert.equal(await shelved(page, 'bare').locator('input').count(), 0);

  // A knob with labels shows them, tells its raw value, and takes no typing.
  const notes = shelved(page, 'notes');
  assert.equal(await notes.locator('.num').textContent(), '1/8');
  assert.equal(await notes.getByRole('slider').getAttribute('aria-valuenow'), '1');
  assert.equal(await notes.getByRole('slider').getAttribute('aria-valuetext'), '1/8');
  await notes.locator('.num').dblclick();
  assert.equal(await notes.locator('input').count(), 0);
  await notes.getByRole('slider').focus();
  for (const key of ['PageUp', 'ArrowUp', 'ArrowDown']) await page.keyboard.press(key);
  assert.deepEqual(await calls(page, 'notes'), [2, 1], 'no call for a value held at max');
  assert.equal(await notes.locator('.num').textContent(), '1/8');

  // A parameter with one value never moves.
  await shelved(page, 'fixed').getByRole('slider').focus();
  await page.keyboard.press('PageUp');
  await shelved(page, 'fixed').locator('.dial').hover();
  await page.mouse.wheel(0, -100);
  assert.deepEqual(await calls(page, 'fixed'), []);

  // The amplifier look prints 0 to 10 around the knob and its name above.
  const amp = shelved(page, 'amp');
  assert.deepEqual(await amp.locator('.amp-scale text').allTextContents(), ['0', '1', '2', '3', '4', '5', '6', '7', '8', '9', '10']);
  assert.equal(await amp.locator('.lit').count(), 0);
  assert.equal(await amp.evaluate((k) => k.firstElementChild.className), 'name');

  // A band: its slider and its knob show one value, and one call per change.
  const band = shelved(page, 'band');
  const bandValues = () => band.getByRole('slider').evaluateAll((s) => s.map((e) => e.getAttribute('aria-valuenow')));
  const rail = await band.locator('.rail').boundingBox();
  await page.mouse.move(rail.x + rail.width / 2, rail.y + rail.height / 2);
  await page.mouse.down();
  await page.mouse.move(rail.x + rail.width / 2, rail.y + rail.height / 2 - 24, { steps: 6 });
  await page.mouse.up();
  assert.deepEqual(await bandValues(), ['6', '6']);
  const dragCalls = await calls(page, 'band');
  assert.equal(dragCalls.at(-1), 36);
  assert.equal(new Set(dragCalls).size, dragCalls.length, 'one call per change');
  await band.locator('.knob .dial').hover();
  await page.mouse.wheel(0, 100);
  assert.deepEqual(await bandValues(), ['5.5', '5.5']);
  assert.deepEqual((await calls(page, 'band')).slice(dragCalls.length), [35]);
  await band.locator('.knob .num').dblclick();
  await band.locator('.knob input').fill('-12');
  await band.locator('.knob input').press('Enter');
  assert.deepEqual(await bandValues(), ['-12', '-12']);
  assert.deepEqual((await calls(page, 'band')).slice(dragCalls.length), [35, 0]);
  // Moved from outside, a control follows without calling back.
  await page.evaluate(() => window.__controls.band.move(40));
  assert.deepEqual(await bandValues(), ['8', '8']);
  assert.equal(await page.evaluate(() => window.__controls.band.value), 40);
  assert.deepEqual((await calls(page, 'band')).slice(dragCalls.length), [35, 0]);
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

// The desktop shell's bridge, put in place before the page's scripts run:
// its MIDI goes to the dev server's simulated pedal, its save window answers
// with a chosen path, and it keeps what it was asked to write.
function desktopShell(modelList) {
  localStorage.setItem('kju-catalog', modelList);
  window.__shell = { calls: [], written: {}, listeners: {} };
  window.toneloomShell = {
    async invoke(name, args) {
      window.__shell.calls.push([name, args]);
      if (name === 'read_catalog') throw new Error('not installed here');
      if (name === 'suggest_backup_path') return `/home/player/Documents/${args.name}`;
      if (name === 'save_backup_to') {
        window.__shell.written[args.path] = args.text;
        return args.path;
      }
      if (name === 'midi_send') {
        const hex = args.bytes.map((b) => b.toString(16).padStart(2, '0')).join('');
        const answer = await (await fetch('/midi', { method: 'POST', body: hex })).text();
        for (const line of answer.split('\n').filter(Boolean)) {
          window.__shell.listeners['midi-in']?.({ payload: line.match(/../g).map((pair) => parseInt(pair, 16)) });
        }
      }
      return null;
    },
    async listen(name, handler) {
      window.__shell.listeners[name] = handler;
      return () => { delete window.__shell.listeners[name]; };
    },
    async saveDialog(options) {
      window.__shell.calls.push(['save window', options]);
      return window.__shell.backOut ? null : '/home/player/Documents/Chosen.kjubackup';
    },
  };
}

test('in the desktop window: selecting, and exporting through the shell\'s save window', async () => {
  const page = await openPage(browser, server.origin);
  await page.addInitScript(desktopShell, await readFile(MODEL_LIST, 'utf8'));
  await page.goto(`${server.origin}/`);
  await page.locator('#head .name-field').waitFor({ timeout: 20000 });
  await page.evaluate(async () => { window.__S = (await import('/model/state.js')).S; });
  await namesRead(page, 1, 12);
  await select(page, 'P04-1');
  const name = await state(page, () => window.__S.names[1][9]);
  const menu = await openMenu(page, 'P04-1');
  await menu.locator('[data-item=export]').click();
  await toast(page, `P04-1 ${name} saved to /home/player/Documents/Chosen.kjubackup`);
  const calls = await page.evaluate(() => window.__shell.calls.filter(([n]) => !n.startsWith('midi')));
  const suggested = `P04-1_${name.replace(/[^A-Za-z0-9]+/g, '-').replace(/^-+|-+$/g, '') || 'preset'}.kjubackup`;
  assert.deepEqual(calls.slice(-3), [
    ['suggest_backup_path', { name: suggested }],
    ['save window', {
      title: 'Save the file',
      defaultPath: `/home/player/Documents/${suggested}`,
      filters: [{ name: 'KJU Ampero Mini backup', extensions: ['kjubackup'] }],
    }],
    ['save_backup_to', { path: '/home/player/Documents/Chosen.kjubackup', text: calls.at(-1)[1].text }],
  ]);
  assert.match(calls.at(-1)[1].text, /^KJU-AMPERO-MINI-BACKUP 1\npreset [0-9a-f]+\n/);

  // Backing out of the save window saves nothing and says so.
  await page.evaluate(() => { window.__shell.backOut = true; });
  await (await openMenu(page, 'P04-1')).locator('[data-item=export]').click();
  await toast(page, 'Export cancelled: nothing was saved');
  assert.equal(await page.evaluate(() => Object.keys(window.__shell.written).length), 1);
  await assertClean(page);
  await page.context().close();
});

test('benchmark: a whole redraw of the list and the head, and a name event to its row', async () => {
  const page = await editor();
  const figures = await page.evaluate(async () => {
    const { VIEWS } = await import('/model/draw.js');
    const { HOOKS } = await import('/link/connection.js');
    const { drawList, writeNames } = await import('/views/list.js');
    const S = window.__S;
    for (let patch = 0; patch < 99; patch += 1) {
      S.names[1][patch] ??= `Preset number ${patch}`;
      S.names[0][patch] ??= `Factory tone ${patch}`;
    }
    const time = async (run) => {
      const times = [];
      for (let i = 0; i < 50; i += 1) {
        const started = performance.now();
        await run(i);
        times.push(performance.now() - started);
      }
      return times;
    };
    // Laid out too, as the next frame would. The worst redraw: the other
    // bank, every row's label and name written anew.
    const whole = await time((i) => {
      S.shownBank = i % 2;
      drawList();
      VIEWS.head();
      return document.body.offsetHeight;
    });
    const made = await time(() => {
      document.getElementById('rows').replaceChildren();
      drawList();
      VIEWS.head();
      return document.body.offsetHeight;
    });
    S.shownBank = 1;
    const redraw = await time((i) => {
      S.patch = i % 2 ? 40 : 41;
      VIEWS.list();
      VIEWS.head();
      return document.body.offsetHeight;
    });
    // The names that arrived are written together at most ten times a
    // second; here each is written at once.
    const names = await time(async (i) => {
      S.names[1][40] = `Renamed ${i}`;
      HOOKS.drawName(1, 40);
      writeNames();
      await new Promise((r) => requestAnimationFrame(() => r()));
    });
    const inPlace = await time((i) => {
      S.names[1][40] = `Renamed ${i}`;
      HOOKS.drawName(1, 40);
      writeNames();
      return document.body.offsetHeight;
    });
    return { whole, made, redraw, names, inPlace };
  });
  const ms = (list) => `${median(list).toFixed(2)} ms`;
  benchmark('presets view redrawn whole for the other bank (99 named rows and head), median of 50', ms(figures.whole), 'under 4 ms');
  benchmark('presets view with its 99 rows made afresh and the head, median of 50', ms(figures.made));
  benchmark('presets view redrawn for another marked row, median of 50', ms(figures.redraw), 'under 4 ms');
  benchmark('"name" event to its row changed and laid out, median of 50', ms(figures.inPlace));
  benchmark('"name" event to its row on screen (next frame), median of 50', ms(figures.names));
  assert.equal(await row(page, 'P14-2').locator('.row-name').textContent(), 'Renamed 49');
  await page.context().close();
});
