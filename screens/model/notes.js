// Tempo notes. With its Sync on, a rate or a delay time is a note of the tap
// tempo, which the pedal keeps as the note's index times a step: 398 for a
// time (0 to 3980 ms), 10 for a rate (0 to 100). So the quarter note is 1592
// for a time and 40 for a rate, never 4.

export const Notes = ['1/1', '1/2', '1/2D', '1/2T', '1/4', '1/4D', '1/4T', '1/8', '1/8D', '1/8T', '1/16'];
export const QUARTER = 4;
const LAST = Notes.length - 1;

const within = (n) => Math.min(LAST, Math.max(0, n));

export const stepOf = (param) => (param.max > 100 ? 398 : 10);

// A value between two steps counts as the lower note.
export const noteOf = (param, value) => within(Math.floor(value / stepOf(param)));

export const valueOf = (param, note) => within(Math.round(note)) * stepOf(param);

// What a tied knob turns over: the notes, from 1/2 down to 1/16, and 1/1 only
// while the stored value already is the whole note (so a knob moved off it
// cannot go back once the editor was drawn again).
export function noteRange(param, value) {
  const lowest = noteOf(param, value) === 0 ? 0 : 1;
  return { name: param.name, min: lowest, max: LAST, smin: lowest, smax: LAST, labels: Notes };
}
