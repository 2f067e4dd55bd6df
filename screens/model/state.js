// The screens' one state record and the constants every screen shares. The
// pedal holds the truth: `S` is the screens' copy of what the core's events
// said, changed at once when the user acts and confirmed by the next events.

export const BLOCKS = ['FX1', 'FX2', 'AMP', 'NR', 'CAB', 'EQ', 'FX3', 'DLY', 'RVB'];
export const PATCHES = 99;
export const USER = 1;
export const EVERYTHING = ['frame', 'list', 'presets', 'kju', 'backup', 'files'];

export const PROBLEMS = {
  unsupported:
    'This browser cannot talk to USB MIDI. Use Chrome, Edge, Firefox or Opera, or download the app.',
  denied: 'MIDI was not allowed. Allow it in the address bar (or in the site settings) and try again.',
  nomidi: 'This browser found no MIDI system on this computer. Plug the pedal in, or try the desktop program.',
  notfound: 'No Ampero Mini found. Plug it in with a USB cable, close other editors, and try again.',
};

export const problemText = (problem) =>
  Object.hasOwn(PROBLEMS, problem) ? PROBLEMS[problem] : problem;

// P01-1 for slot 0 of the user bank, F33-3 for slot 98 of the factory bank.
export function patchLabel(bank, patch) {
  const group = String(Math.floor(patch / 3) + 1).padStart(2, '0');
  return `${bank === USER ? 'P' : 'F'}${group}-${(patch % 3) + 1}`;
}

// Why the current preset is not what is stored, as its head says.
export const NOT_SAVED = 'not saved';
export const CHANGED_ON_PEDAL = 'changed on the pedal';

const unreadNames = () => [Array(PATCHES).fill(null), Array(PATCHES).fill(null)];
const noUserFiles = () => ({ ir: [], nam: [] });

export const S = {
  linked: false,
  connecting: false,
  problem: '',
  problemDetail: '',
  kju: null,
  catalog: null,
  preset: null,
  bank: USER,
  patch: 0,
  shownBank: USER,
  names: unreadNames(),
  factoryAsked: false,
  user: noUserFiles(),
  scenes: null,
  settings: null,
  block: 2,
  dirty: false,
  // A save sent and not yet answered.
  saving: false,
  dirtyWhy: NOT_SAVED,
  // false while the pedal hides the chain order and the stored one may not
  // be what it holds
  chainKnown: true,
  // the reason the pedal stopped answering while a preset was shown: the
  // editor stays, dimmed, until the link is back
  dropped: null,
  // the next "current" is the first of a new connection
  reconnected: false,
  progress: null,
  loaded: null,
  holding: false,
  showPhoto: false,
  unsynced: new Map(),
  clip: null,
  backupTo: null,
  exportTo: null,
  cePage: null,
};

// A link that dropped while a preset was shown: the editor keeps what it
// showed (and the unsaved edits) until the pedal answers again.
export function keepShown(state, why) {
  Object.assign(state, {
    linked: false,
    connecting: false,
    dropped: state.dropped ?? why,
    progress: null,
    backupTo: null,
    exportTo: null,
  });
}

// Forgets everything the last pedal told. Keeps what belongs to the user or
// outlives a connection: the catalog, the place of the last preset, the
// selected block, the copied preset, a loaded backup and put-aside values.
export function forget(state = S) {
  Object.assign(state, {
    linked: false,
    connecting: false,
    kju: null,
    preset: null,
    scenes: null,
    settings: null,
    names: unreadNames(),
    factoryAsked: false,
    user: noUserFiles(),
    dirty: false,
    saving: false,
    dirtyWhy: NOT_SAVED,
    chainKnown: true,
    dropped: null,
    reconnected: false,
    progress: null,
    backupTo: null,
    exportTo: null,
    shownBank: USER,
  });
}
