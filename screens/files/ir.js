// Turning a WAV file into the pedal's own IR form: 1024 samples at 44.1 kHz,
// signed whole numbers with 2^23 for full scale, the loudest one a little
// after the start at the level of the pedal's own cabinet IRs. No page in
// here: the same code runs in the browser and under Node's tests.

export const TAPS = 1024;
export const RATE = 44100;
export const FULL = 8388608;
export const PEAK = 0.98855; // -0.1 dBFS, where the pedal's own cabinets peak
export const LEAD = 3;
export const FADE = 96;

// Rates a real recording can have. Outside them the header is lying, and
// believing it would cost the page seconds of resampling for nothing.
// The sample rates a file of the player's may have (WAV and NAM alike).
export const LOWEST_RATE = 1000;
export const HIGHEST_RATE = 768000;

const ZEROS = 24; // zero crossings of the resampling filter on each side

export const WAV_TEXTS = {
  notWav: 'This is not a WAV file.',
  damaged: 'This WAV file is damaged: it has no audio.',
  compressed: 'Only plain WAV files work: no compressed audio.',
  silent: 'This IR is silent.',
};

const PCM = 1;
const FLOAT = 3;
const EXTENSIBLE = 0xfffe;

const fourCC = (bytes, at) => String.fromCharCode(bytes[at], bytes[at + 1], bytes[at + 2], bytes[at + 3]);

const asBytes = (input) => (input instanceof Uint8Array ? input : new Uint8Array(input));

// Reads the format of a WAV file and gives { rate, channels, bits, float,
// frames, decode, sample }: sample(i) is the i-th sample of the file (frames
// interleaved as they lie) between -1 and 1, decode(first, count, out) puts a
// run of them into out. Samples are read where they lie when asked for, so a
// file of many minutes costs no more memory than its bytes.
// Fails with a message for the player. Every length in the file is checked
// against what is really there.
export function readWav(input) {
  const bytes = asBytes(input);
  if (bytes.length < 44 || fourCC(bytes, 0) !== 'RIFF' || fourCC(bytes, 8) !== 'WAVE') {
    throw new Error(WAV_TEXTS.notWav);
  }
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  let format = null;
  let audio = null;
  let at = 12;
  while (bytes.length - at >= 8) {
    const id = fourCC(bytes, at);
    const size = view.getUint32(at + 4, true);
    const body = at + 8;
    const present = Math.min(size, bytes.length - body);
    if (id === 'fmt ' && present >= 16) {
      format = {
        code: view.getUint16(body, true),
        channels: view.getUint16(body + 2, true),
        rate: view.getUint32(body + 4, true),
        bits: view.getUint16(body + 14, true),
      };
      if (format.code === EXTENSIBLE && present >= 26) format.code = view.getUint16(body + 24, true);
    } else if (id === 'data') {
      audio = bytes.subarray(body, body + present);
      break;
    }
    // Sizes reach 4 GB; plain numbers hold that, so a huge one just ends the walk.
    at = body + size + (size % 2);
  }
  if (!format || !audio) throw new Error(WAV_TEXTS.damaged);
  const { code, channels, rate, bits } = format;
  if ((code !== PCM && code !== FLOAT) || channels === 0 || rate === 0) throw new Error(WAV_TEXTS.compressed);
  const float = code === FLOAT;
  const width = bits / 8;
  const widths = float ? [4, 8] : [1, 2, 3, 4];
  if (!widths.includes(width)) throw new Error(`${bits}-bit WAV files are not supported.`);
  if (rate < LOWEST_RATE || rate > HIGHEST_RATE) throw new Error(`${rate} Hz WAV files are not supported.`);

  const frames = Math.floor(audio.length / (width * channels));
  const decode = decoder(audio, width, float);
  const one = new Float64Array(1);
  const sample = (i) => {
    decode(i, 1, one);
    return one[0];
  };
  return { rate, channels, bits, float, frames, decode, sample };
}

// decode(first, count, out): samples first.. of the audio into out, scaled
// to -1..1, one tight loop per kind of sample.
function decoder(audio, width, float) {
  const view = new DataView(audio.buffer, audio.byteOffset, audio.byteLength);
  if (float) {
    return (first, count, out) => {
      for (let k = 0, i = first; k < count; k += 1, i += 1) {
        const value = width === 4 ? view.getFloat32(i * 4, true) : view.getFloat64(i * 8, true);
        out[k] = Number.isFinite(value) ? value : 0;
      }
    };
  }
  switch (width) {
    case 1:
      return (first, count, out) => {
        for (let k = 0; k < count; k += 1) out[k] = (audio[first + k] - 128) / 128;
      };
    case 2:
      return (first, count, out) => {
        for (let k = 0; k < count; k += 1) out[k] = view.getInt16((first + k) * 2, true) / 32768;
      };
    case 3:
      return (first, count, out) => {
        for (let k = 0, at = first * 3; k < count; k += 1, at += 3) {
          const value = audio[at] | (audio[at + 1] << 8) | (audio[at + 2] << 16);
          out[k] = ((value << 8) >> 8) / 8388608; // the top bit carries the sign
        }
      };
    default:
      return (first, count, out) => {
        for (let k = 0; k < count; k += 1) out[k] = view.getInt32((first + k) * 4, true) / 2147483648;
      };
  }
}

