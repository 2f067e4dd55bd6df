import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { openPage, keepScreenshot, statusText, testRig } from './harness.mjs';

const rig = await testRig(after);
const { browser } = rig;
const server = await rig.server();

// Headless Chromium here lists no MIDI ports, so the page's Web MIDI is
// stood in for before any of its scripts run. Each stand-in fails the way a
// browser does: refused by the user or the site settings, or no MIDI system
// at all (Chromium on a computer without /dev/snd).
const refusing = ([name, message]) => {
  Navigator.prototype.requestMIDIAccess = () => Promise.reject(new DOMException(message, name));
};
const CASES = [
  {
    key: 'unsupported',
    standIn: () => {
      Object.defineProperty(Navigator.prototype, 'requestMIDIAccess', { value: undefined, configurable: true });
    },
    text: 'This browser cannot talk to USB MIDI. Use Chrome, Edge, Firefox or Opera, or download the app.',
    detail: null,
  },
  {
    key: 'denied',
    standIn: refusing, args: ['NotAllowedError', 'refused'],
    text: 'MIDI was not allowed. Allow it in the address bar (or in the site settings) and try again.',
    detail: 'NotAllowedError: refused',
  },
  {
    key: 'denied-by-policy',
    standIn: refusing, args: ['SecurityError', 'MIDI is blocked by the permissions policy'],
    text: 'MIDI was not allowed. Allow it in the address bar (or in the site settings) and try again.',
    detail: 'SecurityError: MIDI is blocked by the permissions policy',
  },
  {
    key: 'nomidi',
    standIn: refusing, args: ['InvalidStateError', 'Platform dependent initialization failed'],
    text: 'This browser found no MIDI system on this computer. Plug the pedal in, or try the desktop program.',
    detail: 'InvalidStateError: Platform dependent initialization failed',
  },
  {
    key: 'nomidi-other',
    standIn: refusing, args: ['NotSupportedError', ''],
    text: 'This browser found no MIDI system on this computer. Plug the pedal in, or try the desktop program.',
    detail: 'NotSupportedError',
  },
  {
    key: 'notfound',
    standIn: () => {
      const port = (id, name) => ({ id, name, open: async () => {}, close: async () => {} });
      Navigator.prototype.requestMIDIAccess = async () => ({
        inputs: new Map([['a', port('a', 'Ampero II')], ['b', port('b', 'Ampero Mini')]]),
        outputs: new Map([['c', port('c', 'Midi Through')]]),
      });
    },
    text: 'No Ampero Mini found. Plug it in with a USB cable, close other editors, and try again.',
    detail: null,
  },
];

for (const { key, standIn, args = [], text, detail } of CASES) {
  test(`Web MIDI "${key}" shows its text on the gate`, async () => {
    const page = await openPage(browser, server.origin);
    await page.addInitScript(standIn, args);
    // No `sim`: the page takes the browser's own MIDI.
    await page.goto(`${server.origin}/?view=presets`);
    const problem = page.locator('#gate .problem');
    await problem.waitFor();
    assert.equal(await problem.textContent(), text);
    const small = page.locator('#gate .problem-detail');
    if (detail === null) {
      assert.equal(await small.count(), 0);
    } else {
      assert.equal(await small.textContent(), detail);
      const size = (selector) => page.locator(selector).evaluate((e) => parseFloat(getComputedStyle(e).fontSize));
      assert.ok(await size('#gate .problem-detail') < await size('#gate .problem'), 'the name is set smaller than the text');
    }
    assert.equal(await statusText(page), 'No pedal');
    assert.equal(await page.locator('#connect').isVisible(), true);
    await keepScreenshot(page, `gate-${key}`);
    assert.deepEqual(page.errors, []);
    await page.context().close();
  });
}

test('a failure text with markup in it is shown as text', async () => {
  const page = await openPage(browser, server.origin);
  await page.addInitScript(() => {
    const port = (id) => ({
      id, name: 'Ampero Mini',
      open: async () => { throw new DOMException('<img src=x onerror="window.__ran=1">busy', 'InvalidAccessError'); },
      close: async () => {},
    });
    Navigator.prototype.requestMIDIAccess = async () => ({ inputs: new Map([['i', port('i')]]), outputs: new Map([['o', port('o')]]) });
  });
  await page.goto(`${server.origin}/?view=presets`);
  const problem = page.locator('#gate .problem');
  await problem.waitFor();
  assert.equal(await problem.textContent(), 'the pedal\'s MIDI ports could not be opened (<img src=x onerror="window.__ran=1">busy)');
  assert.equal(await problem.locator('img').count(), 0);
  assert.equal(await page.evaluate(() => window.__ran), undefined);
  await page.context().close();
});

test('a Web MIDI pedal is asked with SysEx, hears the first request, and unplugging it ends in the gate', async () => {
  const page = await openPage(browser, server.origin);
  await page.addInitScript(() => {
    // A pedal that never answers, so the page stays connecting until it goes.
    window.__midi = { sent: [], access: null };
    const port = (id) => ({
      id, name: 'AMPERO MINI', state: 'connected',
      open: async () => {}, close: async () => {},
      send: (bytes) => window.__midi.sent.push([...bytes]),
    });
    Navigator.prototype.requestMIDIAccess = async (options) => {
      window.__midi.options = options;
      window.__midi.access = { inputs: new Map([['in', port('in')]]), outputs: new Map([['out', port('out')]]) };
      return window.__midi.access;
    };
  });
  await page.goto(`${server.origin}/?view=presets`);
  await page.waitForFunction(() => window.__midi.sent.length > 0);
  assert.deepEqual(await page.evaluate(() => window.__midi.options), { sysex: true });
  assert.equal(await page.evaluate(() => window.__midi.sent[0][0]), 0xf0);
  assert.equal(await statusText(page), 'Connecting…');
  await page.evaluate(() => window.__midi.access.onstatechange({ port: { id: 'out', state: 'disconnected' } }));
  const problem = page.locator('#gate .problem');
  await problem.waitFor();
  assert.equal(await problem.textContent(), 'the pedal was unplugged');
  assert.equal(await statusText(page), 'No pedal');
  await page.context().close();
});

test('connecting twice quickly asks for MIDI once', async () => {
  const page = await openPage(browser, server.origin);
  await page.addInitScript(() => {
    window.__asked = 0;
    Navigator.prototype.requestMIDIAccess = () => {
      window.__asked += 1;
      return new Promise((resolve, reject) => setTimeout(() => reject(new Error('no')), 200));
    };
  });
  await page.goto(`${server.origin}/?view=presets`);
  await page.locator('#gate .problem').waitFor();
  assert.equal(await page.evaluate(() => window.__asked), 1);
  await page.evaluate(async () => {
    const { connect } = await import('/link/connection.js');
    connect();
    connect();
  });
  await page.locator('#gate h2', { hasText: 'Looking for your pedal…' }).waitFor();
  await page.locator('#gate .problem').waitFor();
  assert.equal(await page.evaluate(() => window.__asked), 2);
  await page.context().close();
});
