// The player's own files: captures and impulse responses have no design of
// their own. Captures in the first five slots are drawn as pedals; in the
// amplifier's five slots as an amplifier whose look is guessed from the
// capture's name; impulse responses as a small screen showing a decaying
// response. Whatever the name says, it is only ever lettered, never a logo.
import { register } from './art.js';
import { box, corners, drawAmp } from './amp.js';
import { drawPedal, SHAPES } from './pedal.js';

export const OWN = ['#243b6b', '#5b2a6b', '#1f6b55', '#7a4a1c', '#7a1f36', '#456b1f', '#1c6478', '#7a6a12', '#46308a', '#8a3820'];

const at = (list, v) => list[v % list.length];

// ---- the family looks: each gives an amplifier record for a variant v ----------

const plexi = (v) => ({
  t: 'head', c: at(['#151515', '#151515', '#151515', '#8b1c1c', '#2f5b3b'], v), p: 'bottom #cba94e #1d1400',
  cover: true, g: 'cloth #232323', k: 'gold', n: 6, kr: 5.8, w: 206, h: 94, ph: 24, inset: 13, in: 4, inAt: 'right', sw: 2,
  cr: '#222222', pp: at(['#c9a64c', '#f1ead6', '#b9bec5', '#f1ead6', '#e2c36a'], v),
  split: at(['#c9a64c', '#f1ead6', '#b9bec5', '#f1ead6', '#e2c36a'], v),
  logo: { font: 'hand', size: 27, ink: '#f6f4ee', max: 160 },
});

const eighties = (v) => ({
  t: 'head', c: at(['#121213', '#18120e', '#10131a', '#141414', '#121213'], v), p: 'bottom #c8a24a #1d1400',
  cover: true, g: 'cloth #232323', k: 'gold', n: 7, w: 214, h: 94, in: 2, inAt: 'right', sw: 2,
  pt: '800|LEAD SERIES', ptw: 40, pp: '#f1ede0', split: '#f1ede0', cr: '#222222',
  logo: { font: 'hand', size: 28, ink: '#f7f4ea', max: 160, at: [0.5, 0.52] },
});

const nineties = (v) => ({
  t: 'head', c: '#151518', p: 'bottom #17181c #e9d9a8', g: at(['mesh #34373c', 'cloth #232323'], v), k: 'gold', n: 9,
  w: 214, h: 102, ph: 30, in: 2, sw: 1, lampAt: 'left', pt: '900|HI GAIN', ptw: 34, ptAt: 'right', pp: '#9aa0a8', cr: '#222222',
  logo: { font: 'hand', size: 28, ink: '#ffffff', max: 160 },
});

const british = (v) => ({
  t: 'head', c: at(['#585c63', '#4e525a'], v), p: 'bottom #e6e8eb #141518', g: 'cloth #1c1d20', k: 'rim', n: 6, kr: 6.2,
  w: 212, h: 96, ph: 24, in: 4, inAt: 'right', sw: 2, pp: '#eef0f3', cr: '#222222',
  logo: { font: 'slab', italic: true, size: 15, ink: '#ffffff', plate: 'rect #0c0c0e #eef0f3', max: 112, at: [0.33, 0.27] },
});

const blackface = (speakers, panel = 'top #0d0d0f #e8e8e8') => (v) => {
  const one = speakers === 1;
  return {
    t: 'combo', c: '#17171a', p: panel, g: `silver ${at(['#9ea4aa', '#858b93', '#9a9484'], v)}`, k: 'davies', n: one ? 5 : 8, kr: 5,
    sp: speakers, w: one ? 168 : 212, h: one ? 132 : 142, in: 2, lampAt: 'right', pp: '#c9cdd2', ...(one ? {} : { cr: '#c9cdd2' }),
    logo: { font: 'round', size: 16, ink: '#f4f6fa', outline: '#33363d', swoosh: true, tilt: -8, max: one ? 110 : 120, at: [0.36, 0.2] },
  };
};

