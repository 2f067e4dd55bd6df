#pragma once
// The MIDI bridge: the shell's side of the link to the pedal. It finds the
// pedal's ports by name, sends each frame it is handed as one packet, and
// passes on what the pedal sends as whole SysEx messages. It knows nothing of
// the pedal's protocol.
//
// Threads: the commands (`open`, `send`, `close`) come from the shell's
// command thread and each holds the one lock for its whole run; the MIDI
// service calls the input handler on its own receive thread. The handler
// never takes the lock: its reassembly buffer is its own, and delivering a
// message does not wait for the page.
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "proto/src/bytes.hpp"
#include "shell/device/src/failure.hpp"
#include "shell/device/src/port_service.hpp"
#include "shell/device/src/reassembly.hpp"

namespace device {

inline constexpr const char* kClientName = "KJU Toneloom";
inline constexpr const char* kInputPortName = "in";
inline constexpr const char* kOutputPortName = "out";
// The largest data length of one packet.
inline constexpr std::size_t kLargestFrame = 65535;

// A port belongs to the pedal when its name, with ASCII capitals made small,
// holds "ampero" and not "ampero ii".
bool is_pedal(std::string_view port_name);

// The open link to the pedal: both clients with their ports. Dropping it
// closes the input side first, so the handler is done before the rest goes.
class MidiPorts {
 public:
  MidiPorts(std::unique_ptr<InputClient> input, std::unique_ptr<OutputClient> output);
  ~MidiPorts();
  MidiPorts(const MidiPorts&) = delete;
  MidiPorts& operator=(const MidiPorts&) = delete;

  std::optional<Failure> send(proto::ByteView frame);

 private:
  std::unique_ptr<InputClient> input_;
  std::unique_ptr<OutputClient> output_;
};

// The bridge's one shared state: a slot for the open link under one lock,
// with the mark set when an operation broke down while holding it.
class Midi {
 public:
  // The services are searched in this order; the first that can make both
  // clients and lists the pedal on both sides is used.
  explicit Midi(std::vector<std::unique_ptr<PortService>> services);
  ~Midi();

  // Closes any open link, then finds the pedal and opens a new one. Each
  // whole message the pedal sends is handed to `deliver` on the MIDI
  // service's thread.
  std::optional<Failure> open(Reassembly::Deliver deliver);
  std::optional<Failure> send(proto::ByteView frame);
  void close();

  bool is_open() const;
  bool is_broken() const;

 private:
  std::optional<Failure> open_locked(Reassembly::Deliver deliver);

  std::vector<std::unique_ptr<PortService>> services_;
  mutable std::mutex lock_;
  bool broken_ = false;               // guarded by lock_; never cleared
  std::unique_ptr<MidiPorts> slot_;   // guarded by lock_
};

}  // namespace device
