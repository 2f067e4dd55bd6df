// Runs the screens in Debian's Chromium against the dev server and its
// simulated pedal. Nothing is downloaded: the browser is the one on PATH.
import { spawn, execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '..');
export const SITE = process.env.TONELOOM_SITE ?? join(root, 'build', 'site');
export const SIM = process.env.TONELOOM_SIM ?? join(root, 'build', 'sim', 'toneloom-sim');
export const ARTIFACTS = process.env.TONELOOM_E2E_ARTIFACTS ?? join(root, 'e2e', 'artifacts');
export const MODEL_LIST = process.env.TONELOOM_MODEL_LIST ?? join(root, 'sim', 'data', 'algorithm_50.xml');

// Headless Chromium in a container: no GPU, a small /dev/shm, no first-run
// questions, no background traffic (the network here is closed and the
// browser would keep trying). Playwright adds --no-sandbox itself when run as root.
const BROWSER_FLAGS = ['--headless=new', '--disable-gpu', '--disable-dev-shm-usage', '--no-first-run', '--no-default-browser-check',
  '--disable-background-networking', '--disable-component-update', '--disable-sync', '--disable-quic'];

// The dev server's command line for one simulated pedal. Port 0: it picks a
// free port and says which on its first line.
// Nothing is published for the tests unless a test says so: the package a
// build may have made beside them would otherwise show on the landing page.
const NO_DOWNLOADS = join(root, 'build', 'e2e-no-downloads');
export function simArgs({ kju = true, silent = false, latency = 0, model = MODEL_LIST, site = SITE, flags = [] }) {
  const args = ['--port', '0', '--site', site, '--model-list', model, '--kju', kju ? 'on' : 'off', ...flags];
  if (!flags.includes('--downloads')) {
    mkdirSync(NO_DOWNLOADS, { recursive: true });
    args.push('--downloads', NO_DOWNLOADS);
  }
  if (silent) args.push('--silent-from', '0');
  if (latency) args.push('--latency', String(latency));
  return args;
}

export async function startServer(options = {}) {
  const child = spawn(SIM, simArgs(options), { stdio: ['ignore', 'pipe', 'pipe'] });
  let said = '';
  const origin = await new Promise((done, fail) => {
    const timer = setTimeout(() => fail(new Error(`the dev server did not start: ${said}`)), 15000);
    const listen = (chunk) => {
      said += chunk;
      const found = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(said);
      if (found) {
        clearTimeout(timer);
        done(`http://127.0.0.1:${found[1]}`);
      }
    };
    child.stdout.on('data', listen);
    child.stderr.on('data', listen);
    child.once('exit', (code) => {
      clearTimeout(timer);
      fail(new Error(`the dev server stopped (${code}): ${said}`));
    });
  });
  return {
    origin,
    async stop() {
      if (child.exitCode !== null || child.signalCode !== null) return;
      const ended = new Promise((r) => child.once('exit', r));
      child.kill();
      await ended;
    },
  };
}

const chromiumPath = () => execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();

export async function startBrowser() {
  return chromium.launch({ executablePath: chromiumPath(), args: BROWSER_FLAGS });
}

// A browser with a profile of its own in `folder`, as a person's browser is
// (not a private window): what installing an app needs.
export async function startProfile(folder) {
  return chromium.launchPersistentContext(folder, {
    executablePath: chromiumPath(), args: BROWSER_FLAGS, viewport: { width: 1272, height: 830 },
  });
}

// TONELOOM_E2E_LINK=post runs the browser tests over the simulator's older
// link of one POST per frame (`?sim&link=post`) instead of its stream.
const POST_LINK = process.env.TONELOOM_E2E_LINK === 'post';
const withLink = (url) => {
  if (!POST_LINK || typeof url !== 'string' || !/[?&]sim\b/.test(url) || /[?&]link=/.test(url)) return url;
  const at = url.indexOf('#');
  return at < 0 ? `${url}&link=post` : `${url.slice(0, at)}&link=post${url.slice(at)}`;
};

// A page that records every address it loads and every script error.
export async function openPage(browser, origin) {
  const context = await browser.newContext({ viewport: { width: 1272, height: 830 } });
  const page = await context.newPage();
  const goto = page.goto.bind(page);
  page.goto = (url, options) => goto(withLink(url), options);
  page.loaded = [];
  page.errors = [];
  page.on('request', (request) => page.loaded.push(request.url()));
  page.on('pageerror', (error) => page.errors.push(error.message));
  page.origin = origin;
  return page;
}

// Every address the page loaded belongs to its own server.
export function foreignLoads(page) {
  return page.loaded.filter((url) => !url.startsWith(`${page.origin}/`) && !url.startsWith('data:'));
}

