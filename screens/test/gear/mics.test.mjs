import { test } from 'node:test';
import assert from 'node:assert/strict';
import { Mics, key, BASIS, KINDS } from '../../gear/mics.js';
import { fromFront, toFront, toSide, fromSide, clampPosition, MID, REACH, SIDE, SCALE, HEAD } from '../../views/cabsim.js';
import { parseSvg, walk, checkReferences, sameButIds } from '../helpers/svgtree.mjs';

const KEYS = ['off', 'dyn57', 'dyn58', 'dyn421', 'dyn16', 'dyn112', 'dyn609', 'conu67', 'con87a', 'conu87', 'rib121'];
const MIC_IDS = /mic\d+-\d+/g;
const same = (text) => sameButIds(text, MIC_IDS);

// The extent of the drawn shapes (outside definitions), from their own
// numbers: rectangles, circles, ellipses and paths of absolute commands.
function extent(tree) {
  const xs = [];
  const ys = [];
  const visit = (node) => {
    if (node.name === 'defs') return;
    const a = Object.fromEntries(Object.entries(node.attrs).map(([k, v]) => [k, Number(v)]));
    if (node.name === 'rect') xs.push(a.x, a.x + a.width), ys.push(a.y, a.y + a.height);
    if (node.name === 'circle') xs.push(a.cx - a.r, a.cx + a.r), ys.push(a.cy - a.r, a.cy + a.r);
    if (node.name === 'ellipse') xs.push(a.cx - a.rx, a.cx + a.rx), ys.push(a.cy - a.ry, a.cy + a.ry);
    if (node.name === 'path') {
      let x = 0;
      let y = 0;
      for (const [, op, args] of node.attrs.d.matchAll(/([MLHVQZ])([^MLHVQZ]*)/g)) {
        const n = args.trim().split(/[\s,]+/).filter(Boolean).map(Number);
        if (op === 'H') x = n[0], xs.push(x);
        else if (op === 'V') y = n[0], ys.push(y);
        else for (let i = 0; i + 1 < n.length; i += 2) x = n[i], y = n[i + 1], xs.push(x), ys.push(y);
      }
    }
    node.children.forEach(visit);
  };
  visit(tree);
  return { left: Math.min(...xs), right: Math.max(...xs), top: Math.min(...ys), bottom: Math.max(...ys) };
}

test('choice texts make keys by their letters and digits only', () => {
  const cases = [['Dyn 57', 'dyn57'], ['DYN-57', 'dyn57'], ['dyn57', 'dyn57'], ['Con U87', 'conu87'],
    ['Con 87A', 'con87a'], ['Rib 121', 'rib121'], ['Off', 'off'], ['Dyn 421 (Sennheiser)', 'dyn421sennheiser'],
    ['—', ''], ['', ''], [undefined, '']];
  for (const [text, expected] of cases) assert.equal(key(text), expected, String(text));
});

test('the table names eleven microphones, each with what it stands for and its kind', () => {
  assert.deepEqual(Object.keys(BASIS).sort(), [...KEYS].sort());
  assert.deepEqual(Object.keys(KINDS).sort(), [...KEYS].sort());
  assert.equal(BASIS.rib121, 'Royer R-121');
  assert.equal(KINDS.conu67, 'Condenser');
  assert.equal(KINDS.off, 'None');
});

test('every microphone is a well-formed drawing of its own, labelled, in its 120 by 140 box, head at the top', () => {
  const drawn = new Set();
  for (const k of KEYS) {
    const text = Mics.svg(k);
    const tree = parseSvg(text);
    assert.equal(tree.name, 'svg');
    assert.equal(tree.ns, 'http://www.w3.org/2000/svg');
    assert.equal(tree.attrs.viewBox, '0 0 120 140');
    assert.equal(tree.attrs.role, 'img');
    assert.equal(tree.attrs['aria-label'], `${BASIS[k]} microphone`);
    const { dupes, missing } = checkReferences(tree);
    assert.deepEqual([dupes, missing], [[], []], k);
    const box = extent(tree);
    assert.equal(box.top, HEAD, `${k}: the head begins where the side view puts the point`);
    assert.ok(box.left >= 0 && box.right <= 120 && box.bottom <= 140, `${k} leaves its box: ${JSON.stringify(box)}`);
    drawn.add(same(text));
  }
  assert.equal(drawn.size, KEYS.length, 'no two microphones are drawn alike');
});

