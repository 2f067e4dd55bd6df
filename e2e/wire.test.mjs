// Wire time outside the virtual clock: Chromium, the simulator link and the
// dev server's sockets, from "Open the editor" to the 99th preset name, and a
// full backup. Each figure is printed beside the floor that the core's 5 ms
// spacing allows for the frames it sent meanwhile; nothing fails on a time.
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import {
  startServer, startBrowser, openPage, keepScreenshot, audit, benchmark, watchPolicy, policyViolations,
} from './harness.mjs';

const SPACING_MS = 5;

const browser = await startBrowser();
const server = await startServer({ kju: true });
after(async () => {
  await browser.close();
  await server.stop();
});

// Notes the click on "Open the editor" on the page's own clock; put in
// place before the page's scripts run.
function watchTheClick() {
  window.__wire = { frames: 0, opened: null, events: [] };
  document.addEventListener('click', (event) => {
    if (!event.target.closest?.('#open-editor')) return;
    window.__wire.opened = performance.now();
    window.__wire.frames = 0;
  }, true);
}

// Counts the frames the core hands to the link and notes when chosen events
// arrive, through the page's one core and session.
async function watchTheWire() {
  const { core, session } = await import('/link/connection.js');
  const takeMidi = core.takeMidi.bind(core);
  core.takeMidi = () => {
    const frames = takeMidi();
    window.__wire.frames += frames.length;
    return frames;
  };
  const receive = session.receive;
  session.receive = (event) => {
    const at = performance.now();
    if (event.type === 'name' && event.bank === 1 && event.patch === 98) window.__wire.events.push({ at, what: 'name 98' });
    else if (['backup', 'done', 'disconnected'].includes(event.type)) {
      window.__wire.events.push({ at, what: event.type, presets: event.presets, frames: window.__wire.frames });
    }
    receive(event);
  };
}

const seen = (page, what) => page.waitForFunction((w) => window.__wire.events.find((e) => e.what === w), what, { timeout: 240000 });

function report(name, tookMs, frames) {
  const floor = frames * SPACING_MS;
  benchmark(name, `${Math.round(tookMs)} ms for ${frames} frames, floor ${floor} ms (${(tookMs / floor).toFixed(2)} x the floor)`,
    '1.5 x the floor or less');
}

test('the names after "Open the editor" and a full backup, simulator link in Chromium', async () => {
  const page = await openPage(browser, server.origin);
  await watchPolicy(page);
  await page.addInitScript(watchTheClick);
  await page.goto(`${server.origin}/?sim`);
  await page.locator('#open-editor').waitFor();
  await page.evaluate(watchTheWire);
  await page.locator('#open-editor').click();

  const named = await (await seen(page, 'name 98')).jsonValue();
  const { opened, frames: namesFrames } = await page.evaluate(() => ({ opened: window.__wire.opened, frames: window.__wire.frames }));
  assert.ok(opened !== null, 'the click on "Open the editor" was seen');
  assert.equal(await page.evaluate(() => window.__wire.events.some((e) => e.what === 'disconnected')), false);
  report('wire: simulator link, "Open the editor" to the 99th name', named.at - opened, namesFrames);
  await keepScreenshot(page, 'wire-names-read');

  const started = await page.evaluate(async () => {
    window.__wire.frames = 0;
    window.__wire.events = [];
    (await import('/link/connection.js')).send('backup');
    return performance.now();
  });
  const ended = await (await page.waitForFunction(
    () => window.__wire.events.find((e) => ['backup', 'done', 'disconnected'].includes(e.what)), null, { timeout: 240000 })).jsonValue();
  assert.equal(ended.what, 'backup');
  assert.equal(ended.presets, 99);
  report('wire: simulator link, a full backup', ended.at - started, ended.frames);
  assert.deepEqual(page.errors, []);
  assert.deepEqual(await policyViolations(page), [], 'the dev server\'s policy let everything the editor does through');
  assert.deepEqual(await audit(page), []);
  await page.context().close();
});
