// Writing the files the screens make for the user: a backup of all user
// presets and one exported preset, both ".kjubackup" text from the core.
//
// Where a file goes is asked before anything is read from the pedal: a
// browser opens its save window only while the click that asked is fresh.
// A target is { path } (the desktop shell's save window), { handle } (the
// File System Access save window) or { name } (a download under that name).
import { DESKTOP, bridge } from '../link/shell.js';
import { toast } from './dialogs.js';

const two = (n) => String(n).padStart(2, '0');

// ampero-mini_2025-03-07_09-05.kjubackup, in local time.
export function backupName(date = new Date()) {
  const day = `${date.getFullYear()}-${two(date.getMonth() + 1)}-${two(date.getDate())}`;
  return `ampero-mini_${day}_${two(date.getHours())}-${two(date.getMinutes())}.kjubackup`;
}

// P01-2 named "Clean Tone!" -> P01-2_Clean-Tone.kjubackup
export function exportName(label, name) {
  const safe = String(name ?? '').replace(/[^A-Za-z0-9]+/g, '-').replace(/^-+|-+$/g, '');
  return `${label}_${safe || 'preset'}.kjubackup`;
}

// The words a message uses for a backup (from the "backup" event) or an
// exported preset.
export function backupWhat(event) {
  const scenes = event.scenes ? ` (${event.scenes} with scenes)` : '';
  return `${event.presets} user presets${scenes}`;
}

export const exportWhat = (label, name) => `${label} ${name}`;

const FILE_KIND = 'KJU Ampero Mini backup';

const reason = (error) => String(error?.message ?? error);

// The page's own ways to save, gathered so that tests can stand in for them.
export const SAVING = {
  desktop: () => (DESKTOP ? bridge : null),
  picker: () => globalThis.showSaveFilePicker ?? null,
  download(name, text) {
    const url = URL.createObjectURL(new Blob([text], { type: 'text/plain' }));
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    link.hidden = true;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 30000);
  },
  toast: (message, error) => toast(message, error),
};

// Whether the last save window asked for failed to open (and said so), as
// opposed to the user backing out of it.
let windowFailed = false;
export const saveWindowFailed = () => windowFailed;

// Gives a target, or null when the user backs out or no window could open.
export async function chooseTarget(suggested, saving = SAVING) {
  windowFailed = false;
  const shell = saving.desktop();
  if (shell) {
    try {
      const start = await shell.invoke('suggest_backup_path', { name: suggested });
      const path = await shell.saveDialog({
        title: 'Save the file',
        defaultPath: start,
        filters: [{ name: FILE_KIND, extensions: ['kjubackup'] }],
      });
      return path ? { path } : null;
    } catch (error) {
      saving.toast(`Could not open the save window: ${reason(error)}`, true);
      windowFailed = true;
      return null;
    }
  }
  const picker = saving.picker();
  if (picker) {
    try {
      const handle = await picker({
        suggestedName: suggested,
        types: [{ description: FILE_KIND, accept: { 'text/plain': ['.kjubackup'] } }],
      });
      return { handle };
    } catch (error) {
      if (error?.name === 'AbortError') return null;
      // Any other refusal (no user gesture left, a blocked folder): download.
    }
  }
  return { name: suggested };
}

// Writes the text where the target says and tells the user where it went.
export async function keepFile(target, text, what, saving = SAVING) {
  try {
    if (target?.path) {
      const written = await saving.desktop().invoke('save_backup_to', { path: target.path, text });
      saving.toast(`${what} saved to ${written}`);
    } else if (target?.handle) {
      const writable = await target.handle.createWritable();
      await writable.write(text);
      await writable.close();
      saving.toast(`${what} saved as ${target.handle.name}`);
    } else if (target?.name) {
      saving.download(target.name, text);
      saving.toast(`${what} downloaded as ${target.name}`);
    } else {
      throw new Error('no place to save it');
    }
  } catch (error) {
    saving.toast(`Could not save the file: ${reason(error)}`, true);
  }
}

// The "backup" and "exported" events: the text goes where the user chose
// before it was read, or, when nobody chose, downloads under the usual name.
export function writeBackup(target, event, saving = SAVING) {
  return keepFile(target ?? { name: backupName() }, event.text, backupWhat(event), saving);
}

export function keepExport(target, event, saving = SAVING) {
  const { label, name } = event;
  return keepFile(target ?? { name: exportName(label, name) }, event.text, exportWhat(label, name), saving);
}
