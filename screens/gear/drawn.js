// Drawings as the screens place them. The engine draws a model the same way
// every time (only its definition ids differ), so each drawing is made once
// and kept; every use gets ids of its own, so that many copies of one
// drawing (its tile, the editor, the picker) can stand in the page together.
import { art } from './drawings.js';
import { lettered, whenLettered } from './art.js';

const kept = new Map();
let uses = 0;

// A drawing made before the lettering arrived is kept apart from the one
// made after it (the key says which), and whoever draws hears once it came.
let unlettered = false;
const redraws = new Set();
export const onLettered = (redraw) => { redraws.add(redraw); };
whenLettered(() => {
  if (unlettered) for (const redraw of redraws) redraw();
});
const keyOf = (kind, name, slot, labels) => {
  if (!lettered()) unlettered = true;
  return JSON.stringify([kind, name, slot, labels, lettered()]);
};

export function drawing(kind, name, slot = 0, labels = []) {
  const key = keyOf(kind, name, slot, labels);
  let svg = kept.get(key);
  if (svg === undefined) {
    svg = art(kind, name, slot, labels);
    kept.set(key, svg);
  }
  uses += 1;
  return svg.replace(/\bart(\d+)\b/g, `art$1u${uses}`);
}

// A view that draws the same models again and again (the chain board) keeps
// the drawings it placed and puts the same elements in its next drawing; a
// model it has not shown before is drawn from the kept text.
export class DrawingPool {
  #last = new Map();
  #next = new Map();

  take(kind, name, slot = 0, labels = []) {
    const key = keyOf(kind, name, slot, labels);
    let element = this.#last.get(key)?.pop();
    if (!element) {
      const holder = document.createElement('template');
      holder.innerHTML = drawing(kind, name, slot, labels);
      element = holder.content.firstElementChild;
    }
    if (!this.#next.has(key)) this.#next.set(key, []);
    this.#next.get(key).push(element);
    return element;
  }

  // The drawings taken since the last turn are the ones to reuse next time.
  turn() {
    this.#last = this.#next;
    this.#next = new Map();
  }
}
