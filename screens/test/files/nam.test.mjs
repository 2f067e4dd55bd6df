// Reading NAM capture files of our own, and the slots the tab offers them.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { NAM_TEXTS, factsLine, gearLine, readNam, thousands } from '../../files/nam.js';
import { firstEmpty, namSlot, slotName, typedName } from '../../model/slots.js';

const zeros = (n) => Array(n).fill(0);

// A plain capture, as a trainer writes one: one model, its weights, metadata.
const PLAIN = JSON.stringify({
  version: '0.5.4',
  architecture: 'WaveNet',
  config: { layers: [{ channels: 16 }] },
  weights: zeros(13801),
  sample_rate: 48000,
  metadata: { name: '  Blue Drive  ', gear_make: 'Ibanez', gear_model: 'TS9', gear_type: 'pedal', modeled_by: 'Jo Player' },
});

// A capture that holds two sizes of one model.
const SIZES = JSON.stringify({
  version: '0.7.0',
  architecture: 'SlimmableContainer',
  config: { submodels: [{ max_value: 0.5, model: { architecture: 'WaveNet', weights: zeros(1000) } }, { max_value: 1, model: { architecture: 'WaveNet', weights: zeros(2000) } }] },
  sample_rate: 44100,
  metadata: { gear_make: 'Marshall', gear_model: 'JCM800', gear_type: 'amp' },
});

describe('reading a NAM file', () => {
  test('a plain capture', () => {
    assert.deepEqual(readNam(PLAIN, 'blue'), {
      name: 'Blue Drive', architecture: 'WaveNet', version: '0.5.4', rate: 48000, weights: 13801, sizes: [],
      size: PLAIN.length, type: 'pedal', gear: 'pedal · Ibanez TS9', by: 'Jo Player',
    });
  });

  test('a capture with two sizes counts each and adds them up', () => {
    const facts = readNam(SIZES, 'plexi');
    assert.deepEqual([facts.sizes, facts.weights, facts.rate, facts.name, facts.gear], [[1000, 2000], 3000, 44100, 'Marshall JCM800', 'amp · Marshall JCM800']);
    assert.equal(factsLine(facts), `SlimmableContainer 0.7.0 · 44.1 kHz · 2 sizes (1,000 and 2,000 weights) · ${Math.round(SIZES.length / 1000)} KB`);
  });

  const cases = [
    ['not JSON', '{"architecture": "WaveNet", ', NAM_TEXTS.unreadable],
    ['binary noise', '\u0000\u0001PK', NAM_TEXTS.unreadable],
    ['a list', '[1, 2]', NAM_TEXTS.noArchitecture],
    ['null', 'null', NAM_TEXTS.noArchitecture],
    ['an architecture that is not text', '{"architecture": 7, "weights": []}', NAM_TEXTS.noArchitecture],
    ['no weights', '{"architecture": "LSTM"}', NAM_TEXTS.noWeights],
    ['weights that are not a list', '{"architecture": "LSTM", "weights": "many"}', NAM_TEXTS.noWeights],
    ['an empty list of submodels and no weights', '{"architecture": "X", "config": {"submodels": []}}', NAM_TEXTS.noWeights],
    ...[0, 0.001, 999, 768001, 1e30, -48000, '48000'].map((rate) => [
      `a sample rate of ${JSON.stringify(rate)}`, JSON.stringify({ architecture: 'X', weights: [], sample_rate: rate }), NAM_TEXTS.rate(rate)]),
  ];
  for (const [what, text, message] of cases) {
    test(`refused: ${what}`, () => assert.throws(() => readNam(text, 'x'), { message }));
  }

  test('what is missing takes its default', () => {
    const text = '{"architecture": "LSTM", "version": 5, "weights": [1, 2, 3], "metadata": "none"}';
    const facts = readNam(text, 'my capture.v2');
    assert.deepEqual(facts, {
      name: 'my capture.v2', architecture: 'LSTM', version: '', rate: 48000, weights: 3, sizes: [], size: text.length, type: '', gear: '', by: '',
    });
    assert.equal(factsLine(facts), 'LSTM · 48 kHz · 3 weights · 0 KB');
    assert.equal(gearLine(facts), '');
  });

  test('a submodel without weights counts as 0', () => {
    const facts = readNam('{"architecture": "X", "config": {"submodels": [{"model": {"weights": [1]}}, {"model": {}}, 5]}}', 'x');
    assert.deepEqual([facts.sizes, facts.weights], [[1, 0, 0], 1]);
  });

  test('the name: metadata name, else the gear, else the file, cleaned for the pedal', () => {
    const named = (metadata, file = 'Fallback File') => readNam(JSON.stringify({ architecture: 'X', weights: [], metadata }), file).name;
    assert.equal(named({ name: 'Très Longue Capture Name', gear_make: 'Fender' }), 'Tres Longue Capt');
    assert.equal(named({ name: '   ', gear_make: 'Fender', gear_model: 'fender' }), 'Fender');
    assert.equal(named({ gear_model: 'Twin Reverb' }), 'Twin Reverb');
    assert.equal(named({}), 'Fallback File');
    assert.equal(named({}, '★★★'), '___');
    assert.equal(named({}, ''), 'NAM');
  });

  test('the facts line and the gear line', () => {
    const facts = { architecture: 'WaveNet', version: '0.5.4', rate: 96000, weights: 1234567, sizes: [], size: 1250000, gear: 'amp · Mesa Mark IV', by: 'Sam' };
    assert.equal(factsLine(facts), 'WaveNet 0.5.4 · 96 kHz · 1,234,567 weights · 1.3 MB');
    assert.equal(factsLine({ ...facts, size: 999499 }), 'WaveNet 0.5.4 · 96 kHz · 1,234,567 weights · 999 KB');
    assert.equal(gearLine(facts), 'amp · Mesa Mark IV · by Sam');
    assert.equal(gearLine({ ...facts, gear: '' }), 'by Sam');
    assert.deepEqual([0, 999, 1000, 1000000, 12345678].map(thousands), ['0', '999', '1,000', '1,000,000', '12,345,678']);
  });
});

