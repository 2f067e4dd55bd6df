// What each model's drawing looks like: one design per model, keyed by the
// exact name of the model list. A design is [type, record]; the type is
// pedal, amp, cab, unit or body, and the record gives only what differs
// from the drawer's defaults. Models that follow real gear take its shape,
// paint, knobs, panel and cloth; the maker's own models get a look of ours
// that fits their sound. No maker's logo is drawn: lettering of the same
// kind writes the model's own name.

// ---- family layouts -----------------------------------------------------------

// A tweed combo: controls on a chrome strip on top, the front all cloth.
const tweed = (more = {}) => ['amp', {
  t: 'combo', c: '#c9a35a', x: 'tweed', p: 'mid none #222222', g: 'cloth #4a2f1c', plain: true,
  up: '#d9dce1', k: 'chicken', strap: '#5a3a1c', ...more,
}];

// A chime combo: the top panel of chicken heads behind a gold-piped brow.
const chime = (name, more = {}) => ['amp', {
  t: 'combo', p: 'top #0f0f10 #c9a96a', g: 'vox #4a1c1f', plain: true, hide: true, noline: true,
  depth: 46, rise: 0.7, pp: '#e9e2cf', ppw: 1.1, k: 'chicken', un: 8, upr: 5.2, up: '#0b0b0c',
  upf: [0.42, 0.95], groups: [[0, 2], [2, 2], [4, 2], [6, 2]], jacks: 4, lampTop: '#ff3b30', sp: 2,
  w: 194, strap: '#2a1a10', brow: [24, '#0f0f10', '#c9a96a'],
  logo: { text: name.toUpperCase(), font: 'serif', size: 9.5, ink: '#d9b45f', space: 2, max: 70, at: [0.24, 0.52] },
  ...more,
}];

// The plexi head: gold panel at the bottom, covering all over the front.
const plexi = (c, more = {}) => ['amp', {
  t: 'head', c, p: 'bottom #cba94e #1d1400', g: 'cloth #232323', cover: true, k: 'gold', n: 6, kr: 5.8,
  w: 206, h: 94, ph: 24, inset: 13, in: 4, inAt: 'right', sw: 2, cr: '#222222',
  ...(more.pp ? { split: more.pp } : {}),
  logo: { text: 'Marshell', font: 'hand', size: 33 }, ...more,
}];

// The 45+ head: the same panel, the full name on a dark plate.
const plus45 = (more = {}) => ['amp', {
  t: 'head', k: 'gold', n: 6, in: 4, inAt: 'right', sw: 2, pp: '#f1ead6', cr: '#222222',
  logo: { text: 'Marshell 45+', font: 'hand', size: 19, plate: 'rect #141414 #e2c36a', ink: '#f6e3a8', max: 112 },
  ...more,
}];

export const LAYOUTS = { tweed, chime, plexi, plus45 };

// ---- the designs ------------------------------------------------------------

export const DESIGNS = {
  // Compressors and boosts
  'Green Drive': ['pedal', { s: 'ts', c: '#33a064', k: 'ts', ks: 'blk', f: 'plate', ti: '#d6d9db', t: [0.535, 14, 'edo'], led: [0.5, 0.11] }],
  'Face Fuzz': ['pedal', { s: 'round', c: '#a8242c', ks: 'blk', kp: [[0.22, 0.4, 0.095], [0.78, 0.4, 0.095]],
    d: [['fan', 0.5, 0.69, 0.54, 0.5, '#17181c']], t: [0.27, 15, 'edo'], led: [0.5, 0.11] }],
  'Cry Wah': ['pedal', { s: 'treadle', c: '#17181b', pc: '#202126', ks: 'blk', kp: [[1, 0.34, 0.08]] }],
  'Guitar EQ 1': ['pedal', { s: 'boss', c: '#c6cad0', ks: 'blk', sl: 6, ti: '#17181c', fin: 'metal' }],

  'Black Twin': ['amp', { t: 'combo', c: '#151517', p: 'top #0d0d0f #e8e8e8', g: 'silver #9ea4aa', k: 'davies', n: 8, kr: 5,
    sp: 2, w: 212, in: 4, pt: 'Black Twin|Reverb-Amp', ptf: 'round', ptw: 40, ptAt: 'right', cr: '#c9cdd2', pp: '#c9cdd2',
    logo: { font: 'round', size: 19, ink: '#f4f6fa', outline: '#33363d', swoosh: true, tilt: -8, max: 84, at: [0.24, 0.2] } }],
  'Marshell 50': plexi('#151515', { pp: '#c9a64c', tags: [[0.86, 0.19, '50', 11, '#e2c36a', 'hand']] }),

  'UK Lead 4x12': ['cab', { c: '#131313', g: 'checker #4a473f', pp: '#f1ead6', slant: true, lg: 'script - #ffffff mid' }],

  'Mag Eko': ['unit', { w: 236, h: 118, c: '#17191a', parts: [
    ['face', 8, 8, 220, 102, '#24533f'],
    ['meter', 20, 18, 46, 30],
    ['knobs', 84, 30, 3, 24, 'cream', 6],
    ['knobs', 176, 34, 1, 0, 'chicken', 10],
    ['knobs', 20, 66, 3, 22, 'cream', 5],
    ['knobs', 20, 90, 3, 22, 'cream', 5],
    ['jacks', 96, 72, 7, 16],
    ['lamp', 210, 20, 0, 0, '#ff3b30'],
    ['label', 150, 100, 13, 110],
  ] }],

  'Hum Bird': ['body', { shape: 'dreadnought', wood: '#e0902c', edge: '#8a1508', guard: '#7a2a12', art: 'bird' }],
};
