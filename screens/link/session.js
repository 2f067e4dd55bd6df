// The loop that moves the conversation along: command lines go into the core,
// the core is polled with a clock, its frames go out on the link and its
// events go to the screens, and the next poll comes when the core asks for it.
//
// Everything runs on the page's one thread. A pump asked for while one runs is
// folded into one more pass of the running pump, never nested.

// While the page is visible, the wait is a timer of the whole milliseconds
// it holds, and only what is left once the timer ran (less than a
// millisecond, or the little it came early) is waited out by posting
// messages, each of which polls the core: posting alone would poll it some
// hundred thousand times a second and keep a core of the computer busy.
// A hidden page's timers are stretched to a second or more, so there waits
// of 12 ms or less are posted messages as before.
export function planWake(wake, visible = true) {
  if (!(wake >= 0)) return 'none';
  if (!visible) return wake > 12 ? 'timer' : 'post';
  return wake >= 1 ? 'timer' : 'post';
}

// The core counts whole milliseconds: it reads `now` cut down to one, so the
// wait it gives runs from there, not from `now` itself. Taken from `now`
// as it stands, every wait would end up to a millisecond late, and every
// frame's 5 ms spacing with it.
export function waitFrom(wake, now) {
  if (!(wake >= 0)) return wake;
  return Math.max(0, wake - (now - Math.floor(now)));
}

// A timer runs whole milliseconds (and a little longer). A wait of more
// than 12 ms is the loop's idle pace or a deadline, where being up to a
// millisecond late costs nothing: it is rounded up and nothing is posted
// after it. A shorter one is the spacing between frames: its whole
// milliseconds, and the rest posted.
export const timerLength = (wake) => (wake > 12 ? Math.ceil(wake) : Math.floor(wake));

// Posting is costly too, and most waits need none: once a frame has gone,
// a timer of whole milliseconds is set for when the spacing has passed.
// The answer comes back long before that, and the core then asks to be
// woken when the spacing has passed, a fraction of a millisecond before
// that timer runs: the timer stays, and the next frame goes a tenth of a
// millisecond or so late, with nothing posted. A timer set from the
// answer's arrival would end at a fraction of its own and leave most of
// a millisecond to be posted out.
//
// That timer runs on: each frame goes the little a timer is late after the
// last one. Once that has added up to half a millisecond past the whole
// one the core read, the core's next frame may go that much sooner than
// 5 ms after it, so the timer ends a whole millisecond earlier and the
// fraction is posted out: the frames keep 5 ms apart on average, with
// little posted.
export const SPACING_MS = 5;  // the core keeps this much between two frames to the pedal

export function spacingTimer(sentAt) {
  const wait = Math.floor(sentAt) + SPACING_MS - sentAt;
  return sentAt - Math.floor(sentAt) > 0.5 ? Math.floor(wait) : Math.ceil(wait);
}

export const UNPLUGGED = { type: 'disconnected', why: 'the pedal was unplugged' };

function postedMessages() {
  let channel = null;
  let waiting = null;
  return (run) => {
    if (!channel) {
      channel = new MessageChannel();
      channel.port1.onmessage = () => waiting?.();
    }
    waiting = run;
    channel.port2.postMessage(0);
  };
}

const pageTimers = () => ({
  set: (run, ms) => setTimeout(run, ms),
  clear: (timer) => clearTimeout(timer),
  post: postedMessages(),
  visible: () => globalThis.document?.visibilityState !== 'hidden',
});

export class Session {
  link = null;
  timer = null;
  timerAt = 0;  // when the timer runs, on the clock the core is polled with
  posted = false;
  pumping = false;
  again = false;
  #attempt = 0;
  #timerDepth = 0;  // how many timers in a row led to the pump that runs

  // `receive` gets every event, in order. `openLink` is given { onFrame,
  // onLost } and gives a link or fails.
  constructor(receive, { core, openLink, monotonic = () => performance.now(), timers = pageTimers() }) {
    this.receive = receive;
    this.core = core;
    this.openLink = openLink;
    this.monotonic = monotonic;
    this.timers = timers;
  }