export async function keepScreenshot(page, name) {
  mkdirSync(ARTIFACTS, { recursive: true });
  // Transitions are run to their end, so a message is caught fully shown.
  await page.screenshot({ path: join(ARTIFACTS, `${name}.png`), animations: 'disabled' });
}

// Drops a file on the page as a person would drag one from the desktop.
export async function dropFile(page, name, bytes) {
  const transfer = await page.evaluateHandle(({ name, data }) => {
    const transfer = new DataTransfer();
    transfer.items.add(new File([Uint8Array.from(data)], name));
    return transfer;
  }, { name, data: [...bytes] });
  await page.dispatchEvent('body', 'dragover', { dataTransfer: transfer });
  await page.dispatchEvent('body', 'drop', { dataTransfer: transfer });
}

// Records, in order, each heading the gate shows and the editor's arrival.
export async function recordGate(page) {
  await page.addInitScript(() => {
    window.__gateSeen = [];
    const note = (text) => {
      if (window.__gateSeen.at(-1) !== text) window.__gateSeen.push(text);
    };
    new MutationObserver(() => {
      const area = document.getElementById('presets');
      if (!area) return;
      if (area.querySelector('#desk')) note('editor');
      else {
        const heading = area.querySelector('#gate h2');
        if (heading) note(heading.textContent);
      }
    }).observe(document, { childList: true, subtree: true });
  });
}

export const gateSeen = (page) => page.evaluate(() => window.__gateSeen);
export const statusText = (page) => page.locator('#status .status-text').textContent();

// The accessibility audit: axe-core run inside the page on what it shows now.
// Gives the violations of critical or serious impact, and two moderate
// rules kept as strictly (one main heading, everything in a landmark), each as
// "<rule>: <n> elements (<first target>)", so a failing assertion says where.
const AXE = join(root, 'node_modules', 'axe-core', 'axe.min.js');
const KEPT_RULES = ['page-has-heading-one', 'region'];
export async function audit(page, { include } = {}) {
  // Evaluated rather than added as a script element, so the page's
  // content-security policy does not stand in its way.
  if (!(await page.evaluate(() => Boolean(window.axe)))) await page.evaluate(readFileSync(AXE, 'utf8'));
  const violations = await page.evaluate(async ({ include, kept }) => {
    const found = await window.axe.run(include ?? document, { resultTypes: ['violations'] });
    return found.violations
      .filter((v) => v.impact === 'critical' || v.impact === 'serious' || kept.includes(v.id))
      .map((v) => `${v.id}: ${v.nodes.length} elements (${v.nodes[0]?.target?.join(' ') ?? ''})`);
  }, { include: include ?? null, kept: KEPT_RULES });
  return violations;
}

// Benchmarks print their figures; they never fail a run on a timing.
export function benchmark(name, figure, target = '') {
  console.log(`# benchmark ${name}: ${figure}${target ? ` (target ${target})` : ''}`);
}

// Median of a list of numbers.
export const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

// Watches the editor's conversation from inside the page: every command line
// the screens send lands in window.__lines and every event of the core in
// window.__events, in order.
export async function watchConversation(page) {
  await page.evaluate(async () => {
    const { session } = await import('./link/connection.js');
    window.__lines = [];
    window.__events = [];
    const command = session.command.bind(session);
    session.command = (line) => {
      window.__lines.push(line);
      command(line);
    };
    const receive = session.receive;
    session.receive = (event) => {
      window.__events.push(event);
      receive(event);
    };
  });
}

// Takes the command lines sent since the last call, with any value still
// waiting for its animation frame.
// What the simulated pedal's edit buffer holds, byte for byte, once the
// lines sent so far have reached it: the core reads the preset again only
// after every command queued before, so once that reading is in, they are.
// The editor opened straight onto the presets view against the simulated
// pedal, once the board shows all nine blocks and the block editor its
// block, with the conversation followed from then on (watchConversation).
export async function openBoard(browser, origin) {
  const page = await openPage(browser, origin);
  await page.goto(`${origin}/?sim&view=presets`);
  await page.locator('#chain .tile').nth(8).waitFor();
  await page.locator('#block-title').waitFor();
  await watchConversation(page);
  return page;
}

// Opens the model picker of the selected block and takes the first model
// the block does not hold, with the pointer.
export async function pickAnotherModel(page) {
  await page.locator('#change-model').click();
  await page.locator('#picker .model-card:not(.current)').first().click();
  await page.locator('#picker').waitFor({ state: 'hidden' });
}

export async function pedalHolds(page) {
  await pedalPreset(page);
  const response = await fetch(`${page.origin}/pedal/current`);
  return (await response.json()).record;
}

