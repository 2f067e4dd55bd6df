// Drives the shell from inside the page and reports what it saw through the
// test program's "report" command.
const shell = window.toneloomShell;
const results = {};
const FRAME = [0xF0, 0x21, 0x25, 0x7F, 0x4D, 0x50, 0x2D, 0x32, 0x12, 0, 0, 5, 0, 0, 5, 0xF7];

const show = (name, ok) => {
  const item = document.createElement('li');
  item.className = ok ? 'ok' : 'bad';
  item.textContent = name;
  document.getElementById('checks').append(item);
};

async function failureOf(promise) {
  try {
    await promise;
    return null;
  } catch (e) {
    return { message: e.message, text: String(e) };
  }
}

async function run() {
  results.bridge = typeof shell === 'object' && ['invoke', 'listen', 'saveDialog'].every((k) => typeof shell[k] === 'function');
  show('bridge present', results.bridge);
  results.inlineRan = window.inlineRan === true;
  results.violations = window.violations;
  show('inline script refused', !results.inlineRan);
  try {
    // eslint-disable-next-line no-eval
    results.evalRan = eval('1 + 1') === 2;
  } catch (e) {
    results.evalRan = false;
  }

  const wasm = await fetch('core.wasm');
  results.wasmType = wasm.headers.get('content-type');
  const { instance } = await WebAssembly.instantiate(await wasm.arrayBuffer(), {});
  instance.exports._initialize();
  results.wasmExports = Object.keys(instance.exports);
  show('core.wasm instantiated', true);

  const page = await fetch('no/such/file.txt');
  results.unknownPath = (await page.text()).includes('Toneloom window test');
  results.policy = page.headers.get('content-security-policy');

  results.network = await fetch('https://example.org/').then(() => 'reached', () => 'blocked');

  results.suggested = await shell.invoke('suggest_backup_path', { name: 'P01-1_Clean.kjubackup' });
  results.refusal = await failureOf(shell.invoke('suggest_backup_path', { name: 'P01-1.KJUBACKUP' }));
  results.missing = await failureOf(shell.invoke('suggest_backup_path'));
  results.unknown = await failureOf(shell.invoke('no_such_command', {}));
  results.notOpen = await failureOf(shell.invoke('midi_send', { bytes: FRAME }));
  show('commands answer', typeof results.suggested === 'string');

  const arrived = new Promise((resolve) => {
    const stop = shell.listen('midi-in', (event) => {
      stop();
      resolve(event);
    });
  });
  let late = 0;
  shell.listen('midi-in', () => { late += 1; });
  results.opened = await shell.invoke('midi_open');
  results.sent = await shell.invoke('midi_send', { bytes: FRAME });
  const event = await arrived;
  results.midiIn = event.payload;
  results.midiEvent = event.event;
  await shell.invoke('midi_send', { bytes: FRAME });
  await new Promise((resolve) => setTimeout(resolve, 300));
  results.heardByTheOtherListener = late;
  results.closed = await shell.invoke('midi_close');
  show('midi-in reached the page', JSON.stringify(results.midiIn) === JSON.stringify(FRAME));

  // The save dialog: the test program chooses once and backs out once.
  const options = {
    title: 'Save the file',
    defaultPath: results.suggested,
    filters: [{ name: 'KJU Ampero Mini backup', extensions: ['kjubackup'] }],
  };
  results.chosen = await shell.saveDialog(options);
  results.backedOut = await shell.saveDialog(options);
  show('save dialog answers', typeof results.chosen === 'string' && results.backedOut === null);
}

run().catch((e) => { results.error = String(e && e.stack || e); })
  .finally(() => setTimeout(() => shell.invoke('report', results), 200));
