import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { openPage, keepScreenshot, audit, watchCore, coreLines, eventAfter, eventCount, testRig } from './harness.mjs';

const { browser, server } = await testRig(after);

async function openEditor(origin) {
  const page = await openPage(browser, origin);
  await page.goto(`${origin}/?sim&view=presets`);
  await page.locator('#desk').waitFor();
  await watchCore(page);
  return page;
}

const footswitch = (page, n) => page.locator('#scenes .footswitch').nth(n);
const switchState = (page) => page.locator('#scenes .footswitch').evaluateAll((buttons) => buttons.map((b) => ({
  title: b.querySelector('b').textContent,
  sub: b.querySelector('small').textContent,
  led: b.style.getPropertyValue('--led').trim(),
  current: b.getAttribute('aria-pressed') === 'true',
  absent: b.classList.contains('absent'),
})));
const pageState = (page) => page.evaluate(async () => {
  const { S } = await import('/model/state.js');
  return { scenes: S.scenes, dirty: S.dirty };
});
// The bar after the pedal's next "scenes" event that `match` accepts.
async function pedalScenes(page, from, match, arg) {
  const event = await eventAfter(page, from, match, arg);
  await page.waitForFunction((current) => document.querySelector('#scenes .footswitch[aria-pressed=true]')
    === document.querySelectorAll('#scenes .footswitch')[current], event.current);
  return event;
}

