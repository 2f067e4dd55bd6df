#pragma once
// The desktop web-view shell, as the program sees it: one window with a web
// view showing the embedded files under the internal scheme and the policy,
// the bridge in the page, an event channel to it and the native save dialog.
// The GTK + WebKitGTK backend is gtk_window.cpp; a macOS build adds its own.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "shell/src/app.hpp"
#include "shell/src/commands.hpp"
#include "shell/src/embedded.hpp"

namespace shell::platform {

// Prepares the toolkit; false when there is no display to show a window on.
bool start_toolkit(int* argc, char*** argv);

// Carries events to the page from any thread without waiting for it. Made
// before the window, so the commands can hold it; events sent while no page
// is there are dropped.
class EventChannel {
 public:
  EventChannel();
  ~EventChannel();
  void emit(const std::string& event, const Json& payload) const;

  struct Target;
  std::shared_ptr<Target> target() const { return target_; }

 private:
  std::shared_ptr<Target> target_;
};

// Runs one call of the page: `answer` is to be called once, from any thread.
using Dispatch = std::function<void(std::string name, Json args, std::function<void(Result<Json>)> answer)>;

struct WindowOptions {
  const WindowConfig* config = &kMainWindow;
  const EmbeddedTable* site = &embedded_site;
  // A development server's address to load instead of the embedded files.
  std::optional<std::string> dev_address;
  bool console_to_stdout = false;  // the page's console messages, for tests
};

class Window {
 public:
  // The window and its web view, loading the start page; nullptr when either
  // cannot be made.
  static std::unique_ptr<Window> open(const WindowOptions& options, const EventChannel& events, Dispatch dispatch);
  virtual ~Window() = default;

  // Runs until the window is closed or quit() is called.
  virtual void run() = 0;
  // Closes the window as its close button does: the page is asked first.
  virtual void close() = 0;
  // Closes the window at once.
  virtual void quit() = 0;

  // Logical size at start and the smallest size the window allows.
  struct Geometry {
    int width, height, min_width, min_height;
  };
  virtual Geometry geometry() const = 0;
};

}  // namespace shell::platform
