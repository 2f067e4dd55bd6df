// toneloom-sim: the screens and a simulated pedal, for development without
// the pedal. Open http://127.0.0.1:<port>/?sim to use it.
#include <cstdio>
#include <filesystem>
#include <string>

#include "sim/src/server.hpp"

// Exit codes: 0 after --help or a normal end, 2 for a bad flag or an absent site folder, 1 when
// the server reports a failure. The four default paths are macros the build has to define.
int main(int argc, char** argv) {
  sim::ServerConfig defaults;
  defaults.site = TONELOOM_SITE_DEFAULT;
  defaults.model_list = TONELOOM_MODEL_LIST_DEFAULT;
  defaults.downloads = TONELOOM_DOWNLOADS_DEFAULT;
  defaults.compressed = TONELOOM_COMPRESSED_DEFAULT;
  auto parsed = sim::parse_flags(argc, argv, defaults);
  if (std::holds_alternative<sim::HelpWanted>(parsed)) {
    std::fputs(sim::usage().c_str(), stdout);
    return 0;
  }
  if (auto* e = std::get_if<sim::FlagError>(&parsed)) {
    std::fprintf(stderr, "toneloom-sim: %s\n\n%s", e->text.c_str(), sim::usage().c_str());
    return 2;
  }
  auto config = std::get<sim::ServerConfig>(parsed);
  // The build's stored forms belong to the build's site only.
  std::error_code same;
  // An unchanged path is taken to mean that --compressed was not given. The folders are compared
  // on disk, not as text, so another spelling of the default site keeps the stored forms; a site
  // that cannot be looked up counts as different.
  if (config.compressed == defaults.compressed && !std::filesystem::equivalent(config.site, defaults.site, same))
    config.compressed.clear();
  std::error_code ec;
  if (!std::filesystem::is_directory(config.site, ec)) {
    std::fprintf(stderr, "toneloom-sim: the site folder %s does not exist (build the site first, or pass --site)\n",
                 config.site.c_str());
    return 2;
  }
  sim::DevServer server(config);
  std::string why;
  // The port comes from the callback because config.port may be 0 or just the start of a search.
  bool ok = server.run(why, [&](std::uint16_t port) {
    std::string content = config.pedal.demo ? "demo presets" : "seed " + std::to_string(config.pedal.seed);
    std::printf("toneloom-sim: serving %s at http://127.0.0.1:%u/?sim (%s, KJU STUDIO %s);"
                " open it in a browser, Ctrl-C stops the simulated pedal\n",
                config.site.c_str(), static_cast<unsigned>(port), content.c_str(), config.pedal.kju ? "on" : "off");
    // Into a pipe, stdout is usually buffered in blocks, and a script waiting for this line would
    // not see it while the server runs.
    std::fflush(stdout);
  });
  if (!ok) {
    std::fprintf(stderr, "toneloom-sim: %s\n", why.c_str());
    return 1;
  }
  return 0;
}
