#pragma once
// The conversation with the pedal, built from a few primitives: send a frame
// (at least 5 ms after the last one), await the answer to a request, put a
// KJU STUDIO request, receive until a deadline, and let the pedal settle.
// There are no retries: a request that is not answered in time fails with
// "the pedal did not answer (...)", which ends the connection.
//
// One exchange runs at a time, so an answer is matched to its request by its
// address alone. Every frame that arrives while nothing waits for it marks
// that the pedal spoke on its own (`unsolicited`); the idle work reads the
// current preset again because of it.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "proto/src/bytes.hpp"
#include "session/src/clock.hpp"
#include "session/src/failure.hpp"
#include "session/src/scheduler.hpp"
#include "session/src/task.hpp"

namespace session {

inline constexpr Duration kSpacing = milliseconds(5);
inline constexpr Duration kAnswerTime = seconds(2);
inline constexpr Duration kSettleLimit = seconds(3);

// The identification request: who is there, and the keep-alive and the end
// of a save as well.
inline constexpr std::uint32_t kIdentification = 0x00000500;

struct KjuInfo {
  std::uint8_t major = 0, minor = 0, features = 0;
  bool settings() const { return features & 1; }
  bool eq() const { return features & 2; }
  bool scenes() const { return features & 4; }
};

class Pedal {
 public:
  explicit Pedal(Scheduler& s) : s_(s) {}

  // Forgets everything about the last connection.
  void forget() {
    last_send_.reset();
    unsolicited = false;
    kju.reset();
    remembered_chain.reset();
  }

  Task<> send(proto::Bytes frame);
  // A data frame (0x12) with this address, within `limit` of now.
  Task<Result<proto::Bytes>> await_answer(std::uint32_t address, std::string_view label,
                                          Duration limit = kAnswerTime);
  // A read request (0x11) and its answer.
  Task<Result<proto::Bytes>> request(std::uint32_t address, proto::ByteView payload, std::string_view label);
  // A KJU STUDIO request; gives the answer's data after its status byte.
  Task<Result<proto::Bytes>> kju_request(std::uint8_t sub, proto::ByteView payload = {});
  auto receive_until(Instant deadline) { return s_.frame_until(deadline); }
  // Drops whatever the pedal says until it has been quiet for `quiet`, or
  // for at most three seconds in all. Never fails.
  Task<> settle(Duration quiet);

  Scheduler& scheduler() { return s_; }

  bool unsolicited = false;
  std::optional<KjuInfo> kju;  // filled by the probe when connecting

  // The chain order last set with "chain", for the slot it was set on: the
  // pedal's current-preset read does not carry the order, so a refresh puts
  // it back from here (or from the stored preset).
  struct RememberedChain {
    std::uint8_t bank, patch;
    std::array<std::uint8_t, 9> order;
  };
  std::optional<RememberedChain> remembered_chain;

 private:
  Scheduler& s_;
  std::optional<Instant> last_send_;
};

}  // namespace session
