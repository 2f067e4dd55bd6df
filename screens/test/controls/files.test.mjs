import { test } from 'node:test';
import assert from 'node:assert/strict';
import { backupName, exportName, backupWhat, chooseTarget, keepFile, keepExport, writeBackup } from '../../controls/files.js';

test('a backup is named by the local date and time, two digits each', () => {
  assert.equal(backupName(new Date(2025, 2, 7, 9, 5)), 'ampero-mini_2025-03-07_09-05.kjubackup');
  assert.equal(backupName(new Date(2024, 11, 31, 23, 59)), 'ampero-mini_2024-12-31_23-59.kjubackup');
  assert.equal(backupName(new Date(2026, 0, 1, 0, 0)), 'ampero-mini_2026-01-01_00-00.kjubackup');
});

test('an exported preset is named by its label and a safe form of its name', () => {
  const cases = [
    ['P01-2', 'Clean Tone!', 'P01-2_Clean-Tone.kjubackup'],
    ['F12-3', '!!! ***', 'F12-3_preset.kjubackup'],
    ['F12-3', '', 'F12-3_preset.kjubackup'],
    ['P33-3', '  Lead -- Solo  ', 'P33-3_Lead-Solo.kjubackup'],
    ['P02-1', 'Crème brûlée', 'P02-1_Cr-me-br-l-e.kjubackup'],
    ['P02-1', '../../etc/passwd', 'P02-1_etc-passwd.kjubackup'],
    ['P02-1', '<img src=x onerror=alert(1)>', 'P02-1_img-src-x-onerror-alert-1.kjubackup'],
  ];
  for (const [label, name, file] of cases) assert.equal(exportName(label, name), file);
});

test('a backup is told by its count, and its scenes only when it has any', () => {
  assert.equal(backupWhat({ presets: 99, scenes: 0 }), '99 user presets');
  assert.equal(backupWhat({ presets: 99, scenes: 12 }), '99 user presets (12 with scenes)');
});

// Stands in for the page's ways of saving and records what they were given.
function stand({ shell = null, picker = null } = {}) {
  const seen = { toasts: [], downloads: [], calls: [] };
  const saving = {
    desktop: () => shell,
    picker: () => picker,
    download: (name, text) => seen.downloads.push([name, text]),
    toast: (message, error = false) => seen.toasts.push([message, error]),
  };
  return { saving, seen };
}

function desktopShell(seen, { chosen = '/home/me/Documents/x.kjubackup', fail = null } = {}) {
  return {
    async invoke(name, args) {
      seen.calls.push([name, args]);
      if (fail === name) throw new Error('the shell said no');
      if (name === 'suggest_backup_path') return `/home/me/Documents/${args.name}`;
      if (name === 'save_backup_to') return args.path;
      throw new Error(`unknown ${name}`);
    },
    async saveDialog(options) {
      seen.calls.push(['save', options]);
      if (fail === 'save') throw new Error('no dialog');
      return chosen;
    },
  };
}

test('in the desktop shell the save window starts at the suggested path and its choice is the target', async () => {
  const { saving, seen } = stand();
  saving.desktop = () => desktopShell(seen);
  const target = await chooseTarget('P01-1_Clean.kjubackup', saving);
  assert.deepEqual(target, { path: '/home/me/Documents/x.kjubackup' });
  assert.deepEqual(seen.calls, [
    ['suggest_backup_path', { name: 'P01-1_Clean.kjubackup' }],
    ['save', {
      title: 'Save the file',
      defaultPath: '/home/me/Documents/P01-1_Clean.kjubackup',
      filters: [{ name: 'KJU Ampero Mini backup', extensions: ['kjubackup'] }],
    }],
  ]);
  await keepFile(target, 'TEXT', 'P01-1 Clean', saving);
  assert.deepEqual(seen.calls.at(-1), ['save_backup_to', { path: '/home/me/Documents/x.kjubackup', text: 'TEXT' }]);
  assert.deepEqual(seen.toasts, [['P01-1 Clean saved to /home/me/Documents/x.kjubackup', false]]);
});

