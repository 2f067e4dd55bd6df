// The worker that reads large backups: one message in (the text and where
// the core module is), one answer out ({ info, saved } or { failure }).
import { Core } from './core.js';
import { readBackupText } from './backup-reader.js';

let core = null;

self.onmessage = async ({ data }) => {
  try {
    if (!core) {
      core = new Core();
      await core.load(data.coreUrl);
    }
    self.postMessage(readBackupText(data.text, (text) => core.backupInfo(text)));
  } catch (error) {
    self.postMessage({ failure: String(error?.message ?? error) });
  }
};
