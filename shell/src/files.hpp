#pragma once
// The file commands: the pedal maker's model list, where to propose a backup
// file, and writing one. Plain functions of their arguments and of the file
// system; nothing is kept between calls.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "proto/src/bytes.hpp"
#include "shell/src/result.hpp"

namespace shell {

inline constexpr std::string_view kBackupEnding = ".kjubackup";
inline constexpr std::string_view kBackupMark = "KJU-AMPERO-MINI-BACKUP";
inline constexpr std::size_t kLargestBackup = 16u * 1024 * 1024;

// The folder where Ampero Editor keeps "algorithm_50.xml" on this platform.
std::filesystem::path catalog_folder();

// Every folder the file may be in, in the order they are looked in: on
// Linux the one above, then the one where the maker's Windows program keeps
// it inside a Wine prefix ($WINEPREFIX, else ~/.wine).
std::vector<std::filesystem::path> catalog_folders();

// The whole file "algorithm_50.xml" in `folder`, unchecked; nothing when it
// cannot be read for any reason.
std::optional<proto::Bytes> read_catalog(const std::filesystem::path& folder);
// The file from the first of the folders where it can be read.
std::optional<proto::Bytes> read_catalog(const std::vector<std::filesystem::path>& folders);

// "HOME", else "USERPROFILE", else the current folder.
std::filesystem::path home_folder();

Result<std::string> suggest_backup_path(std::string_view name);
Result<std::string> save_backup_to(std::string_view path, std::string_view text);

}  // namespace shell
