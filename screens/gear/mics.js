// The eleven microphones a cabinet block can be recorded with: their table,
// a drawing of each (120 by 140 units, head at the top, cable connector at
// the bottom) and the face the speaker sees, for the cabinet screen's puck.
//
// A microphone is known by the key of the pedal's choice text; drawings are
// SVG text, built here without a page so that Node can test them.
import { lit, dim } from './art.js';

// "Dyn 57", "DYN-57" and "dyn57" are one microphone.
export const key = (text) => String(text ?? '').toLowerCase().replace(/[^a-z0-9]/g, '');

export const BASIS = {
  off: 'No microphone',
  dyn57: 'Shure SM57',
  dyn58: 'Shure SM58',
  dyn421: 'Sennheiser MD421',
  dyn16: 'Electro-Voice RE16',
  dyn112: 'AKG D112',
  dyn609: 'Sennheiser e609',
  conu67: 'Neumann U67',
  con87a: 'Shure Beta 87A',
  conu87: 'Neumann U87',
  rib121: 'Royer R-121',
};

export const KINDS = {
  off: 'None',
  dyn57: 'Dynamic', dyn58: 'Dynamic', dyn421: 'Dynamic', dyn16: 'Dynamic', dyn112: 'Dynamic', dyn609: 'Dynamic',
  conu67: 'Condenser', con87a: 'Condenser', conu87: 'Condenser',
  rib121: 'Ribbon',
};

// The front as the speaker sees it: radius, colour and the mark on it.
const FACES = {
  off: [9, '#6d7684', 'dashed'],
  dyn57: [9, '#59606a', ''],
  dyn58: [12, '#c6ccd4', ''],
  dyn421: [13, '#a9b0ba', 'slots'],
  dyn16: [11, '#b9bdc4', ''],
  dyn112: [13, '#b3bac3', ''],
  dyn609: [12, '#cfd4db', 'flat'],
  conu67: [11, '#b99f67', 'ribs'],
  con87a: [10, '#586069', ''],
  conu87: [13, '#c4c9d0', 'belt'],
  rib121: [11, '#2c2f36', 'slot'],
};

// The microphone a choice text is drawn as. A text the table does not know
// is drawn as the common hand-held one; a text with no letters or digits at
// all names nothing, so it gets the empty outline rather than a microphone.
export function drawnKey(text) {
  const found = key(text);
  if (found === '') return 'off';
  return found in BASIS ? found : 'dyn58';
}

// What a choice text stands for: the table's name, or the text itself.
export function basisOf(text) {
  const found = key(text);
  if (found in BASIS) return BASIS[found];
  return found === '' ? BASIS.off : String(text);
}

export const kindOf = (text) => KINDS[key(text)] ?? (key(text) === '' ? KINDS.off : '');

const num = (v) => String(Math.round(v * 10) / 10);

