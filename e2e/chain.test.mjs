import { test, after, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import {
  openBoard, keepScreenshot, audit, benchmark, median,
  linesSent, pedalPreset, testRig,
} from './harness.mjs';

const BLOCKS = ['FX1', 'FX2', 'AMP', 'NR', 'CAB', 'EQ', 'FX3', 'DLY', 'RVB'];
const DLY = 7;
const FX1 = 0;
const RVB = 8;
const CAB = 4;

const { browser, server } = await testRig(after);
const shared = await server({});
const pages = [];
afterEach(async () => {
  while (pages.length) await pages.pop().context().close().catch(() => {});
});

// Every page is closed when its test ends, passed or failed: the simulated
// pedal talks to one editor at a time.
async function editor(origin = shared.origin) {
  while (pages.length) await pages.pop().context().close().catch(() => {});
  const page = await openBoard(browser, origin);
  pages.push(page);
  return page;
}

const shownOrder = (page) => page.locator('#chain .tile').evaluateAll((tiles) => tiles.map((t) => Number(t.dataset.block)));
const tile = (page, block) => page.locator(`#chain .tile[data-block="${block}"]`);
const inPage = (page, fn, arg) => page.evaluate(fn, arg);
const screenPreset = (page) => inPage(page, async () => (await import('./model/state.js')).S.preset);

async function selectBlock(page, block) {
  await tile(page, block).locator('.tile-face').click();
  await page.locator('#block-title').filter({ hasText: `${BLOCKS[block]} · ` }).waitFor();
}

// Loads a model into a block through the picker, as the player would.
async function loadModel(page, block, name) {
  await selectBlock(page, block);
  const [from, sentFrom] = await page.evaluate(() => [window.__events.length, window.__lines.length]);
  await page.locator('#change-model').click();
  await page.locator('#picker .picker-search').fill(name);
  await page.locator('#picker .model-card:not([hidden])')
    .filter({ has: page.locator('.card-name', { hasText: new RegExp(`^${name}$`) }) }).first().click();
  await page.locator('#block-title').filter({ hasText: `${BLOCKS[block]} · ${name}` }).waitFor();
  // The pedal reads its preset back after a model change, and a reading that
  // was under way still shows the old model: wait for the new reading.
  await page.waitForFunction(({ b, from, sentFrom }) => {
    const line = window.__lines.slice(sentFrom).findLast((l) => l.startsWith(`model ${b} `));
    if (!line) return true;
    const code = Number(line.split(' ')[2]);
    return window.__events.slice(from).some((e) => e.type === 'current' && e.preset.blocks[b].model === code);
  }, { b: block, from, sentFrom });
}

// A tile dragged onto another with the mouse, as a person drags it: the
// browser makes the drag's events and decides whether the drop is taken.
async function dragTile(page, from, to) {
  await tile(page, from).locator('.tile-block').dragTo(tile(page, to).locator('.tile-block'));
}

const knobNamed = (page, name) => page.locator('#params .knob').filter({ has: page.locator('.name', { hasText: new RegExp(`^${name}$`, 'i') }) }).first();

test('the board shows the nine blocks in chain order; dragging one onto another moves it there, once', async () => {
  const page = await editor();
  const before = await shownOrder(page);
  const chain = (await screenPreset(page)).chain;
  assert.deepEqual(before, chain ?? [0, 1, 2, 3, 4, 5, 6, 7, 8]);
  assert.deepEqual([...before].sort(), [0, 1, 2, 3, 4, 5, 6, 7, 8]);
  for (const block of before) {
    const hint = await tile(page, block).locator('.tile-face').getAttribute('title');
    assert.match(hint, new RegExp(`^${BLOCKS[block]} · .+`));
  }
  await keepScreenshot(page, 'chain-board');
  assert.deepEqual(await audit(page), []);

  // RVB dropped on FX1 takes FX1's place; the blocks between move along.
  const [first, last] = [FX1, RVB];
  await dragTile(page, last, first);
  const expected = before.filter((b) => b !== last);
  expected.splice(before.indexOf(first), 0, last);
  assert.deepEqual(await shownOrder(page), expected);
  assert.deepEqual(await linesSent(page), [`chain 1 0 ${expected.join(' ')}`]);
  assert.ok((await tile(page, last).getAttribute('class')).includes('selected'), 'the moved block is selected');
  assert.match(await page.locator('#block-title').textContent(), new RegExp(`^${BLOCKS[last]} · `));
  assert.deepEqual((await pedalPreset(page)).chain, expected);

  // A drop onto its own tile does nothing.
  await dragTile(page, last, last);
  assert.deepEqual(await linesSent(page), []);
  await page.context().close();
});

test('a drop of anything but "block <n>" on a tile moves nothing', async () => {
  const page = await editor();
  const before = await shownOrder(page);
  // Dispatched: these texts come from outside the page (another program's
  // drag), which the pointer inside the page cannot make.
  for (const text of ['hello', 'block 9', 'block 1 2', ' block 1', 'block -1']) {
    const transfer = await page.evaluateHandle((t) => {
      const data = new DataTransfer();
      data.setData('text/plain', t);
      return data;
    }, text);
    await tile(page, before[3]).dispatchEvent('drop', { dataTransfer: transfer });
  }
  assert.deepEqual(await shownOrder(page), before);
  assert.deepEqual(await linesSent(page), []);
  await page.context().close();
});

test('Left and Right move the focused block one place; the focus stays on it; the ends do not move', async () => {
  const page = await editor();
  const before = await shownOrder(page);
  await tile(page, before[1]).locator('.tile-face').focus();
  await page.keyboard.press('ArrowLeft');
  const swapped = [before[1], before[0], ...before.slice(2)];
  assert.deepEqual(await shownOrder(page), swapped);
  assert.equal(await page.evaluate(() => document.activeElement.closest('.tile')?.dataset.block), String(before[1]));
  // Once more: it is first now, so nothing happens.
  await page.keyboard.press('ArrowLeft');
  await page.keyboard.press('ArrowRight');
  const right = [swapped[1], swapped[0], ...swapped.slice(2)];
  assert.deepEqual(await shownOrder(page), right);
  await tile(page, right[8]).locator('.tile-face').focus();
  await page.keyboard.press('ArrowRight');
  assert.deepEqual(await linesSent(page), [`chain 1 0 ${swapped.join(' ')}`, `chain 1 0 ${right.join(' ')}`]);
  assert.deepEqual((await pedalPreset(page)).chain, right);

  // Enter selects.
  await tile(page, right[4]).locator('.tile-face').focus();
  await page.keyboard.press('Enter');
  assert.match(await page.locator('#block-title').textContent(), new RegExp(`^${BLOCKS[right[4]]} · `));
  await page.context().close();
});

test('the footswitch switches its block without selecting it, and the pedal follows', async () => {
  const page = await editor();
  await selectBlock(page, 2);
  const was = (await screenPreset(page)).blocks[DLY].on;
  // A toggle button: named for what it is, pressed while the block is on.
  const button = page.getByRole('button', { name: 'DLY footswitch', exact: true });
  assert.equal(await button.getAttribute('aria-pressed'), String(was));
  assert.equal(await button.getAttribute('title'), was ? 'Switch off' : 'Switch on');
  await button.click();
  assert.equal(await button.getAttribute('aria-pressed'), String(!was));
  assert.deepEqual(await linesSent(page), [`power 7 ${was ? 0 : 1}`]);
  assert.equal((await tile(page, DLY).getAttribute('class')).includes('off'), was);
  assert.equal(await tile(page, DLY).locator('.tile-switch').getAttribute('title'), was ? 'Switch on' : 'Switch off');
  assert.match(await page.locator('#block-title').textContent(), /^AMP · /, 'the selection stays');
  assert.equal((await pedalPreset(page)).blocks[DLY].on, !was);
  assert.equal(await page.locator('#head .name-field, #head').first().isVisible(), true);
  await page.context().close();
});

test('a knob sets its parameter by wheel, keys, drag and typing, and the pedal takes each value', async () => {
  const page = await editor();
  await loadModel(page, DLY, 'Sweetie');
  const [{ code }] = await inPage(page, async () => {
    const { S } = await import('./model/state.js');
    return S.catalog[7].filter((m) => m.name === 'Sweetie');
  });
  await linesSent(page);
  const feedback = knobNamed(page, 'Feedback');
  const value = async () => (await screenPreset(page)).blocks[DLY].params[1];
  const start = await value();

  let box = await feedback.locator('.dial').boundingBox();
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  await page.mouse.wheel(0, -100);
  await page.waitForFunction(() => window.__lines.length > 0);
  assert.deepEqual(await linesSent(page), [`param 7 ${code} 1 ${start + 1}`]);

  await feedback.locator('[role="slider"]').focus();
  for (let i = 0; i < 3; i += 1) await page.keyboard.press('ArrowUp');
  await page.keyboard.press('PageDown');
  await page.waitForTimeout(50);
  assert.equal(await value(), start + 1 + 3 - 10);
  assert.equal((await pedalPreset(page)).blocks[DLY].params[1], start - 6);
  assert.equal((await linesSent(page)).at(-1), `param 7 ${code} 1 ${start - 6}`);

  // A drag of 80 pixels up moves half the span (0 to 100).
  // The head may have grown a line since (the preset is changed now).
  box = await feedback.locator('.dial').boundingBox();
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  await page.mouse.down();
  const frames = await inPage(page, () => {
    window.__frames = 0;
    const count = () => {
      window.__frames += 1;
      window.__counting = requestAnimationFrame(count);
    };
    window.__counting = requestAnimationFrame(count);
  });
  void frames;
  for (let dy = 4; dy <= 80; dy += 4) await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2 - dy);
  await page.mouse.up();
  await page.waitForTimeout(80);
  const dragLines = await linesSent(page);
  const counted = await inPage(page, () => {
    cancelAnimationFrame(window.__counting);
    return window.__frames;
  });
  const dragged = Math.min(100, start - 6 + 50);
  assert.equal(dragLines.at(-1), `param 7 ${code} 1 ${dragged}`, 'the last value always leaves');
  assert.ok(dragLines.length <= counted + 1, `${dragLines.length} lines in ${counted} frames`);
  assert.equal((await pedalPreset(page)).blocks[DLY].params[1], dragged);

  // Typing: the number becomes a field; Enter takes the value.
  const number = feedback.locator('.num');
  const place = await number.boundingBox();
  await page.mouse.dblclick(place.x + place.width / 2, place.y + place.height / 2);
  const field = feedback.locator('input');
  await field.fill('42');
  await field.press('Enter');
  assert.equal((await pedalPreset(page)).blocks[DLY].params[1], 42);
  assert.equal(await feedback.locator('.num').textContent(), '42');
  await page.context().close();
});

