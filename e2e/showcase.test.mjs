// The package's two screenshots, taken from the demo pedal as a player first
// sees it: the presets view and the model picker of the amplifier. Each view
// is judged against what the simulated pedal holds before its picture is
// kept, and the picture waits until everything in it is drawn.
import { test, after, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { openPage, keepScreenshot, audit, testRig, MODEL_LIST } from './harness.mjs';

const BLOCKS = ['FX1', 'FX2', 'AMP', 'NR', 'CAB', 'EQ', 'FX3', 'DLY', 'RVB'];
const AMP = 2;

const { browser, server } = await testRig(after);
const demo = await server({ flags: ['--demo'] });
// The simulated pedal talks to one editor at a time: a test that fails
// half-way leaves no page behind for the next.
afterEach(async () => {
  for (const context of browser.contexts()) await context.close();
});

// ---- what the pedal holds, read without the screens ---------------------------

const ENTITIES = { amp: '&', lt: '<', gt: '>', quot: '"', apos: "'" };
const unescape = (text) => text.replace(/&(amp|lt|gt|quot|apos);/g, (_, name) => ENTITIES[name]);

// The model list's names by block name and model code (base plus child index).
function modelNames(xml) {
  const names = {};
  for (const [, block, body] of xml.matchAll(/<Catalog Name="([^"]+)">([\s\S]*?)<\/Catalog>/g)) {
    names[block] = new Map();
    for (const [, base, child, name] of body.matchAll(/<Algorithm BaseIndex="(\d+)" ChildIndex="(\d+)" Name="([^"]*)"/g)) {
      names[block].set(Number(base) + Number(child), unescape(name).trim());
    }
  }
  return names;
}
const MODELS = modelNames(await readFile(MODEL_LIST, 'utf8'));

// The edit buffer's name, chain in signal order and model of each block,
// from its record as the dev server gives it.
async function pedalCurrent() {
  const { bank, patch, record } = await (await fetch(`${demo.origin}/pedal/current`)).json();
  const byte = (i) => parseInt(record.slice(2 * i, 2 * i + 2), 16);
  const pair = (i) => byte(i) * 128 + byte(i + 1);
  let name = '';
  for (let i = 4; i < 24 && byte(i) !== 0; i += 1) name += String.fromCharCode(byte(i));
  const chain = [];
  for (let b = 0; b < 9; b += 1) chain[byte(409 + 2 * b) * 256 + byte(410 + 2 * b)] = b;
  const models = BLOCKS.map((_, b) => pair(95 + 33 * b + 1));
  return { bank, patch, name, chain, models };
}

const label = (bank, patch) => `${bank ? 'P' : 'F'}${String(Math.floor(patch / 3) + 1).padStart(2, '0')}-${(patch % 3) + 1}`;

// ---- waiting for a finished picture --------------------------------------------

// Every typeface loaded and the drawings' lettering in, then two frames so
// the redraw that the lettering asks for has been painted; no message shown.
async function settled(page) {
  await page.waitForFunction(async () => {
    await document.fonts.ready;
    const { lettered } = await import('/gear/art.js');
    return lettered() && [...document.fonts].every((face) => face.status !== 'loading');
  });
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
  await page.locator('#toast.shown').waitFor({ state: 'detached' });
}

// The pointer put down where it hovers nothing: the empty stretch of the
// top bar between the tabs and the credits.
async function pointerAside(page) {
  const tabs = await page.getByRole('tab', { name: 'Backup' }).boundingBox();
  const credits = await page.locator('.credits-link').boundingBox();
  await page.mouse.move((tabs.x + tabs.width + credits.x) / 2, tabs.y + tabs.height / 2);
}

