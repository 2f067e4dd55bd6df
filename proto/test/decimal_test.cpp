// The decimal reading and writing of floats against the standard library:
// strtof for reading, std::to_chars's shortest form for writing, on every
// number of the simulated pedal's model list, on every short decimal a
// model list writes, on a sweep of all floats and on the hard cases, the
// decimals next to and exactly on the points halfway between two floats.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "proto/src/decimal.hpp"
#include "proto/src/tag_scan.hpp"

namespace proto {
namespace {

std::uint32_t bits_of(float v) {
  std::uint32_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

float float_of(std::uint32_t b) {
  float v;
  std::memcpy(&v, &b, sizeof v);
  return v;
}

// The catalog's float text as the standard library gives it: the shortest
// scientific form of std::to_chars, its digits set out in plain decimal.
std::string reference_text(float v) {
  if (v == 0) return "0";
  char buf[32];
  const auto end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific).ptr;
  std::string_view sci(buf, static_cast<std::size_t>(end - buf));  // -d.ddde+XX
  std::string out;
  if (sci.front() == '-') {
    out.push_back('-');
    sci.remove_prefix(1);
  }
  const std::size_t e = sci.find('e');
  std::string digits;
  for (char c : sci.substr(0, e)) {
    if (c != '.') digits.push_back(c);
  }
  const int point = std::stoi(std::string(sci.substr(e + 1))) + 1;  // digits before the point
  const int n = static_cast<int>(digits.size());
  if (point <= 0) return out + "0." + std::string(static_cast<std::size_t>(-point), '0') + digits;
  if (point >= n) return out + digits + std::string(static_cast<std::size_t>(point - n), '0');
  return out + digits.substr(0, static_cast<std::size_t>(point)) + "." + digits.substr(static_cast<std::size_t>(point));
}

// "" when both ways agree with the standard library for this float, else
// what differs.
std::string check_float(float v) {
  const std::string want = reference_text(v);
  const std::string got = float_text(v);
  if (got != want) return "float_text(" + want + ") gave " + got;
  if (v != 0 && bits_of(*decimal_float(want)) != bits_of(v)) return want + " does not read back";  // -0 is written "0"
  return "";
}

// "" when the text reads as strtof reads it.
std::string check_text(const std::string& text) {
  const float want = std::strtof(text.c_str(), nullptr);
  const float got = decimal_float(text).value_or(-1);
  if (bits_of(got) == bits_of(want)) return "";
  char line[96];
  std::snprintf(line, sizeof line, ": %08x, strtof %08x", bits_of(got), bits_of(want));
  return text + line;
}

// Every stride-th positive float, and its negative when asked, split over
// threads; the first few disagreements.
std::vector<std::string> sweep(std::uint32_t stride, bool negatives) {
  const unsigned threads = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
  std::vector<std::vector<std::string>> found(threads);
  std::vector<std::thread> workers;
  for (unsigned t = 0; t < threads; ++t) {
    workers.emplace_back([&, t] {
      for (std::uint64_t b = std::uint64_t{t} * stride; b < 0x7F800000u && found[t].size() < 5;
           b += std::uint64_t{threads} * stride) {
        for (std::uint32_t sign : {0u, 0x80000000u}) {
          if (sign != 0 && !negatives) break;
          if (auto why = check_float(float_of(static_cast<std::uint32_t>(b) | sign)); !why.empty()) found[t].push_back(why);
        }
      }
    });
  }
  for (auto& w : workers) w.join();
  std::vector<std::string> all;
  for (auto& f : found) all.insert(all.end(), f.begin(), f.end());
  return all;
}

std::filesystem::path source_dir() {
#ifdef TONELOOM_SOURCE_DIR
  return TONELOOM_SOURCE_DIR;
#else
  return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
#endif
}

TEST(Decimal, EveryNumberOfTheSimulatedPedalsModelListReadsAndWritesAsTheStandardLibraryDoes) {
  std::ifstream in(source_dir() / "sim" / "data" / "algorithm_50.xml", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  const std::string xml = text.str();
  TagScanner scanner(xml);
  std::size_t numbers = 0;
  for (const Tag* tag = scanner.next(); tag; tag = scanner.next()) {
    for (const auto& [key, value] : tag->attributes) {
      if (key != "ID" && key != "DisplayMin" && key != "DisplayMax" && key != "Min" && key != "Max" &&
          key != "DefaultValue") {
        continue;
      }
      const std::string raw(trim_space(value));
      ASSERT_TRUE(read_float(raw)) << raw;
      EXPECT_EQ(check_text(raw), "");
      EXPECT_EQ(check_float(*read_float(raw)), "");
      ++numbers;
    }
  }
  EXPECT_GT(numbers, 1000u);  // the file was found and read
}

// The numbers a model list writes: up to five significant digits, a point
// anywhere from ten places left to ten right.
TEST(Decimal, EveryShortDecimalReadsAndWritesAsTheStandardLibraryDoes) {
  std::vector<std::string> wrong;
  for (int n = 1; n < 100000 && wrong.size() < 5; n += n < 2000 ? 1 : 7) {
    for (int e = -10; e <= 10; ++e) {
      const std::string t = std::to_string(n) + "e" + std::to_string(e);
      if (auto why = check_text(t); !why.empty()) wrong.push_back(why);
      if (auto why = check_float(std::strtof(t.c_str(), nullptr)); !why.empty()) wrong.push_back(why);
    }
  }
  EXPECT_EQ(wrong, std::vector<std::string>{});
}

// Every 4999th float and its negative, subnormals, the largest and the
// range the catalog uses alike. DISABLED_EveryFloat below runs every
// positive float (the sign is written apart from the digits).
TEST(Decimal, ASweepOfAllFloatsWritesAndReadsBackAsTheStandardLibraryDoes) {
  EXPECT_EQ(sweep(4999, true), std::vector<std::string>{});
}

// About a quarter of an hour on eight threads, so it runs only when asked:
//   build/proto/proto_tests --gtest_also_run_disabled_tests --gtest_filter='*EveryFloat*'
TEST(Decimal, DISABLED_EveryFloatWritesAndReadsBackAsTheStandardLibraryDoes) {
  EXPECT_EQ(sweep(1, false), std::vector<std::string>{});
}

// The hardest decimals to read: exactly on the point halfway between two
// floats (ties go to the even one), and a unit in the last of many places
// above or below it, where only the last digit decides.
TEST(Decimal, DecimalsOnAndNextToTheHalfwayPointsReadAsStrtofReadsThem) {
  std::vector<std::string> wrong;
  std::uint64_t seed = 7;
  auto next = [&] { return seed = seed * 6364136223846793005ull + 1442695040888963407ull; };
  std::vector<std::uint32_t> floats = {0, 1, 2, 0x7FFFFF, 0x800000, 0x800001, 0x3F800000, 0x3F7FFFFF, 0x4B800000, 0x7F7FFFFE};
  for (int k = 0; k < 3000; ++k) floats.push_back(static_cast<std::uint32_t>(next() >> 33) % 0x7F7FFFFF);
  char exact[200];
  for (const std::uint32_t b : floats) {
    // The halfway point is exact in a double, and printf writes a double
    // exactly given places enough.
    const double halfway = (static_cast<double>(float_of(b)) + static_cast<double>(float_of(b + 1))) / 2;
    std::snprintf(exact, sizeof exact, "%.125e", halfway);
    std::string text(exact);
    const std::string exponent = text.substr(text.find('e'));
    std::string digits = text.substr(0, text.find('e'));
    while (digits.back() == '0') digits.pop_back();
    std::string below = digits;  // one less in its last place, then nines
    std::size_t i = below.size() - 1;
    for (; below[i] == '0' || below[i] == '.'; --i) {
      if (below[i] == '0') below[i] = '9';
    }
    --below[i];
    for (const std::string& t : {digits + exponent, "-" + digits + exponent, digits + "000000001" + exponent,
                                 below + "99999" + exponent, text}) {
      if (auto why = check_text(t); !why.empty()) wrong.push_back(why);
    }
  }
  EXPECT_EQ(wrong, std::vector<std::string>{});
}

TEST(Decimal, EdgesOfTheRangeAndLongTextsReadAsStrtofReadsThem) {
  const std::string many_nines(5000, '9');
  const std::vector<std::string> texts = {
      "3.4028234e38", "3.40282356779733661637539395458142568447e38", "3.40282356779733661637539395458142568448e38",
      "3.4028236e38", "1e39", "1e38", "-1e39", "1e999999999999999999999", "1e-999999999999999999999",
      "1.401298464324817070923729583289916131280e-45", "7.006492321624085354618647916449580656401e-46",
      "7.006492321624085354618647916449580656402e-46", "7.0064923216240853546186479164495806564e-46", "1e-46",
      "1.1754943508222875079687365372222456778186655567720875215087517062784172594547271728515625e-38",
      "0." + std::string(300, '0') + "1e300", "1" + std::string(300, '0') + "e-300",
      "0.1" + std::string(200, '0') + "1", many_nines, "." + many_nines, many_nines + "e-5000",
      "16777217", "16777217.000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000001",
      "33554435", "0.30000001192092895507812500000000000000000000000000000000000000000000000000000000000000000000000000000000000000001",
      "-0", "-0.0e-3", "+000.000e+99", "123456789012345678901234567890e-20"};
  std::vector<std::string> wrong;
  for (const auto& t : texts) {
    if (auto why = check_text(t); !why.empty()) wrong.push_back(why);
  }
  EXPECT_EQ(wrong, std::vector<std::string>{});
}

TEST(Decimal, WritesPlainDecimalsWithoutAnExponent) {
  struct Case {
    float v;
    std::string text;
  };
  const Case cases[] = {{100, "100"},      {0.5f, "0.5"},         {-12, "-12"},
                        {-0.0f, "0"},      {0.1f, "0.1"},         {1e20f, "100000000000000000000"},
                        {1e-5f, "0.00001"}, {16777216, "16777216"}, {3.4028235e38f, "340282350000000000000000000000000000000"},
                        {1.4e-45f, "0.000000000000000000000000000000000000000000001"}};
  for (const auto& c : cases) EXPECT_EQ(float_text(c.v), c.text) << c.text;
}

}  // namespace
}  // namespace proto
