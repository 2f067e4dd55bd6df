#pragma once
// A fresh folder for one test, with HOME and USERPROFILE set as the test
// wants them and put back afterwards.
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>

namespace shell::testing {

class ScopedVariable {
 public:
  ScopedVariable(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    set(value);
  }
  ~ScopedVariable() { set(old_); }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  void set(const std::optional<std::string>& value) {
    if (value) {
      ::setenv(name_, value->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  const char* name_;
  std::optional<std::string> old_;
};

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "toneloom-test-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A player's home as the program finds it on Linux: the maker's model list in
// the data folder, and no session bus for the toolkit to wait on.
class HomeWithModelList {
 public:
  HomeWithModelList(const std::filesystem::path& folder, const std::filesystem::path& model_list)
      : home_("HOME", folder.string()),
        no_bus_("DBUS_SESSION_BUS_ADDRESS", "disabled:"),
        data_("XDG_DATA_HOME", (folder / "data").string()) {
    const std::filesystem::path catalog = folder / "data" / "Hotone" / "Ampero Editor" / "File";
    std::filesystem::create_directories(catalog);
    std::filesystem::copy_file(model_list, catalog / "algorithm_50.xml");
  }

 private:
  ScopedVariable home_, no_bus_, data_;
};

}  // namespace shell::testing
