import { test } from 'node:test';
import assert from 'node:assert/strict';
import { Session, planWake, spacingTimer, timerLength, waitFrom } from '../../link/session.js';

test('a visible page waits whole milliseconds with a timer and only the fraction by posting; a hidden one posts up to 12 ms', () => {
  const cases = [
    [-1, 'none', 'none'], [Number.NaN, 'none', 'none'], [0, 'post', 'post'], [0.99, 'post', 'post'], [1, 'timer', 'post'],
    [4.7, 'timer', 'post'], [12, 'timer', 'post'], [12.5, 'timer', 'timer'], [13, 'timer', 'timer'], [8000, 'timer', 'timer'],
  ];
  for (const [wake, visible, hidden] of cases) {
    assert.equal(planWake(wake), visible, `visible ${wake}`);
    assert.equal(planWake(wake, false), hidden, `hidden ${wake}`);
  }
});

test('the core\'s wait runs from the whole millisecond it read, so it ends that much sooner from now', () => {
  const cases = [
    [5, 42, 5], [5, 42.25, 4.75], [4, 42.999, 3.001], [0, 42.5, 0], [0.5, 10.75, 0], [-1, 42.5, -1], [Number.NaN, 3.5, Number.NaN],
  ];
  for (const [wake, now, wait] of cases) assert.ok(Object.is(waitFrom(wake, now), wait) || Math.abs(waitFrom(wake, now) - wait) < 1e-9, `${wake} at ${now}`);
});

test('a timer for the spacing runs its whole milliseconds; a longer wait is rounded up and never posted after', () => {
  for (const [wake, ms] of [[0.5, 0], [4.7, 4], [12, 12], [12.4, 13], [99.1, 100], [100, 100]]) assert.equal(timerLength(wake), ms, `${wake}`);
});

test('the timer after a frame ends past the spacing, unless the frame went more than half a millisecond past the core\'s millisecond', () => {
  for (const [sentAt, ms] of [[40, 5], [40.1, 5], [40.5, 5], [40.6, 4], [40.99, 4]]) assert.equal(spacingTimer(sentAt), ms, `${sentAt}`);
});

// A core that records what the loop does with it and answers from scripts.
function fakeCore() {
  const core = {
    log: [], wake: -1, frames: [], events: [],
    reset() { core.log.push('reset'); },
    command(line) { core.log.push(`command ${line}`); },
    midiIn(frame) { core.log.push(`in ${[...frame]}`); },
    poll(now) { core.log.push(`poll ${now}`); return core.wake; },
    takeMidi() { const f = core.frames; core.frames = []; return f; },
    takeEvents() { const e = core.events; core.events = []; return e; },
  };
  return core;
}

function fakeTimers() {
  const timers = { set: [], cleared: [], posts: [] };
  return Object.assign(timers, {
    api: {
      set: (run, ms) => { timers.set.push({ run, ms }); return timers.set.length; },
      clear: (id) => timers.cleared.push(id),
      post: (run) => timers.posts.push(run),
      visible: () => timers.visible,
    },
    visible: true,
  });
}

function setup({ open } = {}) {
  const core = fakeCore();
  const timers = fakeTimers();
  const received = [];
  const sent = [];
  const links = [];
  const clock = { now: 42.6 };
  const openLink = open ?? (async (callbacks) => {
    const link = { callbacks, closed: 0, send: (f) => sent.push([...f]), close() { link.closed++; }, now: () => clock.now };
    links.push(link);
    return link;
  });
  const session = new Session((event) => received.push(event), { core, openLink, monotonic: () => 7, timers: timers.api });
  return { core, timers, received, sent, links, session, clock };
}

