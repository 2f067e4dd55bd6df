#!/usr/bin/env node
// Writes the simulated pedal's model list, sim/data/algorithm_50.xml, in the
// layout the catalog reader takes: one Catalog element per block, one
// Algorithm per model (code = BaseIndex + ChildIndex), and its parameters as
// Knob, Slider, TextEditor, Combox (with Menu items) and Switch elements
// whose ID is the value's index + 1. The model names are those the editor's
// gear pictures know; every parameter is our own invention.
//
//   node sim/data/make_model_list.mjs                 rewrite algorithm_50.xml
//   node sim/data/make_model_list.mjs --large <path>  write a list of 2 MB or
//                                                     more for the benchmark
//
// The output depends on nothing but this file.
import { readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

// ---- parameter makers -----------------------------------------------------
// A range shows dmin..dmax for the raw values min..max (both default to the
// shown range). Raw values are 14 bits: 0..16383.

const range = (tag, name, dmin, dmax, def, more = {}) => ({
  tag, name, dmin, dmax, min: more.min ?? dmin, max: more.max ?? dmax, def, bind: more.bind,
});
const pct = (name, def = 50, tag = 'Knob') => range(tag, name, 0, 100, def);
// An amplifier's 0 to 10 dial over the raw values 0..100.
const dial = (name, def = 50) => range('Knob', name, 0, 10, def, { min: 0, max: 100 });
// A gain of -span..+span dB in half-dB steps, 0 dB by default.
const gain = (name, span = 12, tag = 'Knob', def = 0) =>
  range(tag, name, -span, span, 2 * span + 2 * def, { min: 0, max: 4 * span });
const hz = (name, lo, hi, def, tag = 'TextEditor') => range(tag, name, lo, hi, def);
const ms = (name, lo, hi, def, tag = 'Knob') => range(tag, name, lo, hi, def);
const choice = (name, menus, def = 0) => ({ tag: 'Combox', name, menus, def });
const toggle = (name, def = 0) => ({ tag: 'Switch', name, def });

// Tempo sync: with Sync on, a time (raw 0..3980) or a rate (raw 0..100)
// holds a note of the tap tempo, so both keep those raw ranges.
const sync = () => toggle('Sync');
const time = (def = 400, name = 'Time') => range('Knob', name, 0, 3980, def, { bind: 'Sync' });
const rate = (def = 40, name = 'Rate') => range('Knob', name, 0.1, 10, def, { min: 0, max: 100, bind: 'Sync' });

// ---- the models, block by block -------------------------------------------
// A group is one BaseIndex; its models take ChildIndex 0, 1, 2 ... in order.

const fxGroups = [
  { base: 0, names: ['Comprosso', 'Squeezer'], params: (n) => n === 'Squeezer'
      ? [range('Knob', 'Threshold', -40, 0, 20, { min: 0, max: 40 }),
         choice('Ratio', ['1.5:1', '2:1', '4:1', '8:1', '20:1'], 2),
         ms('Attack', 1, 100, 10), ms('Release', 10, 1000, 200), pct('Tone'), gain('Level')]
      : [pct('Sustain', 60), pct('Attack', 30), pct('Tone'), pct('Level')] },
  { base: 16, names: ['Affinity Boost', 'FET Boost', 'Enhancer', 'Gated Boost'], params: (n) => [
      range('Knob', 'Gain', 0, 20, 20, { min: 0, max: 40 }), gain('Bass'), gain('Treble'), pct('Level'),
      ...(n === 'Gated Boost' ? [range('Knob', 'Threshold', -80, 0, 40, { min: 0, max: 80 })] : [])] },
  { base: 32, names: ['Green Drive', 'Super Drive', 'Screamood', 'Zen Garden', 'Magic T', 'Blues Butter',
      'Dr. Blues', 'Precise Attack'], params: (n, k) => [
      pct('Drive', 40 + 5 * k), pct('Tone'), pct('Level', 60),
      ...(k % 2 ? [gain('Bass', 6), gain('Treble', 6)] : []),
      ...(n === 'Magic T' ? [toggle('Bright')] : [])] },
  { base: 48, names: ['Black Tail', 'Smooth Dist', 'Governor', 'Crunchist', 'Bass Crusher', 'Solid Steel'],
    params: (n) => [pct('Gain', 65), pct('Tone'), pct('Level', 55),
      ...(n === 'Bass Crusher' ? [pct('Blend', 70)] : []),
      ...(n === 'Governor' || n === 'Solid Steel' ? [gain('Bass', 6), gain('Middle', 6), gain('Treble', 6)] : [])] },
  { base: 64, names: ['Big Pie', 'Face Fuzz', 'Bend Fuzz', 'Satisfaction'], params: (n) => [
      pct('Fuzz', 70), pct('Tone'), pct('Level', 55),
      ...(n === 'Bend Fuzz' ? [choice('Voice', ['Smooth', 'Sharp & Bright'])] : [])] },
  { base: 80, names: ['AC Sim', 'Acoustic Refiner'], params: (n) => [
      pct('Body', 60), pct('Top', 55), pct('Level'),
      ...(n === 'Acoustic Refiner' ? [choice('Type', ['Standard', 'Jumbo', 'Enhanced'])] : [])] },
  { base: 96, names: ['Toucher', 'Crier', 'Voxy Wah', 'Cry Wah', 'Bass Press'], params: (n) => n === 'Toucher'
      ? [pct('Sense', 60), pct('Range', 70), pct('Q', 50), pct('Level'), choice('Mode', ['Up', 'Down'])]
      : [pct('Position', 50), pct('Q', 50), pct('Level'), ...(n === 'Bass Press' ? [pct('Dry', 30)] : [])] },
  { base: 112, names: ['Clean Octa', 'Harmony', 'Classic PS', 'Pitch Shift', 'Detune'], params: (n) => {
      if (n === 'Clean Octa') return [pct('Low Oct', 50), pct('Up Oct', 0), pct('Dry', 80)];
      if (n === 'Harmony') return [
        choice('Key', ['C', 'C#', 'D', 'D#', 'E', 'F', 'F#', 'G', 'G#', 'A', 'A#', 'B']),
        choice('Scale', ['Major', 'Minor', 'Dorian', 'Mixolydian']),
        choice('Interval', ['-Oct', '-6th', '-5th', '-4th', '-3rd', '+3rd', '+4th', '+5th', '+6th', '+Oct'], 5),
        pct('Mix', 50), pct('Level')];
      if (n === 'Detune') return [range('Knob', 'Detune', -50, 50, 60, { min: 0, max: 100 }), pct('Mix'), pct('Level')];
      return [range('Knob', 'Pitch', -24, 24, 36, { min: 0, max: 48 }), pct('Mix', 50), pct('Level')];
    } },
  { base: 128, names: ['Telephone Line', 'Path Filter', 'Bit Krusher', 'Ring Mod', 'Sweller'], params: (n) => {
      if (n === 'Telephone Line') return [pct('Tone', 40), pct('Drive', 30), pct('Level')];
      if (n === 'Path Filter') return [rate(30), pct('Depth', 70), pct('Q', 60), pct('Mix', 100), sync()];
      if (n === 'Bit Krusher') return [range('TextEditor', 'Bits', 1, 16, 8), pct('Sample Rate', 40), pct('Mix', 100)];
      if (n === 'Ring Mod') return [hz('Freq', 20, 2000, 440), pct('Mix', 50), pct('Level')];
      return [ms('Attack', 10, 2000, 400, 'TextEditor'), choice('Curve', ['Linear', 'Slow', 'Fast']), pct('Level')];
    } },
  { base: 160, names: [1, 2, 3, 4, 5].map((n) => `Sound Clone ${n}`), params: () =>
      [pct('Gain', 50), pct('Tone', 50), pct('Level', 60)] },
];

const fx3Groups = [
  { base: 0, names: ['Aozora Chorus', 'Grand Choruium', 'Liquid C', 'Choruium B'], params: (n, k) => [
      rate(20 + 5 * k), pct('Depth', 60), pct('Tone'), pct('Mix', 50), sync()] },
  { base: 16, names: ['Jetter', 'Jetter B', 'Jetter N', 'Trem Jet'], params: (n) => [
      rate(15), pct('Depth', 70), pct('Feedback', 60), pct('Mix', 50),
      ...(n === 'Trem Jet' ? [pct('Trem Depth', 50)] : []), sync()] },
  { base: 32, names: ['Grand Vibrato', 'Shiver T'], params: () => [rate(45), pct('Depth', 50), pct('Level'), sync()] },
  { base: 48, names: ['90 Phaser', 'Green Phaser'], params: (n) => n === '90 Phaser'
      ? [rate(35, 'Speed'), pct('Level'), sync()]
      : [rate(25), pct('Depth', 60), pct('Feedback', 40), pct('Mix', 50), sync()] },
  { base: 64, names: ['Revolver'], params: () => [
      rate(30, 'Speed'), pct('Intensity', 60), choice('Mode', ['Chorus', 'Vibrato']), pct('Level'), sync()] },
  { base: 80, names: ['Pulser', 'Helicopter', 'Custom Trem'], params: (n) => [
      rate(50), pct('Depth', 60), choice('Wave', ['Sine', 'Triangle', 'Square']), pct('Level'),
      ...(n === 'Custom Trem' ? [pct('Duty', 50)] : []), sync()] },
];

const nrGroups = [
  { base: 0, names: ['Smart Gate', 'Fast Gate'], params: (n) => [
      range('Knob', 'Threshold', -80, 0, 40, { min: 0, max: 80 }),
      n === 'Smart Gate' ? ms('Release', 10, 1000, 120) : range('Knob', 'Range', -90, 0, 90, { min: 0, max: 90 })] },
];

const ampNames = ['Tweed Lux', 'Baseman Norm', 'Baseman Bright', 'Black Twin', 'Voxy 30HW Norm', 'Voxy 30HW TB',
  'Jazz Clean', 'Emperor Clean', 'Emperor Drive', 'Superstar Clean', 'Superstar Drive', 'Glacian Clean',
  'Glacian Drive', 'Tweed Prince', 'Black Prince', 'Marshell 45', 'Marshell 45+', 'Marshell 45 Jump', 'Marshell 50',
  'Marshell 50+', 'Marshell 50 Jump', 'Hot Kitty Drive', 'Messe IIC+ 1', 'Messe IIC+ 2', 'Messe IIC+ 3',
  'Soloist 100 Crunch', 'Soloist 100 Lead', 'Marshell 800', 'Marshell 900', 'Fryman B1', 'Fryman B2', 'Fryman HB',
  'Fryman HB+', 'Dizzle VH B', 'Dizzle VH S', 'Dizzle VH+ B', 'Dizzle VH+ S', 'Engle Saga 1', 'Engle Saga 2',
  'Eddie 51', 'Messe IV Lead 1', 'Messe IV Lead 2', 'Messe IV Lead 3', 'Tangerine R100', 'Rector Dual V',
  'Rector Dual M', 'Boger XT Red M', 'Boger XT Blue M', 'Match 30 Clean'];

const ampGroups = [
  { base: 0, names: ampNames, params: (n, k) => [
      dial('Gain', 30 + (k * 7) % 50), dial('Bass'), dial('Middle'), dial('Treble', 55), dial('Presence'),
      dial('Volume', 60),
      ...(/Clean|Norm|Bright|Twin|Lux/.test(n) ? [toggle('Bright', /Bright/.test(n) ? 1 : 0)] : []),
      ...(k % 5 === 2 ? [dial('Depth', 40)] : [])] },
  { base: 64, names: ['Alchemy Pre', 'Ampage Classic', 'Ampage Flip', 'Voxy Bass', 'Messe Bass 400'], params: () => [
      dial('Gain', 40), gain('Bass'), gain('Low Mid'), gain('High Mid'), gain('Treble'), dial('Volume', 60)] },
  { base: 80, names: ['Acoustic Preamp 1', 'Acoustic Preamp 2'], params: () => [
      gain('Bass'), gain('Middle'), gain('Treble'), gain('Presence'), pct('Volume', 60),
      choice('Pickup', ['Piezo', 'Magnetic', 'Mic'])] },
  { base: 96, names: [6, 7, 8, 9, 10].map((n) => `Sound Clone ${n}`), params: () => [
      dial('Gain', 50), dial('Bass'), dial('Middle'), dial('Treble'), dial('Volume', 60)] },
];

const cabNames = ['Super Zep 1x6', 'Tweed Chap 1x8', 'Black Lux 1x12', 'Black Vint 1x12', 'Glacian 1x12',
  'Bad Kitty 1x12', 'Voxy 1x12', 'Tweed Lux 1x12', 'Ace 20 1x12', 'UK G12M 1x12', 'Voxy 2x12', 'Emperor 2x12',
  'Jazz Twin 2x12', 'Black Twin 2x12', 'Tweed Super 2x10', 'Boutique 2x12', 'Baseman 2x12', 'Superb 2x12',
  'Superstar 2x12', 'Twin Rock 2x12', 'Bluesky 2x12', 'Baseman 4x10', 'UK Lead 4x12', 'UK Trad 4x12',
  'UK Modern 4x12', 'UK Green 4x12', 'Eddie 4x12', 'Rector 4x12', 'Boger 4x12', 'Engle 4x12', 'Urban 4x12',
  'Soloist 4x12', 'Tang 4x12', 'Hiway 4x12', 'UK Black 4x12', 'The Way 4x12', 'Dizzle 4x12', 'Triple 4x12',
  'UK T75 4x12', 'US King 4x12', 'Adam 1x15', 'Worker 1x15', 'Flip Top 1x15', 'US Bass 2x10', 'Mark 2x10',
  'Adam 4x10', 'Ampage 4x10', 'Worker 4x10', 'Hacker 4x12', 'Ampage 8x10'];

// The microphone texts, as the cabinet screen keys them (Dyn 57 -> dyn57).
const mics = ['Dyn 57', 'Dyn 58', 'Dyn 421', 'Dyn 16', 'Dyn 112', 'Dyn 609', 'Con U67', 'Con 87A', 'Con U87',
  'Rib 121', 'Off'];
const cuts = () => [range('Knob', 'Low Cut', 20, 500, 80),
  range('Knob', 'Hi Cut', 1000, 20000, 150, { min: 0, max: 190 })];

const cabGroups = [
  { base: 0, names: cabNames, params: (n, k) => [
      choice('Mic Type', mics, k % 3), range('Slider', 'Position X', 0, 100, 20 + (k * 13) % 60),
      range('Slider', 'Position Y', 0, 100, (k * 7) % 40), range('Slider', 'Position Z', 0, 100, 10 + (k * 11) % 50),
      ...cuts(), pct('Volume', 70)] },
  { base: 64, names: ['Dreadnought 1', 'Dreadnought 2', 'Orchestal', 'Jumbo', 'Hum Bird', 'Auditorium', 'Classical',
      'Mandolin', 'Fretless Bass', 'Double Bass'], params: () => [pct('Resonance', 50), ...cuts(), pct('Volume', 70)] },
  // The ten user IR slots: nameless, so the reader calls them User 1 to User 10.
  { base: 144, names: Array(10).fill(''), params: () => [...cuts(), pct('Volume', 70)] },
];

const bands = (labels, tag = 'Slider') => labels.map((l) => gain(l, 12, tag));
const eqGroups = [
  { base: 0, names: ['Guitar EQ 1', 'Guitar EQ 2', 'Bass EQ 1', 'Bass EQ 2', 'Para EQ', 'Graphic EQ', 'V-EQ'],
    params: (n) => {
      if (n === 'Guitar EQ 1') return [...bands(['100Hz', '200Hz', '400Hz', '800Hz', '1.6kHz', '3.2kHz', '6.4kHz']), gain('Volume')];
      if (n === 'Guitar EQ 2') return [...bands(['80Hz', '240Hz', '750Hz', '2.2kHz', '6.6kHz']), gain('Volume')];
      if (n === 'Bass EQ 1') return [...bands(['33Hz', '80Hz', '220Hz', '500Hz', '1.2kHz', '2.6kHz', '6.5kHz']), gain('Volume')];
      if (n === 'Bass EQ 2') return [...bands(['50Hz', '120Hz', '400Hz', '800Hz', '4.5kHz', '10kHz']), gain('Volume')];
      if (n === 'Para EQ') return [hz('Low Freq', 20, 500, 100), gain('Low Gain'), hz('Mid Freq', 200, 5000, 800),
        range('Knob', 'Mid Q', 0.1, 10, 7, { min: 1, max: 100 }), gain('Mid Gain'), hz('High Freq', 1000, 16000, 4000),
        gain('High Gain'), gain('Volume')];
      if (n === 'Graphic EQ') return [...bands(['31Hz', '63Hz', '125Hz', '250Hz', '500Hz', '1kHz', '2kHz', '4kHz',
        '8kHz', '16kHz']), hz('Low Cut', 20, 500, 20), hz('Hi Cut', 1000, 16000, 16000), gain('Volume')];
      return [gain('Low'), hz('Mid Freq', 200, 5000, 700), gain('Mid', 12, 'Slider', -3), gain('High'), gain('Volume')];
    } },
];

const dlyGroups = [
  { base: 0, names: ['Sweetie', 'Recaller', 'Pure Eko', 'Analog Eko', 'Mag Eko', 'Tube Eko', '2290 Mod'],
    params: (n) => {
      const common = [time(n === 'Sweetie' ? 300 : 450), pct('Feedback', 35), pct('Mix', 30)];
      if (n === 'Analog Eko' || n === 'Recaller') return [...common, pct('Tone', 40), sync()];
      if (n === 'Mag Eko') return [...common, pct('Wow', 20), pct('Flutter', 15), sync()];
      if (n === 'Tube Eko') return [...common, choice('Voice', ['Clean', 'Warm & Dark']), sync()];
      // The rack delay's Sync is a list, and its modulation rate follows it too.
      if (n === '2290 Mod') return [...common, rate(20, 'Mod Rate'), pct('Mod Depth', 30), choice('Sync', ['Off', 'On'])];
      return [...common, sync()];
    } },
  { base: 16, names: ['Backmask', 'Ping Pong', 'Multi Head', 'Slapback', 'Vintage Rack', 'Sweep Eko', 'Trem Eko',
      'Lofi Eko', 'Ring Eko', 'Ekoverb'], params: (n) => {
      const common = [time(n === 'Slapback' ? 120 : 500), pct('Feedback', 30), pct('Mix', 35)];
      if (n === 'Ping Pong') return [...common, pct('Spread', 100), sync()];
      if (n === 'Multi Head') return [...common, choice('Heads', ['1', '1+2', '1+3', '2+3', '1+2+3'], 4), sync()];
      if (n === 'Sweep Eko') return [...common, rate(15, 'Sweep Rate'), pct('Sweep Depth', 50), sync()];
      if (n === 'Trem Eko') return [...common, rate(50), pct('Depth', 50), sync()];
      if (n === 'Lofi Eko') return [...common, pct('Bits', 40), pct('Filter', 50), sync()];
      if (n === 'Ring Eko') return [...common, hz('Freq', 20, 2000, 300), sync()];
      if (n === 'Ekoverb') return [...common, pct('Decay', 50), pct('Reverb Mix', 30), sync()];
      return [...common, sync()];
    } },
];

const rvbGroups = [
  { base: 0, names: ['Room', 'Hall', 'Church', 'Plate', 'Spring', 'Izumi', 'Northstar', 'Oceandeep', 'Sweet Space',
      'Shimmer', 'Cloud'], params: (n, k) => {
      if (n === 'Spring') return [pct('Dwell', 50), pct('Tone', 50), pct('Mix', 30)];
      const common = [ms('Pre Delay', 0, 200, 10 + 5 * k), pct('Decay', 30 + 4 * k), pct('Tone', 50), pct('Mix', 30)];
      if (n === 'Shimmer') return [...common, choice('Pitch', ['+5th', '+Oct', '+2 Oct'], 1), pct('Shimmer', 50)];
      if (n === 'Cloud') return [...common, pct('Mod', 40), pct('Level')];
      return [...common, pct('Level')];
    } },
];

const BLOCKS = [
  ['FX1', fxGroups], ['FX2', fxGroups], ['AMP', ampGroups], ['NR', nrGroups], ['CAB', cabGroups],
  ['EQ', eqGroups], ['FX3', fx3Groups], ['DLY', dlyGroups], ['RVB', rvbGroups],
];

// ---- writing ---------------------------------------------------------------

const esc = (s) => String(s).replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;')
  .replace(/"/g, '&quot;');

function paramXml(p, id, pad) {
  const head = `${pad}<${p.tag} ID="${id}" Name="${esc(p.name)}"`;
  const bind = p.bind ? ` bind="${esc(p.bind)}"` : '';
  if (p.tag === 'Switch') return `${head} DefaultValue="${p.def}"${bind}/>`;
  if (p.tag === 'Combox') {
    const menus = p.menus.map((m) => `${pad}  <Menu Name="${esc(m)}"/>`).join('\n');
    return `${head} DefaultValue="${p.def}"${bind}>\n${menus}\n${pad}</Combox>`;
  }
  return `${head} DisplayMin="${p.dmin}" DisplayMax="${p.dmax}" Min="${p.min}" Max="${p.max}" ` +
    `DefaultValue="${p.def}"${bind}/>`;
}

function check(block, name, code, params) {
  const fail = (why) => { throw new Error(`${block} ${name || code}: ${why}`); };
  if (params.length > 15) fail('more than 15 parameters');
  if (code > 16383) fail('code above 14 bits');
  const names = new Set(params.map((p) => p.name));
  if (names.size !== params.length) fail('two parameters of one name');
  for (const p of params) {
    if (p.tag === 'Combox' && !(p.def >= 0 && p.def < p.menus.length)) fail(`${p.name}: default outside its list`);
    if (p.tag === 'Switch' && p.def !== 0 && p.def !== 1) fail(`${p.name}: switch default`);
    if (p.min !== undefined && !(p.min < p.max && p.min >= 0 && p.max <= 16383 && p.def >= p.min && p.def <= p.max
      && Number.isInteger(p.min) && Number.isInteger(p.max) && Number.isInteger(p.def))) fail(`${p.name}: range`);
    if (p.bind && !names.has(p.bind)) fail(`${p.name}: follows nothing`);
  }
}

function modelXml(block, base, child, name, params, pad = '    ') {
  check(block, name, base + child, params);
  const lines = [`${pad}<Algorithm BaseIndex="${base}" ChildIndex="${child}" Name="${esc(name)}">`];
  params.forEach((p, i) => lines.push(paramXml(p, i + 1, pad + '  ')));
  lines.push(`${pad}</Algorithm>`);
  return lines.join('\n');
}

function modelList() {
  const out = ['<?xml version="1.0" encoding="utf-8"?>',
    '<!-- The simulated pedal\'s model list, written by sim/data/make_model_list.mjs; do not edit. -->',
    '<ModelList Version="1">'];
  for (const [block, groups] of BLOCKS) {
    out.push(`  <Catalog Name="${block}">`);
    const codes = new Set();
    for (const g of groups) {
      g.names.forEach((name, child) => {
        const code = g.base + child;
        if (codes.has(code)) throw new Error(`${block}: code ${code} twice`);
        codes.add(code);
        out.push(modelXml(block, g.base, child, name, g.params(name, child)));
      });
    }
    out.push('  </Catalog>');
  }
  out.push('</ModelList>', '');
  return out.join('\n');
}

// A large list for timing the reader: every block holds hundreds of models
// made from the real ones, with comments, entities and odd spacing on the
// way, until the text reaches the asked size.
function largeModelList(minBytes) {
  let seed = 0x2f6b1c3d;
  const random = () => {  // mulberry32
    seed = (seed + 0x6d2b79f5) | 0;
    let t = Math.imul(seed ^ (seed >>> 15), 1 | seed);
    t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  const perBlock = BLOCKS.map(([block, groups]) => ({
    block, models: groups.flatMap((g) => g.names.map((name, child) => ({ name, params: g.params(name, child) }))),
  }));
  const out = ['<?xml version="1.0" encoding="utf-8"?>', '<!-- A large model list for timing the reader. -->',
    '<ModelList Version="1">'];
  let size = out.join('\n').length;
  for (let round = 0; size < minBytes; ++round) {
    for (const { block, models } of perBlock) {
      const chunk = [`  <Catalog Name="${block}">`, `  <!-- round ${round} &amp; more -->`];
      for (let k = 0; k < 40; ++k) {
        const m = models[Math.floor(random() * models.length)];
        const code = round * 40 + k;  // unique within the block while below 16384
        if (code > 16383) throw new Error('too large a list for 14-bit codes');
        const accent = k % 7 === 0 ? ' Caf\u00e9\u00a0\u2160' : '';  // a little text beyond ASCII
        chunk.push(modelXml(block, 0, code, `${m.name || 'User'} & ${round}.${k}${accent}`, m.params));
      }
      chunk.push('  </Catalog>');
      const text = chunk.join('\n');
      out.push(text);
      size += text.length + 1;
    }
  }
  out.push('</ModelList>', '');
  return out.join('\n');
}

const args = process.argv.slice(2);
const committed = join(dirname(fileURLToPath(import.meta.url)), 'algorithm_50.xml');
if (args[0] === '--large') {
  if (!args[1]) throw new Error('usage: make_model_list.mjs --large <path> [megabytes]');
  const megabytes = Number(args[2] ?? 2);
  writeFileSync(args[1], largeModelList(megabytes * 1024 * 1024));
} else if (args[0] === '--check') {
  // The committed list must be what this script makes.
  if (readFileSync(committed, 'utf8') !== modelList()) {
    console.error('sim/data/algorithm_50.xml differs from what make_model_list.mjs makes; run it again');
    process.exit(1);
  }
} else {
  writeFileSync(committed, modelList());
}
