#pragma once
// A command's outcome: a value, or the one text that says why not.
#include <string>
#include <utility>
#include <variant>

namespace shell {

struct Refusal {
  std::string text;
  bool operator==(const Refusal&) const = default;
};

template <typename T>
class Result {
 public:
  Result(T value) : outcome_(std::move(value)) {}
  Result(Refusal refusal) : outcome_(std::move(refusal)) {}

  bool ok() const { return std::holds_alternative<T>(outcome_); }
  const T& value() const { return std::get<T>(outcome_); }
  const std::string& error() const { return std::get<Refusal>(outcome_).text; }

 private:
  std::variant<T, Refusal> outcome_;
};

}  // namespace shell
