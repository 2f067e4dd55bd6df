// Makes the stored compressed forms of a site's files once, so that no server
// compresses them per request: brotli at its highest quality (`<file>.br`)
// and gzip (`<file>.gz`), for every file they make smaller.
//   node scripts/precompress.mjs <site> [<folder for the forms>]
// The forms go beside the files unless a folder is given (the dev server's
// site keeps them apart, so that the desktop program does not pack them). A
// form newer than its file is kept; forms whose file is gone are removed.
import { brotliCompressSync, gzipSync, constants } from 'node:zlib';
import { existsSync, mkdirSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { dirname, join, relative } from 'node:path';

const FORMS = ['.br', '.gz'];
// Already compressed in themselves: no form of them is smaller.
const PACKED = /\.(woff2?|png|jpe?g|webp|gif|deb|br|gz|zip)$/i;

function* files(folder) {
  for (const entry of readdirSync(folder, { withFileTypes: true })) {
    const path = join(folder, entry.name);
    if (entry.isDirectory()) yield* files(path);
    else if (entry.isFile()) yield path;
  }
}

const textLike = (path) => /\.(m?js|css|html?|svg|json|xml|txt|map|webmanifest)$/i.test(path);

export function compressForms(bytes, path) {
  const br = brotliCompressSync(bytes, {
    params: {
      [constants.BROTLI_PARAM_QUALITY]: constants.BROTLI_MAX_QUALITY,
      [constants.BROTLI_PARAM_MODE]: textLike(path) ? constants.BROTLI_MODE_TEXT : constants.BROTLI_MODE_GENERIC,
      [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
    },
  });
  const gz = gzipSync(bytes, { level: 9 });
  return { '.br': br, '.gz': gz };
}

export function precompress(site, into = site) {
  let made = 0;
  const wanted = new Set();
  for (const path of files(site)) {
    if (FORMS.some((ending) => path.endsWith(ending)) || PACKED.test(path)) continue;
    const target = join(into, relative(site, path));
    const changed = statSync(path).mtimeMs;
    const fresh = FORMS.every((ending) => !existsSync(target + ending) || statSync(target + ending).mtimeMs >= changed)
      && FORMS.some((ending) => existsSync(target + ending));
    for (const ending of FORMS) wanted.add(target + ending);
    if (fresh) continue;
    const bytes = readFileSync(path);
    const forms = compressForms(bytes, path);
    mkdirSync(dirname(target), { recursive: true });
    for (const ending of FORMS) {
      if (forms[ending].length < bytes.length) writeFileSync(target + ending, forms[ending]);
      else rmSync(target + ending, { force: true });
    }
    made += 1;
  }
  if (existsSync(into)) {
    for (const path of files(into)) {
      if (FORMS.some((ending) => path.endsWith(ending)) && !wanted.has(path)) rmSync(path);
    }
  }
  return made;
}

if (process.argv[1] && import.meta.url.endsWith(process.argv[1].split('/').pop())) {
  const [site, into] = process.argv.slice(2);
  if (!site) {
    console.error('usage: node scripts/precompress.mjs <site> [<folder for the forms>]');
    process.exit(2);
  }
  const made = precompress(site, into ?? site);
  console.log(`precompress: ${made} files compressed in ${into ?? site}`);
}
