// The model catalog: the names and controls of the effects, read from the
// pedal maker's own model-list file, which is never part of this editor.
import { S } from '../model/state.js';
import { draw } from '../model/draw.js';
import { core } from './connection.js';
import { DESKTOP, SIMULATED, bridge, besideScripts } from './shell.js';
import { VIRTUAL } from './virtual.js';

export const CATALOG_KEY = 'kju-catalog';

// Whether the bytes held a model list. Only a file the user gave is kept.
export function useCatalog(bytes, keep) {
  const catalog = core.ready ? core.catalog(bytes) : null;
  if (!catalog) return false;
  S.catalog = catalog;
  if (keep) {
    try {
      localStorage.setItem(CATALOG_KEY, new TextDecoder().decode(bytes));
    } catch {
      // A private window may refuse to store; the list still serves this visit.
    }
  }
  draw('presets');
  return true;
}

async function fromShell() {
  try {
    const bytes = await bridge.invoke('read_catalog', {});
    return Array.isArray(bytes) ? Uint8Array.from(bytes) : null;
  } catch {
    return null;
  }
}

async function fromSimulator() {
  try {
    const response = await fetch('/algorithm_50.xml');
    return response.ok ? new Uint8Array(await response.arrayBuffer()) : null;
  } catch {
    return null;
  }
}

// The virtual pedal's own list, served beside it: its presets are made for
// that list, and the maker's file is never part of this editor.
async function fromVirtualPedal() {
  try {
    const response = await fetch(besideScripts('pedal_models.xml'));
    return response.ok ? new Uint8Array(await response.arrayBuffer()) : null;
  } catch {
    return null;
  }
}

function fromStorage() {
  try {
    const text = localStorage.getItem(CATALOG_KEY);
    return text === null ? null : new TextEncoder().encode(text);
  } catch {
    return null;
  }
}

export async function findCatalog() {
  const sources = [];
  if (VIRTUAL.on) sources.push(fromVirtualPedal);
  else if (DESKTOP) sources.push(fromShell);
  if (SIMULATED) sources.push(fromSimulator);
  if (!VIRTUAL.on) sources.push(fromStorage);
  for (const source of sources) {
    const bytes = await source();
    if (bytes && useCatalog(bytes, false)) return true;
  }
  return false;
}