// The tweed layout: controls on a top panel, the name on a plate on the front.
const tweed = (speakers, size = {}) => (v) => ({
  t: 'combo', c: '#c9a35a', x: 'tweed', p: 'mid none #222222', g: `cloth ${at(['#4a2f1c', '#7b3a2a', '#5a3b22'], v)}`, plain: true,
  up: '#d9dce1', k: 'chicken', strap: '#5a3a1c', n: 3, sp: speakers, ...size,
  logo: { font: 'round', size: 11, ink: '#1a1206', plate: 'rect metal #8a9099', studs: true, panel: true },
});

// The chime layout: controls on top, a brow with the name in gold capitals.
const chime = (speakers) => (v) => {
  const one = speakers === 1;
  const w = one ? 168 : 194;
  return {
    t: 'combo', c: at(['#141415', '#c4aa7c', '#6e1d20'], v), p: 'top #0f0f10 #c9a96a', g: at(['vox #4a1c1f', 'vox #3b2417', 'vox #2b1a17'], v),
    plain: true, hide: true, noline: true, depth: 46, rise: 0.7, pp: at(['#e9e2cf', '#5a3a20', '#e9e2cf'], v), ppw: 1.1,
    up: '#0b0b0c', upf: [0.42, 0.95], k: 'chicken', un: one ? 6 : 8, upr: 5.2,
    groups: one ? [[0, 2], [2, 2], [4, 2]] : [[0, 2], [2, 2], [4, 2], [6, 2]], jacks: 4, lampTop: '#ff3b30',
    sp: speakers, w, strap: '#2a1a10', brow: [24, v % 3 === 1 ? '#2a1a10' : '#0f0f10', '#c9a96a'],
    logo: { font: 'serif', size: 9.5, ink: '#d9b45f', space: 2, at: [0.24, 0.52], max: one ? 62 : 70 },
  };
};

const fixed = (record) => () => record;