// Hands frames from..to (not included), mixed to mono, to `take` in blocks:
// the average of all channels; a single channel as it is.
const BLOCK = 16384;
function eachMixed({ channels, decode }, from, to, take) {
  const raw = new Float64Array(BLOCK * channels);
  const mono = channels === 1 ? raw : new Float64Array(BLOCK);
  for (let start = from; start < to; start += BLOCK) {
    const count = Math.min(BLOCK, to - start);
    decode(start * channels, count * channels, raw);
    if (channels > 1) {
      for (let f = 0, at = 0; f < count; f += 1) {
        let sum = 0;
        for (let c = 0; c < channels; c += 1, at += 1) sum += raw[at];
        mono[f] = sum / channels;
      }
    }
    take(mono, count, start - from);
  }
}

// Frames from..to (not included) mixed to mono.
export function mixDown(wav, from = 0, to = wav.frames) {
  const out = new Float64Array(Math.max(0, to - from));
  eachMixed(wav, from, to, (mono, count, at) => out.set(mono.subarray(0, count), at));
  return out;
}

// The frame of the largest magnitude once mixed, the first of equals; -1
// when all are 0.
function loudestFrame(wav) {
  let place = -1;
  let level = 0;
  eachMixed(wav, 0, wav.frames, (mono, count, at) => {
    for (let f = 0; f < count; f += 1) {
      const magnitude = Math.abs(mono[f]);
      if (magnitude > level) {
        level = magnitude;
        place = at + f;
      }
    }
  });
  return place;
}

// The place of the largest magnitude, the first of equals; -1 when all are 0.
function loudest(samples) {
  let place = -1;
  let level = 0;
  for (let i = 0; i < samples.length; i += 1) {
    const magnitude = Math.abs(samples[i]);
    if (magnitude > level) {
      level = magnitude;
      place = i;
    }
  }
  return place;
}

const sinc = (d) => (d === 0 ? 1 : Math.sin(Math.PI * d) / (Math.PI * d));

// Band-limited resampling with a Hann-windowed sinc of 24 zero crossings on
// each side; going down, the filter's cutoff moves down with the rate.
export function resample(samples, from, to, limit = Infinity) {
  if (from === to) return Float64Array.from(samples.slice(0, Math.min(samples.length, limit)));
  const ratio = to / from;
  const length = Math.min(Math.ceil(samples.length * ratio), limit);
  const cutoff = Math.min(1, ratio);
  const reach = ZEROS / cutoff;
  const last = samples.length - 1;
  const out = new Float64Array(length);
  for (let i = 0; i < length; i += 1) {
    const t = i / ratio;
    const first = Math.max(0, Math.ceil(t - reach));
    const end = Math.min(last, Math.floor(t + reach));
    let sum = 0;
    for (let j = first; j <= end; j += 1) {
      const x = samples[j];
      if (x === 0) continue;
      const d = (t - j) * cutoff;
      sum += x * sinc(d) * (0.5 + 0.5 * Math.cos((Math.PI * d) / ZEROS));
    }
    out[i] = sum * cutoff;
  }
  return out;
}

// A name the pedal can show: no extension (unless told), no accents, only
// printable ASCII, single spaces, at most 16 characters.
export function cleanName(text, fallback = 'IR', dropExtension = true) {
  let name = String(text ?? '');
  if (dropExtension) name = name.replace(/\.[\p{L}\p{N}]{1,5}$/u, '');
  name = name
    .normalize('NFD')
    .replace(/[\u0300-\u036f]/g, '')
    .replace(/[^ -~]/gu, '_')
    .replace(/\s+/g, ' ')
    .trim()
    .slice(0, 16)
    .trim();
  return name || fallback;
}

// Each sample as four bytes, little-endian two's complement, in lower-case
// hexadecimal: the body of the "fileput" line.
export function toHex(samples) {
  const digits = new Array(samples.length);
  for (let i = 0; i < samples.length; i += 1) {
    const value = samples[i] >>> 0;
    let text = '';
    for (let b = 0; b < 4; b += 1) text += ((value >>> (8 * b)) & 0xff).toString(16).padStart(2, '0');
    digits[i] = text;
  }
  return digits.join('');
}

