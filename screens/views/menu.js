// The preset menu of the list (right-click or the context-menu key) and what
// its items do: import, export, rename, copy and paste one preset.
import { h } from '../controls/dom.js';
import { S, USER, patchLabel } from '../model/state.js';
import { draw } from '../model/draw.js';
import { ask, toast } from '../controls/dialogs.js';
import { core, send } from '../link/connection.js';
import { chooseTarget, exportName, saveWindowFailed } from '../controls/files.js';
import { pedalName } from '../model/pedalname.js';

const FACTORY_HINT = 'Factory presets cannot be changed';
const COPY_HINT = 'Copy a preset first';

// Names typed here are the pedal's: printable ASCII, at most 16 letters.
export { pedalName };

const knownName = (bank, patch) => S.names[bank]?.[patch] ?? '';

// "P03-1 Clean", or "P03-1" while the name is not read yet.
const labelled = (state, bank, patch) => {
  const name = state.names[bank]?.[patch];
  return name ? `${patchLabel(bank, patch)} ${name}` : patchLabel(bank, patch);
};

// The items of the menu for one preset: text, whether it is enabled, and the
// hint saying why not.
export function menuItems(state, bank, patch) {
  const busy = Boolean(state.progress);
  const factory = bank !== USER;
  const item = (key, text, hint) => ({ key, text, enabled: !busy && !hint, hint: busy ? '' : hint ?? '' });
  const noChange = factory ? FACTORY_HINT : null;
  return [
    item('import', 'Import…', noChange),
    item('export', 'Export'),
    item('rename', 'Rename…', noChange),
    item('copy', 'Copy'),
    item('paste', state.clip ? `Paste “${state.clip.name}”` : 'Paste', noChange ?? (state.clip ? null : COPY_HINT)),
  ];
}

// Keeps a box of the given size at least 4 pixels inside the window.
export function placeWithin(point, size, window) {
  const x = Math.max(4, Math.min(point.x, window.width - size.width - 4));
  const y = Math.max(4, Math.min(point.y, window.height - size.height - 4));
  return { x, y };
}

// What overwriting a preset costs, added to the Import question.
export function losses(state) {
  let text = '';
  if (!state.kju?.scenes) {
    text += ' If the pedal runs KJU STUDIO 1.0, the scenes of that preset are erased: only 1.1 or later can carry scenes.';
  }
  if (state.dirty) text += ' Changes you did not save will be lost.';
  return text;
}

// ---- The menu -----------------------------------------------------------------

let open = null;

export function closeMenu() {
  if (!open) return;
  const { element, stop } = open;
  open = null;
  stop();
  element.remove();
}

const ACTS = {
  import: (bank, patch) => importPreset(patch),
  export: (bank, patch) => exportPreset(bank, patch),
  rename: (bank, patch) => renamePreset(patch),
  copy: (bank, patch) => send(`copy ${bank} ${patch}`),
  paste: (bank, patch) => pastePreset(patch),
};

export function presetMenu(bank, patch, point, opener = null) {
  closeMenu();
  const title = labelled(S, bank, patch);
  const buttons = menuItems(S, bank, patch).map((entry) => h('button', {
    type: 'button',
    role: 'menuitem',
    class: 'menu-item',
    'data-item': entry.key,
    'aria-disabled': entry.enabled ? null : 'true',
    tabindex: '-1',
    title: entry.hint || null,
    text: entry.text,
    onclick: () => {
      if (!entry.enabled) return;
      closeMenu();
      ACTS[entry.key](bank, patch);
    },
  }));
  const enabled = buttons.filter((button) => !button.hasAttribute('aria-disabled'));
  const element = h('div', { class: 'preset-menu', id: 'preset-menu' },
    h('div', { class: 'menu-title', text: title, 'aria-hidden': 'true' }),
    h('div', { role: 'menu', 'aria-label': title }, buttons));

  const move = (step) => {
    if (enabled.length === 0) return;
    const at = enabled.indexOf(document.activeElement);
    const next = at < 0 ? (step > 0 ? 0 : enabled.length - 1) : (at + step + enabled.length) % enabled.length;
    enabled[next].focus();
  };
  element.addEventListener('keydown', (event) => {
    if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
      event.preventDefault();
      move(event.key === 'ArrowDown' ? 1 : -1);
    } else if (event.key === 'Escape') {
      event.preventDefault();
      closeMenu();
      opener?.focus();
    } else if (event.key === 'Tab') {
      event.preventDefault();
    }
  });
  // Opening it with a right-click must not close it again on the same press.
  element.addEventListener('pointerdown', (event) => event.stopPropagation());
  const outside = () => closeMenu();
  window.addEventListener('pointerdown', outside);
  window.addEventListener('blur', outside);
  window.addEventListener('resize', outside);
  const stop = () => {
    window.removeEventListener('pointerdown', outside);
    window.removeEventListener('blur', outside);
    window.removeEventListener('resize', outside);
  };
  // Inside the view it belongs to, so that it stands in the page's landmarks.
  (document.querySelector('main[data-view="presets"]') ?? document.body).append(element);
  open = { element, stop };
  const size = element.getBoundingClientRect();
  const at = placeWithin(point, size, { width: window.innerWidth, height: window.innerHeight });
  element.style.left = `${at.x}px`;
  element.style.top = `${at.y}px`;
  (enabled[0] ?? element.querySelector('[role=menu]')).focus();
  return element;
}

