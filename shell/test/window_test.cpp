// The window under a virtual display: the shell's own test page is served
// from the embedded table with its policy, calls go through the bridge to the
// commands, a "midi-in" event reaches the page's listeners, and a screenshot
// is kept for review.
#include <gtest/gtest.h>

#include <gtk/gtk.h>
#include <httplib.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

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
  std::string screenshot;
  platform::Window* window = nullptr;
};

gboolean screenshot_and_close(gpointer data) {
  auto* run = static_cast<PageRun*>(data);
  fs::create_directories(TONELOOM_ARTIFACTS);
  const std::string command = "import -window root '" + run->screenshot + "'";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  run->window->close();  // as the user closes it; the page has nothing unsaved
  return G_SOURCE_REMOVE;
}

// Plays the user at the save dialog: the first time it takes the proposed
// name, the second time it backs out. What the dialog showed is kept.
struct DialogUser {
  void* current = nullptr;  // the dialog being answered, until it goes
  std::vector<Json> shown;
};

gboolean answer_save_dialogs(gpointer data) {
  auto* user = static_cast<DialogUser*>(data);
  GList* windows = gtk_window_list_toplevels();
  for (GList* item = windows; item != nullptr; item = item->next) {
    if (!GTK_IS_FILE_CHOOSER_DIALOG(item->data) || !gtk_widget_get_visible(GTK_WIDGET(item->data))) continue;
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(item->data);
    if (item->data != user->current) {
      user->current = item->data;
      char* name = gtk_file_chooser_get_current_name(chooser);
      GtkFileFilter* filter = gtk_file_chooser_get_filter(chooser);
      const char* filter_name = filter != nullptr ? gtk_file_filter_get_name(filter) : nullptr;
      user->shown.push_back({{"title", gtk_window_get_title(GTK_WINDOW(item->data))},
                             {"name", name != nullptr ? name : ""},
                             {"filter", filter_name != nullptr ? filter_name : ""},
                             {"overwrite", gtk_file_chooser_get_do_overwrite_confirmation(chooser) != FALSE}});
      g_free(name);
      break;  // answer on the next look, once the dialog has settled
    }
    // The first dialog is answered with Save (pressed again until the
    // chooser has finished its own checks and goes), the second with Cancel.
    const int response = user->shown.size() == 1 ? GTK_RESPONSE_ACCEPT : GTK_RESPONSE_CANCEL;
    GtkWidget* button = gtk_dialog_get_widget_for_response(GTK_DIALOG(item->data), response);
    if (button != nullptr) {
      gtk_button_clicked(GTK_BUTTON(button));
    } else {
      gtk_dialog_response(GTK_DIALOG(item->data), response);
    }
    break;
  }
  g_list_free(windows);
  return G_SOURCE_CONTINUE;
}

gboolean give_up(gpointer data) {
  auto* run = static_cast<PageRun*>(data);
  run->timed_out = true;
  run->window->quit();
  return G_SOURCE_REMOVE;
}

// One window under a display of its own, with the program's commands over a
// scripted pedal that sends back what it is sent, and the page's "report"
// command, which ends the run after a screenshot.
class WindowRun {
 public:
  WindowRun()
      : h_("HOME", home_.path().string()),
        data_("XDG_DATA_HOME", (home_.path() / "data").string()),
        cache_("XDG_CACHE_HOME", (home_.path() / "cache").string()),
        no_bus_("DBUS_SESSION_BUS_ADDRESS", "disabled:"),
        settings_("GSETTINGS_BACKEND", "memory") {
    fs::create_directory(home_.path() / "Documents");
  }

  const fs::path& home() const { return home_.path(); }

