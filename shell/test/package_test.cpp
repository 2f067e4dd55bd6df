// The Debian package as a player gets it: made by CPack from this build,
// judged by lintian, unpacked with dpkg -x into a folder of the test's own,
// and its program started from there under a virtual display, where it opens
// its window and connects to the simulated pedal on JACK.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <thread>

#include "shell/test/child.hpp"
#include "shell/test/command.hpp"
#include "shell/test/jack_server.hpp"
#include "shell/test/temp_home.hpp"
#include "shell/test/xvfb.hpp"

namespace shell {
namespace {

namespace fs = std::filesystem;

using testing::Output;
using testing::quoted;
using testing::run;

// Runs in order, each stage using what the one before left: package, unpacked tree, running
// program. ASSERT guards what later stages cannot do without, while EXPECT lets the remaining
// checks still report. The servers, the pedal and the environment variables are locals, so they go
// in reverse order of their making, and the work folder goes last.
TEST(Package, IsLintianCleanUnpacksAndItsProgramConnectsToThePedal) {
  testing::TempFolder work;
  const Output made = run(std::string(TONELOOM_CPACK) + " -G DEB --config " + quoted(TONELOOM_BUILD_DIR "/CPackConfig.cmake") +
                          " -B " + quoted(work.path() / "out"));
  ASSERT_EQ(made.status, 0) << made.text;
  // Stays empty if CPack left no .deb, which the assertion below reports along with CPack's own
  // output.
  fs::path deb;
  for (const auto& entry : fs::directory_iterator(work.path() / "out"))
    if (entry.path().extension() == ".deb") deb = entry.path();
  ASSERT_FALSE(deb.empty()) << made.text;
  // The version macro is a string literal joined at compile time: 0.1.0 would give
  // toneloom_0.1.0_amd64.deb.
  EXPECT_EQ(deb.filename(), "toneloom_" TONELOOM_VERSION "_amd64.deb");

  // Only lintian errors fail this; warnings leave the status at 0.
  const Output lint = run("lintian --fail-on error " + quoted(deb));
  EXPECT_EQ(lint.status, 0) << lint.text;
  EXPECT_EQ(lint.text.find("\nE: "), std::string::npos) << lint.text;
  const Output depends = run("dpkg-deb -f " + quoted(deb) + " Depends");
  EXPECT_NE(depends.text.find("libwebkit2gtk-4.1-0"), std::string::npos) << depends.text;  // found, not typed
  EXPECT_NE(depends.text.find("librtmidi"), std::string::npos) << depends.text;

  const fs::path root = work.path() / "root";
  // dpkg -x only extracts the files: it runs no maintainer scripts and registers nothing, so the
  // machine's own packages stay as they were.
  ASSERT_EQ(run("dpkg -x " + quoted(deb) + " " + quoted(root)).status, 0);
  const fs::path share = root / "usr/share";
  for (const char* file : {"applications/org.toneloom.KjuToneloom.desktop", "metainfo/org.toneloom.KjuToneloom.metainfo.xml",
                           "icons/hicolor/scalable/apps/org.toneloom.KjuToneloom.svg",
                           "icons/hicolor/48x48/apps/org.toneloom.KjuToneloom.png",
                           "icons/hicolor/256x256/apps/org.toneloom.KjuToneloom.png", "doc/toneloom/copyright",
                           "man/man1/toneloom.1.gz"})
    EXPECT_TRUE(fs::is_regular_file(share / file)) << file;
  const Output desktop = run("desktop-file-validate " + quoted(share / "applications/org.toneloom.KjuToneloom.desktop"));
  EXPECT_EQ(desktop.status, 0) << desktop.text;
  // --no-net keeps the result from depending on whether the metainfo's web addresses can be
  // reached.
  const Output metainfo = run("appstreamcli validate --no-net " + quoted(share / "metainfo/org.toneloom.KjuToneloom.metainfo.xml"));
  EXPECT_EQ(metainfo.status, 0) << metainfo.text;
  std::ifstream copyright(share / "doc/toneloom/copyright");
  // A missing file reads as an empty string, so the three searches below fail. The extra
  // parentheses keep this from being parsed as a function declaration.
  const std::string licences((std::istreambuf_iterator<char>(copyright)), std::istreambuf_iterator<char>());
  EXPECT_NE(licences.find("License: OFL-1.1"), std::string::npos);
  EXPECT_NE(licences.find("The Bebas Neue Project Authors"), std::string::npos);
  EXPECT_NE(licences.find("The Noto Project Authors"), std::string::npos);

  const fs::path program = root / "usr/bin/toneloom";
  ASSERT_TRUE(fs::is_regular_file(program));
  const Output version = run(quoted(program) + " --version");
  EXPECT_EQ(version.text, "KJU Toneloom " TONELOOM_VERSION "\n");

  // The unpacked program on a desktop of its own, with the pedal on JACK and
  // the model list where the maker's program keeps it.
  testing::HomeWithModelList player(work.path(), TONELOOM_MODEL_LIST);
  // Must come before the pedal, the window and jack_lsp start, since its constructor sets the
  // JACK_DEFAULT_SERVER by which they find this server.
  testing::JackServer jack;
  ASSERT_TRUE(jack.up()) << "jackd did not come up";
  testing::Child pedal({TONELOOM_JACK_PEDAL});
  ASSERT_TRUE(pedal.started());
  testing::Xvfb xvfb;
  ASSERT_TRUE(xvfb.display()) << "Xvfb did not come up";
  testing::ScopedVariable display("DISPLAY", *xvfb.display());

  testing::Child window({program.string()});
  ASSERT_TRUE(window.started());
  Output shown, graph;
  // Up to 300 looks, 100 ms apart, so at least 30 seconds before giving up. Both outputs are taken
  // afresh each time, and the checks after the loop judge the last look.
  for (int i = 0; i < 300; ++i) {
    shown = run("xwininfo -name 'KJU Toneloom'");
    graph = run("jack_lsp -c");
    // jack_lsp -c prints a port at the start of a line and its connections below, indented by
    // three spaces. Waiting for both directions avoids stopping when only one is joined.
    if (shown.status == 0 && graph.text.find(":out\n   Ampero Mini") != std::string::npos &&
        std::regex_search(graph.text, std::regex("\nAmpero Mini[^:\n]*:Ampero Mini\n   KJU Toneloom[^:\n]*:in\n")))
      break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_EQ(shown.status, 0) << shown.text;
  EXPECT_TRUE(std::regex_search(graph.text, std::regex("\nAmpero Mini[^:\n]*:Ampero Mini\n   KJU Toneloom[^:\n]*:in\n")))
      << graph.text;
  // Stricter than the loop's search, which accepts any client's "out" port: here it must belong to
  // KJU Toneloom.
  EXPECT_TRUE(std::regex_search(graph.text, std::regex("\nKJU Toneloom[^:\n]*:out\n   Ampero Mini[^:\n]*:Ampero Mini\n")))
      << graph.text;
  // The port listing is a snapshot, so this checks separately that the program is still alive
  // after connecting.
  EXPECT_TRUE(window.running());
  window.stop();
  pedal.stop();
}

}  // namespace
}  // namespace shell