// ---- Import… --------------------------------------------------------------------

function chooseFile(accept) {
  return new Promise((resolve) => {
    const input = h('input', { type: 'file', accept, hidden: true });
    input.addEventListener('change', () => {
      resolve(input.files?.[0] ?? null);
      input.remove();
    });
    input.addEventListener('cancel', () => {
      resolve(null);
      input.remove();
    });
    document.body.append(input);
    input.click();
  });
}

// The question of an import: its title, its text and the choice list when
// the file holds more than one preset (the target's own slot chosen first).
export function importQuestion(state, target, summary, fileName) {
  const label = patchLabel(USER, target);
  const presets = summary.presets;
  const single = presets.length === 1;
  const what = single ? `${presets[0].name} from ${fileName}` : `the preset chosen from ${fileName}`;
  const choices = single ? null : presets.map((preset) => ({
    value: preset.patch,
    text: `${patchLabel(USER, preset.patch)} ${preset.name}`,
  }));
  const chosen = single ? presets[0].patch : (presets.find((preset) => preset.patch === target) ?? presets[0]).patch;
  return {
    title: `Import into ${label}?`,
    text: `${labelled(state, USER, target)} is replaced by ${what}.${losses(state)}`,
    choices,
    chosen,
  };
}

export async function importPreset(target, pick = () => chooseFile('.kjubackup')) {
  const file = await pick();
  if (!file) return;
  const text = await file.text();
  const summary = core.backupInfo(text);
  if (summary.error) {
    toast(summary.error, true);
    return;
  }
  if (!summary.presets?.length) {
    toast('This file has no presets', true);
    return;
  }
  const question = importQuestion(S, target, summary, file.name);
  let list = null;
  if (question.choices) {
    list = h('select', { 'aria-label': 'Preset in the file' },
      question.choices.map(({ value, text }) => h('option', { value: String(value), text })));
    list.value = String(question.chosen);
  }
  if (!(await ask(question.title, question.text, 'Import', list))) return;
  const from = list ? Number(list.value) : question.chosen;
  S.dirty = false;
  draw('head');
  send(`put ${from} ${target}\n${text}`);
}

// ---- Export ---------------------------------------------------------------------

// Where the file goes is asked first, while the click is fresh; the
// "exported" event writes it there.
export async function exportPreset(bank, patch) {
  const label = patchLabel(bank, patch);
  const target = await chooseTarget(exportName(label, knownName(bank, patch)));
  if (!target) {
    // A save window that failed to open has said so already.
    if (!saveWindowFailed()) toast('Export cancelled: nothing was saved');
    return;
  }
  S.exportTo = target;
  send(`export ${bank} ${patch}`);
}

// ---- Rename… --------------------------------------------------------------------

export function renameCost(state, patch) {
  if (!state.dirty) return 'The pedal saves the new name right away.';
  if (state.bank === USER && state.patch === patch) return 'Renaming saves this preset, with the changes you made to it.';
  return 'Changes you did not save will be lost.';
}

// The name a rename sends, or null when it would change nothing.
export function renamedTo(typed, known) {
  const name = pedalName(typed).trim();
  return name === '' || name === (known ?? '') ? null : name;
}

export async function renamePreset(patch) {
  const field = h('input', {
    type: 'text', maxlength: '16', 'aria-label': 'New name', spellcheck: 'false', autocomplete: 'off',
  });
  field.value = knownName(USER, patch);
  const answer = ask(`Rename ${patchLabel(USER, patch)}`, renameCost(S, patch), 'Rename', field);
  field.select();
  if (!(await answer)) return;
  const name = renamedTo(field.value, S.names[USER][patch]);
  if (name === null) return;
  S.dirty = false;
  draw('head');
  send(`rename ${patch} ${name}`);
}

// ---- Paste ----------------------------------------------------------------------

export function pasteText(state, patch) {
  const { label: from, name } = state.clip;
  const unsaved = state.dirty ? ' Changes you did not save will be lost.' : '';
  return `${labelled(state, USER, patch)} is replaced by ${from} ${name}. The pedal saves a copy under the new number, as it does when you save.${unsaved}`;
}

export async function pastePreset(patch) {
  if (!S.clip) return;
  if (!(await ask(`Paste over ${patchLabel(USER, patch)}?`, pasteText(S, patch), 'Paste'))) return;
  S.dirty = false;
  draw('head');
  send(`paste ${patch}`);
}
