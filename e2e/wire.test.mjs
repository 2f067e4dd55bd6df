// Wire time outside the virtual clock: Chromium, the simulator links and the
// dev server's sockets, from "Open the editor" to the 99th preset name, a
// full backup and an IR upload, over the streaming link and the POST link.
// Each figure is printed beside the floor that the core's 5 ms spacing allows
// for the frames it sent meanwhile, with the renderer's CPU time per second
// of wall time, the core's polls, the editor's time to usable and its bytes
// on the wire; nothing fails on a time.
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import {
  startServer, startBrowser, openPage, keepScreenshot, audit, benchmark, watchPolicy, policyViolations,
} from './harness.mjs';

const SPACING_MS = 5;
const IDLE_SECONDS = 30;

const browser = await startBrowser();
const server = await startServer({ kju: true });
after(async () => {
  await browser.close();
  await server.stop();
});

// Notes the click on "Open the editor" on the page's own clock, and when the
// editor's desk first shows; put in place before the page's scripts run.
function watchTheClick() {
  window.__wire = { frames: 0, polls: 0, opened: null, usable: null, events: [] };
  document.addEventListener('click', (event) => {
    if (!event.target.closest?.('#open-editor')) return;
    window.__wire.opened = performance.now();
    window.__wire.frames = 0;
    window.__wire.polls = 0;
  }, true);
  new MutationObserver(() => {
    if (window.__wire.opened !== null && window.__wire.usable === null && document.querySelector('#desk')) {
      window.__wire.usable = performance.now();
      window.__wire.usableFrames = window.__wire.frames;
    }
  }).observe(document, { childList: true, subtree: true });
}

// Counts the frames the core hands to the link and its polls, and notes when
// chosen events arrive, through the page's one core and session.
async function watchTheWire() {
  const { core, session } = await import('/link/connection.js');
  const takeMidi = core.takeMidi.bind(core);
  core.takeMidi = () => {
    const frames = takeMidi();
    window.__wire.frames += frames.length;
    return frames;
  };
  const poll = core.poll.bind(core);
  core.poll = (now) => {
    window.__wire.polls += 1;
    return poll(now);
  };
  const receive = session.receive;
  session.receive = (event) => {
    const at = performance.now();
    if (event.type === 'name' && event.bank === 1 && event.patch === 98) window.__wire.events.push({ at, what: 'name 98' });
    else if (['backup', 'done', 'disconnected'].includes(event.type)) {
      window.__wire.events.push({ at, what: event.type, ok: event.ok, presets: event.presets, frames: window.__wire.frames });
    }
    receive(event);
  };
}

const seen = (page, what) => page.waitForFunction((w) => window.__wire.events.find((e) => e.what === w), what, { timeout: 240000 });
const ended = async (page) => (await page.waitForFunction(
  () => window.__wire.events.find((e) => ['backup', 'done', 'disconnected'].includes(e.what)), null, { timeout: 240000 })).jsonValue();

function report(name, tookMs, frames) {
  const floor = frames * SPACING_MS;
  benchmark(name, `${Math.round(tookMs)} ms for ${frames} frames, floor ${floor} ms (${(tookMs / floor).toFixed(2)} x the floor)`,
    '1.05 x the floor or less');
}

// The renderer's CPU seconds so far, as Chromium counts them for the page's process.
async function cpuMeter(page) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable', { timeDomain: 'threadTicks' });
  const read = async () => {
    const { metrics } = await cdp.send('Performance.getMetrics');
    return { cpu: metrics.find((m) => m.name === 'ProcessTime')?.value ?? NaN, wall: Date.now() };
  };
  return { read, share: (from, to) => (to.cpu - from.cpu) / ((to.wall - from.wall) / 1000) };
}

// The pointer straight onto "Open the editor" and pressed: the locator's
// click first checks in the page, while the page runs, that the button
// takes the click, and that check's time would count as the editor's own.
async function openTheEditor(page) {
  const box = await page.locator('#open-editor').boundingBox();
  await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
}

const percent = (share) => `${(share * 100).toFixed(1)} % of a core`;

