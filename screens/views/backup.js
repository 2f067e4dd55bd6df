// The Backup view: all 99 user presets into one file the player keeps, and
// chosen presets from such a file back onto the pedal. Nothing is written to
// the pedal before the player has said yes to the Replace question, and every
// job that ends early says how far it got.
import { $, fill, h } from '../controls/dom.js';
import { S, USER, patchLabel, problemText } from '../model/state.js';
import { VIEWS, draw } from '../model/draw.js';
import { HOOKS, core, send } from '../link/connection.js';
import { ask, toast } from '../controls/dialogs.js';
import { tab } from './frame.js';
import { DESKTOP, besideScripts } from '../link/shell.js';
import { backupName, chooseTarget, saveWindowFailed, writeBackup as keepBackup } from '../controls/files.js';
import { LARGE_BACKUP, readBackupText, readInWorker, sizeText } from '../link/backup-reader.js';
import { changesOf } from './changes.js';

// The job started from this view, if one runs: what it is, the slots it
// writes in the order the pedal takes them, and the last progress seen.
let job = null;
// How the last job ended, kept on the view until the next one starts.
let outcome = null;
let cancelling = false;
// The line shown while a large file is being read.
let reading = null;

// The Replace question's text.
export function replaceText(state) {
  const { loaded } = state;
  const scenes = state.kju?.scenes
    ? 'Each one gets the scenes it has in the file; presets without scenes there end up without scenes.'
    : 'With KJU STUDIO 1.0, the scenes of those presets are erased: only 1.1 or later can put them back.';
  const tempo = state.settings?.settings?.[9] === 1
    ? ' Tap tempo is set to One for all, so each preset takes that tempo instead of its own.'
    : '';
  const unsaved = state.dirty ? ' Changes you did not save will be lost.' : '';
  return `The presets with the same numbers on the pedal are replaced by the ones in ${loaded.file}. ${scenes}${tempo}${unsaved}`;
}

// The pedal writes the ticked presets in the order of the file, not of the
// ticks: that is the order in which its progress counts them.
export const restoreOrder = (loaded) => loaded.presets.map((p) => p.patch).filter((patch) => loaded.ticked.includes(patch));

// P01-1 to P04-2, P07-1: runs of neighbouring slots are written as ranges.
export function labels(slots) {
  const runs = [];
  for (const slot of slots) {
    const run = runs.at(-1);
    if (run && slot === run[1] + 1) run[1] = slot;
    else runs.push([slot, slot]);
  }
  return runs.map(([first, last]) => {
    if (first === last) return patchLabel(USER, first);
    const joint = last === first + 1 ? ', ' : ' to ';
    return `${patchLabel(USER, first)}${joint}${patchLabel(USER, last)}`;
  }).join(', ');
}

// What a restore that stopped after `done` presets did to the pedal.
export function restoreReach(slots, done, finished) {
  const written = slots.slice(0, done);
  const parts = [];
  parts.push(written.length ? `Written: ${labels(written)}.` : 'No preset was written.');
  if (!finished && done < slots.length) {
    parts.push(`${patchLabel(USER, slots[done])} may be partly written: restore it again.`);
    if (slots.length > done + 1) parts.push(`Not touched: ${labels(slots.slice(done + 1))}.`);
  } else if (done < slots.length) {
    parts.push(`Not touched: ${labels(slots.slice(done))}.`);
  }
  return parts.join(' ');
}

// What a salvaged file is missing, said once when it loads and kept beside
// its list. A file damaged all over names its first few lines and the count.
const SHOWN_LINES = 10;
function salvageNote(file, { dropped, scenesLost, cut }) {
  const parts = [];
  if (dropped.length === 1) parts.push(`Line ${dropped[0]} of ${file} is damaged and was left out.`);
  else if (dropped.length > SHOWN_LINES) parts.push(`Lines ${dropped.slice(0, SHOWN_LINES).join(', ')}, … (${dropped.length} in all) of ${file} are damaged and were left out.`);
  else if (dropped.length > 1) parts.push(`Lines ${dropped.join(', ')} of ${file} are damaged and were left out.`);
  if (cut) parts.push(`${file} ends too early: the presets before the cut are loaded.`);
  if (scenesLost.length) {
    parts.push(`The scenes of ${labels(scenesLost)} were among them, so ${scenesLost.length === 1 ? 'that preset is' : 'those presets are'} not ticked: putting ${scenesLost.length === 1 ? 'it' : 'them'} back would erase ${scenesLost.length === 1 ? 'its' : 'their'} scenes.`);
  }
  parts.push('Only what reads as sound is offered.');
  return parts.join(' ');
}

