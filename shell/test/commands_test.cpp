/*
 * These tests call commands by name with Json arguments, as the page would, and compare whole
 * answers and refusal texts. Most go through Program, which joins the real command table to a
 * scripted MIDI service and collects the emitted events. The address tests check the filter on its
 * own, then start a small script in place of a browser and read back the arguments it received.
 * Environment variables are changed within a test, so those tests cannot share a process in
 * parallel.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include "shell/device/test/scripted_service.hpp"
#include "shell/src/open_url.hpp"
#include "shell/src/toneloom_commands.hpp"
#include "shell/test/temp_home.hpp"

namespace shell {
namespace {

namespace fs = std::filesystem;
using testing::ScopedVariable;
using testing::TempFolder;

// The program's commands over a scripted MIDI service with a pedal on it
// that sends back every frame it is given; events are collected.
struct Program {
  // The emit callback captures this, so a Program has to stay at one address for its whole life.
  // The services are built first because Midi takes ownership of them, and the commands come last
  // because they refer to the finished Midi.
  explicit Program(fs::path catalog = "/nonexistent", std::string open_command = "xdg-open") {
    device::testing::Script script;
    script.sources = {std::string("Ampero Mini")};
    script.destinations = {std::string("Ampero Mini")};
    script.echo_in_runs = 3;
    std::vector<std::unique_ptr<device::PortService>> services;
    services.push_back(std::make_unique<device::testing::ScriptedService>(script));
    midi = std::make_unique<device::Midi>(std::move(services));
    add_toneloom_commands(
        commands, *midi,
        [this](const std::string& event, Json payload) {
          // Emit may be called from any thread, so the list is changed only under the lock.
          std::lock_guard hold(lock);
          events.push_back({{"event", event}, {"payload", std::move(payload)}});
        },
        {{std::move(catalog)}, std::move(open_command)});
  }
  Result<Json> run(std::string_view name, Json args = Json::object()) { return commands.run(name, args); }
  // An unexpected success comes back as a marked text holding the value, so the failed comparison
  // shows what the command answered instead of reading an error that is not there.
  std::string refusal(std::string_view name, Json args = Json::object()) {
    const auto result = run(name, std::move(args));
    return result.ok() ? "(succeeded with " + result.value().dump() + ")" : result.error();
  }

  std::unique_ptr<device::Midi> midi;
  Commands commands;
  // Guards events; a test takes it before reading them.
  std::mutex lock;
  std::vector<Json> events;
};

TEST(Commands, RefusesUnknownNamesAndMissingOrMistypedArguments) {
  Program program;
  struct RefusalCase {
    std::string name;
    Json args;
    std::string text;
  };
  // Names match exactly: a capital or a trailing space makes another name. For midi_send, 256 and
  // -1 lie just outside the byte range, while 1.5 and "1" are not whole numbers, so a check of the
  // range alone would not be enough. A null path counts as present but mistyped, which gives a
  // different text from a missing one.
  const RefusalCase cases[] = {
      {"Read_Catalog", Json::object(), "unknown command \"Read_Catalog\""},
      {"read_catalog ", Json::object(), "unknown command \"read_catalog \""},
      {"suggest_backup_path", Json::object(), "command suggest_backup_path is missing its argument \"name\""},
      {"suggest_backup_path", {{"name", 5}}, "command suggest_backup_path: the argument \"name\" must be text"},
      {"suggest_backup_path", Json::array({"a.kjubackup"}), "command suggest_backup_path: the arguments must be one JSON object"},
      {"save_backup_to", {{"path", "/tmp/x"}}, "command save_backup_to is missing its argument \"text\""},
      {"save_backup_to", {{"text", "KJU-AMPERO-MINI-BACKUP"}}, "command save_backup_to is missing its argument \"path\""},
      {"save_backup_to", {{"path", nullptr}, {"text", ""}}, "command save_backup_to: the argument \"path\" must be text"},
      {"open_url", {{"URL", "https://example.org"}}, "command open_url is missing its argument \"url\""},
      {"midi_send", Json::object(), "command midi_send is missing its argument \"bytes\""},
      {"midi_send", {{"bytes", "F0F7"}}, "command midi_send: the argument \"bytes\" must be a list of numbers 0 to 255"},
      {"midi_send", {{"bytes", {240, 256, 247}}}, "command midi_send: the argument \"bytes\" must be a list of numbers 0 to 255"},
      {"midi_send", {{"bytes", {240, -1, 247}}}, "command midi_send: the argument \"bytes\" must be a list of numbers 0 to 255"},
      {"midi_send", {{"bytes", {240, 1.5, 247}}}, "command midi_send: the argument \"bytes\" must be a list of numbers 0 to 255"},
      {"midi_send", {{"bytes", {240, "1", 247}}}, "command midi_send: the argument \"bytes\" must be a list of numbers 0 to 255"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(program.refusal(c.name, c.args), c.text) << c.name << " " << c.args.dump();
  }
}

TEST(Commands, FileCommandsAnswerThroughTheLayer) {
  TempFolder home;
  ScopedVariable h("HOME", home.path().string());
  // With this folder in place and no backups folder inside it, the suggestion below must end in
  // Documents.
  fs::create_directories(home.path() / "Documents");
  Program program;

  EXPECT_EQ(program.run("suggest_backup_path", {{"name", "P01-1_Clean.kjubackup"}}).value(),
            Json((home.path() / "Documents" / "P01-1_Clean.kjubackup").string()));
  // The ending alone is refused, as nothing stands before it.
  EXPECT_EQ(program.refusal("suggest_backup_path", {{"name", ".kjubackup"}}), "not a backup name");

  const auto written = program.run("save_backup_to", {{"path", (home.path() / "Documents" / "mine").string()},
                                                       {"text", "KJU-AMPERO-MINI-BACKUP\n"}});
  ASSERT_TRUE(written.ok()) << written.error();
  // The answer is the path really written, with the ending added, so the page can show the true
  // name.
  EXPECT_EQ(written.value(), Json((home.path() / "Documents" / "mine.kjubackup").string()));
  // The text "no" is not a backup either; getting the folder's refusal shows that the folder is
  // checked first.
  EXPECT_EQ(program.refusal("save_backup_to", {{"path", (home.path() / "gone" / "mine").string()}, {"text", "no"}}),
            "that folder does not exist");
}

TEST(Commands, ReadCatalogGivesTheBytesAsNumbersOrNull) {
  TempFolder folder;
  // A catalog that is not there is an ordinary answer, null, and not a refusal.
  EXPECT_EQ(Program(folder.path()).run("read_catalog").value(), Json(nullptr));
  // The length of 4 keeps the zero byte, which would otherwise end the string after two bytes. The
  // temporary stream closes at the end of the statement, so the file is complete before it is
  // read: "<" is 60, then 255, 0, and ">" is 62.
  std::ofstream(folder.path() / "algorithm_50.xml", std::ios::binary) << std::string("<\xFF\x00>", 4);
  EXPECT_EQ(Program(folder.path()).run("read_catalog").value(), Json::parse("[60, 255, 0, 62]"));
}

TEST(Commands, MidiCommandsKeepTheBridgesTexts) {
  Program program;
  EXPECT_EQ(program.refusal("midi_send", {{"bytes", {0xF0, 0xF7}}}), "the pedal is not open");
  // Closing a bridge that was never opened succeeds.
  EXPECT_EQ(program.run("midi_close").value(), Json(nullptr));

  ASSERT_TRUE(program.run("midi_open").ok());
  EXPECT_EQ(program.run("midi_send", {{"bytes", {0xF0, 0x21, 0x25, 0x7F, 0xF7}}}).value(), Json(nullptr));
  {
    std::lock_guard hold(program.lock);
    // There is no wait here, so the test relies on the echo having been delivered by the time
    // midi_send returns. The five bytes sent must arrive as one event, not one event for each
    // piece.
    ASSERT_EQ(program.events.size(), 1u);
    EXPECT_EQ(program.events[0], Json::parse(R"({"event":"midi-in","payload":[240,33,37,127,247]})"));
  }
  EXPECT_EQ(program.run("midi_close").value(), Json(nullptr));
  // A second close changes nothing and still answers null, so the page need not track whether it
  // has closed already.
  EXPECT_EQ(program.run("midi_close").value(), Json(nullptr));
  EXPECT_EQ(program.refusal("midi_send", {{"bytes", {0xF0, 0xF7}}}), "the pedal is not open");
}

// Program is not used because its service always offers the pedal. Here the only source has
// another name and there are no destinations, so the open fails and as_json turns the NoPedal kind
// into the fixed word the screens look for.
TEST(Commands, MidiOpenWithoutAPedalSaysNotFound) {
  device::testing::Script nothing;
  nothing.sources = {std::string("Midi Through")};
  std::vector<std::unique_ptr<device::PortService>> services;
  services.push_back(std::make_unique<device::testing::ScriptedService>(nothing));
  device::Midi midi(std::move(services));
  Commands commands;
  add_toneloom_commands(commands, midi, [](const std::string&, Json) {}, {{"/nonexistent"}, "xdg-open"});
  const auto result = commands.run("midi_open", Json::object());
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error(), "notfound");
  // A failed open must leave the bridge closed.
  EXPECT_FALSE(midi.is_open());
}

// The filter accepts less than the URL standard allows: the scheme must be lower-case https, and
// "&", "+", "@", quotes, spaces and bytes beyond ASCII are refused. The address ending in a
// newline checks that the last character is looked at too.
TEST(OpenUrl, TakesOnlyPlainHttpsAddresses) {
  const char* accepted[] = {
      "https://example.org",
      "https://example.org/path/to/page.html",
      "https://example.org/search?q=ampero",
      "https://example.org/page#part-2",
      "https://example.org/a%20b",
      "https://en.wikipedia.org/wiki/Fender_(company)",
      "https://example.org/~user/x_y,z=1:2",
  };
  const char* refused[] = {
      "http://example.org",
      "HTTPS://example.org",
      "ftp://example.org",
      "https://example.org/a b",
      "https://example.org/?a=1&b=2",
      "https://example.org/a+b",
      "https://user@example.org",
      "https://example.org/\"quoted\"",
      "https://example.org/'x'",
      "https://ex\xC3\xA4mple.org",
      "https://example.org/\n",
      "javascript:alert(1)",
      "",
  };
  for (const char* url : accepted) EXPECT_TRUE(is_web_address(url)) << url;
  for (const char* url : refused) EXPECT_FALSE(is_web_address(url)) << url;
}

// The opener runs on its own after the command has answered, so its file is polled for at most 200
// times 25 ms, or 5 seconds. If it never appears the result is an empty string, and the caller's
// comparison fails instead of hanging.
std::string wait_for_file(const fs::path& path) {
  for (int i = 0; i < 200 && !fs::exists(path); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(OpenUrl, StartsTheCommandWithTheAddressAsItsOnlyArgument) {
  TempFolder bin;
  const fs::path record = bin.path() / "record";
  const fs::path opener = bin.path() / "fake-open";
  // The script prints the argument count and then each argument, with "|" after every item, so an
  // address split in two would show. It writes to a ".part" name and renames it at the end,
  // because wait_for_file reads as soon as the final name exists.
  std::ofstream(opener) << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > " << record.string() << ".part\nmv "
                        << record.string() << ".part " << record.string() << "\n";
  fs::permissions(opener, fs::perms::owner_all);
  // The fake opener is found through the first folder; the system folders stay because the script
  // needs mv.
  ScopedVariable path("PATH", bin.path().string() + ":/usr/bin:/bin");

  Program program("/nonexistent", "fake-open");
  const auto opened = program.run("open_url", {{"url", "https://example.org/a?b=c#d"}});
  ASSERT_TRUE(opened.ok()) << opened.error();
  EXPECT_EQ(opened.value(), Json(nullptr));
  EXPECT_EQ(wait_for_file(record), "1|https://example.org/a?b=c#d|");

  // Refused by the address filter, so the text differs from that of a failed start.
  EXPECT_EQ(program.refusal("open_url", {{"url", "https://example.org/?a=1&b=2"}}), "not a web address");
}

TEST(OpenUrl, ACommandThatCannotBeStartedFailsWithTheSystemsText) {
  TempFolder empty;
  // PATH holds one empty folder, so the lookup finds no program and the spawn error's own text
  // must reach the page.
  ScopedVariable path("PATH", empty.path().string());
  Program program("/nonexistent", "xdg-open");
  EXPECT_EQ(program.refusal("open_url", {{"url", "https://example.org"}}), "No such file or directory");
}

}  // namespace
}  // namespace shell
