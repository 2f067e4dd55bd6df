import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { makeGlyphs, TABLE, FONTS, charsOf } from '../../../scripts/make_glyphs.mjs';
import { GLYPHS } from '../../gear/glyphs.js';

const root = fileURLToPath(new URL('../../../', import.meta.url));

test('the glyph table is exactly what the generator makes from the fonts and the drawings', async () => {
  const made = await makeGlyphs();
  // Compared as text, so that a change of order or of a single outline shows.
  assert.ok(readFileSync(TABLE, 'utf8') === made, 'screens/gear/glyphs.js is stale: run node scripts/make_glyphs.mjs');
});

test('every face has its whole character set, and every run points at outlines that exist', () => {
  assert.deepEqual(Object.keys(GLYPHS.t).sort(),
    ['block', 'brush', 'edo', 'geo', 'geo-i', 'hand', 'mono', 'plate', 'print', 'round', 'sans', 'serif', 'serif-i', 'slab']);
  assert.deepEqual(GLYPHS.b, { hand: 0.026 });
  assert.equal(charsOf('edo').length, 68);
  assert.equal(charsOf('sans').length, 96);
  const pairs = { M: 1, L: 1, Q: 2, C: 3, Z: 0 };
  GLYPHS.l.forEach((d, id) => {
    assert.match(d, /^M[MLQCZ\d -]+$/, `outline ${id}`);
    for (const [, letter, nums] of d.matchAll(/([MLQCZ])([^MLQCZ]*)/g)) {
      assert.equal((nums.match(/-?\d+/g) ?? []).length, 2 * pairs[letter], `outline ${id}: ${letter}${nums}`);
    }
  });
  for (const table of ['t', 'n']) {
    for (const [face, runs] of Object.entries(GLYPHS[table])) {
      if (table === 't') for (const ch of charsOf(face)) assert.ok(runs[ch], `${face} has ${JSON.stringify(ch)}`);
      for (const [text, run] of Object.entries(runs)) {
        assert.equal((run.length - 1) % 3, 0, `${face} ${text}`);
        for (let g = 1; g < run.length; g += 3) {
          assert.ok(GLYPHS.l[run[g]] !== undefined, `${face} ${text}: glyph ${run[g]}`);
          assert.ok(run[g + 2] >= 0 && run[g + 2] < text.length, `${face} ${text}: place ${run[g + 2]}`);
        }
        assert.ok(run[0] > 0, `${face} ${text} moves on`);
      }
    }
  }
  // Capitals stand about 700 units above the baseline, which is y 0 with y downwards.
  const [, capital] = GLYPHS.t.sans.H;
  const ys = GLYPHS.l[capital].match(/-?\d+/g).map(Number).filter((_, i) => i % 2 === 1);
  assert.ok(Math.min(...ys) < -650 && Math.min(...ys) > -780 && Math.max(...ys) === 0, `${Math.min(...ys)} ${Math.max(...ys)}`);
});

test('each lettering face ships with its licence, and the credits name it', () => {
  const fonts = join(root, 'screens', 'assets', 'fonts');
  const shipped = readdirSync(fonts).filter((f) => f.endsWith('.txt')).map((f) => readFileSync(join(fonts, f), 'utf8'));
  const credits = readFileSync(join(root, 'screens', 'index.html'), 'utf8');
  for (const [pkg] of new Set(Object.values(FONTS).map(([p]) => p)).entries()) {
    const dir = join(root, 'node_modules', '@fontsource', pkg);
    const licence = readFileSync(join(dir, 'LICENSE'), 'utf8').trim();
    assert.ok(shipped.some((text) => text.includes(licence)), `the licence of ${pkg} ships with the screens`);
    const { family } = JSON.parse(readFileSync(join(dir, 'metadata.json'), 'utf8'));
    assert.ok(credits.includes(family), `the credits name ${family}`);
  }
});
