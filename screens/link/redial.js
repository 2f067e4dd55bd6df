// A link that dropped while a preset was shown is tried again every 2 s, on
// every kind of link, for as long as the page is open and until the pedal
// answers. The player does not have to do anything.
import { S } from '../model/state.js';
import { connect } from './connection.js';

export const REDIAL_EVERY = 2000;

let timer = null;

export function redial() {
  if (timer !== null) return;
  timer = setInterval(() => {
    if (!S.dropped) {
      clearInterval(timer);
      timer = null;
    } else if (!S.linked && !S.connecting) {
      connect();
    }
  }, REDIAL_EVERY);
}
