/*
 * Turns the controller's results into JSON texts. Each event function opens an object through
 * proto::event, adds its members and finishes with close, which hands over the text. Nothing is
 * kept between calls and nothing is sent here: the caller emits the string.
 */
#include "session/src/events.hpp"

#include "proto/src/json.hpp"

namespace session::event {

using proto::Json;

namespace {
template <class List>
void strings(Json& j, std::string_view key, const List& list) {
  j.key(key).array();
  for (const auto& s : list) j.str(s);
  j.end();
}
// Ends one level only, the event's own object, so arrays and objects opened inside it must be
// ended first.
std::string close(Json& j) { return j.end().take(); }
}  // namespace

std::string connected(const std::optional<KjuInfo>& kju) {
  Json j = proto::event("connected");
  // The key is written either way: without the add-on its value is null. Features 5, for example,
  // gives settings true, eq false, scenes true.
  j.key("kju");
  if (kju) {
    j.object()
        .num("major", kju->major)
        .num("minor", kju->minor)
        .boolean("settings", kju->settings())
        .boolean("eq", kju->eq())
        .boolean("scenes", kju->scenes())
        .end();
  } else {
    j.null();
  }
  return close(j);
}

std::string disconnected(std::string_view why) {
  Json j = proto::event("disconnected");
  j.str("why", why);
  return close(j);
}

std::string done(bool ok, std::string_view message) {
  Json j = proto::event("done");
  j.boolean("ok", ok).str("message", message);
  return close(j);
}

std::string current(std::uint8_t bank, std::uint8_t patch, const proto::Record& preset, const Stored& stored) {
  Json j = proto::event("current");
  j.num("bank", bank).num("patch", patch).key("preset");
  proto::write_preset_json(j, preset);
  // Unless the stored preset is known, neither member appears, even with chain_unknown set.
  // "chainKnown" is written only as false, never as true.
  if (stored.known) {
    j.boolean("saved", stored.saved);
    if (stored.chain_unknown) j.boolean("chainKnown", false);
  }
  return close(j);
}

std::string name(std::uint8_t bank, std::uint8_t patch, std::string_view name) {
  Json j = proto::event("name");
  j.num("bank", bank).num("patch", patch).str("name", name);
  return close(j);
}

std::string user_names(const UserNames& names) {
  Json j = proto::event("userNames");
  // Ten entries each, whatever was filled in: a name left unset goes out as an empty string and
  // keeps its position.
  strings(j, "ir", names.ir);
  strings(j, "nam", names.nam);
  return close(j);
}

std::string kju(const KjuData& data) {
  Json j = proto::event("kju");
  j.key("settings").array();
  for (auto v : data.settings) j.num(v);
  j.end();
  j.key("eq").object().boolean("on", data.eq.on).key("bands").array();
  for (const auto& b : data.eq.bands) j.object().num("value", b.value).num("min", b.min).num("max", b.max).end();
  // Ends the bands array, then the eq object; with one end fewer, theme and the lists would land
  // inside eq.
  j.end().end();
  j.num("theme", data.theme);
  strings(j, "functions", data.functions);
  strings(j, "themes", data.themes);
  return close(j);
}

std::string scenes(const proto::SceneStatus& s) {
  Json j = proto::event("scenes");
  j.num("current", s.current()).num("present", s.present()).boolean("record", s.record());
  j.key("names").array();
  // Numbers, not texts; the position in the array is the scene's index, 0 to 3.
  for (int k = 0; k < 4; ++k) j.num(s.name(k));
  j.end().key("colours").array();
  for (int k = 0; k < 4; ++k) j.num(s.colour(k));
  j.end();
  return close(j);
}

std::string saved(std::uint8_t patch) {
  Json j = proto::event("saved");
  j.num("patch", patch);
  return close(j);
}

std::string progress(std::string_view what, std::uint64_t done, std::uint64_t total) {
  Json j = proto::event("progress");
  j.str("what", what).num("done", done).num("total", total);
  return close(j);
}

std::string copied(std::string_view label, std::string_view name) {
  Json j = proto::event("copied");
  j.str("label", label).str("name", name);
  return close(j);
}

}  // namespace session::event
