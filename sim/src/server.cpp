#include "sim/src/server.hpp"

#include <httplib.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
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

std::string lower(std::string_view text) {
  std::string out(text);
  for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// A path of the site, or nothing when it would leave the folder or names no
// plain file: no "..", no backslash, no empty or hidden-control segment.
std::optional<std::filesystem::path> file_under(const std::string& folder, std::string_view path) {
  if (path.empty() || path[0] != '/') return std::nullopt;
  std::string rest(path.substr(1));
  if (rest.empty() || rest.back() == '/') rest += "index.html";
  std::filesystem::path out(folder);
  std::size_t from = 0;
  while (from <= rest.size()) {
    auto to = rest.find('/', from);
    if (to == std::string::npos) to = rest.size();
    std::string_view part(rest.data() + from, to - from);
    if (part.empty() || part == "." || part == ".." || part.find('\\') != std::string_view::npos ||
        part.find('\0') != std::string_view::npos)
      return std::nullopt;
    out /= std::string(part);
    from = to + 1;
  }
  std::error_code ec;
  if (!std::filesystem::is_regular_file(out, ec)) return std::nullopt;
  return out;
}

// A stored form counts only when it is not older than its file.
bool fresh_form(const std::filesystem::path& file, const std::filesystem::path& stored) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(stored, ec)) return false;
  auto made = std::filesystem::last_write_time(stored, ec);
  if (ec) return false;
  return made >= std::filesystem::last_write_time(file, ec) && !ec;
}

// Sets a body that the library sends as it stands: it compresses plain
// bodies of text types itself, on every request, which is what the stored
// forms are there to spare.
void set_body_as_is(httplib::Response& res, std::string body, const std::string& type) {
  if (body.empty()) {
    res.set_content("", type.c_str());
    return;
  }
  auto shared = std::make_shared<std::string>(std::move(body));
  res.set_content_provider(shared->size(), type, [shared](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
    return sink.write(shared->data() + offset, length);
  });
}

// Answers `status` with `text` and then ends the connection: the request's
// body, if any, is left unread, and must not be taken for a next request.
void refuse(httplib::Response& res, int status, std::string text) {
  res.status = status;
  res.set_header("Connection", "close");
  auto shared = std::make_shared<std::string>(std::move(text));
  res.set_content_provider(shared->size(), "text/plain; charset=utf-8",
                           [shared](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                             sink.write(shared->data() + offset, length);
                             return false;  // ends the connection once written
                           });
}

bool split_host_port(std::string_view text, std::string_view& name, std::string_view& port) {
  auto colon = text.rfind(':');
  if (colon == std::string_view::npos) return false;
  name = text.substr(0, colon);
  port = text.substr(colon + 1);
  return true;
}

bool own_name_and_port(std::string_view text, std::uint16_t port) {
  std::string_view name, number;
  if (!split_host_port(text, name, number)) return false;
  std::string n = lower(name);
  return (n == "127.0.0.1" || n == "localhost") && number == std::to_string(port);
}

}  // namespace

bool own_host(std::string_view host, std::uint16_t port) { return own_name_and_port(host, port); }

bool own_origin(std::string_view origin, std::uint16_t port) {
  constexpr std::string_view scheme = "http://";
  if (lower(origin.substr(0, scheme.size())) != scheme) return false;
  return own_name_and_port(origin.substr(scheme.size()), port);
}

std::string pick_encoding(std::string_view accept_encoding, bool have_br, bool have_gzip) {
  bool br = false, gzip = false;
  std::size_t from = 0;
  while (from <= accept_encoding.size()) {
    auto to = accept_encoding.find(',', from);
    if (to == std::string_view::npos) to = accept_encoding.size();
    std::string item = lower(accept_encoding.substr(from, to - from));
    from = to + 1;
    auto semi = item.find(';');
    std::string name = item.substr(0, semi);
    name.erase(0, name.find_first_not_of(" \t"));
    name.erase(name.find_last_not_of(" \t") + 1);
    if (semi != std::string::npos) {
      std::string q = item.substr(semi + 1);
      q.erase(std::remove_if(q.begin(), q.end(), [](char c) { return c == ' ' || c == '\t'; }), q.end());
      if (q.rfind("q=", 0) == 0 && std::strtod(q.c_str() + 2, nullptr) <= 0.0) continue;  // refused
    }
    if (name == "br") br = true;
    else if (name == "gzip") gzip = true;
  }
  if (br && have_br) return "br";
  if (gzip && have_gzip) return "gzip";
  return "";
}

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

struct DevServer::Impl {
  ServerConfig config;
  httplib::Server http;
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  MidiLink link;
  std::atomic<std::uint16_t> port{0};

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

