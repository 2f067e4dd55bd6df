/*
 * Answers a request path from a sorted table in memory: the path is unescaped, found by binary
 * search, and the match is inflated into a fresh buffer. The helpers keep nothing between calls.
 * The content type comes from the path of the file found, so a request that falls back to the
 * start page is labelled as HTML, whatever ending was asked for.
 */
#include "shell/src/embedded.hpp"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace shell {
namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decodes once, left to right: "%2F" gives 2 * 16 + 15 = 47, a slash, while "%2541" gives "%41"
// and stays so. A malformed or cut-off escape is copied as it stands.
std::string percent_decoded(std::string_view path) {
  std::string decoded;
  decoded.reserve(path.size());
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (path[i] == '%' && i + 2 < path.size() && hex_value(path[i + 1]) >= 0 && hex_value(path[i + 2]) >= 0) {
      decoded.push_back(static_cast<char>(hex_value(path[i + 1]) * 16 + hex_value(path[i + 2])));
      i += 2;
    } else {
      decoded.push_back(path[i]);
    }
  }
  return decoded;
}

const EmbeddedFile* find(const EmbeddedTable& table, std::string_view path) {
  const EmbeddedFile* end = table.files + table.count;
  // Needs the table in byte order. The result is the first path not below the key, so equality is
  // still to be checked.
  const EmbeddedFile* at = std::lower_bound(
      table.files, end, path, [](const EmbeddedFile& file, std::string_view key) { return file.path < key; });
  if (at == end || std::string_view(at->path) != path) return nullptr;
  return at;
}

std::optional<proto::Bytes> inflated(const EmbeddedFile& file) {
  proto::Bytes body(file.original_size);
  // Goes in as the room in the buffer and comes out as the bytes written, so a stream that ends
  // early is caught by the comparison below.
  uLongf length = static_cast<uLongf>(body.size());
  if (::uncompress(body.data(), &length, file.data, static_cast<uLong>(file.size)) != Z_OK ||
      length != file.original_size) {
    return std::nullopt;
  }
  return body;
}

}  // namespace

std::optional<Served> serve(const EmbeddedTable& table, std::string_view request_path) {
  const std::string path = percent_decoded(request_path);
  const EmbeddedFile* file = find(table, path);
  if (file == nullptr) file = find(table, kStartPage);
  if (file == nullptr) return std::nullopt;
  auto body = inflated(*file);
  if (!body) return std::nullopt;
  return Served{file->path, content_type(file->path), std::move(*body)};
}

std::string content_type(std::string_view path) {
  struct Kind {
    std::string_view ending;
    std::string_view type;
  };
  // The leading dot keeps endings apart ("a.mjs" does not end in ".js"). Capitals do not match.
  static constexpr Kind kKinds[] = {
      {".html", "text/html; charset=utf-8"},     {".css", "text/css; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"}, {".mjs", "text/javascript; charset=utf-8"},
      {".json", "application/json"},             {".wasm", "application/wasm"},
      {".svg", "image/svg+xml"},                 {".png", "image/png"},
      {".jpg", "image/jpeg"},                    {".jpeg", "image/jpeg"},
      {".ico", "image/x-icon"},                  {".webp", "image/webp"},
      {".woff2", "font/woff2"},                  {".woff", "font/woff"},
      {".ttf", "font/ttf"},                      {".otf", "font/otf"},
      {".txt", "text/plain; charset=utf-8"},     {".xml", "application/xml"},
  };
  for (const auto& kind : kKinds) {
    if (path.ends_with(kind.ending)) return std::string(kind.type);
  }
  return "application/octet-stream";
}

}  // namespace shell
