#pragma once
// The bridge's failures. They are the pedal conversation's failure kinds that
// only the bridge produces (no pedal found, a MIDI failure with its detail),
// plus the plain messages of the bridge itself.
#include <string>

namespace device {

struct Failure {
  enum class Kind { no_pedal, midi, message };
  Kind kind = Kind::message;
  std::string detail;  // the MIDI failure's detail, or the message

  static Failure no_pedal() { return {Kind::no_pedal, {}}; }
  static Failure midi(std::string detail) { return {Kind::midi, std::move(detail)}; }
  static Failure message(std::string text) { return {Kind::message, std::move(text)}; }

  std::string text() const {
    switch (kind) {
      case Kind::no_pedal: return "no Ampero Mini found on USB";
      case Kind::midi: return "MIDI connection failed: " + detail;
      case Kind::message: break;
    }
    return detail;
  }
  bool operator==(const Failure&) const = default;
};

}  // namespace device
