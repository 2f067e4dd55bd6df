#pragma once
// The dev server: the built screens, the simulated pedal at POST /midi and
// the model list at GET /algorithm_50.xml, on the loopback address only.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>

#include "sim/src/pedal.hpp"

namespace sim {

struct ServerConfig {
  std::uint16_t port = 8080;  // 0: any free port
  bool next_free = false;     // the first free port from `port` up, instead of failing when it is taken
  std::string site;           // the folder served at /
  std::string model_list;     // the file served at /algorithm_50.xml
  std::string downloads;      // the published downloads served at /downloads/ (may not exist)
  std::string compressed;     // the site's stored compressed forms (<path>.br, <path>.gz); else beside the files
  Options pedal;
};

struct FlagError {
  std::string text;
};
struct HelpWanted {};

// Reads the command line over the defaults given.
std::variant<ServerConfig, FlagError, HelpWanted> parse_flags(int argc, const char* const* argv, ServerConfig defaults);
std::string usage();

// The content-security policy of everything the dev server serves: as strict
// as the desktop shell's (scripts only from the site itself, WebAssembly
// compiled under 'wasm-unsafe-eval', inline style allowed, images from the
// site or data: addresses, connections to the server itself only), and no
// page of another site may frame it.
inline constexpr const char* kContentSecurityPolicy =
    "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self' 'unsafe-inline'; "
    "img-src 'self' data:; connect-src 'self'; frame-ancestors 'none'";

// The largest request body taken, however it is sent.
inline constexpr std::size_t kBodyLimit = 1u << 20;
// How long a connection may sit idle between requests, and how long a
// request may take between two reads, before the server lets it go.
inline constexpr int kKeepAliveSeconds = 3;
inline constexpr int kReadSeconds = 3;
// Worker threads: one per connection. The page holds two (its stream and its
// requests) and a browser at most six per server; the rest is room for
// connections that sit idle until the timeouts above end them.
inline constexpr std::size_t kWorkers = 48;
// Connections the kernel holds for the server before it takes them.
inline constexpr int kAcceptQueue = 128;

// Whether a request's Host header names this server (127.0.0.1 or localhost
// at its port): any other name reached it through a rebinding of that name.
bool own_host(std::string_view host, std::uint16_t port);
// Whether an Origin header names a page of this server.
bool own_origin(std::string_view origin, std::uint16_t port);
// The encoding of a stored form to serve, by Accept-Encoding: "br", "gzip" or "".
std::string pick_encoding(std::string_view accept_encoding, bool have_br, bool have_gzip);

// The content type a file is served with, by its name's ending.
std::string content_type_for(std::string_view path);

// Serves until stop() is called (from another thread) or listening fails.
// on_ready gets the port actually bound. Answers false when the server
// could not start (the folder is missing, the port is taken), with why.
class DevServer {
 public:
  explicit DevServer(ServerConfig config);
  ~DevServer();
  bool run(std::string& why, const std::function<void(std::uint16_t)>& on_ready = {});
  void stop();

 private:
  struct Impl;
  Impl* impl_;
};

}  // namespace sim
