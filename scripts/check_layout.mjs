#!/usr/bin/env node
// Checks the screens' folders against the rules their README.md files state:
// every import line of every module is read, and the run fails on an import
// that a folder may not make, an import of a file that is not there, a
// module that touches the page in a folder that may not, or a circle of
// modules. The rules are lines of the READMEs:
//
//   May import: model, gear          (or "nothing")
//   Imported by: views, screens      (or "nothing"; must agree with the above)
//   Touches the page: no             (or "yes", or the files that may)
//   Written by the build: switches.js   (screens/README.md only)
//
// "screens" names the top folder itself (app.js). Files written by the build
// may be imported from anywhere.
//
//   node scripts/check_layout.mjs [folder]    the screens' folder by default
import { existsSync, readFileSync, readdirSync } from 'node:fs';
import { dirname, join, posix } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const TOP = 'screens';
const SKIPPED = new Set(['test', 'assets']);

const listOf = (text) => (text.trim() === 'nothing' ? [] : text.split(',').map((s) => s.trim()).filter(Boolean));

// The rule lines of one README, or null where it states none.
export function readRules(text) {
  const line = (label) => new RegExp(`^${label}:\\s*(.*)$`, 'mi').exec(text)?.[1];
  const mayImport = line('May import');
  if (mayImport === undefined) return null;
  const page = line('Touches the page')?.trim() ?? 'yes';
  return {
    mayImport: listOf(mayImport),
    importedBy: line('Imported by') === undefined ? null : listOf(line('Imported by')),
    page: page === 'yes' || page === 'no' ? page : listOf(page),
    built: listOf(line('Written by the build') ?? 'nothing'),
  };
}

// Whole-line and block comments go; what an import names stays.
const code = (text) => text.replace(/\/\*[\s\S]*?\*\//g, '').replace(/^\s*\/\/.*$/gm, '');

// import ... from, export ... from, a bare import for its effect, and
// import() of a written-out name.
const IMPORTS = [
  /^\s*(?:import|export)\b[^;'"]*?\bfrom\s*(['"])([^'"]+)\1/gm,
  /^\s*import\s*(['"])([^'"]+)\1/gm,
  /\bimport\s*\(\s*(['"])([^'"]+)\1\s*\)/g,
];
export function importsOf(text) {
  const found = [];
  for (const pattern of IMPORTS) for (const m of code(text).matchAll(pattern)) found.push(m[2]);
  return found;
}

const TOUCHES_PAGE = /(?<![\w.'"])(?:globalThis\.)?(?:document|window)\s*\./;

function modulesIn(root, dir = '') {
  const found = [];
  for (const entry of readdirSync(join(root, dir), { withFileTypes: true })) {
    const path = dir ? `${dir}/${entry.name}` : entry.name;
    if (entry.isDirectory()) {
      if (!SKIPPED.has(entry.name)) found.push(...modulesIn(root, path));
    } else if (/\.m?js$/.test(entry.name)) {
      found.push(path);
    }
  }
  return found;
}

const folderOf = (path) => (path.includes('/') ? path.slice(0, path.indexOf('/')) : TOP);

// Each circle once, however many of its modules the search starts from.
function circles(graph) {
  const found = new Map();
  const state = new Map();
  const trail = [];
  const visit = (node) => {
    state.set(node, 'open');
    trail.push(node);
    for (const next of graph.get(node) ?? []) {
      if (state.get(next) === 'open') {
        const loop = trail.slice(trail.indexOf(next));
        const first = loop.indexOf([...loop].sort()[0]);
        const turned = [...loop.slice(first), ...loop.slice(0, first)];
        found.set(turned.join(' '), [...turned, turned[0]].join(' -> '));
      } else if (!state.has(next)) {
        visit(next);
      }
    }
    trail.pop();
    state.set(node, 'done');
  };
  for (const node of [...graph.keys()].sort()) if (!state.has(node)) visit(node);
  return [...found.values()];
}

// Every breach of the rules in the screens' folder at `root`, as lines to show.
export function checkLayout(root) {
  const problems = [];
  const modules = modulesIn(root);
  const folders = [...new Set(modules.map(folderOf))].sort();
  const rules = new Map();
  for (const folder of folders) {
    const readme = join(root, folder === TOP ? '' : folder, 'README.md');
    const read = existsSync(readme) ? readRules(readFileSync(readme, 'utf8')) : null;
    if (read) rules.set(folder, read);
    else problems.push(`${folder}: no README.md with a "May import:" line`);
  }
  const built = new Set(rules.get(TOP)?.built ?? []);

  const folderGraph = new Map();
  for (const [folder, rule] of rules) {
    for (const other of rule.mayImport) {
      if (!rules.has(other)) problems.push(`${folder}: may import "${other}", which is no folder of the screens`);
    }
    folderGraph.set(folder, rule.mayImport.filter((other) => rules.has(other)));
  }
  for (const [folder, rule] of rules) {
    if (!rule.importedBy) continue;
    const said = new Set(rule.importedBy);
    const follows = [...rules].filter(([, r]) => r.mayImport.includes(folder)).map(([f]) => f);
    for (const f of follows) if (!said.has(f)) problems.push(`${folder}: ${f} may import it, but "Imported by:" leaves ${f} out`);
    for (const f of said) if (!follows.includes(f)) problems.push(`${folder}: "Imported by:" names ${f}, whose README does not let it`);
  }
  for (const loop of circles(folderGraph)) problems.push(`circle in the folder rules: ${loop}`);

  const graph = new Map();
  for (const path of modules) {
    const folder = folderOf(path);
    const rule = rules.get(folder);
    const text = readFileSync(join(root, path), 'utf8');
    const edges = [];
    for (const specifier of importsOf(text)) {
      if (!specifier.startsWith('./') && !specifier.startsWith('../')) {
        problems.push(`${path} imports "${specifier}", which is no file of the screens`);
        continue;
      }
      const target = posix.normalize(posix.join(posix.dirname(path), specifier));
      if (target.startsWith('../')) {
        problems.push(`${path} imports "${specifier}", outside the screens`);
        continue;
      }
      if (built.has(target)) continue;
      if (!existsSync(join(root, target))) {
        problems.push(`${path} imports "${specifier}", which is not there`);
        continue;
      }
      edges.push(target);
      const other = folderOf(target);
      if (rule && other !== folder && !rule.mayImport.includes(other)) {
        problems.push(`${path} imports ${target}: ${folder} may not import ${other}`);
      }
    }
    graph.set(path, edges);
    const name = path.slice(path.lastIndexOf('/') + 1);
    const pageAllowed = !rule || rule.page === 'yes' || (Array.isArray(rule.page) && rule.page.includes(name));
    if (!pageAllowed && TOUCHES_PAGE.test(code(text))) problems.push(`${path} touches the page, which ${folder} may not`);
  }
  for (const loop of circles(graph)) problems.push(`circle of imports: ${loop}`);
  return problems;
}

if (process.argv[1] && import.meta.url === pathToFileURL(process.argv[1]).href) {
  const root = process.argv[2] ?? join(dirname(fileURLToPath(import.meta.url)), '..', 'screens');
  const problems = checkLayout(root);
  for (const problem of problems) console.error(problem);
  if (problems.length) process.exit(1);
  console.log('screens: every import keeps to its folder\'s rules, and none goes round in a circle');
}