// A large file is read off the page's main task, with a line on the view
// that says so; a page where no worker starts reads it itself.
async function readBackup(file, text) {
  const read = (t) => core.backupInfo(t);
  if (text.length <= LARGE_BACKUP) return readBackupText(text, read);
  reading = `Reading ${file.name} (${sizeText(text.length)})…`;
  draw('backup');
  try {
    return await readInWorker(text, besideScripts('core.wasm'));
  } catch {
    return readBackupText(text, read);
  } finally {
    reading = null;
    draw('backup');
  }
}

// Reads a chosen or dropped file and, when the core finds presets in it,
// makes it the loaded file with every preset ticked.
export async function openBackup(file) {
  let text;
  let info;
  let saved;
  try {
    text = await file.text();
    ({ info, saved } = await readBackup(file, text));
  } catch (error) {
    toast(`Could not read ${file.name}: ${error?.message ?? error}`, true);
    return;
  }
  let note = null;
  let lost = [];
  if (info?.error) {
    if (!saved) {
      toast(info.error, true);
      return;
    }
    ({ text, info } = saved);
    lost = saved.scenesLost;
    note = salvageNote(file.name, saved);
  }
  const presets = Array.isArray(info?.presets) ? info.presets : [];
  if (presets.length === 0) {
    toast('This file has no presets', true);
    return;
  }
  S.loaded = { file: file.name, text, presets, ticked: presets.map((p) => p.patch).filter((patch) => !lost.includes(patch)), note };
  tab('backup');
  draw('backup');
  if (note) toast(note, true);
}

// Offers that other screens add to the Import panel: a function giving an
// element, or nothing.
export const OFFERS = { offline: null };

// The name a new backup is offered under; a backup opened without the pedal
// names its edited copy instead.
export const NAMING = { backup: (date) => backupName(date) };

export async function backUpNow() {
  if (!S.linked || S.progress) return;
  const target = await chooseTarget(NAMING.backup(new Date()));
  if (!target) {
    // A save window that failed to open has said so already.
    if (!saveWindowFailed()) toast('Backup cancelled: nothing was read or saved');
    return;
  }
  // The pedal may have gone while the save window was open.
  if (!S.linked || S.progress) return;
  S.backupTo = target;
  S.progress = { what: 'Reading presets', done: 0, total: 99 };
  job = { kind: 'backup', progress: S.progress };
  outcome = null;
  cancelling = false;
  send('backup');
  draw('backup');
}

export async function importTicked() {
  const { loaded } = S;
  if (!S.linked || S.progress || !loaded || loaded.ticked.length === 0) return;
  const slots = [...loaded.ticked];
  const yes = await ask(`Replace ${presetCount(slots.length)}?`, replaceText(S), 'Replace them');
  if (!yes || S.loaded !== loaded) return;
  startRestore(loaded, slots);
}

// The restore job of the loaded file's presets in `slots`, asked for already.
export function startRestore(loaded, slots) {
  if (!S.linked || S.progress) return;
  S.dirty = false;
  S.progress = { what: 'Importing presets', done: 0, total: slots.length };
  job = { kind: 'restore', file: loaded.file, slots: restoreOrder({ ...loaded, ticked: slots }), progress: S.progress };
  outcome = null;
  cancelling = false;
  send(`restore ${slots.join(',')}\n${loaded.text}`);
  draw('backup', 'head');
}