// Keys pressed one after another, as a player types them.
export const press = async (page, keys) => {
  for (const key of keys) await page.keyboard.press(key);
};

export const linesSent = (page) => page.evaluate(async () => {
  (await import('./model/edits.js')).flushEdits();
  return window.__lines.splice(0);
});

// The current preset as the simulated pedal now holds it. A frame that nobody
// asked for makes the core read the preset again once it has nothing else to
// do, so after every line sent before. The first reading that arrives may
// still be one a command asked for earlier (a model change reads the preset
// itself), so the answer is the reading after the next such frame.
export function pedalPreset(page) {
  return page.evaluate(async () => {
    const { core, session } = await import('./link/connection.js');
    const { flushEdits } = await import('./model/edits.js');
    const pause = (ms) => new Promise((r) => setTimeout(r, ms));
    const reading = async () => {
      const from = window.__events.length;
      core.midiIn(Uint8Array.of(0xf0, 0x21, 0x25, 0x7f, 0x4d, 0x50, 0x2d, 0x32, 0x12, 0, 0, 0, 0, 0xf7));
      session.pump();
      for (let waited = 0; waited < 10000; waited += 20) {
        const event = window.__events.slice(from).find((e) => e.type === 'current');
        if (event) return event.preset;
        await pause(20);
      }
      throw new Error('the pedal did not report its current preset');
    };
    flushEdits();
    await reading();
    return reading();
  });
}

// Assembles the screens into a fresh site folder as the build does, with the
// build's switches given here (`filesEnabled`: uploads to the pedal offered);
// the core module comes from the built site. Gives the folder.
export function assembleSite({ filesEnabled = false } = {}) {
  const site = mkdtempSync(join(tmpdir(), 'toneloom-site-'));
  execFileSync(process.env.CMAKE ?? 'cmake', [`-DSRC=${join(root, 'screens')}`, `-DDST=${site}`, `-DWASM=${join(SITE, 'core.wasm')}`,
    `-DPEDAL_WASM=${join(SITE, 'pedal.wasm')}`, `-DPEDAL_MODELS=${join(SITE, 'pedal_models.xml')}`,
    `-DFILES_ENABLED=${filesEnabled ? 'ON' : 'OFF'}`, '-P', join(root, 'cmake', 'assemble_site.cmake')]);
  return site;
}

// The content-security-policy violations a page reports, recorded from
// before its own scripts run: call watchPolicy before page.goto, then read
// them with policyViolations.
export async function watchPolicy(page) {
  await page.addInitScript(() => {
    window.__policyViolations = [];
    document.addEventListener('securitypolicyviolation', (event) => {
      window.__policyViolations.push(`${event.effectiveDirective}: ${event.blockedURI || 'inline'}`);
    });
  });
}

export const policyViolations = (page) => page.evaluate(() => window.__policyViolations ?? []);

// Records, inside the page, every command line given to the core (its first
// line, with the length of any body), every event the core gave the screens
// and the numbers of frames it sent and was given. Call once the page's
// modules are loaded.
export async function watchCore(page) {
  await page.evaluate(async () => {
    const { core, session } = await import('/link/connection.js');
    // trace: the time of each frame sent (+1) and given (-1), in order.
    const seen = { lines: [], events: [], framesOut: 0, framesIn: 0, trace: [] };
    window.__core = seen;
    const command = core.command.bind(core);
    core.command = (line) => {
      const [head, ...body] = line.split('\n');
      seen.lines.push(body.length ? `${head} +${body.join('\n').length}` : head);
      command(line);
    };
    const takeMidi = core.takeMidi.bind(core);
    core.takeMidi = () => {
      const frames = takeMidi();
      seen.framesOut += frames.length;
      for (let i = 0; i < frames.length; i += 1) seen.trace.push(performance.now(), 1);
      return frames;
    };
    const midiIn = core.midiIn.bind(core);
    core.midiIn = (frame) => {
      seen.framesIn += 1;
      seen.trace.push(performance.now(), -1);
      midiIn(frame);
    };
    const receive = session.receive;
    session.receive = (event) => {
      seen.events.push(event);
      receive(event);
    };
  });
}

// The command lines given to the core since the last call (watchCore), a
// body shown as its length.
export const coreLines = (page) => page.evaluate(() => window.__core.lines.splice(0));

