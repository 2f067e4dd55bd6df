// What the refresh says about the stored version of the current preset,
// against the simulated pedal, whose current-preset read hides the chain.
#include <gtest/gtest.h>

#include "integration/support.hpp"
#include "proto/src/preset.hpp"

namespace {

using namespace integration;

// Counts just the events of this connect, so an earlier settle_in adds nothing. With no "current"
// event it gives an empty string, on which the callers' searches fail without indexing an empty
// vector.
std::string current_after_connect(Pair& pair) {
  auto got = run(pair, "connect", 3000);
  auto current = of_type(got, "current");
  EXPECT_EQ(current.size(), 1u);
  return current.empty() ? std::string() : current[0].json;
}

// The record must have a chain, as the result is dereferenced directly. An order 8, 0, 1 becomes
// "chain":[8,0,1], the event's own spelling.
std::string chain_json(const proto::Record& r) {
  std::string out = "\"chain\":[";
  auto chain = proto::preset_chain(r);
  for (std::size_t k = 0; k < chain->size(); ++k) out += (k ? "," : "") + std::to_string((*chain)[k]);
  return out + "]";
}

TEST(StoredVersion, AnEditBufferAsStoredIsSavedWithTheStoredOrder) {
  Pair pair;
  const std::string json = current_after_connect(pair);
  const auto& state = pair.pedal().state();
  EXPECT_NE(json.find(chain_json(state.user[state.current_patch])), std::string::npos) << json;
  // The leading comma and closing brace pin this as the object's last member, so a chainKnown
  // after it would fail the test.
  EXPECT_NE(json.find(",\"saved\":true}"), std::string::npos) << json;
}

TEST(StoredVersion, AnEditMadeBeforeConnectingIsNotSavedAndItsHiddenOrderUnknown) {
  Pair pair;
  settle_in(pair);
  // Changes the edit buffer but not the stored preset, so the second connect finds them different.
  run(pair, "volume 7", 500);
  const std::string json = current_after_connect(pair);
  EXPECT_NE(json.find("\"volume\":7"), std::string::npos) << json;
  EXPECT_NE(json.find("\"chain\":null"), std::string::npos) << json;
  EXPECT_NE(json.find(",\"saved\":false,\"chainKnown\":false}"), std::string::npos) << json;
}

TEST(StoredVersion, ARefreshOnARememberedChainReadsNoStoredVersion) {
  Pair pair;
  settle_in(pair);
  const auto& state = pair.pedal().state();
  const std::string place = std::to_string(state.current_bank) + " " + std::to_string(state.current_patch);
  // A model change makes the core read the current preset again at once.
  auto got = run(pair, "chain " + place + " 8 0 1 2 3 4 5 6 7", 500);
  // Through the reference this reads block 2's present code; sending it back prompts the read
  // without choosing another model.
  const std::uint16_t code = proto::read_pair(state.current, proto::at::block(2) + 1);
  got = run(pair, "model 2 " + std::to_string(code), 3000);
  auto current = of_type(got, "current");
  ASSERT_FALSE(current.empty());
  EXPECT_NE(current[0].json.find("\"chain\":[8,0,1,2,3,4,5,6,7]"), std::string::npos) << current[0].json;
  EXPECT_EQ(current[0].json.find("\"saved\""), std::string::npos) << current[0].json;
}

}  // namespace
