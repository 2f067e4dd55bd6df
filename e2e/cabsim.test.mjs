// The cabinet screen in Chromium against the simulated pedal: built inside
// the editor page from the pedal's own cabinet block, dragged, slid and
// turned as a player would, and read back from the pedal afterwards.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { startServer, startBrowser, openPage, keepScreenshot, audit, benchmark, median } from './harness.mjs';

const CAB = 4;

let server;
let browser;
let page;
before(async () => {
  server = await startServer();
  browser = await startBrowser();
  page = await openPage(browser, server.origin);
  await page.goto(`${server.origin}/?sim&view=presets`);
  await page.evaluate(async () => {
    const { S } = await import('/model/state.js');
    const deadline = performance.now() + 20000;
    while (!(S.preset && S.catalog) && performance.now() < deadline) await new Promise((r) => setTimeout(r, 50));
  });
  // A stage of its own over the editor: the cabinet screen is built from
  // the pedal's cabinet block, each change recorded as the line it sends.
  await page.evaluate(async (CAB) => {
    const { S } = await import('/model/state.js');
    const { send } = await import('/link/connection.js');
    const { h } = await import('/controls/dom.js');
    const { hold } = await import('/model/draw.js');
    const { knob, slide } = await import('/controls/knob.js');
    const { CabSim } = await import('/views/cabsim.js');
    const block = S.preset.blocks[CAB];
    let model = S.catalog[CAB].find((m) => m.code === block.model);
    if (!model?.params.some((p) => p.name === 'Mic Type')) {
      model = S.catalog[CAB].find((m) => m.params.some((p) => p.name === 'Mic Type'));
      block.model = model.code;
      for (const p of model.params) block.params[p.i] = p.def;
      send(`model ${CAB} ${model.code}`);
    }
    window.__sent = [];
    window.__stage = h('section', { id: 'cab-test', 'aria-label': 'Cabinet screen' });
    Object.assign(window.__stage.style, { position: 'fixed', inset: '0', zIndex: 50, background: '#131923', padding: '24px', overflow: 'auto' });
    document.body.append(window.__stage);
    window.__parts = (value) => ({
      h, knob, slide, hold, model,
      value: value ?? ((param) => block.params[param.i]),
      put(param, raw) {
        block.params[param.i] = raw;
        const line = `param ${CAB} ${model.code} ${param.i} ${raw}`;
        window.__sent.push(line);
        send(line);
      },
    });
    window.__build = (value) => {
      const screen = CabSim.build(window.__parts(value));
      window.__stage.replaceChildren(screen);
      window.__screen = screen;
      return Boolean(screen);
    };
    window.__index = Object.fromEntries(model.params.map((p) => [p.name, p.i]));
    window.__code = model.code;
    window.__build();
  }, CAB);
});
after(async () => {
  await page?.context().close();
  await browser?.close();
  await server?.stop();
});

const sent = () => page.evaluate(() => window.__sent.splice(0));
const params = () => page.evaluate((CAB) => import('/model/state.js').then(({ S }) => [...S.preset.blocks[CAB].params]), CAB);
const index = (name) => page.evaluate((name) => window.__index[name], name);
const line = async (name, value) => `param ${CAB} ${await page.evaluate(() => window.__code)} ${await index(name)} ${value}`;

// A point of a drawing in its own units, on the screen.
async function screenPoint(selector, x, y) {
  return page.evaluate(({ selector, x, y }) => {
    const svg = document.querySelector(selector);
    const p = new DOMPoint(x, y).matrixTransform(svg.getScreenCTM());
    return [p.x, p.y];
  }, { selector, x, y });
}

// Where the microphone stands in a drawing, from the drawing itself.
async function micAt(selector) {
  return page.evaluate((selector) => {
    const group = document.querySelector(selector);
    const [, x, y] = /translate\(([-\d.]+) ([-\d.]+)\)/.exec(group.getAttribute('transform'));
    return [Number(x), Number(y)];
  }, selector);
}

async function drag(selector, from, to, steps = 12) {
  const [x0, y0] = await screenPoint(selector, ...from);
  const [x1, y1] = await screenPoint(selector, ...to);
  await page.mouse.move(x0, y0);
  await page.mouse.down();
  for (let i = 1; i <= steps; i++) await page.mouse.move(x0 + ((x1 - x0) * i) / steps, y0 + ((y1 - y0) * i) / steps);
  await page.mouse.up();
}

