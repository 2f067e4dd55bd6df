import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import {
  openPage, keepScreenshot, foreignLoads, recordGate, gateSeen, statusText, watchPolicy, policyViolations, testRig,
} from './harness.mjs';

const { browser, server } = await testRig(after);

test('with KJU STUDIO the status reads "Simulated · KJU STUDIO 1.1" once the pedal is linked', async () => {
  const { origin } = await server({ kju: true });
  const page = await openPage(browser, origin);
  await watchPolicy(page);
  await page.goto(`${origin}/?sim`);
  await page.locator('#open-editor').waitFor();
  assert.equal(await statusText(page), 'No pedal');
  await keepScreenshot(page, 'landing-simulated');
  const opened = Date.now();
  await page.locator('#open-editor').click();
  await page.locator('#status.linked').waitFor();
  console.log(`simulated pedal with KJU STUDIO: status linked ${Date.now() - opened} ms after "Open the editor"`);
  assert.equal(await statusText(page), 'Simulated · KJU STUDIO 1.1');
  assert.equal(await page.locator('#status .dot').evaluate((dot) => getComputedStyle(dot).backgroundColor), 'rgb(53, 224, 90)');
  await keepScreenshot(page, 'linked-kju');
  assert.deepEqual(foreignLoads(page), []);
  assert.deepEqual(page.errors, []);
  // The dev server's policy, as strict as the shell's, let the editor do all of it.
  assert.deepEqual(await policyViolations(page), []);
  await page.context().close();
});

test('without KJU STUDIO the status reads "Simulated · Ampero Mini"; a named view opens on its tab', async () => {
  const { origin } = await server({ kju: false });
  const page = await openPage(browser, origin);
  await page.goto(`${origin}/?sim&view=kju`);
  await page.locator('#status.linked').waitFor();
  assert.equal(await statusText(page), 'Simulated · Ampero Mini');
  assert.equal(await page.locator('#landing').isVisible(), false);
  assert.equal(await page.locator('[data-tab=kju]').getAttribute('aria-selected'), 'true');
  assert.equal(await page.locator('main[data-view=kju]').isVisible(), true);
  assert.equal(await page.locator('main[data-view=presets]').isVisible(), false);
  await page.locator('[data-tab=presets]').click();
  assert.equal(await page.locator('main[data-view=presets]').isVisible(), true);
  await keepScreenshot(page, 'linked-plain');
  await page.context().close();
});

test('the gate\'s states in order: looking for the pedal, reading the preset, then the editor', async () => {
  const { origin } = await server({ kju: true });
  const page = await openPage(browser, origin);
  await recordGate(page);
  const started = Date.now();
  await page.goto(`${origin}/?sim&view=presets`);
  await page.locator('#status.linked').waitFor();
  const linked = Date.now() - started;
  await page.locator('#desk').waitFor();
  const drawn = Date.now() - started;
  console.log(`from navigation: status linked after ${linked} ms, editor drawn after ${drawn} ms`);
  const seen = await gateSeen(page);
  assert.deepEqual(seen.slice(seen.indexOf('Looking for your pedal…')),
    ['Looking for your pedal…', 'Reading the preset…', 'editor']);
  assert.match(await page.locator('#desk .head-label').textContent(), /^[PF]\d\d-[123]$/);
  assert.ok((await page.locator('#desk .name-field').inputValue()).length > 0);
  assert.equal(await page.locator('#gate').count(), 0);
  await keepScreenshot(page, 'editor');
  await page.context().close();
});

test('a pedal slower than the answer time-out still connects: the clock stands still while a request is out', async () => {
  // Every answer leaves 2.1 s after its request, longer than the 2 s the core
  // waits for one.
  const { origin } = await server({ kju: true, latency: 2100 });
  const page = await openPage(browser, origin);
  await page.goto(`${origin}/?sim&view=presets`);
  await page.locator('#gate h2', { hasText: 'Looking for your pedal…' }).waitFor();
  await keepScreenshot(page, 'gate-looking');
  await page.locator('#status.linked').waitFor({ timeout: 60000 });
  await page.locator('#gate h2', { hasText: 'Reading the preset…' }).waitFor({ timeout: 30000 });
  await keepScreenshot(page, 'gate-reading');
  assert.equal(await page.locator('#gate .problem').count(), 0);
  await page.context().close();
});

test('a silent pedal ends in the gate with the reason and a way to try again', async () => {
  const { origin } = await server({ silent: true });
  const page = await openPage(browser, origin);
  await recordGate(page);
  await page.goto(`${origin}/?sim&view=presets`);
  await page.locator('#status .status-text', { hasText: 'Connecting…' }).waitFor();
  const problem = page.locator('#gate .problem');
  await problem.waitFor({ timeout: 15000 });
  assert.equal(await problem.textContent(), 'the pedal did not answer (identification)');
  assert.equal(await page.locator('#gate h2').textContent(), 'Connect your Ampero Mini');
  assert.equal(await statusText(page), 'No pedal');
  assert.equal(await page.locator('#connect').textContent(), 'Connect');
  await keepScreenshot(page, 'gate-silent');
  // Trying again looks for the pedal afresh, without the old reason.
  await page.locator('#connect').click();
  await page.locator('#gate h2', { hasText: 'Looking for your pedal…' }).waitFor();
  assert.equal(await page.locator('#gate .problem').count(), 0);
  const seen = await gateSeen(page);
  assert.deepEqual(seen.slice(seen.indexOf('Looking for your pedal…')),
    ['Looking for your pedal…', 'Connect your Ampero Mini', 'Looking for your pedal…']);
  await page.context().close();
});

test('Control-S saves only when there is a preset, and leaving with changes asks first', async () => {
  const { origin } = await server({ kju: true });
  const page = await openPage(browser, origin);
  await page.goto(`${origin}/?sim`);
  await page.locator('#open-editor').waitFor();
  await page.evaluate(async () => {
    window.__saves = 0;
    (await import('/app.js')).ACTIONS.save = () => { window.__saves += 1; };
  });
  await page.keyboard.press('Control+s');
  assert.equal(await page.evaluate(() => window.__saves), 0, 'no preset yet');
  await page.locator('#open-editor').click();
  await page.locator('#desk').waitFor();
  await page.keyboard.press('Control+s');
  assert.equal(await page.evaluate(() => window.__saves), 1);

  const asked = [];
  page.on('dialog', (dialog) => {
    asked.push(dialog.type());
    dialog.dismiss();
  });
  await page.evaluate(async () => { (await import('/model/state.js')).S.dirty = true; });
  await page.close({ runBeforeUnload: true });
  await new Promise((r) => setTimeout(r, 500));
  assert.deepEqual(asked, ['beforeunload']);
  await page.context().close();
});
