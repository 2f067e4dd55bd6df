// The pedal's user slots as the IRs and captures tab shows them: ten IR
// slots and ten Sound Clone slots, counted from 0 here and from 1 on screen.
// No page in here.
import { pedalName } from './pedalname.js';

export const SLOTS = 10;

// Sound Clone slots 1 to 5 serve FX 1 and FX 2, slots 6 to 10 the AMP block.
export const CLONE_GROUPS = [
  { name: 'FX 1 / FX 2', first: 0, span: 'slots 1 to 5' },
  { name: 'AMP', first: 5, span: 'slots 6 to 10' },
];
export const GROUP_SIZE = 5;

export const FILE_KINDS = { ir: 'IR', nam: 'Sound Clone' };

// The name the pedal reported for a slot, trimmed; empty when it holds nothing.
export const slotName = (user, kind, slot) => String(user?.[kind]?.[slot] ?? '').trim();

// The lowest empty slot, or slot 0 when every one holds a file.
export function firstEmpty(user, kind) {
  for (let slot = 0; slot < SLOTS; slot += 1) if (!slotName(user, kind, slot)) return slot;
  return 0;
}

// A name typed for the pedal: printable ASCII only, trimmed, at most 16
// characters.
export const typedName = (text) => pedalName(String(text ?? '').trim()).trim();

// The Sound Clone slot a capture goes to unless the player chooses: pedals
// and outboard gear look in FX 1 / FX 2 first (slots 1 to 10), anything else
// in AMP first (6 to 10, then 1 to 5). With no empty slot, the first looked at.
export function namSlot(facts, user) {
  const pedal = /pedal|outboard/i.test(facts.type ?? '');
  const order = pedal ? [0, 1, 2, 3, 4, 5, 6, 7, 8, 9] : [5, 6, 7, 8, 9, 0, 1, 2, 3, 4];
  return order.find((slot) => !slotName(user, 'nam', slot)) ?? order[0];
}
