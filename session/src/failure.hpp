#pragma once
// A failure is a value: what kind it is and the text the player sees. The
// conversation with the pedal and the desktop shell's MIDI bridge share it.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace session {

struct Failure {
  enum class Kind {
    NoPedal,   // the desktop bridge found no pedal
    Midi,      // the desktop bridge's MIDI failed; detail is the reason
    NoAnswer,  // the pedal did not answer in time; detail is what was being done
    Message,   // a plain message, shown as it stands
  };
  Kind kind;
  std::string detail;

  static Failure no_pedal() { return {Kind::NoPedal, {}}; }
  static Failure midi(std::string_view reason) { return {Kind::Midi, std::string(reason)}; }
  // Out of line, as take_failure below: one copy of the string's making
  // in core.wasm, not one at each of the many places that fail.
  [[gnu::noinline]] static Failure no_answer(std::string_view label) { return {Kind::NoAnswer, std::string(label)}; }
  [[gnu::noinline]] static Failure message(std::string_view text) { return {Kind::Message, std::string(text)}; }

  bool operator==(const Failure&) const = default;

  std::string text() const {
    switch (kind) {
      case Kind::NoPedal: return "no Ampero Mini found on USB";
      case Kind::Midi: return "MIDI connection failed: " + detail;
      case Kind::NoAnswer: return "the pedal did not answer (" + detail + ")";
      case Kind::Message: break;
    }
    return detail;
  }
};

// The fixed messages of the conversation itself.
namespace text {
inline constexpr std::string_view kNotUnderstood = "the pedal's answer could not be understood";
inline constexpr std::string_view kRefused = "the pedal refused that change";
inline constexpr std::string_view kNoKju = "this pedal does not run KJU STUDIO 1.1 or later";
inline constexpr std::string_view kNotAmpero = "the device found is not an Ampero Mini";
inline constexpr std::string_view kNoSuchPreset = "no such preset";
}  // namespace text

// A value or the failure that stopped it. Result<> carries no value.
template <class T = std::monostate>
class [[nodiscard]] Result {
 public:
  Result() requires std::is_same_v<T, std::monostate> : v_(std::monostate{}) {}
  Result(T value) : v_(std::move(value)) {}
  Result(Failure failure) : v_(std::move(failure)) {}

  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }
  T& value() { return *std::get_if<0>(&v_); }
  const T& value() const { return *std::get_if<0>(&v_); }
  T* operator->() { return &value(); }
  T& operator*() { return value(); }
  const Failure& failure() const { return *std::get_if<1>(&v_); }
  [[gnu::noinline]] Failure take_failure() { return std::move(*std::get_if<1>(&v_)); }

 private:
  std::variant<T, Failure> v_;
};

using Status = Result<>;

}  // namespace session
