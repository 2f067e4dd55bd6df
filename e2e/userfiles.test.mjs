// The IRs & NAM tab in Chromium: the advice of the site that ships, and a
// site built with uploads switched on, whose IR goes into a slot of the
// simulated pedal and reads back from it.
import { test, before, after, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import {
  SITE, startServer, startBrowser, openPage, keepScreenshot, dropFile, audit, benchmark, median, assembleSite,
} from './harness.mjs';
import { convert, describeConversion, toHex } from '../screens/files/ir.js';

const ROOT = join(dirname(fileURLToPath(import.meta.url)), '..');

// Both forms of the screens, each assembled here as the build does it, so
// that the tests hold whichever way the build folder was configured.
let browser;
let shipped; // the site as it ships: uploads switched off
let enabled; // the same screens built with uploads switched on
let shippedSite;
let filesSite;
let scratch;
before(async () => {
  scratch = mkdtempSync(join(tmpdir(), 'toneloom-wav-'));
  shippedSite = assembleSite({ filesEnabled: false });
  filesSite = assembleSite({ filesEnabled: true });
  [browser, shipped, enabled] = await Promise.all([startBrowser(), startServer({ site: shippedSite }), startServer({ site: filesSite })]);
});
after(async () => {
  await browser?.close();
  await Promise.all([shipped?.stop(), enabled?.stop()]);
  for (const folder of [shippedSite, filesSite, scratch]) if (folder) rmSync(folder, { recursive: true, force: true });
});

// A WAV file made by sox: `effects` after the output, as sox takes them.
function sox(name, format, effects) {
  const path = join(scratch, name);
  execFileSync('sox', ['-R', '-D', '-n', ...format, path, ...effects]);
  return readFileSync(path);
}

// A quarter second of a room as a stereo 48 kHz 24-bit file (extensible, as
// recorders write it): a sharp first arrival, then reflections dying away,
// the right channel a little later and quieter.
function roomWav() {
  const rate = 48000;
  const frames = rate / 4;
  const bytes = Buffer.alloc(68 + frames * 6);
  bytes.write('RIFF', 0);
  bytes.writeUInt32LE(bytes.length - 8, 4);
  bytes.write('WAVEfmt ', 8);
  bytes.writeUInt32LE(40, 16);
  bytes.writeUInt16LE(0xfffe, 20);
  bytes.writeUInt16LE(2, 22);
  bytes.writeUInt32LE(rate, 24);
  bytes.writeUInt32LE(rate * 6, 28);
  bytes.writeUInt16LE(6, 32);
  bytes.writeUInt16LE(24, 34);
  bytes.writeUInt16LE(22, 36);
  bytes.writeUInt16LE(24, 38);
  bytes.writeUInt32LE(3, 40);
  bytes.writeUInt16LE(1, 44); // PCM, then the rest of the sub-format's GUID
  Buffer.from('000000001000800000aa00389b71', 'hex').copy(bytes, 46);
  bytes.write('data', 60);
  bytes.writeUInt32LE(frames * 6, 64);
  let seed = 5;
  const noise = () => {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    return seed / 1073741824 - 1;
  };
  const left = new Float64Array(frames);
  for (let i = 240; i < frames; i += 1) left[i] = (i === 240 ? 0.9 : 0.35 * noise()) * Math.exp(-(i - 240) / 360);
  for (let i = 0; i < frames; i += 1) {
    bytes.writeIntLE(Math.round(left[i] * 8388607), 68 + i * 6, 3);
    bytes.writeIntLE(Math.round((i >= 48 ? left[i - 48] : 0) * 0.7 * 8388607), 71 + i * 6, 3);
  }
  return bytes;
}

// Every page a test opens is closed after it, also when the test fails, so
// that no page goes on talking to a simulated pedal that the next test uses.
const opened = [];
afterEach(async () => {
  await Promise.all(opened.splice(0).map((page) => page.context().close().catch(() => {})));
});

const toastText = async (page, text) => {
  const box = page.locator('#toast.shown');
  await box.filter({ hasText: text }).waitFor();
  return { text: await box.textContent(), error: await box.evaluate((element) => element.classList.contains('error')) };
};

// The command lines the page gives its core, from here on.
const recordLines = (page) => page.evaluate(async () => {
  const { core } = await import('/link/connection.js');
  window.__lines = [];
  const command = core.command.bind(core);
  core.command = (line) => {
    window.__lines.push(line);
    return command(line);
  };
});
const lines = (page) => page.evaluate(() => window.__lines);

async function openFiles(server, view = 'files') {
  const page = await openPage(browser, server.origin);
  opened.push(page);
  await page.goto(`${server.origin}/?sim&view=${view}`);
  await page.locator('#status.linked').waitFor();
  return page;
}

// Waits until the pedal's slot names have arrived and gives them.
async function slotNames(page, kind) {
  const rows = `#${kind === 'ir' ? 'ir-slots' : 'clone-slots'} .slot-name`;
  await page.locator(`${rows}:not(.none)`).first().waitFor({ state: 'attached' });
  return page.locator(rows).allTextContents();
}

test('the site\'s assembly leaves uploads off unless the build asks for them', () => {
  const folder = mkdtempSync(join(tmpdir(), 'toneloom-site-'));
  try {
    execFileSync(process.env.CMAKE ?? 'cmake', [`-DSRC=${join(ROOT, 'screens')}`, `-DDST=${folder}`, `-DWASM=${join(SITE, 'core.wasm')}`,
      '-P', join(ROOT, 'cmake', 'assemble_site.cmake')]);
    const switches = (site) => readFileSync(join(site, 'switches.js'), 'utf8').match(/FILES_ENABLED = (\w+);/)[1];
    assert.deepEqual([switches(folder), switches(shippedSite), switches(filesSite)], ['false', 'false', 'true']);
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
});

test('as it ships, the tab says where to upload, and dropped sound files get the same advice', async () => {
  const page = await openFiles(shipped);
  const panel = page.locator('#files-advice');
  assert.equal(await panel.locator('h2').textContent(), 'IRs and NAM captures');
  assert.deepEqual(await panel.locator('p').allTextContents(), [
    'Uploading your own cabinet IRs (.wav) and NAM captures to the pedal is not available in this editor yet.',
    'For now, use the official Ampero Editor from Hotone: Load IR for cabinet IRs and Load Sound Clone for NAM captures. Uploading from this editor will be available in a future update.',
    'The official Ampero Editor keeps working as before. Close it before you open this one, and the other way round: only one of them can talk to the pedal at a time.',
  ]);
  assert.deepEqual(await panel.locator('b').allTextContents(), ['Load IR', 'Load Sound Clone']);
  assert.equal(await page.locator('#files .slot-row, #files button').count(), 0);
  await keepScreenshot(page, 'files-off');
  assert.deepEqual(await audit(page), []);

  await page.locator('[data-tab=presets]').click();
  await recordLines(page);
  for (const name of ['room.WAV', 'amp.nam', 'old.clo', 'preset.tone']) {
    await dropFile(page, name, [1, 2, 3]);
    assert.deepEqual(await toastText(page, 'not available'), {
      text: 'Uploading IRs and NAM captures is not available in this editor yet. Use the official Ampero Editor.', error: true,
    }, name);
  }
  // Nothing else: the tab stays, nothing goes to the pedal.
  assert.equal(await page.locator('main[data-view=presets]').isVisible(), true);
  assert.deepEqual(await lines(page), []);
  await dropFile(page, 'notes.txt', [1]);
  assert.equal((await toastText(page, 'Drop a')).text, 'Drop a .kjubackup or algorithm_50.xml');
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

test('switched on, the tab lists both kinds of slot; renaming and emptying reach the pedal and read back', async () => {
  const page = await openFiles(enabled);
  const irs = await slotNames(page, 'ir');
  const clones = await slotNames(page, 'nam');
  assert.equal(irs.length, 10);
  assert.equal(clones.length, 10);
  assert.ok(irs[0] !== 'empty' && clones[0] !== 'empty', 'the simulated pedal holds files in slot 1');
  assert.deepEqual(await page.locator('#ir-slots .slot-number').allTextContents(), ['1', '2', '3', '4', '5', '6', '7', '8', '9', '10']);
  assert.deepEqual(await page.locator('#clone-slots .group-head').allTextContents(), ['FX 1 / FX 2 slots 1 to 5', 'AMP slots 6 to 10']);
  // An empty slot reads "empty" in grey and cannot be renamed or emptied.
  const empty = irs.indexOf('empty');
  assert.ok(empty > 0);
  assert.equal(await page.locator(`#rename-ir-${empty}`).isDisabled(), true);
  assert.equal(await page.locator(`#empty-ir-${empty}`).isDisabled(), true);
  assert.equal(await page.locator('#ir-slots .slot-name.none').first().evaluate((e) => getComputedStyle(e).fontStyle), 'italic');
  await keepScreenshot(page, 'files-on');
  assert.deepEqual(await audit(page), []);
  await recordLines(page);

  // Rename IR 1: the field holds the name, focused and selected.
  await page.locator('#rename-ir-0').click();
  const dialog = page.locator('#ask');
  await dialog.waitFor();
  assert.equal(await dialog.locator('h2').textContent(), 'Rename IR 1');
  assert.equal(await dialog.locator('p').textContent(), 'The pedal shows the first 16 characters.');
  const field = dialog.locator('input');
  assert.equal(await field.inputValue(), irs[0]);
  assert.equal(await field.getAttribute('maxlength'), '16');
  await page.waitForFunction(() => {
    const input = document.querySelector('#ask input');
    return document.activeElement === input && input.selectionStart === 0 && input.selectionEnd === input.value.length;
  });
  await keepScreenshot(page, 'files-rename');
  assert.deepEqual(await audit(page), []);
  // Trimmed, and the accent folded to its plain letter.
  await page.keyboard.type('  Tight Rôom  ');
  await field.press('Enter');
  assert.deepEqual(await toastText(page, 'is now called'), { text: 'Slot 1 is now called Tight Room.', error: false });
  await page.locator('#ir-slots .slot-name').first().filter({ hasText: 'Tight Room' }).waitFor();

  // Renaming to the same name sends nothing.
  await page.locator('#rename-ir-0').click();
  await dialog.getByRole('button', { name: 'Rename' }).click();

  // Empty Sound Clone 1, after a question that says what is lost.
  await page.locator('#empty-nam-0').click();
  await dialog.waitFor();
  assert.equal(await dialog.locator('h2').textContent(), 'Empty Sound Clone 1?');
  assert.equal(await dialog.locator('p').textContent(),
    `"${clones[0]}" is removed from the pedal. The pedal cannot send a Sound Clone back, so keep the original capture if you want it again. Presets that use it will play without it.`);
  await keepScreenshot(page, 'files-empty');
  await dialog.getByRole('button', { name: 'Empty it' }).click();
  assert.deepEqual(await toastText(page, 'is empty'), { text: 'Slot 1 is empty.', error: false });
  await page.locator('#empty-nam-0[disabled]').waitFor();
  assert.equal(await page.locator('#clone-slots .slot-name').first().textContent(), 'empty');
  assert.deepEqual(await lines(page), ['filename ir 0 Tight Room', 'filedel nam 0']);
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

test('a WAV dropped on another tab is converted and shown; sent into a slot, its name reads back from the pedal', async () => {
  const wav = roomWav();
  const expected = convert(wav, 'My Room Mic 57 très long.wav');
  const page = await openFiles(enabled, 'presets');
  const names = await slotNames(page, 'ir');
  const slot = names.indexOf('empty');
  await recordLines(page);

  await dropFile(page, 'My Room Mic 57 très long.wav', wav);
  await page.locator('main[data-view=files]').waitFor();
  const ready = page.locator('#add-ir .ready');
  assert.equal(await ready.locator('.source b').textContent(), 'My Room Mic 57 très long.wav');
  assert.equal(await page.locator('#ir-note').textContent(), describeConversion(expected.info));
  assert.match(await page.locator('#ir-note').textContent(), /^Stereo, 48 kHz, 24-bit, 250 ms\. Mixed to mono, resampled to 44\.1 kHz, cut to the 23 ms the pedal keeps, /);
  assert.equal(await page.locator('#ir-name').inputValue(), 'My Room Mic 57 t');
  assert.equal(await page.locator('#ir-slot').inputValue(), String(slot));
  assert.equal(await page.locator('#ir-slot option').nth(0).textContent(), `1  ${names[0]}`);
  assert.equal(await page.locator(`#ir-slot option >> nth=${slot}`).textContent(), `${slot + 1}  (empty)`);
  assert.equal(await page.locator('#choose-wav-button').textContent(), 'Choose another WAV');
  assert.equal(await ready.getByRole('img', { name: 'The shape of the IR' }).count(), 1);
  await keepScreenshot(page, 'files-ir-ready');
  assert.deepEqual(await audit(page), []);

  // Into an occupied slot, the question says what is replaced; no is no.
  await page.locator('#ir-slot').selectOption('0');
  await page.locator('#send-ir').click();
  const dialog = page.locator('#ask');
  await dialog.waitFor();
  assert.equal(await dialog.locator('h2').textContent(), 'Send the IR?');
  assert.equal(await dialog.locator('p').textContent(),
    `"My Room Mic 57 t" goes into IR slot 1. "${names[0]}" there is replaced, and the pedal cannot send it back.`);
  await dialog.getByRole('button', { name: 'Cancel' }).click();

  // Into the empty slot, under a name of the player's.
  await page.locator('#ir-slot').selectOption(String(slot));
  await page.locator('#ir-name').fill('Room 57 ✓ Mic');
  await page.locator('#send-ir').click();
  // A sign with no plain letter goes without leaving two spaces.
  assert.equal(await dialog.locator('p').textContent(), `"Room 57 Mic" goes into IR slot ${slot + 1}.`);
  const started = Date.now();
  await dialog.getByRole('button', { name: 'Send it' }).click();
  const bar = page.locator('#files-progress');
  await bar.waitFor();
  assert.match(await bar.locator('.progress-text').textContent(), /^Sending the (IR|file): \d+ of 295$/);
  // While it runs, nothing else can be started here.
  for (const id of ['#send-ir', '#choose-wav-button', '#choose-nam-button', '#rename-ir-0', '#empty-ir-0']) {
    assert.equal(await page.locator(id).isDisabled(), true, id);
  }
  await page.waitForFunction(() => /: (1[0-9]{2}|2\d\d) of 295$/.test(document.querySelector('#files-progress .progress-text')?.textContent ?? ''));
  await keepScreenshot(page, 'files-sending');
  assert.deepEqual(await audit(page), []);
  const done = await toastText(page, 'reads back the same');
  const wall = Date.now() - started;
  assert.deepEqual(done, { text: `Room 57 Mic is in slot ${slot + 1} and reads back the same.`, error: false });
  await page.locator(`#ir-slots .slot-row >> nth=${slot}`).filter({ hasText: 'Room 57 Mic' }).waitFor();
  assert.equal(await bar.count(), 0);
  benchmark('IR upload of 295 packets, wall time', `${wall} ms`, `frame-spacing floor ${295 * 5} ms`);

  const sent = (await lines(page)).filter((line) => line.startsWith('fileput'));
  assert.deepEqual(sent, [`fileput ir ${slot} Room 57 Mic\n${toHex(expected.samples)}`]);

  // A fresh page asks the pedal again: the slot holds the new IR.
  await page.reload();
  await page.locator('#status.linked').waitFor();
  await page.locator('[data-tab=files]').click();
  assert.equal((await slotNames(page, 'ir'))[slot], 'Room 57 Mic');
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

test('Cancel halfway through a transfer leaves the slot as it was', async () => {
  const page = await openFiles(enabled);
  const before = await slotNames(page, 'ir');
  await recordLines(page);
  await dropFile(page, 'cancelled.wav', roomWav());
  await page.locator('#ir-slot').selectOption('1');
  await page.locator('#send-ir').click();
  await page.locator('#ask').getByRole('button', { name: 'Send it' }).click();
  await page.waitForFunction(() => /: (1[0-9]{2}) of 295$/.test(document.querySelector('#files-progress .progress-text')?.textContent ?? ''));
  await page.locator('#cancel-transfer').click();
  assert.deepEqual(await toastText(page, 'cancelled'), { text: 'cancelled; the slot was not touched', error: true });
  await page.locator('#files-progress').waitFor({ state: 'detached' });
  assert.equal(await page.locator('#send-ir').isDisabled(), false);
  assert.deepEqual((await lines(page)).map((line) => line.split(/[ \n]/)[0]), ['fileput', 'cancel']);

  await page.reload();
  await page.locator('#status.linked').waitFor();
  assert.deepEqual(await slotNames(page, 'ir'), before);
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

test('a NAM capture is read and shown, with its slot and a Send that stays disabled; bad files are refused', async () => {
  const page = await openFiles(enabled);
  const clones = await slotNames(page, 'nam');
  const capture = JSON.stringify({
    version: '0.5.4', architecture: 'WaveNet', sample_rate: 48000,
    config: { submodels: [{ model: { weights: Array(1200).fill(0.1) } }, { model: { weights: Array(3400).fill(0.1) } }] },
    metadata: { name: 'Green <b>Drive</b>', gear_make: 'Ibanez', gear_model: 'TS808', gear_type: 'pedal', modeled_by: 'Kim' },
  });
  await dropFile(page, 'green drive.nam', Buffer.from(capture));
  const ready = page.locator('#add-nam .ready');
  await ready.waitFor();
  assert.equal(await ready.locator('.source b').textContent(), 'green drive.nam');
  assert.equal(await page.locator('#nam-facts').textContent(), `WaveNet 0.5.4 · 48 kHz · 2 sizes (1,200 and 3,400 weights) · ${Math.round(capture.length / 1000)} KB`);
  assert.equal(await page.locator('#nam-gear').textContent(), 'pedal · Ibanez TS808 · by Kim');
  assert.equal(await page.locator('#nam-name').inputValue(), 'Green <b>Drive</');
  const firstEmpty = clones.indexOf('empty');
  assert.equal(await page.locator('#nam-slot').inputValue(), String(firstEmpty));
  assert.deepEqual(await page.locator('#nam-slot optgroup').evaluateAll((groups) => groups.map((g) => [g.label, g.children.length])),
    [['FX 1 / FX 2', 5], ['AMP', 5]]);
  const send = page.locator('#send-nam');
  assert.equal(await send.isDisabled(), true);
  const why = 'Sending is not possible yet. The pedal does not run a .nam as it is: a Sound Clone slot holds a small model of Hotone\'s own, made by the converter inside the official Ampero Editor (Load Sound Clone). This editor does not have that step, so for now use the official editor for this file.';
  assert.equal(await send.getAttribute('title'), why);
  assert.equal(await page.locator('#nam-cannot').textContent(), why);
  assert.equal(await page.locator('#choose-nam-button').textContent(), 'Choose another NAM');
  await page.locator('#add-nam').scrollIntoViewIfNeeded();
  await keepScreenshot(page, 'files-nam');
  assert.deepEqual(await audit(page), []);

  // Refusals leave what was read before.
  const refusals = [
    ['broken.nam', '{"architecture": ', 'This is not a NAM file: it is not readable text.'],
    ['plain.nam', '{"weights": []}', 'This is not a NAM file: it has no architecture.'],
    ['old.clo', 'x', '.clo and .tone files come from the official Ampero Editor. This editor cannot read them.'],
    ['adpcm.wav', sox('adpcm.wav', ['-r', '8000', '-c', '1', '-e', 'ima-adpcm'], ['synth', '0.1', 'sine', '300']), 'Only plain WAV files work: no compressed audio.'],
    ['readme.txt', 'x', 'Drop a .wav (an IR), a .nam, a .kjubackup or algorithm_50.xml'],
  ];
  for (const [name, bytes, message] of refusals) {
    await dropFile(page, name, Buffer.from(bytes));
    assert.deepEqual(await toastText(page, message), { text: message, error: true }, name);
  }
  // Files too big for their kind are refused before they are read.
  for (const [name, size, message] of [['huge.wav', 60000001, 'This WAV is too big for an IR.'], ['huge.nam', 40000001, 'This file is too big for a NAM capture.']]) {
    await page.evaluate(({ name, size }) => {
      const transfer = new DataTransfer();
      transfer.items.add(new File([new Uint8Array(size)], name));
      document.body.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
    }, { name, size });
    assert.deepEqual(await toastText(page, message), { text: message, error: true }, name);
  }
  // The choosers check the kind of file too.
  await page.setInputFiles('#choose-wav', { name: 'room.aiff', mimeType: 'audio/aiff', buffer: Buffer.from([1, 2]) });
  assert.equal((await toastText(page, 'An IR is')).text, 'An IR is a .wav file.');
  await page.setInputFiles('#choose-nam', { name: 'capture.json', mimeType: 'application/json', buffer: Buffer.from('{}') });
  assert.equal((await toastText(page, 'A NAM capture')).text, 'A NAM capture is a .nam file.');
  assert.equal(await page.locator('#add-ir .ready').count(), 0, 'no IR became ready');
  assert.equal(await ready.locator('.source b').textContent(), 'green drive.nam');

  // A chosen WAV goes the same way as a dropped one.
  await page.setInputFiles('#choose-wav', { name: 'chosen.wav', mimeType: 'audio/wav', buffer: roomWav() });
  await page.locator('#add-ir .ready .source b').filter({ hasText: 'chosen.wav' }).waitFor();
  assert.equal(await page.locator('#choose-wav').inputValue(), '', 'the chooser is cleared for the same file again');
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

test('without a pedal the slots show dashes and a ready IR cannot be sent', async () => {
  const silent = await startServer({ site: filesSite, silent: true });
  try {
    const page = await openPage(browser, silent.origin);
    opened.push(page);
    await page.goto(`${silent.origin}/?sim&view=files`);
    await page.locator('#ir-slots').waitFor();
    assert.deepEqual(await page.locator('#ir-slots .slot-name').allTextContents(), Array(10).fill('–'));
    await dropFile(page, 'room.wav', roomWav());
    await page.locator('#add-ir .ready').waitFor();
    assert.equal(await page.locator('#send-ir').isDisabled(), true);
    assert.equal(await page.locator('#add-ir .send .small').textContent(), 'Connect the pedal to send it.');
    assert.equal(await page.locator('#ir-slot').inputValue(), '0');
    await keepScreenshot(page, 'files-no-pedal');
    assert.deepEqual(await audit(page), []);
    assert.deepEqual(page.errors, []);
    await page.context().close();
  } finally {
    await silent.stop();
  }
});

test('benchmark: a 10 s stereo 96 kHz 24-bit WAV becomes the pedal\'s IR in Chromium', async () => {
  const wav = sox('long.wav', ['-r', '96000', '-c', '2', '-b', '24'], ['synth', '10', 'pinknoise', 'fade', 'q', '0', '10', '9.9', 'gain', '-6']);
  assert.ok(wav.length > 5700000);
  const page = await openPage(browser, enabled.origin);
  opened.push(page);
  await page.goto(`${enabled.origin}/?sim&view=files`);
  await page.locator('#files .files-panel').first().waitFor();
  const times = await page.evaluate(async (base64) => {
    const { convert } = await import('/files/ir.js');
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const taken = [];
    for (let run = 0; run < 9; run += 1) {
      const start = performance.now();
      const ir = convert(bytes, 'long.wav');
      taken.push(performance.now() - start);
      if (ir.samples.length !== 1024) throw new Error('not an IR');
    }
    return taken;
  }, wav.toString('base64'));
  benchmark('10 s stereo 96 kHz 24-bit WAV to IR, median of 9', `${median(times).toFixed(1)} ms (first ${times[0].toFixed(1)} ms)`, 'under 100 ms');

  // The largest file the tab takes: 60 MB of 8-bit mono, 22 minutes at 44.1 kHz.
  const largest = await page.evaluate(async () => {
    const { convert } = await import('/files/ir.js');
    const bytes = new Uint8Array(60000000).fill(128);
    const view = new DataView(bytes.buffer);
    bytes.set([...'RIFF'].map((c) => c.charCodeAt(0)), 0);
    view.setUint32(4, bytes.length - 8, true);
    bytes.set([...'WAVEfmt '].map((c) => c.charCodeAt(0)), 8);
    [[16, 16, 4], [20, 1, 2], [22, 1, 2], [24, 44100, 4], [28, 44100, 4], [32, 1, 2], [34, 8, 2], [40, bytes.length - 44, 4]]
      .forEach(([at, value, width]) => (width === 4 ? view.setUint32(at, value, true) : view.setUint16(at, value, true)));
    bytes.set([...'data'].map((c) => c.charCodeAt(0)), 36);
    bytes[30000000] = 250;
    const start = performance.now();
    const ir = convert(bytes, 'largest.wav');
    return { ms: performance.now() - start, peak: ir.samples[3] };
  });
  assert.equal(largest.peak, Math.round(0.98855 * 8388608));
  benchmark('60 MB 8-bit mono WAV (the largest taken) to IR', `${largest.ms.toFixed(1)} ms`);
  await page.context().close();
});
