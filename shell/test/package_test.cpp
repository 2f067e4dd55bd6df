// The Debian package as a player gets it: made by CPack from this build,
// judged by lintian, unpacked with dpkg -x into a folder of the test's own,
// and its program started from there under a virtual display, where it opens
// its window and connects to the simulated pedal on JACK.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <string_view>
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

// Takes out the one line of `text` that begins with `start`, if there is one.
bool drop_line(std::string& text, std::string_view start) {
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find('\n', at), text.size() - 1) + 1;
    if (std::string_view(text).substr(at, end - at).starts_with(start)) {
      text.erase(at, end - at);
      return true;
    }
    at = end;
  }
  return false;
}

TEST(Package, IsLintianCleanUnpacksAndItsProgramConnectsToThePedal) {
  testing::TempFolder work;
  const Output made = run(std::string(TONELOOM_CPACK) + " -G DEB --config " + quoted(TONELOOM_BUILD_DIR "/CPackConfig.cmake") +
                          " -B " + quoted(work.path() / "out"));
  ASSERT_EQ(made.status, 0) << made.text;
  fs::path deb;
  for (const auto& entry : fs::directory_iterator(work.path() / "out"))
    if (entry.path().extension() == ".deb") deb = entry.path();
  ASSERT_FALSE(deb.empty()) << made.text;
  EXPECT_EQ(deb.filename(), "toneloom_" TONELOOM_VERSION "_amd64.deb");

  // Every tag lintian has, down to the pedantic and the informational ones:
  // none is given (root's own warning aside, when the tests run as root).
  // The one override, for the spelling check's finds in the compressed
  // screens, goes unused in a build whose compressed bytes happen to spell
  // nothing; lintian says so, and that alone is no fault of the package.
  const Output lint = run("lintian --pedantic --display-info --fail-on error,warning,info,pedantic " + quoted(deb));
  std::string tags = lint.text;
  for (const std::string root = "running with root privileges is not recommended!\n"; tags.find(root) != std::string::npos;)
    tags.erase(tags.find(root), root.size());
  const bool unused = drop_line(tags, "I: toneloom: unused-override spelling-error-in-binary ") &&
                      drop_line(tags, "N: 0 hints overridden; 1 unused override");
  EXPECT_TRUE(lint.status == 0 || (unused && tags.empty())) << lint.text;
  EXPECT_EQ(tags, "") << lint.text;
  const Output depends = run("dpkg-deb -f " + quoted(deb) + " Depends");
  EXPECT_NE(depends.text.find("libwebkit2gtk-4.1-0"), std::string::npos) << depends.text;  // found, not typed
  EXPECT_NE(depends.text.find("librtmidi"), std::string::npos) << depends.text;

  const fs::path root = work.path() / "root";
  ASSERT_EQ(run("dpkg -x " + quoted(deb) + " " + quoted(root)).status, 0);
  const fs::path share = root / "usr/share";
  for (const char* file : {"applications/org.toneloom.KjuToneloom.desktop", "metainfo/org.toneloom.KjuToneloom.metainfo.xml",
                           "icons/hicolor/scalable/apps/org.toneloom.KjuToneloom.svg",
                           "icons/hicolor/48x48/apps/org.toneloom.KjuToneloom.png",
                           "icons/hicolor/256x256/apps/org.toneloom.KjuToneloom.png", "doc/toneloom/copyright",
                           "man/man1/toneloom.1.gz", "toneloom/screenshots/presets.png", "toneloom/screenshots/picker.png"})
    EXPECT_TRUE(fs::is_regular_file(share / file)) << file;
  const Output desktop = run("desktop-file-validate " + quoted(share / "applications/org.toneloom.KjuToneloom.desktop"));
  EXPECT_EQ(desktop.status, 0) << desktop.text;
  EXPECT_EQ(desktop.text, "") << desktop.text;
  const fs::path metainfo_file = share / "metainfo/org.toneloom.KjuToneloom.metainfo.xml";
  const Output metainfo = run("appstreamcli validate --no-net " + quoted(metainfo_file));
  EXPECT_EQ(metainfo.status, 0) << metainfo.text;
  EXPECT_EQ(metainfo.text.find("\nW: "), std::string::npos) << metainfo.text;
  EXPECT_EQ(metainfo.text.find("\nE: "), std::string::npos) << metainfo.text;
  std::ifstream metainfo_in(metainfo_file);
  const std::string about((std::istreambuf_iterator<char>(metainfo_in)), std::istreambuf_iterator<char>());
  for (const std::string part : {"<project_license>GPL-3.0-or-later</project_license>", "<metadata_license>CC0-1.0</metadata_license>",
                                 "<release version=\"" TONELOOM_VERSION "\"", "<content_rating type=\"oars-1.1\"/>",
                                 "screenshots/presets.png</image>", "screenshots/picker.png</image>"})
    EXPECT_NE(about.find(part), std::string::npos) << part;
  // The shipped screenshots are pictures of the window's size.
  for (const char* shot : {"presets", "picker"}) {
    const Output size = run("identify -format '%m %wx%h' " + quoted(share / "toneloom/screenshots" / (std::string(shot) + ".png")));
    EXPECT_EQ(size.text, "PNG 1272x830") << shot;
  }
  std::ifstream copyright(share / "doc/toneloom/copyright");
  const std::string licences((std::istreambuf_iterator<char>(copyright)), std::istreambuf_iterator<char>());
  EXPECT_NE(licences.find("\nFiles: *\nCopyright: 2026 Toneloom developers\nLicense: GPL-3+\n"), std::string::npos) << licences;
  EXPECT_NE(licences.find("/usr/share/common-licenses/GPL-3"), std::string::npos);
  EXPECT_EQ(licences.find("still to be chosen"), std::string::npos);
  // Every face the program carries, each with its copyright line and licence.
  for (const char* face : {"Bebas Neue", "Noto Sans", "Noto Serif", "JetBrains Mono", "Oswald", "Damion", "Dancing Script",
                           "Cinzel", "Alfa Slab One", "Jost", "Anton", "Permanent Marker", "Yellowtail"}) {
    const std::regex stanza("\nFiles: [^\n]+\nCopyright: [0-9]{4} [^\n]+\nLicense: (OFL-1\\.1|Apache-2\\.0)\nComment: " +
                            std::string(face) + ":");
    EXPECT_TRUE(std::regex_search(licences, stanza)) << face;
  }
  for (const char* licence : {"\nLicense: OFL-1.1\n This Font Software", "\nLicense: Apache-2.0\n Licensed", "\nLicense: GPL-3+\n This program"})
    EXPECT_NE(licences.find(licence), std::string::npos) << licence;

  const fs::path program = root / "usr/bin/toneloom";
  ASSERT_TRUE(fs::is_regular_file(program));
  const Output version = run(quoted(program) + " --version");
  EXPECT_EQ(version.text, "KJU Toneloom " TONELOOM_VERSION "\n");
  const Output help = run(quoted(program) + " --help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.text.find("--dev URL"), std::string::npos) << help.text;
  const Output manual = run("MANWIDTH=100 man -l " + quoted(share / "man/man1/toneloom.1.gz"));
  for (const char* option : {"--dev URL", "--version", "--help", "TONELOOM_DEBUG"})
    EXPECT_NE(manual.text.find(option), std::string::npos) << option << "\n" << manual.text;

  // The unpacked program on a desktop of its own, with the pedal on JACK and
  // the model list where the maker's program keeps it.
  testing::HomeWithModelList player(work.path(), TONELOOM_MODEL_LIST);
  testing::JackServer jack;
  ASSERT_TRUE(jack.up()) << "jackd did not come up";
  testing::JackPedal pedal({TONELOOM_JACK_PEDAL});
  ASSERT_TRUE(pedal.started());
  ASSERT_TRUE(pedal.ready()) << "the pedal's ports never appeared";
  testing::Xvfb xvfb;
  ASSERT_TRUE(xvfb.display()) << "Xvfb did not come up";
  testing::ScopedVariable display("DISPLAY", *xvfb.display());

  testing::Child window({program.string()});
  ASSERT_TRUE(window.started());
  Output shown, graph;
  for (int i = 0; i < 60; ++i) {  // each jack_lsp is a JACK client: twice a second
    shown = run("xwininfo -name 'KJU Toneloom'");
    graph = run("jack_lsp -c");
    if (shown.status == 0 && graph.text.find(":out\n   Ampero Mini") != std::string::npos &&
        std::regex_search(graph.text, std::regex("\nAmpero Mini[^:\n]*:Ampero Mini\n   KJU Toneloom[^:\n]*:in\n")))
      break;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
  }
  EXPECT_EQ(shown.status, 0) << shown.text;
  EXPECT_TRUE(std::regex_search(graph.text, std::regex("\nAmpero Mini[^:\n]*:Ampero Mini\n   KJU Toneloom[^:\n]*:in\n")))
      << graph.text;
  EXPECT_TRUE(std::regex_search(graph.text, std::regex("\nKJU Toneloom[^:\n]*:out\n   Ampero Mini[^:\n]*:Ampero Mini\n")))
      << graph.text;
  EXPECT_TRUE(window.running());
  window.stop();
  pedal.stop();
}

}  // namespace
}  // namespace shell