  void run(platform::WindowOptions options, const std::string& screenshot, PageRun& page) {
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

    page.screenshot = std::string(TONELOOM_ARTIFACTS) + "/" + screenshot;
    platform::EventChannel events;
    device::Midi midi(std::move(services));
    Commands commands;
    add_toneloom_commands(
        commands, midi, [&events](const std::string& event, Json payload) { events.emit(event, payload); },
        {{home_.path() / "no catalog"}, "true"});
    commands.add("report", [&page](const Json& args) -> Result<Json> {
      std::lock_guard hold(page.lock);
      page.report = args;
      page.reported = true;
      g_timeout_add(300, screenshot_and_close, &page);  // let the page draw first
      return Json(nullptr);
    });
    CommandThread command_thread(commands);

    options.console_to_stdout = true;
    auto window = platform::Window::open(options, events, [&](std::string name, Json args, auto answer) {
      command_thread.submit(std::move(name), std::move(args), std::move(answer));
    });
    ASSERT_TRUE(window);
    page.window = window.get();
    geometry = window->geometry();
    g_timeout_add_seconds(60, give_up, &page);
    const guint dialogs = g_timeout_add(100, answer_save_dialogs, &dialog_user);
    window->run();
    g_source_remove(dialogs);
  }

  platform::Window::Geometry geometry{};
  DialogUser dialog_user;

 private:
  testing::TempFolder home_;
  testing::ScopedVariable h_, data_, cache_, no_bus_, settings_;
};

TEST(Window, ServesItsPagesUnderThePolicyAndCarriesCallsAndEvents) {
  WindowRun window;
  PageRun run;
  window.run({}, "window_test_page.png", run);
  const auto& home = window.home();
  EXPECT_EQ(window.geometry.width, 1272);
  EXPECT_EQ(window.geometry.height, 830);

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

  EXPECT_EQ(r["suggested"], (home / "Documents" / "P01-1_Clean.kjubackup").string());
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

  const std::string documents = (home / "Documents").string();
  // Saving as proposed gives the suggested folder and name back.
  EXPECT_EQ(r["chosen"], documents + "/P01-1_Clean.kjubackup");
  EXPECT_EQ(r["backedOut"], nullptr);
  ASSERT_EQ(window.dialog_user.shown.size(), 2u);
  EXPECT_EQ(window.dialog_user.shown[0], Json({{"title", "Save the file"},
                                                {"name", "P01-1_Clean.kjubackup"},
                                                {"filter", "KJU Ampero Mini backup"},
                                                {"overwrite", true}}));
  EXPECT_TRUE(fs::exists(run.screenshot));
}

// The development flag's page: served by a local server, it gets the bridge
// too, and the window still never leaves its own origin.
TEST(Window, ADevelopmentServersPageGetsTheBridgeAndStaysInItsWindow) {
  httplib::Server server;
  server.Get("/", [](const httplib::Request&, httplib::Response& response) {
    response.set_content("<!doctype html><title>dev page</title><h1>dev server</h1><script src=\"dev.js\"></script>",
                         "text/html");
  });
  server.Get("/dev.js", [](const httplib::Request&, httplib::Response& response) {
    response.set_content(R"js(
      (async () => {
        const shell = window.toneloomShell;
        const report = { bridge: typeof shell === 'object', search: location.search, origin: location.origin };
        report.suggested = await shell.invoke('suggest_backup_path', { name: 'dev.kjubackup' });
        location.href = 'https://example.org/';
        window.open('https://example.org/other');
        await new Promise((resolve) => setTimeout(resolve, 1000));
        report.stayed = location.origin;
        await shell.invoke('report', report);
      })();
    )js", "text/javascript");
  });
  server.set_keep_alive_timeout(0);  // so that stopping it does not wait on the window's connection
  const int port = server.bind_to_any_port("127.0.0.1");
  ASSERT_GT(port, 0);
  std::thread serving([&] { server.listen_after_bind(); });

  WindowRun window;
  PageRun run;
  platform::WindowOptions options;
  options.dev_address = "http://127.0.0.1:" + std::to_string(port) + "/?sim";
  window.run(options, "window_test_dev_page.png", run);
  server.stop();
  serving.join();

  ASSERT_FALSE(run.timed_out) << "the page never reported (did it leave the window?)";
  const std::string origin = "http://127.0.0.1:" + std::to_string(port);
  EXPECT_EQ(run.report["bridge"], true);
  EXPECT_EQ(run.report["search"], "?sim");
  EXPECT_EQ(run.report["origin"], origin);
  EXPECT_EQ(run.report["stayed"], origin);
  EXPECT_EQ(run.report["suggested"], (window.home() / "Documents" / "dev.kjubackup").string());
}

}  // namespace
}  // namespace shell
