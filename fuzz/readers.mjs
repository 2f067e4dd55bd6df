// A seeded mutation loop over the screens' readers of the player's files:
// the WAV to IR conversion, the NAM reader and the salvage of damaged
// backups (with the real core). Each input either gives a result that keeps
// the reader's own promises or is refused with one of its own messages; an
// escaped exception of any other kind, a broken promise or an input that
// takes over 2 s fails the run and prints the seed and the input's number,
// which replay it.
//   node fuzz/readers.mjs [seconds] [seed]       (defaults: 5 s, seed 1)
// TONELOOM_CORE_WASM names core.wasm (default build/wasm/core.wasm); without
// it the salvage is left out and the run says so.
import { readFile } from 'node:fs/promises';
import { performance } from 'node:perf_hooks';
import { fileURLToPath } from 'node:url';
import { FULL, HIGHEST_RATE, LOWEST_RATE, TAPS, WAV_TEXTS, convert } from '../screens/files/ir.js';
import { NAM_TEXTS, readNam } from '../screens/files/nam.js';
import { salvage } from '../screens/model/salvage.js';
import { Core } from '../screens/link/core.js';

const seconds = Number(process.argv[2] ?? 5);
const seed = Number(process.argv[3] ?? 1);
const SLOW_MS = 2000;

// mulberry32: small, seeded, the same sequence on every machine.
function random(start) {
  let a = start >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}
const rng = random(seed);
const below = (n) => Math.floor(rng() * n);
const pick = (list) => list[below(list.length)];

// ---- seeds -----------------------------------------------------------------

function wav({ code = 1, channels = 1, rate = 44100, bits = 16, frames = 600, extensible = false }) {
  const width = Math.ceil(bits / 8);
  const data = new Uint8Array(frames * channels * width);
  const view = new DataView(data.buffer);
  for (let i = 0; i < frames * channels; i += 1) {
    const x = i < 40 ? 0 : 0.8 * Math.exp(-(i - 40) / 60) * Math.cos(i / 3);
    if (code === 3) {
      if (bits === 32) view.setFloat32(i * 4, x, true);
      else view.setFloat64(i * 8, x, true);
    } else if (bits === 8) data[i] = Math.round(128 + 127 * x);
    else if (bits === 16) view.setInt16(i * 2, Math.round(32767 * x), true);
    else if (bits === 24) {
      const v = Math.round(8388607 * x);
      data.set([v & 0xff, (v >> 8) & 0xff, (v >> 16) & 0xff], i * 3);
    } else view.setInt32(i * 4, Math.round(2147483647 * x), true);
  }
  const fmt = new Uint8Array(extensible ? 40 : 16);
  const f = new DataView(fmt.buffer);
  f.setUint16(0, extensible ? 0xfffe : code, true);
  f.setUint16(2, channels, true);
  f.setUint32(4, rate, true);
  f.setUint32(8, rate * channels * width, true);
  f.setUint16(12, channels * width, true);
  f.setUint16(14, bits, true);
  if (extensible) {
    f.setUint16(16, 22, true);
    f.setUint16(18, bits, true);
    f.setUint16(24, code, true);
  }
  const chunk = (id, body) => {
    const out = new Uint8Array(8 + body.length + (body.length % 2));
    out.set([...id].map((c) => c.charCodeAt(0)));
    new DataView(out.buffer).setUint32(4, body.length, true);
    out.set(body, 8);
    return out;
  };
  const parts = [chunk('fmt ', fmt), chunk('data', data)];
  const length = parts.reduce((n, p) => n + p.length, 0);
  const bytes = new Uint8Array(12 + length);
  bytes.set([...'RIFF'].map((c) => c.charCodeAt(0)));
  new DataView(bytes.buffer).setUint32(4, 4 + length, true);
  bytes.set([...'WAVE'].map((c) => c.charCodeAt(0)), 8);
  let at = 12;
  for (const p of parts) {
    bytes.set(p, at);
    at += p.length;
  }
  return bytes;
}

const WAVS = [
  wav({}), wav({ bits: 8, rate: 8000 }), wav({ bits: 24, channels: 2, rate: 96000 }), wav({ bits: 32, rate: 48000 }),
  wav({ code: 3, bits: 32, channels: 2, rate: 44100 }), wav({ code: 3, bits: 64, rate: 22050 }), wav({ extensible: true, bits: 24 }),
];

