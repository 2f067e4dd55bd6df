#include "proto/src/catalog_writer.hpp"

#include <cstring>

#include "proto/src/decimal.hpp"
#include "proto/src/json.hpp"

namespace proto {
namespace {

// A fixed piece of the text, copied whole.
template <std::size_t N>
char* put(char* at, const char (&text)[N]) {
  std::memcpy(at, text, N - 1);
  return at + N - 1;
}

// Room for a quoted text, every byte escaped at worst.
std::size_t string_room(std::string_view s) { return 6 * s.size() + 2; }

// The longest fixed part of a parameter: its member names, punctuation,
// five numbers and two shown values.
constexpr std::size_t kParamRoom = 128 + 5 * 20 + 2 * kFloatTextMax;

}  // namespace

CatalogWriter::CatalogWriter(std::size_t expected) : expected_(expected < 4096 ? 4096 : expected) {}

char* CatalogWriter::room(std::size_t bytes) {
  if (capacity_ - size_ < bytes) {
    // The first room is made at the first model, so that a file without
    // one takes none. The text is not cleared: every byte is written
    // before it is read.
    std::size_t grown = capacity_ > 0 ? 2 * capacity_ : expected_;
    if (grown < size_ + bytes) grown = size_ + bytes;
    std::unique_ptr<char[]> text(new char[grown]);
    if (size_ > 0) std::memcpy(text.get(), text_.get(), size_);
    text_ = std::move(text);
    capacity_ = grown;
  }
  return text_.get() + size_;
}

void CatalogWriter::close_choices() {
  if (!choices_) return;
  char* at = put(room(2), "]}");
  size_ = static_cast<std::size_t>(at - text_.get());
  choices_.reset();
}

void CatalogWriter::start(std::uint16_t code, std::string_view name) {
  drop();
  open_ = size_;
  char* at = room(40 + string_room(name));
  at = put(at, "{\"code\":");
  at = write_int(at, code);
  at = put(at, ",\"name\":");
  at = write_json_string(at, name);
  at = put(at, ",\"params\":[");
  size_ = static_cast<std::size_t>(at - text_.get());
  params_ = 0;
}

void CatalogWriter::param(const ParamValues& p) {
  close_choices();
  char* at = room(kParamRoom + string_room(p.name) + (p.follows ? string_room(*p.follows) : 0));
  if (params_++ > 0) *at++ = ',';
  at = put(at, "{\"i\":");
  at = write_int(at, p.i);
  at = put(at, ",\"name\":");
  at = write_json_string(at, p.name);
  at = put(at, ",\"def\":");
  at = write_int(at, p.def);
  at = put(at, ",\"follows\":");
  at = p.follows ? write_json_string(at, *p.follows) : put(at, "null");
  switch (p.kind) {
    case ParamKind::Range:
      at = put(at, ",\"type\":\"range\",\"min\":");
      at = write_int(at, p.min);
      at = put(at, ",\"max\":");
      at = write_int(at, p.max);
      at = put(at, ",\"smin\":");
      at = write_float(at, p.smin);
      at = put(at, ",\"smax\":");
      at = write_float(at, p.smax);
      *at++ = '}';
      break;
    case ParamKind::Choice:
      // Left open for the labels that follow.
      at = put(at, ",\"type\":\"choice\",\"choices\":[");
      choices_ = 0;
      break;
    case ParamKind::Switch:
      at = put(at, ",\"type\":\"switch\"}");
      break;
  }
  size_ = static_cast<std::size_t>(at - text_.get());
}

void CatalogWriter::choice(std::string_view label) {
  char* at = room(1 + string_room(label));
  if ((*choices_)++ > 0) *at++ = ',';
  at = write_json_string(at, label);
  size_ = static_cast<std::size_t>(at - text_.get());
}

void CatalogWriter::keep(std::size_t block) {
  close_choices();
  char* at = put(room(2), "]}");
  size_ = static_cast<std::size_t>(at - text_.get());
  kept_[block].push_back({*open_, size_});
  open_.reset();
}

void CatalogWriter::drop() {
  if (open_) size_ = *open_;
  open_.reset();
  choices_.reset();
}

std::optional<std::string> CatalogWriter::finish() const {
  std::size_t bytes = 2 + 9 * 3;
  bool any = false;
  for (const auto& spans : kept_) {
    for (const Span& s : spans) bytes += s.end - s.begin + 1;
    any = any || !spans.empty();
  }
  if (!any) return std::nullopt;
  std::string out;
  out.reserve(bytes);
  out += '[';
  for (std::size_t b = 0; b < kept_.size(); ++b) {
    out += b > 0 ? ",[" : "[";
    for (std::size_t k = 0; k < kept_[b].size(); ++k) {
      if (k > 0) out += ',';
      out.append(text_.get() + kept_[b][k].begin, kept_[b][k].end - kept_[b][k].begin);
    }
    out += ']';
  }
  out += ']';
  return out;
}

}  // namespace proto