test('an amplifier knob prints its own shown range; Home and End take it to its ends', async () => {
  const page = await editor();
  await loadModel(page, 2, 'Ampage Flip');
  const code = await inPage(page, async () => (await import('./model/state.js')).S.catalog[2].find((m) => m.name === 'Ampage Flip').code);
  await linesSent(page);
  // A bass amplifier's Bass runs -12 to 12: its 0 stands at the top, where
  // the pointer of a 0.0 points, not at the 5 of a 0 to 10 scale.
  const bass = knobNamed(page, 'Bass');
  assert.deepEqual(await bass.locator('.amp-scale text').allTextContents(), ['-12', '-9', '-6', '-3', '0', '3', '6', '9', '12']);
  const zero = bass.locator('.amp-scale text').nth(4);
  assert.equal(await zero.getAttribute('x'), '50');
  assert.deepEqual(await knobNamed(page, 'Gain').locator('.amp-scale text').allTextContents(),
    ['0', '1', '2', '3', '4', '5', '6', '7', '8', '9', '10']);

  await bass.locator('.dial').click();
  // Edits of one value close together leave as one line, the last: each
  // key's line is taken before the next key.
  await page.keyboard.press('Home');
  assert.equal(await bass.locator('.num').textContent(), '-12.0');
  assert.deepEqual(await linesSent(page), [`param 2 ${code} 1 0`]);
  await page.keyboard.press('End');
  assert.equal(await bass.locator('.num').textContent(), '12.0');
  assert.equal(await bass.locator('.pointer').getAttribute('transform'), 'rotate(135.22 50 50)');
  assert.deepEqual(await linesSent(page), [`param 2 ${code} 1 48`]);
  assert.equal((await pedalPreset(page)).blocks[2].params[1], 48);
  await keepScreenshot(page, 'amp-bass-scale');
});

