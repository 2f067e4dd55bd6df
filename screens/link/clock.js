// The patient clock: a reading of the monotonic clock that stands still while
// any message is still on its way out. A busy computer, or the slow simulated
// pedal, then never looks like a pedal that did not answer, because the core's
// time-outs only run while nothing is waiting to go out.
//
// `longestStep` (milliseconds): a gap between two readings longer than this
// counts as only this long. The loop reads the clock at least every 100 ms
// while the page runs, so a longer gap is the page itself not running (a
// computer too busy to schedule it), and an answer that waits unread in the
// page's own queue meanwhile must not be taken for one the pedal never sent.

const monotonicNow = () => performance.now();

export function patientClock(monotonic = monotonicNow, { longestStep = Infinity } = {}) {
  let last = null;  // the latest reading while nothing was waiting
  const clock = {
    waiting: 0,
    since: 0,
    stood: 0,
    now() {
      if (clock.waiting > 0) return clock.since - clock.stood;
      const raw = monotonic();
      if (last !== null && raw - last > longestStep) clock.stood += raw - last - longestStep;
      last = raw;
      return raw - clock.stood;
    },
    // Holds the clock while `pending` (a promise) is unsettled; gives back a
    // promise that settles as it does.
    during(pending) {
      if (clock.waiting === 0) clock.since = monotonic();
      clock.waiting += 1;
      const end = () => {
        clock.waiting -= 1;
        if (clock.waiting === 0) {
          last = monotonic();
          clock.stood += last - clock.since;
        }
      };
      return Promise.resolve(pending).then(
        (value) => {
          end();
          return value;
        },
        (error) => {
          end();
          throw error;
        },
      );
    },
  };
  return clock;
}
