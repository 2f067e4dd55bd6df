// The streaming link to the simulated pedal (development only). The page's
// frames go out as POSTs that do not wait for the pedal, one at a time so that
// they arrive in order; everything the pedal sends comes back on one
// long-lived response of server-sent events, the moment the pedal sends it.
//
// The clock stands still only while the pedal itself holds an answer back
// (the server says "hold", then "free" once the answer left) and while the
// stream is being opened again after it dropped, never for the link's own
// round trips. An answer may well arrive before the POST that caused it has
// returned: nothing here waits for a POST's reply.
import { patientClock } from './clock.js';
import { frameToHex, hexToFrames } from './links.js';

export const STREAM_LOST = "the dev server stopped answering: the simulated pedal's stream ended";
export const STREAM_TAKEN = 'another page took over the simulated pedal';

// Server-sent events as they arrive in pieces: `onEvent(type, data)` for
// each block ended by an empty line; comments (":") are dropped.
export function eventStream(onEvent) {
  let buffer = '';
  let carriage = '';  // a carriage return at the end of a piece may be half of a CR LF
  return (text) => {
    text = carriage + text;
    carriage = text.endsWith('\r') ? '\r' : '';
    if (carriage) text = text.slice(0, -1);
    buffer += text.replace(/\r\n?/g, '\n');
    for (let end = buffer.indexOf('\n\n'); end >= 0; end = buffer.indexOf('\n\n')) {
      const block = buffer.slice(0, end);
      buffer = buffer.slice(end + 2);
      let type = 'message';
      const data = [];
      let any = false;
      for (const line of block.split('\n')) {
        if (line === '' || line.startsWith(':')) continue;
        const colon = line.indexOf(':');
        const field = colon < 0 ? line : line.slice(0, colon);
        let value = colon < 0 ? '' : line.slice(colon + 1);
        if (value.startsWith(' ')) value = value.slice(1);
        if (field === 'event') type = value;
        else if (field === 'data') data.push(value);
        any = true;
      }
      if (any) onEvent(type, data.join('\n'));
    }
  };
}

// A stand of the clock that is begun and ended, never twice at a time.
function stand(clock) {
  let end = null;
  return {
    begin() {
      if (!end) clock.during(new Promise((resolve) => { end = resolve; }));
    },
    end() {
      end?.();
      end = null;
    },
  };
}

// Gives the link once the stream is open, or fails with a text to show.
// `giveUpMs`: how long a dropped stream is tried again before the link ends.
export function openSimulatorStream({ onFrame, onLost }, {
  fetch = globalThis.fetch.bind(globalThis), base = '', monotonic, giveUpMs = 5000, retryMs = 250,
  wait = (ms) => new Promise((resolve) => setTimeout(resolve, ms)),
} = {}) {
  // The clock runs on while frames are on their way: a page too busy to run
  // for a while, though, must not find the answer that waited in its own
  // queue meanwhile too late.
  const clock = patientClock(monotonic, { longestStep: 1000 });
  const now = () => (monotonic ?? (() => performance.now()))();
  const held = stand(clock);
  const away = stand(clock);
  let closed = false;
  let reader = null;
  let queue = [];
  let posting = false;

  async function flush() {
    posting = true;
    while (queue.length && !closed) {
      const body = queue.join('\n');
      queue = [];
      try {
        // A string body goes as text/plain. The reply is empty when all is
        // well, and nothing reads it then: a page sends some two hundred of
        // these a second, and each read of nothing costs the page a little.
        const response = await fetch(`${base}/midi/send`, { method: 'POST', body });
        if (!response.ok) await response.text();
      } catch {
        // The stream's own loss is what ends the link; a missing answer the core notices.
      }
    }
    posting = false;
  }

  const link = {
    send(frame) {
      if (closed) return;
      queue.push(frameToHex(frame));
      if (!posting) flush();
    },
    now: () => clock.now(),
    close() {
      closed = true;
      held.end();
      away.end();
      reader?.cancel().catch(() => {});
    },
  };

  return new Promise((resolve, reject) => {
    let opened = false;
    let ended = null;  // why the server ended the stream
    let droppedAt = null;
    const onEvent = (type, data) => {
      if (type === 'open') {
        away.end();
        droppedAt = null;
        if (!opened) {
          opened = true;
          resolve(link);
        }
      } else if (type === 'message') {
        for (const frame of hexToFrames(data)) if (!closed) onFrame(frame);
      } else if (type === 'hold') held.begin();
      else if (type === 'free') held.end();
      else if (type === 'end') ended = data;
    };
    const finish = (why) => {
      if (closed) return;
      link.close();
      onLost(why);
    };

    (async () => {
      while (!closed) {
        ended = null;
        let failure = null;
        try {
          const response = await fetch(`${base}/midi/stream`, { cache: 'no-store' });
          if (!response.ok) throw new Error(`it answered ${response.status}`);
          reader = response.body.getReader();
          const decoder = new TextDecoder();
          const parse = eventStream(onEvent);
          for (;;) {
            const { value, done } = await reader.read();
            if (done || closed) break;
            parse(decoder.decode(value, { stream: true }));
            if (ended) break;
          }
        } catch (error) {
          failure = error;
        }
        if (closed) return;
        if (!opened) {
          reject(new Error(`the simulated pedal's stream could not be opened (${failure?.message ?? ended ?? 'it ended at once'})`));
          return;
        }
        if (ended === 'replaced') {
          finish(STREAM_TAKEN);
          return;
        }
        // Dropped: the new stream announces again what is still held, and
        // brings what the pedal sent meanwhile.
        held.end();
        away.begin();
        droppedAt ??= now();
        if (now() - droppedAt >= giveUpMs) {
          finish(STREAM_LOST);
          return;
        }
        await wait(retryMs);
      }
    })();
  });
}
