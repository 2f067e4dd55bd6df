// libFuzzer target for the dev server's reader of the page's MIDI text (one
// message a line in hexadecimal). Any text gives either messages or an
// error naming a line of the text; messages written out again read back as
// the same messages, and so does the text with every line's case changed
// and blanks and carriage returns put around it.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "fuzz/targets/check.hpp"
#include "sim/src/hex.hpp"

namespace {

using fuzz::check;
using Messages = std::vector<proto::Bytes>;

std::size_t lines_in(std::string_view text) {
  std::size_t n = 1;
  for (char c : text) n += c == '\n';
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto got = sim::parse_hex_lines(text);
  if (const auto* error = std::get_if<sim::HexError>(&got)) {
    const std::string& t = error->text;
    check(t.rfind("line ", 0) == 0, "an error that does not name its line");
    const std::size_t line = std::stoul(t.substr(5));
    check(line >= 1 && line <= lines_in(text), "an error naming a line the text does not have");
    check(t.ends_with(": an odd number of hex digits") || t.ends_with(": not a hex digit"), "an error of another text");
    return 0;
  }
  const Messages& messages = std::get<Messages>(got);
  for (const auto& m : messages) check(!m.empty(), "an empty message from a blank line");
  const std::string written = sim::hex_lines(messages);
  const auto again = sim::parse_hex_lines(written);
  check(std::holds_alternative<Messages>(again) && std::get<Messages>(again) == messages,
        "messages written out read back otherwise");
  std::string loose;
  for (char c : written) {
    if (c == '\n') {
      loose += " \t\r\n\r\n";
    } else {
      loose += static_cast<char>(c >= 'a' && c <= 'f' ? c - 'a' + 'A' : c);
    }
  }
  const auto loosely = sim::parse_hex_lines(" " + loose);
  check(std::holds_alternative<Messages>(loosely) && std::get<Messages>(loosely) == messages,
        "upper case, blanks or blank lines read otherwise");
  return 0;
}
