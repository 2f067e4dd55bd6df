/*
 * Finds the pedal among the MIDI services, keeps one open link to it and sends frames over that
 * link. Opening walks the services in order, takes the first with the pedal on both its input and
 * output lists, and stores the connected pair of clients in the slot that send and close work on.
 * These operations hold one lock, and one that throws marks the bridge as broken, after which open
 * and send are refused.
 */
#include "shell/device/src/midi.hpp"

#include <exception>
#include <utility>

namespace device {
namespace {

constexpr const char* kPoisoned = "poisoned lock: another task failed inside";
constexpr const char* kNotOpen = "the pedal is not open";
constexpr const char* kNoMidiSystem = "no MIDI system was found on this computer";

std::string ascii_lower(std::string_view text) {
  std::string lower(text);
  // Changes ASCII capitals alone, whatever the locale; the bytes of other characters pass through
  // unchanged.
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

std::optional<std::size_t> first_pedal(const EndpointNames& names) {
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Unreadable names are skipped but still counted, because connect expects the index in the
    // full listing.
    if (names[i] && is_pedal(*names[i])) return i;
  }
  return std::nullopt;
}

std::string input_detail(PortError error) {
  switch (error) {
    case PortError::cannot_create: return "error creating MIDI input port";
    case PortError::cannot_connect: return "error connecting MIDI input port";
    case PortError::invalid_port: break;
  }
  return "invalid port";
}

std::string output_detail(PortError error) {
  // Unlike on the input side, a failed connection is reported as a failed creation.
  return error == PortError::invalid_port ? "invalid port" : "error creating MIDI output port";
}

// An operation that throws while it holds the lock leaves the slot in a state
// nobody can vouch for: the lock is marked broken for good and the operation
// fails with what went wrong.
template <typename Work>
std::optional<Failure> guarded(bool& broken, Work&& work) {
  // The caller must hold the lock, which also guards `broken`. A failure that `work` returns is an
  // ordinary result and leaves the mark unset.
  try {
    return work();
  } catch (const std::exception& fault) {
    broken = true;
    return Failure::midi(fault.what());
  } catch (...) {
    broken = true;
    return Failure::midi("an unexpected fault inside the MIDI service");
  }
}

}  // namespace

bool is_pedal(std::string_view port_name) {
  const std::string lower = ascii_lower(port_name);
  return lower.find("ampero") != std::string::npos && lower.find("ampero ii") == std::string::npos;
}

MidiPorts::MidiPorts(std::unique_ptr<InputClient> input, std::unique_ptr<OutputClient> output)
    : input_(std::move(input)), output_(std::move(output)) {}

MidiPorts::~MidiPorts() {
  // Explicit because members are destroyed in reverse order, which would close the output first.
  input_.reset();
  output_.reset();
}

std::optional<Failure> MidiPorts::send(proto::ByteView frame) {
  // 65535 bytes still go out; a longer frame is refused before the service sees it.
  if (frame.size() > kLargestFrame || !output_->send(frame)) {
    return Failure::midi("error sending MIDI message to port");
  }
  return std::nullopt;
}

Midi::Midi(std::vector<std::unique_ptr<PortService>> services) : services_(std::move(services)) {}

Midi::~Midi() {
  std::lock_guard hold(lock_);
  slot_.reset();
}

std::optional<Failure> Midi::open(Reassembly::Deliver deliver) {
  std::lock_guard hold(lock_);
  if (broken_) return Failure::message(kPoisoned);
  return guarded(broken_, [&] { return open_locked(std::move(deliver)); });
}

std::optional<Failure> Midi::open_locked(Reassembly::Deliver deliver) {
  slot_.reset();  // the old link closes first; every failure below leaves the slot empty

  // These two record how far the search got, so that the failure at the end can name the first
  // thing lacking.
  bool any_service = false;
  bool any_clients = false;
  for (const auto& service : services_) {
    if (!service->present()) continue;
    any_service = true;
    auto input = service->input_client(kClientName);
    if (!input) continue;
    auto output = service->output_client(kClientName);
    if (!output) continue;
    any_clients = true;

    const auto source = first_pedal(input->sources());
    if (!source) continue;
    const auto destination = first_pedal(output->destinations());
    if (!destination) continue;

    // Moving `deliver` inside the loop is sound because each path from here on returns. The buffer
    // is shared because a std::function must be copyable, and the handler keeps it alive.
    auto reassembly = std::make_shared<Reassembly>(std::move(deliver));
    ReceiveHandler handler = [reassembly](proto::ByteView bytes) { reassembly->feed(bytes); };
    // A port that fails ends the search; later services are not tried.
    if (auto error = input->connect(*source, kInputPortName, std::move(handler))) {
      return Failure::midi(input_detail(*error));
    }
    if (auto error = output->connect(*destination, kOutputPortName)) {
      input.reset();  // the input connection made above closes with its client
      return Failure::midi(output_detail(*error));
    }
    slot_ = std::make_unique<MidiPorts>(std::move(input), std::move(output));
    return std::nullopt;
  }
  if (!any_service) return Failure::midi(kNoMidiSystem);
  if (!any_clients) return Failure::midi("MIDI support could not be initialized");
  return Failure::no_pedal();
}

std::optional<Failure> Midi::send(proto::ByteView frame) {
  std::lock_guard hold(lock_);
  if (broken_) return Failure::message(kPoisoned);
  if (!slot_) return Failure::message(kNotOpen);
  return guarded(broken_, [&] { return slot_->send(frame); });
}

void Midi::close() {
  std::lock_guard hold(lock_);
  if (broken_) return;  // a broken slot is left as it is
  slot_.reset();
}

bool Midi::is_open() const {
  std::lock_guard hold(lock_);
  // Can be true on a broken bridge: a send that throws leaves the slot filled.
  return slot_ != nullptr;
}

bool Midi::is_broken() const {
  std::lock_guard hold(lock_);
  return broken_;
}

}  // namespace device