// Ordered: the first pattern that matches the capture's full name wins, so
// makers stand before bare model numbers.
export const LOOKS = [
  [/laney|la[ _-]?100 ?bl|supergroup/i, british],
  [/(?<![a-z])ac[ _.-]?(4|10|15)(?!\d)/i, chime(1)],
  [/vox|top ?boost|(?<![a-z])ac[ _.-]?30(?!\d)/i, chime(2)],
  [/(jtm|marsh\w*)[ _-]?45(?!\d)/i, (v) => ({ ...plexi(v), c: v % 2 ? '#35194a' : '#2b1739' })],
  [/jtm|plexi|super ?lead|(?<![a-z])slp|(?<!\d)(1959|1987|1962)(?!\d)|blues ?breaker|(?<![a-z])jmp/i, plexi],
  [/(jcm|jvm)[ _-]?900/i, nineties],
  [/jcm|jvm|(?<![a-z])dsl|(?<!\d)220[34](?!\d)/i, eighties],
  [/bassman|5f6/i, tweed(4, { w: 182, h: 156, un: 6 })],
  [/tweed|(?<![a-z0-9])5e3|champ(?!ion)/i, tweed(1)],
  [/silver ?face/i, blackface(2, 'top #c3c8cf #111111')],
  [/twin|super ?reverb|vibrolux|showman|bandmaster/i, blackface(2)],
  [/fender|princeton|deluxe ?rev|vibro|black ?face/i, blackface(1)],
  [/recto|rectifier|(dual|triple) ?rec/i, (v) => ({
    t: 'head', c: '#131315', p: 'bottom #0e0e10 #eeeeee', g: `plate ${at(['#9aa0a8', '#6f757e'], v)}`, k: 'silver', n: 14, rows: 2, kr: 4.6,
    ph: 36, w: 214, h: 106, in: 1, sw: 2, cr: '#c9cdd3',
    logo: { font: 'geo', size: 12, space: 2, max: 130, plate: 'rect metal #c9ced6', ink: '#15161a' },
  })],
  [/mesa|boogie|lone ?star|(?<![a-z])mark ?(iic|ii|iii|iv|v)(?![a-z])/i, (v) => ({
    t: 'head', c: '#8b5a2b', x: 'wood', p: 'bottom #151517 #eeeeee', g: `wicker ${at(['#b9935a', '#c9a46a', '#a9854e'], v)}`, k: 'blk', n: 9, kr: 4.8,
    in: 1, sw: 2, logo: { font: 'round', size: 22, ink: '#1c1208', outline: '#f2d9a8', swoosh: true, max: 150 },
  })],
  [/orange|rockerverb|tiny ?terror|thunderverb|(?<![a-z])or ?(15|50|100|120)(?!\d)/i, (v) => ({
    t: 'head', c: '#ee7326', p: 'bottom #f5f0e4 #222222', g: `wheat ${at(['#d8c19a', '#c4ab84'], v)}`, n: 8, sw: 2, pp: '#f5f0e4', strap: '#151517',
    logo: { font: 'slab', size: 14, ink: '#151517', plate: 'round #f7f2e6 #222222' },
  })],
  [/5150|6505|6534|(?<![a-z])evh|peavey/i, (v) => ({
    t: 'head', c: '#111113', p: 'top #b9bec5 #111111', g: `mesh ${at(['#2a2a2e', '#3a3a3e'], v)}`, n: 9, kr: 5.6, w: 210, h: 96, cr: '#222222',
    logo: { font: 'hand', size: 17, ink: '#15161a', plate: 'oval metal #c9ced6', at: [0.5, 0.42] },
  })],
  [/soldano|(?<![a-z])slo[ _-]?(30|100)/i, (v) => ({
    t: 'head', c: '#19191c', p: 'bottom #c9ccd1 #111111', g: `slots ${at(['#2a2d31', '#3a3e45'], v)}`, n: 9, kr: 5.6, w: 208, in: 1, sw: 2,
    logo: { font: 'geo', size: 20, ink: '#f4f6f9', outline: '#101113', space: 1.5 },
  })],
  [/friedman|(?<![a-z])be[ _-]?(od|50|100)(?!\d)|dirty ?shirley|brown ?eye/i, (v) => ({
    t: 'head', c: '#e4cf9c', p: 'bottom #c9a64c #1d1400', g: at(['salt #2f2b26', 'cloth #5a1f1f'], v), n: 7, sw: 2, pp: '#f6ecd0',
    logo: { font: 'hand', size: 25, ink: '#f6e3a8', swoosh: true },
  })],
  [/bogner|shiva|ecstasy|uberschall/i, (v) => ({
    t: 'head', c: '#1d1f23', p: 'top #c9a64c #241a00', g: `wheat ${at(['#a98a5c', '#8a6c44'], v)}`, n: 8, sw: 2, pp: '#b8a36a',
    logo: { font: 'round', size: 20, ink: '#f7f8fb', outline: '#4b515a', swoosh: true },
  })],
  [/(?<![a-z])engl(?![a-z])|savage|powerball|fireball/i, (v) => ({
    t: 'head', c: '#131315', p: 'bottom #101012 #e5e5e5', g: `slots ${at(['#2e3136', '#3a3e45'], v)}`, k: 'silver', n: 11, kr: 5.2,
    w: 218, h: 100, in: 1, sw: 1, cr: '#d0d4da', logo: { font: 'block', size: 21, ink: '#e8ecf2', outline: '#5b626c', space: 2 },
  })],
  [/diezel|vh4|herbert/i, (v) => ({
    t: 'head', c: '#17181c', p: 'bottom #c3c8cf #111111', g: at(['grid #24272c', 'mesh #2a2d33'], v), n: 11, kr: 5, w: 216, h: 96, in: 1,
    cr: '#b9bec5', logo: { font: 'geo', size: 14, ink: '#15161a', space: 3, plate: 'rect metal #c9ced6' },
  })],
  [/matchless|chieftain|dc[ _-]?30/i, (v) => ({
    t: 'combo', c: '#111113', p: 'top #141416 #e9d9a8', g: `cloth ${at(['#43242a', '#34343a'], v)}`, k: 'chicken', n: 6, sp: 2, w: 194,
    pp: '#e9e2cf', logo: { font: 'geo', size: 12, ink: '#dffaf2', space: 1.2, plate: 'rect #0e3f3a #e9d9a8' },
  })],
  [/bad ?cat|hot ?cat/i, fixed({
    t: 'combo', c: '#131317', p: 'top #cfd3d8 #1a1a1a', g: 'cloth #32283a', k: 'silver', n: 6, pp: '#d8456a',
    logo: { font: 'brush', size: 20, ink: '#ffe3ec', outline: '#c42a59', swoosh: true, tilt: -6 },
  })],
  [/hiwatt|(?<![a-z])dr[ _-]?103/i, (v) => ({
    t: 'head', c: '#141414', p: 'bottom #101012 #eeeeee', g: `salt ${at(['#2f3033', '#46443e'], v)}`, k: 'silver', n: 10, kr: 5.4, w: 212,
    pp: '#f2f2f2', split: '#f2f2f2', cr: '#d0d4da', logo: { font: 'geo', size: 13, ink: '#141414', space: 2.5, plate: 'rect #f4f4f1 #c9ced6' },
  })],
  [/(?<![a-z])jc[ _-]?(40|120)|jazz ?chorus|roland/i, fixed({
    t: 'combo', c: '#18191b', p: 'top #121316 #e9ecf1', g: 'grid #26282c', k: 'silver', n: 9, kr: 4.8, sp: 2, w: 206, cr: '#d0d4da',
    lamp: '#ff8a1f', logo: { font: 'geo', italic: true, size: 11, ink: '#eef1f6', outline: '#15161a', at: [0.3, 0.88] },
  })],
  [/portaflex|(?<![a-z])b[ _-]?15(?!\d)/i, fixed({
    t: 'combo', c: '#1b2440', p: 'top #d4d8de #111111', g: 'checker #56688c', n: 4, w: 148, h: 156, pp: '#d4d8de',
    logo: { font: 'hand', size: 14, ink: '#f4f6f9', plate: 'oval #15161a #d4d8de', at: [0.5, 0.2] },
  })],
  [/ampeg|(?<![a-z])svt/i, fixed({
    t: 'head', c: '#1c1e23', p: 'top #d4d8de #111111', g: 'silver #7f98b0', n: 9, w: 210, h: 118, sw: 2, cr: '#c9cdd3', lamp: '#ff8a1f',
    logo: { font: 'hand', size: 17, ink: '#f4f6f9', plate: 'rect #15161a #d4d8de', at: [0.34, 0.2] },
  })],
  [/dumble|two[ _-]?rock|overdrive ?special|(?<![a-z])ods(?![a-z])/i, (v) => ({
    t: 'head', c: '#7a4a24', x: 'wood', p: 'bottom #15161a #eeeeee', g: at(['salt #8a7a5a', 'cloth #b9a27a'], v), n: 8,
    logo: { font: 'round', size: 18, ink: '#f9ecc8', outline: '#2a1606', swoosh: true },
  })],
  [/blackstar|randall|supro|victory|(?<![a-z])prs(?![a-z])|suhr/i, (v) => ({
    t: 'head', c: '#141518', p: 'bottom #c9ced6 #111111', g: at(['mesh #2a2d33', 'grid #24272c'], v), n: 9, kr: 5.4, w: 208, cr: '#222222',
    logo: { font: 'geo', size: 15, ink: '#f4f6f9', outline: '#101113', space: 2 },
  })],
  [/marsh/i, plexi],
  [/(?<![0-9])900(?![0-9])/, nineties],
  [/(?<![0-9])800(?![0-9])/, eighties],
];

