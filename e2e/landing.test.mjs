import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { openPage, keepScreenshot, foreignLoads, testRig } from './harness.mjs';

const rig = await testRig(after);
const { browser } = rig;
const server = await rig.server();

test('the landing page shows its two ways in, with every file from its own server', async () => {
  const page = await openPage(browser, server.origin);
  await page.goto(`${server.origin}/`);
  await page.locator('#landing').waitFor({ state: 'visible' });
  assert.equal(await page.title(), 'KJU Studio · Toneloom');
  assert.equal(await page.locator('meta[name=description]').getAttribute('content'),
    'A free editor for the Hotone Ampero Mini, in your browser or on your computer: presets, amps, cabinets, effects, scenes and backups.');
  assert.equal(await page.locator('#landing h1').textContent(), 'Toneloom');
  assert.deepEqual(await page.locator('.choice h2').allTextContents(), ['In your browser', 'On your computer']);
  assert.equal(await page.locator('#open-editor').textContent(), 'Open the editor');
  // Nothing is published on the dev server: every download waits.
  const downloads = page.locator('#downloads button');
  assert.deepEqual(await downloads.allInnerTexts(), ['macOS\ncoming soon', 'Windows\ncoming soon', 'Linux\ncoming soon']);
  for (const button of await downloads.all()) assert.equal(await button.isDisabled(), true);
  assert.equal(await page.locator('#app').isVisible(), false);
  // The faces are real files, and the display face is the one drawing the heading.
  await page.evaluate(() => document.fonts.ready);
  assert.ok(await page.evaluate(() => document.fonts.check("400 40px 'Toneloom Display'", 'Toneloom')));
  assert.ok(await page.evaluate(() => document.fonts.check("800 14px 'Noto Sans'", 'Open')));
  await keepScreenshot(page, 'landing');
  assert.deepEqual(foreignLoads(page), []);
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

test('published downloads become links under their names; a missing system stays "coming soon"', async () => {
  const page = await openPage(browser, server.origin);
  await page.route('**/downloads/latest.json', (route) => route.fulfill({
    contentType: 'application/json',
    body: JSON.stringify({
      mac: { name: 'Toneloom-0.1.0.dmg', about: 'macOS 12 or later', firstStart: '<b>Right-click</b> the app the first time.' },
      linux: { name: '../../etc/passwd', about: 'not a plain name' },
    }),
  }));
  await page.goto(`${server.origin}/`);
  const mac = page.locator('#downloads a');
  await mac.waitFor();
  assert.equal(await mac.count(), 1);
  assert.equal(await mac.getAttribute('href'), `${server.origin}/downloads/Toneloom-0.1.0.dmg`);
  assert.equal(await mac.innerText(), 'macOS\nmacOS 12 or later');
  assert.deepEqual(await page.locator('#downloads button').allInnerTexts(), ['Windows\ncoming soon', 'Linux\ncoming soon']);
  assert.equal(await page.locator('#first-start').textContent(), '<b>Right-click</b> the app the first time.');
  assert.equal(await page.locator('#first-start b').count(), 0);
  await page.context().close();
});

test('the credits open from the landing page and the header, and close again', async () => {
  const page = await openPage(browser, server.origin);
  await page.goto(`${server.origin}/`);
  await page.locator('#landing [data-credits]').click();
  const credits = page.locator('#credits');
  await credits.waitFor({ state: 'visible' });
  assert.match(await credits.locator('p').first().textContent(), /^Hotone\. The Ampero Mini and its firmware are made by Hotone Audio/);
  assert.match(await credits.textContent(), /The drawings are our own\./);
  assert.match(await credits.textContent(), /Noto Sans.*SIL Open Font License/s);
  await keepScreenshot(page, 'credits');
  await page.locator('#credits-close').click();
  await credits.waitFor({ state: 'hidden' });
  await page.locator('#open-editor').click();
  await page.locator('#app').waitFor({ state: 'visible' });
  assert.equal(await page.locator('#landing').isVisible(), false);
  await page.locator('header [data-credits]').click();
  await credits.waitFor({ state: 'visible' });
  await page.keyboard.press('Escape');
  await credits.waitFor({ state: 'hidden' });
  // The brand button leads back to the start page.
  await page.locator('#brand').click();
  await page.locator('#landing').waitFor({ state: 'visible' });
  assert.equal(await page.locator('#app').isVisible(), false);
  await page.context().close();
});

test('under 1020 pixels of width the brand name hides and the header keeps one row', async () => {
  const page = await openPage(browser, server.origin);
  await page.goto(`${server.origin}/?view=backup`);
  await page.locator('#app').waitFor({ state: 'visible' });
  assert.equal(await page.locator('.brand-name').isVisible(), true);
  await page.setViewportSize({ width: 1000, height: 700 });
  assert.equal(await page.locator('.brand-name').isVisible(), false);
  const heights = await page.locator('.frame-head > *').evaluateAll((items) => items
    .filter((i) => i.getClientRects().length > 0 && !i.classList.contains('visually-hidden'))
    .map((i) => i.getBoundingClientRect().top));
  assert.ok(Math.max(...heights) - Math.min(...heights) < 20, heights.join(','));
  await page.setViewportSize({ width: 940, height: 640 });
  await keepScreenshot(page, 'header-narrow');
  await page.context().close();
});

test('in a browser a web link opens in a new tab that cannot reach back to the editor', async () => {
  const page = await openPage(browser, server.origin);
  // The address never leaves the machine: the browser's request is answered here.
  await page.context().route('https://toneloom.invalid/**', (route) => route.fulfill({ contentType: 'text/html', body: '<p>outside</p>' }));
  await page.goto(`${server.origin}/`);
  await page.locator('#landing').waitFor({ state: 'visible' });
  await page.evaluate(() => {
    const link = Object.assign(document.createElement('a'), { href: 'https://toneloom.invalid/page', textContent: 'outside', id: 'outside' });
    document.body.append(link);
  });
  const [tab] = await Promise.all([page.context().waitForEvent('page'), page.locator('#outside').click()]);
  await tab.waitForLoadState();
  assert.equal(tab.url(), 'https://toneloom.invalid/page');
  assert.equal(await tab.evaluate(() => window.opener), null);
  assert.equal(page.url(), `${server.origin}/`);
  await page.context().close();
});
