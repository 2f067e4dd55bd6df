#include "shell/device/src/reassembly.hpp"

#include <utility>

namespace device {

Reassembly::Reassembly(Deliver deliver) : deliver_(std::move(deliver)) {
  buffer_.reserve(kLongestMessage);
}

void Reassembly::feed(proto::ByteView bytes) {
  for (const std::uint8_t byte : bytes) {
    if (byte == 0xF0) {
      buffer_.assign(1, 0xF0);
      continue;
    }
    if (byte >= 0xF8) continue;  // real-time bytes never break a message
    if (buffer_.empty()) continue;
    const std::size_t held = buffer_.size();
    buffer_.push_back(byte);
    if (byte == 0xF7) {
      deliver_(buffer_);
      buffer_.clear();
    } else if (byte >= 0x80) {
      buffer_.clear();  // another status byte cut the message off
    } else if (held >= kLongestMessage - 1) {
      buffer_.clear();  // too long to be one of the pedal's
    }
  }
}

}  // namespace device