for (const link of ['stream', 'post']) {
  test(`the names after "Open the editor", a full backup and an IR upload, ${link} link in Chromium`, async () => {
    const page = await openPage(browser, server.origin);
    await watchPolicy(page);
    await page.addInitScript(watchTheClick);
    await page.goto(`${server.origin}/?sim${link === 'post' ? '&link=post' : ''}`);
    await page.locator('#open-editor').waitFor();
    await page.evaluate(watchTheWire);
    const meter = await cpuMeter(page);
    const before = await meter.read();
    await openTheEditor(page);

    const named = await (await seen(page, 'name 98')).jsonValue();
    const afterNames = await meter.read();
    const { opened, frames: namesFrames, polls } = await page.evaluate(() => window.__wire);
    assert.ok(opened !== null, 'the click on "Open the editor" was seen');
    assert.equal(await page.evaluate(() => window.__wire.events.some((e) => e.what === 'disconnected')), false);
    const took = named.at - opened;
    report(`wire: ${link} link, "Open the editor" to the 99th name`, took, namesFrames);
    benchmark(`wire: ${link} link, renderer CPU while the names load`,
      `${percent(meter.share(before, afterNames))}, ${polls} polls of the core (${(polls / (took / 1000)).toFixed(0)} a second)`,
      'under 35 % of a core');
    await keepScreenshot(page, `wire-names-read-${link}`);

    const started = await page.evaluate(async () => {
      window.__wire.frames = 0;
      window.__wire.events = [];
      (await import('/link/connection.js')).send('backup');
      return performance.now();
    });
    const backup = await ended(page);
    assert.equal(backup.what, 'backup');
    assert.equal(backup.presets, 99);
    report(`wire: ${link} link, a full backup`, backup.at - started, backup.frames);

    // 4096 bytes of an IR, straight into the core: 295 packets.
    const sending = await page.evaluate(async () => {
      window.__wire.frames = 0;
      window.__wire.events = [];
      let hex = '';
      for (let i = 0; i < 4096; i += 1) hex += ((i * 37) & 0xff).toString(16).padStart(2, '0');
      (await import('/link/connection.js')).send(`fileput ir 9 Wire Bench\n${hex}`);
      return performance.now();
    });
    const upload = await ended(page);
    assert.equal(upload.what, 'done');
    assert.equal(upload.ok, true);
    const uploadMs = upload.at - sending;
    benchmark(`wire: ${link} link, IR upload of 295 packets`,
      `${Math.round(uploadMs)} ms for ${upload.frames} frames, floor ${295 * SPACING_MS} ms for the packets (${(uploadMs / (295 * SPACING_MS)).toFixed(2)} x)`,
      '1.05 x the floor or less');

    if (link === 'stream') {
      // After the upload the core still reads the file names, and the
      // upload's message is still on screen: idle starts once both are over.
      await new Promise((resolve) => setTimeout(resolve, 3000));
      await page.waitForFunction(() => !document.querySelector('#toast.shown'), null, { timeout: 15000 });
      await new Promise((resolve) => setTimeout(resolve, 500));
      const quiet = await meter.read();
      await new Promise((resolve) => setTimeout(resolve, IDLE_SECONDS * 1000));
      benchmark('wire: stream link, renderer CPU while idle', `${percent(meter.share(quiet, await meter.read()))} over ${IDLE_SECONDS} s`,
        'under 1 % of a core');
    }
    assert.deepEqual(page.errors, []);
    assert.deepEqual(await policyViolations(page), [], 'the dev server\'s policy let everything the editor does through');
    assert.deepEqual(await audit(page), []);
    await page.context().close();
  });
}

test('the editor\'s time to usable after "Open the editor", and the bytes the page took on the wire', async () => {
  const page = await openPage(browser, server.origin);
  await page.addInitScript(watchTheClick);
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
  const wire = { bytes: 0, files: 0, stream: 0 };
  const urls = new Map();
  cdp.on('Network.responseReceived', ({ requestId, response }) => urls.set(requestId, response.url));
  cdp.on('Network.loadingFinished', ({ requestId, encodedDataLength }) => {
    wire.bytes += encodedDataLength;
    wire.files += 1;
  });
  cdp.on('Network.dataReceived', ({ requestId, encodedDataLength }) => {
    if (urls.get(requestId)?.endsWith('/midi/stream')) wire.stream += encodedDataLength;
  });
  await page.goto(`${server.origin}/?sim`);
  await page.locator('#open-editor').waitFor();
  await page.evaluate(watchTheWire);
  await openTheEditor(page);
  await page.waitForFunction(() => window.__wire.usable !== null, null, { timeout: 30000 });
  const { opened, usable, usableFrames } = await page.evaluate(() => window.__wire);
  const glyphs = await page.evaluate(() => performance.getEntriesByType('resource').find((e) => e.name.endsWith('/glyphs.js')));
  benchmark('wire: editor usable after "Open the editor", dev server',
    `${Math.round(usable - opened)} ms, of which the pedal's conversation (${usableFrames} frames) takes ${usableFrames * SPACING_MS} ms at the floor`,
    'under 200 ms');
  benchmark('wire: the page on the wire until the editor is usable',
    `${(wire.bytes / 1024).toFixed(0)} KB in ${wire.files} responses (brotli forms); glyphs.js ${glyphs
      ? `asked ${Math.round(glyphs.startTime - opened)} ms after the click, ${(glyphs.encodedBodySize / 1024).toFixed(0)} KB`
      : 'not asked yet'}`);
  assert.ok(!glyphs || glyphs.startTime >= opened, 'the glyph table is not loaded before the editor is opened');
  assert.deepEqual(page.errors, []);
  await page.context().close();
});
