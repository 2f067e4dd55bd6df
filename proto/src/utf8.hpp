#pragma once
// UTF-8 as the core reads it from the screens, the pedal and files.
#include <string>
#include <string_view>

namespace proto {

// Whether the bytes are strict UTF-8: no overlong forms, no surrogates,
// nothing above U+10FFFF, no sequence cut off.
bool is_valid_utf8(std::string_view bytes);

// The bytes as UTF-8, each invalid sequence (its longest invalid start, as
// browsers' decoders cut it) replaced by U+FFFD.
std::string valid_utf8(std::string_view bytes);

}  // namespace proto
