// The folder check against small trees written for each case: it must pass a
// tree that keeps its rules and name each kind of breach.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, mkdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { checkLayout } from '../../scripts/check_layout.mjs';

const readme = (mayImport, importedBy, page) =>
  `# folder\n\nWhat lives here.\n\nMay import: ${mayImport}\nImported by: ${importedBy}\nTouches the page: ${page}\n`;

// app.js on top, views over model; every file one line unless a case says.
const BASE = {
  'README.md': `${readme('model, views', 'nothing', 'yes')}Written by the build: switches.js\n`,
  'app.js': "import { drawList } from './views/list.js';\nimport { FILES_ENABLED } from './switches.js';\n",
  'model/README.md': readme('nothing', 'views, screens', 'no'),
  'model/state.js': 'export const S = {};\n',
  'model/draw.js': "import { S } from './state.js';\nexport const draw = () => S;\n",
  'views/README.md': readme('model', 'screens', 'drawn.js'),
  'views/list.js': "import { S } from '../model/state.js';\nexport const drawList = () => S;\n",
  'views/drawn.js': "export const put = () => document.createElement('p');\n",
  'test/list.test.mjs': "import { drawList } from '../views/list.js';\nimport '../../elsewhere.js';\n",
};

function problemsOf(changes) {
  const root = mkdtempSync(join(tmpdir(), 'layout-'));
  try {
    for (const [path, text] of Object.entries({ ...BASE, ...changes })) {
      if (text === null) continue;
      mkdirSync(dirname(join(root, path)), { recursive: true });
      writeFileSync(join(root, path), text);
    }
    return checkLayout(root);
  } finally {
    rmSync(root, { recursive: true, force: true });
  }
}

test('a tree that keeps its rules passes, whatever its comments and strings say', () => {
  assert.deepEqual(problemsOf({}), []);
  assert.deepEqual(problemsOf({
    'model/draw.js': "// import { drawList } from '../views/list.js';\nconst item = (k, t) => [k, t];\n"
      + "export const menu = [item('import', 'Import…')];\n/* window.open() */\nexport const note = 'document.title';\n",
  }), []);
});

test('each breach is named with its module', () => {
  const cases = [
    ['an import the folder may not make',
      { 'model/draw.js': "import { drawList } from '../views/list.js';\n" },
      ['model/draw.js imports views/list.js: model may not import views']],
    ['an import from a folder many lines down',
      { 'model/draw.js': "import {\n  S,\n} from './state.js';\nexport { drawList } from '../views/list.js';\n" },
      ['model/draw.js imports views/list.js: model may not import views']],
    ['a dynamic import counts as one',
      { 'model/draw.js': "export const later = () => import('../app.js');\n" },
      ['model/draw.js imports app.js: model may not import screens']],
    ['a file that is not there',
      { 'views/list.js': "import { S } from '../model/stat.js';\n" },
      ['views/list.js imports "../model/stat.js", which is not there']],
    ['a bare name, which no page can load',
      { 'views/list.js': "import { h } from 'dom';\n" },
      ['views/list.js imports "dom", which is no file of the screens']],
    ['the page touched where the folder may not',
      { 'model/state.js': 'export const S = { width: window.innerWidth };\n' },
      ['model/state.js touches the page, which model may not']],
    ['the page touched by a file the folder does not name',
      { 'views/list.js': "export const drawList = () => globalThis.document.body;\n" },
      ['views/list.js touches the page, which views may not']],
    ['a folder without its rules',
      { 'gear/art.js': 'export const art = 1;\n' },
      ['gear: no README.md with a "May import:" line']],
  ];
  for (const [what, changes, expected] of cases) assert.deepEqual(problemsOf(changes), expected, what);
});

test('a circle is named once, from its first module, however long it is', () => {
  assert.deepEqual(problemsOf({
    'model/a.js': "import { b } from './b.js';\nexport const a = 1;\n",
    'model/b.js': "import { c } from './c.js';\nexport const b = 1;\n",
    'model/c.js': "import { a } from './a.js';\nexport const c = 1;\n",
  }), ['circle of imports: model/a.js -> model/b.js -> model/c.js -> model/a.js']);
  assert.deepEqual(problemsOf({
    'model/state.js': "import { draw } from './draw.js';\nexport const S = {};\n",
  }), ['circle of imports: model/draw.js -> model/state.js -> model/draw.js']);
});

test('the rules themselves must agree and run one way', () => {
  const cases = [
    ['a folder left out of "Imported by:"',
      { 'model/README.md': readme('nothing', 'screens', 'no') },
      ['model: views may import it, but "Imported by:" leaves views out']],
    ['"Imported by:" naming a folder that may not',
      { 'views/README.md': readme('model', 'screens, model', 'yes') },
      ['views: "Imported by:" names model, whose README does not let it']],
    ['folders that may import each other',
      { 'model/README.md': readme('views', 'views, screens', 'no'), 'views/README.md': readme('model', 'model, screens', 'drawn.js') },
      ['circle in the folder rules: model -> views -> model']],
    ['a folder that is not there',
      { 'views/README.md': readme('model, gear', 'screens', 'drawn.js') },
      ['views: may import "gear", which is no folder of the screens']],
  ];
  for (const [what, changes, expected] of cases) assert.deepEqual(problemsOf(changes), expected, what);
});
