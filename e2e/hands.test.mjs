// The editor in a player's hands: the keyboard alone, small and narrow
// windows, the texts a new player meets, and the audit on every state.
import { test, after, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import { audit, coreLines, eventAfter, eventCount, keepScreenshot, testRig, watchCore } from './harness.mjs';

const { browser, server } = await testRig(after);
const shared = await server({});
const contexts = [];
afterEach(async () => {
  while (contexts.length) await contexts.pop().close().catch(() => {});
});

// One editor at a time talks to a simulated pedal.
async function open(origin = shared.origin, { width = 1272, height = 830, landing = false } = {}) {
  while (contexts.length) await contexts.pop().close().catch(() => {});
  const context = await browser.newContext({ viewport: { width, height } });
  contexts.push(context);
  const page = await context.newPage();
  page.errors = [];
  page.on('pageerror', (error) => page.errors.push(error.message));
  await page.goto(landing ? `${origin}/?sim` : `${origin}/?sim&view=presets`);
  if (!landing) await ready(page);
  return page;
}

async function ready(page) {
  await page.locator('#chain .tile').nth(8).waitFor();
  await page.locator('#block-title').waitFor();
  await watchCore(page);
}

const focused = (page) => page.evaluate(() => {
  const e = document.activeElement;
  return { id: e?.id ?? '', row: e?.closest?.('.row')?.dataset.patch ?? null, tile: e?.closest?.('.tile')?.dataset.block ?? null,
    text: e?.textContent?.trim() ?? '' };
});

async function loadModel(page, block, name) {
  await page.locator(`#chain .tile[data-block="${block}"] .tile-face`).click();
  await page.locator('#change-model').click();
  await page.locator('#picker .picker-search').fill(name);
  await page.locator('#picker .model-card:not([hidden])')
    .filter({ has: page.locator('.card-name', { hasText: new RegExp(`^${name}$`) }) }).first().click();
  await page.locator('#block-title').filter({ hasText: name }).waitFor();
}

test('the list is one tab stop moved by its keys; the focus starts on the current preset and skips to the chain', async () => {
  const page = await open(shared.origin, { landing: true });
  await page.getByRole('button', { name: 'Open the editor' }).click();
  await ready(page);
  await page.waitForFunction(() => document.activeElement?.classList.contains('current'));
  const current = await page.evaluate(async () => (await import('./model/state.js')).S.patch);
  assert.equal((await focused(page)).row, String(current), 'the focus is on the current row');

  // One tab stop: from the search field, Tab lands on a row, the next Tab
  // leaves the list.
  await page.locator('#search').click();
  await page.keyboard.press('Tab');
  assert.equal((await focused(page)).row, String(current));
  await page.keyboard.press('Tab');
  assert.equal((await focused(page)).row, null);
  assert.equal(await page.locator('#rows .row[tabindex="0"]').count(), 1);
  let tabs = 0;
  await page.locator('#search').click();
  while ((await focused(page)).tile === null && tabs < 60) {
    await page.keyboard.press('Tab');
    tabs += 1;
  }
  assert.ok(tabs < 30, `${tabs} Tabs from the search field to the first tile`);

  // The keys move the focus, not the preset; Enter chooses.
  await page.locator('#search').click();
  await page.keyboard.press('Tab');
  const cases = [['Home', 0], ['ArrowDown', 1], ['ArrowDown', 2], ['ArrowUp', 1], ['End', 98], ['PageUp', null], ['Home', 0], ['PageDown', null]];
  for (const [key, row] of cases) {
    const before = Number((await focused(page)).row);
    await page.keyboard.press(key);
    const now = Number((await focused(page)).row);
    if (row !== null) assert.equal(now, row, key);
    else assert.ok(key === 'PageUp' ? now < before && now >= 0 : now > before + 1, `${key}: ${before} to ${now}`);
  }
  assert.deepEqual(await coreLines(page), [], 'moving the focus selects nothing');
  await page.keyboard.press('Home');
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('Enter');
  assert.deepEqual(await coreLines(page), ['select 1 1']);

  // The skip link sits before the list and takes the focus to the board.
  await page.locator('#list .bank[data-bank="1"]').click();
  await page.keyboard.press('Shift+Tab');
  assert.equal((await focused(page)).text, 'Skip to the chain');
  assert.equal(await page.locator('#skip-chain').isVisible(), true);
  await keepScreenshot(page, 'hands-skip-link');
  await page.keyboard.press('Enter');
  assert.notEqual((await focused(page)).tile, null);
  assert.deepEqual(await audit(page), []);
});

test('the picker gives the focus back to "Change model", chosen or closed', async () => {
  const page = await open();
  await page.locator('#chain .tile[data-block="7"] .tile-face').click();
  await page.locator('#change-model').click();
  assert.deepEqual(await audit(page), []);
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => document.activeElement?.id === 'change-model');
  await page.keyboard.press('Enter');
  await page.locator('#picker .model-card:not(.current)').first().click();
  await page.waitForFunction(() => document.activeElement?.id === 'change-model');
  assert.equal((await focused(page)).text, 'Change model');
});

