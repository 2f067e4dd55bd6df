// The pedal and microphone drawings as the browser paints them: contact
// sheets to look at, and how long a pedal drawing takes.
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { openPage, keepScreenshot, audit, benchmark, median, testRig } from './harness.mjs';

const rig = await testRig(after);
const { browser } = rig;
const server = await rig.server();

// A page of the site with nothing on it but what the test puts there.
async function blankPage() {
  const page = await openPage(browser, server.origin);
  await page.goto(`${server.origin}/`);
  // The start page stays, hidden, so that its own scripts find what they
  // look for; the sheet goes on top of it.
  await page.evaluate(() => {
    for (const child of document.body.children) child.style.display = 'none';
    document.body.style.cssText = 'margin:0;padding:12px;background:#20242b;color:#d8dbe0;font:11px sans-serif';
  });
  return page;
}

// Every pedal design of the table, then one pedal of every shape with
// every cap, finish, footswitch and ornament the drawer knows, so that the
// sheet shows all of them whatever the table holds today.
const SAMPLES = `(${() => {
  const shapes = ['stomp', 'mxr', 'mini', 'wide', 'big', 'slab', 'boss', 'ts', 'round', 'wedge', 'treadle', 'minitreadle'];
  const layouts = ['one', 'two', 'row3', 'ts', 'tri', 'four', 'row4', 'row5', 'bd', 'five', 'six', 'row6', 'seven', 'face', 'grid15', 'none'];
  const caps = ['blk', 'boss', 'mxr', 'silver', 'cream', 'white', 'red', 'gold', 'davies', 'chicken', 'rim', 'fender'];
  const paints = ['#3f7fd1', '#e2782f', '#3fa66a', '#d9c7a0', '#8a62c9', '#c9384f', '#2f9aa6', '#151517', '#e9912d', '#f0f0ec', '#7a5a3a', '#4a63c4'];
  const fins = ['gloss', 'matte', 'sparkle', 'hammer', 'wood', 'metal'];
  const switches = [undefined, 'twin', 'plate', 'arion', 'none', 'boss'];
  const ornaments = ['band', 'cloth', 'slide', 'frame', 'stripes', 'wave', 'waves', 'zig', 'square', 'rings', 'disc', 'star', 'twinkle', 'bolt',
    'tri', 'arrows', 'arches', 'window', 'spring', 'cloud', 'drops', 'reels', 'meter', 'digits', 'grid', 'handset', 'dots', 'buttons', 'staff',
    'cassette', 'smile', 'fan', 'yinyang', 'treadle', 'jacks', 'rocker'];
  const out = [];
  shapes.forEach((s, i) => {
    const treadle = s.includes('treadle');
    const f = treadle ? undefined : switches[i % switches.length];
    out.push([`Sample ${s}`, {
      // A treadle or a bar over the lower face: the name goes higher.
      t: f === 'arion' || f === 'plate' ? [0.5, 12, 'edo'] : undefined,
      s, c: paints[i], ks: caps[i], fin: fins[i % fins.length], f, word: 'WAH',
      k: treadle ? undefined : layouts[(i * 5) % layouts.length], kp: treadle ? [[1, 0.34, 0.08]] : undefined,
      sw: i % 4 === 1 ? [[0.82, 0.5]] : undefined, sl: s === 'boss' ? 0 : i === 2 ? 4 : 0, screws: i % 3 === 0,
      d: [[ornaments[(2 * i) % ornaments.length], 0.3, 0.66, 0.3, 0.08], [ornaments[(2 * i + 1) % ornaments.length], 0.72, 0.66, 0.3, 0.08]],
    }]);
  });
  ornaments.forEach((kind, i) => {
    const plate = i % 3 === 0;
    out.push([`Mark ${kind}`, {
      // No footswitch, so that the mark shows whole where it would stand.
      s: 'wide', c: paints[i % paints.length], k: 'row3', ks: caps[(i + 3) % caps.length], f: 'none',
      d: [[kind, 0.5, 0.77, 0.6, 0.2, undefined, kind === 'digits' ? '42' : undefined], ...(plate ? [['band', 0.5, 0.57, 0.92, 0.1, '#101114']] : [])],
      t: [0.57, 12, i % 2 ? 'serif' : 'edo'], ti: plate ? '#f4f4f1' : undefined,
    }]);
  });
  layouts.forEach((k, i) => out.push([`Layout ${k}`, { s: 'big', c: paints[(i + 5) % paints.length], k, ks: caps[i % caps.length] }]));
  return out;
}})()`;

// The samples as data, made by Playwright's own evaluation: the page's
// content-security policy allows no eval() in the page's scripts.
const samplesIn = (page) => page.evaluate(SAMPLES);

const LABELS = ['Drive', 'Tone', 'Level', 'Bass', 'Middle', 'Treble', 'Presence', 'Master', 'Mix'];