test('in the desktop shell backing out gives nothing and says nothing; a failing window says why', async () => {
  for (const [options, toasts] of [
    [{ chosen: null }, []],
    [{ fail: 'save' }, [['Could not open the save window: no dialog', true]]],
    [{ fail: 'suggest_backup_path' }, [['Could not open the save window: the shell said no', true]]],
  ]) {
    const { saving, seen } = stand();
    saving.desktop = () => desktopShell(seen, options);
    assert.equal(await chooseTarget('a.kjubackup', saving), null);
    assert.deepEqual(seen.toasts, toasts);
  }
});

test('a browser save window gives a handle; backing out gives nothing; any other failure downloads', async () => {
  const written = [];
  const handle = {
    name: 'mine.kjubackup',
    async createWritable() {
      return { write: async (text) => written.push(text), close: async () => written.push('closed') };
    },
  };
  let asked = null;
  const { saving, seen } = stand({ picker: async (options) => { asked = options; return handle; } });
  const target = await chooseTarget('P01-2_Clean-Tone.kjubackup', saving);
  assert.equal(target.handle, handle);
  assert.deepEqual(asked, {
    suggestedName: 'P01-2_Clean-Tone.kjubackup',
    types: [{ description: 'KJU Ampero Mini backup', accept: { 'text/plain': ['.kjubackup'] } }],
  });
  await keepFile(target, 'THE TEXT', 'P01-2 Clean Tone!', saving);
  assert.deepEqual(written, ['THE TEXT', 'closed']);
  assert.deepEqual(seen.toasts, [['P01-2 Clean Tone! saved as mine.kjubackup', false]]);

  const abort = Object.assign(new Error('The user aborted a request.'), { name: 'AbortError' });
  const backedOut = stand({ picker: async () => { throw abort; } });
  assert.equal(await chooseTarget('x.kjubackup', backedOut.saving), null);

  const refused = Object.assign(new Error('Must be handling a user gesture'), { name: 'SecurityError' });
  const fallen = stand({ picker: async () => { throw refused; } });
  assert.deepEqual(await chooseTarget('x.kjubackup', fallen.saving), { name: 'x.kjubackup' });
});

test('without a save window the file is downloaded and the message says so; a failing write is an error', async () => {
  const { saving, seen } = stand();
  const target = await chooseTarget('ampero-mini_2025-03-07_09-05.kjubackup', saving);
  assert.deepEqual(target, { name: 'ampero-mini_2025-03-07_09-05.kjubackup' });
  await keepFile(target, 'BACKUP', '99 user presets', saving);
  assert.deepEqual(seen.downloads, [['ampero-mini_2025-03-07_09-05.kjubackup', 'BACKUP']]);
  assert.deepEqual(seen.toasts, [['99 user presets downloaded as ampero-mini_2025-03-07_09-05.kjubackup', false]]);

  const broken = stand();
  const handle = { name: 'x', createWritable: async () => { throw new Error('the disk is full'); } };
  await keepFile({ handle }, 'T', 'P01-1 A', broken.saving);
  assert.deepEqual(broken.seen.toasts, [['Could not save the file: the disk is full', true]]);
});

test('an export or a backup nobody chose a place for downloads under its usual name', async () => {
  const { saving, seen } = stand();
  await keepExport(null, { label: 'F12-3', name: '***', text: 'ONE' }, saving);
  await writeBackup(null, { presets: 99, scenes: 3, text: 'ALL' }, saving);
  assert.equal(seen.downloads[0][0], 'F12-3_preset.kjubackup');
  assert.equal(seen.downloads[0][1], 'ONE');
  assert.match(seen.downloads[1][0], /^ampero-mini_\d{4}-\d\d-\d\d_\d\d-\d\d\.kjubackup$/);
  assert.deepEqual(seen.toasts.map(([m]) => m.replace(/ampero-mini_.*/, 'NAME')), [
    'F12-3 *** downloaded as F12-3_preset.kjubackup',
    '99 user presets (3 with scenes) downloaded as NAME',
  ]);
});