test('the cabinet screen shows the microphone, both views and the six controls, and passes the audit', async () => {
  assert.equal(await page.evaluate(() => Boolean(window.__screen)), true);
  assert.equal(await page.locator('#cab-test .cab-head').first().textContent(), 'Mic type');
  assert.deepEqual(await page.locator('#cab-test figcaption').allTextContents(), ['Front · X / Y', 'Side · Z / Y']);
  assert.equal(await page.locator('#cab-test .cab-middle .cab-head').textContent(), 'Mic position · drag it');
  // Keyboard order: the list, then X, Y, Z, then Low Cut, Hi Cut, Volume.
  const order = await page.evaluate(() => [...document.querySelectorAll('#cab-test select, #cab-test [tabindex="0"]')]
    .map((n) => n.getAttribute('aria-label') ?? n.tagName.toLowerCase()));
  assert.deepEqual(order, ['select', 'Position X slider', 'Position Y slider', 'Position Z slider', 'Low Cut', 'Hi Cut', 'Volume']);
  const options = await page.locator('#cab-test .cab-mic-list option').allTextContents();
  assert.ok(options.length >= 2);
  assert.deepEqual(await audit(page, { include: '#cab-test' }), []);
  await keepScreenshot(page, 'cabsim');
  // In a narrow editor the controls go under the speaker, inside the box.
  const inside = await page.evaluate(() => {
    window.__stage.style.right = 'auto';
    window.__stage.style.width = '640px';
    const box = window.__screen.getBoundingClientRect();
    const parts = [...window.__screen.querySelectorAll('.cab-col')].map((c) => c.getBoundingClientRect());
    return parts.every((p) => p.right <= box.right + 0.5 && p.left >= box.left - 0.5);
  });
  await keepScreenshot(page, 'cabsim-narrow');
  await page.evaluate(() => { window.__stage.style.right = '0'; window.__stage.style.width = ''; });
  assert.equal(inside, true);
  assert.deepEqual(page.errors, []);
});

test('dragging the microphone in the front view sends X and Y and nothing else; the side view Z and Y', async () => {
  await sent();
  const before = await params();
  const start = await micAt('#cab-test .cab-puck');
  // Grabbed where it stands and carried to the lower left: X 57, Y 57.
  await drag('#cab-test .cab-front', start, [60, 140]);
  const lines = await sent();
  const x = await index('Position X');
  const y = await index('Position Y');
  const touched = new Set(lines.map((l) => Number(l.split(' ')[3])));
  assert.deepEqual([...touched].sort(), [x, y].sort(), lines.join('\n'));
  assert.equal(lines.filter((l) => l.split(' ')[3] === String(x)).at(-1), await line('Position X', 57));
  assert.equal(lines.filter((l) => l.split(' ')[3] === String(y)).at(-1), await line('Position Y', 57));
  const afterFront = await params();
  afterFront.forEach((v, i) => { if (i !== x && i !== y) assert.equal(v, before[i], `parameter ${i}`); });
  // The sliders follow.
  assert.equal(await page.locator('#cab-test .cab-slide-x [role=slider]').getAttribute('aria-valuenow'), '57');
  // Drawn where the values put it: X 57 is 0.57 of the way to the edge.
  assert.deepEqual(await micAt('#cab-test .cab-puck'), [60.1, 139.9]);

  // The side view: from the microphone's point to Z 50 on the upper side.
  const side = await micAt('#cab-test .cab-side-mic');
  await drag('#cab-test .cab-side', side, [62, 65]);
  const sideLines = await sent();
  const z = await index('Position Z');
  assert.deepEqual([...new Set(sideLines.map((l) => Number(l.split(' ')[3])))].sort(), [y, z].sort(), sideLines.join('\n'));
  assert.equal(sideLines.at(-1).split(' ')[3] === String(z) || sideLines.at(-1).split(' ')[3] === String(y), true);
  const now = await params();
  assert.deepEqual([now[x], now[y], now[z]], [57, 50, 50]);
  // Y went up in the side view, so the front puck moved to the upper side.
  assert.deepEqual(await micAt('#cab-test .cab-puck'), [60.1, 65]);
  assert.deepEqual(page.errors, []);
});

test('a press near the microphone takes hold of it without a jump; a press further away moves it there at once', async () => {
  await sent();
  const [mx, my] = await micAt('#cab-test .cab-puck');
  const [sx, sy] = await screenPoint('#cab-test .cab-front', mx + 10, my + 10);
  await page.mouse.move(sx, sy);
  await page.mouse.down();
  await page.mouse.up();
  assert.deepEqual(await sent(), [], 'held where grabbed: nothing changes');
  const [fx, fy] = await screenPoint('#cab-test .cab-front', 170, 100);
  await page.mouse.move(fx, fy);
  await page.mouse.down();
  const jumped = await sent();
  await page.mouse.up();
  assert.deepEqual(jumped, [await line('Position X', 100), await line('Position Y', 0)]);
});