test('connect resets the core, opens the link, starts the conversation and schedules by the core\'s wake', async () => {
  const { core, timers, sent, links, session } = setup();
  core.wake = 13;
  core.frames = [Uint8Array.of(0xf0, 1, 0xf7), Uint8Array.of(0xf0, 2, 0xf7)];
  await session.connect();
  assert.deepEqual(core.log, ['reset', 'command connect', 'poll 42.6']);
  assert.deepEqual(sent, [[0xf0, 1, 0xf7], [0xf0, 2, 0xf7]]);
  assert.equal(timers.set.length, 1);
  assert.equal(timers.set[0].ms, 4, 'frames went at 42.6: woken just before 47, when the spacing has passed, not after the core\'s 13 ms');
  core.wake = 5;
  timers.set[0].run();
  assert.equal(timers.set.length, 2);
  assert.equal(timers.set[1].ms, 4, 'the whole milliseconds; the rest is posted once the timer ran');
  core.wake = 1.5;
  timers.set[1].run();
  assert.equal(timers.posts.length, 1);
  core.wake = 0;
  links[0].callbacks.onFrame(Uint8Array.of(0xf0, 9, 0xf7));
  assert.equal(timers.posts.length, 1, 'one posted wake-up at a time');
  timers.posts[0]();
  assert.equal(timers.posts.length, 2, 'a new one once the first arrived');
  assert.deepEqual(core.log.slice(3), ['poll 42.6', 'poll 42.6', 'in 240,9,247', 'poll 42.6', 'poll 42.6']);
  // A hidden page's timers are stretched: short waits are posted there.
  timers.visible = false;
  core.wake = 12;
  timers.posts[1]();
  assert.equal(timers.set.length, 2, 'no timer for a hidden page\'s 12 ms');
  assert.equal(timers.posts.length, 3);
});

test('after a frame went, one timer waits out the spacing; the answer keeps it unless the core wants to be woken sooner', async () => {
  const { core, timers, links, session, clock } = setup();
  core.wake = 2000;
  core.frames = [Uint8Array.of(0xf0, 1, 0xf7)];
  await session.connect();
  assert.deepEqual(timers.set.map((t) => t.ms), [4], 'sent at 42.6: the core may send again at 47, the timer runs at 46.6');
  // The answer at 43.8: the core (at 43) asks to be woken in 4 ms, at 47.
  clock.now = 43.8;
  core.wake = 4;
  links[0].callbacks.onFrame(Uint8Array.of(0xf0, 2, 0xf7));
  assert.deepEqual(timers.set.map((t) => t.ms), [4], 'the timer stays');
  assert.equal(timers.posts.length, 0, 'and nothing is posted');
  // Something due at 45: the timer would be late for it.
  core.wake = 2;
  links[0].callbacks.onFrame(Uint8Array.of(0xf0, 3, 0xf7));
  assert.deepEqual(timers.set.map((t) => t.ms), [4, 1], 'a timer of its own, the rest posted once it ran');
  assert.deepEqual(timers.cleared, [1]);
  // A hidden page's timers run late: no timer is kept for the spacing there.
  timers.visible = false;
  core.frames = [Uint8Array.of(0xf0, 4, 0xf7)];
  core.wake = 2000;
  clock.now = 50.2;
  timers.set[1].run();
  assert.deepEqual(timers.set.map((t) => t.ms), [4, 1, 2000]);
});

test('commands asked for during a pass fold into one more pass, never a nested pump', async () => {
  const { core, received, session } = setup();
  await session.connect();
  core.log.length = 0;
  core.events = [{ type: 'connected', kju: null }, { type: 'name', bank: 1, patch: 0, name: 'A' }];
  session.receive = (event) => {
    received.push(event);
    core.log.push(`receive ${event.type}`);
    session.command(`cmd after ${event.type}`);
  };
  session.pump();
  assert.deepEqual(core.log, [
    'poll 42.6', 'receive connected', 'command cmd after connected', 'receive name',
    'command cmd after name', 'poll 42.6']);
  assert.equal(session.pumping, false);
});

test('a batch holding "disconnected" closes the link first and is still delivered whole', async () => {
  const { core, timers, received, links, session } = setup();
  core.wake = 50;
  await session.connect();
  core.events = [{ type: 'done', ok: false, message: 'x' }, { type: 'disconnected', why: 'the pedal did not answer (keep-alive)' }, { type: 'name', bank: 1, patch: 1, name: 'B' }];
  session.receive = (event) => {
    received.push([event.type, session.link === null]);
    session.command('select 1 1');
  };
  timers.set[0].run();
  assert.deepEqual(received, [['done', true], ['disconnected', true], ['name', true]]);
  assert.equal(links[0].closed, 1);
  assert.equal(session.timer, null);
  assert.equal(timers.set.length, 1, 'no new wake-up after the close');
  assert.ok(!core.log.includes('command select 1 1'), 'commands after the close are dropped');
  const polls = core.log.filter((l) => l.startsWith('poll')).length;
  timers.set[0].run();
  assert.equal(core.log.filter((l) => l.startsWith('poll')).length, polls, 'a stale timer does nothing');
});

