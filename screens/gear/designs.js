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

// The lettering of a few families, shared by their amplifiers.
const marshellTag = (text) => [[0.86, 0.19, text, 11, '#e2c36a', 'hand']];
const blackface = { font: 'round', size: 16, ink: '#f4f6fa', outline: '#33363d', swoosh: true, tilt: -8 };
const tweedPlate = (text) => ({ text, font: 'round', size: 11, ink: '#1a1206', plate: 'rect metal #c9ced6', studs: true, panel: true });
const mark = { font: 'round', size: 22, ink: '#1c1208', outline: '#f2d9a8', swoosh: true, max: 150 };
const friedman = { font: 'hand', size: 25, ink: '#f6e3a8', swoosh: true };
const diezel = { font: 'geo', size: 14, ink: '#15161a', space: 3, plate: 'rect metal' };
const engl = { font: 'block', size: 21, ink: '#e8ecf2', outline: '#5b626c', space: 2 };
const bogner = { font: 'round', size: 20, ink: '#f7f8fb', outline: '#4b515a', swoosh: true };
const soldano = { font: 'geo', size: 20, ink: '#f4f6f9', outline: '#101113', space: 1.5 };
const recto = { font: 'geo', size: 12, ink: '#15161a', space: 2, max: 130, plate: 'rect metal' };
// Tweed cabinets carry their name on a small chrome plate, as the combos do:
// dark script straight on the cloth would be lost in the weave.
const tweedCab = { font: 'round', size: 12, ink: '#1a1206', plate: 'rect metal #c9ced6', studs: true };