test('a burst of pointer moves within one frame sends one change, the last', async () => {
  await sent();
  const result = await page.evaluate(async () => {
    const svg = document.querySelector('#cab-test .cab-front');
    const ctm = svg.getScreenCTM();
    const at = (x, y) => new DOMPoint(x, y).matrixTransform(ctm);
    const fire = (type, x, y) => {
      const p = at(x, y);
      svg.dispatchEvent(new PointerEvent(type, { bubbles: true, clientX: p.x, clientY: p.y, pointerId: 7, button: 0, isPrimary: true }));
    };
    fire('pointerdown', 170, 100);
    window.__sent.splice(0);
    for (let i = 1; i <= 20; i++) fire('pointermove', 170 - i, 100);
    const before = window.__sent.length;
    await new Promise(requestAnimationFrame);
    await new Promise(requestAnimationFrame);
    const lines = window.__sent.splice(0);
    fire('pointerup', 150, 100);
    return { before, lines };
  });
  assert.equal(result.before, 0, 'nothing is sent before the frame');
  assert.deepEqual(result.lines, [await line('Position X', 71)], 'X 71 at (150, 100); Y stays 0');
});

test('the sliders and knobs send their own parameter only', async () => {
  await sent();
  const cases = [
    ['#cab-test .cab-slide-x [role=slider]', 'Position X', 'ArrowLeft', -1],
    ['#cab-test .cab-slide-y [role=slider]', 'Position Y', 'ArrowUp', 1],
    ['#cab-test .cab-slide-z [role=slider]', 'Position Z', 'PageUp', 10],
    ['#cab-test [role=slider][aria-label="Low Cut"]', 'Low Cut', 'ArrowUp', 1],
    ['#cab-test [role=slider][aria-label="Hi Cut"]', 'Hi Cut', 'ArrowDown', -1],
    ['#cab-test [role=slider][aria-label="Volume"]', 'Volume', 'PageDown', -10],
  ];
  for (const [selector, name, key, step] of cases) {
    const before = (await params())[await index(name)];
    await page.locator(selector).focus();
    await page.keyboard.press(key);
    assert.deepEqual(await sent(), [await line(name, before + step)], name);
  }
  // A slider moved by the hand moves the microphone with it.
  const [px] = await micAt('#cab-test .cab-puck');
  const xNow = (await params())[await index('Position X')];
  assert.equal(Math.abs(px - 100), Math.round((xNow / 100) * 70 * 10) / 10);
  await page.evaluate(() => document.activeElement.blur());
});

test('choosing a microphone sends its index, redraws it and lets go of the list; "Off" is shown half transparent', async () => {
  await sent();
  const options = await page.locator('#cab-test .cab-mic-list option').allTextContents();
  const off = options.findIndex((t) => t.toLowerCase().replace(/[^a-z0-9]/g, '') === 'off');
  const other = options.findIndex((t, i) => i !== off);
  await page.selectOption('#cab-test .cab-mic-list', String(other));
  assert.deepEqual(await sent(), [await line('Mic Type', other)]);
  assert.equal(await page.evaluate(() => document.activeElement === document.body), true);
  if (off >= 0) {
    await page.selectOption('#cab-test .cab-mic-list', String(off));
    assert.deepEqual(await sent(), [await line('Mic Type', off)]);
    assert.equal(await page.locator('#cab-test .cab-mic').getAttribute('aria-label'), 'No microphone microphone');
    assert.equal(await page.locator('#cab-test .cab-puck').getAttribute('opacity'), '0.5');
    assert.equal(await page.locator('#cab-test .cab-side-mic').getAttribute('opacity'), '0.5');
    assert.deepEqual(await audit(page, { include: '#cab-test' }), []);
    await keepScreenshot(page, 'cabsim-off');
    await page.selectOption('#cab-test .cab-mic-list', String(other));
    await sent();
  }
});

test('the side the microphone was dragged to outlives a redraw; stray positions are drawn clamped and never sent back', async () => {
  await drag('#cab-test .cab-front', await micAt('#cab-test .cab-puck'), [40, 150]);
  await sent();
  await page.evaluate(() => window.__build());
  const [px, py] = await micAt('#cab-test .cab-puck');
  assert.ok(px < 100 && py > 100, `still on the lower left: ${px} ${py}`);

  // The pedal reports 150 for X and -3 for Z: drawn at the edge and at the
  // baffle, and a drag in the side view leaves X alone.
  const x = await index('Position X');
  const z = await index('Position Z');
  await page.evaluate(({ x, z }) => window.__build((param) => (param.i === x ? 150 : param.i === z ? -3 : window.__parts().value(param))), { x, z });
  assert.deepEqual(await micAt('#cab-test .cab-puck'), [30, (await micAt('#cab-test .cab-puck'))[1]]);
  assert.equal((await micAt('#cab-test .cab-side-mic'))[0], 36);
  const side = await micAt('#cab-test .cab-side-mic');
  await drag('#cab-test .cab-side', side, [side[0] + 26, side[1]]);
  const lines = await sent();
  assert.ok(lines.length > 0);
  assert.ok(lines.every((l) => l.split(' ')[3] !== String(x)), lines.join('\n'));
  await page.evaluate(() => window.__build());
});