test('before connect and after a loss, commands and frames change nothing in the core', async () => {
  const { core, received, links, session } = setup();
  session.command('select 1 3');
  session.pump();
  assert.deepEqual(core.log, []);
  await session.connect();
  links[0].callbacks.onLost();
  links[0].callbacks.onLost();
  assert.deepEqual(received, [{ type: 'disconnected', why: 'the pedal was unplugged' }]);
  core.log.length = 0;
  session.command('select 1 3');
  links[0].callbacks.onFrame(Uint8Array.of(0xf0, 0xf7));
  assert.deepEqual(core.log, []);
});

test('a send that fails at once is a loss of the pedal', async () => {
  const { core, received, session } = setup({
    open: async () => ({ send() { throw new Error('port closed'); }, close() {} }),
  });
  core.frames = [Uint8Array.of(0xf0, 1, 0xf7), Uint8Array.of(0xf0, 2, 0xf7)];
  core.events = [{ type: 'connected', kju: null }];
  await session.connect();
  assert.deepEqual(received, [{ type: 'disconnected', why: 'the pedal was unplugged' }]);
  assert.equal(session.link, null);
  assert.equal(session.pumping, false);
  assert.deepEqual(core.log, ['reset', 'command connect', 'poll 7'], 'the link without a clock polls with the page\'s clock');
});

test('a failed open passes its error on and leaves a reset core without a link', async () => {
  const { core, session } = setup({ open: async () => { throw new Error('notfound'); } });
  await assert.rejects(session.connect(), /notfound/);
  assert.deepEqual(core.log, ['reset', 'reset']);
  assert.equal(session.link, null);
});

test('connecting again while the first open is still pending keeps only the newer link', async () => {
  const opened = [];
  const { core, session } = setup({
    open: (callbacks) => new Promise((resolve) => {
      const link = { closed: 0, send() {}, close() { link.closed++; }, callbacks };
      opened.push({ link, resolve });
    }),
  });
  const first = session.connect();
  const second = session.connect();
  opened[1].resolve(opened[1].link);
  await second;
  opened[0].resolve(opened[0].link);
  await first;
  assert.equal(session.link, opened[1].link);
  assert.equal(opened[0].link.closed, 1);
  assert.equal(core.log.filter((l) => l === 'command connect').length, 1);
  core.log.length = 0;
  opened[0].link.callbacks.onFrame(Uint8Array.of(0xf0, 0xf7));
  assert.deepEqual(core.log, [], 'frames of the dropped link are ignored');
});

test('a short wait deep in a chain of timers is posted, since browsers stretch such timers to 4 ms', async () => {
  const { core, timers, session } = setup();
  core.wake = 2;
  await session.connect();
  for (let k = 0; k < 4; k += 1) timers.set.at(-1).run();
  assert.equal(timers.set.length, 4, 'four timers in a row');
  assert.equal(timers.posts.length, 1, 'the fifth wait is posted');
  timers.posts[0]();
  assert.equal(timers.set.length, 5, 'after a posted wake-up the chain starts again');
});

test('the timers that wait out the spacing count in that chain too', async () => {
  const { core, timers, session } = setup();
  core.wake = 2000;
  core.frames = [Uint8Array.of(0xf0, 1, 0xf7)];
  await session.connect();
  for (let k = 0; k < 4; k += 1) {
    core.frames = [Uint8Array.of(0xf0, 2 + k, 0xf7)];
    timers.set.at(-1).run();
  }
  assert.equal(timers.set.length, 5, 'a timer after each frame');
  core.wake = 2;
  timers.set.at(-1).run();
  assert.equal(timers.set.length, 5, 'the short wait after the fifth timer in a row is not a timer');
  assert.equal(timers.posts.length, 1);
});