  void serve_file(const std::string& folder, std::string_view path, const httplib::Request& req,
                  httplib::Response& res) {
    auto file = file_under(folder, path);
    if (!file) {
      res.status = 404;
      return;
    }
    // The forms of the site's files may be kept in a folder of their own.
    std::filesystem::path base = *file;
    if (folder == config.site && !config.compressed.empty())
      base = std::filesystem::path(config.compressed) / std::filesystem::relative(*file, folder);
    auto form = [&](const char* ending) {
      std::filesystem::path p = base;
      p += ending;
      return p;
    };
    const std::string encoding = pick_encoding(req.get_header_value("Accept-Encoding"), fresh_form(*file, form(".br")),
                                               fresh_form(*file, form(".gz")));
    std::filesystem::path stored = encoding == "br" ? form(".br") : encoding == "gzip" ? form(".gz") : *file;
    bool ok = false;
    std::string body = read_file(stored.string(), ok);
    if (!ok) {
      res.status = 404;
      return;
    }
    res.set_header("Vary", "Accept-Encoding");
    if (!encoding.empty()) res.set_header("Content-Encoding", encoding);
    set_body_as_is(res, std::move(body), content_type_for(file->string()));
  }
};

DevServer::DevServer(ServerConfig config) : impl_(new Impl(std::move(config))) {}
DevServer::~DevServer() { delete impl_; }

void DevServer::stop() {
  impl_->link.stop();
  impl_->http.stop();
}