export const DESIGNS = {
  // ---- compressors and boosts
  'Comprosso': ['pedal', { s: 'stomp', c: '#9aa0a7', k: 'two', ks: 'blk', fin: 'hammer', d: [['stripes', 0.5, 0.5, 0.9, 0.07, '#b3262b']], t: [0.62, 14, 'slab'] }],
  'Squeezer': ['pedal', { s: 'wide', c: '#1f2d4a', k: 'row6', ks: 'mxr', d: [['meter', 0.5, 0.42, 0.34, 0.12]], t: [0.6, 13, 'geo'], screws: true }],
  'Affinity Boost': ['pedal', { s: 'mini', c: '#efe9d8', k: 'one', ks: 'blk', d: [['band', 0.5, 0.6, 0.9, 0.1, '#8a1d1d']], t: [0.6, 12, 'serif'], ti: '#f6f0e0' }],
  'FET Boost': ['pedal', { s: 'mxr', c: '#e9e7df', k: 'one', ks: 'mxr', t: [0.58, 13, 'block'] }],
  'Enhancer': ['pedal', { s: 'stomp', c: '#1b6f8a', fin: 'sparkle', k: 'row3', ks: 'silver', d: [['twinkle', 0.5, 0.67, 0.6, 0.08, '#e9f6fb']] }],
  'Gated Boost': ['pedal', { s: 'stomp', c: '#c9a227', k: 'four', ks: 'blk', d: [['square', 0.5, 0.67, 0.6, 0.05, '#17181c']] }],

  // ---- overdrives
  'Green Drive': ['pedal', { s: 'ts', c: '#33a064', k: 'ts', ks: 'blk', f: 'plate', ti: '#d6d9db', t: [0.535, 14, 'edo'], led: [0.5, 0.11] }],
  'Super Drive': ['pedal', { s: 'boss', c: '#f2c416', k: 'row3', ks: 'boss' }],
  'Screamood': ['pedal', { s: 'ts', c: '#57b35c', k: 'ts', ks: 'blk', f: 'plate', ti: '#f0f2f2', t: [0.535, 14, 'edo'], led: [0.5, 0.11] }],
  'Zen Garden': ['pedal', { s: 'stomp', c: '#1d1e22', k: 'four', ks: 'silver', d: [['yinyang', 0.5, 0.66, 0.22, 0.14, '#1d1e22']], t: [0.53, 14, 'brush'], ti: '#d9c27a' }],
  'Magic T': ['pedal', { s: 'mini', c: '#f2f1ec', k: 'four', ks: 'blk', sw: [[0.5, 0.47]], t: [0.64, 12, 'sans'] }],
  'Blues Butter': ['pedal', { s: 'wedge', c: '#23262d', k: 'row3', ks: 'gold', d: [['band', 0.5, 0.56, 0.86, 0.12, '#c9a64c']], t: [0.56, 14, 'hand'], ti: '#1d1400' }],
  'Dr. Blues': ['pedal', { s: 'boss', c: '#2a63b8', k: 'bd', ks: 'boss' }],
  'Precise Attack': ['pedal', { s: 'mxr', c: '#d8232a', k: 'five', ks: 'mxr', d: [['bolt', 0.5, 0.66, 0.18, 0.11, '#ffffff']], t: [0.52, 12, 'block'] }],

  // ---- fuzz
  'Big Pie': ['pedal', { s: 'big', c: '#ecebe5', k: 'row3', ks: 'blk', d: [['band', 0.5, 0.44, 0.8, 0.05, '#c3262b'], ['frame', 0.5, 0.64, 0.86, 0.22, '#17181c']], t: [0.62, 20, 'slab'], ti: '#c3262b' }],
  'Face Fuzz': ['pedal', { s: 'round', c: '#a8242c', ks: 'blk', kp: [[0.22, 0.4, 0.095], [0.78, 0.4, 0.095]],
    d: [['fan', 0.5, 0.69, 0.54, 0.5, '#17181c']], t: [0.27, 15, 'edo'], led: [0.5, 0.11] }],
  'Bend Fuzz': ['pedal', { s: 'wedge', c: '#8f969f', fin: 'hammer', k: 'row3', ks: 'blk', t: [0.58, 14, 'plate'], ti: '#17181c' }],
  'Satisfaction': ['pedal', { s: 'stomp', c: '#c79a2b', fin: 'sparkle', k: 'two', ks: 'cream', d: [['bolt', 0.5, 0.68, 0.2, 0.12, '#17181c']], t: [0.55, 13, 'round'] }],

  // ---- distortion
  'Black Tail': ['pedal', { s: 'wedge', c: '#141416', k: 'row3', ks: 'blk', title: 'BLACK TAIL', t: [0.6, 20, 'block'], ti: '#f4f4f1', d: [['band', 0.5, 0.7, 0.8, 0.015, '#f4f4f1']] }],
  'Smooth Dist': ['pedal', { s: 'mxr', c: '#f0cf1b', k: 'two', ks: 'mxr', t: [0.58, 13, 'block'] }],
  'Governor': ['pedal', { s: 'wide', c: '#17171a', k: 'row5', ks: 'gold', d: [['band', 0.5, 0.56, 0.9, 0.12, '#c9a64c']], t: [0.56, 15, 'hand'], ti: '#1d1400' }],
  'Crunchist': ['pedal', { s: 'boss', c: '#f07c1f', k: 'row3', ks: 'boss' }],
  'Bass Crusher': ['pedal', { s: 'slab', c: '#232427', fin: 'matte', k: 'six', ks: 'silver', sw: [[0.5, 0.46]], t: [0.62, 13, 'geo'], ti: '#e9eaec' }],
  'Solid Steel': ['pedal', { s: 'boss', c: '#26272b', k: 'four', ks: 'boss', ti: '#ff7a1a' }],

  // ---- gates and acoustic simulators
  'Smart Gate': ['pedal', { s: 'boss', c: '#f5f5f3', k: 'row3', ks: 'boss' }],
  'Fast Gate': ['pedal', { s: 'mxr', c: '#1b1c1f', k: 'one', ks: 'mxr', d: [['frame', 0.5, 0.6, 0.8, 0.12, '#e24b2a']], ti: '#e24b2a' }],
  'AC Sim': ['pedal', { s: 'boss', c: '#b58b55', k: 'four', ks: 'boss' }],
  'Acoustic Refiner': ['pedal', { s: 'stomp', c: '#9a6a3a', fin: 'wood', k: 'row3', ks: 'cream', d: [['rings', 0.5, 0.66, 0.3, 0.16, '#2a180a']] }],

  // ---- wahs and filters under the foot
  'Toucher': ['pedal', { s: 'wide', c: '#c3c8ce', fin: 'metal', k: 'row4', ks: 'blk', sw: [[0.3, 0.46], [0.7, 0.46]], d: [['band', 0.5, 0.58, 0.94, 0.12, '#2a4a8a']], t: [0.58, 14, 'geo'], ti: '#f4f6fa' }],
  'Crier': ['pedal', { s: 'treadle', c: '#a5abb3', fin: 'metal', pc: '#c9ced4', rubber: '#22242a' }],
  'Voxy Wah': ['pedal', { s: 'treadle', c: '#1a1a1c', pc: '#dfe3e8', rubber: '#111214', ti: '#f4f4f1' }],
  'Cry Wah': ['pedal', { s: 'treadle', c: '#17181b', pc: '#202126', ks: 'blk', kp: [[1, 0.34, 0.08]] }],
  'Bass Press': ['pedal', { s: 'treadle', c: '#2f3640', pc: '#2a2d33', ks: 'silver', kp: [[1, 0.3, 0.07], [1, 0.5, 0.07]], ti: '#9fd0ff' }],

  // ---- pitch
  'Clean Octa': ['pedal', { s: 'boss', c: '#1f3f8a', k: 'row3', ks: 'boss' }],
  'Harmony': ['pedal', { s: 'big', c: '#3a1f5d', fin: 'sparkle', k: 'five', ks: 'silver', d: [['staff', 0.5, 0.64, 0.7, 0.1, '#f1e9ff']] }],
  'Classic PS': ['pedal', { s: 'treadle', c: '#c8262c', pc: '#1b1b1d', ks: 'blk', kp: [[0, 0.3, 0.08]] }],
  'Pitch Shift': ['pedal', { s: 'stomp', c: '#c0344c', k: 'row3', ks: 'white', d: [['arrows', 0.5, 0.67, 0.4, 0.08, '#ffffff']] }],
  'Detune': ['pedal', { s: 'mini', c: '#7b2b46', k: 'two', ks: 'silver', d: [['wave', 0.5, 0.64, 0.6, 0.06, '#f2d7e0']] }],

  // ---- special effects
  'Telephone Line': ['pedal', { s: 'stomp', c: '#2d2f33', k: 'row3', ks: 'cream', d: [['handset', 0.5, 0.67, 0.5, 0.12, '#e8e0c8']], ti: '#e8e0c8' }],
  'Path Filter': ['pedal', { s: 'stomp', c: '#1e8a7a', k: 'four', ks: 'silver', d: [['waves', 0.5, 0.68, 0.6, 0.08, '#eafff9']] }],
  'Bit Krusher': ['pedal', { s: 'mxr', c: '#2b2f3a', k: 'row3', ks: 'white', d: [['grid', 0.5, 0.64, 0.6, 0.1, '#7cf0a0'], ['digits', 0.5, 0.47, 0.4, 0.06, '#ff3b30', '8-BIT']] }],
  'Ring Mod': ['pedal', { s: 'slab', c: '#1a1a1c', fin: 'matte', k: 'row5', ks: 'silver', d: [['band', 0.5, 0.03, 1, 0.05, '#8a5a2c'], ['rings', 0.5, 0.64, 0.14, 0.16, '#e8e8e8']], t: [0.62, 13, 'geo'], ti: '#e8e8e8' }],
  'Sweller': ['pedal', { s: 'boss', c: '#ecebe4', k: 'two', ks: 'boss', ti: '#2a2a2e' }],

  // ---- chorus, flanger, tremolo, vibrato, phaser, vibe
  'Aozora Chorus': ['pedal', { s: 'boss', c: '#5ab7e3', k: 'two', ks: 'boss' }],
  'Grand Choruium': ['pedal', { s: 'slab', c: '#1d4d8c', k: 'six', ks: 'silver', f: 'twin', d: [['band', 0.5, 0.47, 0.96, 0.05, '#d4d8de']], t: [0.62, 13, 'serif'] }],
  'Liquid C': ['pedal', { s: 'stomp', c: '#b9bec5', fin: 'metal', k: 'one', ks: 'blk', sw: [[0.78, 0.2]], d: [['drops', 0.5, 0.67, 0.4, 0.1, '#2a6fcf']], ti: '#2a6fcf' }],
  'Choruium B': ['pedal', { s: 'boss', c: '#38b3a8', k: 'row3', ks: 'boss' }],
  'Jetter': ['pedal', { s: 'wide', c: '#5d2f91', k: 'row4', ks: 'mxr', d: [['arrows', 0.5, 0.68, 0.4, 0.06, '#f4eaff']], t: [0.56, 14, 'block'] }],
  'Jetter B': ['pedal', { s: 'boss', c: '#7a4cc4', k: 'four', ks: 'boss' }],
  'Jetter N': ['pedal', { s: 'stomp', c: '#9d86d6', fin: 'sparkle', k: 'row3', ks: 'white', d: [['wave', 0.5, 0.68, 0.6, 0.06, '#2a1a4a']] }],
  'Trem Jet': ['pedal', { s: 'stomp', c: '#46306e', k: 'five', ks: 'silver', d: [['zig', 0.5, 0.7, 0.6, 0.05, '#e5d6ff']] }],
  'Pulser': ['pedal', { s: 'boss', c: '#3c8f55', k: 'row3', ks: 'boss' }],
  'Helicopter': ['pedal', { s: 'stomp', c: '#5c6b2e', fin: 'matte', k: 'four', ks: 'blk', d: [['square', 0.5, 0.68, 0.6, 0.06, '#e9e3c0']], ti: '#e9e3c0', screws: true }],
  'Custom Trem': ['pedal', { s: 'big', c: '#26442a', k: 'five', ks: 'cream', sw: [[0.5, 0.46]], t: [0.62, 15, 'round'], ti: '#f1e6c8' }],
  'Grand Vibrato': ['pedal', { s: 'slab', c: '#2a3a6e', k: 'four', ks: 'silver', f: 'twin', d: [['band', 0.5, 0.47, 0.96, 0.05, '#d4d8de']], t: [0.62, 13, 'serif'] }],
  'Shiver T': ['pedal', { s: 'boss', c: '#4651b8', k: 'four', ks: 'boss' }],
  '90 Phaser': ['pedal', { s: 'mxr', c: '#f07a1c', k: 'one', ks: 'mxr', title: '90 PHASER', t: [0.58, 14, 'print'], ti: '#17181c' }],
  'Green Phaser': ['pedal', { s: 'boss', c: '#3f9a3f', k: 'two', ks: 'boss' }],
  'Revolver': ['pedal', { s: 'slab', c: '#2e2a27', fin: 'hammer', k: 'four', ks: 'cream', f: 'none', d: [['treadle', 0.82, 0.6, 0.26, 0.56, '#17181b']], t: [0.44, 14, 'slab'], tx: 0.36, tw: 0.6, ti: '#e9dcc0' }],

  // ---- acoustic preamps
  'Acoustic Preamp 1': ['pedal', { s: 'slab', c: '#7b5b3a', fin: 'wood', k: 'row5', ks: 'cream', d: [['band', 0.5, 0.53, 0.9, 0.1, '#1c1d20']], t: [0.53, 12, 'serif'], ti: '#efe3c6' }],
  'Acoustic Preamp 2': ['pedal', { s: 'wide', c: '#3b2a1e', k: 'six', ks: 'silver', d: [['rings', 0.5, 0.66, 0.2, 0.12, '#d8c3a0']], t: [0.56, 13, 'plate'], ti: '#d8c3a0' }],

  // ---- equalisers
  'Guitar EQ 1': ['pedal', { s: 'boss', c: '#c6cad0', ks: 'blk', sl: 6, ti: '#17181c', fin: 'metal' }],
  'Guitar EQ 2': ['pedal', { s: 'big', c: '#17181a', sl: 10, ti: '#f4f4f1', d: [['frame', 0.5, 0.23, 0.9, 0.38, '#5b626c']] }],
  'Bass EQ 1': ['pedal', { s: 'boss', c: '#3a4fa0', sl: 7 }],
  'Bass EQ 2': ['pedal', { s: 'big', c: '#1f2c4c', sl: 7, ks: 'silver', kp: [[0.22, 0.5, 0.07], [0.78, 0.5, 0.07]] }],
  'Para EQ': ['pedal', { s: 'wide', c: '#4f8f6b', k: 'six', ks: 'white', d: [['wave', 0.5, 0.68, 0.5, 0.06, '#ffffff']] }],
  'Graphic EQ': ['pedal', { s: 'mxr', c: '#18191b', sl: 6, ti: '#e8e8e8' }],
  'V-EQ': ['pedal', { s: 'stomp', c: '#2f6f58', k: 'one', ks: 'silver', d: [['smile', 0.5, 0.66, 0.5, 0.08, '#f4f4f1']] }],

  // ---- delays
  'Sweetie': ['pedal', { s: 'stomp', c: '#f2a7c1', fin: 'sparkle', k: 'row3', ks: 'white', d: [['drops', 0.5, 0.68, 0.4, 0.08, '#7a2a4a']], t: [0.56, 15, 'round'], ti: '#7a2a4a' }],
  'Recaller': ['pedal', { s: 'big', c: '#c9ced4', fin: 'metal', k: 'five', ks: 'blk', d: [['band', 0.5, 0.53, 0.9, 0.12, '#1d1e22']], t: [0.53, 13, 'slab'], ti: '#e8e8e8' }],
  'Pure Eko': ['pedal', { s: 'boss', c: '#f4f4f2', k: 'four', ks: 'boss', ti: '#1c3f8a' }],
  'Analog Eko': ['pedal', { s: 'boss', c: '#b3304f', k: 'row3', ks: 'boss' }],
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
  'Tube Eko': ['unit', { w: 200, h: 112, c: '#55604f', x: 'tolex', parts: [
    ['face', 8, 8, 184, 60, '#2a2d2a'],
    ['knobs', 30, 38, 3, 34, 'cream', 8],
    ['slot', 138, 22, 46, 10],
    ['lamp', 174, 52, 0, 0, '#ff8a1f'],
    ['tape', 30, 101, 86, 101],
    ['reel', 30, 88, 13, 0, '#c9ced4'],
    ['reel', 86, 88, 13, 0, '#c9ced4'],
    ['jacks', 128, 102, 3, 16],
    ['label', 152, 84, 12, 80],
  ] }],
  '2290 Mod': ['unit', { w: 262, h: 58, c: '#1a1b1d', x: 'smooth', parts: [
    ['ears'],
    ['face', 20, 6, 222, 46, '#121315'],
    ['screen', 30, 14, 52, 18, '#ff3b30', '2290'],
    ['keys', 92, 16, 8, 10, '#b9bec5'],
    ['knobs', 196, 24, 2, 22, 'silver', 6],
    ['label', 60, 46, 8, 60],
  ] }],
  'Backmask': ['pedal', { s: 'stomp', c: '#2c1f3f', k: 'row3', ks: 'silver', d: [['arrows', 0.5, 0.68, 0.5, 0.08, '#ffcf5a']], ti: '#ffcf5a' }],
  'Ping Pong': ['pedal', { s: 'wide', c: '#2f9aa6', k: 'four', ks: 'white', d: [['dots', 0.5, 0.68, 0.6, 0.06, '#f4fbfb']] }],
  'Multi Head': ['unit', { w: 232, h: 122, c: '#2b2f35', parts: [
    ['face', 8, 8, 216, 70, '#c9ced4'],
    ['eye', 34, 36, 11, 0, '#3cf07a'],
    ['knobs', 66, 28, 5, 28, 'chicken', 7],
    ['keys', 66, 56, 5, 22, '#1d1e22'],
    ['vents', 14, 92, 12, 16],
    ['label', 160, 104, 13, 110],
  ] }],
  'Slapback': ['pedal', { s: 'mini', c: '#d9b45a', k: 'two', ks: 'cream', d: [['band', 0.5, 0.47, 0.8, 0.03, '#3a2a10']], t: [0.62, 13, 'slab'] }],
  'Vintage Rack': ['unit', { w: 262, h: 62, c: '#c9ced4', x: 'smooth', parts: [
    ['ears'],
    ['face', 20, 6, 222, 50, '#8d949c'],
    ['meter', 30, 14, 40, 30],
    ['knobs', 90, 28, 4, 26, 'blk', 7],
    ['keys', 196, 20, 3, 12, '#17181c'],
    ['lamp', 234, 46, 0, 0, '#3cf07a'],
    ['label', 150, 52, 8, 80, '#17181c', 'plate'],
  ] }],
  'Sweep Eko': ['pedal', { s: 'stomp', c: '#1f7fa0', k: 'five', ks: 'silver', d: [['waves', 0.5, 0.69, 0.6, 0.08, '#dff6ff']] }],
  'Trem Eko': ['pedal', { s: 'stomp', c: '#3a6f8f', fin: 'hammer', k: 'four', ks: 'cream', d: [['zig', 0.5, 0.69, 0.6, 0.06, '#f3efe0']] }],
  'Lofi Eko': ['pedal', { s: 'stomp', c: '#d8cfb8', k: 'five', ks: 'blk', d: [['cassette', 0.5, 0.68, 0.56, 0.14, '#2a2620']] }],
  'Ring Eko': ['pedal', { s: 'mxr', c: '#5a6270', k: 'row3', ks: 'silver', d: [['rings', 0.5, 0.67, 0.26, 0.14, '#f1f3f5']] }],
  'Ekoverb': ['pedal', { s: 'big', c: '#25507a', fin: 'sparkle', k: 'six', ks: 'silver', d: [['twinkle', 0.5, 0.68, 0.6, 0.1, '#e6f2ff']], t: [0.58, 14, 'geo'] }],

  // ---- reverbs
  'Room': ['pedal', { s: 'stomp', c: '#6a7fc9', k: 'five', ks: 'white', d: [['frame', 0.5, 0.67, 0.4, 0.12, '#ffffff']] }],
  'Hall': ['unit', { w: 262, h: 60, c: '#26292e', x: 'smooth', parts: [
    ['ears'],
    ['face', 20, 6, 222, 48, '#1b1d21'],
    ['screen', 30, 14, 64, 18, '#35e0ff', 'HALL'],
    ['keys', 104, 18, 6, 12, '#5b626c'],
    ['knobs', 194, 24, 2, 24, 'silver', 7],
    ['label', 62, 46, 8, 64, '#c9ced6', 'geo'],
  ] }],
  'Church': ['pedal', { s: 'big', c: '#2a2f5a', k: 'four', ks: 'cream', d: [['window', 0.5, 0.67, 0.26, 0.18, '#f5e6b8']], t: [0.57, 14, 'plate'], ti: '#f5e6b8' }],
  'Plate': ['unit', { w: 240, h: 132, c: '#e6e2d6', x: 'smooth', parts: [
    ['face', 10, 10, 220, 76, '#5b626c'],
    ['meter', 24, 20, 50, 34],
    ['knobs', 104, 40, 3, 36, 'rim', 8],
    ['lamp', 214, 22, 0, 0, '#ff3b30'],
    ['vents', 20, 96, 28, 22],
    ['label', 120, 76, 12, 100, '#f4f4f1', 'plate'],
  ] }],
  'Spring': ['pedal', { s: 'stomp', c: '#3b3e44', k: 'row3', ks: 'fender', d: [['spring', 0.5, 0.68, 0.6, 0.06, '#d4d8de']], t: [0.56, 15, 'round'] }],
  'Izumi': ['pedal', { s: 'stomp', c: '#e9eef2', k: 'five', ks: 'white', d: [['drops', 0.5, 0.68, 0.3, 0.08, '#3a7fbf']], t: [0.56, 15, 'brush'], ti: '#3a7fbf' }],
  'Northstar': ['pedal', { s: 'stomp', c: '#151a3a', fin: 'sparkle', k: 'five', ks: 'silver', d: [['star', 0.5, 0.68, 0.22, 0.14, '#ffe27a']] }],
  'Oceandeep': ['pedal', { s: 'big', c: '#0f3f5f', k: 'four', ks: 'silver', d: [['waves', 0.5, 0.68, 0.7, 0.1, '#7fd8ff']] }],
  'Sweet Space': ['pedal', { s: 'stomp', c: '#b48ad8', fin: 'sparkle', k: 'four', ks: 'white', d: [['rings', 0.5, 0.68, 0.3, 0.14, '#ffffff']] }],
  'Shimmer': ['pedal', { s: 'wide', c: '#e8e2f5', fin: 'sparkle', k: 'row5', ks: 'silver', d: [['twinkle', 0.5, 0.68, 0.6, 0.12, '#6a4ab0']], ti: '#3a2a6a' }],
  'Cloud': ['pedal', { s: 'stomp', c: '#9fb8d8', fin: 'matte', k: 'six', ks: 'white', d: [['cloud', 0.5, 0.68, 0.5, 0.12, '#ffffff']] }],

  // ---- clean amplifiers
  'Baseman Norm': tweed({ sp: 4, w: 182, h: 156, un: 6, c: '#c9a35a', g: 'cloth #5a3b22', logo: tweedPlate('Baseman') }),
  'Black Twin': ['amp', { t: 'combo', c: '#151517', p: 'top #0d0d0f #e8e8e8', g: 'silver #9ea4aa', k: 'davies', n: 8, kr: 5,
    sp: 2, w: 212, in: 4, pt: 'Black Twin|Reverb-Amp', ptf: 'round', ptw: 40, ptAt: 'right', cr: '#c9cdd2', pp: '#c9cdd2',
    logo: { font: 'round', size: 19, ink: '#f4f6fa', outline: '#33363d', swoosh: true, tilt: -8, max: 84, at: [0.24, 0.2] } }],
  'Jazz Clean': ['amp', { t: 'combo', c: '#18191b', p: 'top #121316 #e9ecf1', g: 'grid #26282c', k: 'silver', n: 9, kr: 4.8, sp: 2, w: 206,
    cr: '#d0d4da', lamp: '#ff8a1f', logo: { font: 'geo', italic: true, size: 11, ink: '#eef1f6', outline: '#15161a', at: [0.3, 0.88] } }],
  'Emperor Clean': ['amp', { t: 'combo', c: '#2b1d16', p: 'top #d9c9a3 #2a1a10', g: 'basket #3b3026', k: 'cream', n: 6, sp: 2, w: 196, pp: '#d9c9a3',
    logo: { font: 'plate', size: 14, ink: '#d9c9a3', at: [0.5, 0.42] } }],
  'Superstar Clean': ['amp', { t: 'combo', c: '#e6d8b8', p: 'top #e7e7e2 #151515', g: 'wheat #6b4f3a', k: 'white', n: 9, kr: 4.8, sp: 1, w: 178, h: 140,
    pp: '#8a7a5a', logo: { ...blackface, ink: '#f8f4e8', outline: '#5a4632', max: 100, at: [0.32, 0.22] } }],
  'Glacian Clean': ['amp', { t: 'head', c: '#1d1f23', p: 'top #c9a64c #241a00', g: 'wheat #a98a5c', n: 8, sw: 2, pp: '#b8a36a', logo: bogner }],
  'Tweed Prince': tweed({ w: 150, h: 128, un: 2, c: '#c4a05a', g: 'cloth #7b3a2a', logo: tweedPlate('Tweed Prince') }),
  'Black Prince': ['amp', { t: 'combo', c: '#17171a', p: 'top #0d0d0f #e8e8e8', g: 'silver #858b93', k: 'davies', n: 5, kr: 5, sp: 1, w: 168, h: 132,
    in: 2, pp: '#c9cdd2', logo: { ...blackface, max: 110, at: [0.36, 0.2] } }],
  'Match 30 Clean': ['amp', { t: 'combo', c: '#111113', p: 'top #141416 #e9d9a8', g: 'cloth #43242a', k: 'chicken', n: 6, sp: 2, w: 194, pp: '#e9e2cf',
    logo: { font: 'geo', size: 12, ink: '#dffaf2', space: 1.2, plate: 'rect #0e3f3a #e9d9a8' } }],

  // ---- crunch amplifiers
  'Tweed Lux': tweed({ un: 4, logo: tweedPlate('Tweed Lux') }),
  'Baseman Bright': tweed({ sp: 4, w: 182, h: 156, un: 6, c: '#d3ae66', g: 'cloth #3f2817', pp: '#6b4a22', logo: tweedPlate('Baseman Bright') }),
  'Voxy 30HW Norm': chime('Voxy 30HW', { c: '#141415' }),
  'Voxy 30HW TB': chime('Voxy 30HW TB', { c: '#c4aa7c', g: 'vox #3b2417', pp: '#5a3a20', brow: [24, '#2a1a10', '#c9a96a'] }),
  'Emperor Drive': ['amp', { t: 'combo', c: '#3a1e1e', p: 'top #d9c9a3 #2a1a10', g: 'basket #2e2620', k: 'cream', n: 7, sp: 2, w: 196, pp: '#c9a96a',
    lamp: '#ffb020', logo: { font: 'plate', size: 14, ink: '#e9cf8a', at: [0.5, 0.42] } }],
  'Marshell 45': plexi('#2b1739', { pp: '#f1ead6', tags: marshellTag('45') }),
  'Marshell 45+': plus45({ c: '#151515', p: 'bottom #cba94e #1d1400', g: 'cloth #232323', cover: true }),
  'Marshell 45 Jump': plexi('#35194a', { pp: '#e2c36a', jumper: true, tags: marshellTag('45') }),
  'Marshell 50': plexi('#151515', { pp: '#c9a64c', tags: marshellTag('50') }),
  'Marshell 50+': plexi('#8b1c1c', { pp: '#f1ead6', tags: marshellTag('50+') }),
  'Marshell 50 Jump': plexi('#2f5b3b', { pp: '#b9bec5', jumper: true, tags: marshellTag('50') }),
  'Hot Kitty Drive': ['amp', { t: 'combo', c: '#131317', p: 'top #cfd3d8 #1a1a1a', g: 'cloth #32283a', k: 'silver', n: 6, sp: 2, w: 200, pp: '#d8456a',
    logo: { font: 'brush', size: 20, ink: '#ffe3ec', outline: '#c42a59', swoosh: true, tilt: -6 } }],
  'Soloist 100 Crunch': ['amp', { t: 'head', c: '#19191c', p: 'bottom #c9ccd1 #111111', g: 'slots #2a2d31', n: 9, kr: 5.6, w: 208, in: 1, sw: 2, logo: soldano }],
  'Marshell 800': ['amp', { t: 'head', c: '#121213', p: 'bottom #c8a24a #1d1400', g: 'cloth #232323', cover: true, k: 'gold', n: 7, w: 214, h: 94,
    in: 2, inAt: 'right', sw: 2, pt: '800|LEAD SERIES', ptw: 40, pp: '#f1ede0', split: '#f1ede0', cr: '#222222',
    logo: { text: 'Marshell', font: 'hand', size: 28, ink: '#f7f4ea', max: 160, at: [0.5, 0.52] } }],
  'Fryman B1': ['amp', { t: 'head', c: '#141414', p: 'bottom #c9a64c #1d1400', g: 'salt #2f2b26', n: 7, sw: 2, pp: '#f6ecd0', logo: friedman }],
  'Fryman B2': ['amp', { t: 'head', c: '#141414', p: 'bottom #c9a64c #1d1400', g: 'cloth #5a1f1f', n: 7, sw: 2, pp: '#f6ecd0', logo: friedman }],

  // ---- high gain amplifiers
  'Superstar Drive': ['amp', { t: 'combo', c: '#151517', p: 'top #e7e7e2 #151515', g: 'silver #8a9098', k: 'white', n: 9, kr: 4.8, sp: 2, w: 212,
    pp: '#c9cdd2', cr: '#c9cdd2', lamp: '#ff3b30', logo: { ...blackface, max: 110, at: [0.3, 0.2] } }],
  'Glacian Drive': ['amp', { t: 'head', c: '#1d1f23', p: 'top #c9a64c #241a00', g: 'wheat #8a6c44', n: 10, kr: 5.4, sw: 2, pp: '#b8a36a', lamp: '#3a7bff', logo: bogner }],
  'Messe IIC+ 1': ['amp', { t: 'combo', c: '#151517', p: 'top #151517 #eeeeee', g: 'wicker #b9935a', n: 9, kr: 4.8, w: 176, h: 140, logo: { ...mark, max: 120 } }],
  'Messe IIC+ 2': ['amp', { t: 'combo', c: '#8b5a2b', x: 'wood', p: 'top #151517 #eeeeee', g: 'wicker #c9a46a', n: 9, kr: 4.8, w: 176, h: 140, logo: { ...mark, max: 120 } }],
  'Messe IIC+ 3': ['amp', { t: 'combo', c: '#3a3f2e', x: 'snake', p: 'top #151517 #eeeeee', g: 'wicker #a9854e', n: 9, kr: 4.8, w: 176, h: 140, logo: { ...mark, max: 120 } }],
  'Soloist 100 Lead': ['amp', { t: 'head', c: '#19191c', p: 'bottom #c9ccd1 #111111', g: 'slots #3a3e45', n: 9, kr: 5.6, w: 208, in: 1, sw: 2, lamp: '#3aa0ff', cr: '#222222', logo: soldano }],
  'Marshell 900': ['amp', { t: 'head', c: '#151518', p: 'bottom #17181c #e9d9a8', g: 'mesh #34373c', k: 'gold', n: 9, w: 214, h: 102, ph: 30,
    in: 2, sw: 1, lampAt: 'left', pt: '900|HI GAIN', ptw: 34, ptAt: 'right', pp: '#9aa0a8', cr: '#222222',
    logo: { text: 'Marshell', font: 'hand', size: 28, ink: '#ffffff', max: 160 } }],
  'Fryman HB': ['amp', { t: 'head', c: '#e4cf9c', p: 'bottom #c9a64c #1d1400', g: 'salt #2f2b26', n: 7, sw: 2, pp: '#f6ecd0', logo: { ...friedman, ink: '#1d1400', outline: '#f6e3a8' } }],
  'Fryman HB+': ['amp', { t: 'head', c: '#e4cf9c', p: 'bottom #c9a64c #1d1400', g: 'cloth #5a1f1f', n: 7, sw: 2, pp: '#6b1f1f', lamp: '#ffb020', logo: { ...friedman, ink: '#1d1400', outline: '#f6e3a8' } }],
  'Dizzle VH B': ['amp', { t: 'head', c: '#17181c', p: 'bottom #c3c8cf #111111', g: 'grid #24272c', n: 11, kr: 5, w: 216, h: 96, in: 1, cr: '#b9bec5', logo: diezel }],
  'Dizzle VH S': ['amp', { t: 'head', c: '#17181c', p: 'bottom #c3c8cf #111111', g: 'mesh #2a2d33', n: 11, kr: 5, w: 216, h: 96, in: 1, cr: '#b9bec5', logo: diezel }],
  'Dizzle VH+ B': ['amp', { t: 'head', c: '#1b1c22', p: 'bottom #c3c8cf #111111', g: 'grid #2c2f36', n: 11, kr: 5, w: 216, h: 96, in: 1, cr: '#b9bec5',
    lamp: '#3a7bff', tags: [[0.88, 0.2, 'VH+', 9, '#c3c8cf', 'geo']], logo: diezel }],
  'Dizzle VH+ S': ['amp', { t: 'head', c: '#1b1c22', p: 'bottom #c3c8cf #111111', g: 'mesh #33363d', n: 11, kr: 5, w: 216, h: 96, in: 1, cr: '#b9bec5',
    lamp: '#3a7bff', tags: [[0.88, 0.2, 'VH+', 9, '#c3c8cf', 'geo']], logo: diezel }],
  'Engle Saga 1': ['amp', { t: 'head', c: '#131315', p: 'bottom #101012 #e5e5e5', g: 'slots #2e3136', k: 'silver', n: 11, kr: 5.2, w: 218, h: 100, in: 1, sw: 1, cr: '#d0d4da', logo: engl }],
  'Engle Saga 2': ['amp', { t: 'head', c: '#131315', p: 'bottom #101012 #e5e5e5', g: 'slots #3a3e45', k: 'silver', n: 11, kr: 5.2, w: 218, h: 100, in: 1, sw: 1, cr: '#d0d4da', lamp: '#3a7bff', logo: engl }],
  'Eddie 51': ['amp', { t: 'head', c: '#111113', p: 'top #b9bec5 #111111', g: 'mesh #2a2a2e', n: 9, kr: 5.6, w: 210, h: 96, cr: '#222222',
    logo: { font: 'hand', size: 17, ink: '#15161a', plate: 'oval metal', at: [0.5, 0.42] } }],
  'Messe IV Lead 1': ['amp', { t: 'head', c: '#8b5a2b', x: 'wood', p: 'bottom #151517 #eeeeee', g: 'wicker #b9935a', n: 9, kr: 4.8, in: 1, sw: 2, logo: mark }],
  'Messe IV Lead 2': ['amp', { t: 'head', c: '#151517', p: 'bottom #151517 #eeeeee', g: 'wicker #c9a46a', n: 9, kr: 4.8, in: 1, sw: 2, logo: mark }],
  'Messe IV Lead 3': ['amp', { t: 'head', c: '#2b2b30', x: 'snake', p: 'bottom #151517 #eeeeee', g: 'wicker #a9854e', n: 9, kr: 4.8, in: 1, sw: 2, logo: mark }],
  'Tangerine R100': ['amp', { t: 'head', c: '#ee7326', p: 'bottom #f5f0e4 #222222', g: 'wheat #d8c19a', n: 8, sw: 2, pp: '#f5f0e4', strap: '#151517',
    logo: { font: 'slab', size: 14, ink: '#151517', plate: 'round #f7f2e6 #222222' } }],
  'Rector Dual V': ['amp', { t: 'head', c: '#131315', p: 'bottom #0e0e10 #eeeeee', g: 'plate #9aa0a8', k: 'silver', n: 14, rows: 2, kr: 4.6, ph: 36,
    w: 214, h: 106, in: 1, sw: 2, cr: '#c9cdd3', lamp: '#3aa0ff', logo: recto }],
  'Rector Dual M': ['amp', { t: 'head', c: '#131315', p: 'bottom #0e0e10 #eeeeee', g: 'plate #6f757e', k: 'silver', n: 14, rows: 2, kr: 4.6, ph: 36,
    w: 214, h: 106, in: 1, sw: 2, cr: '#c9cdd3', logo: recto }],
  // One head with two channels: the blue crunch and the red high gain.
  'Boger XT Red M': ['amp', { t: 'head', c: '#17181c', p: 'bottom #c9ced6 #111111', g: 'wheat #a98a5c', n: 12, rows: 2, kr: 4.4, ph: 34, w: 212, h: 100,
    sw: 2, pp: '#b8a36a', lamp: '#ff2a2a', tags: [[0.86, 0.2, 'XTC', 9, '#ff4a4a', 'geo']], logo: bogner }],
  'Boger XT Blue M': ['amp', { t: 'head', c: '#17181c', p: 'bottom #c9ced6 #111111', g: 'wheat #8a6c44', n: 12, rows: 2, kr: 4.4, ph: 34, w: 212, h: 100,
    sw: 2, pp: '#b8a36a', lamp: '#3a7bff', tags: [[0.86, 0.2, 'XTC', 9, '#5a9bff', 'geo']], logo: bogner }],

  // ---- bass amplifiers
  'Alchemy Pre': ['amp', { t: 'head', c: '#1a1a1c', p: 'mid #cfd3d8 #111111', g: 'mesh #2a2a2e', cover: true, w: 212, h: 62, ph: 26, n: 8, kr: 4.4,
    in: 2, lamp: '#ff3b30', depth: 34, cr: '#c9cdd3', logo: { font: 'plate', size: 11, ink: '#e8e8e8', at: [0.5, 0.2] } }],
  'Ampage Classic': ['amp', { t: 'head', c: '#1c1e23', p: 'top #d4d8de #111111', g: 'silver #7f98b0', n: 9, w: 210, h: 118, sw: 2, cr: '#c9cdd3', lamp: '#ff8a1f',
    logo: { font: 'hand', size: 17, ink: '#f4f6f9', plate: 'rect #15161a #d4d8de', at: [0.34, 0.2] } }],
  'Ampage Flip': ['amp', { t: 'combo', c: '#1b2440', p: 'top #d4d8de #111111', g: 'checker #56688c', n: 4, w: 148, h: 156, pp: '#d4d8de',
    logo: { font: 'hand', size: 14, ink: '#f4f6f9', plate: 'oval #15161a #d4d8de', at: [0.5, 0.2] } }],
  'Voxy Bass': ['amp', { t: 'head', c: '#141415', p: 'top #0f0f10 #c9a96a', g: 'vox #3b2417', k: 'chicken', n: 6, pp: '#e9e2cf', ppw: 1.1,
    logo: { text: 'VOXY BASS', font: 'serif', size: 11, ink: '#d9b45f', space: 2 } }],
  'Messe Bass 400': ['amp', { t: 'head', c: '#151517', p: 'top #c9ced6 #111111', g: 'wicker #3a3530', n: 10, kr: 4.6, w: 216, h: 100, in: 1, sw: 2, cr: '#222222',
    logo: { font: 'round', size: 18, ink: '#f2d9a8', swoosh: true } }],

  // ---- cabinets
  'Super Zep 1x6': ['cab', { c: '#2f4a7a', g: 'cloth #c9b48a', pp: '#d4d8de', lg: 'script - #ffffff top' }],
  'Tweed Chap 1x8': ['cab', { c: '#c9a35a', x: 'tweed', g: 'cloth #4a2f1c', logo: tweedCab }],
  'Black Lux 1x12': ['cab', { c: '#17171a', g: 'silver #9ea4aa', pp: '#c9cdd2', logo: { ...blackface, size: 14, max: 80, at: [0.3, 0.2] } }],
  'Black Vint 1x12': ['cab', { c: '#1b1a18', g: 'silver #9a9484', pp: '#c9cdd2', logo: { ...blackface, size: 13, max: 80, at: [0.32, 0.22] } }],
  'Glacian 1x12': ['cab', { c: '#1d1f23', g: 'wheat #a98a5c', pp: '#b8a36a', logo: { ...bogner, size: 15 } }],
  'Bad Kitty 1x12': ['cab', { c: '#131317', g: 'cloth #32283a', pp: '#d8456a', logo: { font: 'brush', size: 16, ink: '#ffe3ec', outline: '#c42a59', swoosh: true, tilt: -6 } }],
  'Voxy 1x12': ['cab', { c: '#141415', g: 'vox #4a1c1f', pp: '#e9e2cf', ppw: 1.1, brow: [20, '#0f0f10', '#c9a96a'], logo: { text: 'VOXY', font: 'serif', size: 9.5, ink: '#d9b45f', space: 2 } }],
  'Tweed Lux 1x12': ['cab', { c: '#c9a35a', x: 'tweed', g: 'cloth #5a3b22', logo: tweedCab }],
  'Ace 20 1x12': ['cab', { c: '#5a3b2a', g: 'basket #d8c6a0', pp: '#e9e2cf', lg: 'oval #15161a #e9d9a8 top' }],
  'UK G12M 1x12': ['cab', { c: '#131313', g: 'basket #4a473f', pp: '#f1ead6', lg: 'script - #ffffff top' }],
  'Voxy 2x12': ['cab', { c: '#141415', g: 'vox #4a1c1f', pp: '#e9e2cf', ppw: 1.1, brow: [22, '#0f0f10', '#c9a96a'], logo: { text: 'VOXY', font: 'serif', size: 10, ink: '#d9b45f', space: 2 } }],
  'Emperor 2x12': ['cab', { c: '#2b1d16', g: 'basket #3b3026', pp: '#d9c9a3', logo: { font: 'plate', size: 12, ink: '#d9c9a3' } }],
  'Jazz Twin 2x12': ['cab', { c: '#18191b', g: 'grid #26282c', cr: '#d0d4da', lg: 'italic - #eef1f6 corner' }],
  'Black Twin 2x12': ['cab', { c: '#151517', g: 'silver #9ea4aa', pp: '#c9cdd2', cr: '#c9cdd2', logo: { ...blackface, size: 15, max: 90, at: [0.26, 0.2] } }],
  'Tweed Super 2x10': ['cab', { c: '#caa45c', x: 'tweed', g: 'cloth #7b3a2a', logo: tweedCab }],
  'Boutique 2x12': ['cab', { c: '#3a2a1e', g: 'salt #8a7a5a', pp: '#d8c6a0', lg: 'oval #15161a #d8c6a0 top' }],
  'Baseman 2x12': ['cab', { c: '#17171a', g: 'silver #858b93', pp: '#c9cdd2', logo: { ...blackface, size: 15, max: 90, at: [0.28, 0.2] } }],
  'Superb 2x12': ['cab', { c: '#1e1e22', g: 'wheat #b9a27a', pp: '#e9e2cf', lg: 'bar #15161a #e9d9a8 top' }],
  'Superstar 2x12': ['cab', { c: '#e6d8b8', g: 'wheat #6b4f3a', pp: '#8a7a5a', logo: { ...blackface, ink: '#f8f4e8', outline: '#5a4632', size: 15, max: 90, at: [0.28, 0.2] } }],
  'Twin Rock 2x12': ['cab', { c: '#2a3b4f', g: 'salt #b9b3a2', pp: '#e9e2cf', lg: 'coffin #15161a #e9d9a8 top' }],
  'Bluesky 2x12': ['cab', { c: '#1c2a44', g: 'cloth #8aa6c8', pp: '#dfe7f2', lg: 'script - #ffffff top' }],
  'Baseman 4x10': ['cab', { c: '#c9a35a', x: 'tweed', g: 'cloth #7b3a2a', logo: tweedCab }],
  'UK Lead 4x12': ['cab', { c: '#131313', g: 'checker #4a473f', pp: '#f1ead6', slant: true, lg: 'script - #ffffff mid' }],
  'UK Trad 4x12': ['cab', { c: '#131313', g: 'checker #3f3c35', pp: '#f1ead6', lg: 'script - #ffffff mid' }],
  'UK Modern 4x12': ['cab', { c: '#121212', g: 'cloth #2a2a2a', pp: '#c9cdd2', slant: true, cr: '#222222', lg: 'script - #ffffff top' }],
  'UK Green 4x12': ['cab', { c: '#1e2b22', g: 'basket #3e4a3a', pp: '#f1ead6', slant: true, lg: 'script - #f1ead6 mid' }],
  'Eddie 4x12': ['cab', { c: '#111113', g: 'mesh #2a2a2e', cr: '#222222', lg: 'oval #c9ced6 #15161a corner' }],
  'Rector 4x12': ['cab', { c: '#131315', g: 'plate #9aa0a8', cr: '#c9cdd3', lg: 'bar #c9ced6 #15161a top' }],
  'Boger 4x12': ['cab', { c: '#1d1f23', g: 'wheat #a98a5c', pp: '#b8a36a', slant: true, logo: { ...bogner, size: 18 } }],
  'Engle 4x12': ['cab', { c: '#131315', g: 'slots #2e3136', cr: '#d0d4da', logo: { ...engl, size: 18 } }],
  'Urban 4x12': ['cab', { c: '#202226', g: 'grid #2c2f35', cr: '#222222', lg: 'tag #f4f4f1 #111111 corner' }],
  'Soloist 4x12': ['cab', { c: '#19191c', g: 'slots #2a2d31', cr: '#222222', logo: { ...soldano, size: 16 } }],
  'Tang 4x12': ['cab', { c: '#ee7326', g: 'wheat #d8c19a', pp: '#f5f0e4', logo: { font: 'slab', size: 13, ink: '#151517', plate: 'round #f7f2e6 #222222' } }],
  'Hiway 4x12': ['cab', { c: '#141414', g: 'salt #2f3033', pp: '#f2f2f2', logo: { font: 'geo', size: 11, ink: '#141414', space: 2.5, plate: 'rect #f4f4f1 #c9ced6' } }],
  'UK Black 4x12': ['cab', { c: '#121213', g: 'cloth #232323', pp: '#f1ede0', slant: true, lg: 'script - #f7f4ea top' }],
  'The Way 4x12': ['cab', { c: '#24303a', g: 'salt #5a6068', pp: '#c9cdd2', lg: 'round #15161a #e9ecf1 top' }],
  'Dizzle 4x12': ['cab', { c: '#17181c', g: 'grid #24272c', cr: '#b9bec5', logo: { ...diezel, size: 12 } }],
  'Triple 4x12': ['cab', { c: '#131315', g: 'plate #6f757e', cr: '#c9cdd3', slant: true, lg: 'bar #c9ced6 #15161a top' }],
  'UK T75 4x12': ['cab', { c: '#141414', g: 'cloth #2f2f2f', pp: '#d8d8d8', slant: true, cr: '#222222', lg: 'script - #ffffff top' }],
  'US King 4x12': ['cab', { c: '#0f0f11', g: 'mesh #3a3a3e', cr: '#c9cdd3', lg: 'coffin #c9ced6 #15161a top' }],
  'Adam 1x15': ['cab', { c: '#1a1a1c', g: 'cloth #2c2c30', cr: '#222222', lg: 'tag #15161a #f4f4f1 corner' }],
  'Worker 1x15': ['cab', { c: '#1c2a1e', g: 'mesh #2a3a2c', cr: '#c9cdd3', lg: 'bar #2f8f4e #f4f4f1 top' }],
  'Flip Top 1x15': ['cab', { c: '#1b2440', g: 'checker #56688c', pp: '#d4d8de', logo: { font: 'hand', size: 14, ink: '#f4f6f9', plate: 'oval #15161a #d4d8de', at: [0.5, 0.16] } }],
  'US Bass 2x10': ['cab', { c: '#202226', g: 'grid #34373d', cr: '#222222', lg: 'tag #c9ced6 #15161a corner' }],
  'Mark 2x10': ['cab', { c: '#17181a', g: 'grid #f2a21a', cr: '#222222', lg: 'tag #15161a #f2a21a corner' }],
  'Adam 4x10': ['cab', { c: '#1a1a1c', g: 'cloth #2c2c30', cr: '#222222', wheels: true, lg: 'tag #15161a #f4f4f1 corner' }],
  'Ampage 4x10': ['cab', { c: '#1c1e23', g: 'silver #7f98b0', cr: '#c9cdd3', wheels: true, logo: { font: 'hand', size: 14, ink: '#f4f6f9', plate: 'rect #15161a #d4d8de', at: [0.3, 0.16] } }],
  'Worker 4x10': ['cab', { c: '#1c2a1e', g: 'mesh #2a3a2c', cr: '#c9cdd3', wheels: true, lg: 'bar #2f8f4e #f4f4f1 top' }],
  'Hacker 4x12': ['cab', { c: '#18191c', g: 'mesh #b9bec5', cone: '#c9ced6', see: 0.7, cr: '#222222', lg: 'tag #15161a #f4f4f1 top' }],
  'Ampage 8x10': ['cab', { c: '#1c1e23', g: 'silver #7f98b0', cr: '#c9cdd3', wheels: true, logo: { font: 'hand', size: 15, ink: '#f4f6f9', plate: 'rect #15161a #d4d8de', at: [0.3, 0.08] } }],

  // ---- instrument bodies
  'Dreadnought 1': ['body', { shape: 'dreadnought', wood: '#e3b873', edge: '#7a4a1c', guard: '#2a1a10' }],
  'Dreadnought 2': ['body', { shape: 'dreadnought', wood: '#f0c27a', edge: '#2a1206', guard: '#1a1410', bind: '#f4ecd8' }],
  'Orchestal': ['body', { shape: 'om', wood: '#e8c48a', edge: '#b07a3a', guard: '#5a2a12' }],
  'Jumbo': ['body', { shape: 'jumbo', wood: '#d99a4a', edge: '#5a2a0a', guard: '#3a1a0c' }],
  'Hum Bird': ['body', { shape: 'dreadnought', wood: '#e0902c', edge: '#8a1508', guard: '#7a2a12', art: 'bird' }],
  'Auditorium': ['body', { shape: 'cutaway', wood: '#efd3a0', edge: '#c79a5a', rosette: '#6b3f1a' }],
  'Classical': ['body', { shape: 'classical', wood: '#e6c07e', rosette: '#2a5a3a' }],
  'Mandolin': ['body', { shape: 'mandolin', wood: '#c7751f', edge: '#3a1404', strings: 8 }],
  'Fretless Bass': ['body', { shape: 'cutaway', wood: '#6b3f22', edge: '#1a0c06', bind: '#d8c6a0', strings: 4, fretless: true }],
  'Double Bass': ['body', { shape: 'upright', wood: '#9a5a26', edge: '#3a1a08', strings: 4, fretless: true }],
};
