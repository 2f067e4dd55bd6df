// The colours of a block's face in the editor, taken from the model's design
// so that the controls match the drawing: a pedal's paint and knob caps, an
// amplifier's control panel, its ink, caps and pilot lamp.
import { DESIGNS } from './designs.js';
import { lit, dim } from './art.js';

const HEX = /^#[0-9a-fA-F]{6}$/;
const channels = (colour) => [1, 3, 5].map((at) => parseInt(colour.slice(at, at + 2), 16));

// Lightening and darkening are the drawings' own, so the controls match them.
export { lit, dim };
export function brightness(colour) {
  const [r, g, b] = channels(colour);
  return (0.299 * r + 0.587 * g + 0.114 * b) / 255;
}
const colourOr = (value, fallback) => (typeof value === 'string' && HEX.test(value) ? value : fallback);

export const CAPS = {
  blk: ['#17181c', '#3b3e46', '#f4f4f4'],
  boss: ['#15161a', '#2d3036', '#f2f2f2'],
  mxr: ['#0e0f11', '#2a2c31', '#f4f4f4'],
  white: ['#c9ccd2', '#f3f4f6', '#17181c'],
  cream: ['#cdbf95', '#f0e6c4', '#2a2418'],
  silver: ['#868d96', '#dde0e5', '#16181c'],
  davies: ['#14120f', '#2c2822', '#f2e3b8'],
  red: ['#8a1c1c', '#d24848', '#ffffff'],
  gold: ['#7d5c16', '#ecc86c', '#15110a'],
  chicken: ['#c4b78f', '#efe6cd', '#1a1610'],
  fender: ['#17140f', '#2d2822', '#eeeeee'],
};

export const AMP_CAPS = {
  ...CAPS,
  gold: ['#0a0a0b', '#dcb556', '#ffffff'],
  blk: ['#0c0c0e', '#2c2e34', '#f4f4f4'],
  silver: ['#7d848d', '#d5d9df', '#15161a'],
};

// A design is kept as [type, record]; an object with its type inside reads
// the same.
export function designOf(name, designs = DESIGNS) {
  const design = Object.hasOwn(designs, name) ? designs[name] : null;
  if (!design) return null;
  if (Array.isArray(design)) return { type: design[0], fields: design[1] ?? {} };
  return { type: design.type, fields: design.fields ?? design };
}

function cap(table, key) {
  const [skirt, top, pointer] = Object.hasOwn(table, key) ? table[key] : table.blk;
  return {
    skirt,
    top,
    pointer,
    ribs: [dim(skirt, 0.35), lit(skirt, 0.16)],
    brushed: [lit(top, 0.22), dim(top, 0.3)],
  };
}

export function pedalLook(name, designs = DESIGNS) {
  const design = designOf(name, designs);
  const fields = design?.type === 'pedal' ? design.fields : {};
  const paint = colourOr(fields.c, '#2b3442');
  const dark = brightness(paint) < 0.5;
  return {
    paint,
    face: [lit(paint, 0.14), paint, dim(paint, 0.4)],
    ink: dark ? '#f3f4f6' : '#16181c',
    arc: dark ? '#fdb813' : '#16181c',
    cap: cap(CAPS, fields.ks ?? 'blk'),
  };
}

export function ampLook(name, capture = false, designs = DESIGNS) {
  const design = capture ? null : designOf(name, designs);
  if (design?.type !== 'amp') {
    const caps = ['#202226', '#9ba1aa', '#ffffff'];
    return lookOfPanel('#3a3e45', '#eceef1', {
      skirt: caps[0], top: caps[1], pointer: caps[2],
      ribs: [dim(caps[0], 0.35), lit(caps[0], 0.16)],
      brushed: [lit(caps[1], 0.22), dim(caps[1], 0.3)],
    }, '#e3281b');
  }
  const fields = design.fields;
  const words = typeof fields.p === 'string' ? fields.p.trim().split(/\s+/) : [];
  const panel = colourOr(words[1], colourOr(fields.c, '#3a3e45'));
  const dark = brightness(panel) < 0.5;
  const printed = colourOr(words[2], null);
  const ink = printed && Math.abs(brightness(printed) - brightness(panel)) > 0.35 ? printed : dark ? '#f1f2f4' : '#16181c';
  return lookOfPanel(panel, ink, cap(AMP_CAPS, fields.k ?? 'blk'), colourOr(fields.lamp, '#e3281b'));
}

function lookOfPanel(panel, ink, knobCap, lamp) {
  return {
    panel,
    face: [lit(panel, 0.16), panel, dim(panel, 0.24)],
    edge: dim(panel, 0.78),
    ink,
    cap: knobCap,
    lamp,
    glow: [lit(lamp, 0.6), dim(lamp, 0.6)],
  };
}