const OWN_CLOTHS = ['cloth #2a2d33', 'salt #25282e', 'basket #232323', 'checker #3a3a40', 'grid #1c1e22'];

// The editor's own head, for a name that says nothing about its amplifier.
const ownHead = (slot, v) => ({
  t: 'head', c: OWN[slot % 10], p: 'bottom #15171b #ffd36b', g: OWN_CLOTHS[v], k: 'silver', n: 5, pp: '#35e0ff', cr: '#222222',
  logo: { font: 'geo', size: 13, ink: '#35e0ff', plate: 'rect #06131a #35e0ff', max: 150 },
});

// The look of an amplifier capture: its index in LOOKS (or -1) and its record.
export function lookOf(name, slot) {
  const v = slot % 5;
  const found = LOOKS.findIndex(([pattern]) => pattern.test(name));
  const record = found < 0 ? ownHead(slot, v) : LOOKS[found][1](v);
  return { index: found, record: { ...record, tag: `NAM ${slot + 1}` } };
}

export const cut = (name, keep, longest) => {
  const chars = [...String(name ?? '')];
  return chars.length > longest ? `${chars.slice(0, keep).join('')}\u2026` : chars.join('');
};

const PATTERNS = ['wave', 'zig', 'square', 'waves', 'dots'];
const LAYOUTS = ['row3', 'two', 'four', 'tri', 'five'];

