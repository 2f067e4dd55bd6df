/*
 * The tests look up request paths in tables of compressed files and check which file is served,
 * its bytes and its content type. Small tables are packed with zlib at run time, so each test
 * controls which paths exist and can damage the data. The last test compares the table linked into
 * the program with the site folder on disk.
 */
#include <gtest/gtest.h>

#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "shell/src/embedded.hpp"

namespace shell {
namespace {

namespace fs = std::filesystem;

// A small table made the way toneloom_embed makes one.
using Files = std::vector<std::pair<std::string, std::string>>;

// The entries own the paths and packed bytes; the rows only point into them. A table handed out by
// table() is therefore valid only while this object lives.
struct Table {
  struct Entry {
    std::string path;
    std::vector<unsigned char> packed;
    std::size_t size;
  };
  explicit Table(Files files) {
    for (auto& [path, text] : files) {
      // compressBound gives the largest size the packed data could need. compress2 then sets
      // length to the size used, and the buffer is cut to it.
      uLongf length = ::compressBound(text.size());
      std::vector<unsigned char> packed(length);
      ::compress2(packed.data(), &length, reinterpret_cast<const Bytef*>(text.data()), text.size(), 9);
      packed.resize(length);
      entries.push_back({path, std::move(packed), text.size()});
    }
    // Rows are made only after the last entry is in place: a growing vector moves its entries,
    // which could leave earlier path pointers dangling.
    for (const auto& e : entries) rows.push_back({e.path.c_str(), e.packed.data(), e.packed.size(), e.size});
  }
  // A copy's rows would still point into the entries of the object it was copied from.
  Table(const Table&) = delete;
  EmbeddedTable table() const { return {rows.data(), rows.size()}; }
  std::vector<Entry> entries;
  std::vector<EmbeddedFile> rows;
};

std::string body_of(const std::optional<Served>& served) {
  return served ? std::string(served->body.begin(), served->body.end()) : "(nothing)";
}

TEST(Embedded, ServesKnownPathsAndTheStartPageForEverythingElse) {
  const Table site(Files{{"/app.js", "export const app = 1;"},
                    {"/assets/fonts/Noto Sans.woff2", "wOF2"},
                    {"/core.wasm", std::string("\0asm\1\0\0\0", 8)},
                    {"/index.html", "<!doctype html>start"}});
  struct PathCase {
    std::string request;
    std::string served;
  };
  // Lookup is exact after percent-decoding: "%20" finds the name with a space, while the cut-off
  // "%2", other capitals or a trailing slash lead to the start page.
  const PathCase cases[] = {
      {"/app.js", "/app.js"},
      {"/index.html", "/index.html"},
      {"/", "/index.html"},
      {"", "/index.html"},
      {"/missing.js", "/index.html"},
      {"/app.js/", "/index.html"},
      {"/APP.JS", "/index.html"},
      {"/assets/fonts/Noto%20Sans.woff2", "/assets/fonts/Noto Sans.woff2"},
      {"/assets/fonts/Noto%2", "/index.html"},
      {"/../index.html", "/index.html"},
      {"/core.wasm", "/core.wasm"},
  };
  for (const auto& c : cases) {
    const auto served = serve(site.table(), c.request);
    ASSERT_TRUE(served) << c.request;
    EXPECT_EQ(served->path, c.served) << c.request;
  }
  EXPECT_EQ(body_of(serve(site.table(), "/core.wasm")), std::string("\0asm\1\0\0\0", 8));
  EXPECT_EQ(serve(site.table(), "/core.wasm")->content_type, "application/wasm");
  // The type follows the file that is served, not the path asked for.
  EXPECT_EQ(serve(site.table(), "/nowhere")->content_type, "text/html; charset=utf-8");
}

TEST(Embedded, WithoutAStartPageUnknownPathsGetNothing) {
  const Table site(Files{{"/app.js", "1"}});
  EXPECT_EQ(serve(site.table(), "/index.html"), std::nullopt);
  EXPECT_EQ(body_of(serve(site.table(), "/app.js")), "1");
  // A table with no rows at all, and a null pointer for them, must also be answered with nothing.
  EXPECT_EQ(serve(EmbeddedTable{nullptr, 0}, "/"), std::nullopt);
}

TEST(Embedded, ADamagedEntryIsNotServed) {
  Table site(Files{{"/index.html", "<!doctype html>start"}});
  // Flipping one middle byte changes neither the path nor the recorded sizes, so only unpacking
  // can reveal the damage. There is no other start page to fall back on.
  site.entries[0].packed[site.entries[0].packed.size() / 2] ^= 0xFF;
  EXPECT_EQ(serve(site.table(), "/index.html"), std::nullopt);
}

TEST(Embedded, ContentTypesFollowTheEnding) {
  const std::pair<const char*, const char*> cases[] = {
      {"/index.html", "text/html; charset=utf-8"}, {"/style.css", "text/css; charset=utf-8"},
      {"/app.js", "text/javascript; charset=utf-8"}, {"/core.wasm", "application/wasm"},
      {"/assets/logo.svg", "image/svg+xml"},       {"/assets/gear/amp.jpg", "image/jpeg"},
      {"/assets/icon.png", "image/png"},           {"/assets/fonts/a.woff2", "font/woff2"},
      {"/assets/fonts/OFL.txt", "text/plain; charset=utf-8"}, {"/favicon.ico", "image/x-icon"},
      {"/unknown.bin", "application/octet-stream"},
  };
  // Only the path is given, so the type is decided by the ending, without looking at contents; an
  // unknown ending gets the general binary type.
  for (const auto& [path, type] : cases) EXPECT_EQ(content_type(path), type) << path;
}

// The program's own table holds every file of the built site, byte for byte.
TEST(Embedded, TheProgramsTableHoldsTheBuiltSiteUnchanged) {
  std::size_t files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(TONELOOM_SITE)) {
    if (!entry.is_regular_file()) continue;
    ++files;
    const std::string path = "/" + fs::relative(entry.path(), TONELOOM_SITE).generic_string();
    std::ifstream file(entry.path(), std::ios::binary);
    const std::string expected{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const auto served = serve(embedded_site, path);
    ASSERT_TRUE(served) << path;
    // A file missing from the table would be answered with the start page, so a served result
    // alone proves nothing; the path has to match as well.
    EXPECT_EQ(served->path, path);
    EXPECT_EQ(body_of(served), expected) << path;
  }
  // The loop shows that each site file is in the table; equal counts show that the table has no
  // further rows.
  EXPECT_EQ(embedded_site.count, files);
}

}  // namespace
}  // namespace shell