  async connect() {
    this.close();
    this.core.reset();
    const attempt = ++this.#attempt;
    const current = () => attempt === this.#attempt;
    let link;
    try {
      link = await this.openLink({
        onFrame: (frame) => {
          if (!current()) return;
          this.core.midiIn(frame);
          this.pump();
        },
        onLost: (why) => {
          if (current()) this.lost(why);
        },
      });
    } catch (error) {
      if (current()) this.core.reset();
      throw error;
    }
    if (!current()) {
      // A newer connect or a close came while this one was opening.
      link.close();
      return;
    }
    this.link = link;
    this.core.command('connect');
    this.pump();
  }

  command(line) {
    if (!this.link) return;
    this.core.command(line);
    this.pump();
  }

  pump() {
    if (!this.link) return;
    if (this.pumping) {
      this.again = true;
      return;
    }
    this.pumping = true;
    this.again = true;
    try {
      while (this.again && this.link) {
        this.again = false;
        const link = this.link;
        const now = link.now ? link.now() : this.monotonic();
        const wake = waitFrom(this.core.poll(now), now);
        const frames = this.core.takeMidi();
        const events = this.core.takeEvents();
        const ending = events.some((event) => event.type === 'disconnected');
        // The wake-up is set before the frames go: a timer counts from when
        // it is set, and sending takes a while.
        if (!ending) this.schedule(wake, now, frames.length > 0);
        for (const frame of frames) {
          try {
            link.send(frame);
          } catch {
            this.pumping = false;
            this.lost();
            return;
          }
        }
        if (ending) this.close();
        for (const event of events) this.#deliver(event);
      }
    } finally {
      this.pumping = false;
    }
  }

  // `now`: the clock the wait runs from; `sent`: this pass sent frames.
  schedule(wake, now = 0, sent = false) {
    const visible = this.timers.visible?.() ?? true;
    if (visible && wake >= 0) {
      if (sent) {
        // The next frame may go once the spacing has passed, which is when
        // the answer to this one will say the core wants to be woken.
        const spacing = spacingTimer(now);
        if (wake > spacing - 1) {
          const fromTimer = this.#timerDepth;
          this.#timerDepth = 0;
          this.#setTimer(spacing, now, fromTimer);
          return;
        }
      } else if (this.timer !== null && this.timerAt < now + wake + 1) {
        return;
      }
    }
    if (this.timer !== null) this.timers.clear(this.timer);
    this.timer = null;
    let plan = planWake(wake, visible);
    // Browsers hold a timer set from within the fifth timer in a row to 4 ms
    // at least: a short wait that deep in a chain is posted instead.
    const fromTimer = this.#timerDepth;
    this.#timerDepth = 0;
    if (plan === 'timer' && wake < 4 && fromTimer >= 4) plan = 'post';
    if (plan === 'timer') {
      this.#setTimer(timerLength(wake), now, fromTimer);
    } else if (plan === 'post' && !this.posted) {
      this.posted = true;
      this.timers.post(() => {
        this.posted = false;
        this.pump();
      });
    }
  }

  #setTimer(ms, now, fromTimer) {
    if (this.timer !== null) this.timers.clear(this.timer);
    this.timerAt = now + ms;
    this.timer = this.timers.set(() => {
      this.timer = null;
      this.#timerDepth = fromTimer + 1;
      this.pump();
      this.#timerDepth = 0;
    }, ms);
  }

  // `why`: the link's own reason, when it knows better than an unplugged pedal.
  lost(why) {
    if (!this.link) return;
    this.close();
    this.#deliver(why ? { type: 'disconnected', why } : UNPLUGGED);
  }

  close() {
    if (this.timer !== null) this.timers.clear(this.timer);
    this.timer = null;
    this.#attempt += 1;
    const link = this.link;
    this.link = null;
    link?.close();
  }

  // One failing view must not stop the conversation.
  #deliver(event) {
    try {
      this.receive({ ...event });
    } catch (error) {
      console.error(error);
    }
  }
}