const escape = (text) => String(text).replace(/[&<>"']/g, (c) => `&#${c.charCodeAt(0)};`);

// Each drawing numbers its own paints, so that many can share a page.
let drawings = 0;

// Collects the definitions and parts of one drawing.
function pen() {
  const number = ++drawings;
  let next = 0;
  const defs = [];
  const parts = [];
  const id = () => `mic${number}-${++next}`;
  const stops = (list) => list.map(([o, c]) => `<stop offset="${o}" stop-color="${c}"/>`).join('');
  return {
    defs, parts,
    add: (text) => parts.push(text),
    // A round part lit from the left: bright just left of the middle.
    round(c, k = 1) {
      const ref = id();
      defs.push(`<linearGradient id="${ref}" x1="0" y1="0" x2="1" y2="0">${stops([
        [0, dim(c, 0.6)], [0.14, dim(c, 0.18)], [0.34, lit(c, 0.42 * k)],
        [0.5, lit(c, 0.14 * k)], [0.78, dim(c, 0.32)], [1, dim(c, 0.72)]])}</linearGradient>`);
      return `url(#${ref})`;
    },
    dome(c, k = 1) {
      const ref = id();
      defs.push(`<radialGradient id="${ref}" cx="0.36" cy="0.3" r="0.78">${stops([
        [0, lit(c, 0.6 * k)], [0.3, lit(c, 0.2 * k)], [0.62, c], [1, dim(c, 0.62)]])}</radialGradient>`);
      return `url(#${ref})`;
    },
    // Crossing wires (or wires one way only), tiled and turned.
    grille({ size = 3, angle = 45, opacity = 0.5, color = '#111318', oneWay = false } = {}) {
      const ref = id();
      const s = num(size);
      const m = num(size / 2);
      const d = oneWay ? `M0 ${m}H${s}` : `M0 ${m}H${s}M${m} 0V${s}`;
      const wires = `<path d="${d}" stroke="${color}" stroke-width="0.6" stroke-opacity="${opacity}" fill="none"/>`;
      defs.push(`<pattern id="${ref}" width="${s}" height="${s}" patternUnits="userSpaceOnUse" patternTransform="rotate(${angle})">${wires}</pattern>`);
      return `url(#${ref})`;
    },
  };
}

// Every metal part carries the same thin dark edge.
const edged = (c) => `stroke="${dim(c, 0.72)}" stroke-width="0.8"`;

const rect = (x, y, w, h, rx, fill, extra = '') =>
  `<rect x="${num(x)}" y="${num(y)}" width="${num(w)}" height="${num(h)}" rx="${num(rx)}" fill="${fill}" ${extra}/>`;
const path = (d, fill, extra = '') => `<path d="${d}" fill="${fill}" ${extra}/>`;
const ellipse = (cx, cy, rx, ry, fill, extra = '') =>
  `<ellipse cx="${num(cx)}" cy="${num(cy)}" rx="${num(rx)}" ry="${num(ry)}" fill="${fill}" ${extra}/>`;

// A part in its metal with a grille laid over the same outline.
function meshed(p, shape, c, grille, paint = p.round(c)) {
  p.add(shape(paint, edged(c)));
  p.add(shape(p.grille(grille), 'stroke="none"'));
}

// The cable connector, the same on all: a dark block down to y 134 with a
// light collar at its top edge.
function connector(p, top = 116, width = 22) {
  const x = 60 - width / 2;
  p.add(rect(x, top, width, 134 - top, 1.5, p.round('#24262b'), edged('#24262b')));
  p.add(rect(x - 1, top, width + 2, 6, 1, p.round('#c6ccd4'), edged('#c6ccd4')));
  p.add(rect(x + 4, 129, width - 8, 2, 1, '#0b0c0e'));
}

const DRAWINGS = {
  off(p) {
    const dashes = 'stroke="#8b929c" stroke-width="2" stroke-dasharray="4 3"';
    p.add(`<circle cx="60" cy="32" r="24" fill="none" ${dashes}/>`);
    p.add(path('M44 58L48 112H72L76 58', 'none', dashes));
    p.add(rect(49, 116, 22, 18, 1.5, 'none', dashes));
    p.add('<circle cx="60" cy="70" r="50" fill="none" stroke="#d0352b" stroke-width="5"/>');
    p.add('<path d="M25 35L95 105" stroke="#d0352b" stroke-width="5" stroke-linecap="round"/>');
  },
  dyn57(p) {
    const c = '#59606a';
    p.add(path('M43 52H77L69 116H51Z', p.round(c), edged(c)));
    p.add(rect(42, 46, 36, 7, 2, p.round('#c6ccd4'), edged('#c6ccd4')));
    meshed(p, (f, e) => rect(41, 27, 38, 20, 3, f, e), '#6d747e', { size: 2.6, opacity: 0.55 });
    meshed(p, (f, e) => path('M46 28V14Q46 8 52 8H68Q74 8 74 14V28Z', f, e), '#7b828c', { size: 2.6, opacity: 0.55 });
    connector(p);
  },
  dyn58(p) {
    const c = '#2b2e34';
    p.add(path('M45 62H75L68 116H52Z', p.round(c), edged(c)));
    p.add(rect(43, 55, 34, 8, 2.5, p.round('#c6ccd4'), edged('#c6ccd4')));
    meshed(p, (f, e) => `<circle cx="60" cy="34" r="26" fill="${f}" ${e}/>`, '#c6ccd4', { size: 3, opacity: 0.5 }, p.dome('#c6ccd4'));
    connector(p);
  },
  dyn421(p) {
    const c = '#1f2126';
    p.add(rect(46, 58, 28, 58, 3, p.round(c), edged(c)));
    p.add(rect(45, 86, 30, 10, 2, p.round('#c6ccd4'), edged('#c6ccd4')));
    for (let i = 0; i < 6; i++) p.add(rect(48 + i * 4.4, 88, 2, 6, 1, '#17181c'));
    p.add(path('M28 32H92L76 60H44Z', p.round(c), edged(c)));
    meshed(p, (f, e) => path('M28 32Q28 8 60 8Q92 8 92 32Z', f, e), '#a9b0ba',
      { size: 2.4, angle: 0, opacity: 0.6, oneWay: true }, p.dome('#a9b0ba'));
    connector(p);
  },
  dyn16(p) {
    const c = '#1d1f24';
    p.add(rect(46, 58, 28, 58, 3, p.round(c), edged(c)));
    for (const y of [70, 82, 94]) p.add(ellipse(60, y, 7, 3, '#050506', 'stroke="#3a3e46" stroke-width="0.6"'));
    meshed(p, (f, e) => path('M42 60V24Q42 8 60 8Q78 8 78 24V60Z', f, e), '#b9bdc4',
      { size: 2.2, angle: 0, opacity: 0.45, oneWay: true });
    connector(p);
  },
  dyn112(p) {
    const c = '#1b1d22';
    p.add(path('M50 76H70L68 116H52Z', p.round(c), edged(c)));
    p.add(rect(47, 74, 26, 6, 2, p.round('#3a3e46'), edged('#3a3e46')));
    meshed(p, (f, e) => ellipse(60, 44, 31, 36, f, e), '#b3bac3', { size: 2.8, opacity: 0.5 }, p.dome('#b3bac3', 1.2));
    connector(p);
  },
  dyn609(p) {
    const c = '#23252a';
    p.add(rect(44, 38, 32, 62, 4, p.round(c), edged(c)));
    // The cable leaves sideways at the foot instead of from a connector.
    p.add(rect(74, 88, 10, 12, 2, p.round('#3a3e46'), edged('#3a3e46')));
    p.add('<path d="M84 94H114" stroke="#0b0c0e" stroke-width="6.8" stroke-linecap="round" fill="none"/>');
    p.add('<path d="M84 94H114" stroke="#3a3e46" stroke-width="5" stroke-linecap="round" fill="none"/>');
    p.add('<path d="M86 92.6H113" stroke="#8d949e" stroke-width="0.8" stroke-linecap="round" fill="none" opacity="0.6"/>');
    meshed(p, (f, e) => rect(36, 8, 48, 32, 5, f, e), '#cfd4db', { size: 2.6, opacity: 0.55 });
    p.add(rect(42, 13, 36, 22, 3, 'none', 'stroke="#eef1f4" stroke-width="1.2" opacity="0.7"'));
  },
  conu67(p) {
    const c = '#8d978c';
    p.add(path('M40 66H80L77 116H43Z', p.round(c, 0.7), edged(c)));
    p.add(rect(38, 59, 44, 8, 2, p.round('#b99f67'), edged('#b99f67')));
    meshed(p, (f, e) => path('M39 60V30Q39 8 60 8Q81 8 81 30V60Z', f, e), '#c9ccc2',
      { size: 3.2, angle: 90, opacity: 0.55, oneWay: true }, p.dome('#c9ccc2'));
    connector(p);
  },
  con87a(p) {
    const c = '#1d1f24';
    p.add(path('M44 54H76L68 116H52Z', p.round(c), edged(c)));
    p.add(rect(43, 48, 34, 7, 2, p.round('#c6ccd4'), edged('#c6ccd4')));
    meshed(p, (f, e) => rect(44, 8, 32, 42, 16, f, e), '#586069', { size: 1.8, opacity: 0.6 });
    connector(p);
  },
  conu87(p) {
    const c = '#c4c9d0';
    p.add(path('M38 64H82L80 116H40Z', p.round(c), edged(c)));
    p.add(rect(56, 74, 8, 26, 3, '#101114'));
    p.add(`<circle cx="60" cy="80" r="2" fill="${lit(c, 0.3)}"/>`);
    meshed(p, (f, e) => path('M34 64V32Q34 8 60 8Q86 8 86 32V64Z', f, e), '#c4c9d0', { size: 2.4, opacity: 0.5 }, p.dome('#c4c9d0'));
    p.add(rect(33, 34, 54, 6, 2, p.round('#aab1bb'), edged('#aab1bb')));
    connector(p);
  },
  rib121(p) {
    const c = '#2c2f36';
    const yoke = '#c6ccd4';
    p.add(path('M32 44H38V86H82V44H88V92H66V116H54V92H32Z', p.round(yoke), edged(yoke)));
    p.add(rect(40, 8, 40, 76, 14, p.round(c), edged(c)));
    meshed(p, (f, e) => rect(54, 16, 12, 60, 5, f, e), '#15171b', { size: 1.8, angle: 90, opacity: 0.7, color: '#5b626c', oneWay: true });
    for (const y of [46, 54]) p.add(`<circle cx="35" cy="${y}" r="1.6" fill="#5b626c"/>`);
    connector(p);
  },
};

// The drawing without its SVG element, to place inside another drawing.
export function group(text) {
  const p = pen();
  DRAWINGS[drawnKey(text)](p);
  return `<defs>${p.defs.join('')}</defs>${p.parts.join('')}`;
}

export function svg(text) {
  const label = escape(`${basisOf(text)} microphone`);
  return `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 120 140" role="img" aria-label="${label}">${group(text)}</svg>`;
}

// The microphone's front as the speaker sees it, centred on (0, 0):
// { svg, r } with the face radius.
export function face(text) {
  const drawn = drawnKey(text);
  const [r, c, mark] = FACES[drawn];
  if (mark === 'dashed') {
    return { r, svg: `<circle r="${r}" fill="none" stroke="${c}" stroke-width="1.4" stroke-dasharray="3 3"/>` };
  }
  const p = pen();
  p.add(`<circle r="${r}" fill="${p.dome(c)}" stroke="${dim(c, 0.7)}" stroke-width="0.8"/>`);
  p.add(`<circle r="${r}" fill="${p.grille({ size: 2.2, angle: 45, opacity: 0.6 })}"/>`);
  const ink = `stroke="${dim(c, 0.6)}" stroke-width="1.2" stroke-linecap="round" fill="none"`;
  if (mark === 'slots') {
    for (const y of [-5, 0, 5]) {
      const half = Math.sqrt(r * r - y * y) - 2;
      p.add(`<path d="M${num(-half)} ${y}H${num(half)}" ${ink}/>`);
    }
  } else if (mark === 'ribs') {
    for (const x of [-6, -2, 2, 6]) {
      const half = Math.sqrt(r * r - x * x) - 2;
      p.add(`<path d="M${x} ${num(-half)}V${num(half)}" ${ink}/>`);
    }
  } else if (mark === 'belt') {
    p.add(`<circle r="${num(0.55 * r)}" ${ink}/>`);
  } else if (mark === 'flat') {
    p.add(`<circle r="${num(0.72 * r)}" fill="none" stroke="${lit(c, 0.6)}" stroke-width="1.2"/>`);
  } else if (mark === 'slot') {
    p.add(rect(-3, -r + 3, 6, 2 * r - 6, 3, '#0b0c0e'));
  }
  p.add(`<circle cx="${num(-0.35 * r)}" cy="${num(-0.4 * r)}" r="${num(0.22 * r)}" fill="#ffffff" opacity="0.55"/>`);
  return { r, svg: `<defs>${p.defs.join('')}</defs>${p.parts.join('')}` };
}

export const Mics = { key, svg, group, face, BASIS, KINDS };
