/*
 * Turns text with one hex message per line into byte messages and back. Parsing stops at the first
 * bad line and returns only its error, dropping the messages already read.
 */
#include "sim/src/hex.hpp"

#include "proto/src/hex.hpp"

namespace sim {

namespace {

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

}  // namespace

std::variant<std::vector<proto::Bytes>, HexError> parse_hex_lines(std::string_view text) {
  std::vector<proto::Bytes> out;
  std::size_t line_no = 0;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    // Without a newline end is npos and substr takes the whole rest, so the last line needs none.
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    // Counted before blank lines are skipped, so errors give the line's place in the text.
    ++line_no;
    while (!line.empty() && blank(line.front())) line.remove_prefix(1);
    while (!line.empty() && blank(line.back())) line.remove_suffix(1);
    if (line.empty()) continue;
    if (line.size() % 2 != 0) return HexError{"line " + std::to_string(line_no) + ": an odd number of hex digits"};
    auto bytes = proto::parse_hex(line);
    if (!bytes) return HexError{"line " + std::to_string(line_no) + ": not a hex digit"};
    out.push_back(std::move(*bytes));
  }
  return out;
}

std::string hex_lines(const std::vector<proto::Bytes>& messages) {
  std::string out;
  for (const auto& m : messages) {
    proto::append_hex(out, m);
    out.push_back('\n');
  }
  return out;
}

}  // namespace sim