const NAMS = [
  { version: '0.5.4', architecture: 'WaveNet', sample_rate: 48000, weights: [0.1, -0.2, 0.3], metadata: { name: 'Blue Drive', gear_make: 'Acme', gear_model: 'Blue', gear_type: 'pedal', modeled_by: 'Sam' } },
  { architecture: 'LSTM', config: { submodels: [{ model: { weights: [1, 2] } }, { model: { weights: [3] } }] }, sample_rate: 44100 },
  { architecture: 'Linear', weights: [], metadata: { name: 'Très Longue Capture Name' } },
].map((file) => JSON.stringify(file));

function backupText(count, scenes) {
  const hex = (bytes) => [...bytes].map((b) => b.toString(16).padStart(2, '0')).join('');
  const lines = ['KJU-AMPERO-MINI-BACKUP 1'];
  for (let patch = 0; patch < count; patch += 1) {
    const record = new Uint8Array(459);
    record[0] = 1;
    record[1] = patch;
    for (let i = 2; i < 459; i += 1) record[i] = (i * 13 + patch) & 0x7f;
    lines.push(`preset ${hex(record)}`);
  }
  for (const patch of scenes) lines.push(`scenes ${patch} ${'0'.repeat(52)} -`);
  lines.push(`end ${count}`, '');
  return lines.join('\n');
}
const BACKUPS = [backupText(99, []), backupText(12, [1, 4]), backupText(3, [])];

// ---- mutations ---------------------------------------------------------------

const EXTREMES = [0, 1, 2, 0x7f, 0x80, 0xff, 0xffff, 0x10000, 0x7fffffff, 0xffffffff];

function mutateBytes(source) {
  let bytes = Uint8Array.from(source);
  for (let n = 1 + below(4); n > 0; n -= 1) {
    const at = below(Math.max(1, bytes.length));
    switch (below(6)) {
      case 0: bytes[at] ^= 1 << below(8); break;
      case 1: bytes = bytes.slice(0, at); break;
      case 2: {
        const width = pick([1, 2, 4]);
        if (at + width <= bytes.length) {
          const value = pick(EXTREMES);
          for (let b = 0; b < width; b += 1) bytes[at + b] = (value >>> (8 * b)) & 0xff;
        }
        break;
      }
      case 3: {
        const out = new Uint8Array(bytes.length + 8);
        out.set(bytes.subarray(0, at));
        out.set(bytes.subarray(at), at + 8);
        bytes = out;
        break;
      }
      case 4: bytes = Uint8Array.from([...bytes.subarray(0, at), ...bytes.subarray(Math.min(bytes.length, at + 1 + below(64)))]); break;
      default: for (let i = at; i < Math.min(bytes.length, at + 16); i += 1) bytes[i] = below(256);
    }
  }
  return bytes;
}

const NUMBERS = ['0', '-1', '0.001', '1e30', '1e309', '999', '768001', '"48000"', 'null', 'true', '[]', '{}', '""'];

function mutateText(source) {
  let text = source;
  for (let n = 1 + below(3); n > 0; n -= 1) {
    const at = below(Math.max(1, text.length));
    switch (below(5)) {
      case 0: text = text.slice(0, at); break;
      case 1: text = text.slice(0, at) + text.slice(at + 1 + below(20)); break;
      case 2: text = text.slice(0, at) + pick(['\n', ' ', '"', '{', '[', ',', 'z', '0', '\u00e9', '\ud83c\udfb8']) + text.slice(at); break;
      case 3: text = text.replace(/-?\d+(\.\d+)?(e\d+)?|"[^"]*"/g, (match) => (rng() < 0.15 ? pick(NUMBERS) : match)); break;
      default: {
        const lines = text.split('\n');
        const i = below(lines.length);
        const j = below(lines.length);
        if (rng() < 0.5) lines.splice(j, 0, lines[i]);
        else [lines[i], lines[j]] = [lines[j], lines[i]];
        text = lines.join('\n');
      }
    }
  }
  return text;
}

// ---- promises of each reader ------------------------------------------------------

const broken = (what) => {
  throw Object.assign(new Error(what), { broken: true });
};
const wavMessage = (message) => Object.values(WAV_TEXTS).includes(message) || /^\d+(-bit| Hz) WAV files are not supported\.$/.test(message);
const namMessages = Object.values(NAM_TEXTS).filter((m) => typeof m === 'string');
const namMessage = (message) => namMessages.includes(message) || /^Captures made at .* Hz are not supported\.$/.test(message);
const pedalName = (name) => typeof name === 'string' && name.length >= 1 && name.length <= 16 && /^[ -~]+$/.test(name) && !/ {2}/.test(name);