test('all but the side-address microphone end in the same connector down to y 134', () => {
  for (const k of KEYS.filter((k) => k !== 'off')) {
    const rects = [...walk(parseSvg(Mics.svg(k)))].filter((n) => n.name === 'rect');
    const plug = rects.find((r) => Number(r.attrs.width) === 22 && Number(r.attrs.x) === 49
      && Number(r.attrs.y) + Number(r.attrs.height) === 134);
    assert.equal(Boolean(plug), k !== 'dyn609', k);
  }
});

test('one name gives the same drawing every time, and two drawings never share an id', () => {
  for (const k of KEYS) assert.equal(same(Mics.svg(k)), same(Mics.svg(k)), k);
  const a = checkReferences(parseSvg(Mics.svg('dyn57'))).ids;
  const b = checkReferences(parseSvg(Mics.svg('dyn57'))).ids;
  assert.ok(a.size > 0);
  for (const id of a) assert.ok(!b.has(id), id);
  // The group is the same drawing without its element.
  assert.equal(same(`<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 120 140" role="img" aria-label="Neumann U87 microphone">${Mics.group('Con U87')}</svg>`),
    same(Mics.svg('Con U87')));
});

test('an unknown choice is drawn as the hand-held microphone under its own text; a text with no letters as the empty outline', () => {
  assert.equal(same(Mics.group('Dyn 99')), same(Mics.group('dyn58')));
  assert.equal(parseSvg(Mics.svg('Dyn 99')).attrs['aria-label'], 'Dyn 99 microphone');
  // The text is a name, never markup.
  const odd = parseSvg(Mics.svg('<img src=x onerror="boom"> & co'));
  assert.equal(odd.attrs['aria-label'], '<img src=x onerror="boom"> & co microphone');
  assert.equal([...walk(odd)].some((n) => n.name === 'img'), false);
  for (const nothing of ['', '—', '???', undefined, null]) {
    assert.equal(same(Mics.group(nothing)), same(Mics.group('off')), String(nothing));
    assert.equal(Mics.face(nothing).svg, Mics.face('off').svg);
  }
  assert.equal(Mics.face('Dyn 99').r, 12);
});

test('faces carry the radius of the table, the off face only a dashed outline, and their marks', () => {
  const radii = { off: 9, dyn57: 9, dyn58: 12, dyn421: 13, dyn16: 11, dyn112: 13, dyn609: 12, conu67: 11, con87a: 10, conu87: 13, rib121: 11 };
  for (const k of KEYS) {
    const { r, svg } = Mics.face(k);
    assert.equal(r, radii[k], k);
    const tree = parseSvg(`<g xmlns="http://www.w3.org/2000/svg">${svg}</g>`);
    assert.deepEqual(checkReferences(tree).missing, []);
    const shapes = [...walk(tree)].filter((n) => n.name !== 'g' && n.name !== 'defs' && !['stop', 'radialGradient', 'pattern'].includes(n.name));
    const disc = shapes.find((n) => n.name === 'circle' && Number(n.attrs.r) === r && !n.attrs.cx);
    assert.ok(disc, `${k} has its disc round (0, 0)`);
    if (k === 'off') {
      assert.equal(shapes.length, 1);
      assert.equal(disc.attrs.fill, 'none');
      assert.equal(disc.attrs['stroke-dasharray'], '3 3');
      assert.equal(disc.attrs.stroke, '#6d7684');
    }
  }
  const lines = (k, axis) => parseSvg(`<g xmlns="http://www.w3.org/2000/svg">${Mics.face(k).svg}</g>`).children
    .filter((n) => n.name === 'path' && n.attrs.d.includes(axis)).length;
  assert.equal(lines('dyn421', 'H'), 3, 'slots: three lines across');
  assert.equal(lines('conu67', 'V'), 4, 'ribs: four lines down');
  assert.equal(lines('dyn58', 'H') + lines('dyn58', 'V'), 0, 'no mark');
});

