/*
 * These tests run the file functions against temporary folders, with the environment variables
 * that steer them set or removed for each case. They cover suggesting a path without creating
 * anything, writing a backup after checking name, folder and text, and finding the catalog in an
 * ordered list of folders. Several tests build up state step by step, so the order of their
 * statements matters. Environment, current folder and creation mask belong to the whole process,
 * so these tests must not run side by side in threads.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "shell/src/files.hpp"
#include "shell/test/temp_home.hpp"

namespace shell {
namespace {

namespace fs = std::filesystem;
using testing::ScopedVariable;
using testing::TempFolder;

// Reads without newline translation; a file that cannot be opened reads as an empty string.
std::string contents(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// A short text that passes the check in save_backup_to because it begins with the backup mark.
const std::string kBackup = "KJU-AMPERO-MINI-BACKUP\nversion 1\n";

TEST(SuggestBackupPath, RefusesEveryNameThatIsNotAPlainBackupName) {
  TempFolder home;
  ScopedVariable h("HOME", home.path().string());
  // The ending must be last and in small letters, with something before it. Path separators of
  // either kind, a tab, a plus sign and bytes beyond ASCII are refused, so a suggestion cannot
  // leave the chosen folder.
  const char* refused[] = {
      ".kjubackup",          "P01-1.KJUBACKUP",   "P01-1.KjuBackup",  "a/b.kjubackup",     "../up.kjubackup",
      "Caf\xC3\xA9.kjubackup", "P01-1_Clean.txt", "P01-1_Clean",      "tab\there.kjubackup", "a\\b.kjubackup",
      "",                    "x.kjubackup.txt",   "plus+.kjubackup",
  };
  for (const char* name : refused) {
    const auto result = suggest_backup_path(name);
    ASSERT_FALSE(result.ok()) << name;
    EXPECT_EQ(result.error(), "not a backup name") << name;
  }
}

TEST(SuggestBackupPath, PrefersTheBackupsFolderThenDocumentsThenHome) {
  TempFolder home;
  ScopedVariable h("HOME", home.path().string());
  // Removed so that only HOME can decide the result.
  ScopedVariable p("USERPROFILE", std::nullopt);
  const std::string name = "P01-1_Clean.kjubackup";

  // Each step from here adds a better place and asks again: first the bare home folder, then
  // Documents, then the backups folder inside it.
  EXPECT_EQ(suggest_backup_path(name).value(), (home.path() / name).string());

  fs::create_directory(home.path() / "Documents");
  EXPECT_EQ(suggest_backup_path(name).value(), (home.path() / "Documents" / name).string());

  // A file of that name is no folder.
  std::ofstream(home.path() / "Documents" / "KJU Ampero Backups") << "x";
  EXPECT_EQ(suggest_backup_path(name).value(), (home.path() / "Documents" / name).string());
  // The plain file has to go before a folder can take its name.
  fs::remove(home.path() / "Documents" / "KJU Ampero Backups");

  fs::create_directory(home.path() / "Documents" / "KJU Ampero Backups");
  // Spaces and digits are allowed in a backup name.
  EXPECT_EQ(suggest_backup_path("All presets 2026-12-20.kjubackup").value(),
            (home.path() / "Documents" / "KJU Ampero Backups" / "All presets 2026-12-20.kjubackup").string());
  EXPECT_TRUE(suggest_backup_path(name).ok());
  EXPECT_FALSE(fs::exists(home.path() / "Documents" / "KJU Ampero Backups" / name));  // nothing is created
}

TEST(SuggestBackupPath, FallsBackToUserProfileThenTheCurrentFolder) {
  TempFolder profile;
  fs::create_directory(profile.path() / "Documents");
  {
    ScopedVariable h("HOME", std::nullopt);
    ScopedVariable p("USERPROFILE", profile.path().string());
    // With HOME absent, USERPROFILE takes its place, and the same preference for Documents applies
    // beneath it.
    EXPECT_EQ(suggest_backup_path("a.kjubackup").value(), (profile.path() / "Documents" / "a.kjubackup").string());
  }
  {
    ScopedVariable h("HOME", std::nullopt);
    ScopedVariable p("USERPROFILE", std::nullopt);
    TempFolder current;
    // The current folder is remembered because changing it affects the whole process; it is put
    // back at the end of the block, before the temporary folder goes out of scope.
    const fs::path before = fs::current_path();
    fs::current_path(current.path());
    // With neither variable set the suggestion is relative and starts with "./".
    EXPECT_EQ(suggest_backup_path("a.kjubackup").value(), "./a.kjubackup");
    fs::create_directory("Documents");
    EXPECT_EQ(suggest_backup_path("a.kjubackup").value(), "./Documents/a.kjubackup");
    fs::current_path(before);
  }
}

TEST(SaveBackupTo, AddsTheEndingOnlyWhenNoMixOfCapitalsHasIt) {
  TempFolder folder;
  struct EndingCase {
    std::string last;
    std::string written;
  };
  // The ending is recognised in any capitals and then kept as typed, while another ending such as
  // ".txt" is kept and added to. The bare ".kjubackup" is accepted here, although
  // suggest_backup_path refuses it.
  const EndingCase cases[] = {
      {"mine", "mine.kjubackup"},
      {"MINE.KJUBACKUP", "MINE.KJUBACKUP"},
      {"Mine.KjuBackup", "Mine.KjuBackup"},
      {"mine.txt", "mine.txt.kjubackup"},
      {".kjubackup", ".kjubackup"},
  };
  for (const auto& c : cases) {
    const auto result = save_backup_to((folder.path() / c.last).string(), kBackup);
    ASSERT_TRUE(result.ok()) << c.last << ": " << result.error();
    EXPECT_EQ(result.value(), (folder.path() / c.written).string());
    EXPECT_EQ(contents(folder.path() / c.written), kBackup) << c.last;
  }
  // Only the name with the ending is written, not the one passed in.
  EXPECT_FALSE(fs::exists(folder.path() / "mine"));
}

TEST(SaveBackupTo, ChecksTheNameThenTheFolderThenTheText) {
  TempFolder folder;
  const std::string here = folder.path().string();
  const std::string missing = (folder.path() / "nowhere").string();
  struct CheckCase {
    std::string path;
    std::string text;
    std::string error;
  };
  // Cases with two faults fix the order: a path ending in "/" with a bad text reports the name,
  // and a missing folder with a bad text reports the folder. "mine.kjubackup" has no folder part
  // and is refused rather than written to the current folder. The mark has 22 characters, so the
  // last text is 22 + 16777216 - 21 = 16777217 bytes, one more than the limit.
  const CheckCase cases[] = {
      {"", kBackup, "no file name"},
      {"/", kBackup, "no file name"},
      {here + "/", "not a backup", "no file name"},
      {here + "/.", kBackup, "no file name"},
      {here + "/..", kBackup, "no file name"},
      {missing + "/mine", kBackup, "that folder does not exist"},
      {missing + "/mine", "not a backup", "that folder does not exist"},
      {"mine.kjubackup", kBackup, "that folder does not exist"},
      {here + "/mine", "KJU-AMPERO-MINI-BACKU", "that is not a backup"},
      {here + "/mine", "kju-ampero-mini-backup and more", "that is not a backup"},
      {here + "/mine", "", "that is not a backup"},
      {here + "/mine", "KJU-AMPERO-MINI-BACKUP" + std::string(16 * 1024 * 1024 - 21, 'x'), "that is not a backup"},
  };
  for (const auto& c : cases) {
    const auto result = save_backup_to(c.path, c.text);
    ASSERT_FALSE(result.ok()) << c.path;
    EXPECT_EQ(result.error(), c.error) << c.path;
  }
  // None of the refused calls may leave a file behind, not even an empty one.
  EXPECT_TRUE(fs::is_empty(folder.path()));
}

TEST(SaveBackupTo, WritesTheBareMarkAndTheLargestTextAndReplacesAnOldFile) {
  TempFolder folder;
  const auto path = (folder.path() / "edge").string();
  // The mark by itself, with nothing after it, is the shortest text accepted.
  ASSERT_TRUE(save_backup_to(path, "KJU-AMPERO-MINI-BACKUP").ok());
  EXPECT_EQ(contents(path + ".kjubackup"), "KJU-AMPERO-MINI-BACKUP");

  // The 22 characters of the mark and the filling make exactly 16777216 bytes, the largest size
  // allowed.
  const std::string largest = "KJU-AMPERO-MINI-BACKUP" + std::string(16 * 1024 * 1024 - 22, 'x');
  ASSERT_TRUE(save_backup_to(path, largest).ok());
  EXPECT_EQ(fs::file_size(path + ".kjubackup"), largest.size());

  // The short text replaces a far longer one; comparing the whole contents shows that no tail of
  // the old file remains.
  ASSERT_TRUE(save_backup_to(path, kBackup).ok());
  EXPECT_EQ(contents(path + ".kjubackup"), kBackup);
}

TEST(SaveBackupTo, NewFilesTakeTheCreationMaskAndFileErrorsComeBackAsText) {
  TempFolder folder;
  // A known mask makes the expected permissions the same whatever the user's own setting is.
  const mode_t old_mask = ::umask(022);
  ASSERT_TRUE(save_backup_to((folder.path() / "masked").string(), kBackup).ok());
  ::umask(old_mask);
  // Asking for 0666 under mask 022 gives 0644: the owner reads and writes, the others only read. A
  // mode fixed in the code, such as 0600, would fail here.
  EXPECT_EQ(fs::status(folder.path() / "masked.kjubackup").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);

  // A folder standing where the file should go cannot be opened for writing.
  fs::create_directory(folder.path() / "taken.kjubackup");
  // The ending is added first, so "taken" leads to the folder just made, and the system's own text
  // for the failed open comes back.
  const auto result = save_backup_to((folder.path() / "taken").string(), kBackup);
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error(), "Is a directory");
}

TEST(ReadCatalog, GivesTheFileUncheckedOrNothing) {
  TempFolder folder;
  EXPECT_EQ(read_catalog(folder.path()), std::nullopt);
  EXPECT_EQ(read_catalog(folder.path() / "no such folder"), std::nullopt);

  // The explicit length keeps the zero after "<Catalog>", where a plain C string would stop. With
  // the 0xFF byte it shows that the contents are passed on without being parsed or converted.
  const std::string odd = std::string("<Catalog>\0\xFF not even XML", 25);
  std::ofstream(folder.path() / "algorithm_50.xml", std::ios::binary) << odd;
  EXPECT_EQ(read_catalog(folder.path()), proto::Bytes(odd.begin(), odd.end()));

  fs::remove(folder.path() / "algorithm_50.xml");
  // A folder with the catalog's name counts as no catalog.
  fs::create_directory(folder.path() / "algorithm_50.xml");
  EXPECT_EQ(read_catalog(folder.path()), std::nullopt);
}

TEST(CatalogFolder, LivesInTheUsersDataFolder) {
  TempFolder home;
  ScopedVariable h("HOME", home.path().string());
  {
    ScopedVariable x("XDG_DATA_HOME", std::nullopt);
    EXPECT_EQ(catalog_folder(), home.path() / ".local/share/Hotone/Ampero Editor/File");
  }
  {
    ScopedVariable x("XDG_DATA_HOME", "/srv/data");
    // An absolute XDG_DATA_HOME replaces the whole ".local/share" part, so HOME plays no role in
    // this path.
    EXPECT_EQ(catalog_folder(), fs::path("/srv/data/Hotone/Ampero Editor/File"));
  }
  {
    ScopedVariable x("XDG_DATA_HOME", "relative/data");  // not absolute: not to be used
    EXPECT_EQ(catalog_folder(), home.path() / ".local/share/Hotone/Ampero Editor/File");
  }
}

TEST(CatalogFolder, AWinePrefixIsLookedInAfterTheDataFolder) {
  TempFolder home;
  ScopedVariable h("HOME", home.path().string());
  ScopedVariable x("XDG_DATA_HOME", std::nullopt);
  const fs::path data = home.path() / ".local/share/Hotone/Ampero Editor/File";
  const fs::path wine = home.path() / ".wine/drive_c/ProgramData/Hotone/Ampero Editor/File";
  const fs::path named = home.path() / "prefixes/ampero/drive_c/ProgramData/Hotone/Ampero Editor/File";
  // Makes the folder with its parents and writes a catalog whose text tells where it came from, so
  // a result shows which folder was used.
  auto put = [](const fs::path& folder, const std::string& text) {
    fs::create_directories(folder);
    std::ofstream(folder / "algorithm_50.xml", std::ios::binary) << text;
  };
  // Asks for the folder list again on each call, so changes to the environment between calls take
  // effect.
  auto found = [] {
    auto bytes = read_catalog(catalog_folders());
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("nothing");
  };
  {
    ScopedVariable w("WINEPREFIX", std::nullopt);
    EXPECT_EQ(catalog_folders(), (std::vector<fs::path>{data, wine}));
    EXPECT_EQ(found(), "nothing");
    put(wine, "<from the default prefix/>");
    EXPECT_EQ(found(), "<from the default prefix/>");
    put(data, "<from the data folder/>");
    EXPECT_EQ(found(), "<from the data folder/>");  // the data folder comes first
    // Without this the data folder would win in the blocks below and hide which prefix is used.
    fs::remove(data / "algorithm_50.xml");
  }
  {
    ScopedVariable w("WINEPREFIX", (home.path() / "prefixes/ampero").string());
    EXPECT_EQ(catalog_folders().back(), named);
    // The default prefix still holds its catalog from the first block, so finding nothing shows
    // that it was left out.
    EXPECT_EQ(found(), "nothing");  // ~/.wine is not looked in when a prefix is named
    put(named, "<from the named prefix/>");
    EXPECT_EQ(found(), "<from the named prefix/>");
  }
  {
    ScopedVariable w("WINEPREFIX", "relative/prefix");  // Wine takes only an absolute prefix
    EXPECT_EQ(catalog_folders().back(), wine);
    // Both prefixes hold a catalog by now, so the text proves that the relative value was ignored
    // and the default used.
    EXPECT_EQ(found(), "<from the default prefix/>");
  }
}

}  // namespace
}  // namespace shell
