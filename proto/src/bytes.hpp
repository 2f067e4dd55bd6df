#pragma once
// Byte strings as they cross the wire and the core's boundary.
#include <cstdint>
#include <span>
#include <vector>

namespace proto {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

}  // namespace proto
