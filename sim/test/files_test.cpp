// The player's own files: upload, rename and empty, as the name records
// show them afterwards.
#include <string>

#include "support.hpp"

namespace sim::test {
namespace {

using proto::cmd::kData;

// Builds uploads, renames and empties by hand, sends them to a pedal and reads the outcome back
// from its name records. An upload goes from ir_body(), which joins a name field and the file's
// bytes, through upload_packet(), which cuts out one numbered piece, to an answer that says
// whether the piece was taken. Pieces have to be sent in rising order from 0.
std::string name_in(const Bytes& record) {
  auto bytes = proto::nibble_join(proto::ByteView(record).subspan(1, 64));
  std::string s;
  for (auto b : bytes) {
    // A name ends at its first zero. An empty slot's record holds 0xFF throughout the name field,
    // so it reads as an empty string.
    if (b == 0 || b == 0xFF) break;
    s.push_back(static_cast<char>(b));
  }
  return s;
}

Bytes upload_packet(std::uint8_t slot, std::uint16_t index, const Bytes& body) {
  Bytes payload{slot, static_cast<std::uint8_t>(index >> 7), static_cast<std::uint8_t>(index & 0x7F)};
  // A body of 4128 bytes makes 295 packets; the last one carries the 12 bytes from 294 * 14 = 4116
  // on, and the zeros here fill it up.
  Bytes chunk(14, 0);
  for (std::size_t k = 0; k < 14 && 14u * index + k < body.size(); ++k) chunk[k] = body[14u * index + k];
  auto nibbles = proto::nibble_split(chunk);
  payload.insert(payload.end(), nibbles.begin(), nibbles.end());
  std::uint8_t sum = sum_mod_256(nibbles);
  payload.push_back(sum >> 4);
  payload.push_back(sum & 0x0F);
  return data(0x00020700, payload);
}

Bytes ir_body(const std::string& name, Bytes& file) {
  file.resize(4096);
  for (std::size_t k = 0; k < file.size(); ++k) file[k] = static_cast<std::uint8_t>(k * 7 + 3);
  // The name must fit into this field of 32 bytes, since the copy below does not check its length.
  Bytes body(32, 0);
  std::copy(name.begin(), name.end(), body.begin());
  body.insert(body.end(), file.begin(), file.end());
  return body;
}

TEST(PedalFiles, AnUploadedImpulseResponseReadsBackWithItsNameAndCheckByte) {
  Pedal pedal(quiet_options(), tiny_models());
  Bytes file;
  Bytes body = ir_body("My Cab", file);
  for (std::uint16_t k = 0; k < 295; ++k) {
    auto out = ask(pedal, upload_packet(6, k, body));
    ASSERT_EQ(out.size(), 1u);
    ASSERT_EQ(out[0].size(), 18u);
    ASSERT_EQ(only_answer(out, kData, 0x00020700), (Bytes{6, static_cast<std::uint8_t>(k >> 7), static_cast<std::uint8_t>(k & 0x7F), 1}));
  }
  std::uint8_t check = 0;
  // The check byte sums the nibbles of the file alone, without the name, and wraps at 256. In this
  // pattern each byte value occurs 16 times, so the sum is 16 * 3840 = 61440, which wraps to 0.
  for (auto b : file) check = static_cast<std::uint8_t>(check + (b >> 4) + (b & 0x0F));
  auto record = only_answer(ask(pedal, read(0x00020700, {6})), kData, 0x00020700);
  EXPECT_EQ(name_in(record), "My Cab");
  EXPECT_EQ(record[65] * 16 + record[66], check);
}

TEST(PedalFiles, UploadPacketsOutOfOrderOrWithABadChecksumAreRefused) {
  Pedal pedal(quiet_options(), tiny_models());
  Bytes file;
  Bytes body = ir_body("X", file);
  EXPECT_EQ(only_answer(ask(pedal, upload_packet(1, 0, body)), kData, 0x00020700)[3], 1);
  EXPECT_EQ(only_answer(ask(pedal, upload_packet(1, 2, body)), kData, 0x00020700)[3], 0);
  Bytes damaged = upload_packet(1, 1, body);
  // The frame's very last byte is its end mark, so this one is the low nibble of the checksum.
  damaged[damaged.size() - 2] ^= 1;
  EXPECT_EQ(only_answer(ask(pedal, damaged), kData, 0x00020700)[3], 0);
  // A refused packet does not end the upload: the one that was due is still accepted.
  EXPECT_EQ(only_answer(ask(pedal, upload_packet(1, 1, body)), kData, 0x00020700)[3], 1);
}

TEST(PedalFiles, RenameAndEmptyAreSilentAndShowInTheNameRecords) {
  Pedal pedal(quiet_options(), tiny_models());
  Bytes rename{2};
  std::string name = "Fresh Name";
  rename.insert(rename.end(), name.begin(), name.end());
  rename.resize(33, 0);
  EXPECT_TRUE(ask(pedal, data(0x00020520, rename)).empty());
  EXPECT_EQ(name_in(only_answer(ask(pedal, read(0x00020500, {2})), kData, 0x00020500)), "Fresh Name");
  EXPECT_EQ(pedal.state().captures[2].name, "Fresh Name");

  EXPECT_TRUE(ask(pedal, data(0x00020621, {0})).empty());
  EXPECT_EQ(name_in(only_answer(ask(pedal, read(0x00020700, {0})), kData, 0x00020700)), "");
  EXPECT_TRUE(ask(pedal, data(0x00020621, {10})).empty());
}

}  // namespace
}  // namespace sim::test
