// How long a large damaged backup takes to read: the core's summary and the
// salvage of what is sound, on one thread as the page's main task would run
// them. Files of 3,000 and 10,000 preset lines (a backup holds 99 slots, so
// every line after the 99th repeats a slot and reads as damaged).
//   node bench/backup_bench.mjs build/wasm/core.wasm
import { readFile } from 'node:fs/promises';
import { performance } from 'node:perf_hooks';
import { Core } from '../screens/link/core.js';
import { readBackupText } from '../screens/link/backup-reader.js';

const core = new Core();
await core.instantiate(await readFile(process.argv[2] ?? 'build/wasm/core.wasm'));

function record(patch) {
  const bytes = new Uint8Array(459);
  bytes[0] = 1;
  bytes[1] = patch % 99;
  for (let i = 2; i < 459; i += 1) bytes[i] = (i * 7 + patch) & 0x7f;
  return [...bytes].map((b) => b.toString(16).padStart(2, '0')).join('');
}

for (const count of [3000, 10000]) {
  const lines = ['KJU-AMPERO-MINI-BACKUP 1'];
  for (let i = 0; i < count; i += 1) lines.push(`preset ${record(i)}`);
  lines.push(`end ${count}`, '');
  const text = lines.join('\n');
  let readings = 0;
  const started = performance.now();
  const { saved } = readBackupText(text, (t) => {
    readings += 1;
    return core.backupInfo(t);
  });
  const took = performance.now() - started;
  console.log(`backup of ${String(count).padStart(5)} preset lines (${(text.length / 1e6).toFixed(1)} MB): ${took.toFixed(0).padStart(5)} ms, ` +
    `${readings} readings, ${saved?.info.presets.length ?? 0} presets offered (target under 2000 ms of main-task time)`);
}
