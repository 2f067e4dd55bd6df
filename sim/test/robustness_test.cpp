// Whatever the editor sends, the pedal keeps its head: no message, however
// short, long or garbled, makes it fail or stop answering.
#include "support.hpp"

namespace sim::test {
namespace {

// Feeds one pedal 20000 seeded random messages on a clock that moves 0 to 3 ms a step, taking what
// is due after each. The messages mix framed reads and data, kju requests, bytes behind a random
// status byte and bare payload bytes. A plain read at the end must still get its one correct
// answer.
TEST(PedalRobustness, GarbledMessagesToEveryAddressLeaveThePedalAnswering) {
  const std::uint32_t addresses[] = {0x00000500, 0x00000501, 0x00020800, 0x00020A00, 0x00020C00, 0x00020D00,
                                     0x00020E00, 0x00020F00, 0x00021000, 0x00021300, 0x00021500, 0x00020605,
                                     0x00020607, 0x0002060D, 0x00020624, 0x10000000, 0x10030001, 0x10030002,
                                     0x00000008, 0x00020200, 0x00000303, 0x0000040B, 0x00020900, 0x00020120,
                                     0x00020700, 0x00020500, 0x00020620, 0x00020621, 0x00020520, 0x00020521};
  Options o = quiet_options();
  // Unasked knob messages come due in between, so the garbage also meets a pedal with something of
  // its own to send.
  o.faults.knob_every_ms = 7;
  Pedal pedal(o, tiny_models());
  Rng rng(2024);
  std::uint64_t t = 0;
  for (int k = 0; k < 20000; ++k) {
    Bytes payload(rng.between(0, 40));
    // Nine bytes in ten stay within 0 to 15, the range of a nibble.
    for (auto& b : payload) b = static_cast<std::uint8_t>(rng.chance(90) ? rng.between(0, 15) : rng.between(0, 0x7F));
    Bytes m;
    switch (rng.between(0, 3)) {
      case 0:
        m = frame(rng.chance(50) ? proto::cmd::kRead : proto::cmd::kData, addresses[rng.between(0, std::size(addresses) - 1)],
                  payload);
        break;
      case 1:
        m = kju(static_cast<std::uint8_t>(rng.between(0, 0x30)), payload);
        break;
      case 2:
        m = {static_cast<std::uint8_t>(rng.between(0x80, 0xFF))};
        for (std::size_t n = rng.between(0, 3); n > 0; --n) m.push_back(static_cast<std::uint8_t>(rng.between(0, 0x7F)));
        break;
      default:
        m = payload;
    }
    t += rng.between(0, 3);
    pedal.receive(m, t);
    pedal.take_due(t);
  }
  // Asked at the last t of the loop, where everything due was already taken, so no knob message
  // joins the single frame only_answer expects.
  EXPECT_EQ(only_answer(ask(pedal, read(0x00000500), t), proto::cmd::kData, 0x00000500), (Bytes{0, 5}));
  for (const auto& r : pedal.state().user) EXPECT_EQ(r.size(), proto::kRecordSize);
}

}  // namespace
}  // namespace sim::test