test('Sync on puts the time on a quarter note and off brings the player\'s own time back', async () => {
  const page = await editor();
  await loadModel(page, DLY, 'Sweetie');
  const time = knobNamed(page, 'Time');
  const place = await time.locator('.num').boundingBox();
  await page.mouse.dblclick(place.x + place.width / 2, place.y + place.height / 2);
  await time.locator('input').fill('1234');
  await time.locator('input').press('Enter');
  await linesSent(page);

  const sync = page.locator('#params .toggle[aria-label="Sync"]');
  await sync.click();
  assert.equal(await page.locator('#params .toggle[aria-label="Sync"]').getAttribute('aria-pressed'), 'true');
  let pedal = await pedalPreset(page);
  assert.deepEqual([pedal.blocks[DLY].params[3], pedal.blocks[DLY].params[0]], [1, 1592]);
  assert.equal(await knobNamed(page, 'Time').locator('.num').textContent(), '1/4');
  await keepScreenshot(page, 'editor-delay-synced');

  // One step up over the notes is 1/4D, stored as 5 × 398.
  await knobNamed(page, 'Time').locator('[role="slider"]').focus();
  await page.keyboard.press('ArrowUp');
  assert.equal((await pedalPreset(page)).blocks[DLY].params[0], 1990);

  await page.locator('#params .toggle[aria-label="Sync"]').click();
  pedal = await pedalPreset(page);
  assert.deepEqual([pedal.blocks[DLY].params[3], pedal.blocks[DLY].params[0]], [0, 1234]);
  assert.equal(await knobNamed(page, 'Time').locator('.num').textContent(), '1234');
  assert.deepEqual(await audit(page), []);
  await page.context().close();
});

