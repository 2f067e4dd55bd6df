/*
 * Checks a link's scheme and characters before starting the given program with it; an error text
 * from the launch comes back as a refusal, and success carries only null.
 */
#include "shell/src/open_url.hpp"

#include "shell/src/platform/launch.hpp"

namespace shell {

bool is_web_address(std::string_view url) {
  constexpr std::string_view kScheme = "https://";
  constexpr std::string_view kMarks = "-._~:/?#=%,()";
  if (!url.starts_with(kScheme)) return false;
  for (const char c : url) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!plain && kMarks.find(c) == std::string_view::npos) return false;
  }
  return true;
}

Result<std::nullptr_t> open_url(std::string_view url, const std::string& program) {
  if (!is_web_address(url)) return Refusal{"not a web address"};
  if (auto error = platform::launch(program, std::string(url))) return Refusal{*error};
  return nullptr;
}

}  // namespace shell
