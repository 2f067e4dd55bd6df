// What is inside a NAM capture file, read before anything else is done with
// it, and the lines that tell the player about it. No page in here.
import { HIGHEST_RATE, LOWEST_RATE, cleanName, kiloHertz } from './ir.js';

export const NAM_TEXTS = {
  unreadable: 'This is not a NAM file: it is not readable text.',
  noArchitecture: 'This is not a NAM file: it has no architecture.',
  noWeights: 'This is not a NAM file: it has no weights.',
  rate: (rate) => `Captures made at ${rate} Hz are not supported.`,
};

const isObject = (value) => typeof value === 'object' && value !== null && !Array.isArray(value);
const text = (value) => (typeof value === 'string' ? value.trim() : '');

// Gives the facts of a NAM file from its text and its name without ".nam",
// or fails with a message for the player.
export function readNam(source, fileName) {
  let file;
  try {
    file = JSON.parse(source);
  } catch {
    throw new Error(NAM_TEXTS.unreadable);
  }
  if (!isObject(file) || typeof file.architecture !== 'string') throw new Error(NAM_TEXTS.noArchitecture);

  // A capture that holds several sizes of one model keeps each as a submodel.
  const submodels = isObject(file.config) && Array.isArray(file.config.submodels) ? file.config.submodels : null;
  const sizes = submodels
    ? submodels.map((sub) => (isObject(sub) && isObject(sub.model) && Array.isArray(sub.model.weights) ? sub.model.weights.length : 0))
    : [];
  if (sizes.length === 0 && !Array.isArray(file.weights)) throw new Error(NAM_TEXTS.noWeights);

  const meta = isObject(file.metadata) ? file.metadata : {};
  const make = text(meta.gear_make);
  const model = text(meta.gear_model);
  const type = text(meta.gear_type);
  const gear = [make, model.toLowerCase() === make.toLowerCase() ? '' : model].filter(Boolean).join(' ');
  // Older captures say no rate: they were all made at 48 kHz.
  const rate = file.sample_rate ?? 48000;
  if (typeof rate !== 'number' || !(rate >= LOWEST_RATE && rate <= HIGHEST_RATE)) throw new Error(NAM_TEXTS.rate(rate));

  return {
    name: cleanName(text(meta.name) || gear || fileName, 'NAM', false),
    architecture: file.architecture,
    version: typeof file.version === 'string' ? file.version : '',
    rate,
    weights: sizes.length > 0 ? sizes.reduce((sum, size) => sum + size, 0) : file.weights.length,
    sizes,
    size: source.length,
    type,
    gear: [type, gear].filter(Boolean).join(' · '),
    by: text(meta.modeled_by),
  };
}

// 1234567 -> "1,234,567", the same in every language.
export const thousands = (n) => String(n).replace(/\B(?=(\d{3})+(?!\d))/g, ',');

const fileSize = (size) => (size < 1000000 ? `${Math.round(size / 1000)} KB` : `${(size / 1000000).toFixed(1)} MB`);

// "WaveNet 0.5.2 · 48 kHz · 2 sizes (1,000 and 2,000 weights) · 12 KB"
export function factsLine(facts) {
  const weights = facts.sizes.length > 0
    ? `${facts.sizes.length} sizes (${facts.sizes.map(thousands).join(' and ')} weights)`
    : `${thousands(facts.weights)} weights`;
  const kind = [facts.architecture, facts.version].filter(Boolean).join(' ');
  return [kind, `${kiloHertz(facts.rate)} kHz`, weights, fileSize(facts.size)].join(' · ');
}

// "Pedal · Ibanez TS9 · by Someone", or empty when nothing is known.
export const gearLine = (facts) => [facts.gear, facts.by ? `by ${facts.by}` : ''].filter(Boolean).join(' · ');
