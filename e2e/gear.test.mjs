import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { openPage, keepScreenshot, audit, benchmark, median, foreignLoads, ARTIFACTS, testRig } from './harness.mjs';

const rig = await testRig(after);
const { browser } = rig;
const server = await rig.server();

// Lays every model's drawing out on one page, each in a cell captioned with
// its name, as the drawings would stand side by side in the model picker.
async function contactSheet(page) {
  await page.goto(`${server.origin}/`);
  await page.locator('#landing').waitFor({ state: 'visible' });
  return page.evaluate(async () => {
    const { art } = await import('/gear/drawings.js');
    const { DESIGNS } = await import('/gear/designs.js');
    const { gearOf } = await import('/gear/gear.js');
    document.body.replaceChildren();
    const main = document.createElement('main');
    main.style.cssText = 'display:grid;grid-template-columns:repeat(10,1fr);gap:6px;padding:8px;background:#1b1d22;color:#e8eaee;font:11px sans-serif';
    const h1 = document.createElement('h1');
    h1.textContent = 'Every model';
    h1.style.cssText = 'grid-column:1/-1;margin:0;font-size:14px';
    main.append(h1);
    const names = Object.keys(DESIGNS);
    for (const name of names) {
      const cell = document.createElement('figure');
      cell.style.cssText = 'margin:0;display:flex;flex-direction:column;align-items:center;gap:2px;background:#262930;border-radius:4px;padding:4px';
      const picture = document.createElement('div');
      picture.style.cssText = 'width:112px;height:112px;display:flex;align-items:center;justify-content:center';
      // The drawing is the engine's own SVG text; the caption is the name as text.
      picture.innerHTML = art(gearOf('', name).kind, name);
      const svg = picture.firstElementChild;
      svg.style.cssText = 'max-width:100%;max-height:100%';
      svg.setAttribute('width', '112');
      svg.setAttribute('height', '112');
      const caption = document.createElement('figcaption');
      caption.textContent = name;
      cell.append(picture, caption);
      main.append(cell);
    }
    document.body.append(main);
    return names.length;
  });
}

test('all 210 drawings stand on one page, each drawn and named, without a clash of ids', async () => {
  const page = await openPage(browser, server.origin);
  const count = await contactSheet(page);
  assert.equal(count, 210);
  const found = await page.evaluate(() => {
    const svgs = [...document.querySelectorAll('figure svg')];
    const ids = [...document.querySelectorAll('[id]')].map((e) => e.id);
    const boxes = svgs.map((svg) => {
      const box = svg.getBBox();
      return box.width > 0 && box.height > 0;
    });
    // Every paint reference resolves to a definition of this page.
    const missing = [];
    for (const el of document.querySelectorAll('figure [fill^="url("], figure [stroke^="url("]')) {
      for (const attr of ['fill', 'stroke']) {
        const ref = /^url\(#([^)]+)\)$/.exec(el.getAttribute(attr) ?? '');
        if (ref && !document.getElementById(ref[1])) missing.push(ref[1]);
      }
    }
    return { drawings: svgs.length, ids: ids.length, unique: new Set(ids).size, drawn: boxes.filter(Boolean).length, missing };
  });
  assert.equal(found.drawings, 210);
  assert.equal(found.drawn, 210);
  assert.equal(found.unique, found.ids);
  assert.deepEqual(found.missing, []);
  await page.evaluate(() => document.fonts.ready);
  await page.setViewportSize({ width: 1272, height: 830 });
  mkdirSync(ARTIFACTS, { recursive: true });
  await page.screenshot({ path: join(ARTIFACTS, 'gear-contact-sheet.png'), fullPage: true });
  await keepScreenshot(page, 'gear-contact-sheet-top');
  assert.deepEqual(await audit(page), []);
  assert.deepEqual(foreignLoads(page), []);
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

test('benchmark: drawing every model once in Chromium', async () => {
  const page = await openPage(browser, server.origin);
  await page.goto(`${server.origin}/`);
  const figures = await page.evaluate(async () => {
    const { art } = await import('/gear/drawings.js');
    const { DESIGNS } = await import('/gear/designs.js');
    const { gearOf } = await import('/gear/gear.js');
    const glyphs = await (await fetch('/gear/glyphs.js')).text();
    const models = Object.keys(DESIGNS).map((name) => [gearOf('', name).kind, name]);
    // A first pass parses the outlines the names use, as the first chain
    // board drawing would; the measured passes are the redraws after it.
    let largest = 0, largestName = '';
    for (const [kind, name] of models) {
      const size = art(kind, name).length;
      if (size > largest) [largest, largestName] = [size, name];
    }
    // The page's clock is coarse (a tenth of a millisecond or so), so each
    // model is drawn 25 times in a row, and the middle of five such runs kept.
    const perDrawing = models.map(([kind, name]) => {
      const runs = [];
      for (let r = 0; r < 5; r++) {
        const start = performance.now();
        for (let i = 0; i < 25; i++) art(kind, name);
        runs.push((performance.now() - start) / 25);
      }
      return runs.sort((a, b) => a - b)[2];
    });
    return { perDrawing, largest, largestName, glyphs: glyphs.length };
  });
  benchmark('gear drawing, median per drawing over all 210 models', `${median(figures.perDrawing).toFixed(3)} ms`, 'under 1 ms');
  benchmark('gear drawing, slowest model', `${Math.max(...figures.perDrawing).toFixed(3)} ms`);
  benchmark('gear drawing, largest SVG text', `${figures.largest} characters (${figures.largestName})`);
  benchmark('gear lettering, GLYPHS table', `${(figures.glyphs / 1024).toFixed(1)} KB`, 'under 400 KB');
  assert.equal(figures.perDrawing.length, 210);
  assert.deepEqual(page.errors, []);
  await page.context().close();
});
