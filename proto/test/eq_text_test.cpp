/*
 * Checks the text that eq_text makes from a band number and a raw value, first over ordinary
 * values, then at the limits of rounding and integer range.
 */
#include "proto/src/eq_text.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace proto {
namespace {

TEST(EqText, ShowsEachEntryAsThePedalDoes) {
  struct Case {
    std::int32_t band;
    double raw;
    const char* text;
  };
  // Bands 0, 2 and 5 take off 100 and count in 0.1 kHz steps above 1000: 1125 gives 1025, so 3.5
  // kHz. Band 3 shows (raw - 99) / 10 and band 7 raw - 100. The others here, even 12 and -1, show
  // raw - 112 in dB.
  const Case cases[] = {
      {0, 200, "100 Hz"},
      {2, 1125, "3.5 kHz"},
      {5, 1100, "1.0 kHz"},
      {5, 1099, "999 Hz"},
      {0, 1101, "1.1 kHz"},
      {2, 1190, "10.0 kHz"},
      {2, 1215, "12.5 kHz"},
      {0, 1100.4, "1.0 kHz"},
      {0, 1100.5, "1.1 kHz"},
      {0, 50, "-50 Hz"},
      {1, 118, "+6 dB"},
      {4, 112, "+0 dB"},
      {6, 100, "-12 dB"},
      {1, 111.5, "+0 dB"},
      {1, 111.4, "-1 dB"},
      {12, 112, "+0 dB"},
      {-1, 130, "+18 dB"},
      {3, 106, "0.7"},
      {3, 99, "0.0"},
      {3, 219, "12.0"},
      {3, 94, "-0.5"},
      {3, 85, "-1.4"},
      {7, 95, "-5"},
      {7, 100, "0"},
      {7, 112, "12"},
  };
  for (const auto& c : cases) EXPECT_EQ(eq_text(c.band, c.raw), c.text) << "band " << c.band << " raw " << c.raw;
}

TEST(EqText, RoundsHalvesAwayFromZeroAndLimitsOddRawValues) {
  EXPECT_EQ(eq_text(7, -0.5), "-101");
  EXPECT_EQ(eq_text(7, -0.4), "-100");
  EXPECT_EQ(eq_text(7, std::numeric_limits<double>::quiet_NaN()), "-100");
  // The raw value is held to the 32-bit range before the offset comes off: 2147483647 - 100.
  EXPECT_EQ(eq_text(7, 1e300), "2147483547");
  EXPECT_EQ(eq_text(7, -std::numeric_limits<double>::infinity()), "-2147483748");
  EXPECT_EQ(eq_text(1, 1e12), "+2147483535 dB");
  EXPECT_EQ(eq_text(0, 1e12), "214748255.7 kHz");  // no overflow on the way
}

}  // namespace
}  // namespace proto
