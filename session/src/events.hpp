#pragma once
// The texts of the events the controller reports, one function each. Every
// event is one JSON object whose first member is "type".
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "proto/src/kju.hpp"
#include "proto/src/preset.hpp"
#include "session/src/pedal.hpp"

namespace session {

struct UserNames {
  std::array<std::string, 10> ir, nam;
};

struct KjuData {
  proto::Options settings{};
  proto::EqRecord eq;
  std::uint8_t theme = 0;
  std::vector<std::string> functions, themes;
};

namespace event {
// The stored preset of the current slot, when the refresh read it: "saved"
// says whether the edit buffer sounds the same, "chainKnown" false that the
// pedal hid the order and the stored one could not be trusted for it.
struct Stored {
  bool known = false;
  bool saved = false;
  bool chain_unknown = false;
};

std::string connected(const std::optional<KjuInfo>& kju);
std::string disconnected(std::string_view why);
std::string done(bool ok, std::string_view message);
std::string current(std::uint8_t bank, std::uint8_t patch, const proto::Record& preset, const Stored& stored = {});
std::string name(std::uint8_t bank, std::uint8_t patch, std::string_view name);
std::string user_names(const UserNames& names);
std::string kju(const KjuData& data);
std::string scenes(const proto::SceneStatus& status);
std::string saved(std::uint8_t patch);
std::string progress(std::string_view what, std::uint64_t done, std::uint64_t total);
std::string copied(std::string_view label, std::string_view name);
}  // namespace event

}  // namespace session
