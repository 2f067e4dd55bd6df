#include "shell/device/src/rtmidi_service.hpp"

#include <cstdlib>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

#ifdef __linux__
#include <alsa/asoundlib.h>
#include <jack/jack.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace device {
namespace {

bool debug_wanted() {
  const char* debug = std::getenv("TONELOOM_DEBUG");
  return debug != nullptr && std::string_view(debug) == "1";
}

#ifdef __linux__
// ALSA and JACK print every failed look for a server or a device (some thirty
// lines on a computer with neither); the bridge tells the screens what it
// found instead.
void alsa_quiet(const char*, int, const char*, int, const char*, ...) {}
void jack_quiet(const char*) {}

void quiet_libraries() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (debug_wanted()) return;
    snd_lib_error_set_handler(&alsa_quiet);
    jack_set_error_function(&jack_quiet);
    jack_set_info_function(&jack_quiet);
  });
}

// RtMidi prints a warning when its client cannot reach the system, and its
// JACK client then stands unconnected; so the system is looked for first.
bool alsa_present() {
  snd_seq_t* sequencer = nullptr;
  if (snd_seq_open(&sequencer, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK) < 0) return false;
  snd_seq_close(sequencer);
  return true;
}

// A running JACK server listens on a socket named for it and the user. Looked
// for there rather than by opening a client: every client that comes and
// goes is a change of the server's graph, which a server without realtime
// scheduling takes badly.
bool jack_present() {
  const char* server = std::getenv("JACK_DEFAULT_SERVER");
  const std::string name = server != nullptr && *server != '\0' ? server : "default";
  const std::string socket = "/dev/shm/jack_" + name + "_" + std::to_string(::getuid()) + "_0";
  struct stat found {};
  return ::stat(socket.c_str(), &found) == 0 && S_ISSOCK(found.st_mode);
}
#else
void quiet_libraries() {}
#endif

template <typename Port>
EndpointNames list(Port& port, std::vector<std::string>& listed) {
  EndpointNames names;
  listed.clear();
  try {
    const unsigned count = port.getPortCount();
    for (unsigned i = 0; i < count; ++i) {
      std::string name = port.getPortName(i);  // empty when it cannot be read
      // The copy must be stored before name is moved from. Both lists grow together, unreadable
      // names included, so position i is port number i in each.
      listed.push_back(name);
      names.push_back(name.empty() ? std::nullopt : std::optional<std::string>(std::move(name)));
    }
  } catch (const RtMidiError&) {
    // a listing that breaks off gives what was read so far
  }
  return names;
}

// The endpoint must still be the one that was listed under that number.
template <typename Port>
bool still_there(Port& port, std::size_t index, const std::vector<std::string>& listed) {
  // Port numbers can shift when a device is unplugged: a pedal listed as 2 may become 1, and
  // number 2 may be gone or belong to another device. The size tests come first, so listed is
  // never indexed past its end.
  try {
    return index < listed.size() && index < port.getPortCount() &&
           port.getPortName(static_cast<unsigned>(index)) == listed[index];
  } catch (const RtMidiError&) {
    return false;
  }
}

PortError open_error(const RtMidiError& error) {
  if (error.getType() == RtMidiError::INVALID_PARAMETER) return PortError::invalid_port;
  // Rests on the wording of RtMidi's message, in small letters; other texts count as a port that
  // could not be made.
  if (error.getMessage().find("connect") != std::string::npos) return PortError::cannot_connect;
  return PortError::cannot_create;
}

class RtInput : public InputClient {
 public:
  explicit RtInput(std::unique_ptr<RtMidiIn> port) : port_(std::move(port)) {}
  ~RtInput() override {
    // Closing stops RtMidi's receive thread (or JACK's process callback)
    // before the handler goes.
    port_.reset();
  }

  EndpointNames sources() override { return list(*port_, listed_); }