// How each preset of a loaded file stands against the pedal's: "same",
// "differs" with what differs (from the pedal's to the file's: what putting
// it back would change), or "empty" when the pedal's slot holds no preset
// (no record, or one without a name). Scenes take part where both texts
// carry scene records.
export function marksOf(fileText, pedalText, read = (text) => core.textPresets(text)) {
  const file = read(fileText);
  const pedal = read(pedalText);
  if (!Array.isArray(file?.presets) || !Array.isArray(pedal?.presets)) return null;
  const onPedal = new Map(pedal.presets.map((entry) => [entry.patch, entry]));
  const marks = new Map();
  for (const entry of file.presets) {
    const there = onPedal.get(entry.patch);
    if (!there || !there.preset.name.trim()) {
      marks.set(entry.patch, { kind: 'empty', lines: [] });
      continue;
    }
    const lines = changesOf(there.preset, entry.preset, { from: there.scenes, to: entry.scenes });
    marks.set(entry.patch, { kind: lines.length ? 'differs' : 'same', lines });
  }
  return marks;
}

// Reads the pedal's 99 user presets as a backup does, with its progress,
// and marks each row of the loaded file against them.
export function compareWithPedal() {
  const { loaded } = S;
  if (!S.linked || S.progress || !loaded) return;
  S.progress = { what: 'Reading presets', done: 0, total: 99 };
  job = { kind: 'compare', loaded, progress: S.progress };
  outcome = null;
  cancelling = false;
  send('backup');
  draw('backup');
}

function compared(loaded, event) {
  const marks = marksOf(loaded.text, event.text ?? '');
  if (!marks) {
    toast('The presets read from the pedal could not be compared.', true);
    return;
  }
  loaded.marks = marks;
  const differ = [...marks.values()].filter((mark) => mark.kind !== 'same').length;
  toast(differ === 0 ? `Every preset of ${loaded.file} is the same on the pedal.`
    : `${differ} of ${marks.size} presets of ${loaded.file} differ from the pedal's.`);
}

// The rows that differ from the pedal's, empty slots of the pedal included.
const differing = (loaded) => loaded.presets.map((p) => p.patch).filter((patch) => {
  const kind = loaded.marks?.get(patch)?.kind;
  return kind === 'differs' || kind === 'empty';
});

function cancel() {
  cancelling = true;
  send('cancel');
  draw('backup');
}

// What the view says when the core's "done" ends a job of this view. A
// backup that ends well sends "backup" instead, so a "done" for one means it
// stopped.
export function jobOutcome({ kind, progress, slots }, event) {
  const message = String(event.message ?? '');
  if (kind === 'compare') {
    outcome = {
      title: 'Comparison stopped',
      ok: false,
      text: `${message}: ${progress.done} of ${progress.total} presets had been read. Nothing on the pedal changed.`,
    };
    return;
  }
  if (kind === 'backup') {
    return {
      title: 'Backup stopped',
      ok: false,
      text: `${message}: ${progress.done} of ${progress.total} presets had been read. Nothing was saved, and nothing on the pedal changed.`,
    };
  }
  // A summary counts the presets written, which are the first of the file's
  // ticked ones, or names the one preset it wrote; any other message is a
  // failure in the middle of a preset.
  const counted = /^(\d+) of \d+ presets imported/.exec(message);
  const single = /^P\d\d-\d( written|: restored without its scenes)/.test(message);
  if (!counted && !single) {
    return { title: 'Restore stopped', ok: false, text: message, reach: restoreReach(slots, progress.done, false) };
  }
  const written = single ? 1 : Number(counted[1]);
  return {
    title: written < slots.length ? 'Restore stopped' : 'Restore finished',
    ok: event.ok !== false,
    text: message,
    reach: restoreReach(slots, written, true),
  };
}

function finished(event) {
  if (!job) return;
  const ended = job;
  job = null;
  cancelling = false;
  outcome = jobOutcome(ended, event);
}

// A finished backup: the text goes where the player chose before it was read.
// The presets whose scenes could not be read stay named on the view: the
// count of scenes alone would not tell which are missing.
function writeBackup(target, event) {
  if (job?.kind === 'compare') {
    const { loaded } = job;
    job = null;
    cancelling = false;
    if (S.loaded === loaded) compared(loaded, event);
    return null;
  }
  job = null;
  cancelling = false;
  const notes = Array.isArray(event.notes) ? event.notes.map(String) : [];
  outcome = notes.length ? { title: 'Some scenes are not in this backup', ok: false, notes } : null;
  return keepBackup(target, event);
}