test('the texts: a search that finds nothing, a name with accents, a save under way and the names being read', async () => {
  const slow = await server({ latency: 25, flags: ['--save-busy', '4000'] });
  const page = await open(slow.origin);
  // The names arrive one by one after the preset; the heading counts them.
  const count = page.locator('#names-read');
  assert.match(await count.textContent(), /^names \d+ of 99$/);
  await keepScreenshot(page, 'hands-names-read');

  await page.locator('#search').click();
  await page.keyboard.type('zzqq');
  assert.equal(await page.locator('#no-preset').textContent(), 'No preset matches “zzqq”');
  assert.equal(await page.locator('#rows .row:not([hidden])').count(), 0);
  await page.keyboard.press('Control+a');
  await page.keyboard.press('Backspace');
  assert.equal(await page.locator('#no-preset').isVisible(), false);

  const field = page.getByRole('textbox', { name: 'Preset name' });
  await field.click();
  await page.keyboard.press('Control+a');
  await page.keyboard.type('Glassy Clean é 123');
  await page.keyboard.press('Enter');
  assert.equal(await field.inputValue(), 'Glassy Clean e 1');
  assert.deepEqual((await coreLines(page)).filter((l) => l.startsWith('name ')), ['name 1 0 Glassy Clean e 1']);
  assert.equal(await page.locator('#head .save-state').textContent(), 'not saved');

  // The pedal stays busy four seconds with the save: the head says so.
  const from = await eventCount(page);
  await page.getByRole('button', { name: 'Save', exact: true }).click();
  assert.equal(await page.locator('#head .save-state').textContent(), 'saving…');
  await keepScreenshot(page, 'hands-saving');
  await eventAfter(page, from, (e) => e.type === 'saved', null, 20000);
  await page.locator('#head .save-state', { hasText: /^saved$/ }).waitFor();
  await page.waitForFunction(() => document.getElementById('names-read')?.textContent === '', null, { timeout: 30000 });
  assert.deepEqual(page.errors, []);
});

// Every control of a panel lies within the panel's box, and nothing lies
// beyond the window's width.
async function outside(page) {
  return page.evaluate(() => {
    const out = [];
    const within = (inner, outer) => inner.left >= outer.left - 0.5 && inner.right <= outer.right + 0.5
      && inner.top >= outer.top - 0.5 && inner.bottom <= outer.bottom + 0.5;
    const panels = [['.head', '.head > *, .head-controls > *, .saving > *'], ['.gear-face', '.knob, .control, .slide, .band, .pilot'],
      ['.scenes-bar', '.footswitch'], ['.frame-head', ':scope > *:not(.visually-hidden)']];
    for (const [panelSelector, controls] of panels) {
      for (const panel of document.querySelectorAll(panelSelector)) {
        const box = panel.getBoundingClientRect();
        if (box.width === 0) continue;
        for (const control of panel.querySelectorAll(controls)) {
          const r = control.getBoundingClientRect();
          if (r.width === 0 || within(r, box)) continue;
          out.push(`${panelSelector} ${control.className || control.tagName}: ${Math.round(r.left)}..${Math.round(r.right)} x ${Math.round(r.top)}..${Math.round(r.bottom)} in ${Math.round(box.left)}..${Math.round(box.right)} x ${Math.round(box.top)}..${Math.round(box.bottom)}`);
        }
      }
    }
    if (document.documentElement.scrollWidth > innerWidth) out.push(`the page is ${document.documentElement.scrollWidth} wide in ${innerWidth}`);
    return out;
  });
}

