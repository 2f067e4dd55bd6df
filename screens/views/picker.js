// The model picker: every model of a block as a card with its drawing, found
// by its name or by the real gear it follows. Choosing one loads it.
import { $, fill, h } from '../controls/dom.js';
import { BLOCKS, S } from '../model/state.js';
import { draw } from '../model/draw.js';
import { drawing } from '../gear/drawn.js';
import { describe } from '../model/blocks.js';
import { setModel } from '../model/edits.js';

export const SEARCH_HINT = 'Search by name or by the real gear';

let dialog = null;

function theDialog() {
  if (dialog) return dialog;
  dialog = h('dialog', { id: 'picker', class: 'large-dialog', 'aria-labelledby': 'picker-title', onclose: backToButton });
  document.body.append(dialog);
  return dialog;
}

// The lower-cased text must stand in "<name> <based> <family name>".
export const matches = (about, text) => `${about.name} ${about.based ?? ''} ${about.kindName ?? ''}`.toLowerCase()
  .includes(text.toLowerCase());

// The models a block offers: all of its catalog's, but no user slot that
// holds nothing.
export function offered(block) {
  return (S.catalog?.[block] ?? [])
    .map((model) => ({ model, about: describe(block, model) }))
    .filter(({ about }) => !about.empty);
}

// Once the picker closes, by a choice or not, the focus goes back to the
// "Change model" button (made afresh when the choice redrew the editor).
function backToButton() {
  $('#change-model')?.focus();
}

function choose(block, model) {
  dialog.close();
  if (model.code === S.preset.blocks[block].model) return;
  setModel(block, model);
  document.activeElement?.blur?.();
  draw('chain', 'editor');
}

function card(block, { model, about }, loadedCode) {
  const picture = h('span', { class: 'card-art', 'aria-hidden': 'true' });
  picture.innerHTML = drawing(about.kind, about.name, about.slot, about.labels);
  const current = model.code === loadedCode;
  return h('button', {
    type: 'button',
    class: `model-card${current ? ' current' : ''}`,
    'aria-current': current ? 'true' : null,
    'data-code': String(model.code),
    onclick: () => choose(block, model),
  },
  picture,
  h('b', { class: 'card-name', text: about.name }),
  h('span', { class: 'card-based small', text: about.based || about.kindName || '' }));
}

export function openPicker(block = S.block) {
  if (!S.preset || !S.catalog) return;
  const box = theDialog();
  const models = offered(block);
  const loadedCode = S.preset.blocks[block].model;
  const cards = models.map((entry) => ({ entry, element: card(block, entry, loadedCode) }));
  const grid = h('div', { class: 'model-grid' }, cards.map(({ element }) => element));
  const none = h('p', { class: 'muted none-found', hidden: true, text: 'No model matches.' });
  const search = h('input', {
    type: 'search',
    class: 'picker-search',
    placeholder: SEARCH_HINT,
    'aria-label': SEARCH_HINT,
    // Enter takes the first model the search leaves.
    onkeydown: (event) => {
      if (event.key !== 'Enter') return;
      event.preventDefault();
      cards.find(({ element }) => !element.hidden)?.element.click();
    },
    oninput: () => {
      let left = 0;
      for (const { entry, element } of cards) {
        element.hidden = !matches(entry.about, search.value);
        if (!element.hidden) left += 1;
      }
      none.hidden = left > 0;
    },
  });
  fill(box,
    h('div', { class: 'picker-head' },
      h('h2', { id: 'picker-title', text: BLOCKS[block] }),
      search,
      h('button', { type: 'button', class: 'btn outline', id: 'picker-close', text: 'Close', onclick: () => box.close() })),
    grid, none);
  if (!box.open) box.showModal();
  search.focus();
}