// The pedal went away while a job of this view ran: the core sends no
// summary then, so the view says what the last progress tells.
function lostDuring(lost) {
  const { kind, progress, slots } = lost;
  if (kind === 'compare') {
    outcome = { title: 'Comparison stopped', ok: false, text: `The pedal went away: ${problemText(S.problem)}. Nothing on the pedal changed.` };
  } else if (kind === 'backup') {
    outcome = { title: 'Backup stopped', ok: false, text: `The pedal went away: ${problemText(S.problem)}. Nothing was saved, and nothing on the pedal changed.` };
  } else {
    outcome = { title: 'Restore stopped', ok: false, text: `The pedal went away: ${problemText(S.problem)}.`, reach: restoreReach(slots, progress.done, false) };
    const partly = progress.done < slots.length ? `; ${patchLabel(USER, slots[progress.done])} may be partly written` : '';
    toast(`The restore stopped after ${progress.done} of ${slots.length} presets${partly}. The Backup tab says which.`, true);
  }
}

const chooser = () => {
  let input = $('#choose-backup');
  if (!input) {
    input = h('input', { type: 'file', id: 'choose-backup', accept: '.kjubackup', hidden: true, 'aria-label': 'Backup file' });
    input.addEventListener('change', () => {
      const [file] = input.files;
      input.value = '';
      if (file) openBackup(file);
    });
    document.body.append(input);
  }
  return input;
};

const jobText = ({ what, done, total }) => `${what}: ${done} of ${total}`;

function jobBar() {
  const { what, done, total } = S.progress;
  return h('div', { class: 'card job-bar', role: 'group', 'aria-label': 'Running job' },
    h('b', { text: jobText(S.progress) }),
    h('progress', { max: String(Math.max(1, total)), value: String(done), 'aria-label': what }),
    h('button', { type: 'button', class: 'btn outline', text: 'Cancel', disabled: cancelling, onclick: cancel }));
}

// Everything the view shows but the advance of a running job. While only
// the advance changes, the bar is moved in place: the list keeps where it
// was scrolled to and Cancel keeps the keyboard focus.
let shownLayout = null;
const layoutOf = () => JSON.stringify([S.linked, Boolean(S.progress), S.progress?.what, S.progress?.total, cancelling,
  outcome, S.kju?.scenes, S.loaded?.file, S.loaded?.text.length, S.loaded?.ticked, S.loaded?.marks && [...S.loaded.marks.keys()]]);

function moveBar(view) {
  const bar = view.querySelector('.job-bar');
  if (!bar) return false;
  bar.querySelector('b').textContent = jobText(S.progress);
  bar.querySelector('progress').value = S.progress.done;
  return true;
}

function outcomeCard() {
  return h('div', { class: `card job-outcome${outcome.ok ? '' : ' failed'}`, role: 'status' },
    h('b', { text: outcome.title }),
    outcome.text ? h('p', { text: outcome.text }) : null,
    outcome.notes ? h('ul', { class: 'outcome-notes' }, outcome.notes.map((note) => h('li', { text: note }))) : null,
    outcome.reach ? h('p', { class: 'small', text: outcome.reach }) : null);
}

function backUpPanel() {
  const asks = DESKTOP || typeof globalThis.showSaveFilePicker === 'function';
  return h('section', { class: 'card panel' },
    h('h2', { text: 'Back up' }),
    h('p', {},
      'All your 99 user presets in one file that you keep. ',
      S.kju?.scenes ? 'Their scenes are included.' : 'Scenes need KJU STUDIO 1.1 or later.',
      asks ? ' You choose where to save it.'
        : ' This browser puts it in its Downloads folder; in its settings you can have it ask where to save each time.'),
    h('button', { type: 'button', class: 'btn gold', id: 'back-up-now', text: 'Back up now', disabled: !S.linked || Boolean(S.progress), onclick: backUpNow }));
}

const presetCount = (n) => `${n} ${n === 1 ? 'preset' : 'presets'}`;
const importLabel = (n) => `Import ${presetCount(n)}`;

const MARK_TEXT = { same: 'same', differs: 'differs', empty: 'empty on the pedal' };