test('values changed elsewhere are taken up, except by a control the user holds', async () => {
  await sent();
  const x = await index('Position X');
  const v = await index('Volume');
  const kept = await page.evaluate(async ({ x, v, CAB }) => {
    const { S } = await import('/model/state.js');
    const was = [S.preset.blocks[CAB].params[x], S.preset.blocks[CAB].params[v]];
    S.preset.blocks[CAB].params[x] = 20;
    S.preset.blocks[CAB].params[v] = 33;
    document.querySelector('#cab-test [role=slider][aria-label="Volume"]').focus();
    window.__screen.follow();
    return was;
  }, { x, v, CAB });
  assert.equal(await page.locator('#cab-test .cab-slide-x [role=slider]').getAttribute('aria-valuenow'), '20');
  assert.equal(Math.abs((await micAt('#cab-test .cab-puck'))[0] - 100), 14);
  assert.notEqual(await page.locator('#cab-test [role=slider][aria-label="Volume"]').getAttribute('aria-valuenow'), '33');
  assert.deepEqual(await sent(), [], 'following sends nothing');
  // What was changed here stands for the pedal's word only: put it back.
  await page.evaluate(async ({ x, v, CAB, kept }) => {
    const { S } = await import('/model/state.js');
    [S.preset.blocks[CAB].params[x], S.preset.blocks[CAB].params[v]] = kept;
    document.activeElement.blur();
    window.__build();
  }, { x, v, CAB, kept });
});

test('what the screen sent is what the pedal holds', async () => {
  await drag('#cab-test .cab-front', await micAt('#cab-test .cab-puck'), [128, 86]);
  await page.locator('#cab-test [role=slider][aria-label="Hi Cut"]').focus();
  await page.keyboard.press('ArrowUp');
  await page.evaluate(() => document.activeElement.blur());
  const expected = await params();
  const names = ['Mic Type', 'Position X', 'Position Y', 'Position Z', 'Low Cut', 'Hi Cut', 'Volume'];
  // Connecting again reads the current preset from the pedal itself, once
  // the edits have had time to leave (a connect starts the core afresh).
  await page.waitForTimeout(1500);
  const held = await page.evaluate(async (CAB) => {
    const { S } = await import('/model/state.js');
    const { connect } = await import('/link/connection.js');
    const old = S.preset;
    await connect();
    const deadline = performance.now() + 15000;
    while ((S.preset === old || !S.preset) && performance.now() < deadline) await new Promise((r) => setTimeout(r, 50));
    return S.preset === old ? null : [...S.preset.blocks[CAB].params];
  }, CAB);
  assert.ok(held, 'the pedal was read again');
  for (const name of names) {
    const i = await index(name);
    assert.equal(held[i], expected[i], name);
  }
});

test('benchmark: the cabinet screen redraws a microphone move', async () => {
  await page.evaluate(() => window.__build());
  const times = await page.evaluate(() => {
    const svg = document.querySelector('#cab-test .cab-front');
    const ctm = svg.getScreenCTM();
    const fire = (type, x, y) => {
      const p = new DOMPoint(x, y).matrixTransform(ctm);
      svg.dispatchEvent(new PointerEvent(type, { bubbles: true, clientX: p.x, clientY: p.y, pointerId: 9, button: 0 }));
    };
    const out = [];
    for (let i = 0; i < 200; i++) {
      // A press far from the microphone moves it at once: one whole change,
      // sent and painted, then the layout that the next frame would need.
      const x = i % 2 ? 40 : 160;
      const t = performance.now();
      fire('pointerdown', x, 60 + (i % 80));
      document.querySelector('#cab-test .cab-puck').getBoundingClientRect();
      out.push(performance.now() - t);
      fire('pointerup', x, 60 + (i % 80));
    }
    return out;
  });
  benchmark('cabinet screen redraw per microphone move', `${median(times).toFixed(3)} ms median of ${times.length}`, 'under 4 ms');
  assert.equal(times.length, 200);
});
