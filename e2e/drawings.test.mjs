// The amplifier, cabinet, unit, instrument and own-file drawings as the
// browser shows them: contact sheets for review, and the drawing benchmark.
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { openPage, keepScreenshot, audit, benchmark, median, testRig } from './harness.mjs';
import { models, CAPTURES } from '../screens/test/helpers/drawing-cases.mjs';
import { DESIGNS } from '../screens/gear/designs.js';
import { gearOf } from '../screens/gear/gear.js';

const rig = await testRig(after);
const { browser } = rig;
const server = await rig.server();

// Every drawn model once, by the design type its drawer takes.
const byType = {};
const drawn = new Set();
for (const [block, name] of models()) {
  const type = DESIGNS[name]?.[0];
  if (!type || type === 'pedal' || drawn.has(name)) continue;
  drawn.add(name);
  (byType[type] ??= []).push({ kind: gearOf(block, name).kind, name, slot: 0 });
}

const OWN_FILES = [
  ...[0, 1, 2, 3, 4].map((slot) => ({ kind: 'nam', name: `Pedal capture ${slot + 1}`, slot })),
  ...CAPTURES.map(([name], i) => ({ kind: 'nam', name: name || 'Empty slot 6', slot: 5 + (i % 5) })),
  ...[0, 1, 2, 3, 4, 5, 6, 7, 8, 9].map((slot) => ({ kind: 'ir', name: slot === 3 ? 'Empty slot 4' : `Cab IR ${slot + 1}`, slot })),
];

// A page of the dev server's own origin with nothing but the drawings.
async function sheetPage() {
  const page = await openPage(browser, server.origin);
  await page.route(`${server.origin}/drawing-sheet`, (route) => route.fulfill({
    contentType: 'text/html',
    body: '<!doctype html><html lang="en"><head><meta charset="utf-8"><title>Drawings</title><style>' +
      'body{margin:0;padding:12px;background:#2b2e33;font:12px sans-serif;color:#e8eaee}' +
      '.sheet{display:grid;grid-template-columns:repeat(6,1fr);gap:10px}' +
      'figure{margin:0;background:#3a3e45;border-radius:6px;padding:6px;text-align:center}' +
      'figure svg{width:100%;height:170px;display:block}figcaption{margin-top:4px}' +
      'h1{font-size:14px;margin:0 0 8px}</style></head><body><main><h1>Drawings</h1><div class="sheet"></div></main></body></html>',
  }));
  await page.goto(`${server.origin}/drawing-sheet`);
  await page.evaluate(async () => {
    // The screens' own entry to the drawings, with every drawer that is there.
    window.__art = (await import('/gear/drawings.js')).art;
  });
  return page;
}

// Draws the list on the page; gives the size of each drawing as rendered.
function lay(page, list) {
  return page.evaluate((list) => {
    const main = document.querySelector('main .sheet');
    main.replaceChildren();
    return list.map(({ kind, name, slot }) => {
      const figure = document.createElement('figure');
      // The drawing is the editor's own SVG text; the caption is the name as text.
      figure.innerHTML = window.__art(kind, name, slot);
      const caption = document.createElement('figcaption');
      caption.textContent = `${name}${kind === 'nam' || kind === 'ir' ? ` · ${kind} ${slot + 1}` : ''}`;
      figure.append(caption);
      main.append(figure);
      const box = figure.querySelector('svg').getBBox();
      return [box.width, box.height];
    });
  }, list);
}

async function contactSheet(name, list) {
  const page = await sheetPage();
  const sizes = await lay(page, list);
  for (const [i, [w, h]] of sizes.entries()) assert.ok(w > 60 && h > 60, `${list[i].name} is drawn ${w} x ${h}`);
  const height = await page.evaluate(() => document.body.scrollHeight);
  await page.setViewportSize({ width: 1272, height: Math.min(height + 12, 8000) });
  await keepScreenshot(page, name);
  assert.deepEqual(await audit(page), []);
  assert.deepEqual(page.errors, []);
  await page.context().close();
}

test('contact sheets of every amplifier, cabinet, unit and instrument of the model list', async () => {
  for (const type of ['amp', 'cab', 'unit', 'body']) assert.ok(byType[type]?.length > 0, `the model list has ${type} models`);
  await contactSheet('amps-contact-sheet', byType.amp);
  await contactSheet('cabs-contact-sheet', byType.cab);
  await contactSheet('units-instruments-contact-sheet', [...byType.unit, ...byType.body]);
});

test('a contact sheet of the player\'s own files: pedal and amplifier captures and impulse responses', async () => {
  await contactSheet('own-files-contact-sheet', OWN_FILES);
});

test('benchmark: each drawing kind\'s median time per drawing', async () => {
  const page = await sheetPage();
  const kinds = {
    amplifier: byType.amp,
    cabinet: byType.cab,
    unit: byType.unit,
    instrument: byType.body,
    'capture pedal': OWN_FILES.filter((f) => f.kind === 'nam' && f.slot < 5),
    'capture amplifier': OWN_FILES.filter((f) => f.kind === 'nam' && f.slot >= 5),
    'impulse response': OWN_FILES.filter((f) => f.kind === 'ir'),
  };
  for (const [kind, list] of Object.entries(kinds)) {
    // The page's clock is coarse (0.1 ms), so each drawing is timed over a
    // run of repeats; the first run of the list warms the engine up.
    const times = await page.evaluate((list) => {
      const repeat = 20;
      const run = () => list.map(({ kind, name, slot }) => {
        const t0 = performance.now();
        for (let i = 0; i < repeat; i++) window.__art(kind, name, slot);
        return (performance.now() - t0) / repeat;
      });
      run();
      return run();
    }, list);
    benchmark(`${kind} drawing, median per drawing`, `${median(times).toFixed(3)} ms over ${list.length} drawings`, 'under 1 ms');
  }
  assert.deepEqual(page.errors, []);
  await page.context().close();
});
