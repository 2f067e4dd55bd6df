#pragma once
// Links leave the window for the user's browser: only https addresses made
// of a small set of plain characters are handed to the system's command.
#include <cstddef>
#include <string>
#include <string_view>

#include "shell/src/result.hpp"

namespace shell {

bool is_web_address(std::string_view url);

// Checks the address, then starts `program` with it (the platform's command
// unless a test names another).
Result<std::nullptr_t> open_url(std::string_view url, const std::string& program);

}  // namespace shell
