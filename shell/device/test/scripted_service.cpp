/*
 * Plays the part of a MIDI port service for tests, answering from a script and noting each step in
 * a record. Clients share one State with the service, and every access here to script or record
 * happens under its lock. The service counts a client as alive when it makes it, and the client's
 * destructor takes it off again.
 */
#include "shell/device/test/scripted_service.hpp"

#include <algorithm>
#include <stdexcept>

namespace device::testing {
namespace {

class Input : public InputClient {
 public:
  explicit Input(std::shared_ptr<ScriptedService::State> state) : state_(std::move(state)) {}
  ~Input() override {
    std::lock_guard hold(state_->lock);
    --state_->record.clients_alive;
    // Only a connected input clears these entries, so dropping one that was refused its port
    // cannot wipe what another input recorded.
    if (connected_) {
      state_->record.handler = nullptr;  // a dropped port hears nothing more
      state_->record.source_connected.reset();
    }
  }
  EndpointNames sources() override {
    std::lock_guard hold(state_->lock);
    return state_->script.sources;
  }
  std::optional<PortError> connect(std::size_t index, const std::string& port_name,
                                   ReceiveHandler handler) override {
    std::lock_guard hold(state_->lock);
    // A scripted refusal returns before anything is recorded, leaving connected_ false so that the
    // destructor has no connection to undo.
    if (state_->script.input_error) return state_->script.input_error;
    connected_ = true;
    state_->record.source_connected = index;
    state_->record.port_names.push_back(port_name);
    state_->record.handler = std::move(handler);
    return std::nullopt;
  }

 private:
  std::shared_ptr<ScriptedService::State> state_;
  bool connected_ = false;
};

class Output : public OutputClient {
 public:
  explicit Output(std::shared_ptr<ScriptedService::State> state) : state_(std::move(state)) {}
  ~Output() override {
    std::lock_guard hold(state_->lock);
    --state_->record.clients_alive;
    if (connected_) state_->record.destination_connected.reset();
  }
  EndpointNames destinations() override {
    std::lock_guard hold(state_->lock);
    return state_->script.destinations;
  }
  std::optional<PortError> connect(std::size_t index, const std::string& port_name) override {
    std::lock_guard hold(state_->lock);
    if (state_->script.output_error) return state_->script.output_error;
    connected_ = true;
    state_->record.destination_connected = index;
    state_->record.port_names.push_back(port_name);
    return std::nullopt;
  }
  // The handler is copied under the lock but called after it is released, because the mutex is not
  // recursive and a handler that came back into this service would deadlock. A throw or refusal
  // leaves the frame out of the record.
  bool send(proto::ByteView frame) override {
    ReceiveHandler echo;
    std::size_t run = 0;
    {
      std::lock_guard hold(state_->lock);
      if (state_->script.throw_on_send) throw std::runtime_error("the scripted service fell over");
      if (state_->script.refuse_send) return false;
      state_->record.sent.emplace_back(frame.begin(), frame.end());
      if (state_->script.echo_in_runs) {
        echo = state_->record.handler;
        // A run of 0 would never advance the loop, so it is raised to 1. With runs of 4, a 14-byte
        // frame comes back as 4, 4, 4 and 2 bytes.
        run = std::max<std::size_t>(1, *state_->script.echo_in_runs);
      }
    }
    for (std::size_t at = 0; echo && at < frame.size(); at += run) {
      echo(frame.subspan(at, std::min(run, frame.size() - at)));
    }
    return true;
  }

 private:
  std::shared_ptr<ScriptedService::State> state_;
  bool connected_ = false;
};

}  // namespace

std::unique_ptr<InputClient> ScriptedService::input_client(const std::string& name) {
  std::lock_guard hold(state_->lock);
  if (state_->script.refuse_input_client) return nullptr;
  state_->record.clients_made.push_back(name);
  ++state_->record.clients_alive;
  return std::make_unique<Input>(state_);
}

std::unique_ptr<OutputClient> ScriptedService::output_client(const std::string& name) {
  std::lock_guard hold(state_->lock);
  if (state_->script.refuse_output_client) return nullptr;
  state_->record.clients_made.push_back(name);
  ++state_->record.clients_alive;
  return std::make_unique<Output>(state_);
}

}  // namespace device::testing