function checkWav(bytes) {
  let ir;
  try {
    ir = convert(bytes, 'fuzzed.wav');
  } catch (error) {
    if (error instanceof Error && wavMessage(error.message)) return;
    throw error;
  }
  if (!(ir.samples instanceof Int32Array) || ir.samples.length !== TAPS) broken('not 1024 samples');
  if (ir.samples.some((v) => Math.abs(v) >= FULL)) broken('a sample beyond full scale');
  if (!ir.samples.some((v) => v !== 0)) broken('an IR with no sound in it');
  if (!Number.isFinite(ir.info.gain)) broken(`gain ${ir.info.gain}`);
  if (!(ir.info.rate >= LOWEST_RATE && ir.info.rate <= HIGHEST_RATE)) broken(`rate ${ir.info.rate}`);
  if (!pedalName(ir.name)) broken(`name ${JSON.stringify(ir.name)}`);
}

function checkNam(text) {
  let facts;
  try {
    facts = readNam(text, 'fuzzed');
  } catch (error) {
    if (error instanceof Error && namMessage(error.message)) return;
    throw error;
  }
  if (!(facts.rate >= LOWEST_RATE && facts.rate <= HIGHEST_RATE)) broken(`rate ${facts.rate}`);
  if (!Number.isInteger(facts.weights) || facts.weights < 0) broken(`weights ${facts.weights}`);
  if (typeof facts.architecture !== 'string') broken('no architecture');
  if (!pedalName(facts.name)) broken(`name ${JSON.stringify(facts.name)}`);
}

function checkSalvage(text, read) {
  const saved = salvage(text, read);
  if (saved === null) return;
  const again = read(saved.text);
  if (again.error) broken(`the salvaged text is refused: ${again.error}`);
  if (!saved.info.presets.length) broken('salvaged with no preset');
  const count = text.split('\n').length;
  if (saved.dropped.some((line, i) => !(line >= 1 && line <= count) || (i && line <= saved.dropped[i - 1]))) {
    broken(`dropped lines out of order or range: ${saved.dropped.slice(0, 12)}`);
  }
  const offered = new Set(saved.info.presets.map((p) => p.patch));
  if (offered.size !== saved.info.presets.length) broken('a slot offered twice');
}

// ---- the loop -------------------------------------------------------------------

const wasmPath = process.env.TONELOOM_CORE_WASM || fileURLToPath(new URL('../build/wasm/core.wasm', import.meta.url));
const wasm = await readFile(wasmPath).catch(() => null);
let read = null;
if (wasm) {
  const core = new Core();
  await core.instantiate(wasm);
  read = (text) => core.backupInfo(text);
} else {
  console.log(`no core.wasm at ${wasmPath}: the backup salvage is left out`);
}

const readers = [
  ['wav', () => mutateBytes(pick(WAVS)), checkWav],
  ['nam', () => mutateText(pick(NAMS)), checkNam],
  ...(read ? [['backup', () => mutateText(pick(BACKUPS)), (text) => checkSalvage(text, read)]] : []),
];

const counts = Object.fromEntries(readers.map(([name]) => [name, 0]));
const until = performance.now() + seconds * 1000;
let input = 0;
while (performance.now() < until) {
  const [name, make, check] = readers[input % readers.length];
  input += 1;
  const sample = make();
  const started = performance.now();
  try {
    check(sample);
  } catch (error) {
    const kind = error?.broken ? 'broke a promise' : `threw ${error?.name ?? typeof error}`;
    console.error(`${name} reader ${kind} on input ${input} of seed ${seed}: ${error?.message ?? error}`);
    console.error(`the input (first 400 characters): ${JSON.stringify(typeof sample === 'string' ? sample.slice(0, 400) : [...sample.slice(0, 200)])}`);
    process.exit(1);
  }
  const took = performance.now() - started;
  if (took > SLOW_MS) {
    console.error(`${name} reader took ${took.toFixed(0)} ms on input ${input} of seed ${seed}`);
    process.exit(1);
  }
  counts[name] += 1;
}
console.log(`readers fuzzed for ${seconds} s from seed ${seed}: ${Object.entries(counts).map(([name, n]) => `${name} ${n}`).join(', ')} inputs, none broke a promise`);