test('choosing another model in the picker loads it with its defaults, and the editor follows', async () => {
  const page = await editor();
  await selectBlock(page, DLY);
  await page.locator('#change-model').click();
  const picker = page.locator('#picker');
  await picker.waitFor();
  assert.equal(await picker.locator('h2').textContent(), 'DLY');
  assert.equal(await picker.locator('.picker-search').getAttribute('placeholder'), 'Search by name or by the real gear');
  assert.equal(await picker.locator('.model-card.current').count(), 1);
  await keepScreenshot(page, 'picker');
  assert.deepEqual(await audit(page), []);

  // The search looks in names, the real gear and the family name.
  const catalog = await inPage(page, async () => (await import('./model/state.js')).S.catalog[7]);
  await picker.locator('.picker-search').fill('ECHO');
  const shown = await picker.locator('.model-card:not([hidden]) .card-name').allTextContents();
  assert.ok(shown.length > 0 && shown.length < catalog.length, `${shown.length} of ${catalog.length}`);
  await picker.locator('.picker-search').fill('delay');
  assert.equal(await picker.locator('.model-card:not([hidden])').count(), catalog.length, 'every delay is of the Delay family');

  const loaded = (await screenPreset(page)).blocks[DLY].model;
  const other = catalog.find((m) => m.code !== loaded && m.params.length > 2);
  await picker.locator(`.model-card[data-code="${other.code}"]`).click();
  assert.equal(await picker.isVisible(), false);
  assert.equal(await page.locator('#block-title').textContent(), `DLY · ${other.name}`);
  assert.deepEqual(await linesSent(page), [`model 7 ${other.code}`]);
  const pedal = await pedalPreset(page);
  assert.equal(pedal.blocks[DLY].model, other.code);
  for (const param of other.params) assert.equal(pedal.blocks[DLY].params[param.i], param.def, param.name);
  assert.equal(await tile(page, DLY).locator('.tile-name').textContent(), other.name);

  // Choosing the loaded model changes nothing.
  await page.locator('#change-model').click();
  await picker.locator('.model-card.current').click();
  assert.deepEqual(await linesSent(page), []);
  await page.context().close();
});

