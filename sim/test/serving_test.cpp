// The dev server's files: the stored compressed forms chosen by the
// request's Accept-Encoding and never made per request, and the downloads the
// landing page lists.
#include <httplib.h>

#include <chrono>
#include <filesystem>

#include "running_server.hpp"

namespace sim::test {
namespace {

// Checks the choice of stored form first by calling pick_encoding on a table of headers, then
// through HTTP requests to a running server. ServedFiles::config() writes the site's files before
// it returns the config, and the tests ask for those files at port_. The downloads directory is
// only named in the config, not created, so the last test can look at the server both before and
// after it exists.
TEST(ServerEncodings, TheStoredFormIsChosenByWhatTheRequestAccepts) {
  struct Case {
    const char* accept;
    // Which stored forms exist. With br false and gzip true, a request for "br" alone still gets
    // "": gzip is there but was not accepted.
    bool br, gzip;
    const char* chosen;
  } cases[] = {
      {"gzip, deflate, br", true, true, "br"},
      {"gzip", true, true, "gzip"},
      {"br;q=0, gzip", true, true, "gzip"},
      {"BR", true, true, "br"},
      {"br", false, true, ""},
      {"gzip;q=0", true, true, ""},
      {"identity", true, true, ""},
      {"", true, true, ""},
      {"brotli, xgzip", true, true, ""},
      {"gzip;q=0.5, br;q=0.0", true, true, "gzip"},
  };
  // The header's order does not decide: "gzip, deflate, br" gives br. A q of 0 or 0.0 refuses a
  // form, case is ignored, and names match whole, so "brotli" and "xgzip" count as neither.
  for (const Case& c : cases) EXPECT_EQ(pick_encoding(c.accept, c.br, c.gzip), c.chosen) << c.accept;
}

class ServedFiles : public RunningServer {
 protected:
  ServerConfig config() override {
    std::filesystem::create_directories(dir_ / "site");
    // Stand-ins for the stored forms: served as they are, so their bytes
    // show which one was chosen.
    write("site/app.mjs", "export {};");
    write("site/app.mjs.br", "BROTLI-FORM");
    write("site/app.mjs.gz", "GZIP-FORM");
    write("site/style.css", std::string(4000, 'a'));
    write("site/stale.js", "new text");
    write("site/stale.js.br", "OLD-FORM");
    // stale.js.br was written after stale.js, so its own time would not make it old. Both times
    // are set from one clock reading, exactly an hour apart.
    auto now = std::filesystem::file_time_type::clock::now();
    std::filesystem::last_write_time(dir_ / "site" / "stale.js.br", now - std::chrono::hours(1));
    std::filesystem::last_write_time(dir_ / "site" / "stale.js", now);
    ServerConfig c;
    c.downloads = (dir_ / "downloads").string();
    return c;
  }
};

TEST_F(ServedFiles, EachFileIsServedInItsStoredFormOrAsItIs) {
  httplib::Client client("127.0.0.1", port_);
  // BROTLI-FORM is not real brotli, so a client that decoded by Content-Encoding could not hand
  // back the bytes to compare.
  client.set_decompress(false);
  struct Case {
    const char* path;
    const char* accept;
    const char* body;
    const char* encoding;
  } cases[] = {
      {"/app.mjs", "gzip, deflate, br", "BROTLI-FORM", "br"},
      {"/app.mjs", "gzip", "GZIP-FORM", "gzip"},
      {"/app.mjs", "", "export {};", ""},
      {"/stale.js", "br", "new text", ""},  // older than its file: not used
  };
  for (const Case& c : cases) {
    httplib::Headers headers;
    if (*c.accept) headers.emplace("Accept-Encoding", c.accept);
    auto res = client.Get(c.path, headers);
    ASSERT_TRUE(res) << c.path;
    EXPECT_EQ(res->status, 200) << c.path;
    EXPECT_EQ(res->body, c.body) << c.path << " " << c.accept;
    EXPECT_EQ(res->get_header_value("Content-Encoding"), c.encoding) << c.path << " " << c.accept;
    // Expected on the plain answers too: a cache must know that the same path can differ by this
    // header. The type stays that of app.mjs, not of the .br or .gz file.
    EXPECT_EQ(res->get_header_value("Vary"), "Accept-Encoding");
    EXPECT_EQ(res->get_header_value("Content-Type"), "text/javascript; charset=utf-8");
  }
  // A file without stored forms is never compressed on the way.
  auto css = client.Get("/style.css", {{"Accept-Encoding", "br, gzip"}});
  ASSERT_TRUE(css);
  EXPECT_EQ(css->get_header_value("Content-Encoding"), "");
  EXPECT_EQ(css->body, std::string(4000, 'a'));
}

TEST_F(ServedFiles, TheDownloadsListThePackageOnlyWhenOneWasMade) {
  httplib::Client client("127.0.0.1", port_);
  auto none = client.Get("/downloads/latest.json");
  ASSERT_TRUE(none);
  EXPECT_EQ(none->status, 200);
  EXPECT_EQ(none->body, "{}\n");
  EXPECT_EQ(none->get_header_value("Content-Type"), "application/json");
  EXPECT_EQ(client.Get("/downloads/toneloom_1.0.0_amd64.deb")->status, 404);

  // The server is already running here, so a listing read once at start would fail the checks
  // below.
  std::filesystem::create_directories(dir_ / "downloads");
  write("downloads/latest.json", R"({"linux":{"name":"toneloom_1.0.0_amd64.deb"}})");
  write("downloads/toneloom_1.0.0_amd64.deb", "!<arch>");
  auto made = client.Get("/downloads/latest.json");
  ASSERT_TRUE(made);
  EXPECT_EQ(made->body, R"({"linux":{"name":"toneloom_1.0.0_amd64.deb"}})");
  auto deb = client.Get("/downloads/toneloom_1.0.0_amd64.deb");
  ASSERT_TRUE(deb);
  EXPECT_EQ(deb->status, 200);
  EXPECT_EQ(deb->body, "!<arch>");
  EXPECT_NE(client.Get("/downloads/../secret.txt")->status, 200);
}

}  // namespace
}  // namespace sim::test
