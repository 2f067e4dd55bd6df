#include "proto/src/byte_find.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "proto/src/tag_scan.hpp"

namespace proto {
namespace {

// Each search against the plain loop, with the byte sought at every place
// of every length up to three registers, so that it falls on, before and
// after each word and register boundary and on the last byte. The bytes sit
// in a heap block of exactly their size: a read past the end is an ASan
// report in the sanitized run.
TEST(ByteFind, FindsTheFirstMatchAtEveryPlaceAndReadsNothingPastTheEnd) {
  for (std::size_t size = 0; size <= 48; ++size) {
    for (std::size_t at = 0; at <= size; ++at) {  // at == size: no match at all
      auto bytes = std::make_unique<char[]>(size);
      for (std::size_t k = 0; k < size; ++k) bytes[k] = static_cast<char>('a' + k % 7);
      if (at < size) bytes[at] = '"';
      if (at + 3 < size) bytes[at + 3] = '>';  // a later match of the other byte
      if (at + 5 < size) bytes[at + 5] = '"';
      const char* p = bytes.get();
      const char* end = p + size;
      const char* want = p + at;
      EXPECT_EQ(find_byte(p, end, '"'), want) << size << " " << at;
      EXPECT_EQ(word::find(p, end, '"'), want) << size << " " << at;
      EXPECT_EQ(find_either(p, end, '>', '"'), want) << size << " " << at;
      EXPECT_EQ(word::find_either(p, end, '>', '"'), want) << size << " " << at;
      EXPECT_EQ(word::contains(p, end, '"'), at < size) << size << " " << at;
      // A byte whose value differs from the one sought by a borrow only.
      if (at < size) bytes[at] = '!';
      EXPECT_EQ(find_byte(p, end, '"'), at + 5 < size ? p + at + 5 : end) << size << " " << at;
      EXPECT_EQ(word::find(p, end, '"'), at + 5 < size ? p + at + 5 : end) << size << " " << at;
      EXPECT_EQ(word::contains(p, end, '"'), at + 5 < size) << size << " " << at;
      if (at < size) bytes[at] = static_cast<char>(0xC3);
      EXPECT_EQ(word::any_high(p, end), at < size) << size << " " << at;
    }
  }
}

// The same tag after every length of text before it, and cut at every
// length, reads the same as far as it is there: its quote and its ">" fall
// on every word boundary and at the very end of the input.
TEST(ByteFind, TagsReadTheSameWhereverTheyFallAndWhereverTheInputEnds) {
  const std::string tag = "<Knob ID=\"1\" Name=\"a > b\" Min= \"0\"/>";
  for (std::size_t before = 0; before <= 40; ++before) {
    const std::string text = std::string(before, ' ') + tag;
    for (std::size_t cut = before; cut <= text.size(); ++cut) {
      auto bytes = std::make_unique<char[]>(cut);
      std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(cut), bytes.get());
      TagScanner scanner(std::string_view(bytes.get(), cut));
      const Tag* t = scanner.next();
      if (cut < text.size()) {
        EXPECT_EQ(t, nullptr) << before << " " << cut;  // the ">" is not there yet
        continue;
      }
      ASSERT_NE(t, nullptr) << before;
      EXPECT_EQ(t->name, "Knob");
      EXPECT_TRUE(t->self_closing);
      ASSERT_EQ(t->attributes.size(), 3u) << before;
      EXPECT_EQ(t->attribute("Name"), "a > b");
      EXPECT_EQ(t->attribute("Min"), "0");
      EXPECT_EQ(scanner.next(), nullptr);
    }
  }
}

}  // namespace
}  // namespace proto