// The pedal of a capture in one of the first five slots.
export function capturePedal(slot) {
  return {
    s: 'stomp', c: OWN[slot % 10], fin: slot % 2 ? 'sparkle' : 'gloss', k: LAYOUTS[slot % 5], ks: 'silver',
    lc: '#35e0ff', led: [0.14, 0.46], t: [0.62, 11, 'sans'],
    d: [
      ['band', 0.5, 0.5, 0.62, 0.1, '#06131a'],
      [PATTERNS[Math.floor(slot / 2) % 5], 0.52, 0.5, 0.5, 0.06, '#35e0ff'],
      ['band', 0.5, 0.685, 0.3, 0.055, '#fdb813'],
    ],
  };
}

export function drawCapture(s, name, slot = 0) {
  slot = Number.isInteger(slot) && slot >= 0 ? slot : 0;
  const full = String(name ?? '');
  const shown = cut(full, 17, 18);
  if (slot >= 5) {
    drawAmp(s, shown, lookOf(full, slot).record);
    return;
  }
  drawPedal(s, shown, capturePedal(slot), []);
  // The slot's number on the gold band: the face's middle at 0.685 of its
  // length, projected at the box's height, and 3 lower.
  const [W, L, H] = SHAPES.stomp;
  s.text(`NAM ${slot + 1}`, W / 2 - 0.28 * H, 0.84 * 0.685 * L - H + 3, 7.5, '#17181c', { face: 'sans' });
}

// ---- impulse responses --------------------------------------------------------

const IR_COVERS = ['#34373d', '#3a3d43', '#2e3137', '#404349', '#33363c'];

// How high bar i of the response reaches, above and below the middle line.
export const irBar = (i, slot, number) => Math.exp(-i / (9 + 2.4 * slot)) * (0.35 + 0.65 * number) * 38;

export function drawImpulse(s, name, slot = 0) {
  slot = Number.isInteger(slot) && slot >= 0 ? slot : 0;
  box(s, { w: 150, h: 132, depth: 40, c: IR_COVERS[slot % 5], x: slot % 2 ? 'snake' : 'tolex' });
  s.rect(12, 12, 126, 92, 5, '#07090c', { stroke: '#c9ced6', 'stroke-width': 1 });
  const middle = 12 + 92 / 2;
  s.line([[16, middle], [134, middle]], '#fdb813', 0.4, { opacity: 0.35 });
  for (let i = 0; i < 40; i++) {
    const a = irBar(i, slot, s.rnd());
    s.rect(18 + 2.9 * i - 0.85, middle - a, 1.7, 2 * a, 0, '#fdb813');
  }
  s.text(cut(name, 19, 20), 75, 120, 11, '#ffffff', { face: 'sans', max: 126 });
  s.text(`IR ${slot + 1}`, 30, 24, 9, '#35e0ff', { face: 'mono' });
  corners(s, 150, 132, '#222222');
}

register('nam', drawCapture);
register('ir', drawImpulse);