function markTag(mark) {
  if (!mark) return null;
  const title = mark.kind === 'differs' ? mark.lines.join('\n')
    : mark.kind === 'same' ? 'The pedal holds the same preset' : 'The pedal holds no preset in this slot';
  return h('span', { class: `mark ${mark.kind}`, title, text: MARK_TEXT[mark.kind] });
}

function presetList(loaded, importButton) {
  const refresh = () => {
    importButton.textContent = importLabel(loaded.ticked.length);
    importButton.disabled = !S.linked || Boolean(S.progress) || loaded.ticked.length === 0;
  };
  return h('ul', { class: 'backup-list', 'aria-label': `Presets in ${loaded.file}` }, loaded.presets.map((preset) => {
    const box = h('input', {
      type: 'checkbox',
      checked: loaded.ticked.includes(preset.patch),
      onchange: () => {
        loaded.ticked = loaded.ticked.filter((slot) => slot !== preset.patch);
        if (box.checked) loaded.ticked.push(preset.patch);
        refresh();
      },
    });
    return h('li', {}, h('label', {}, box,
      h('span', { class: 'label', text: patchLabel(USER, preset.patch) }),
      h('span', { class: 'name', text: preset.name }),
      preset.scenes ? h('span', { class: 'tag', text: 'scenes' }) : null,
      markTag(loaded.marks?.get(preset.patch))));
  }));
}

function importPanel() {
  const { loaded } = S;
  const busy = Boolean(S.progress);
  const choose = h('button', {
    type: 'button', class: 'btn outline', id: 'choose-file', text: loaded ? 'Choose another file' : 'Choose a file', disabled: busy,
    onclick: () => chooser().click(),
  });
  const parts = [h('h2', { text: 'Import' }),
    h('p', { text: 'Choose a backup file and tick the presets to put back. Nothing changes before you confirm.' }),
    choose,
    reading ? h('p', { class: 'reading-line', role: 'status', text: reading }) : null,
    OFFERS.offline?.() ?? null];
  if (loaded) {
    const importButton = h('button', {
      type: 'button', class: 'btn gold', id: 'import-ticked', text: importLabel(loaded.ticked.length),
      disabled: !S.linked || busy || loaded.ticked.length === 0, onclick: importTicked,
    });
    parts.push(
      loaded.note ? h('p', { class: 'problem salvage-note', text: loaded.note }) : null,
      h('p', { class: 'loaded-line' }, h('b', { text: loaded.file }), ' · ',
        h('button', { type: 'button', class: 'btn link', text: 'all', onclick: () => {
          loaded.ticked = loaded.presets.map((p) => p.patch);
          draw('backup');
        } }),
        ' · ',
        h('button', { type: 'button', class: 'btn link', text: 'none', onclick: () => {
          loaded.ticked = [];
          draw('backup');
        } }),
        loaded.marks ? [' · ', h('button', { type: 'button', class: 'btn link', id: 'tick-differing', text: 'Tick only those that differ', onclick: () => {
          loaded.ticked = differing(loaded);
          draw('backup');
        } })] : null),
      h('p', {}, h('button', {
        type: 'button', class: 'btn outline', id: 'compare-pedal', text: 'Compare with the pedal',
        title: 'Read the pedal’s 99 user presets and mark each preset of the file as the same or not',
        disabled: !S.linked || busy, onclick: compareWithPedal,
      })),
      presetList(loaded, importButton),
      importButton);
  }
  return h('section', { class: 'card panel import-panel' }, parts);
}

export function drawBackup() {
  const view = $('#backup');
  if (!view) return;
  if (job && S.progress) job.progress = S.progress;
  // A job whose end was told (its "done" or the backup's text) is over.
  if (job && S.linked && !S.progress) job = null;
  if (job && !S.linked) {
    const lost = job;
    job = null;
    cancelling = false;
    lostDuring(lost);
  }
  const layout = layoutOf();
  if (S.progress && layout === shownLayout && view.isConnected && moveBar(view)) return;
  shownLayout = layout;
  fill(view,
    S.progress ? jobBar() : null,
    outcome ? outcomeCard() : null,
    backUpPanel(),
    importPanel());
}

VIEWS.backup = drawBackup;
HOOKS.writeBackup = writeBackup;
HOOKS.jobDone = finished;
