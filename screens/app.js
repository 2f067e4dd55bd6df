// Start-up: wire the page, load the core, find the model catalog, draw, and
// open the editor at once where the page asks for it.
import { $ } from './controls/dom.js';
import { S, EVERYTHING } from './model/state.js';
import { VIEWS, draw, release } from './model/draw.js';
import { toast } from './controls/dialogs.js';
import { core, HOOKS } from './link/connection.js';
import { keepExport } from './controls/files.js';
import { drawList, listName, wireList } from './views/list.js';
import { HEAD_PARTS, drawHead, save } from './views/head.js';
import { undoButtons, wireUndo } from './views/undo.js';
import { compareButton, drawState, isComparing, wireCompare } from './views/compare.js';
import { findCatalog } from './link/catalog.js';
import { dropped } from './views/drop.js';
import { drawFrame, go, tab } from './views/frame.js';
import { drawPresets } from './views/gate.js';
import { offerDownloads } from './views/landing.js';
import { showCredits } from './views/credits.js';
import { DESKTOP, bridge, besideScripts } from './link/shell.js';
import { drawChain } from './views/chain.js';
import { drawEditor } from './views/editor.js';
import { drawCtrlExp } from './views/ctrlexp.js';
import { WIRE } from './model/edits.js';
import { send } from './link/connection.js';
import { touch } from './views/head.js';
import './views/scenes.js';
import './views/global.js';
import './views/backup.js';
import { TAKERS } from './views/drop.js';
import { drawFiles, droppedFile } from './views/userfiles.js';

VIEWS.frame = drawFrame;
VIEWS.presets = drawPresets;
VIEWS.files = drawFiles;
TAKERS.files = droppedFile;
HOOKS.toast = toast;
HOOKS.keepExport = keepExport;
HOOKS.drawName = listName;
VIEWS.list = drawList;
VIEWS.head = drawHead;
VIEWS.chain = drawChain;
VIEWS.editor = drawEditor;
VIEWS.ce = drawCtrlExp;
WIRE.send = send;
WIRE.touch = touch;
HEAD_PARTS.history = undoButtons;
Object.assign(HEAD_PARTS, { compare: compareButton, drawState, comparing: isComparing });

// What Command-S or Control-S does while there is a preset.
export const ACTIONS = { save };

function wire() {
  wireUndo();
  wireCompare();
  wireList();
  $('#open-editor').addEventListener('click', () => go('app'));
  $('#brand').addEventListener('click', () => go('landing'));
  for (const button of document.querySelectorAll('[data-tab]')) {
    button.addEventListener('click', () => tab(button.dataset.tab));
  }
  for (const button of document.querySelectorAll('[data-credits]')) {
    button.addEventListener('click', showCredits);
  }
  $('#credits-close').addEventListener('click', () => $('#credits').close());
  $('#choose-xml').addEventListener('change', (event) => {
    const [file] = event.target.files;
    event.target.value = '';
    dropped(file);
  });

  // The window takes every drag; only the first dropped file counts.
  for (const kind of ['dragenter', 'dragover']) {
    window.addEventListener(kind, (event) => {
      event.preventDefault();
      if (event.dataTransfer) event.dataTransfer.dropEffect = 'copy';
    });
  }
  window.addEventListener('drop', (event) => {
    event.preventDefault();
    const file = event.dataTransfer?.files?.[0];
    if (file) dropped(file);
  });

  window.addEventListener('pointerup', () => release());
  window.addEventListener('pointercancel', () => release());

  window.addEventListener('beforeunload', (event) => {
    if (!S.dirty) return;
    event.preventDefault();
    event.returnValue = '';
  });
  window.addEventListener('keydown', (event) => {
    if ((event.metaKey || event.ctrlKey) && event.key.toLowerCase() === 's' && S.preset) {
      event.preventDefault();
      ACTIONS.save?.();
    }
  });

  // The shell's window has no browser around it: web links open outside. In
  // a browser they open in a new tab that cannot reach back to the editor.
  document.addEventListener('click', (event) => {
    const link = event.target.closest?.('a[href^="https://"]');
    if (!link) return;
    event.preventDefault();
    if (DESKTOP) bridge.invoke('open_url', { url: link.href }).catch((error) => toast(String(error?.message ?? error), true));
    else window.open(link.href, '_blank', 'noopener,noreferrer');
  });
}

export async function start() {
  wire();
  if (!DESKTOP) offerDownloads();
  try {
    await core.load(besideScripts('core.wasm'));
  } catch (error) {
    S.problem = `the editor could not start: ${error?.message ?? error}`;
  }
  await findCatalog();
  draw(...EVERYTHING);
  const view = new URLSearchParams(location.search).get('view');
  if (view !== null || DESKTOP) {
    go('app');
    tab(view || 'presets');
  } else {
    go('landing');
    tab('presets');
  }
  document.documentElement.dataset.started = 'true';
}

start();
