#pragma once
// The screens' files, stored inside the program compressed with zlib in one
// table sorted by path ("/index.html", "/assets/fonts/..."). Nothing is read
// from disk: the web view gets every file from here.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "proto/src/bytes.hpp"

namespace shell {

struct EmbeddedFile {
  const char* path;
  const unsigned char* data;  // zlib stream
  std::size_t size;
  std::size_t original_size;
};

struct EmbeddedTable {
  const EmbeddedFile* files;  // sorted by path
  std::size_t count;
};

// The built site, made at build time by toneloom_embed.
extern const EmbeddedTable embedded_site;

inline constexpr std::string_view kStartPage = "/index.html";

struct Served {
  std::string path;  // the file actually served
  std::string content_type;
  proto::Bytes body;
};

// The file for a request path (percent escapes decoded, "/" being no file).
// A path that is not in the table gets the start page; nothing only when
// the table has no start page either, or a file does not inflate.
std::optional<Served> serve(const EmbeddedTable& table, std::string_view request_path);

std::string content_type(std::string_view path);

}  // namespace shell