test('a value set at once after a model change still reaches the pedal', async () => {
  const page = await editor();
  await selectBlock(page, DLY);
  await page.locator('#change-model').click();
  const loaded = (await screenPreset(page)).blocks[DLY].model;
  const card = page.locator('#picker .model-card:not(.current)').first();
  const code = Number(await card.getAttribute('data-code'));
  await card.click();
  // No waiting for the pedal's reading of the new model.
  const knob = page.locator('#params .knob [role="slider"]').first();
  await knob.focus();
  await page.keyboard.press('PageUp');
  const lines = await linesSent(page);
  assert.equal(lines[0], `model 7 ${code}`);
  assert.match(lines.at(-1), new RegExp(`^param 7 ${code} \\d+ `));
  const pedal = await pedalPreset(page);
  assert.notEqual(code, loaded);
  assert.equal(pedal.blocks[DLY].model, code);
  const index = Number(lines.at(-1).split(' ')[3]);
  assert.equal(pedal.blocks[DLY].params[index], Number(lines.at(-1).split(' ')[4]));
});

test('the cabinet screen sends the microphone; an empty IR slot is "Empty slot <n>" and is not offered', async () => {
  const page = await editor();
  await loadModel(page, CAB, 'UK Lead 4x12');
  await linesSent(page);
  const code = (await screenPreset(page)).blocks[CAB].model;
  const list = page.locator('#params .cab-mic-list');
  const choices = await list.locator('option').allTextContents();
  const ribbon = choices.findIndex((text) => /121/.test(text));
  await list.selectOption(String(ribbon));
  assert.deepEqual(await linesSent(page), [`param 4 ${code} 0 ${ribbon}`]);
  assert.equal((await pedalPreset(page)).blocks[CAB].params[0], ribbon);
  await keepScreenshot(page, 'editor-cabinet');
  assert.deepEqual(await audit(page), []);

  // Slot 6 emptied on the pedal, then loaded into the CAB block.
  await inPage(page, async () => {
    const { send } = await import('./link/connection.js');
    send('filedel ir 5');
  });
  await page.waitForFunction(() => window.__events.some((e) => e.type === 'userNames' && !e.ir[5]));
  await inPage(page, async () => {
    const { send } = await import('./link/connection.js');
    send('model 4 149');
  });
  await page.waitForFunction(() => window.__events.some((e) => e.type === 'current' && e.preset.blocks[4].model === 149));
  await selectBlock(page, CAB);
  assert.equal(await tile(page, CAB).locator('.tile-name').textContent(), 'Empty slot 6');
  assert.equal(await page.locator('#block-title').textContent(), 'CAB · Empty slot 6');
  assert.equal(await page.locator('.gear .family').textContent(), 'YOUR IR');
  await page.locator('#change-model').click();
  assert.equal(await page.locator('#picker .model-card[data-code="149"]').count(), 0);
  assert.equal(await page.locator('#picker .model-card[data-code="144"]').count(), 1, 'a slot that holds a file is offered');
  await page.locator('#picker-close').click();
  await keepScreenshot(page, 'editor-empty-ir');
  await page.context().close();
});