test('the front point gives X and Y and remembers the side; the values give the point back', () => {
  const cases = [
    [[30, 100], { x: 100, y: 0, sx: -1, sy: 1 }],
    [[100, 30], { x: 0, y: 100, sx: 1, sy: -1 }],
    [[100, 100], { x: 0, y: 0, sx: 1, sy: 1 }],
    [[135, 135], { x: 50, y: 50, sx: 1, sy: 1 }],
    [[-40, 260], { x: 100, y: 100, sx: -1, sy: 1 }],
    [[100 + 0.7 * 33.4, 100], { x: 33, y: 0, sx: 1, sy: 1 }],
  ];
  for (const [[px, py], expected] of cases) assert.deepEqual(fromFront(px, py), expected, `${px} ${py}`);
  for (const sx of [1, -1]) {
    for (const sy of [1, -1]) {
      for (const v of [0, 1, 37, 99, 100]) {
        const [px, py] = toFront(v, 100 - v, sx, sy);
        const back = fromFront(px, py);
        assert.deepEqual([back.x, back.y], [v, 100 - v]);
        if (v !== 0) assert.equal(back.sx, sx);
      }
    }
  }
  assert.deepEqual(toFront(50, 100, -1, -1), [MID - REACH / 2, MID - REACH]);
});

test('the side point gives Z and Y; the baffle and beyond stay within 0 to 100', () => {
  const cases = [[[36, 100], { z: 0, y: 0, sy: 1 }], [[88, 100], { z: 100, y: 0, sy: 1 }], [[20, 100], { z: 0, y: 0, sy: 1 }],
    [[62, 65], { z: 50, y: 50, sy: -1 }], [[148, -5], { z: 100, y: 100, sy: -1 }]];
  for (const [[px, py], expected] of cases) assert.deepEqual(fromSide(px, py), expected, `${px} ${py}`);
  assert.deepEqual(toSide(50, 50, -1), [SIDE.baffle + SIDE.gap + 26, 65]);
  assert.deepEqual([SIDE, SCALE, HEAD], [{ baffle: 32, gap: 4, travel: 52 }, 0.46, 8]);
});

test('stray positions are drawn clamped to 0 to 100', () => {
  for (const [v, drawn] of [[-5, 0], [150, 100], [49.6, 50], [NaN, 0], [undefined, 0], ['70', 0]]) {
    assert.equal(clampPosition(v), drawn, String(v));
  }
  assert.deepEqual(toFront(150, -20, 1, 1), toFront(100, 0, 1, 1));
  assert.deepEqual(toSide(0, 400, 1), toSide(0, 100, 1));
});

test('a cabinet model without all seven microphone controls, or with a microphone range, gets no cabinet screen', async () => {
  const { CabSim } = await import('../../views/cabsim.js');
  const range = (name, i) => ({ name, i, type: 'range', min: 0, max: 100, smin: 0, smax: 100, def: 0 });
  const full = [{ name: 'Mic Type', i: 0, type: 'choice', choices: ['Dyn 57', 'Off'], def: 0 },
    ...['Position X', 'Position Y', 'Position Z', 'Low Cut', 'Hi Cut', 'Volume'].map((n, i) => range(n, i + 1))];
  // The screen is refused before anything is built: no page is needed here.
  const parts = (params) => ({ h: () => assert.fail('nothing is built'), model: { code: 3, name: 'Cab', params }, value: () => 0, put: () => assert.fail('nothing is sent') });
  const cases = [
    ['no Hi Cut', full.filter((p) => p.name !== 'Hi Cut')],
    ['Mic Type as a range', [range('Mic Type', 0), ...full.slice(1)]],
    ['Mic Type without its choices', [{ ...full[0], choices: undefined }, ...full.slice(1)]],
    ['no parameters', []],
  ];
  for (const [label, params] of cases) assert.equal(CabSim.build(parts(params)), null, label);
  assert.equal(CabSim.build({ model: undefined }), null);
});
