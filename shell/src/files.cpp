#include "shell/src/files.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace shell {
namespace {

namespace fs = std::filesystem;

std::optional<std::string> environment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

bool is_folder(const fs::path& path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

bool ends_with_ascii_folded(std::string_view text, std::string_view ending) {
  if (text.size() < ending.size()) return false;
  text.remove_prefix(text.size() - ending.size());
  for (std::size_t i = 0; i < ending.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != ending[i]) return false;
  }
  return true;
}

bool is_backup_name_character(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '-' ||
         c == '_' || c == '.';
}

std::string system_text(int error) { return std::error_code(error, std::generic_category()).message(); }

std::optional<std::string> write_whole(const std::string& path, std::string_view text) {
  // 0666 less the process's file-creation mask, as for any new file.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return system_text(errno);
  while (!text.empty()) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      ::close(fd);
      return system_text(error);
    }
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  if (::close(fd) != 0) return system_text(errno);
  return std::nullopt;
}

}  // namespace

fs::path catalog_folder() {
#ifdef __APPLE__
  return "/Library/Application Support/Hotone/Ampero Editor/File";
#else
  // Where the user's own application data lives on a freedesktop system.
  if (auto data = environment("XDG_DATA_HOME"); data && fs::path(*data).is_absolute()) {
    return fs::path(*data) / "Hotone" / "Ampero Editor" / "File";
  }
  return home_folder() / ".local" / "share" / "Hotone" / "Ampero Editor" / "File";
#endif
}

std::vector<fs::path> catalog_folders() {
#ifdef __APPLE__
  return {catalog_folder()};
#else
  // Wine keeps a Windows program's C: drive in its prefix; the prefix must
  // be an absolute path for Wine itself, so any other value is passed over.
  fs::path prefix = home_folder() / ".wine";
  if (auto named = environment("WINEPREFIX"); named && fs::path(*named).is_absolute()) prefix = *named;
  return {catalog_folder(), prefix / "drive_c" / "ProgramData" / "Hotone" / "Ampero Editor" / "File"};
#endif
}

std::optional<proto::Bytes> read_catalog(const std::vector<fs::path>& folders) {
  for (const auto& folder : folders) {
    if (auto bytes = read_catalog(folder)) return bytes;
  }
  return std::nullopt;
}

std::optional<proto::Bytes> read_catalog(const fs::path& folder) {
  const int fd = ::open((folder / "algorithm_50.xml").c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  proto::Bytes bytes;
  std::uint8_t chunk[65536];
  for (;;) {
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      ::close(fd);
      return std::nullopt;  // a folder of that name, a device that fails: no catalog
    }
    if (got == 0) break;
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  ::close(fd);
  return bytes;
}

fs::path home_folder() {
  if (auto home = environment("HOME")) return *home;
  if (auto profile = environment("USERPROFILE")) return *profile;
  return ".";
}

Result<std::string> suggest_backup_path(std::string_view name) {
  // Only plain ASCII names with the ending in small letters: no folder
  // separators and nothing a file system might read differently.
  const bool shaped = name.size() > kBackupEnding.size() && name.ends_with(kBackupEnding);
  const std::string_view stem = name.substr(0, shaped ? name.size() - kBackupEnding.size() : 0);
  if (!shaped) return Refusal{"not a backup name"};
  for (const char c : stem) {
    if (!is_backup_name_character(c)) return Refusal{"not a backup name"};
  }

  const fs::path home = home_folder();
  const fs::path documents = home / "Documents";
  const fs::path backups = documents / "KJU Ampero Backups";
  fs::path folder = home;
  if (is_folder(backups)) {
    folder = backups;
  } else if (is_folder(documents)) {
    folder = documents;
  }
  return (folder / std::string(name)).string();
}

Result<std::string> save_backup_to(std::string_view path, std::string_view text) {
  const std::size_t slash = path.rfind('/');
  const std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
  if (last.empty() || last == "." || last == "..") return Refusal{"no file name"};

  std::string final_path(path);
  if (!ends_with_ascii_folded(last, kBackupEnding)) final_path += kBackupEnding;

  // A bare name has no folder part and is refused here, never written into
  // whatever the current folder happens to be.
  if (slash == std::string_view::npos) return Refusal{"that folder does not exist"};
  const std::string folder = slash == 0 ? std::string("/") : std::string(path.substr(0, slash));
  if (!is_folder(folder)) return Refusal{"that folder does not exist"};

  if (text.size() < kBackupMark.size() || text.size() > kLargestBackup || !text.starts_with(kBackupMark)) {
    return Refusal{"that is not a backup"};
  }
  if (auto error = write_whole(final_path, text)) return Refusal{*error};
  return final_path;
}

}  // namespace shell