  std::optional<PortError> connect(std::size_t index, const std::string& port_name,
                                   ReceiveHandler handler) override {
    if (!still_there(*port_, index, listed_)) return PortError::invalid_port;
    // The handler has to be in place before the port opens, because received may be called at
    // once. The object must also keep its address, since RtMidi holds it as a plain pointer.
    handler_ = std::move(handler);
    try {
      port_->ignoreTypes(false, false, false);  // SysEx is off by default
      port_->setCallback(&RtInput::received, this);
      port_->openPort(static_cast<unsigned>(index), port_name);
    } catch (const RtMidiError& error) {
      return open_error(error);
    }
    // RtMidi reports warnings without throwing, so a normal return does not prove that the port is
    // open.
    if (!port_->isPortOpen()) return PortError::cannot_connect;
    return std::nullopt;
  }

 private:
  static void received(double, std::vector<unsigned char>* message, void* self) {
    if (message == nullptr) return;
    static_cast<RtInput*>(self)->handler_(proto::ByteView(message->data(), message->size()));
  }

  ReceiveHandler handler_;
  std::vector<std::string> listed_;
  std::unique_ptr<RtMidiIn> port_;  // declared last: closed before the handler goes
};

class RtOutput : public OutputClient {
 public:
  explicit RtOutput(std::unique_ptr<RtMidiOut> port) : port_(std::move(port)) {}

  EndpointNames destinations() override { return list(*port_, listed_); }

  std::optional<PortError> connect(std::size_t index, const std::string& port_name) override {
    if (!still_there(*port_, index, listed_)) return PortError::invalid_port;
    try {
      port_->openPort(static_cast<unsigned>(index), port_name);
    } catch (const RtMidiError& error) {
      return error.getType() == RtMidiError::INVALID_PARAMETER ? PortError::invalid_port
                                                               : PortError::cannot_create;
    }
    if (!port_->isPortOpen()) return PortError::cannot_create;
    return std::nullopt;
  }

  bool send(proto::ByteView frame) override {
    // An empty frame is refused here and never reaches RtMidi.
    if (frame.empty() || !port_->isPortOpen()) return false;
    try {
      port_->sendMessage(frame.data(), frame.size());
    } catch (const RtMidiError&) {
      return false;
    }
    return true;
  }

 private:
  std::vector<std::string> listed_;
  std::unique_ptr<RtMidiOut> port_;
};

}  // namespace

bool RtMidiService::present() {
#ifdef __linux__
  if (api_ == RtMidi::LINUX_ALSA) return alsa_present();
  if (api_ == RtMidi::UNIX_JACK) return jack_present();
#endif
  return true;
}

std::unique_ptr<InputClient> RtMidiService::input_client(const std::string& name) {
  // A null client lets the search go on to the next service. Only RtMidiError is caught, so other
  // exceptions reach the bridge's guard.
  try {
    return std::make_unique<RtInput>(std::make_unique<RtMidiIn>(api_, name));
  } catch (const RtMidiError&) {
    return nullptr;
  }
}

std::unique_ptr<OutputClient> RtMidiService::output_client(const std::string& name) {
  try {
    return std::make_unique<RtOutput>(std::make_unique<RtMidiOut>(api_, name));
  } catch (const RtMidiError&) {
    return nullptr;
  }
}

std::vector<std::unique_ptr<PortService>> platform_services() {
  quiet_libraries();
  std::vector<RtMidi::Api> compiled;
  RtMidi::getCompiledApi(compiled);
  std::vector<std::unique_ptr<PortService>> services;
  for (const RtMidi::Api api : {RtMidi::MACOSX_CORE, RtMidi::LINUX_ALSA, RtMidi::UNIX_JACK, RtMidi::WINDOWS_MM}) {
    for (const RtMidi::Api have : compiled) {
      if (have == api) services.push_back(std::make_unique<RtMidiService>(api));
    }
  }
  return services;
}

}  // namespace device
