#pragma once
// Starting the system command that shows a web address in the user's
// browser: "open" on macOS, "xdg-open" on freedesktop systems.
#include <optional>
#include <string>

namespace shell::platform {

#ifdef __APPLE__
inline constexpr const char* kOpenCommand = "open";
#else
inline constexpr const char* kOpenCommand = "xdg-open";
#endif

// Starts `program` (looked up on PATH) with `argument` as its only argument,
// without a shell and without waiting for it. Gives the system's description
// of the error when it cannot be started.
std::optional<std::string> launch(const std::string& program, const std::string& argument);

}  // namespace shell::platform
