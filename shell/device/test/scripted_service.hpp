#pragma once
// A port service that plays a script: which clients it makes, which endpoints
// it lists, which ports it refuses, and what it answers to a send. It keeps a
// record of what the bridge did so tests can look at it afterwards.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "shell/device/src/port_service.hpp"

namespace device::testing {

struct Script {
  bool absent = false;  // the MIDI system is not there at all
  bool refuse_input_client = false;
  bool refuse_output_client = false;
  EndpointNames sources;
  EndpointNames destinations;
  std::optional<PortError> input_error;
  std::optional<PortError> output_error;
  bool refuse_send = false;
  bool throw_on_send = false;
  // When set, every frame sent is fed straight back through the input
  // handler, cut into runs of this many bytes, as a looped-back cable would.
  std::optional<std::size_t> echo_in_runs;
};

struct Record {
  std::vector<std::string> clients_made;     // names given to the service
  int clients_alive = 0;                     // made and not yet dropped
  std::optional<std::size_t> source_connected;
  std::optional<std::size_t> destination_connected;
  std::vector<std::string> port_names;
  std::vector<proto::Bytes> sent;
  ReceiveHandler handler;                    // the last handler connected
};

class ScriptedService : public PortService {
 public:
  explicit ScriptedService(Script script) : state_(std::make_shared<State>()) { state_->script = std::move(script); }

  bool present() override {
    std::lock_guard hold(state_->lock);
    return !state_->script.absent;
  }
  std::unique_ptr<InputClient> input_client(const std::string& name) override;
  std::unique_ptr<OutputClient> output_client(const std::string& name) override;

  // Shared with the clients, which outlive nothing but may outlive the service.
  struct State {
    std::mutex lock;
    Script script;
    Record record;
  };
  std::shared_ptr<State> state() const { return state_; }

 private:
  std::shared_ptr<State> state_;
};

}  // namespace device::testing