test('contact sheet of the pedal drawings', async () => {
  const page = await blankPage();
  const count = await page.evaluate(async ({ SAMPLES, LABELS }) => {
    const { art } = await import('/gear/art.js');
    await import('/gear/pedal.js');
    const { DESIGNS } = await import('/gear/designs.js');
    const names = Object.keys(DESIGNS).filter((n) => DESIGNS[n][0] === 'pedal');
    for (const [name, record] of SAMPLES) {
      DESIGNS[name] = ['pedal', record];
      names.push(name);
    }
    const sheet = document.createElement('main');
    sheet.id = 'sheet';
    sheet.style.cssText = 'display:grid;grid-template-columns:repeat(auto-fill,150px);gap:8px';
    for (const name of names) {
      const cell = document.createElement('figure');
      cell.style.cssText = 'margin:0;text-align:center';
      cell.innerHTML = art('overdrive', name, 0, LABELS);
      cell.firstElementChild.setAttribute('width', '150');
      cell.firstElementChild.setAttribute('height', '170');
      const caption = document.createElement('figcaption');
      caption.textContent = name;
      cell.append(caption);
      sheet.append(cell);
    }
    document.body.append(sheet);
    return names.length;
  }, { SAMPLES: await samplesIn(page), LABELS });
  assert.ok(count > 60);
  await page.setViewportSize({ width: 1290, height: 900 });
  // The whole sheet in one picture: the window grows to the sheet's height.
  const tall = await page.evaluate(() => document.documentElement.scrollHeight);
  await page.setViewportSize({ width: 1290, height: tall });
  await keepScreenshot(page, 'pedals-contact-sheet');
  assert.deepEqual(await audit(page, { include: '#sheet' }), []);
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

test('contact sheet of the eleven microphones, their faces and an unknown one', async () => {
  const page = await blankPage();
  await page.evaluate(async () => {
    const { Mics, BASIS } = await import('/gear/mics.js');
    const sheet = document.createElement('main');
    sheet.id = 'sheet';
    sheet.style.cssText = 'display:grid;grid-template-columns:repeat(6,190px);gap:10px';
    for (const text of [...Object.keys(BASIS), 'Dyn 99', '']) {
      const cell = document.createElement('figure');
      cell.style.cssText = 'margin:0;text-align:center;background:#15181d;border-radius:8px;padding:6px';
      cell.innerHTML = Mics.svg(text);
      cell.firstElementChild.setAttribute('width', '120');
      cell.firstElementChild.setAttribute('height', '140');
      const face = Mics.face(text);
      const front = `<svg xmlns="http://www.w3.org/2000/svg" width="48" height="48" viewBox="-16 -16 32 32" aria-hidden="true">${face.svg}</svg>`;
      cell.insertAdjacentHTML('beforeend', front);
      const caption = document.createElement('figcaption');
      caption.textContent = `${text || '(no text)'} · ${Mics.key(text) || '-'}`;
      cell.append(caption);
      sheet.append(cell);
    }
    document.body.append(sheet);
  });
  await page.setViewportSize({ width: 1240, height: 520 });
  await page.setViewportSize({ width: 1240, height: await page.evaluate(() => document.documentElement.scrollHeight) });
  await keepScreenshot(page, 'mics-contact-sheet');
  // Each microphone tells what it is; the faces beside them are decoration.
  assert.deepEqual(await audit(page, { include: '#sheet' }), []);
  assert.equal(await page.locator('#sheet svg[role=img]').count(), 13);
  assert.equal(await page.locator('#sheet svg[role=img][aria-label="Royer R-121 microphone"]').count(), 1);
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

test('benchmark: pedal drawings', async () => {
  const page = await blankPage();
  const figures = await page.evaluate(async ({ SAMPLES, LABELS }) => {
    const { art } = await import('/gear/art.js');
    await import('/gear/pedal.js');
    const { DESIGNS } = await import('/gear/designs.js');
    const table = Object.keys(DESIGNS).filter((n) => DESIGNS[n][0] === 'pedal');
    const samples = [];
    for (const [name, record] of SAMPLES) {
      DESIGNS[name] = ['pedal', record];
      samples.push(name);
    }
    const timed = (names) => {
      const times = [];
      for (let round = 0; round < 5; round++) {
        for (const name of names) {
          const t = performance.now();
          art('overdrive', name, 0, LABELS);
          times.push(performance.now() - t);
        }
      }
      return times;
    };
    timed(table.concat(samples));
    return { table: timed(table), samples: timed(samples) };
  }, { SAMPLES: await samplesIn(page), LABELS });
  const worst = (list) => Math.max(...list).toFixed(2);
  benchmark('pedal drawing, designs of the table', `${median(figures.table).toFixed(3)} ms median per drawing, slowest ${worst(figures.table)} ms`, 'under 1 ms');
  benchmark('pedal drawing, every shape, layout and ornament', `${median(figures.samples).toFixed(3)} ms median per drawing, slowest ${worst(figures.samples)} ms`, 'under 1 ms');
  assert.ok(figures.table.length > 0 && figures.samples.length > 0);
  await page.context().close();
});
