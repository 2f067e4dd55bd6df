// The chain board: the preset's nine blocks as stompbox tiles on a dark
// board, in signal order. A tile selects its block, moves it (arrow keys,
// drag and drop) and switches it with its footswitch.
import { $, fill, h } from '../controls/dom.js';
import { BLOCKS, S } from '../model/state.js';
import { draw } from '../model/draw.js';
import { DrawingPool } from '../gear/drawn.js';
import { lit, dim } from '../gear/looks.js';
import { chainOrder, describe, loaded, paint, reorder } from '../model/blocks.js';
import { setChain, setPower } from '../model/edits.js';

// What a tile's drag carries, and the only drop a tile takes.
const DRAGGED = /^block ([0-8])$/;

export function move(block, target) {
  if (block === target) return;
  setChain(reorder(chainOrder(S.preset), block, target));
  S.block = block;
  draw('chain', 'editor');
}

function select(block) {
  S.block = block;
  draw('chain', 'editor');
}

function nudge(block, by) {
  const order = chainOrder(S.preset);
  const target = order[order.indexOf(block) + by];
  if (target !== undefined) move(block, target);
}

function power(block) {
  setPower(block, !S.preset.blocks[block].on);
  draw('chain');
}

function onKey(event, block) {
  if (event.key === 'Enter' || event.key === ' ') {
    event.preventDefault();
    select(block);
  } else if (event.key === 'ArrowLeft' || event.key === 'ArrowRight') {
    event.preventDefault();
    nudge(block, event.key === 'ArrowLeft' ? -1 : 1);
  }
}

function onDrop(event, block) {
  const text = event.dataTransfer?.getData('text/plain') ?? '';
  const dragged = DRAGGED.exec(text);
  // Anything else (a file, a text from elsewhere) is the window's business.
  if (!dragged) return;
  event.preventDefault();
  event.stopPropagation();
  event.currentTarget.classList.remove('over');
  move(Number(dragged[1]), block);
}

function tile(block) {
  const { values, model } = loaded(block);
  const about = describe(block, model);
  const colour = paint(about.kind);
  const on = values.on;
  const name = BLOCKS[block];
  const face = h('button', {
    type: 'button',
    class: 'tile-face',
    title: `${name} · ${about.name}`,
    'aria-pressed': block === S.block ? 'true' : 'false',
    onclick: () => select(block),
    onkeydown: (event) => onKey(event, block),
  },
  h('span', { class: 'tile-block', text: name }),
  h('span', { class: `tile-led${on ? ' lit' : ''}` }),
  h('span', { class: 'tile-art' }),
  h('span', { class: 'tile-name', text: about.name }),
  on ? null : h('span', { class: 'quiet', text: ' (off)' }));
  // The drawing is the engine's own SVG, every name in it escaped.
  face.querySelector('.tile-art').append(drawings.take(about.kind, about.name, about.slot, about.labels));
  return h('div', {
    class: `tile${block === S.block ? ' selected' : ''}${on ? '' : ' off'}`,
    draggable: 'true',
    'data-block': String(block),
    style: `--paint:${colour};--paint-lit:${lit(colour, 0.22)};--paint-dim:${dim(colour, 0.45)}`,
    ondragstart: (event) => {
      event.dataTransfer.setData('text/plain', `block ${block}`);
      event.dataTransfer.effectAllowed = 'move';
    },
    ondragover: (event) => {
      // Only a tile's drag is the board's; a file goes on to the window.
      if (![...event.dataTransfer.types].includes('text/plain')) return;
      event.preventDefault();
      event.dataTransfer.dropEffect = 'move';
      event.currentTarget.classList.add('over');
    },
    ondragleave: (event) => event.currentTarget.classList.remove('over'),
    ondrop: (event) => onDrop(event, block),
  },
  face,
  h('button', {
    type: 'button',
    class: 'tile-switch',
    title: on ? 'Switch off' : 'Switch on',
    // A toggle: its name says what it is, its pressed state whether the
    // block is on; the hint says what a press does.
    'aria-label': `${name} footswitch`,
    'aria-pressed': on ? 'true' : 'false',
    onclick: () => power(block),
  }));
}

const drawings = new DrawingPool();

// What the board shows, to tell whether a redraw changes anything.
let shown = { area: null, what: '' };
const whatIsShown = () => JSON.stringify([chainOrder(S.preset), S.preset.blocks.map((b) => [b.on, b.model]), S.block, S.user, S.chainKnown]);

export function drawChain() {
  const area = $('#chain');
  if (!area || !S.preset || !S.catalog) return;
  const what = whatIsShown();
  if (shown.area === area && area.firstChild && shown.what === what && shown.catalog === S.catalog) return;
  shown = { area, what, catalog: S.catalog };
  const focused = document.activeElement?.closest?.('#chain .tile')?.dataset.block;
  const onSwitch = document.activeElement?.classList?.contains('tile-switch');
  // An order the pedal hides and the stored one cannot vouch for is not
  // drawn as the pedal's: the board says so over the tiles.
  fill(area, h('div', { class: S.chainKnown ? 'board' : 'board order-unknown', role: 'group', 'aria-label': 'Signal chain' },
    h('div', { class: 'cable', 'aria-hidden': 'true' }),
    S.chainKnown ? null : h('div', { class: 'order-note', text: 'Chain order unknown until saved' }),
    h('div', { class: 'tiles' }, chainOrder(S.preset).map(tile))));
  drawings.turn();
  if (focused !== undefined) area.querySelector(`.tile[data-block="${focused}"] .${onSwitch ? 'tile-switch' : 'tile-face'}`)?.focus();
}
