/*
 * Feeds Reassembly byte runs cut in different ways and compares the messages it hands on with
 * those expected. A table of cases covers splitting, interruption, stray bytes and the length
 * limit; a separate test feeds the longest message one byte per call. Each case gets a fresh
 * Reassembly, so no half-built message leaks into the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/device/src/reassembly.hpp"

namespace device {
namespace {

using proto::Bytes;

// Adds the start and end bytes to the count given: 4095 data bytes make a message of 4097 bytes,
// the longest that passes, and 4096 make 4098, which is thrown away.
Bytes sysex_with_data(std::size_t data_bytes) {
  Bytes message(data_bytes + 2, 0x11);
  message.front() = 0xF0;
  message.back() = 0xF7;
  return message;
}

struct FeedCase {
  std::string what;
  std::vector<Bytes> runs;       // one feed call each
  std::vector<Bytes> delivered;  // in order
};

// In the note-on case 0x90 discards F0 01 02, and the 0xF7 that follows then ends nothing, so only
// the second run's message is expected. The last case puts a short message in the same run as the
// overlong one, to show that recovery needs no new feed call.
std::vector<FeedCase> cases() {
  const Bytes longest = sysex_with_data(4095);
  const Bytes one_too_long = sysex_with_data(4096);
  Bytes longest_then_short = one_too_long;
  longest_then_short.insert(longest_then_short.end(), {0xF0, 0x05, 0xF7});
  return {
      {"a whole message in one run", {{0xF0, 0x21, 0x25, 0xF7}}, {{0xF0, 0x21, 0x25, 0xF7}}},
      {"a message split over three runs",
       {{0xF0, 0x21}, {0x25, 0x7F, 0x4D}, {0x50, 0xF7}},
       {{0xF0, 0x21, 0x25, 0x7F, 0x4D, 0x50, 0xF7}}},
      {"two messages in one run",
       {{0xF0, 0x01, 0xF7, 0xF0, 0x02, 0x03, 0xF7}},
       {{0xF0, 0x01, 0xF7}, {0xF0, 0x02, 0x03, 0xF7}}},
      {"a clock byte inside a message is dropped",
       {{0xF0, 0x01, 0xF8, 0x02}, {0xFE, 0xF7}},
       {{0xF0, 0x01, 0x02, 0xF7}}},
      {"a note-on cuts the message off and its data bytes are ignored",
       {{0xF0, 0x01, 0x02, 0x90, 0x40, 0x7F, 0xF7}, {0xF0, 0x03, 0xF7}},
       {{0xF0, 0x03, 0xF7}}},
      {"a start byte before the end throws the earlier message away",
       {{0xF0, 0x01, 0x02}, {0xF0, 0x03, 0xF7}},
       {{0xF0, 0x03, 0xF7}}},
      {"channel messages and stray bytes outside SysEx never pass",
       {{0xB0, 0x00, 0x01, 0xC0, 0x05, 0x42, 0xF7}},
       {}},
      {"a lone end byte is nothing", {{0xF7}}, {}},
      {"an empty run changes nothing", {{}, {0xF0}, {}, {0xF7}}, {{0xF0, 0xF7}}},
      {"4097 bytes pass whole", {longest}, {longest}},
      {"4098 bytes are thrown away", {one_too_long}, {}},
      {"after a message that was too long the next one passes",
       {longest_then_short},
       {{0xF0, 0x05, 0xF7}}},
  };
}

TEST(Reassembly, DeliversOnlyWholeSysExMessagesWhateverTheRuns) {
  for (const auto& c : cases()) {
    std::vector<Bytes> delivered;
    // The callback receives a view, so the bytes are copied to be compared once feeding is over.
    Reassembly reassembly([&](proto::ByteView message) { delivered.emplace_back(message.begin(), message.end()); });
    for (const auto& run : c.runs) reassembly.feed(run);
    EXPECT_EQ(delivered, c.delivered) << c.what;
  }
}

TEST(Reassembly, LongestMessageSurvivesBeingFedAByteAtATime) {
  const Bytes longest = sysex_with_data(4095);
  std::vector<Bytes> delivered;
  Reassembly reassembly([&](proto::ByteView message) { delivered.emplace_back(message.begin(), message.end()); });
  for (const std::uint8_t byte : longest) reassembly.feed(proto::ByteView(&byte, 1));
  ASSERT_EQ(delivered.size(), 1u);
  EXPECT_EQ(delivered[0], longest);
}

}  // namespace
}  // namespace device
