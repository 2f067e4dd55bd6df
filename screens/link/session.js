// The loop that moves the conversation along: command lines go into the core,
// the core is polled with a clock, its frames go out on the link and its
// events go to the screens, and the next poll comes when the core asks for it.
//
// Everything runs on the page's one thread. A pump asked for while one runs is
// folded into one more pass of the running pump, never nested.

// Waits of 12 ms or less never use a timer: browsers stretch short timers
// (and all timers of background pages), while a posted message runs as soon
// as the event loop is free.
export function planWake(wake) {
  if (!(wake >= 0)) return 'none';
  return wake > 12 ? 'timer' : 'post';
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
});

export class Session {
  link = null;
  timer = null;
  posted = false;
  pumping = false;
  again = false;
  #attempt = 0;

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
        onLost: () => {
          if (current()) this.lost();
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
    const plan = planWake(wake);
    if (plan === 'timer') {
      this.timer = this.timers.set(() => {
        this.timer = null;
        this.pump();
      }, wake);
    } else if (plan === 'post' && !this.posted) {
      this.posted = true;
      this.timers.post(() => {
        this.posted = false;
        this.pump();
      });
    }
  }

  lost() {
    if (!this.link) return;
    this.close();
    this.#deliver(UNPLUGGED);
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