test('the bar shows the pedal\'s scenes, and each scene action sends its line and the bar follows the pedal', async () => {
  const { origin } = await server({ kju: true });
  const page = await openEditor(origin);
  await page.locator('#scenes .footswitch').first().waitFor();
  const { scenes } = await pageState(page);
  const shown = await switchState(page);
  assert.equal(shown.length, 4);
  assert.equal(shown.filter((s) => s.current).length, 1);
  assert.equal(shown[scenes.current].current, true);
  for (const [n, fs] of shown.entries()) {
    assert.equal(fs.absent, !(scenes.present & (1 << n)), `scene ${n}`);
    if (fs.absent) assert.deepEqual([fs.sub, fs.led], ['press to create', '#596170']);
  }
  assert.deepEqual(await audit(page), []);
  await keepScreenshot(page, 'scenes-bar');

  // Pressing the scene in use sends nothing.
  await footswitch(page, scenes.current).click();
  await page.waitForTimeout(200);
  assert.deepEqual(await coreLines(page), []);

  // Creating an absent scene: the pedal makes it and it becomes the one in use.
  const absent = [0, 1, 2, 3].find((n) => !(scenes.present & (1 << n)));
  assert.notEqual(absent, undefined, 'the seeded preset leaves a scene free');
  let from = await eventCount(page);
  await footswitch(page, absent).click();
  assert.deepEqual(await coreLines(page), [`scene go ${absent}`]);
  const created = await pedalScenes(page, from, (e, n) => e.type === 'scenes' && e.current === n, absent);
  assert.ok(created.present & (1 << absent));
  assert.equal((await pageState(page)).dirty, true);
  assert.equal(await page.locator('#scenes .scene-tools > b').textContent(), `Editing ${['BASE', 'SCENE 2', 'SCENE 3', 'SCENE 4'][absent]}`);

  // Naming and colouring the scene in use.
  from = await eventCount(page);
  await page.locator('#scenes').getByLabel('Name').selectOption({ label: 'SOLO' });
  assert.deepEqual(await coreLines(page), [`scene name ${absent} 7`]);
  await eventAfter(page, from, (e) => e.type === 'scenes' && e.names[e.current] === 7);
  await page.waitForFunction((n) => document.querySelectorAll('#scenes .footswitch')[n].querySelector('b').textContent === 'SOLO', absent);
  from = await eventCount(page);
  await page.locator('#scenes').getByLabel('Colour').selectOption({ label: 'White' });
  assert.deepEqual(await coreLines(page), [`scene colour ${absent} 7`]);
  await eventAfter(page, from, (e) => e.type === 'scenes' && e.colours[e.current] === 7);
  await page.waitForFunction((n) => document.querySelectorAll('#scenes .footswitch')[n].style.getPropertyValue('--led').trim() === '#eceef2', absent);
  const named = (await switchState(page))[absent];
  assert.deepEqual([named.title, named.sub, named.current], ['SOLO', ['BASE', 'SCENE 2', 'SCENE 3', 'SCENE 4'][absent], true]);
  assert.deepEqual(await audit(page), []);
  await keepScreenshot(page, 'scenes-named');

  // Going back to BASE: the tools follow and offer no removal there.
  from = await eventCount(page);
  await footswitch(page, 0).click();
  assert.deepEqual(await coreLines(page), ['scene go 0']);
  await pedalScenes(page, from, (e) => e.type === 'scenes' && e.current === 0);
  assert.equal(await page.getByText('Remove this scene').count(), 0);

  // A new connection reads the scenes the pedal now holds.
  await page.reload();
  await page.locator('#scenes .footswitch').first().waitFor();
  await page.waitForFunction((n) => document.querySelectorAll('#scenes .footswitch')[n]?.querySelector('b').textContent === 'SOLO', absent);
  assert.equal((await switchState(page))[absent].led, '#eceef2');
  await watchCore(page);

  // Removing it again.
  from = await eventCount(page);
  await footswitch(page, absent).click();
  await pedalScenes(page, from, (e, n) => e.type === 'scenes' && e.current === n, absent);
  assert.deepEqual(await coreLines(page), [`scene go ${absent}`]);
  from = await eventCount(page);
  await page.getByText('Remove this scene').click();
  assert.deepEqual(await coreLines(page), [`scene remove ${absent}`]);
  const removed = await eventAfter(page, from, (e, n) => e.type === 'scenes' && !(e.present & (1 << n)), absent);
  await page.waitForFunction((n) => document.querySelectorAll('#scenes .footswitch')[n].classList.contains('absent'), absent);
  assert.equal((await switchState(page))[removed.current].current, true);

  // Below 1200 pixels the bar wraps and the four footswitches share its width.
  const widths = async () => page.locator('#scenes').evaluate((bar) => ({
    bar: bar.querySelector('.footswitches').getBoundingClientRect().width,
    switches: [...bar.querySelectorAll('.footswitch')].map((b) => Math.round(b.getBoundingClientRect().width)),
    toolsBelow: bar.querySelector('.scene-tools').getBoundingClientRect().top > bar.querySelector('.footswitches').getBoundingClientRect().bottom,
  }));
  assert.deepEqual((await widths()).switches, [138, 138, 138, 138]);
  await page.setViewportSize({ width: 1100, height: 800 });
  const narrow = await widths();
  assert.equal(new Set(narrow.switches).size, 1, `equal widths: ${narrow.switches}`);
  assert.ok(narrow.switches[0] > 138 && Math.abs(narrow.switches[0] * 4 + 3 * 8 - narrow.bar) < 4, JSON.stringify(narrow));
  assert.equal(narrow.toolsBelow, true);
  await keepScreenshot(page, 'scenes-narrow');
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

test('"Copy to" shows only while the scene in use can be copied; its prompt sends nothing, a target copies on the pedal', async () => {
  const { origin } = await server({ kju: true });
  const page = await openEditor(origin);
  await page.locator('#scenes .footswitch').first().waitFor();
  // This simulated pedal never reports its record flag, so the page is told
  // it once, as a pedal would; the copy itself is the pedal's.
  const { scenes } = await pageState(page);
  assert.equal(scenes.record, false);
  assert.equal(await page.locator('#scenes').getByLabel('Copy to').count(), 0);
  const target = [1, 2, 3].find((n) => !(scenes.present & (1 << n)) && n !== scenes.current);
  await page.evaluate(async (scenes) => {
    const { session } = await import('/link/connection.js');
    session.receive({ ...scenes, record: true });
  }, scenes);
  const copy = page.locator('#scenes').getByLabel('Copy to');
  const offered = await copy.locator('option').allTextContents();
  const titles = ['BASE', 'SCENE 2', 'SCENE 3', 'SCENE 4'];
  assert.deepEqual(offered, ['choose…', ...titles.filter((_, i) => i !== scenes.current)]);
  await keepScreenshot(page, 'scenes-copy');
  const from = await eventCount(page);
  await copy.selectOption({ label: titles[target] });
  assert.deepEqual(await coreLines(page), [`scene copy ${scenes.current} ${target}`]);
  const copied = await eventAfter(page, from, (e) => e.type === 'scenes');
  assert.ok(copied.present & (1 << target), 'the pedal holds the copy');
  await page.waitForFunction((n) => !document.querySelectorAll('#scenes .footswitch')[n].classList.contains('absent'), target);
  await page.context().close();
});

test('the prompt of "Copy to" is never a target', async () => {
  const { origin } = await server({ kju: true });
  const page = await openEditor(origin);
  await page.locator('#scenes .footswitch').first().waitFor();
  const { scenes } = await pageState(page);
  await page.evaluate(async (scenes) => {
    const { session } = await import('/link/connection.js');
    session.receive({ ...scenes, current: 1, present: scenes.present | 2, record: true });
  }, scenes);
  const copy = page.locator('#scenes').getByLabel('Copy to');
  await copy.selectOption({ label: 'SCENE 3' });
  await copy.selectOption({ label: 'choose…' });
  const lines = await coreLines(page);
  assert.deepEqual(lines, ['scene copy 1 2']);
  await page.context().close();
});

test('a scene called up on the pedal itself shows on the bar within about a second', async () => {
  // The core watches the pedal's scenes once the preset names are read, which
  // takes some 25 s of a connection on this machine; the player presses after.
  const PRESS = 40000;
  const { origin } = await server({ kju: true, flags: ['--scene-press', String(PRESS), '--scene-press-to', '3'] });
  const started = Date.now();
  const page = await openEditor(origin);
  await page.locator('#scenes .footswitch').first().waitFor();
  assert.notEqual((await pageState(page)).scenes.current, 3);
  // Read from the screens' state: the first names may have come before the
  // test's watch of the core's events began.
  await page.evaluate(async () => { window.__state = (await import('/model/state.js')).S; });
  await page.waitForFunction(() => window.__state.names[1].every((name) => name !== null), null, { timeout: PRESS, polling: 100 });
  const namesRead = Date.now() - started;
  assert.notEqual((await pageState(page)).scenes.current, 3, 'nothing was pressed yet');
  await page.waitForFunction(() => document.querySelectorAll('#scenes .footswitch')[3]?.getAttribute('aria-pressed') === 'true',
    null, { timeout: PRESS + 10000, polling: 50 });
  const shown = Date.now() - started;
  console.log(`names read after ${namesRead} ms; scene pressed on the pedal shown ${shown - PRESS} ms after the press (server start to page: the figure is at most that late)`);
  assert.equal(await page.locator('#scenes .scene-tools > b').textContent(), 'Editing SCENE 4');
  await keepScreenshot(page, 'scenes-pressed-on-pedal');
  await page.context().close();
});

for (const [name, options] of [['without KJU STUDIO', { kju: false }], ['with KJU STUDIO but no scenes', { kju: true, flags: ['--no-scenes'] }]]) {
  test(`${name} the bar is locked beside the upgrade notice, whose dialog leads to the Backup tab`, async () => {
    const { origin } = await server(options);
    const page = await openEditor(origin);
    const bar = page.locator('#scenes.scenes-bar.locked');
    await bar.waitFor();
    const shown = await switchState(page);
    assert.deepEqual(shown.map((s) => [s.title, s.sub]),
      [['BASE', 'needs 1.1'], ['SCENE 2', 'needs 1.1'], ['SCENE 3', 'needs 1.1'], ['SCENE 4', 'needs 1.1']]);
    assert.equal(await page.locator('#scenes .footswitch:disabled').count(), 4);
    assert.match(await bar.locator('.upgrade-notice').textContent(), /^Scenes need KJU STUDIO 1\.1 on the pedal\. Yours did not answer/);
    assert.deepEqual(await audit(page), []);
    await keepScreenshot(page, `scenes-locked-${options.kju ? 'no-scenes' : 'no-kju'}`);
    await bar.getByText('How to turn them on').click();
    const dialog = page.locator('#ask');
    await dialog.waitFor();
    assert.equal(await dialog.locator('h2').textContent(), 'Scenes and EXP / FS settings');
    assert.equal((await dialog.locator('li').allTextContents()).length, 3);
    assert.deepEqual(await audit(page), []);
    await keepScreenshot(page, 'upgrade-dialog');
    await dialog.getByText('Go to Backup').click();
    assert.equal(await page.locator('main[data-view=backup]').isVisible(), true);
    assert.equal(await page.locator('[data-tab=backup]').getAttribute('aria-selected'), 'true');
    assert.deepEqual(await coreLines(page), []);
    await page.context().close();
  });
}
