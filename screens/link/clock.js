// The patient clock: a reading of the monotonic clock that stands still while
// any message is still on its way out. A busy computer, or the slow simulated
// pedal, then never looks like a pedal that did not answer, because the core's
// time-outs only run while nothing is waiting to go out.

const monotonicNow = () => performance.now();

export function patientClock(monotonic = monotonicNow) {
  const clock = {
    waiting: 0,
    since: 0,
    stood: 0,
    now() {
      return (clock.waiting > 0 ? clock.since : monotonic()) - clock.stood;
    },
    // Holds the clock while `pending` (a promise) is unsettled; gives back a
    // promise that settles as it does.
    during(pending) {
      if (clock.waiting === 0) clock.since = monotonic();
      clock.waiting += 1;
      const end = () => {
        clock.waiting -= 1;
        if (clock.waiting === 0) clock.stood += monotonic() - clock.since;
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
