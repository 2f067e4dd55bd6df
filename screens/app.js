// Start-up: wire the page, load the core, find the model catalog, draw, and
// open the editor at once where the page asks for it.
import { $ } from './controls/dom.js';
import { S, EVERYTHING } from './model/state.js';
import { VIEWS, draw, release } from './model/draw.js';
import { toast } from './controls/dialogs.js';
import { core, HOOKS } from './link/connection.js';
import { keepExport } from './controls/files.js';
import { drawList, focusCurrentRow, listName, wireList } from './views/list.js';
import { HEAD_PARTS, drawHead, save } from './views/head.js';
import { undoButtons, wireUndo } from './views/undo.js';
import { compareButton, drawState, isComparing, wireCompare } from './views/compare.js';
import { wireKeep } from './views/keep.js';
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
import { onLettered } from './gear/drawn.js';
import { VIRTUAL } from './link/virtual.js';
import { drawVirtualOffers, openReal, sayOwnList, wireVirtual } from './views/virtual_view.js';
import { chooseOfflineBackup } from './views/offline_backup.js';
import { keepForOffline, offerInstalling } from './views/offline.js';

VIEWS.frame = () => {
  drawFrame();
  drawVirtualOffers();
};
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
// Drawings made before the lettering came are drawn again with it.
onLettered(() => draw(...Object.keys(VIEWS)));
Object.assign(HEAD_PARTS, { compare: compareButton, drawState, comparing: isComparing });

// What Command-S or Control-S does while there is a preset.
export const ACTIONS = { save };

const carriesFiles = (transfer) => Boolean(transfer && [...transfer.types].includes('Files'));

function wire() {
  wireUndo();
  wireCompare();
  wireKeep();
  wireList();
  $('#open-editor').addEventListener('click', () => openReal().then(focusCurrentRow));
  wireVirtual();
  $('#open-backup-offline').addEventListener('click', chooseOfflineBackup);
  // On a small screen the list waits behind this button and takes the
  // editor's place while it is open; choosing a preset closes it again.
  const showList = (open) => {
    $('.presets-view').classList.toggle('list-open', open);
    $('#list-toggle').setAttribute('aria-expanded', String(open));
  };
  $('#list-toggle').addEventListener('click', () => {
    tab('presets');
    showList(!$('.presets-view').classList.contains('list-open'));
  });
  $('#list').addEventListener('click', (event) => {
    if (event.target.closest('.row')) showList(false);
  });
  // Past the list and the head, to the board: the selected block's tile.
  $('#skip-chain').addEventListener('click', (event) => {
    event.preventDefault();
    ($('#chain .tile.selected .tile-face') ?? $('#chain .tile-face'))?.focus();
  });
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

  // The window takes drags that carry files; only the first dropped file
  // counts. Any other drag (a tile moved on the board) is left to whoever
  // claims it: a "copy" set here would refuse a drag that allows only "move".
  for (const kind of ['dragenter', 'dragover']) {
    window.addEventListener(kind, (event) => {
      if (!carriesFiles(event.dataTransfer)) return;
      event.preventDefault();
      event.dataTransfer.dropEffect = 'copy';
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
  offerInstalling();
  keepForOffline();
  if (!DESKTOP) offerDownloads();
  try {
    await core.load(besideScripts('core.wasm'));
  } catch (error) {
    S.problem = `the editor could not start: ${error?.message ?? error}`;
  }
  await findCatalog();
  draw(...EVERYTHING);
  const view = new URLSearchParams(location.search).get('view');
  if (view !== null || DESKTOP || VIRTUAL.on) {
    if (VIRTUAL.on) sayOwnList();
    go('app');
    tab(view || 'presets');
    if ((view || 'presets') === 'presets') focusCurrentRow();
  } else {
    go('landing');
    tab('presets');
  }
  document.documentElement.dataset.started = 'true';
}

start();
