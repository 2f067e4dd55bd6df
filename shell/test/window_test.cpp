// The window under a virtual display: the shell's own test page is served
// from the embedded table with its policy, calls go through the bridge to the
// commands, a "midi-in" event reaches the page's listeners, and a screenshot
// is kept for review.
#include <gtest/gtest.h>

#include <gtk/gtk.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>

#include "shell/device/test/scripted_service.hpp"
#include "shell/src/app.hpp"
#include "shell/src/command_thread.hpp"
#include "shell/src/platform/window.hpp"
#include "shell/src/toneloom_commands.hpp"
#include "shell/test/temp_home.hpp"
#include "shell/test/xvfb.hpp"

namespace shell {
namespace {

namespace fs = std::filesystem;

struct PageRun {
  std::mutex lock;
  Json report;
  bool reported = false;
  bool timed_out = false;
  platform::Window* window = nullptr;
};

gboolean screenshot_and_close(gpointer data) {
  auto* run = static_cast<PageRun*>(data);
  fs::create_directories(TONELOOM_ARTIFACTS);
  const std::string shot = std::string(TONELOOM_ARTIFACTS) + "/window_test_page.png";
  const std::string command = "import -window root '" + shot + "'";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  run->window->quit();
  return G_SOURCE_REMOVE;
}

gboolean give_up(gpointer data) {
  auto* run = static_cast<PageRun*>(data);
  run->timed_out = true;
  run->window->quit();
  return G_SOURCE_REMOVE;
}

TEST(Window, ServesItsPagesUnderThePolicyAndCarriesCallsAndEvents) {
  testing::TempFolder home;
  testing::ScopedVariable h("HOME", home.path().string());
  testing::ScopedVariable data("XDG_DATA_HOME", (home.path() / "data").string());
  testing::ScopedVariable cache("XDG_CACHE_HOME", (home.path() / "cache").string());
  testing::ScopedVariable no_bus("DBUS_SESSION_BUS_ADDRESS", "disabled:");
  fs::create_directory(home.path() / "Documents");

  testing::Xvfb xvfb;
  ASSERT_TRUE(xvfb.display()) << "Xvfb did not come up";
  testing::ScopedVariable display("DISPLAY", *xvfb.display());
  ASSERT_TRUE(platform::start_toolkit(nullptr, nullptr));

  device::testing::Script pedal;
  pedal.sources = {std::string("Midi Through"), std::string("Ampero Mini MIDI 1")};
  pedal.destinations = {std::string("Ampero Mini MIDI 1")};
  pedal.echo_in_runs = 5;  // what goes out comes back, in pieces
  std::vector<std::unique_ptr<device::PortService>> services;
  services.push_back(std::make_unique<device::testing::ScriptedService>(pedal));

  PageRun run;
  platform::EventChannel events;
  device::Midi midi(std::move(services));
  Commands commands;
  add_toneloom_commands(
      commands, midi, [&events](const std::string& event, Json payload) { events.emit(event, payload); },
      {home.path() / "no catalog", "true"});
  commands.add("report", [&run](const Json& args) -> Result<Json> {
    std::lock_guard hold(run.lock);
    run.report = args;
    run.reported = true;
    g_timeout_add(300, screenshot_and_close, &run);  // let the page draw its list first
    return Json(nullptr);
  });
  CommandThread command_thread(commands);

  platform::WindowOptions options;
  options.console_to_stdout = true;
  auto window = platform::Window::open(options, events, [&](std::string name, Json args, auto answer) {
    command_thread.submit(std::move(name), std::move(args), std::move(answer));
  });
  ASSERT_TRUE(window);
  run.window = window.get();
  const auto geometry = window->geometry();
  EXPECT_EQ(geometry.width, 1272);
  EXPECT_EQ(geometry.height, 830);
  g_timeout_add_seconds(90, give_up, &run);
  window->run();

  ASSERT_FALSE(run.timed_out) << "the page never reported";
  std::lock_guard hold(run.lock);
  const Json& r = run.report;
  ASSERT_TRUE(run.reported);
  ASSERT_FALSE(r.contains("error")) << r["error"];

  EXPECT_EQ(r["bridge"], true);
  EXPECT_EQ(r["inlineRan"], false);
  ASSERT_TRUE(r["violations"].is_array());
  ASSERT_FALSE(r["violations"].empty());
  // The inline script is refused under script-src (reported as its -elem part).
  EXPECT_TRUE(r["violations"][0]["directive"].get<std::string>().starts_with("script-src")) << r["violations"];
  EXPECT_EQ(r["evalRan"], false);
  EXPECT_EQ(r["network"], "blocked");

  EXPECT_EQ(r["wasmType"], "application/wasm");
  EXPECT_NE(std::find(r["wasmExports"].begin(), r["wasmExports"].end(), "memory"), r["wasmExports"].end());
  EXPECT_EQ(r["unknownPath"], true);
  EXPECT_EQ(r["policy"], kContentSecurityPolicy);

  EXPECT_EQ(r["suggested"], (home.path() / "Documents" / "P01-1_Clean.kjubackup").string());
  EXPECT_EQ(r["refusal"]["message"], "not a backup name");
  EXPECT_EQ(r["refusal"]["text"], "not a backup name");
  EXPECT_EQ(r["missing"]["message"], "command suggest_backup_path is missing its argument \"name\"");
  EXPECT_EQ(r["unknown"]["message"], "unknown command \"no_such_command\"");
  EXPECT_EQ(r["notOpen"]["message"], "the pedal is not open");

  EXPECT_EQ(r["opened"], nullptr);
  EXPECT_EQ(r["sent"], nullptr);
  EXPECT_EQ(r["closed"], nullptr);
  EXPECT_EQ(r["midiEvent"], "midi-in");
  EXPECT_EQ(r["midiIn"], Json::parse("[240,33,37,127,77,80,45,50,18,0,0,5,0,0,5,247]"));
  EXPECT_EQ(r["heardByTheOtherListener"], 2);
  EXPECT_TRUE(fs::exists(std::string(TONELOOM_ARTIFACTS) + "/window_test_page.png"));
}

}  // namespace
}  // namespace shell
