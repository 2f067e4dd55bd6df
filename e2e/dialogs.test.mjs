import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { openPage, keepScreenshot, testRig } from './harness.mjs';

const rig = await testRig(after);
const { browser } = rig;
const server = await rig.server();

// Asks from inside the page and leaves the answer in window.__answer.
const asking = (page, withField) => page.evaluate(async (withField) => {
  const { ask } = await import('/controls/dialogs.js');
  window.__answer = 'pending';
  const field = withField ? Object.assign(document.createElement('input'), { type: 'text', value: 'My tone' }) : null;
  window.__field = field;
  ask('Replace <b>P01-1</b>?', 'Its sound is lost: <i>Clean</i>.', 'Replace', field).then((yes) => { window.__answer = yes; });
}, withField);
const answer = (page) => page.waitForFunction(() => window.__answer !== 'pending').then(() => page.evaluate(() => window.__answer));

test('the confirmation answers yes only through its own button', async () => {
  const page = await openPage(browser, server.origin);
  await page.goto(`${server.origin}/`);
  await page.locator('#landing').waitFor({ state: 'visible' });
  const dialog = page.locator('#ask');

  await asking(page, false);
  await dialog.waitFor({ state: 'visible' });
  assert.equal(await dialog.locator('h2').textContent(), 'Replace <b>P01-1</b>?');
  assert.equal(await dialog.locator('p').textContent(), 'Its sound is lost: <i>Clean</i>.');
  assert.equal(await dialog.locator('b, i').count(), 0);
  assert.deepEqual(await dialog.locator('.dialog-buttons button').allTextContents(), ['Cancel', 'Replace']);
  await keepScreenshot(page, 'ask');
  await dialog.getByText('Replace', { exact: true }).click();
  assert.equal(await answer(page), true);

  await asking(page, false);
  await dialog.getByText('Cancel', { exact: true }).click();
  assert.equal(await answer(page), false);

  await asking(page, false);
  await dialog.waitFor({ state: 'visible' });
  await page.keyboard.press('Escape');
  assert.equal(await answer(page), false);

  // Enter in the text field confirms, and the caller reads the field after.
  await asking(page, true);
  await dialog.locator('input').fill('Lead tone');
  await dialog.locator('input').press('Enter');
  assert.equal(await answer(page), true);
  assert.equal(await page.evaluate(() => window.__field.value), 'Lead tone');
  assert.equal(await dialog.isVisible(), false);

  // A second question while one is open answers the first no and stays open.
  const answers = await page.evaluate(async () => {
    const { ask } = await import('/controls/dialogs.js');
    const first = ask('First', 'one', 'Yes');
    const second = ask('Second', 'two', 'Do it');
    const firstAnswer = await first;
    await new Promise((r) => setTimeout(r, 50));
    const stillOpen = document.getElementById('ask').open;
    document.querySelector('#ask .btn.gold').click();
    return [firstAnswer, stillOpen, await second];
  });
  assert.deepEqual(answers, [false, true, true]);
  await page.context().close();
});

test('short messages stay 4.5 s, errors 9 s with a red border, and a new one restarts the time', async () => {
  const page = await openPage(browser, server.origin);
  await page.clock.install();
  await page.goto(`${server.origin}/`);
  await page.locator('#landing').waitFor({ state: 'visible' });
  // From here the page's time moves only when the test moves it, however
  // slowly a busy machine runs the steps between.
  await page.clock.pauseAt(Date.now() + 1000);
  const box = page.locator('#toast');
  const shown = () => box.evaluate((element) => element.classList.contains('shown'));
  await page.evaluate(async () => (await import('/controls/dialogs.js')).toast('Saved to <b>P01-1</b>'));
  assert.equal(await box.textContent(), 'Saved to <b>P01-1</b>');
  assert.equal(await box.getAttribute('role'), 'status');
  await page.clock.runFor(3000);
  await page.evaluate(async () => (await import('/controls/dialogs.js')).toast('Read back differently', true));
  assert.match(await box.getAttribute('class'), /error/);
  assert.equal(await box.evaluate((element) => getComputedStyle(element).borderTopColor), 'rgb(229, 57, 53)');
  assert.equal(await box.evaluate((element) => getComputedStyle(element).pointerEvents), 'none');
  await page.clock.runFor(8800);
  assert.equal(await shown(), true);
  await page.clock.runFor(400);
  assert.equal(await shown(), false);
  await page.evaluate(async () => (await import('/controls/dialogs.js')).toast('Effect list loaded'));
  assert.doesNotMatch(await box.getAttribute('class'), /error/);
  await page.clock.runFor(4300);
  assert.equal(await shown(), true);
  await page.clock.runFor(400);
  assert.equal(await shown(), false);
  await page.context().close();
});
