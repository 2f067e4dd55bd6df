#pragma once
// Byte strings as they cross the wire and the core's boundary.
#include <cstdint>
#include <span>
#include <vector>

namespace proto {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

// Every append goes through here, from a vector, an array or a view alike:
// one copy of the vector's insertion in core.wasm, not one for each kind of
// iterator.
inline void append(Bytes& to, ByteView from) { to.insert(to.end(), from.data(), from.data() + from.size()); }

}  // namespace proto
