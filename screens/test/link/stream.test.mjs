import { test } from 'node:test';
import assert from 'node:assert/strict';
import { eventStream, openSimulatorStream, STREAM_LOST, STREAM_TAKEN } from '../../link/stream.js';

test('server-sent events are read whole however the text is cut', () => {
  const text = 'event: open\ndata: 1\n\n:\n\ndata: f001f7\n\nevent: hold\r\ndata: 300\r\n\r\ndata:f002f7\n\nevent: free\ndata: \n\n';
  const want = [['open', '1'], ['message', 'f001f7'], ['hold', '300'], ['message', 'f002f7'], ['free', '']];
  for (const size of [1, 2, 3, 7, text.length]) {
    const got = [];
    const feed = eventStream((type, data) => got.push([type, data]));
    for (let at = 0; at < text.length; at += size) feed(text.slice(at, at + size));
    assert.deepEqual(got, want, `pieces of ${size}`);
  }
});

// A dev server of the test's making: each stream is a body the test writes
// into; every POST is recorded.
function fakeServer() {
  const server = { posts: [], streams: [], refuse: false };
  server.fetch = async (url, init = {}) => {
    if (url.endsWith('/midi/send')) {
      server.posts.push(init.body);
      return { ok: true, text: async () => '' };
    }
    if (server.refuse) throw new TypeError('fetch failed');
    let push;
    const pieces = [];
    const stream = {
      write(text) { pieces.push(text === null ? null : new TextEncoder().encode(text)); push?.(); },
      end() { stream.write(null); },
    };
    server.streams.push(stream);
    return {
      ok: true,
      body: {
        getReader: () => ({
          async read() {
            while (!pieces.length) await new Promise((resolve) => { push = resolve; });
            const value = pieces.shift();
            return value === null ? { done: true } : { value, done: false };
          },
          cancel: async () => stream.end(),
        }),
      },
    };
  };
  return server;
}

const settle = () => new Promise((resolve) => setImmediate(resolve));

test('the link opens with the stream, sends without waiting, and stands the clock only while the pedal holds an answer', async () => {
  const server = fakeServer();
  let time = 1000;
  const frames = [];
  const opening = openSimulatorStream({ onFrame: (f) => frames.push([...f]), onLost: assert.fail },
    { fetch: server.fetch, monotonic: () => time, wait: settle });
  await settle();
  server.streams[0].write('event: open\ndata: 1\n\n');
  const link = await opening;
  link.send(Uint8Array.of(0xf0, 1, 0xf7));
  link.send(Uint8Array.of(0xf0, 2, 0xf7));
  await settle();
  assert.deepEqual(server.posts, ['f001f7', 'f002f7'], 'in order, one at a time');
  time = 1100;
  assert.equal(link.now(), 1100, 'the POSTs do not hold the clock');
  server.streams[0].write('event: hold\ndata: 9000\n\n');
  await settle();
  time = 9000;
  assert.equal(link.now(), 1100, 'held answer: the clock stands');
  server.streams[0].write('data: f003f7\n\nevent: free\ndata: \n\n');
  await settle();
  time = 9100;
  assert.equal(link.now(), 1200, 'and goes on without a jump');
  assert.deepEqual(frames, [[0xf0, 3, 0xf7]]);
  link.close();
});

test('a dropped stream is opened again; a stream that will not come back, or another page, ends the link saying why', async () => {
  const server = fakeServer();
  let time = 0;
  const lost = [];
  const opening = openSimulatorStream({ onFrame: () => {}, onLost: (why) => lost.push(why) },
    { fetch: server.fetch, monotonic: () => time, wait: settle, giveUpMs: 5000 });
  await settle();
  server.streams[0].write('event: open\ndata: 1\n\n');
  const link = await opening;
  time = 100;
  server.streams[0].end();
  await settle();
  await settle();
  assert.equal(server.streams.length, 2, 'opened again');
  time = 4000;
  assert.equal(link.now(), 100, 'the clock stands while the stream is away');
  server.streams[1].write('event: open\ndata: 2\n\n');
  await settle();
  time = 4100;
  assert.equal(link.now(), 200);
  assert.deepEqual(lost, []);

  server.streams[1].write('event: end\ndata: replaced\n\n');
  await settle();
  await settle();
  assert.deepEqual(lost, [STREAM_TAKEN]);

  const second = fakeServer();
  const lostToo = [];
  const opening2 = openSimulatorStream({ onFrame: () => {}, onLost: (why) => lostToo.push(why) },
    { fetch: second.fetch, monotonic: () => time, wait: async () => { time += 1000; await settle(); }, giveUpMs: 5000 });
  await settle();
  second.streams[0].write('event: open\ndata: 1\n\n');
  await opening2;
  second.refuse = true;
  second.streams[0].end();
  for (let k = 0; k < 20 && !lostToo.length; k += 1) await settle();
  assert.deepEqual(lostToo, [STREAM_LOST]);
});

test('a stream that never opens fails the opener with a text to show', async () => {
  const server = fakeServer();
  server.refuse = true;
  await assert.rejects(openSimulatorStream({ onFrame: () => {}, onLost: () => {} }, { fetch: server.fetch, wait: settle }),
    /the simulated pedal's stream could not be opened \(fetch failed\)/);
});