describe('the slots', () => {
  const user = { ir: ['  Room ', '', 'Hall', '   '], nam: ['A', 'B', '', 'C', 'D', 'E', '', '', '', ''] };

  test('a slot\'s name is trimmed, and empty for a slot that holds nothing or is not known', () => {
    assert.deepEqual([0, 1, 3, 9].map((slot) => slotName(user, 'ir', slot)), ['Room', '', '', '']);
    assert.equal(slotName({ ir: [], nam: [] }, 'nam', 4), '');
  });

  test('the first empty slot, or slot 0 when all are taken', () => {
    assert.equal(firstEmpty(user, 'ir'), 1);
    assert.equal(firstEmpty({ ir: Array(10).fill('x') }, 'ir'), 0);
    assert.equal(firstEmpty({ ir: [], nam: [] }, 'ir'), 0);
  });

  test('a capture of a pedal goes to FX 1 / FX 2 first, anything else to AMP first', () => {
    assert.equal(namSlot({ type: 'Pedal' }, user), 2);
    assert.equal(namSlot({ type: 'outboard compressor' }, user), 2);
    assert.equal(namSlot({ type: 'amp' }, user), 6);
    assert.equal(namSlot({ type: '' }, user), 6);
    const full = { nam: Array(10).fill('taken') };
    assert.equal(namSlot({ type: 'pedal' }, full), 0);
    assert.equal(namSlot({ type: 'amp' }, full), 5);
    const ampFull = { nam: ['x', '', 'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x'] };
    assert.equal(namSlot({ type: 'amp' }, ampFull), 1);
  });

  test('names typed for the pedal keep printable ASCII, trimmed, at most 16', () => {
    const cases = [
      ['  Room 2  ', 'Room 2'],
      ['Crème\tBrûlée', 'CremeBrulee'],
      ['Straße 🔥 57', 'Strasse 57'],
      ['a very long name for a slot', 'a very long name'],
      ['fifteen chars  x', 'fifteen chars  x'],
      ['fifteen chars   x', 'fifteen chars'],
      ['   ', ''],
      ['<b>bold</b>', '<b>bold</b>'],
    ];
    for (const [typed, kept] of cases) assert.equal(typedName(typed), kept, typed);
  });
});
