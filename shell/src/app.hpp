#pragma once
// The program's identity, its one window and the policy on every page it
// serves. Fixed: there is no configuration file.
namespace shell {

inline constexpr const char* kProductName = "KJU Toneloom";
inline constexpr const char* kVersion = "0.1.0";
inline constexpr const char* kApplicationId = "org.toneloom.KjuToneloom";

struct WindowConfig {
  const char* label;
  const char* title;
  const char* start_page;
  int width, height;          // logical pixels at start
  int min_width, min_height;  // no largest size
};

inline constexpr WindowConfig kMainWindow{"main", "KJU Toneloom", "index.html", 1272, 830, 940, 640};

// The page may load only its own files, compile the core from fetched bytes
// (no evaluation of text), style inline, show its own and data: images, and
// talk to nothing but its own files and the shell.
inline constexpr const char* kContentSecurityPolicy =
    "default-src 'self'; "
    "script-src 'self' 'wasm-unsafe-eval'; "
    "style-src 'self' 'unsafe-inline'; "
    "img-src 'self' data:; "
    "connect-src 'self' ipc: http://ipc.localhost";

// The internal address scheme of the embedded files.
inline constexpr const char* kScheme = "toneloom";
inline constexpr const char* kStartAddress = "toneloom://localhost/index.html";

// The bridge's source, put into every page before its own scripts.
extern const char* const kBridgeScript;

}  // namespace shell
