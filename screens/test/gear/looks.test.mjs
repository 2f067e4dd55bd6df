import { test } from 'node:test';
import assert from 'node:assert/strict';
import { pedalLook, ampLook, lit, dim, brightness, CAPS, AMP_CAPS } from '../../gear/looks.js';

const DESIGNS = {
  'Green Drive': ['pedal', { s: 'ts', c: '#33a064', ks: 'blk' }],
  Cream: ['pedal', { c: '#f0e6c4', ks: 'chicken' }],
  'Odd Paint': ['pedal', { c: 'red', ks: 'nope' }],
  'Short Paint': ['pedal', { c: '#fff' }],
  'Black Twin': ['amp', { t: 'combo', c: '#151517', p: 'top #0d0d0f #e8e8e8', k: 'davies' }],
  Tweed: ['amp', { t: 'combo', c: '#c9a35a', p: 'mid none #222222', k: 'chicken', lamp: '#ffaa00' }],
  'Low Ink': ['amp', { t: 'head', c: '#151515', p: 'bottom #cba94e #b09040', k: 'gold' }],
  'Dark Ink': ['amp', { t: 'head', c: '#151515', p: 'bottom #cba94e #1d1400' }],
  Amplike: ['amp', { t: 'head', c: '#202020', p: 'top #202020 #ffffff', k: 'silver', lamp: 'blue' }],
};

test('lightening and darkening mix each channel toward white or black, rounded', () => {
  assert.equal(lit('#000000', 0.5), '#808080');
  assert.equal(dim('#ffffff', 0.4), '#999999');
  assert.equal(lit('#33a064', 0.14), '#50ad7a');
  assert.equal(dim('#33a064', 0.4), '#1f603c');
  assert.ok(Math.abs(brightness('#ffffff') - 1) < 1e-9);
  assert.equal(brightness('#000000'), 0);
});

test('a pedal face takes its paint and caps from the design, with ink by the paint\'s brightness', () => {
  const green = pedalLook('Green Drive', DESIGNS);
  assert.deepEqual(green.face, ['#50ad7a', '#33a064', '#1f603c']);
  assert.equal(green.ink, '#f3f4f6');
  assert.equal(green.arc, '#fdb813');
  assert.equal(green.cap.skirt, CAPS.blk[0]);

  const cream = pedalLook('Cream', DESIGNS);
  assert.equal(cream.ink, '#16181c');
  assert.equal(cream.arc, '#16181c');
  assert.deepEqual([cream.cap.skirt, cream.cap.top, cream.cap.pointer], ['#c4b78f', '#efe6cd', '#1a1610']);
  assert.deepEqual(cream.cap.ribs, [dim('#c4b78f', 0.35), lit('#c4b78f', 0.16)]);
  assert.deepEqual(cream.cap.brushed, [lit('#efe6cd', 0.22), dim('#efe6cd', 0.3)]);

  // Paints that are not "#" and six digits, unknown caps, unknown models and
  // designs of another type all get the plain face.
  for (const name of ['Odd Paint', 'Short Paint', 'No Such Model', 'Black Twin']) {
    const look = pedalLook(name, DESIGNS);
    assert.equal(look.paint, '#2b3442', name);
    assert.equal(look.cap.skirt, '#17181c', name);
  }
});

test('an amplifier panel: the panel word of the design, else its covering; ink only when it stands out', () => {
  const cases = [
    // name, capture, panel, ink, cap skirt, lamp
    ['Black Twin', false, '#0d0d0f', '#e8e8e8', CAPS.davies[0], '#e3281b'],
    ['Tweed', false, '#c9a35a', '#222222', CAPS.chicken[0], '#ffaa00'],
    ['Low Ink', false, '#cba94e', '#16181c', AMP_CAPS.gold[0], '#e3281b'],
    ['Dark Ink', false, '#cba94e', '#1d1400', '#0c0c0e', '#e3281b'],
    ['Amplike', false, '#202020', '#ffffff', '#7d848d', '#e3281b'],
    ['Black Twin', true, '#3a3e45', '#eceef1', '#202226', '#e3281b'],
    ['Nothing Known', false, '#3a3e45', '#eceef1', '#202226', '#e3281b'],
  ];
  for (const [name, capture, panel, ink, skirt, lamp] of cases) {
    const look = ampLook(name, capture, DESIGNS);
    assert.deepEqual([look.panel, look.ink, look.cap.skirt, look.lamp], [panel, ink, skirt, lamp], `${name}${capture ? ' (capture)' : ''}`);
  }
  const twin = ampLook('Black Twin', false, DESIGNS);
  assert.deepEqual(twin.face, [lit('#0d0d0f', 0.16), '#0d0d0f', dim('#0d0d0f', 0.24)]);
  assert.equal(twin.edge, dim('#0d0d0f', 0.78));
  assert.deepEqual(twin.glow, [lit('#e3281b', 0.6), dim('#e3281b', 0.6)]);
});

test('the amplifier cap table differs from the pedal one in gold, blk and silver only', () => {
  const differ = Object.keys(CAPS).filter((name) => CAPS[name].join() !== AMP_CAPS[name].join());
  assert.deepEqual(differ.sort(), ['blk', 'gold', 'silver']);
  assert.deepEqual(AMP_CAPS.gold, ['#0a0a0b', '#dcb556', '#ffffff']);
});
