#include "sim/src/hex.hpp"

namespace sim {

namespace {

int digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

}  // namespace

std::variant<std::vector<proto::Bytes>, HexError> parse_hex_lines(std::string_view text) {
  std::vector<proto::Bytes> out;
  std::size_t line_no = 0;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    ++line_no;
    while (!line.empty() && blank(line.front())) line.remove_prefix(1);
    while (!line.empty() && blank(line.back())) line.remove_suffix(1);
    if (line.empty()) continue;
    if (line.size() % 2 != 0) return HexError{"line " + std::to_string(line_no) + ": an odd number of hex digits"};
    proto::Bytes bytes;
    bytes.reserve(line.size() / 2);
    for (std::size_t k = 0; k < line.size(); k += 2) {
      int hi = digit(line[k]), lo = digit(line[k + 1]);
      if (hi < 0 || lo < 0) return HexError{"line " + std::to_string(line_no) + ": not a hex digit"};
      bytes.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
    }
    out.push_back(std::move(bytes));
  }
  return out;
}

std::string hex_lines(const std::vector<proto::Bytes>& messages) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (const auto& m : messages) {
    for (std::uint8_t b : m) {
      out.push_back(kDigits[b >> 4]);
      out.push_back(kDigits[b & 0x0F]);
    }
    out.push_back('\n');
  }
  return out;
}

}  // namespace sim
