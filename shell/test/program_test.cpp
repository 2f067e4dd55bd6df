// The program itself, started as the user starts it, under a virtual display
// of the test's own: its window "KJU Toneloom" comes up at its size with its
// smallest size, and a screenshot is kept for review.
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

TEST(Program, OpensItsOneWindowAtItsSizeUnderAVirtualDisplay) {
  testing::TempFolder home;
  testing::ScopedVariable h("HOME", home.path().string());
  testing::ScopedVariable no_bus("DBUS_SESSION_BUS_ADDRESS", "disabled:");
  testing::Xvfb xvfb;
  ASSERT_TRUE(xvfb.display()) << "Xvfb did not come up";
  testing::ScopedVariable display("DISPLAY", *xvfb.display());

  testing::Child program({TONELOOM_PROGRAM});
  ASSERT_TRUE(program.started());

  Output window;
  for (int i = 0; i < 200; ++i) {
    window = run("xwininfo -name " + quoted("KJU Toneloom"));
    if (window.status == 0) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_EQ(window.status, 0) << window.text;
  EXPECT_NE(window.text.find("Width: 1272\n"), std::string::npos) << window.text;
  EXPECT_NE(window.text.find("Height: 830\n"), std::string::npos) << window.text;

  const Output hints = run("xprop -name " + quoted("KJU Toneloom") + " WM_NORMAL_HINTS");
  EXPECT_NE(hints.text.find("program specified minimum size: 940 by 640"), std::string::npos) << hints.text;
  EXPECT_EQ(hints.text.find("maximum size"), std::string::npos) << hints.text;
  const Output identity = run("xprop -name " + quoted("KJU Toneloom") + " WM_CLASS");
  EXPECT_NE(identity.text.find("\"org.toneloom.KjuToneloom\""), std::string::npos) << identity.text;

  std::this_thread::sleep_for(std::chrono::seconds(2));  // let the start page draw
  EXPECT_TRUE(program.running()) << "the program ended by itself";
  fs::create_directories(TONELOOM_ARTIFACTS);
  const std::string shot = std::string(TONELOOM_ARTIFACTS) + "/toneloom_window.png";
  EXPECT_EQ(run("import -window root " + quoted(shot)).status, 0);
  EXPECT_TRUE(fs::exists(shot));
  program.stop();
}

TEST(Program, WithoutADisplayItStopsWithItsMessage) {
  testing::TempFolder home;
  testing::ScopedVariable h("HOME", home.path().string());
  testing::ScopedVariable display("DISPLAY", std::nullopt);
  testing::ScopedVariable wayland("WAYLAND_DISPLAY", std::nullopt);
  const Output output = run(quoted(TONELOOM_PROGRAM));
  EXPECT_EQ(output.status, 1);
  EXPECT_EQ(output.text, "toneloom: cannot open a window: no display (DISPLAY and WAYLAND_DISPLAY are not set)\n");
}

// Without JACK or ALSA (these machines have no /dev/snd) the MIDI libraries
// print nothing of their own while the window opens and the screens connect,
// unless TONELOOM_DEBUG=1 asks for it. (What the window then says, "MIDI
// connection failed: no MIDI system was found on this computer", is the
// bridge's text, which the screens show unchanged.)
TEST(Program, WithoutAMidiSystemTheMidiLibrariesKeepQuiet) {
  testing::TempFolder home;
  testing::ScopedVariable h("HOME", home.path().string());
  testing::ScopedVariable no_bus("DBUS_SESSION_BUS_ADDRESS", "disabled:");
  testing::ScopedVariable no_jack("JACK_DEFAULT_SERVER", "toneloom-nowhere");
  testing::Xvfb xvfb;
  ASSERT_TRUE(xvfb.display()) << "Xvfb did not come up";
  testing::ScopedVariable display("DISPLAY", *xvfb.display());
  for (const bool debug : {false, true}) {
    testing::ScopedVariable wanted("TONELOOM_DEBUG", debug ? std::optional<std::string>("1") : std::nullopt);
    const Output output = run("timeout -s TERM 6 " + quoted(TONELOOM_PROGRAM));
    const bool noise = output.text.find("ALSA lib") != std::string::npos ||
                       output.text.find("MidiInAlsa") != std::string::npos ||
                       output.text.find("jack server") != std::string::npos;
    EXPECT_EQ(noise, debug) << (debug ? "TONELOOM_DEBUG=1: " : "") << output.text;
  }
}

TEST(Program, TakesOnlyALocalDevelopmentServer) {
  const Output remote = run(quoted(TONELOOM_PROGRAM) + " --dev https://example.org/");
  EXPECT_EQ(remote.status, 2) << remote.text;
  EXPECT_NE(remote.text.find("--dev takes an address on this computer"), std::string::npos) << remote.text;
  const Output lookalike = run(quoted(TONELOOM_PROGRAM) + " --dev http://127.0.0.1.example.org/");
  EXPECT_EQ(lookalike.status, 2) << lookalike.text;
  const Output version = run(quoted(TONELOOM_PROGRAM) + " --version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.text, "KJU Toneloom 0.1.0\n");
  const Output help = run(quoted(TONELOOM_PROGRAM) + " --help");
  EXPECT_EQ(help.status, 0) << help.text;
  EXPECT_TRUE(help.text.starts_with("usage: toneloom [--dev URL] [--version] [--help]\n")) << help.text;
  EXPECT_NE(help.text.find("\n  --dev URL "), std::string::npos) << help.text;
  EXPECT_NE(help.text.find("\n  --version "), std::string::npos) << help.text;
  const Output unknown = run(quoted(TONELOOM_PROGRAM) + " --frobnicate");
  EXPECT_EQ(unknown.status, 2);
  EXPECT_TRUE(unknown.text.starts_with("toneloom: unknown argument --frobnicate\nusage: toneloom")) << unknown.text;
}

#ifdef TONELOOM_JACK_PEDAL
// Started with the simulated pedal on JACK, the program's screens connect at
// once: the pedal's ports get joined to the program's own "in" and "out".
TEST(Program, ConnectsToTheSimulatedPedalOnJackAtStart) {
  testing::TempFolder home;
  testing::HomeWithModelList player(home.path(), TONELOOM_MODEL_LIST);
  testing::JackServer jack;
  ASSERT_TRUE(jack.up()) << "jackd did not come up";
  testing::JackPedal pedal({TONELOOM_JACK_PEDAL});
  ASSERT_TRUE(pedal.started());
  ASSERT_TRUE(pedal.ready()) << "the pedal's ports never appeared";
  testing::Xvfb xvfb;
  ASSERT_TRUE(xvfb.display()) << "Xvfb did not come up";
  testing::ScopedVariable display("DISPLAY", *xvfb.display());

  testing::Child program({TONELOOM_PROGRAM});
  ASSERT_TRUE(program.started());
  Output graph;
  // Each listing is a JACK client of its own: looked at twice a second.
  for (int i = 0; i < 40; ++i) {
    graph = run("jack_lsp -c");
    if (graph.text.find("KJU Toneloom:in") != std::string::npos &&
        graph.text.find(":out\n   Ampero Mini") != std::string::npos) {
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
  }
  // jack_lsp -c lists each port with the ports joined to it indented below.
  EXPECT_TRUE(std::regex_search(graph.text, std::regex("\nAmpero Mini[^:\n]*:Ampero Mini\n   KJU Toneloom[^:\n]*:in\n")))
      << graph.text;
  EXPECT_TRUE(std::regex_search(graph.text, std::regex("\nKJU Toneloom[^:\n]*:out\n   Ampero Mini[^:\n]*:Ampero Mini\n")))
      << graph.text;

  // The connection, the first preset and the editor drawn, on a busy machine too.
  std::this_thread::sleep_for(std::chrono::seconds(8));
  EXPECT_TRUE(program.running());
  fs::create_directories(TONELOOM_ARTIFACTS);
  EXPECT_EQ(run("import -window root " + quoted(std::string(TONELOOM_ARTIFACTS) + "/toneloom_with_simulated_pedal.png"))
                .status,
            0);
  program.stop();  // as the system asks it to: it closes its ports and ends
  EXPECT_EQ(run("jack_lsp").text.find("KJU Toneloom"), std::string::npos);
  pedal.stop();
}

// Wire time of the desktop window over JACK, printed beside the floor that
// the core's 5 ms spacing allows for the frames it sent; no time fails it.
// The window opens the editor at once, so the time runs from the editor's
// first message to the last packet of user preset 98, the 99th name. JACK
// moves MIDI once a cycle, so the figure is given at two cycle lengths: the
// bridge itself waits for nothing (an answer wakes the page at once, a frame
// leaves when the page posts it), and what is left above the floor is the
// cycles a request and its answer wait for.
TEST(Program, BenchmarkWireTimeToThe99thNameOverJack) {
  for (const int period : {64, 256}) {
    testing::TempFolder home;
    testing::HomeWithModelList player(home.path(), TONELOOM_MODEL_LIST);
    testing::JackServer jack(period);
    ASSERT_TRUE(jack.up()) << "jackd did not come up";
    const fs::path marks = home.path() / "wire-marks";
    testing::JackPedal pedal({TONELOOM_JACK_PEDAL}, {"TONELOOM_WIRE_MARKS=" + marks.string()});
    ASSERT_TRUE(pedal.started());
    ASSERT_TRUE(pedal.ready()) << "the pedal's ports never appeared";
    testing::Xvfb xvfb;
    ASSERT_TRUE(xvfb.display()) << "Xvfb did not come up";
    testing::ScopedVariable display("DISPLAY", *xvfb.display());

    testing::Child program({TONELOOM_PROGRAM});
    ASSERT_TRUE(program.started());
    std::string word;
    std::uint64_t took = 0, frames = 0;
    for (int i = 0; i < 1000 && word != "names"; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      std::ifstream(marks) >> word >> took >> frames;
    }
    ASSERT_EQ(word, "names") << "the 99th name was never read (" << period << "-frame cycles)";
    ASSERT_GT(frames, 0u);
    const double floor = 5.0 * static_cast<double>(frames);
    std::printf("# benchmark wire: desktop window over JACK at %d-frame cycles (%.1f ms), the editor's first frame to "
                "the 99th name: %llu ms for %llu frames, floor %.0f ms (%.2f x the floor)\n",
                period, 1000.0 * period / 48000.0, static_cast<unsigned long long>(took),
                static_cast<unsigned long long>(frames), floor, static_cast<double>(took) / floor);
    EXPECT_TRUE(program.running());
    program.stop();
    pedal.stop();
  }
}
#endif

}  // namespace
}  // namespace shell
