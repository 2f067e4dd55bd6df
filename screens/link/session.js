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
        const wake = this.core.poll(link.now ? link.now() : this.monotonic());
        for (const frame of this.core.takeMidi()) {
          try {
            link.send(frame);
          } catch {
            this.pumping = false;
            this.lost();
            return;
          }
        }
        const events = this.core.takeEvents();
        if (events.some((event) => event.type === 'disconnected')) this.close();
        else this.schedule(wake);
        for (const event of events) this.#deliver(event);
      }
    } finally {
      this.pumping = false;
    }
  }

  schedule(wake) {
    if (this.timer !== null) this.timers.clear(this.timer);
    this.timer = null;
    let plan = planWake(wake, this.timers.visible?.() ?? true);
    // Browsers hold a timer set from within the fifth timer in a row to 4 ms
    // at least: a short wait that deep in a chain is posted instead.
    const fromTimer = this.#timerDepth;
    this.#timerDepth = 0;
    if (plan === 'timer' && wake < 4 && fromTimer >= 4) plan = 'post';
    if (plan === 'timer') {
      this.timer = this.timers.set(() => {
        this.timer = null;
        this.#timerDepth = fromTimer + 1;
        this.pump();
        this.#timerDepth = 0;
      }, wake > 12 ? wake : Math.floor(wake));
    } else if (plan === 'post' && !this.posted) {
      this.posted = true;
      this.timers.post(() => {
        this.posted = false;
        this.pump();
      });
    }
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