test('one editor of each kind: pedal face, amplifier panel, dense and plain equaliser, cabinet', async () => {
  const page = await editor();
  const kinds = [
    [0, 'Green Drive', 'editor-pedal', '.pedal-face'],
    [2, 'Black Twin', 'editor-amp', '.amp-panel'],
    [5, 'Graphic EQ', 'editor-eq-dense', '.eq-row.dense'],
    [5, 'Guitar EQ 1', 'editor-eq', '.eq-row:not(.dense)'],
    [3, 'Smart Gate', 'editor-gate', '.pedal-face'],
    [8, 'Hall', 'editor-reverb', '.pedal-face'],
    [4, 'Bad Kitty 1x12', 'editor-cabinet-kitty', '.cabsim'],
  ];
  for (const [block, name, shot, face] of kinds) {
    await loadModel(page, block, name);
    assert.equal(await page.locator(`#params ${face}`).count() > 0, true, `${name} gets ${face}`);
    await keepScreenshot(page, shot);
    assert.deepEqual(await audit(page), [], name);
  }
  // A dense equaliser keeps every band on one row.
  await loadModel(page, 5, 'Graphic EQ');
  const tops = await page.locator('#params .eq-band').evaluateAll((bands) => bands.map((b) => Math.round(b.getBoundingClientRect().top)));
  assert.ok(tops.length >= 12 && new Set(tops).size === 1, `${tops.length} bands on ${new Set(tops).size} rows`);
  await page.context().close();
});