// Gives { name, source, samples (1024 whole numbers), info } or fails with a
// message for the player.
export function convert(input, fileName) {
  const wav = readWav(input);
  const peak = loudestFrame(wav);
  if (peak < 0) throw new Error(WAV_TEXTS.silent);

  // Only the stretch around the loudest sample can reach the result, so a
  // file of many seconds costs no more than a short one.
  const ratio = RATE / wav.rate;
  const from = Math.max(0, peak - Math.ceil((LEAD + 48) / ratio));
  const keep = Math.ceil((TAPS + LEAD + 100) / ratio) + 100;
  const stretch = resample(mixDown(wav, from, Math.min(wav.frames, from + keep)), wav.rate, RATE);

  const top = loudest(stretch);
  if (top < 0) throw new Error(WAV_TEXTS.silent);
  const start = Math.max(0, top - LEAD);
  const real = Math.min(TAPS, stretch.length - start);
  const cut = stretch.length - start > TAPS;
  const values = new Float64Array(TAPS);
  values.set(stretch.subarray(start, start + real));

  // The end fades out, so that nothing is left running when the pedal stops.
  const fadeFrom = cut ? TAPS - FADE : Math.max(0, real - FADE);
  for (let i = fadeFrom; i < TAPS; i += 1) {
    values[i] *= 0.5 + 0.5 * Math.cos((Math.PI * (i - fadeFrom)) / (TAPS - fadeFrom));
  }

  let level = 0;
  for (const value of values) level = Math.max(level, Math.abs(value));
  // Float samples far beyond full scale can overflow the filter's sums: what
  // is left then is no sound at all, however loud the file claims to be.
  const factor = PEAK / level;
  if (!Number.isFinite(level) || !Number.isFinite(factor) || factor <= 0) throw new Error(WAV_TEXTS.silent);
  const samples = new Int32Array(TAPS);
  for (let i = 0; i < TAPS; i += 1) {
    samples[i] = Math.max(-(FULL - 1), Math.min(FULL - 1, Math.round(values[i] * factor * FULL)));
  }

  return {
    name: cleanName(fileName),
    source: fileName,
    samples,
    info: {
      rate: wav.rate,
      channels: wav.channels,
      bits: wav.bits,
      float: wav.float,
      seconds: wav.frames / wav.rate,
      cut,
      resampled: wav.rate !== RATE,
      mixed: wav.channels > 1,
      gain: 20 * Math.log10(factor),
    },
  };
}

// 44.1 kHz, 48 kHz, 22.1 kHz: whole kilohertz without a decimal.
export const kiloHertz = (rate) => (rate % 1000 === 0 ? String(rate / 1000) : (rate / 1000).toFixed(1));

// The sentence under the plot that says what was done to the file.
export function describeConversion(info) {
  const kind = info.float ? 'float' : `${info.bits}-bit`;
  const facts = `${info.channels > 1 ? 'Stereo' : 'Mono'}, ${kiloHertz(info.rate)} kHz, ${kind}, ${Math.round(info.seconds * 1000)} ms.`;
  const done = [];
  if (info.mixed) done.push('mixed to mono');
  if (info.resampled) done.push('resampled to 44.1 kHz');
  if (info.cut) done.push('cut to the 23 ms the pedal keeps');
  done.push(`${info.gain >= 0 ? 'raised' : 'lowered'} by ${Math.abs(info.gain).toFixed(1)} dB to the level of the pedal's own cabinets`);
  const said = done.join(', ');
  return `${facts} ${said[0].toUpperCase()}${said.slice(1)}.`;
}

// The plot of the IR's shape, 480 by 70 units: for each column the lowest
// and highest sample under it (both from 0) as one vertical stroke.
export const PLOT_WIDTH = 480;
export const PLOT_HEIGHT = 70;

export function plotPath(samples) {
  const n = samples.length;
  const y = (value) => +(35 - (value / FULL) * 32).toFixed(2);
  const strokes = [];
  for (let x = 0; x < PLOT_WIDTH; x += 1) {
    const first = Math.floor((x * n) / PLOT_WIDTH);
    const end = Math.max(first + 1, Math.floor(((x + 1) * n) / PLOT_WIDTH));
    let low = 0;
    let high = 0;
    for (let i = first; i < end && i < n; i += 1) {
      low = Math.min(low, samples[i]);
      high = Math.max(high, samples[i]);
    }
    strokes.push(`M${x + 0.5} ${y(high)}V${y(low)}`);
  }
  return strokes.join('');
}

export const IR = { TAPS, RATE, FULL, PEAK, LEAD, FADE, convert, cleanName, toHex, readWav, resample, describeConversion, plotPath };
