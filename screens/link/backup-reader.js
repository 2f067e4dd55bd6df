// Reading a chosen backup: what the core finds in it and, when it refuses the
// file, what can be saved of it. Files over a megabyte are read by a worker
// with a core of its own, so a large file never holds the page up; where no
// worker can start (a page without them), the page reads it itself.
import { salvage } from '../model/salvage.js';

export const LARGE_BACKUP = 1 << 20;

// { info, saved }: the core's summary, and the salvage when it refused the text.
export function readBackupText(text, read) {
  const info = read(text);
  return { info, saved: info?.error ? salvage(text, read, info) : null };
}

// The same reading in a worker; rejects when the worker cannot run.
export function readInWorker(text, coreUrl) {
  return new Promise((resolve, reject) => {
    let worker;
    try {
      worker = new Worker(new URL('./backup-worker.js', import.meta.url), { type: 'module' });
    } catch (error) {
      reject(error);
      return;
    }
    const finish = (settle, value) => {
      worker.terminate();
      settle(value);
    };
    worker.onmessage = ({ data }) => (data?.failure ? finish(reject, new Error(data.failure)) : finish(resolve, data));
    worker.onerror = (event) => {
      event.preventDefault?.();
      finish(reject, new Error(event.message || 'the backup reader did not start'));
    };
    worker.postMessage({ text, coreUrl });
  });
}

// "9.3 MB", "640 KB": a file's size as the progress line says it.
export function sizeText(bytes) {
  return bytes >= 1 << 20 ? `${(bytes / (1 << 20)).toFixed(1)} MB` : `${Math.max(1, Math.round(bytes / 1024))} KB`;
}