// Waits for an event of the core that `match` (given the event and `arg`)
// accepts, counting only events after the `from`-th. The events are fetched
// from the page and judged here: the page's policy allows no eval().
export async function eventAfter(page, from, match, arg = null, timeout = 15000) {
  const end = Date.now() + timeout;
  let seen = from;
  for (;;) {
    const events = await page.evaluate((at) => window.__core.events.slice(at), seen);
    const found = events.find((event) => match(event, arg));
    if (found) return found;
    seen += events.length;
    if (Date.now() > end) {
      const last = await page.evaluate(() => window.__core.events.slice(-3));
      throw new Error(`no event the test waits for came within ${timeout} ms; the last were ${JSON.stringify(last).slice(0, 600)}`);
    }
    await new Promise((resolve) => setTimeout(resolve, 25));
  }
}
export const eventCount = (page) => page.evaluate(() => window.__core.events.length);

// From a trace of watchCore: the mean time from a frame sent to the next
// frame given (the link and the pedal), and from a frame given to the next
// frame sent (the core, the page and their timers).
export async function frameTimes(page, from = 0) {
  const trace = await page.evaluate((from) => window.__core.trace.slice(from), from);
  let away = 0;
  let trips = 0;
  let turn = 0;
  let turns = 0;
  for (let i = 2; i < trace.length; i += 2) {
    const [before, was, now, is] = [trace[i - 2], trace[i - 1], trace[i], trace[i + 1]];
    if (was === 1 && is === -1) {
      away += now - before;
      trips += 1;
    } else if (was === -1 && is === 1) {
      turn += now - before;
      turns += 1;
    }
  }
  return { link: trips ? away / trips : 0, turnaround: turns ? turn / turns : 0, length: trace.length };
}

// The browser a test file drives and the dev servers it starts; the test
// runner's `after` closes them all once the file's tests are done.
export async function testRig(after) {
  const browser = await startBrowser();
  const servers = [];
  after(async () => {
    await browser.close();
    await Promise.all(servers.map((s) => s.stop()));
  });
  const server = async (options) => {
    const started = await startServer(options);
    servers.push(started);
    return started;
  };
  return { browser, server };
}

// The site for a web host, as the packaging script publishes it, in a fresh
// folder under `work`, with a stand-in for the Linux package. Gives the folder.
// `site`: the built site to publish, the build's own by default.
export function publishSite(work, { version = '0.1.0', site = SITE } = {}) {
  const published = join(work, 'site');
  const deb = join(work, `toneloom_${version}_amd64.deb`);
  writeFileSync(deb, 'a stand-in for the package\n');
  execFileSync(process.env.CMAKE ?? 'cmake', [`-DSITE=${site}`, `-DDST=${published}`, `-DDEB=${deb}`, `-DVERSION=${version}`,
    '-P', join(root, 'cmake', 'publish_site.cmake')]);
  return published;
}

// Python's own static file server on a free port of the loopback address, as
// a web host serves the published site: no headers of ours.
export async function staticServer(folder) {
  const child = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', folder],
    { stdio: ['ignore', 'pipe', 'pipe'] });
  let said = '';
  const origin = await new Promise((done, fail) => {
    const timer = setTimeout(() => fail(new Error(`the static server did not start: ${said}`)), 15000);
    const listen = (chunk) => {
      said += chunk;
      const found = /port (\d+)/.exec(said);
      if (found) {
        clearTimeout(timer);
        done(`http://127.0.0.1:${found[1]}`);
      }
    };
    child.stdout.on('data', listen);
    child.stderr.on('data', listen);
  });
  return {
    origin,
    async stop() {
      if (child.exitCode !== null) return;
      const ended = new Promise((r) => child.once('exit', r));
      child.kill();
      await ended;
    },
  };
}

// The browser's save window, stood in for: it answers with a file handle
// whose writes are kept in the page (window.__saving.files), or backs out
// when told to.
export function standInSaveWindow(page) {
  return page.addInitScript(() => {
    window.__saving = { asked: [], files: [], backOut: false };
    window.showSaveFilePicker = async ({ suggestedName }) => {
      window.__saving.asked.push(suggestedName);
      if (window.__saving.backOut) throw new DOMException('The user aborted a request.', 'AbortError');
      const chunks = [];
      return {
        name: suggestedName,
        createWritable: async () => ({
          write: async (text) => { chunks.push(text); },
          close: async () => { window.__saving.files.push({ name: suggestedName, text: chunks.join('') }); },
        }),
      };
    };
  });
}

// Waits until `fn`, evaluated in the page (it may be async), gives a truthy
// value; gives that value. Polled from here, so a promise is awaited and a
// page that loads itself again is asked anew.
export async function until(page, fn, arg = null, timeout = 30000) {
  const end = Date.now() + timeout;
  for (;;) {
    const value = await page.evaluate(fn, arg).catch(() => null);
    if (value) return value;
    if (Date.now() > end) throw new Error(`the page did not come to what the test waits for within ${timeout} ms`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}
