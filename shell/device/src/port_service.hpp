#pragma once
// What the MIDI bridge needs from the operating system's MIDI service, and no
// more: clients with a name, the listing of sources and destinations by their
// display names, one input port with a receive handler, one output port that
// sends a frame as one packet. The RtMidi backend is the real one; the tests
// use a scripted one. A macOS build only adds its own backend here.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "proto/src/bytes.hpp"

namespace device {

// Called on the MIDI service's own receive thread with one run of received
// bytes (a packet, a message, or part of one).
using ReceiveHandler = std::function<void(proto::ByteView bytes)>;

// Why a port could not be made or connected.
enum class PortError {
  cannot_create,   // the service refused the port
  cannot_connect,  // the port exists but could not be joined to the endpoint
  invalid_port,    // the endpoint went away between listing and connecting
};

// Display names of endpoints in the service's own order; a name that could not
// be read is empty (std::nullopt) and is passed over.
using EndpointNames = std::vector<std::optional<std::string>>;

// One client of the service on the receiving side. Dropping it disposes its
// port and releases the client; once the destructor has returned the handler
// is never called again.
class InputClient {
 public:
  virtual ~InputClient() = default;
  virtual EndpointNames sources() = 0;
  // Makes the input port `port_name` and connects it to source `index` of the
  // last listing.
  virtual std::optional<PortError> connect(std::size_t index, const std::string& port_name,
                                           ReceiveHandler handler) = 0;
};

// One client of the service on the sending side.
class OutputClient {
 public:
  virtual ~OutputClient() = default;
  virtual EndpointNames destinations() = 0;
  // Makes the output port `port_name` for destination `index` of the last listing.
  virtual std::optional<PortError> connect(std::size_t index, const std::string& port_name) = 0;
  // Hands the frame to the service as one packet to be sent now; false when
  // the service refuses it.
  virtual bool send(proto::ByteView frame) = 0;
};

class PortService {
 public:
  virtual ~PortService() = default;
  // Whether this MIDI system is there at all on this computer (ALSA's
  // sequencer, a running JACK server); one that is not is never asked for
  // clients.
  virtual bool present() { return true; }
  // A new client, or nullptr when the service refuses to make one.
  virtual std::unique_ptr<InputClient> input_client(const std::string& name) = 0;
  virtual std::unique_ptr<OutputClient> output_client(const std::string& name) = 0;
};

}  // namespace device
