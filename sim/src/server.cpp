/*
 * Serves the site folder over HTTP on the local machine and connects the page to the simulated
 * pedal. DevServer holds an Impl with the configuration, the HTTP server and the MidiLink, and the
 * route handlers pass requests on to that link. run checks the folder, sets up the server, binds
 * the port, reports it through on_ready and then blocks until stop is called, so stop has to come
 * from another thread or a handler.
 */
#include "sim/src/server.hpp"

#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "sim/src/midi_link.hpp"

namespace sim {

namespace {

struct TypeOf {
  const char* ending;
  const char* type;
};
// Endings are in lower case because content_type_for lowers the path's ending before comparing.
// run registers the same table with the HTTP library, so a new type is added only here.
constexpr TypeOf kTypes[] = {
    {"html", "text/html; charset=utf-8"}, {"htm", "text/html; charset=utf-8"},
    {"js", "text/javascript; charset=utf-8"}, {"mjs", "text/javascript; charset=utf-8"},
    {"css", "text/css; charset=utf-8"},   {"wasm", "application/wasm"},
    {"svg", "image/svg+xml"},             {"woff2", "font/woff2"},
    {"woff", "font/woff"},                {"ttf", "font/ttf"},
    {"otf", "font/otf"},                  {"json", "application/json"},
    {"xml", "application/xml"},           {"png", "image/png"},
    {"jpg", "image/jpeg"},                {"jpeg", "image/jpeg"},
    {"webp", "image/webp"},               {"gif", "image/gif"},
    {"ico", "image/x-icon"},              {"txt", "text/plain; charset=utf-8"},
    {"map", "application/json"},          {"webmanifest", "application/manifest+json"},
};

// ok reports whether the file could be opened, not whether it held anything: an empty file gives
// an empty string with ok true.
std::string read_file(const std::string& path, bool& ok) {
  std::ifstream in(path, std::ios::binary);
  ok = static_cast<bool>(in);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

// The folder part is cut off first, so that the dot in "a.b/readme" is not taken for an ending.
// Only the text after the last dot counts: "app.min.JS" is looked up as "js". A name without a
// dot, or with an unlisted ending, gets the general binary type.
std::string content_type_for(std::string_view path) {
  auto slash = path.find_last_of('/');
  auto name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  auto dot = name.find_last_of('.');
  if (dot != std::string_view::npos) {
    std::string ending(name.substr(dot + 1));
    for (auto& c : ending) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const TypeOf& t : kTypes)
      if (ending == t.ending) return t.type;
  }
  return "application/octet-stream";
}

// Members are initialised in the order they are declared, so config and start must stay above
// link, which is built from config.pedal and gets callbacks that read start. Those callbacks hold
// this, so an Impl must stay at one address for its whole life; DevServer keeps it on the heap.
struct DevServer::Impl {
  ServerConfig config;
  httplib::Server http;
  // Zero point shared by both callbacks: the clock returns milliseconds since then, and the wait
  // takes a moment on the same scale, not a duration. A wait until 1500 ends 1.5 s after the
  // start, or at once if that has passed.
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  MidiLink link;

  explicit Impl(ServerConfig c)
      : config(std::move(c)),
        link(
            config.pedal,
            [this] {
              return static_cast<std::uint64_t>(
                  std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
                      .count());
            },
            [this](std::uint64_t until) { std::this_thread::sleep_until(start + std::chrono::milliseconds(until)); }) {}
};

DevServer::DevServer(ServerConfig config) : impl_(new Impl(std::move(config))) {}
DevServer::~DevServer() { delete impl_; }

void DevServer::stop() { impl_->http.stop(); }

bool DevServer::run(std::string& why, const std::function<void(std::uint16_t)>& on_ready) {
  auto& http = impl_->http;
  const ServerConfig& config = impl_->config;
  std::error_code ec;
  // The overload with an error code makes a failed lookup return false instead of throwing, so a
  // missing folder ends in a readable message.
  if (!std::filesystem::is_directory(config.site, ec)) {
    why = "the site folder " + config.site + " does not exist (build the site first, or pass --site)";
    return false;
  }
  for (const TypeOf& t : kTypes) http.set_file_extension_and_mimetype_mapping(t.ending, t.type);
  http.set_mount_point("/", config.site);
  // Limits a request body to 1 MiB; the library answers a larger one with an error before the
  // handler sees it.
  http.set_payload_max_length(1 << 20);
  // Every reply is one small write that the page waits for before it sends
  // the next frame: held back by Nagle's algorithm until the browser's
  // delayed acknowledgement, each would arrive some 40 ms late.
  http.set_tcp_nodelay(true);
  // Default headers are added to responses in general, so the handlers below need not set the
  // policy themselves.
  http.set_default_headers({{"Content-Security-Policy", kContentSecurityPolicy}});
  // One connection for the whole conversation: a new one every few requests
  // would cost a handshake each time.
  http.set_keep_alive_max_count(1u << 20);
  http.set_keep_alive_timeout(60);

  http.Post("/midi", [this](const httplib::Request& req, httplib::Response& res) {
    Reply r = impl_->link.post(req.body);
    res.status = r.status;
    // Replies depend on the pedal's state at that moment, so the browser must not reuse an old
    // one.
    res.set_header("Cache-Control", "no-store");
    res.set_content(r.body, r.content_type.c_str());
  });
  http.Get("/pedal/current", [this](const httplib::Request&, httplib::Response& res) {
    Reply r = impl_->link.current();
    res.set_header("Cache-Control", "no-store");
    res.set_content(r.body, r.content_type.c_str());
  });
  http.Get("/algorithm_50.xml", [this](const httplib::Request&, httplib::Response& res) {
    bool ok = false;
    // The list is read again for each request, so a changed file shows up without a restart.
    std::string text = read_file(impl_->config.model_list, ok);
    if (!ok) {
      res.status = 404;
      res.set_content("no model list at " + impl_->config.model_list + "\n", "text/plain; charset=utf-8");
      return;
    }
    res.set_content(text, "application/xml");
  });
  // The library calls this for error statuses. It fills in only empty bodies, so the explanation
  // that goes with the missing model list is kept, while a bare 404 becomes the text "404".
  http.set_error_handler([](const httplib::Request&, httplib::Response& res) {
    if (res.body.empty()) res.set_content(std::to_string(res.status) + "\n", "text/plain; charset=utf-8");
  });

  int port = config.port;
  // Port 0 lets the system choose a free port, and the number it picked replaces the 0 so that
  // on_ready gets the real one. Both branches bind to the loopback address only, so other machines
  // cannot connect.
  if (port == 0) {
    port = http.bind_to_any_port("127.0.0.1");
    if (port <= 0) {
      why = "could not listen on 127.0.0.1";
      return false;
    }
  } else if (!http.bind_to_port("127.0.0.1", port)) {
    why = "could not listen on 127.0.0.1:" + std::to_string(port) + " (is it taken?)";
    return false;
  }
  // Has to come after the bind, when the port is known, and before the next call, which does not
  // return while the server runs.
  if (on_ready) on_ready(static_cast<std::uint16_t>(port));
  if (!http.listen_after_bind()) {
    why = "the server stopped listening";
    return false;
  }
  // Reached after an ordinary stop; why is set only on the paths that return false.
  return true;
}

}  // namespace sim
