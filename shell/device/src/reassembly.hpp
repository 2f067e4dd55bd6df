#pragma once
// The input handler's reassembly: the MIDI service hands over runs of bytes
// as they come (a SysEx message may be split over several runs, several may
// share one, real-time bytes may sit inside), and only whole messages from
// F0 to F7 leave here. Channel messages, stray data bytes, cut-off and
// overlong messages never do.
#include <cstddef>
#include <functional>

#include "proto/src/bytes.hpp"

namespace device {

// A message of F0, 4095 data bytes and F7 still passes; one more data byte
// and it is thrown away.
inline constexpr std::size_t kLongestMessage = 4097;

class Reassembly {
 public:
  // Called with each whole message, on the thread that feeds; the view lives
  // only for the call.
  using Deliver = std::function<void(proto::ByteView message)>;

  explicit Reassembly(Deliver deliver);

  // Takes the next run of received bytes; state carries across runs.
  void feed(proto::ByteView bytes);

 private:
  proto::Bytes buffer_;  // empty while no SysEx message is under way
  Deliver deliver_;
};

}  // namespace device
