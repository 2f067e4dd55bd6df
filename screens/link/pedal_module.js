// The virtual pedal's module (pedal.wasm, the simulated pedal built for the
// page), reached through its byte-buffer interface: the same conventions as
// the core's (bytes lent for one call, every answer copied out at once).
import { splitFrames } from './core.js';

const REQUIRED = ['memory', 'alloc', 'dealloc', 'reset', 'receive', 'take_due', 'next_due', 'dump', 'load'];

export class PedalModule {
  #exports = null;

  async instantiate(bytes) {
    const { instance } = await WebAssembly.instantiate(bytes, {});
    const missing = REQUIRED.filter((name) => !(name in instance.exports));
    if (missing.length > 0) throw new Error(`the virtual pedal lacks ${missing.join(', ')}`);
    this.#exports = instance.exports;
    this.#exports._initialize?.();
  }

  #answer(address) {
    const { buffer } = this.#exports.memory;
    const length = new DataView(buffer).getUint32(address, true);
    return new Uint8Array(buffer, address + 4, length).slice();
  }

  #lend(bytes, call) {
    const e = this.#exports;
    const at = e.alloc(bytes.length);
    new Uint8Array(e.memory.buffer, at, bytes.length).set(bytes);
    try {
      return call(at, bytes.length);
    } finally {
      e.dealloc(at, bytes.length);
    }
  }

  reset() {
    this.#exports.reset();
  }

  // One message from the editor, at `now` milliseconds on the host's clock.
  receive(message, now) {
    this.#lend(message, (at, length) => this.#exports.receive(at, length, now));
  }

  // The frames the pedal has sent by `now`, in order.
  takeDue(now) {
    return splitFrames(this.#answer(this.#exports.take_due(now)));
  }

  // When the next queued message leaves, or null.
  nextDue() {
    const due = this.#exports.next_due();
    return due >= 0 ? due : null;
  }

  // Everything the pedal stores, as bytes to keep.
  dump() {
    return this.#answer(this.#exports.dump());
  }

  // Whether the bytes were a memory of this pedal (otherwise it is unchanged).
  load(bytes) {
    return this.#lend(bytes, (at, length) => this.#exports.load(at, length)) === 1;
  }
}
