// Reads drawing text with a strict XML parser, so a drawing that a browser
// would refuse (an unclosed tag, a stray "&", a doubled attribute) fails.
import { SaxesParser } from 'saxes';

// Gives the root element as { name, attrs, children, text }.
export function parseSvg(text) {
  const parser = new SaxesParser({ xmlns: true });
  const root = { name: '#root', attrs: {}, children: [], text: '' };
  const stack = [root];
  parser.on('error', (error) => {
    throw error;
  });
  parser.on('opentag', (tag) => {
    const attrs = {};
    for (const [name, attr] of Object.entries(tag.attributes)) attrs[name] = attr.value;
    const node = { name: tag.local, ns: tag.uri, attrs, children: [], text: '' };
    stack.at(-1).children.push(node);
    stack.push(node);
  });
  parser.on('text', (text) => {
    stack.at(-1).text += text;
  });
  parser.on('closetag', () => stack.pop());
  parser.write(text).close();
  if (root.children.length !== 1) throw new Error(`expected one root element, found ${root.children.length}`);
  return root.children[0];
}

export function* walk(node) {
  yield node;
  for (const child of node.children) yield* walk(child);
}

// Every id is defined once and every url(#…) reference finds its definition.
export function checkReferences(tree) {
  const ids = new Set();
  const dupes = [];
  for (const node of walk(tree)) {
    const id = node.attrs.id;
    if (id === undefined) continue;
    if (ids.has(id)) dupes.push(id);
    ids.add(id);
  }
  const missing = [];
  for (const node of walk(tree)) {
    for (const value of Object.values(node.attrs)) {
      for (const [, ref] of value.matchAll(/url\(#([^)]+)\)/g)) if (!ids.has(ref)) missing.push(ref);
    }
  }
  return { ids, dupes, missing };
}

// Renumbers definition ids in order of first appearance, so two drawings
// can be compared byte for byte apart from the page-wide counter.
export function sameButIds(text, pattern) {
  const seen = new Map();
  return text.replace(pattern, (id) => {
    if (!seen.has(id)) seen.set(id, `id${seen.size}`);
    return seen.get(id);
  });
}
