/*
 * Each handler registered here answers a call from the page with Json on success or one refusal
 * text. Where a command takes arguments, they are turned into typed values first, and the first
 * bad one ends the call before any file, program or device is touched. The MIDI commands share one
 * Midi object by reference, so it must outlive the command table. Received messages travel apart
 * from the answers, as events through the emit callback.
 */
#include "shell/src/toneloom_commands.hpp"

#include "shell/src/files.hpp"
#include "shell/src/open_url.hpp"

namespace shell {
namespace {

template <typename T>
Result<Json> as_json(const Result<T>& result) {
  if (!result.ok()) return Refusal{result.error()};
  return Json(result.value());
}

// The optional holds a failure, so an empty one is the success and answers null.
Result<Json> as_json(const std::optional<device::Failure>& failure) {
  if (!failure) return Json(nullptr);
  // The screens turn a missing pedal into their own words.
  if (failure->kind == device::Failure::Kind::NoPedal) return Refusal{"notfound"};
  return Refusal{failure->text()};
}

}  // namespace

void add_toneloom_commands(Commands& commands, device::Midi& midi, Emit emit, CommandSetting setting) {
  // The folders are copied into the handler, which runs long after this setup call has returned.
  commands.add("read_catalog", [folders = setting.catalog_folders](const Json&) -> Result<Json> {
    const auto bytes = read_catalog(folders);
    if (!bytes) return Json(nullptr);
    return Json(*bytes);
  });

  commands.add("suggest_backup_path", [](const Json& args) -> Result<Json> {
    const auto name = text_argument("suggest_backup_path", args, "name");
    if (!name.ok()) return Refusal{name.error()};
    return as_json(suggest_backup_path(name.value()));
  });

  commands.add("save_backup_to", [](const Json& args) -> Result<Json> {
    // With both arguments absent the refusal names path, because text is looked at only
    // afterwards.
    const auto path = text_argument("save_backup_to", args, "path");
    if (!path.ok()) return Refusal{path.error()};
    const auto text = text_argument("save_backup_to", args, "text");
    if (!text.ok()) return Refusal{text.error()};
    return as_json(save_backup_to(path.value(), text.value()));
  });

  commands.add("open_url", [program = setting.open_command](const Json& args) -> Result<Json> {
    const auto url = text_argument("open_url", args, "url");
    if (!url.ok()) return Refusal{url.error()};
    const auto opened = open_url(url.value(), program);
    if (!opened.ok()) return Refusal{opened.error()};
    return Json(nullptr);
  });

  commands.add("midi_open", [&midi, emit](const Json&) -> Result<Json> {
    // The message is only a view, so its bytes are copied into the payload.
    return as_json(midi.open([emit](proto::ByteView message) {
      emit("midi-in", Json(proto::Bytes(message.begin(), message.end())));
    }));
  });

  commands.add("midi_send", [&midi](const Json& args) -> Result<Json> {
    const auto bytes = bytes_argument("midi_send", args, "bytes");
    if (!bytes.ok()) return Refusal{bytes.error()};
    return as_json(midi.send(bytes.value()));
  });

  commands.add("midi_close", [&midi](const Json&) -> Result<Json> {
    midi.close();
    return Json(nullptr);
  });
}

}  // namespace shell