// The editor opened as a player opens it: the address the dev server prints,
// then the landing page's button, pressed with the pointer. Gives the page
// once the user bank's 99 names are all read and the chain is on its board.
async function openEditor() {
  const page = await openPage(browser, demo.origin);
  await page.goto(`${demo.origin}/?sim`);
  await page.locator('#open-editor').waitFor();
  const open = await page.locator('#open-editor').boundingBox();
  await page.mouse.click(open.x + open.width / 2, open.y + open.height / 2);
  await page.waitForFunction(() => {
    const names = [...document.querySelectorAll('#rows .row .row-name')].map((n) => n.textContent);
    return names.length === 99 && names.every((name) => name !== '…' && name !== '')
      && document.getElementById('names-read')?.textContent === '';
  }, null, { timeout: 30000 });
  await page.locator('#chain .tile').nth(8).waitFor();
  await page.locator('#block-title').waitFor();
  return page;
}

test('the demo pedal\'s presets view: 99 named rows, the current preset in the head, its chain as the pedal holds it', async () => {
  const page = await openEditor();
  const rows = page.locator('#rows .row');
  const pedal = await pedalCurrent();
  assert.equal(pedal.bank, 1, 'the demo pedal starts on a user preset');
  assert.equal(await page.locator('#list .bank[aria-pressed=true]').textContent(), 'User');
  const names = await rows.locator('.row-name').allTextContents();
  assert.equal(new Set(names).size, 99, 'the demo presets have names of their own');
  assert.equal(names[pedal.patch], pedal.name);
  assert.equal(await page.locator('#rows .row[aria-current=true] .row-label').textContent(), label(pedal.bank, pedal.patch));
  assert.equal(await page.locator('#head .head-label').textContent(), label(pedal.bank, pedal.patch));
  assert.equal(await page.locator('#head .name-field').inputValue(), pedal.name);
  assert.equal(await page.locator('#head .save-state').textContent(), 'saved');

  // The board in the pedal's chain order, each tile named by the model its
  // block holds: none left to the first model of its list for want of a name.
  assert.deepEqual([...pedal.chain].sort(), [0, 1, 2, 3, 4, 5, 6, 7, 8]);
  const tiles = page.locator('#chain .tile');
  assert.deepEqual(await tiles.evaluateAll((all) => all.map((t) => Number(t.dataset.block))), pedal.chain);
  const shown = await tiles.locator('.tile-name').allTextContents();
  assert.deepEqual(shown, pedal.chain.map((b) => MODELS[BLOCKS[b]].get(pedal.models[b])));
  assert.equal(await tiles.locator('.tile-art svg').count(), 9, 'every tile has its drawing');

  await pointerAside(page);
  await settled(page);
  await keepScreenshot(page, 'showcase-presets');
  assert.deepEqual(await audit(page), []);
  assert.deepEqual(page.errors, []);
});

test('the model picker opened from the amplifier\'s tile lists the amplifiers of the model list, the loaded one marked', async () => {
  const page = await openEditor();
  const pedal = await pedalCurrent();

  await page.locator(`#chain .tile[data-block="${AMP}"] .tile-face`).click();
  const loadedName = MODELS.AMP.get(pedal.models[AMP]);
  await page.locator('#block-title').filter({ hasText: `AMP · ${loadedName}` }).waitFor();
  await page.locator('#change-model').click();
  const picker = page.locator('#picker');
  await picker.waitFor();
  assert.equal(await picker.locator('h2').textContent(), 'AMP');

  // Every amplifier of the list, in its order; the capture slots stand for
  // the player's own files, shown by their file names or left out when empty.
  const cards = await picker.locator('.model-card').evaluateAll((all) => all.map((card) => ({
    code: Number(card.dataset.code), name: card.querySelector('.card-name').textContent,
  })));
  const isClone = (name) => /^Sound Clone \d+$/.test(name);
  const amps = [...MODELS.AMP].filter(([, name]) => !isClone(name));
  assert.deepEqual(cards.filter(({ code }) => !isClone(MODELS.AMP.get(code))).map(({ code, name }) => [code, name]), amps);
  assert.ok(cards.every(({ code }) => MODELS.AMP.has(code)), 'no card from another block');
  assert.deepEqual(await picker.locator('.model-card.current .card-name').allTextContents(), [loadedName]);

  await pointerAside(page);
  await settled(page);
  await keepScreenshot(page, 'showcase-picker');
  assert.deepEqual(await audit(page), []);
  assert.deepEqual(page.errors, []);
});
