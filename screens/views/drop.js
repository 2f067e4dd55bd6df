// Files dropped anywhere on the window, or chosen from the gate.
import { toast } from '../controls/dialogs.js';
import { useCatalog } from '../link/catalog.js';
import { openBackup } from './backup.js';
import { FILES_ENABLED } from '../switches.js';

// The IRs and captures view registers here: `files` is offered every file
// that is neither a model list nor a backup, and answers whether it took it.
export const TAKERS = { files: null };

// Set when the site is built (switches.js); off in the site that ships.
export { FILES_ENABLED };

export const DROP_ADVICE = FILES_ENABLED
  ? 'Drop a .wav (an IR), a .nam, a .kjubackup or algorithm_50.xml'
  : 'Drop a .kjubackup or algorithm_50.xml';

export async function dropped(file) {
  if (!file) return;
  const name = file.name.toLowerCase();
  if (name.endsWith('.xml')) {
    const bytes = new Uint8Array(await file.arrayBuffer());
    if (useCatalog(bytes, true)) toast('Effect list loaded');
    else toast('This file has no Ampero Mini effect list', true);
    return;
  }
  if (name.endsWith('.kjubackup')) {
    await openBackup(file);
    return;
  }
  if (TAKERS.files && (await TAKERS.files(file))) return;
  toast(DROP_ADVICE, true);
}
