// Interim stand-in until the saving of files lands from the presets work:
// where a file goes (a path in the desktop shell, a handle from the browser's
// save window, or a download name) and writing it there.
import { toast } from './dialogs.js';
import { DESKTOP, bridge } from './shell.js';

const two = (n) => String(n).padStart(2, '0');

export function backupName(when = new Date()) {
  const day = `${when.getFullYear()}-${two(when.getMonth() + 1)}-${two(when.getDate())}`;
  return `ampero-mini_${day}_${two(when.getHours())}-${two(when.getMinutes())}.kjubackup`;
}

export function exportName(label, name) {
  const cleaned = String(name ?? '').replace(/[^A-Za-z0-9]+/g, '-').replace(/^-+|-+$/g, '');
  return `${label}_${cleaned || 'preset'}.kjubackup`;
}

export async function chooseTarget(suggested) {
  if (DESKTOP) {
    try {
      const start = await bridge.invoke('suggest_backup_path', { name: suggested });
      const path = await bridge.saveDialog({ title: 'Save the file', path: start, filters: [{ name: 'KJU Ampero Mini backup', extensions: ['kjubackup'] }] });
      return path ? { path } : null;
    } catch (error) {
      toast(`Could not open the save window: ${error?.message ?? error}`, true);
      return null;
    }
  }
  if (typeof window.showSaveFilePicker === 'function') {
    try {
      const handle = await window.showSaveFilePicker({
        suggestedName: suggested,
        types: [{ description: 'KJU Ampero Mini backup', accept: { 'text/plain': ['.kjubackup'] } }],
      });
      return { handle };
    } catch (error) {
      if (error?.name === 'AbortError') return null;
    }
  }
  return { name: suggested };
}

export async function keepFile(target, text, what) {
  try {
    if (target.path) {
      const written = await bridge.invoke('save_backup_to', { path: target.path, text });
      toast(`${what} saved to ${written}`);
    } else if (target.handle) {
      const writable = await target.handle.createWritable();
      await writable.write(text);
      await writable.close();
      toast(`${what} saved as ${target.handle.name}`);
    } else {
      const url = URL.createObjectURL(new Blob([text], { type: 'text/plain' }));
      const link = Object.assign(document.createElement('a'), { href: url, download: target.name });
      document.body.append(link);
      link.click();
      link.remove();
      setTimeout(() => URL.revokeObjectURL(url), 30000);
      toast(`${what} downloaded as ${target.name}`);
    }
  } catch (error) {
    toast(`Could not save the file: ${error?.message ?? error}`, true);
  }
}