bool DevServer::run(std::string& why, const std::function<void(std::uint16_t)>& on_ready) {
  auto& http = impl_->http;
  const ServerConfig& config = impl_->config;
  std::error_code ec;
  if (!std::filesystem::is_directory(config.site, ec)) {
    why = "the site folder " + config.site + " does not exist (build the site first, or pass --site)";
    return false;
  }
  http.new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
  http.set_payload_max_length(kBodyLimit);
  // Every reply is one small write that the page waits for before it sends
  // the next frame: held back by Nagle's algorithm until the browser's
  // delayed acknowledgement, each would arrive some 40 ms late.
  http.set_tcp_nodelay(true);
  http.set_default_headers({{"Content-Security-Policy", kContentSecurityPolicy}, {"X-Content-Type-Options", "nosniff"}});
  // Connections are kept for many requests, but one that sits idle (or
  // sends its request slowly) is let go after a few seconds, so that idle
  // ones cannot take every worker.
  http.set_keep_alive_max_count(1u << 20);
  http.set_keep_alive_timeout(kKeepAliveSeconds);
  http.set_read_timeout(kReadSeconds, 0);

  // Before anything is read of a request's body: only this server's own
  // names and pages may drive the pedal, and nothing takes a body but /midi.
  http.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
    const std::uint16_t port = impl_->port;
    if (!own_host(req.get_header_value("Host"), port)) {
      refuse(res, 403, "this server answers only to 127.0.0.1:" + std::to_string(port) + " and localhost:" +
                           std::to_string(port) + "\n");
      return httplib::Server::HandlerResponse::Handled;
    }
    const bool stream = req.path == "/midi/stream";
    if ((req.method == "POST" || stream) && req.has_header("Origin") && !own_origin(req.get_header_value("Origin"), port)) {
      refuse(res, 403, "requests from other sites' pages are refused\n");
      return httplib::Server::HandlerResponse::Handled;
    }
    // A page of another site may still send a request without an Origin
    // (an image, a no-cors fetch); the browser names its site.
    if (req.get_header_value("Sec-Fetch-Site") == "cross-site") {
      refuse(res, 403, "requests from other sites' pages are refused\n");
      return httplib::Server::HandlerResponse::Handled;
    }
    if (req.method != "GET" && req.method != "HEAD" && req.method != "POST") {
      refuse(res, 405, "only GET, HEAD and POST\n");
      return httplib::Server::HandlerResponse::Handled;
    }
    if (req.method == "POST" && req.path != "/midi" && req.path != "/midi/send") {
      refuse(res, 404, "404\n");
      return httplib::Server::HandlerResponse::Handled;
    }
    return httplib::Server::HandlerResponse::Unhandled;
  });

  // The body of /midi, however it is sent (a length, or chunks, which the
  // library reads without a limit of its own), up to the limit.
  auto read_body = [](const httplib::ContentReader& reader, std::string& body) {
    bool over = false;
    bool whole = reader([&](const char* data, std::size_t length) {
      if (body.size() + length > kBodyLimit) {
        over = true;
        return false;
      }
      body.append(data, length);
      return true;
    });
    return whole && !over;
  };
  auto answer = [](httplib::Response& res, const Reply& r) {
    res.status = r.status;
    res.set_header("Cache-Control", "no-store");
    res.set_content(r.body, r.content_type.c_str());
  };
  for (const char* path : {"/midi", "/midi/send"}) {
    const bool streaming = std::string_view(path) == "/midi/send";
    http.Post(path, [this, read_body, answer, streaming](const httplib::Request&, httplib::Response& res,
                                                        const httplib::ContentReader& reader) {
      std::string body;
      if (!read_body(reader, body)) {
        refuse(res, 413, "the body is larger than " + std::to_string(kBodyLimit) + " bytes\n");
        return;
      }
      answer(res, streaming ? impl_->link.send(body) : impl_->link.post(body));
    });
    http.Post(path, [this, answer, streaming](const httplib::Request&, httplib::Response& res) {
      answer(res, streaming ? impl_->link.send("") : impl_->link.post(""));
    });
  }
  // The pedal's messages for the streaming link, as server-sent events.
  http.Get("/midi/stream", [this](const httplib::Request&, httplib::Response& res) {
    const std::uint64_t id = impl_->link.open_stream();
    res.set_header("Cache-Control", "no-store");
    // Exactly this type: the library compresses other text types, which
    // would hold the events back until a buffer fills.
    res.set_chunked_content_provider("text/event-stream", [this, id](std::size_t, httplib::DataSink& sink) {
      MidiLink::StreamText out = impl_->link.await_stream(id, std::chrono::milliseconds(1000));
      // A comment when nothing was due: a page that went away is noticed
      // by the failed write and its worker freed.
      if (out.text.empty()) out.text = ":\n\n";
      if (!sink.write(out.text.data(), out.text.size())) return false;
      if (!out.open) sink.done();
      return true;
    });
  });
  http.Get("/pedal/current", [this](const httplib::Request&, httplib::Response& res) {
    Reply r = impl_->link.current();
    res.set_header("Cache-Control", "no-store");
    res.set_content(r.body, r.content_type.c_str());
  });
  http.Get("/algorithm_50.xml", [this](const httplib::Request&, httplib::Response& res) {
    bool ok = false;
    std::string text = read_file(impl_->config.model_list, ok);
    if (!ok) {
      res.status = 404;
      res.set_content("no model list at " + impl_->config.model_list + "\n", "text/plain; charset=utf-8");
      return;
    }
    set_body_as_is(res, std::move(text), "application/xml");
  });
  // What the landing page offers to download: the published package when
  // one was made, else nothing (an empty list, not a missing file).
  http.Get("/downloads/(.*)", [this](const httplib::Request& req, httplib::Response& res) {
    const std::string& folder = impl_->config.downloads;
    const std::string_view path = std::string_view(req.path).substr(std::string_view("/downloads").size());
    if (!folder.empty() && file_under(folder, path)) {
      impl_->serve_file(folder, path, req, res);
    } else if (path == "/latest.json") {
      set_body_as_is(res, "{}\n", "application/json");
    } else {
      res.status = 404;
    }
    res.set_header("Cache-Control", "no-cache");
  });
  http.Get("/.*", [this](const httplib::Request& req, httplib::Response& res) {
    impl_->serve_file(impl_->config.site, req.path, req, res);
  });
  http.set_error_handler([](const httplib::Request&, httplib::Response& res) {
    if (res.body.empty() && !res.content_provider_) res.set_content(std::to_string(res.status) + "\n", "text/plain; charset=utf-8");
  });

  // The socket that is finally bound is the last one made.
  int listening_socket = -1;
  http.set_socket_options([&listening_socket](socket_t socket) {
    httplib::default_socket_options(socket);
    listening_socket = socket;
  });
  int port = config.port;
  if (port == 0) {
    port = http.bind_to_any_port("127.0.0.1");
    if (port <= 0) {
      why = "could not listen on 127.0.0.1";
      return false;
    }
  } else if (config.next_free) {
    const int first = port;
    while (!http.bind_to_port("127.0.0.1", port)) {
      if (port == 65535 || port - first >= 99) {
        why = "no free port on 127.0.0.1 from " + std::to_string(first) + " to " + std::to_string(port);
        return false;
      }
      ++port;
    }
  } else if (!http.bind_to_port("127.0.0.1", port)) {
    why = "could not listen on 127.0.0.1:" + std::to_string(port) + " (is it taken?)";
    return false;
  }
  // The library listens with a queue of 5 connections not yet taken; a burst
  // of idle ones beyond that has the kernel drop their handshakes, and each
  // dropped one (the page's own among them) waits a second or more to try
  // again. Listening again on the same socket only deepens the queue.
  if (listening_socket >= 0) ::listen(listening_socket, kAcceptQueue);
  impl_->port = static_cast<std::uint16_t>(port);
  if (on_ready) on_ready(static_cast<std::uint16_t>(port));
  if (!http.listen_after_bind()) {
    why = "the server stopped listening";
    return false;
  }
  return true;
}

}  // namespace sim