test('a model the catalog does not know is "#<code>" with no parameters, in its block\'s family and paint', async () => {
  const page = await editor();
  await inPage(page, async () => {
    const { S } = await import('./model/state.js');
    const { draw } = await import('./model/draw.js');
    S.preset.blocks[2].model = 9999;
    S.block = 2;
    draw('chain', 'editor');
  });
  assert.equal(await tile(page, 2).locator('.tile-name').textContent(), '#9999');
  assert.equal(await page.locator('#block-title').textContent(), 'AMP · #9999');
  assert.equal(await page.locator('.gear .family').textContent(), 'CRUNCH AMP');
  assert.equal(await page.locator('#params .knob').count(), 0);
  assert.match(await tile(page, 2).getAttribute('style'), /--paint:#b88a2e/);
  await page.context().close();
});

test('names from the catalog and the player\'s files reach the page as text', async () => {
  const page = await editor();
  const hostile = '<img src=x onerror="window.__owned=1">';
  await inPage(page, async (name) => {
    const { S } = await import('./model/state.js');
    const { draw } = await import('./model/draw.js');
    S.user = { ...S.user, ir: S.user.ir.map(() => name) };
    S.preset.blocks[4].model = 144;
    S.catalog[7][0].params[0].name = name;
    S.block = 4;
    draw('chain', 'editor');
  }, hostile);
  assert.equal(await tile(page, CAB).locator('.tile-name').textContent(), hostile);
  assert.equal(await page.locator('#block-title').textContent(), `CAB · ${hostile}`);
  assert.equal(await page.locator('#chain img, #editor img').count(), 0);
  assert.equal(await page.evaluate(() => window.__owned), undefined);
  await page.context().close();
});

test('a parameter changed on the pedal shows after its refresh, and a knob held meanwhile is left alone', async () => {
  const page = await editor();
  await loadModel(page, DLY, 'Sweetie');
  const code = (await screenPreset(page)).blocks[DLY].model;
  const mix = knobNamed(page, 'Mix');
  const before = await mix.locator('[role="slider"]').getAttribute('aria-valuetext');
  const changed = before === '77' ? 78 : 77;
  await page.evaluate(() => {
    window.__held = document.querySelector('#params .knob');
  });
  const box = await knobNamed(page, 'Time').locator('.dial').boundingBox();
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  await page.mouse.down();
  // The pedal's own change: its current preset takes a new Mix, and the
  // core hears of it from a frame nobody asked for.
  const arrived = await page.evaluate(async ({ code, changed }) => {
    const { core, session } = await import('./link/connection.js');
    const from = window.__events.length;
    const sent = performance.now();
    core.command(`param 7 ${code} 2 ${changed}`);
    core.midiIn(Uint8Array.of(0xf0, 0x21, 0x25, 0x7f, 0x4d, 0x50, 0x2d, 0x32, 0x12, 0, 0, 0, 0, 0xf7));
    session.pump();
    for (;;) {
      const event = window.__events.slice(from).find((e) => e.type === 'current' && e.preset.blocks[7].params[2] === changed);
      if (event) return performance.now() - sent;
      await new Promise((r) => setTimeout(r, 10));
    }
  }, { code, changed });
  console.log(`the pedal's change reached the screens ${arrived.toFixed(0)} ms after its frame`);
  assert.equal(await page.evaluate(() => window.__held.isConnected), true, 'the held knob was not replaced');
  assert.equal(await mix.locator('[role="slider"]').getAttribute('aria-valuetext'), before, 'nothing is redrawn while a knob is held');
  await page.mouse.up();
  await page.waitForFunction((v) => [...document.querySelectorAll('#params .knob')]
    .some((k) => k.querySelector('.name')?.textContent.toLowerCase() === 'mix'
      && k.querySelector('[role="slider"]').getAttribute('aria-valuetext') === String(v)), changed);
  await page.context().close();
});

test('benchmark: a whole board redraw, a block editor redraw and the wheel to its line', async () => {
  const page = await editor();
  await selectBlock(page, 2);
  const cold = await page.evaluate(async () => {
    const { art } = await import('./gear/drawings.js');
    const { S } = await import('./model/state.js');
    const { describe } = await import('./model/blocks.js');
    const t = performance.now();
    S.preset.blocks.forEach((values, block) => {
      const about = describe(block, S.catalog[block].find((m) => m.code === values.model) ?? { code: values.model, name: `#${values.model}`, params: [] });
      art(about.kind, about.name, about.slot, about.labels);
    });
    return performance.now() - t;
  });
  benchmark('nine drawings made afresh by the engine', `${cold.toFixed(2)} ms`);
  const times = await page.evaluate(async () => {
    const { drawChain } = await import('./views/chain.js');
    const { drawEditor } = await import('./views/editor.js');
    const board = [];
    const block = [];
    for (let i = 0; i < 50; i += 1) {
      document.querySelector('#chain').replaceChildren();
      let t = performance.now();
      drawChain();
      board.push(performance.now() - t);
      document.querySelector('#editor').replaceChildren();
      t = performance.now();
      drawEditor();
      block.push(performance.now() - t);
    }
    return { board, block };
  });
  // The board reuses the drawings it already placed, as it does in use; the
  // figure above is what the nine cost when a preset brings new models.
  benchmark('chain board redraw (nine tiles, drawings reused), median of 50', `${median(times.board).toFixed(2)} ms`, 'under 8 ms');
  benchmark('block editor redraw, median of 50', `${median(times.block).toFixed(2)} ms`, 'under 4 ms');

  const waits = [];
  for (let i = 0; i < 10; i += 1) {
    const knob = page.locator('#params .knob').first();
    const box = await knob.locator('.dial').boundingBox();
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    await page.evaluate(() => {
      window.__wheelAt = null;
      window.__lineAt = null;
      document.querySelector('#params .knob').addEventListener('wheel', () => { window.__wheelAt ??= performance.now(); }, { capture: true, once: true });
      const { __lines } = window;
      const push = __lines.push.bind(__lines);
      __lines.push = (line) => {
        window.__lineAt ??= performance.now();
        return push(line);
      };
    });
    await page.mouse.wheel(0, i % 2 ? 100 : -100);
    await page.waitForFunction(() => window.__lineAt !== null);
    waits.push(await page.evaluate(() => window.__lineAt - window.__wheelAt));
    await page.waitForTimeout(30);
  }
  const frame = await page.evaluate(() => new Promise((r) => requestAnimationFrame((a) => requestAnimationFrame((b) => r(b - a)))));
  benchmark('first wheel step to its "param" line, median of 10', `${median(waits).toFixed(2)} ms (one frame here is ${frame.toFixed(1)} ms)`, 'one animation frame at most');
  await page.context().close();
});
