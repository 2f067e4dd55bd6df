#pragma once
// The command layer: the page calls a command by its exact name with one JSON
// object of named arguments and gets back one JSON value or one text. The
// layer refuses unknown names and missing or mistyped arguments itself, with
// its own texts, before any command runs.
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "proto/src/bytes.hpp"
#include "shell/src/result.hpp"

namespace shell {

using Json = nlohmann::json;

class Commands {
 public:
  using Handler = std::function<Result<Json>(const Json& args)>;

  void add(std::string name, Handler handler);

  // Runs the command named exactly `name`. A command that breaks down with an
  // exception fails with a text instead of taking the program with it.
  Result<Json> run(std::string_view name, const Json& args) const;

 private:
  std::map<std::string, Handler, std::less<>> handlers_;
};

// Argument readers: the named field of `args`, or the layer's refusal.
Result<std::string> text_argument(std::string_view command, const Json& args, const char* key);
Result<proto::Bytes> bytes_argument(std::string_view command, const Json& args, const char* key);

}  // namespace shell
