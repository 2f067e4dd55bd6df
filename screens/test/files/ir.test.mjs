// The WAV to IR conversion against real WAV files that Debian's sox writes
// at test time, and against headers that lie.
import { describe, test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import {
  FULL, PEAK, LEAD, TAPS, WAV_TEXTS, cleanName, convert, describeConversion, plotPath, readWav, resample, toHex,
} from '../../files/ir.js';

const SOX = spawnSync('sox', ['--version']).status === 0;
const needsSox = SOX ? {} : { skip: 'sox is not installed (scripts/setup installs it)' };
const TOP = Math.round(PEAK * FULL); // the IR's loudest sample

let dir;
before(() => {
  dir = mkdtempSync(join(tmpdir(), 'toneloom-ir-'));
});
after(() => rmSync(dir, { recursive: true, force: true }));

// Interleaved samples between -1 and 1 -> a WAV file written by sox, with no
// dither so that every run gives the same bytes.
function sox(samples, rate, channels, output) {
  const raw = join(dir, 'in.f64');
  const wav = join(dir, 'out.wav');
  writeFileSync(raw, Buffer.from(Float64Array.from(samples).buffer));
  execFileSync('sox', ['-D', '-t', 'raw', '-e', 'floating-point', '-b', '64', '-r', String(rate), '-c', String(channels), raw, ...output, wav]);
  return new Uint8Array(readFileSync(wav));
}

const ENCODINGS = {
  'unsigned 8-bit': { args: ['-e', 'unsigned', '-b', '8'], bits: 8, float: false, tolerance: 3e-2 },
  'signed 16-bit': { args: ['-e', 'signed', '-b', '16'], bits: 16, float: false, tolerance: 2e-4 },
  'signed 24-bit': { args: ['-e', 'signed', '-b', '24'], bits: 24, float: false, tolerance: 2e-6 },
  'signed 32-bit': { args: ['-e', 'signed', '-b', '32'], bits: 32, float: false, tolerance: 2e-6 },
  'float 32-bit': { args: ['-e', 'floating-point', '-b', '32'], bits: 32, float: true, tolerance: 2e-6 },
  'float 64-bit': { args: ['-e', 'floating-point', '-b', '64'], bits: 64, float: true, tolerance: 2e-6 },
};
const RATES = [8000, 11025, 22050, 32000, 44100, 48000, 88200, 96000, 192000, 384000];
const CHANNELS = [1, 2, 6];

// A short room: silence, then at 40 ms (a whole number of samples at every
// rate above, and at 44.1 kHz) a sharp peak of 0.9 ringing down at 1.5 kHz.
// Each further channel comes 1.5 ms later and quieter, so that a reader that
// keeps only one channel, or mixes them wrongly, gives another IR.
const PEAK_AT = 0.04;
function room(rate, channels) {
  const frames = Math.round(0.1 * rate);
  const samples = new Float64Array(frames * channels);
  for (let c = 0; c < channels; c += 1) {
    const start = Math.round((PEAK_AT + c * 0.0015) * rate);
    const scale = 0.9 * 0.6 ** c;
    for (let i = start; i < frames; i += 1) {
      const t = (i - start) / rate;
      samples[i * channels + c] = scale * Math.exp(-t / 0.001) * Math.cos(2 * Math.PI * 1500 * t);
    }
  }
  return samples;
}

function mix(samples, channels) {
  const mono = new Float64Array(samples.length / channels);
  for (let f = 0; f < mono.length; f += 1) {
    let sum = 0;
    for (let c = 0; c < channels; c += 1) sum += samples[f * channels + c];
    mono[f] = sum / channels;
  }
  return mono;
}

const loudestPlace = (samples) => samples.reduce((best, v, i) => (Math.abs(v) > Math.abs(samples[best]) ? i : best), 0);
const largestDifference = (a, b) => a.reduce((most, v, i) => Math.max(most, Math.abs(v - b[i])), 0);
const headerKind = (bytes) => (bytes[20] | (bytes[21] << 8)) === 0xfffe ? 'extensible' : 'plain';

describe('every rate, width, channel count and format sox writes gives the IR of the mixed signal', needsSox, () => {
  for (const rate of RATES) {
    for (const channels of CHANNELS) {
      test(`${rate} Hz, ${channels} channel${channels > 1 ? 's' : ''}`, () => {
        const samples = room(rate, channels);
        // What the conversion should give: the exact mix, as 64-bit floats.
        const reference = convert(sox(mix(samples, channels), rate, 1, ['-t', 'wav', '-e', 'floating-point', '-b', '64']), 'reference.wav');
        const peakFrame = Math.round(PEAK_AT * rate);
        for (const [encoding, { args, bits, float, tolerance }] of Object.entries(ENCODINGS)) {
          for (const type of ['wav', 'wavpcm']) {
            const bytes = sox(samples, rate, channels, ['-t', type, ...args]);
            const what = `${encoding}, ${headerKind(bytes)} header`;
            const wav = readWav(bytes);
            assert.deepEqual([wav.rate, wav.channels, wav.bits, wav.float, wav.frames],
              [rate, channels, bits, float, Math.round(0.1 * rate)], what);
            // The scale of each width: the peak reads as 0.9, within one step.
            assert.ok(Math.abs(wav.sample(peakFrame * channels) - 0.9) <= 2 ** (1 - Math.min(bits, 24)), `${what}: ${wav.sample(peakFrame * channels)}`);

            const ir = convert(bytes, 'room.wav');
            assert.equal(ir.samples.length, TAPS, what);
            assert.equal(loudestPlace(ir.samples), LEAD, what);
            assert.equal(ir.samples[LEAD], TOP, what);
            assert.deepEqual([ir.info.resampled, ir.info.mixed, ir.info.cut], [rate !== 44100, channels > 1, true], what);
            const off = largestDifference(ir.samples, reference.samples) / FULL;
            assert.ok(off <= tolerance, `${what}: ${off} from the mixed signal's IR`);
          }
        }
      });
    }
  }
});

describe('a known impulse', () => {
  // One sample of 0.5 at 0.1 s in a 0.25 s file.
  const impulse = (rate) => {
    const samples = new Float64Array(Math.round(0.25 * rate));
    samples[Math.round(0.1 * rate)] = 0.5;
    return samples;
  };

  for (const rate of [48000, 96000]) {
    test(`at ${rate / 1000} kHz peaks at -0.1 dBFS, ${LEAD} samples in, over 1024 taps that fade out`, needsSox, () => {
      const ir = convert(sox(impulse(rate), rate, 1, ['-t', 'wav', '-e', 'signed', '-b', '24']), 'impulse.wav');
      assert.equal(ir.samples.length, TAPS);
      assert.equal(loudestPlace(ir.samples), LEAD);
      assert.equal(ir.samples[LEAD], TOP);
      assert.ok(Math.abs(20 * Math.log10(ir.samples[LEAD] / FULL) + 0.1) < 0.001);
      // Band-limited by the lower rate, the impulse rings on both sides of
      // its peak and dies away long before the end.
      assert.ok(ir.samples[LEAD - 1] !== 0 && ir.samples[LEAD + 1] !== 0);
      assert.ok(ir.samples.slice(200).every((v) => Math.abs(v) < FULL / 1000));
      assert.ok(ir.info.cut && ir.info.resampled && !ir.info.mixed);
      assert.ok(ir.info.gain > 0, 'a half-scale impulse is raised');
    });
  }

  test('at 44.1 kHz is the IR itself: a single sample, no resampling', () => {
    const samples = impulse(44100);
    const ir = convert(wavFile({ rate: 44100, bits: 16, data: pcm16(samples) }), 'impulse.wav');
    const expected = new Int32Array(TAPS);
    expected[LEAD] = TOP;
    assert.deepEqual(ir.samples, expected);
    assert.equal(ir.info.resampled, false);
    assert.ok(Math.abs(ir.info.gain - 20 * Math.log10(PEAK / 0.5)) < 1e-9);
  });

  test('the end fades over its last 96 samples when cut, and nothing is louder than the peak', () => {
    // Full-scale white noise after a lone peak: the fade is all that shapes the end.
    const samples = new Float64Array(3000);
    let seed = 7;
    for (let i = 0; i < samples.length; i += 1) {
      seed = (seed * 1103515245 + 12345) % 2147483648;
      samples[i] = (seed / 2147483648 - 0.5) * 0.5;
    }
    samples[10] = 1;
    const ir = convert(wavFile({ rate: 44100, bits: 32, code: 3, data: float32(samples) }), 'noise.wav');
    assert.equal(ir.samples[LEAD], TOP);
    assert.ok(ir.samples.every((v) => Math.abs(v) <= TOP));
    const scale = TOP / 1; // the peak was 1.0
    for (const i of [927, 928, 950, 976, 1000, 1023]) {
      const raw = samples[10 - LEAD + i] * scale;
      const fade = i < 928 ? 1 : 0.5 + 0.5 * Math.cos((Math.PI * (i - 928)) / 96);
      assert.ok(Math.abs(ir.samples[i] - raw * fade) <= 1, `sample ${i}`);
    }
  });
});

// ---- WAV files of our own, for the exact cases and the lying headers --------

function chunk(id, body, size = body.length) {
  const head = new Uint8Array(8);
  head.set([...id].map((c) => c.charCodeAt(0)));
  new DataView(head.buffer).setUint32(4, size >>> 0, true);
  const pad = body.length % 2 ? [0] : [];
  return [head, body, new Uint8Array(pad)];
}

function fmtBody({ code = 1, channels = 1, rate = 44100, bits = 16, sub = null, blockAlign = null }) {
  const body = new Uint8Array(sub === null ? 16 : 40);
  const view = new DataView(body.buffer);
  view.setUint16(0, sub === null ? code : 0xfffe, true);
  view.setUint16(2, channels, true);
  view.setUint32(4, rate, true);
  view.setUint32(8, rate * channels * Math.ceil(bits / 8), true);
  view.setUint16(12, blockAlign ?? channels * Math.ceil(bits / 8), true);
  view.setUint16(14, bits, true);
  if (sub !== null) {
    view.setUint16(16, 22, true);
    view.setUint16(18, bits, true);
    view.setUint16(24, sub, true);
  }
  return body;
}

// A WAV file; `chunks` replaces the usual fmt and data chunks when given.
function wavFile({ data = new Uint8Array(0), chunks = null, riffSize = null, ...format }) {
  const parts = chunks ?? [...chunk('fmt ', fmtBody(format)), ...chunk('data', data)];
  const length = parts.reduce((n, p) => n + p.length, 0);
  const bytes = new Uint8Array(12 + length);
  bytes.set([...'RIFF'].map((c) => c.charCodeAt(0)));
  new DataView(bytes.buffer).setUint32(4, riffSize ?? 4 + length, true);
  bytes.set([...'WAVE'].map((c) => c.charCodeAt(0)), 8);
  let at = 12;
  for (const p of parts) {
    bytes.set(p, at);
    at += p.length;
  }
  return bytes;
}

function pcm16(samples) {
  const bytes = new Uint8Array(samples.length * 2);
  const view = new DataView(bytes.buffer);
  samples.forEach((v, i) => view.setInt16(i * 2, Math.round(v * 32767), true));
  return bytes;
}

function float32(samples) {
  const bytes = new Uint8Array(samples.length * 4);
  const view = new DataView(bytes.buffer);
  samples.forEach((v, i) => view.setFloat32(i * 4, v, true));
  return bytes;
}

// 2000 samples of a decaying tone with its peak at sample 500.
const TONE = Float64Array.from({ length: 2000 }, (_, i) => (i < 500 ? 0 : 0.7 * Math.exp(-(i - 500) / 80) * Math.cos((i - 500) / 3)));
const TONE_DATA = pcm16(TONE);
const toneIr = () => convert(wavFile({ data: TONE_DATA }), 'tone.wav').samples;

function withUint(bytes, at, value, width = 4) {
  const copy = bytes.slice();
  const view = new DataView(copy.buffer);
  if (width === 4) view.setUint32(at, value >>> 0, true);
  else view.setUint16(at, value, true);
  return copy;
}

describe('files that are not what they say', () => {
  const plain = wavFile({ data: TONE_DATA }); // fmt at 12, data header at 36, audio at 44
  const refused = (text) => ({ refused: text });
  const same = { same: true };
  const cases = [
    ['fewer than 44 bytes', plain.slice(0, 43), refused(WAV_TEXTS.notWav)],
    ['no RIFF', Uint8Array.from(plain, (b, i) => (i === 0 ? 0x58 : b)), refused(WAV_TEXTS.notWav)],
    ['no WAVE', Uint8Array.from(plain, (b, i) => (i === 8 ? 0x58 : b)), refused(WAV_TEXTS.notWav)],
    ['a data chunk longer than the file: what is there is read', withUint(plain, 40, TONE_DATA.length + 100000), same],
    ['a 4 GB data size, as streamed files have', withUint(plain, 40, 0xffffffff), same],
    ['a 4 GB RIFF size', withUint(plain, 4, 0xffffffff), same],
    ['a 4 GB fmt size leaves no room for the audio', withUint(plain, 16, 0xffffffff), refused(WAV_TEXTS.damaged)],
    ['zero channels', withUint(plain, 22, 0, 2), refused(WAV_TEXTS.compressed)],
    ['65535 channels: not one whole frame', withUint(plain, 22, 65535, 2), refused(WAV_TEXTS.silent)],
    ['an odd block align is not trusted: the widths say how samples lie', withUint(plain, 32, 3, 2), same],
    ['a rate of 0', withUint(plain, 24, 0), refused(WAV_TEXTS.compressed)],
    ['a rate of 4 GHz', withUint(plain, 24, 0xffffffff), refused('4294967295 Hz WAV files are not supported.')],
    ['a rate of 1 Hz', withUint(plain, 24, 1), refused('1 Hz WAV files are not supported.')],
    ['no fmt chunk', wavFile({ chunks: chunk('data', TONE_DATA) }), refused(WAV_TEXTS.damaged)],
    ['a fmt chunk shorter than 16 bytes', wavFile({ chunks: [...chunk('fmt ', fmtBody({}).slice(0, 14)), ...chunk('data', TONE_DATA)] }), refused(WAV_TEXTS.damaged)],
    ['the audio before its format', wavFile({ chunks: [...chunk('data', TONE_DATA), ...chunk('fmt ', fmtBody({}))] }), refused(WAV_TEXTS.damaged)],
    ['no data chunk', wavFile({ chunks: [...chunk('fmt ', fmtBody({})), ...chunk('LIST', new Uint8Array(16))] }), refused(WAV_TEXTS.damaged)],
    ['other chunks first, one of odd size with its pad byte', wavFile({ chunks: [...chunk('LIST', new Uint8Array(7)), ...chunk('fmt ', fmtBody({})), ...chunk('fact', new Uint8Array(4)), ...chunk('data', TONE_DATA)] }), same],
    ['a chunk whose size runs past the end before the audio', wavFile({ chunks: [...chunk('fmt ', fmtBody({})), ...chunk('junk', new Uint8Array(4), 1 << 30), ...chunk('data', TONE_DATA)] }), refused(WAV_TEXTS.damaged)],
    ['audio cut off in the middle of a frame', wavFile({ channels: 2, data: TONE_DATA.slice(1000, 3001) }), { ok: true }],
    ['extensible with a PCM sub-format', wavFile({ sub: 1, data: TONE_DATA }), same],
    ['extensible with an ADPCM sub-format', wavFile({ sub: 2, data: TONE_DATA }), refused(WAV_TEXTS.compressed)],
    ['12-bit', wavFile({ bits: 12, data: TONE_DATA }), refused('12-bit WAV files are not supported.')],
    ['20-bit', wavFile({ bits: 20, data: TONE_DATA }), refused('20-bit WAV files are not supported.')],
    ['16-bit floating point', wavFile({ code: 3, bits: 16, data: TONE_DATA }), refused('16-bit WAV files are not supported.')],
    ['48-bit', wavFile({ bits: 48, data: TONE_DATA }), refused('48-bit WAV files are not supported.')],
    ['only zeros', wavFile({ data: new Uint8Array(4000) }), refused(WAV_TEXTS.silent)],
    ['no audio at all', wavFile({ data: new Uint8Array(0) }), refused(WAV_TEXTS.silent)],
  ];
  for (const [what, bytes, expected] of cases) {
    test(what, () => {
      if (expected.refused) assert.throws(() => convert(bytes, 'x.wav'), { message: expected.refused });
      else if (expected.same) assert.deepEqual(convert(bytes, 'x.wav').samples, toneIr());
      else assert.equal(convert(bytes, 'x.wav').samples.length, TAPS);
    });
  }

  test('floats that are not finite numbers count as silence', () => {
    const samples = [NaN, Infinity, -Infinity, 0.25, NaN, 0, -0.125];
    const ir = convert(wavFile({ code: 3, bits: 32, data: float32(samples) }), 'x.wav');
    // Seven real samples: the fade runs over all of them.
    const fade = (i) => 0.5 + 0.5 * Math.cos((Math.PI * i) / TAPS);
    assert.deepEqual([...ir.samples.slice(0, 8)], [0, 0, 0, TOP, 0, 0, Math.round((-0.5 * fade(6) / fade(3)) * TOP), 0]);
    assert.throws(() => convert(wavFile({ code: 3, bits: 32, data: float32([NaN, Infinity]) }), 'x.wav'), { message: WAV_TEXTS.silent });
  });

  test('float samples so large that the filter sums overflow never give a silent IR "lowered by Infinity dB"', () => {
    const float64 = (at) => {
      const bytes = new Uint8Array(400 * 8);
      for (let i = 0; i < 400; i += 1) new DataView(bytes.buffer).setFloat64(i * 8, at(i), true);
      return bytes;
    };
    const patterns = { 'all at 1.7e308': () => 1.7e308, 'alternating ±1.7e308': (i) => (i % 2 ? -1 : 1) * 1.7e308, 'half at 1.7e308': (i) => (i < 200 ? 1.7e308 : 0) };
    for (const [what, at] of Object.entries(patterns)) {
      for (const rate of [44100, 48000, 96000]) {
        let ir;
        try {
          ir = convert(wavFile({ code: 3, bits: 64, rate, data: float64(at) }), 'x.wav');
        } catch (error) {
          assert.equal(error.message, WAV_TEXTS.silent, `${what} at ${rate}`);
          continue;
        }
        assert.ok(Number.isFinite(ir.info.gain), `${what} at ${rate}: gain ${ir.info.gain}`);
        assert.ok(ir.samples.some((v) => v !== 0), `${what} at ${rate}: no sound left`);
      }
    }
    // The case that overflowed: every sum of the 96 kHz filter is infinite.
    assert.throws(() => convert(wavFile({ code: 3, bits: 64, rate: 96000, data: float64(() => 1.7e308) }), 'x.wav'), { message: WAV_TEXTS.silent });
  });

  test('compressed files that sox writes are refused as compressed', needsSox, () => {
    const tone = Array.from({ length: 4410 }, (_, i) => 0.5 * Math.sin(i / 5));
    for (const encoding of [['-e', 'ms-adpcm'], ['-e', 'ima-adpcm'], ['-e', 'a-law'], ['-e', 'u-law'], ['-e', 'gsm-full-rate']]) {
      const bytes = sox(tone, 8000, 1, ['-t', 'wav', ...encoding]);
      assert.throws(() => convert(bytes, 'x.wav'), { message: WAV_TEXTS.compressed }, encoding.join(' '));
    }
  });

  test('a 12-bit file (12 bits in 16, as recorders write them) is refused', needsSox, () => {
    const bytes = sox(TONE, 44100, 1, ['-t', 'wavpcm', '-e', 'signed', '-b', '16']);
    assert.throws(() => convert(withUint(bytes, 34, 12, 2), 'x.wav'), { message: '12-bit WAV files are not supported.' });
  });

  // Whatever a header says, the reader never reads past the buffer: every
  // cut of a file and every damaged header byte gives an IR or a message for
  // the player, never an exception of its own.
  test('every cut and every damaged header byte ends in an IR or a message for the player', () => {
    const messages = new Set(Object.values(WAV_TEXTS));
    const judge = (bytes, what) => {
      try {
        assert.equal(convert(bytes, 'x.wav').samples.length, TAPS);
      } catch (error) {
        const known = messages.has(error.message) || / WAV files are not supported\.$/.test(error.message);
        assert.ok(known, `${what}: ${error.message}`);
      }
    };
    const file = wavFile({ chunks: [...chunk('LIST', new Uint8Array(5)), ...chunk('fmt ', fmtBody({ sub: 1 })), ...chunk('data', TONE_DATA.slice(0, 600))] });
    for (let length = 0; length <= file.length; length += 1) judge(file.subarray(0, length), `cut at ${length}`);
    let seed = 1;
    for (let round = 0; round < 3000; round += 1) {
      const copy = file.slice();
      for (let k = 0; k < 3; k += 1) {
        seed = (seed * 1103515245 + 12345) % 2147483648;
        copy[12 + (seed % 74)] = (seed >>> 8) & 0xff;
      }
      judge(copy, `round ${round}`);
    }
  });
});

describe('the edge cases of the conversion', () => {
  test('a 44.1 kHz mono 16-bit file of exactly 1024 samples peaking at sample 0 is taken as it is', () => {
    const samples = Float64Array.from({ length: 1024 }, (_, i) => (i === 0 ? 0.8 : 0.4 * Math.exp(-i / 100) * Math.sin(i / 4)));
    const data = pcm16(samples);
    const ir = convert(wavFile({ data }), 'short.wav');
    assert.deepEqual(ir.info, {
      rate: 44100, channels: 1, bits: 16, float: false, seconds: 1024 / 44100, cut: false, resampled: false, mixed: false,
      gain: 20 * Math.log10(PEAK / (Math.round(0.8 * 32767) / 32768)),
    });
    assert.equal(ir.samples[0], TOP);
    const view = new DataView(data.buffer);
    const factor = TOP / view.getInt16(0, true);
    for (const i of [1, 100, 927]) assert.ok(Math.abs(ir.samples[i] - view.getInt16(i * 2, true) * factor) <= 1, `sample ${i}`);
    assert.equal(ir.samples[1023], 0, 'the fade ends in silence'); // 0.5 + 0.5 cos(pi * 95 / 96) of a tiny value
  });

  test('a 96 kHz stereo 32-bit float file is mixed, resampled and reported as float', needsSox, () => {
    const samples = room(96000, 2);
    const ir = convert(sox(samples, 96000, 2, ['-t', 'wav', '-e', 'floating-point', '-b', '32']), 'stereo.wav');
    assert.ok(ir.info.mixed && ir.info.resampled && ir.info.float);
    assert.match(describeConversion(ir.info), /^Stereo, 96 kHz, float, 100 ms\. Mixed to mono, resampled to 44\.1 kHz, cut to the 23 ms the pedal keeps, raised by \d+\.\d dB to the level of the pedal's own cabinets\.$/);
  });

  test('a short file is padded with zeros and fades from 96 samples before its own end', () => {
    const samples = Float64Array.from({ length: 300 }, (_, i) => (i === 20 ? -0.5 : 0.1 * Math.sin(i)));
    const data = pcm16(samples);
    const ir = convert(wavFile({ data }), 'short.wav');
    assert.equal(ir.info.cut, false);
    assert.equal(ir.samples[LEAD], -TOP, 'the loudest sample may be negative');
    // 283 real samples from sample 17 on; the fade starts 96 before their end
    // and runs on to the last of the 1024 taps.
    assert.ok(ir.samples.slice(283).every((v) => v === 0));
    const view = new DataView(data.buffer);
    const factor = TOP / -view.getInt16(40, true);
    for (const i of [100, 186, 187, 250, 282]) {
      const fade = i < 187 ? 1 : 0.5 + 0.5 * Math.cos((Math.PI * (i - 187)) / (1024 - 187));
      assert.ok(Math.abs(ir.samples[i] - view.getInt16((17 + i) * 2, true) * factor * fade) <= 1, `sample ${i}`);
    }
  });

  test('a file of many seconds costs no more than the stretch around its peak', () => {
    // 60 s of 44.1 kHz mono, silent but for one sample: the IR is the same
    // as that of the sample alone.
    const data = new Uint8Array(44100 * 60 * 2);
    new DataView(data.buffer).setInt16(2 * 44100 * 30, 12000, true);
    const ir = convert(wavFile({ data }), 'long.wav');
    assert.equal(ir.samples[LEAD], TOP);
    assert.equal(ir.info.seconds, 60);
    assert.equal(ir.info.cut, true);
  });
});

describe('resampling', () => {
  const sine = (rate, hertz, length) => Float64Array.from({ length }, (_, i) => Math.sin((2 * Math.PI * hertz * i) / rate));

  for (const [from, to] of [[48000, 44100], [96000, 44100], [22050, 44100], [8000, 44100]]) {
    test(`${from} Hz to ${to} Hz keeps a tone in band as it is`, () => {
      const length = Math.round(from * 0.05);
      const out = resample(sine(from, 1000, length), from, to);
      assert.equal(out.length, Math.ceil(length * (to / from)));
      const expected = sine(to, 1000, out.length);
      // Away from both ends, where the filter runs out of input.
      const margin = Math.ceil((24 / Math.min(1, to / from)) * (to / from)) + 2;
      let worst = 0;
      for (let i = margin; i < out.length - margin; i += 1) worst = Math.max(worst, Math.abs(out[i] - expected[i]));
      assert.ok(worst < 2e-3, `${worst}`);
    });
  }

  test('going down, a tone above the new Nyquist frequency is filtered away', () => {
    const out = resample(sine(96000, 30000, 4800), 96000, 44100);
    let worst = 0;
    for (let i = 60; i < out.length - 60; i += 1) worst = Math.max(worst, Math.abs(out[i]));
    assert.ok(worst < 0.02, `${worst}`);
  });

  test('equal rates copy the input, and the limit shortens the output', () => {
    const input = Float64Array.from([0.1, -0.2, 0.3, 0.4]);
    assert.deepEqual(resample(input, 44100, 44100), input);
    assert.notEqual(resample(input, 44100, 44100), input);
    assert.deepEqual(resample(input, 44100, 44100, 2), input.slice(0, 2));
    assert.equal(resample(sine(48000, 100, 480), 48000, 44100, 100).length, 100);
  });
});

describe('the conversion note', () => {
  const info = { rate: 44100, channels: 1, bits: 16, float: false, seconds: 0.0232, cut: false, resampled: false, mixed: false, gain: 0 };
  const cases = [
    [{ channels: 2, rate: 48000, bits: 24, seconds: 0.5, cut: true, resampled: true, mixed: true, gain: -3.21 },
      'Stereo, 48 kHz, 24-bit, 500 ms. Mixed to mono, resampled to 44.1 kHz, cut to the 23 ms the pedal keeps, lowered by 3.2 dB to the level of the pedal\'s own cabinets.'],
    [{}, 'Mono, 44.1 kHz, 16-bit, 23 ms. Raised by 0.0 dB to the level of the pedal\'s own cabinets.'],
    [{ channels: 6, rate: 96000, bits: 64, float: true, seconds: 1.2345, mixed: true, resampled: true, gain: 12.345 },
      'Stereo, 96 kHz, float, 1235 ms. Mixed to mono, resampled to 44.1 kHz, raised by 12.3 dB to the level of the pedal\'s own cabinets.'],
    [{ rate: 22050, bits: 8, resampled: true, cut: true, gain: -0.04 },
      'Mono, 22.1 kHz, 8-bit, 23 ms. Resampled to 44.1 kHz, cut to the 23 ms the pedal keeps, lowered by 0.0 dB to the level of the pedal\'s own cabinets.'],
    [{ cut: true, gain: 6 }, 'Mono, 44.1 kHz, 16-bit, 23 ms. Cut to the 23 ms the pedal keeps, raised by 6.0 dB to the level of the pedal\'s own cabinets.'],
  ];
  for (const [change, text] of cases) {
    test(text, () => assert.equal(describeConversion({ ...info, ...change }), text));
  }
});

describe('names for the pedal', () => {
  const cases = [
    ['my cabinet impulse 2.wav', 'my cabinet impul'],
    ['Crème Brûlée Cab.wav', 'Creme Brulee Cab'],
    ['Ölgemälde.WAV', 'Olgemalde'],
    ['  two   spaces\tand tab .wav', 'two spaces_and t'],
    ['日本の箱.wav', '____'],
    ['🎸 Room.wav', '_ Room'],
    ['archive.tar.gz', 'archive.tar'],
    ['no extension', 'no extension'],
    ['dotted.name.toolong', 'dotted.name.tool'],
    ['.wav', 'IR'],
    ['   .wav', 'IR'],
    ['abcdefghijklmno p.wav', 'abcdefghijklmno'],
  ];
  for (const [file, name] of cases) test(`${JSON.stringify(file)} -> ${JSON.stringify(name)}`, () => assert.equal(cleanName(file), name));

  test('the fallback, and keeping the extension when told', () => {
    assert.equal(cleanName('', 'NAM', false), 'NAM');
    assert.equal(cleanName('Fender.Twin', 'NAM', false), 'Fender.Twin');
    assert.equal(convert(wavFile({ data: TONE_DATA }), 'ü.wav').name, 'u');
  });
});

test('the samples go to the pedal as 8192 hexadecimal digits, four little-endian bytes each', () => {
  assert.equal(toHex([0, 1, -1, 8388607, -8388607, 0x123456]), '00000000' + '01000000' + 'ffffffff' + 'ffff7f00' + '010080ff' + '56341200');
  const hex = toHex(toneIr());
  assert.equal(hex.length, 8192);
  assert.match(hex, /^[0-9a-f]+$/);
});

test('the plot draws each of its 480 columns from the lowest to the highest sample under it', () => {
  const samples = new Int32Array(TAPS);
  samples[0] = FULL;
  samples[1] = -FULL / 2;
  samples[1023] = -FULL / 4;
  const strokes = plotPath(samples).match(/M[^M]+/g);
  assert.equal(strokes.length, 480);
  assert.equal(strokes[0], 'M0.5 3V51'); // samples 0 and 1 share the first column
  assert.equal(strokes[1], 'M1.5 35V35');
  assert.equal(strokes[479], 'M479.5 35V43');
  // Fewer samples than columns: each column still shows one.
  assert.equal(plotPath(Int32Array.from([FULL, 0])).match(/M[^M]+/g).length, 480);
});