// The editor of one block, scrolled into view, checked and photographed.
async function look(page, name, block, model) {
  await loadModel(page, block, model);
  await page.mouse.move(1, 1);
  // The editor is drawn again when the pedal's reading of the new model
  // comes; the scroll is made in one step on whichever panel is there.
  await page.evaluate(() => document.querySelector('#params')?.scrollIntoView({ block: 'nearest' }));
  await page.waitForTimeout(100);
  assert.deepEqual(await outside(page), [], `${name}: ${model}`);
  await keepScreenshot(page, name);
}

for (const [width, height] of [[1024, 700], [390, 844]]) {
  test(`at ${width} × ${height} every control lies inside its panel and nothing is cut off`, async () => {
    const page = await open(shared.origin, { width, height });
    await page.locator('.editor-area').evaluate((area) => { area.scrollTop = 0; });
    assert.deepEqual(await outside(page), []);
    await keepScreenshot(page, `hands-${width}-head`);
    for (const button of ['Save', 'TAP']) {
      const box = await page.getByRole('button', { name: button, exact: true }).boundingBox();
      assert.ok(box.x >= 0 && box.x + box.width <= width, `${button} at ${box.x}..${box.x + box.width}`);
    }
    await look(page, `hands-${width}-amp`, 2, 'Voxy 30HW TB');
    await look(page, `hands-${width}-eq`, 5, 'Graphic EQ');
    await look(page, `hands-${width}-pedal`, 6, 'Custom Trem');
    assert.deepEqual(await audit(page), []);

    const toggle = page.getByRole('button', { name: 'Presets list' });
    if (width > 600) {
      assert.equal(await toggle.isVisible(), false);
      assert.equal(await page.locator('#rows').isVisible(), true);
      return;
    }
    // A small screen keeps the list behind its button; it takes the
    // editor's place until a preset is chosen.
    assert.equal(await page.locator('#rows').isVisible(), false);
    await toggle.click();
    assert.equal(await toggle.getAttribute('aria-expanded'), 'true');
    assert.equal(await page.locator('#rows').isVisible(), true);
    assert.equal(await page.locator('#chain').isVisible(), false);
    assert.deepEqual(await outside(page), []);
    assert.deepEqual(await audit(page), []);
    await keepScreenshot(page, `hands-${width}-list`);
    // The models loaded above are not saved: leaving them is asked first.
    await page.locator('#rows .row').nth(4).click();
    const question = page.locator('#ask');
    await question.waitFor({ state: 'visible' });
    await question.getByText('Leave', { exact: true }).click();
    await page.waitForFunction(() => document.querySelector('#head .head-label')?.textContent === 'P02-2');
    assert.deepEqual((await coreLines(page)).filter((l) => l.startsWith('select')), ['select 1 4']);
    assert.equal(await page.locator('#chain').isVisible(), true);
    assert.equal(await toggle.getAttribute('aria-expanded'), 'false');
    // The board scrolls sideways rather than squeezing its tiles.
    const board = await page.locator('#chain .board').evaluate((b) => [b.scrollWidth, b.clientWidth]);
    assert.ok(board[0] > board[1], `the board is ${board[0]} wide in ${board[1]}`);
  });
}

test('the audit finds nothing on the landing page, the views, a menu and a question', async () => {
  const page = await open(shared.origin, { landing: true });
  await page.getByRole('button', { name: 'Open the editor' }).waitFor();
  assert.deepEqual(await audit(page), [], 'landing');
  await page.getByRole('button', { name: 'Open the editor' }).click();
  await ready(page);
  assert.deepEqual(await audit(page), [], 'presets');
  for (const view of ['kju', 'files', 'backup']) {
    await page.locator(`[data-tab=${view}]`).click();
    await page.locator(`main[data-view=${view}] > *`).first().waitFor();
    assert.deepEqual(await audit(page), [], view);
  }
  await page.locator('[data-tab=presets]').click();
  await page.locator('#rows .row').nth(3).click({ button: 'right' });
  await page.locator('.preset-menu').waitFor();
  assert.deepEqual(await audit(page), [], 'menu');
  await page.keyboard.press('Escape');
  await page.getByRole('button', { name: 'Save to…' }).click();
  await page.locator('#ask[open]').waitFor();
  assert.deepEqual(await audit(page), [], 'question');
  await page.keyboard.press('Escape');
  await page.locator('[data-credits]').last().click();
  assert.deepEqual(await audit(page), [], 'credits');
});
