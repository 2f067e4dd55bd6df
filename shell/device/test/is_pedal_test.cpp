#include <gtest/gtest.h>

#include <string>

#include "shell/device/src/midi.hpp"

namespace device {
namespace {

struct NameCase {
  std::string name;
  bool pedal;
};

TEST(IsPedal, TakesAmperoInAnyCaseAndNeverAmperoTwo) {
  const NameCase cases[] = {
      {"ampero mini", true},
      {"AMPERO MINI", true},
      {"Ampero Mini MIDI 1", true},
      {"Ampero Mini:Ampero Mini", true},
      {"USB Audio (Ampero)", true},
      {"Ampero II Stomp", false},
      {"AMPERO II", false},
      {"ampero ii", false},
      {"Ampero Mini + Ampero II", false},
      {"Ampero  II", true},  // two spaces: not the other pedal's name
      {"Amper0 Mini", false},
      {"", false},
      {"Midi Through Port-0", false},
      // Only A to Z are folded: a non-ASCII capital stays as it is.
      {"\xC3\x80mpero", false},     // "Àmpero"
      {"Ampero \xC4\xB0I", true},   // "Ampero İI": the dotted capital is no "i"
  };
  for (const auto& c : cases) {
    EXPECT_EQ(is_pedal(c.name), c.pedal) << '"' << c.name << '"';
  }
}

}  // namespace
}  // namespace device
