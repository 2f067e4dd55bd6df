#pragma once
// The port service over RtMidi, one object per RtMidi API (ALSA or JACK on
// Linux, CoreMIDI on macOS). RtMidi reports failures by throwing; they stop
// here and come out as the port service's values.
#include <memory>
#include <vector>

#include <RtMidi.h>

#include "shell/device/src/port_service.hpp"

namespace device {

class RtMidiService : public PortService {
 public:
  explicit RtMidiService(RtMidi::Api api) : api_(api) {}
  bool present() override;
  std::unique_ptr<InputClient> input_client(const std::string& name) override;
  std::unique_ptr<OutputClient> output_client(const std::string& name) override;

 private:
  RtMidi::Api api_;
};

// The services of every API RtMidi was built with, in the platform's order of
// preference: ALSA before JACK, so a pedal on USB is found where it sits, and
// JACK where ALSA has no devices (as on a machine without sound hardware).
// The MIDI libraries' own printing (ALSA's, JACK's, RtMidi's warnings) is
// kept quiet from here on, unless TONELOOM_DEBUG=1.
std::vector<std::unique_ptr<PortService>> platform_services();

}  // namespace device
