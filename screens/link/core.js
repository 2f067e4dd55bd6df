// The screens' one protocol core, reached through its byte-buffer interface.
//
// Bytes are lent to the core for one call only (alloc, copy in, call,
// dealloc), and every answer is copied out of the core's memory at once: the
// core reuses its answer buffer for the next answer, and its memory may grow
// and move under any view kept into it.

const utf8 = new TextEncoder();
const text = new TextDecoder();

// Cuts the answer of `take_midi` (a run of 4-byte little-endian lengths, each
// followed by that many bytes) into its frames. A length that runs past the
// end ends the run: the rest is not a whole frame and is not sent.
export function splitFrames(bytes) {
  const frames = [];
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  let at = 0;
  while (at + 4 <= bytes.length) {
    const length = view.getUint32(at, true);
    at += 4;
    if (at + length > bytes.length) break;
    frames.push(bytes.slice(at, at + length));
    at += length;
  }
  return frames;
}

// The exports every core has; catalog, backup_info, text_presets and eq_text
// are optional.
const REQUIRED = ['memory', 'alloc', 'dealloc', 'command', 'midi_in', 'poll', 'take_midi', 'take_events', 'reset'];

export class Core {
  #module = null;

  // Fetches the core module and makes it ready. The module imports nothing.
  async load(url) {
    const response = await fetch(url);
    if (!response.ok) throw new Error(`the core module could not be loaded (${response.status})`);
    await this.instantiate(await response.arrayBuffer());
  }

  async instantiate(bytes) {
    const { instance } = await WebAssembly.instantiate(bytes, {});
    const missing = REQUIRED.filter((name) => !(name in instance.exports));
    if (missing.length > 0) throw new Error(`the core module lacks ${missing.join(', ')}`);
    this.#module = instance.exports;
    // Runs the core's static constructors, once, before any other call.
    this.#module._initialize?.();
  }

  get ready() {
    return this.#module !== null;
  }

  get #exports() {
    if (!this.#module) throw new Error('the core module is not loaded');
    return this.#module;
  }

  reset() {
    this.#exports.reset();
  }

  command(line) {
    this.#lend(utf8.encode(line), (address, length) => this.#exports.command(address, length));
  }

  midiIn(frame) {
    this.#lend(frame, (address, length) => this.#exports.midi_in(address, length));
  }

  poll(now) {
    return this.#exports.poll(now);
  }

  takeMidi() {
    return splitFrames(this.#answer(this.#exports.take_midi()));
  }

  takeEvents() {
    return JSON.parse(text.decode(this.#answer(this.#exports.take_events())));
  }

  // The catalog JSON of a model-list file, or null when it holds none (or
  // when this core has no catalog reader).
  catalog(bytes) {
    if (typeof this.#exports.catalog !== 'function') return null;
    const address = this.#lend(bytes, (a, n) => this.#exports.catalog(a, n));
    return JSON.parse(text.decode(this.#answer(address)));
  }

  backupInfo(backup) {
    if (typeof this.#exports.backup_info !== 'function') {
      return { error: 'this editor cannot read backup files yet' };
    }
    const address = this.#lend(utf8.encode(backup), (a, n) => this.#exports.backup_info(a, n));
    return JSON.parse(text.decode(this.#answer(address)));
  }

  // Each preset of a text in its JSON form, with its scene record as the
  // screens compare it (`presets` of { patch, preset, scenes }), or { error }.
  textPresets(backup) {
    if (typeof this.#exports.text_presets !== 'function') {
      return { error: 'this editor cannot compare presets yet' };
    }
    const address = this.#lend(utf8.encode(backup), (a, n) => this.#exports.text_presets(a, n));
    return JSON.parse(text.decode(this.#answer(address)));
  }

  eqText(band, value) {
    if (typeof this.#exports.eq_text !== 'function') return String(value);
    return text.decode(this.#answer(this.#exports.eq_text(band, value)));
  }

  #lend(bytes, call) {
    const address = this.#exports.alloc(bytes.length);
    // Taken after alloc: the allocation may have grown the memory.
    new Uint8Array(this.#exports.memory.buffer, address, bytes.length).set(bytes);
    try {
      return call(address, bytes.length);
    } finally {
      this.#exports.dealloc(address, bytes.length);
    }
  }

  #answer(address) {
    const memory = this.#exports.memory.buffer;
    const length = new DataView(memory).getUint32(address, true);
    return new Uint8Array(memory.slice(address + 4, address + 4 + length));
  }
}
