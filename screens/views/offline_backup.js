// "Open a backup without the pedal": a chosen backup file put into the
// virtual pedal by the restore job (every preset, its scenes too), then the
// editor on it. Its backups are offered as the same file, edited. Never
// offered beside a real pedal linked in the same tab.
import { $, h } from '../controls/dom.js';
import { S } from '../model/state.js';
import { toast } from '../controls/dialogs.js';
import { core, connect, WATCH } from '../link/connection.js';
import { backupName } from '../controls/files.js';
import { NAMING, OFFERS, startRestore } from './backup.js';
import { go, tab } from './frame.js';
import { VIRTUAL, backupOrigin, resetVirtual, setBackupOrigin } from '../link/virtual.js';
import { sayOwnList, switchTo, virtualOffered } from './virtual_view.js';

// "rig.kjubackup" -> "rig_edited.kjubackup"; an edited file stays one.
export function editedName(file) {
  const base = String(file).replace(/\.kjubackup$/i, '').replace(/_edited$/, '');
  return `${base || 'backup'}_edited.kjubackup`;
}

NAMING.backup = (date) => {
  const origin = VIRTUAL.on ? backupOrigin() : null;
  return origin ? editedName(origin) : backupName(date);
};

// The next event of the core that `match` takes.
function nextEvent(match) {
  return new Promise((resolve) => {
    const watcher = (event) => {
      if (!match(event)) return;
      WATCH.events.splice(WATCH.events.indexOf(watcher), 1);
      resolve(event);
    };
    WATCH.events.push(watcher);
  });
}

export async function openBackupOffline(file) {
  if (!virtualOffered()) return;
  let text;
  let info;
  try {
    text = await file.text();
    info = core.backupInfo(text);
  } catch (error) {
    toast(`Could not read ${file.name}: ${error?.message ?? error}`, true);
    return;
  }
  const presets = Array.isArray(info?.presets) ? info.presets : [];
  if (info?.error || presets.length === 0) {
    toast(info?.error ?? 'This file has no presets', true);
    return;
  }
  if (!VIRTUAL.on) await switchTo(true);
  await resetVirtual();
  setBackupOrigin(file.name);
  sayOwnList();
  const connected = nextEvent((e) => e.type === 'connected' || e.type === 'disconnected');
  go('app');
  tab('backup');
  if (!S.linked && !S.connecting) await connect();
  if ((await connected).type !== 'connected') return;
  const loaded = { file: file.name, text, presets, ticked: presets.map((p) => p.patch), note: null };
  S.loaded = loaded;
  const done = nextEvent((e) => e.type === 'done');
  startRestore(loaded, [...loaded.ticked]);
  const end = await done;
  if (end.ok !== false) tab('presets');
}

export function chooseOfflineBackup() {
  chooser().click();
}

function chooser() {
  let input = $('#choose-offline-backup');
  if (!input) {
    input = h('input', { type: 'file', id: 'choose-offline-backup', accept: '.kjubackup', hidden: true, 'aria-label': 'Backup file to open without the pedal' });
    input.addEventListener('change', () => {
      const [file] = input.files;
      input.value = '';
      if (file) openBackupOffline(file);
    });
    document.body.append(input);
  }
  return input;
}

// On the Backup view, beside choosing a file to import into the pedal.
OFFERS.offline = () => (virtualOffered() && !S.progress ? h('button', {
  type: 'button', class: 'btn outline', id: 'open-backup-offline-here', text: 'Open a backup without the pedal',
  onclick: chooseOfflineBackup,
}) : null);
