// What the drawing tests draw: every model of the simulated pedal's model
// list (by block, as the chain board asks for them) and a table of capture
// and impulse-response names. Shared by the Node tests and the browser's
// contact sheets.
import { readFileSync } from 'node:fs';
import assert from 'node:assert/strict';
import { DOMParser } from '@xmldom/xmldom';

const LIST = process.env.TONELOOM_MODEL_LIST ?? new URL('../../../sim/data/algorithm_50.xml', import.meta.url);

// [block, name] for every model of the list, each pair once.
export function models(file = LIST) {
  const doc = new DOMParser().parseFromString(readFileSync(file, 'utf8'), 'text/xml');
  const seen = new Set();
  const out = [];
  for (const catalog of Array.from(doc.getElementsByTagName('Catalog'))) {
    const block = catalog.getAttribute('Name');
    for (const algorithm of Array.from(catalog.getElementsByTagName('Algorithm'))) {
      const name = algorithm.getAttribute('Name');
      const key = `${block}\n${name}`;
      if (seen.has(key)) continue;
      seen.add(key);
      out.push([block, name]);
    }
  }
  return out;
}

// Capture names with the look each must get: the index of the first LOOKS
// pattern that matches (-1: the editor's own head). Names that two patterns
// could match check the order.
export const CAPTURES = [
  ['Laney Supergroup', 0], ['AC15 clean', 1], ['Vox AC30 TB', 2], ['Marshall 45 JTM', 3],
  ['Plexi 1959 cranked', 4], ['JCM 900 lead', 5], ['JCM800 rhythm', 6], ['Bassman 5F6-A', 7],
  ['Tweed Deluxe 5E3', 8], ['Silverface Twin', 9], ['Fender Twin Reverb', 10], ['Princeton 65', 11],
  ['Dual Rectifier', 12], ['Mesa Mark IIC+', 13], ['Orange Rockerverb', 14], ['5150 III red', 15],
  ['Soldano SLO-100', 16], ['Friedman BE-100', 17], ['Bogner Shiva', 18], ['ENGL Savage', 19],
  ['Diezel VH4', 20], ['Matchless DC-30', 21], ['Bad Cat Hot Cat', 22], ['Hiwatt DR103', 23],
  ['Roland JC-120', 24], ['Portaflex B-15', 25], ['Ampeg SVT', 26], ['Dumble ODS', 27],
  ['Blackstar HT', 28], ['Marshall Major', 29], ['my 900 rig', 30], ['old 800 crunch', 31],
  // Two patterns could match: the earlier one must win.
  ['Marshall JCM 900', 5], ['Marshall Plexi', 4], ['Vox AC15', 1], ['Fender Tweed Champ', 8],
  ['Fender Silverface Twin', 9], ['Mesa 5150 clone', 13], ['Friedman JCM mod', 6], ['Peavey 6505 900', 15],
  // No pattern matches.
  ['Studio 1900', -1], ['Champion 20', -1], ['Roundabout', -1], ['', -1], ['Empty slot 7', -1],
];

// Names that must draw without an exception and without markup.
export const AWKWARD = ['', '!@#$%^&*()_+{}|:', 'Crème brûlée rig', 'Ångström Ünïcødé', '<script>alert(1)</script>',
  'a"b\'c&d<e>f', '\u65e5\u672c\u8a9e\u306e\u540d\u524d', 'x'.repeat(300), '\ud83c\udfb8 emoji'];

// A strict parse: any XML error fails the test with the parser's message.
export function parse(svg) {
  const fail = (level) => (message) => { throw new Error(`${level}: ${message}\n${svg.slice(0, 300)}`); };
  const doc = new DOMParser({ onError: (level, message) => { if (level !== 'warning') fail(level)(message); } })
    .parseFromString(svg, 'image/svg+xml');
  assert.equal(doc.documentElement.tagName, 'svg');
  return doc.documentElement;
}

