// The virtual pedal's own thread: pedal.wasm answering the editor's frames,
// with its memory kept in the browser (IndexedDB) across visits. The page
// sends { type: 'open', wasm } once, then { type: 'frame', bytes } for every
// frame and { type: 'reset' } to start the pedal afresh; the worker answers
// 'ready' or 'failed', 'frames' with the pedal's frames as they leave, and
// 'reset' when done.
import { PedalModule } from './pedal_module.js';
import { keptMemory, keepMemory, forgetMemory } from './pedal_store.js';

const pedal = new PedalModule();
let opened = false;
let timer = null;
let keepTimer = null;
let kept = null;  // the memory as last written
let keeping = Promise.resolve();

// The pedal's clock is this thread's: the frames' times only need to be in
// order, and the page's clock is not shared with a worker.
const now = () => performance.now();

function deliver() {
  clearTimeout(timer);
  timer = null;
  const frames = pedal.takeDue(now());
  if (frames.length > 0) postMessage({ type: 'frames', frames });
  const due = pedal.nextDue();
  if (due !== null) timer = setTimeout(deliver, Math.max(0, due - now()));
}

const same = (a, b) => a !== null && b !== null && a.length === b.length && a.every((x, k) => x === b[k]);

// A while after the editor last spoke, the memory is written when it changed:
// a preset read is not held up by writes, and a save is kept well before a
// player could reload the page.
function keepSoon() {
  clearTimeout(keepTimer);
  keepTimer = setTimeout(() => {
    keeping = keeping.then(keep);
  }, 60);
}

async function keep() {
  const memory = pedal.dump();
  if (same(memory, kept)) return;
  kept = memory;
  try {
    await keepMemory(memory);
  } catch {
    // A browser that refuses storage still has the pedal for this visit.
  }
}

async function open(wasm) {
  const response = await fetch(wasm);
  if (!response.ok) throw new Error(`pedal.wasm could not be loaded (${response.status})`);
  await pedal.instantiate(await response.arrayBuffer());
  let memory = null;
  try {
    memory = await keptMemory();
  } catch {
    memory = null;
  }
  if (memory && pedal.load(memory)) kept = memory;
  opened = true;
}

onmessage = async ({ data }) => {
  if (data?.type === 'open') {
    try {
      if (!opened) await open(data.wasm);
      postMessage({ type: 'ready' });
    } catch (error) {
      postMessage({ type: 'failed', why: String(error?.message ?? error) });
    }
  } else if (!opened) {
    // Nothing to answer with yet.
  } else if (data?.type === 'frame') {
    pedal.receive(data.bytes, now());
    deliver();
    keepSoon();
  } else if (data?.type === 'reset') {
    clearTimeout(keepTimer);
    clearTimeout(timer);
    timer = null;
    await keeping;
    pedal.reset();
    kept = null;
    try {
      await forgetMemory();
    } catch {
      // Nothing was kept, or storage is refused: the pedal is fresh all the same.
    }
    postMessage({ type: 'reset' });
  }
};
