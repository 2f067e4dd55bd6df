/*
 * Looks up commands by name and runs their handlers, turning unknown names, unsuitable arguments
 * and exceptions into refusals with a readable text. The two argument readers serve handlers in
 * the same way: they return the value or a refusal naming the command and the key.
 */
#include "shell/src/commands.hpp"

#include <exception>

namespace shell {
namespace {

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::optional<Refusal> check_object(std::string_view command, const Json& args) {
  if (args.is_object() || args.is_null()) return std::nullopt;
  return Refusal{"command " + std::string(command) + ": the arguments must be one JSON object"};
}

Refusal missing(std::string_view command, const char* key) {
  return Refusal{"command " + std::string(command) + " is missing its argument " + quoted(key)};
}

}  // namespace

// Adding a name a second time replaces its earlier handler.
void Commands::add(std::string name, Handler handler) { handlers_[std::move(name)] = std::move(handler); }

// The name is checked before the arguments, so an unknown command is reported as such whatever
// came with it. Null arguments become an empty object, which lets handlers look up keys without a
// null case.
Result<Json> Commands::run(std::string_view name, const Json& args) const {
  const auto found = handlers_.find(name);
  if (found == handlers_.end()) return Refusal{"unknown command " + quoted(name)};
  if (auto refusal = check_object(name, args)) return *refusal;
  try {
    return found->second(args.is_null() ? Json::object() : args);
  } catch (const std::exception& fault) {
    return Refusal{"command " + std::string(name) + " failed: " + fault.what()};
  } catch (...) {
    return Refusal{"command " + std::string(name) + " failed"};
  }
}

Result<std::string> text_argument(std::string_view command, const Json& args, const char* key) {
  const auto field = args.find(key);
  if (field == args.end()) return missing(command, key);
  if (!field->is_string()) {
    return Refusal{"command " + std::string(command) + ": the argument " + quoted(key) + " must be text"};
  }
  return field->get<std::string>();
}

Result<proto::Bytes> bytes_argument(std::string_view command, const Json& args, const char* key) {
  const auto field = args.find(key);
  if (field == args.end()) return missing(command, key);
  const Refusal mistyped{"command " + std::string(command) + ": the argument " + quoted(key) +
                         " must be a list of numbers 0 to 255"};
  if (!field->is_array()) return mistyped;
  proto::Bytes bytes;
  bytes.reserve(field->size());
  for (const Json& item : *field) {
    // Fractional types are refused even when whole, so 7 passes and 7.0 does not. The range is
    // checked before the cast, which would otherwise turn 256 into 0.
    if (!item.is_number_integer()) return mistyped;
    const auto value = item.get<std::int64_t>();
    if (value < 0 || value > 255) return mistyped;
    bytes.push_back(static_cast<std::uint8_t>(value));
  }
  return bytes;
}

}  // namespace shell
