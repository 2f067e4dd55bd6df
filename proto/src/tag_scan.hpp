#pragma once
// A small tag scanner for the maker's model-list file. It is not an XML
// parser: it finds tags, splits them into a name and double-quoted
// attributes, and never looks at the text between tags. It cannot fail; a
// tag or comment that is never closed simply ends the scan.
//
// The bytes are read as UTF-8 with every invalid sequence taken as U+FFFD.
// Every character the scanner looks for is ASCII, and an ASCII byte is never
// part of a multi-byte sequence or of an invalid one, so the scanner walks
// the raw bytes and only the text of each tag is decoded.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "proto/src/utf8.hpp"

namespace proto {

// Trims Unicode white space at both ends of valid UTF-8 text.
std::string_view trim_space(std::string_view text);

// Replaces &lt; &gt; &quot; &apos; and then &amp;, each over the whole text,
// so that &amp;lt; becomes &lt; and stays so. Numeric references stay.
std::string decode_entities(std::string_view text);

// The same, without a copy when there is nothing to decode: the text itself
// when it holds no "&", else its decoded form written into `room`.
std::string_view decode_entities(std::string_view text, std::string& room);

// An unsigned 16-bit decimal: an optional "+" and digits only, at most
// 65535, after trimming white space.
std::optional<std::uint16_t> read_u16(std::string_view text);

// A decimal number read into a 32-bit float after trimming white space: an
// optional sign, digits with an optional point, an optional exponent. Too
// large a number reads as an infinity; anything else (hexadecimal, "inf",
// "nan", trailing text) is not a number.
std::optional<float> read_other_float(std::string_view text);  // the rest of read_float
inline std::optional<float> read_float(std::string_view text) {
  // Most numbers of a model list are a few digits, perhaps after a minus,
  // exact in a float as they stand; they are read here, where the reader
  // of the catalog can take them in its own code.
  if (text.size() - 1 < 7) {
    const bool minus = text[0] == '-';
    std::uint32_t whole = 0;
    std::size_t i = minus ? 1 : 0;
    for (; i < text.size(); ++i) {
      const unsigned digit = static_cast<unsigned char>(text[i]) - unsigned{'0'};
      if (digit > 9) break;
      whole = whole * 10 + digit;
    }
    if (i == text.size() && i > (minus ? 1u : 0u)) return minus ? -static_cast<float>(whole) : static_cast<float>(whole);
  }
  return read_other_float(text);
}

// One tag. The views point into the scanner and hold until its next call.
struct Tag {
  std::string_view name;
  bool closing = false;       // the tag began with "/"
  bool self_closing = false;  // the tag ended with "/"
  std::vector<std::pair<std::string_view, std::string_view>> attributes;  // raw values

  // The raw value of the first attribute of that name.
  std::optional<std::string_view> attribute(std::string_view key) const;
};

class TagScanner {
 public:
  explicit TagScanner(std::string_view bytes) : bytes_(bytes) {}

  // The next element tag, or null when the scan has ended. Comments,
  // declarations and processing instructions are passed over. The tag is
  // the scanner's own, and holds until the next call.
  const Tag* next();

 private:
  std::string_view bytes_;
  std::size_t pos_ = 0;
  std::string text_;  // the current tag's text, decoded when it is not plain ASCII
  Tag tag_;
};

}  // namespace proto
