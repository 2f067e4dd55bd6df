// Drawing on request, held back while a control is being dragged: events
// still change the state at once, but their views wait until 60 ms after the
// pointer is released, so the pedal's echoes never move a knob under the
// pointer.
import { S } from './state.js';

// View key -> the operation that redraws that view from `S` alone. Each
// screen registers its own views here.
export const VIEWS = {};

const pending = new Set();
let flushing = false;

export function draw(...keys) {
  for (const key of keys) pending.add(key);
  if (!S.holding) flush();
}

export function flush() {
  if (flushing) return;
  flushing = true;
  try {
    while (pending.size > 0) {
      const keys = [...pending];
      pending.clear();
      for (const key of keys) VIEWS[key]?.();
    }
  } finally {
    flushing = false;
  }
}

// Marks a control whose dragging holds drawing back; gives the control back.
export function hold(control) {
  control.addEventListener('pointerdown', () => {
    S.holding = true;
  });
  return control;
}

export const RELEASE_DELAY = 60;

// The pointer was released (or its capture cancelled) somewhere in the window.
export function release(later = setTimeout) {
  if (!S.holding) return;
  S.holding = false;
  later(flush, RELEASE_DELAY);
}
