// The site's stored compressed forms: each equal to its file once decoded,
// and served by the dev server by the request's Accept-Encoding, so that
// nothing is compressed per request.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import { join, relative, resolve, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { brotliDecompressSync, gunzipSync } from 'node:zlib';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '..', '..');
const SIM = process.env.TONELOOM_SIM ?? join(root, 'build', 'sim', 'toneloom-sim');
const SITE = process.env.TONELOOM_SITE ?? join(root, 'build', 'site');
const FORMS = process.env.TONELOOM_COMPRESSED ?? join(root, 'build', 'site-compressed');

const files = (folder) => readdirSync(folder, { withFileTypes: true })
  .flatMap((e) => (e.isDirectory() ? files(join(folder, e.name)) : [join(folder, e.name)]));
const site = files(SITE).map((path) => relative(SITE, path));
const compressible = (name) => /\.(m?js|css|html|svg|json|wasm|xml)$/.test(name) && readFileSync(join(SITE, name)).length > 1000;

test('every file of the site that compresses has both forms, each equal to it once decoded', () => {
  const wanted = site.filter(compressible);
  assert.ok(wanted.includes('core.wasm') && wanted.includes('gear/glyphs.js') && wanted.includes('index.html'));
  for (const name of wanted) {
    assert.ok(existsSync(join(FORMS, `${name}.br`)) && existsSync(join(FORMS, `${name}.gz`)), name);
  }
  for (const form of files(FORMS).map((p) => relative(FORMS, p))) {
    const name = form.replace(/\.(br|gz)$/, '');
    assert.ok(existsSync(join(SITE, name)), `${form} has no file`);
    const decode = form.endsWith('.br') ? brotliDecompressSync : gunzipSync;
    assert.ok(decode(readFileSync(join(FORMS, form))).equals(readFileSync(join(SITE, name))), form);
  }
});

test('the dev server serves the stored form the request accepts, and the file as it is otherwise', async () => {
  const child = spawn(SIM, ['--port', '0', '--site', SITE, '--compressed', FORMS], { stdio: ['ignore', 'pipe', 'pipe'] });
  try {
    const origin = await new Promise((done, fail) => {
      let said = '';
      child.stdout.on('data', (chunk) => {
        said += chunk;
        const found = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(said);
        if (found) done(`http://127.0.0.1:${found[1]}`);
      });
      child.once('exit', (code) => fail(new Error(`the dev server stopped (${code})`)));
    });
    for (const name of site) {
      const bytes = readFileSync(join(SITE, name));
      for (const [accept, encoding] of [['gzip, deflate, br', 'br'], ['gzip', 'gzip'], ['identity', null]]) {
        const response = await fetch(`${origin}/${name}`, { headers: { 'accept-encoding': accept } });
        assert.equal(response.status, 200, name);
        const stored = encoding && existsSync(join(FORMS, `${name}.${encoding === 'br' ? 'br' : 'gz'}`));
        assert.equal(response.headers.get('content-encoding'), stored ? encoding : null, `${name} for ${accept}`);
        assert.ok(Buffer.from(await response.arrayBuffer()).equals(bytes), `${name} for ${accept}`);
      }
    }
  } finally {
    child.kill();
  }
});
