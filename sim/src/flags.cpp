// The dev server's command line.
#include <charconv>
#include <limits>

#include "sim/src/server.hpp"

namespace sim {

namespace {

// The text is parsed as a 64-bit decimal and narrowed only after the check against max. So a
// byte-sized target such as scene_press_to is read as a number, not as a character, and 70000 for
// a port is refused instead of wrapping to 4464. Each call names T, and can pass a max tighter
// than the type's own.
template <class T>
bool read_number(std::string_view text, T& out, T max = std::numeric_limits<T>::max()) {
  std::uint64_t v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // The whole text has to be digits: from_chars stops at the first character it cannot use, so
  // "12ms" leaves end short of the text's end, and a sign or a leading blank fails at once. On
  // failure out keeps its old value.
  if (ec != std::errc{} || end != text.data() + text.size() || text.empty() || v > max) return false;
  out = static_cast<T>(v);
  return true;
}

}  // namespace

// main prints this to stdout for --help and to stderr below a flag error. The defaults and ranges
// quoted here are plain text, so they have to be changed by hand together with Faults and the
// limits in parse_flags.
std::string usage() {
  return "usage: toneloom-sim [flags]\n"
         "  --port N             port on 127.0.0.1 (default 8080; 0 picks a free one)\n"
         "  --port-from N        the first free port from N up\n"
         "  --site DIR           folder of the built screens to serve\n"
         "  --model-list FILE    file served at /algorithm_50.xml\n"
         "  --downloads DIR      the published downloads (with latest.json) served at /downloads/\n"
         "  --compressed DIR     the site's stored .br/.gz forms (default: beside its files)\n"
         "  --seed N             seed of the simulated pedal's contents (default 1)\n"
         "  --demo               hand-written presets to show a player instead of seeded ones\n"
         "  --kju on|off         whether the pedal runs KJU STUDIO 1.1 (default on)\n"
         "  --no-settings, --no-eq, --no-scenes\n"
         "                       switch one KJU STUDIO feature off\n"
         "faults:\n"
         "  --latency MS         every answer leaves MS later\n"
         "  --jitter MS          and a random extra of up to MS, seeded\n"
         "  --silent-from MS     the pedal goes silent MS after start, as if unplugged\n"
         "  --silent-for MS      and is plugged in again MS later, its unsaved edits gone\n"
         "  --drop-answer N      the N-th answer is never sent\n"
         "  --damage-checksum N  the N-th checksummed answer carries a wrong checksum\n"
         "  --damage-scenes N    the N-th scene-data answer fails its check value\n"
         "  --damage-scenes-count N\n"
         "                       and so do the answers after it, N in all (default 1)\n"
         "  --refuse-packet N    the N-th packet received is refused\n"
         "  --knob-every MS      the player turns a knob every MS\n"
         "  --knob-from MS       starting MS after start (default 0)\n"
         "  --knob-count N       N times (default: for ever)\n"
         "  --scene-press MS     the player calls up a scene MS after start\n"
         "  --scene-press-to N   that scene, 0..3 (default 1)\n"
         "  --save-busy MS       a save keeps the pedal busy for MS\n"
         "  --help               this text\n";
}

// The config comes in holding the caller's defaults and each flag overwrites its own field, so a
// flag given twice keeps the last value. Parsing stops at the first error or at --help, whichever
// comes first on the line.
std::variant<ServerConfig, FlagError, HelpWanted> parse_flags(int argc, const char* const* argv,
                                                              ServerConfig config) {
  Options& o = config.pedal;
  Faults& f = o.faults;
  for (int k = 1; k < argc; ++k) {
    std::string_view arg = argv[k];
    std::string_view name = arg, value;
    bool has_value = false;
    // Splits "--name=value" at the first '=', so a path may contain further ones: "--site=a=b"
    // gives the value "a=b". An argument without the two dashes is left whole and ends up as an
    // unknown flag.
    if (auto eq = arg.find('='); arg.substr(0, 2) == "--" && eq != std::string_view::npos) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
      has_value = true;
    }
    // A switch acts by being named, so "--demo=1" is an error rather than a value dropped in
    // silence.
    auto no_value = [&]() -> std::optional<FlagError> {
      if (has_value) return FlagError{std::string(name) + " takes no value"};
      return std::nullopt;
    };
    if (name == "--help" || name == "-h") return HelpWanted{};
    if (name == "--demo") {
      if (auto e = no_value()) return *e;
      o.demo = true;
      continue;
    }
    if (name == "--no-settings" || name == "--no-eq" || name == "--no-scenes") {
      if (auto e = no_value()) return *e;
      (name == "--no-settings" ? o.settings : name == "--no-eq" ? o.eq : o.scenes) = false;
      continue;
    }
    // Without an '=' the next argument is the value, whatever it looks like: "--port --demo" fails
    // with --demo quoted as the bad number. Advancing k here, through the reference, keeps the
    // loop from reading that value as a flag of its own.
    auto take = [&]() -> bool {
      if (has_value) return true;
      if (k + 1 >= argc) return false;
      value = argv[++k];
      return true;
    };
    auto bad = [&](const char* what) { return FlagError{std::string(name) + " wants " + what + ", not \"" + std::string(value) + "\""}; };
    // A flag with a value has to stand both in this list and in the chain below. Missing here, it
    // is reported as unknown; missing there, its value is taken and then ignored, because ok stays
    // true.
    if (name == "--port" || name == "--port-from" || name == "--seed" || name == "--latency" || name == "--jitter" || name == "--silent-from" ||
        name == "--silent-for" || name == "--drop-answer" || name == "--damage-checksum" || name == "--damage-scenes" || name == "--damage-scenes-count" || name == "--refuse-packet" || name == "--knob-every" ||
        name == "--knob-from" || name == "--knob-count" || name == "--scene-press" ||
        name == "--scene-press-to" || name == "--save-busy" || name == "--site" || name == "--model-list" || name == "--downloads" ||
        name == "--compressed" || name == "--kju") {
      if (!take()) return FlagError{std::string(name) + " needs a value"};
    } else {
      return FlagError{"unknown flag " + std::string(arg)};
    }
    bool ok = true;
    if (name == "--port" || name == "--port-from") {
      // Both flags write the same port, and next_free follows whichever came last: "--port-from
      // 9000 --port 8080" ends as plain 8080.
      ok = read_number<std::uint16_t>(value, config.port);
      config.next_free = name == "--port-from";
    }
    else if (name == "--seed") ok = read_number<std::uint32_t>(value, o.seed);
    else if (name == "--latency") ok = read_number<std::uint32_t>(value, f.latency_ms, 60000);
    else if (name == "--jitter") ok = read_number<std::uint32_t>(value, f.jitter_ms, 60000);
    else if (name == "--silent-for") ok = read_number<std::uint32_t>(value, f.silent_for_ms);
    else if (name == "--drop-answer") ok = read_number<std::uint32_t>(value, f.drop_answer);
    else if (name == "--damage-checksum") ok = read_number<std::uint32_t>(value, f.damage_checksum);
    else if (name == "--damage-scenes") ok = read_number<std::uint32_t>(value, f.damage_scene_data);
    else if (name == "--damage-scenes-count") ok = read_number<std::uint32_t>(value, f.damage_scene_count);
    else if (name == "--refuse-packet") ok = read_number<std::uint32_t>(value, f.refuse_packet);
    else if (name == "--knob-every") ok = read_number<std::uint32_t>(value, f.knob_every_ms);
    else if (name == "--knob-from") ok = read_number<std::uint64_t>(value, f.knob_from_ms);
    else if (name == "--knob-count") ok = read_number<std::uint32_t>(value, f.knob_count);
    else if (name == "--save-busy") ok = read_number<std::uint32_t>(value, f.save_busy_ms, 60000);
    else if (name == "--scene-press-to") ok = read_number<std::uint8_t>(value, f.scene_press_to, 3);
    else if (name == "--scene-press") {
      // The target is an optional, so the number goes through a local first and is stored only
      // once it has been read. That keeps a time of 0, meaning right at the start, apart from the
      // flag not being given.
      std::uint64_t t = 0;
      ok = read_number<std::uint64_t>(value, t);
      if (ok) f.scene_press_ms = t;
    } else if (name == "--silent-from") {
      std::uint64_t t = 0;
      ok = read_number<std::uint64_t>(value, t);
      if (ok) f.silent_from_ms = t;
    } else if (name == "--site" || name == "--model-list" || name == "--downloads" || name == "--compressed") {
      // take() only says that a value was given, and "--site=" gives an empty one, so that is
      // caught here.
      if (value.empty()) return FlagError{std::string(name) + " needs a path"};
      (name == "--site"         ? config.site
       : name == "--model-list" ? config.model_list
       : name == "--downloads"  ? config.downloads
                                : config.compressed) = std::string(value);
    } else if (name == "--kju") {
      if (value == "on") o.kju = true;
      else if (value == "off") o.kju = false;
      else return bad("on or off");
    }
    if (!ok) {
      // These texts repeat the limits passed to read_number above; change both together.
      if (name == "--latency" || name == "--jitter" || name == "--save-busy") return bad("milliseconds up to 60000");
      if (name == "--scene-press-to") return bad("a scene from 0 to 3");
      return bad("a whole number");
    }
  }
  // Checked after the loop so that the two flags may come in either order. A --silent-for of 0
  // passes on its own, since it equals the default.
  if (f.silent_for_ms != 0 && !f.silent_from_ms) return FlagError{"--silent-for needs --silent-from"};
  // The test looks at values, not at which flags were given: "--knob-every 0 --knob-count 3" is
  // refused too, as 0 leaves the knob switched off.
  if (f.knob_every_ms == 0 && (f.knob_count != 0 || f.knob_from_ms != 0))
    return FlagError{"--knob-from and --knob-count need --knob-every"};
  return config;
}

}  // namespace sim
