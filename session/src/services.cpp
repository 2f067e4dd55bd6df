/*
 * Reads names, settings and KJU STUDIO data by pairing each pedal request with its parser. A
 * failed request is passed up, while an answer that arrives but does not parse gets a message of
 * its own. The larger reads chain the small ones one after another and stop at the first failure,
 * handing back nothing partial. Function and theme texts are cached in the caller's KjuTexts, so
 * the same object has to be passed in again for the cache to work.
 */
#include "session/src/services.hpp"

#include "proto/src/frame.hpp"

namespace session {

Task<Result<proto::UserFileName>> read_one_name(Pedal& pedal, FileKind kind, std::uint8_t slot) {
  const std::uint8_t payload[] = {slot};
  auto answer = co_await pedal.request(kind == FileKind::Ir ? proto::kIrNames : proto::kNamNames, payload,
                                       "IR and clone names");
  if (!answer) co_return answer.take_failure();
  auto name = proto::parse_user_file_name(*answer);
  if (!name) co_return Failure::message(proto::text::kNameDamaged);
  co_return std::move(*name);
}

Task<Result<UserNames>> read_all_names(Pedal& pedal) {
  UserNames names;
  for (FileKind kind : {FileKind::Ir, FileKind::Nam}) {
    auto& list = kind == FileKind::Ir ? names.ir : names.nam;
    for (std::uint8_t slot = 0; slot < proto::kUserSlots; ++slot) {
      auto n = co_await read_one_name(pedal, kind, slot);
      if (!n) co_return n.take_failure();
      // The record's own slot decides the place: a record naming slot 4 fills list[4] even when
      // slot 3 was asked for. A slot outside the list is left out without failing the read.
      if (n->slot < proto::kUserSlots) list[n->slot] = std::move(n->name);
    }
  }
  co_return names;
}

Task<Result<proto::GlobalSettings>> read_global_settings(Pedal& pedal) {
  auto answer = co_await pedal.request(proto::kGlobalSettings, {}, "global settings");
  if (!answer) co_return answer.take_failure();
  auto g = proto::parse_global_settings(*answer);
  if (!g) co_return Failure::message(proto::text::kGlobalsDamaged);
  co_return *g;
}

namespace {

Task<Result<std::string>> read_text_item(Pedal& pedal, std::uint16_t item) {
  auto data = co_await pedal.kju_request(proto::kju::kReadText, proto::text_item_payload(item));
  if (!data) co_return data.take_failure();
  auto text = proto::parse_text_item(*data);
  if (!text) co_return Failure::message(text::kNotUnderstood);
  co_return std::move(*text);
}

Task<Status> read_texts(Pedal& pedal, KjuTexts& texts) {
  std::vector<std::string> functions, themes;
  for (std::uint16_t item = proto::kju::kFirstFunction; item <= proto::kju::kLastFunction; ++item) {
    auto t = co_await read_text_item(pedal, item);
    if (!t) co_return t.take_failure();
    functions.push_back(std::move(*t));
  }
  for (std::uint16_t item = proto::kju::kFirstTheme; item <= proto::kju::kLastTheme; ++item) {
    auto t = co_await read_text_item(pedal, item);
    if (!t) co_return t.take_failure();
    themes.push_back(std::move(*t));
  }
  // This theme is not read from the pedal; its index follows directly after those that were.
  themes.push_back("KJU");
  // Filled only once every text is in, so after a failure the function list is still empty and the
  // next read starts over.
  texts = {std::move(functions), std::move(themes)};
  co_return Status{};
}

}  // namespace

Task<Result<std::optional<KjuData>>> read_kju_data(Pedal& pedal, KjuTexts& texts) {
  // A missing add-on is a success with an empty optional, which callers can tell from a failed
  // read.
  if (!pedal.kju) co_return std::optional<KjuData>{};
  const KjuInfo info = *pedal.kju;
  // The feature bits pick the reads: features = 5 is 1 + 4, so options are read and EQ is skipped.
  // An empty function list means the texts have not been read yet.
  if (info.settings() && texts.functions.empty()) {
    Status st = co_await read_texts(pedal, texts);
    if (!st) co_return st.take_failure();
  }
  KjuData data;
  // The theme sits in the ordinary global settings, so this read happens whatever the feature bits
  // say.
  auto globals = co_await read_global_settings(pedal);
  if (!globals) co_return globals.take_failure();
  data.theme = (*globals)[proto::kThemeAt];
  if (info.settings()) {
    auto answer = co_await pedal.kju_request(proto::kju::kReadOptions);
    if (!answer) co_return answer.take_failure();
    auto options = proto::parse_options(*answer);
    if (!options) co_return Failure::message(text::kNotUnderstood);
    data.settings = *options;
  }
  if (info.eq()) {
    auto answer = co_await pedal.kju_request(proto::kju::kReadEq);
    if (!answer) co_return answer.take_failure();
    auto eq = proto::parse_eq(*answer);
    if (!eq) co_return Failure::message(text::kNotUnderstood);
    data.eq = *eq;
  }
  data.functions = texts.functions;
  data.themes = texts.themes;
  co_return std::optional<KjuData>(std::move(data));
}

Task<Result<proto::SceneStatus>> read_scene_status(Pedal& pedal) {
  auto answer = co_await pedal.kju_request(proto::kju::kSceneStatus);
  if (!answer) co_return answer.take_failure();
  auto status = proto::parse_scene_status(*answer);
  if (!status) co_return Failure::message(text::kNotUnderstood);
  co_return std::move(*status);
}

}  // namespace session
