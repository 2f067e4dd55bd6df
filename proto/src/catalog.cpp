#include "proto/src/catalog.hpp"

#include <bitset>
#include <cmath>

#include "proto/src/decimal.hpp"
#include "proto/src/json.hpp"
#include "proto/src/tag_scan.hpp"

namespace proto {
namespace {

constexpr float kRawTop = 16383;  // raw values are 14 bits

// A raw range bound: clamped, then rounded with halves away from zero.
std::uint16_t raw_bound(float v) {
  double d = v;
  if (!(d > 0)) d = 0;
  if (d > kRawTop) d = kRawTop;
  return static_cast<std::uint16_t>(d + 0.5);
}

// A default: clamped, then truncated toward zero.
std::uint16_t raw_default(float v) {
  double d = v;
  if (!(d > 0)) d = 0;
  if (d > kRawTop) d = kRawTop;
  return static_cast<std::uint16_t>(d);
}

using Attribute = std::optional<std::string_view>;

std::optional<float> number(Attribute text) { return text ? read_float(*text) : std::nullopt; }

// A shown bound must have a JSON number form, so one too large for a float
// counts as missing.
float shown_bound(Attribute text, float fallback) {
  auto v = number(text);
  return v && std::isfinite(*v) ? *v : fallback;
}

std::string decoded(const Tag& tag, std::string_view key, std::string_view fallback) {
  auto text = tag.attribute(key);
  return text ? decode_entities(*text) : std::string(fallback);
}

// The attributes a parameter reads, found in one pass over the tag's list;
// the first of each name counts.
struct ParamAttributes {
  Attribute id, name, def, bind, display_min, display_max, min, max;

  explicit ParamAttributes(const Tag& tag) {
    for (const auto& [key, value] : tag.attributes) {
      if (Attribute* slot = slot_of(key); slot && !*slot) *slot = value;
    }
  }

 private:
  Attribute* slot_of(std::string_view key) {
    switch (key.size()) {
      case 2:
        return key == "ID" ? &id : nullptr;
      case 3:
        return key == "Min" ? &min : key == "Max" ? &max : nullptr;
      case 4:
        return key == "Name" ? &name : key == "bind" ? &bind : nullptr;
      case 10:
        return key == "DisplayMin" ? &display_min : key == "DisplayMax" ? &display_max : nullptr;
      case 12:
        return key == "DefaultValue" ? &def : nullptr;
      default:
        return nullptr;
    }
  }
};

// The file as it is read: the block in force, the model being built and
// whether Menu items are being collected.
class Reader {
 public:
  void take(const Tag& tag) {
    const std::string_view name = tag.name;
    if (tag.closing) {
      if (name == "Catalog") {
        block_.reset();
      } else if (name == "Algorithm") {
        if (model_ && block_) catalog_.blocks[*block_].push_back(std::move(*model_));
        model_.reset();
      } else if (name == "Combox") {
        list_box_ = false;
      }
      return;
    }
    if (name == "Catalog") {
      open_catalog(tag);
    } else if (name == "Algorithm") {
      open_algorithm(tag);
    } else if (name == "Knob" || name == "Slider" || name == "TextEditor") {
      add_param(tag, ParamKind::Range);
    } else if (name == "Combox") {
      if (add_param(tag, ParamKind::Choice) && !tag.self_closing) list_box_ = true;
    } else if (name == "Switch") {
      add_param(tag, ParamKind::Switch);
    } else if (name == "Menu") {
      add_menu(tag);
    }
  }

  Catalog finish() { return std::move(catalog_); }  // a model still open is dropped

 private:
  void open_catalog(const Tag& tag) {
    block_.reset();
    auto name = tag.attribute("Name");
    if (!name) return;
    for (std::size_t b = 0; b < kCatalogBlocks.size(); ++b) {
      if (*name == kCatalogBlocks[b]) block_ = b;
    }
  }

  void open_algorithm(const Tag& tag) {
    auto base_text = tag.attribute("BaseIndex");
    auto child_text = tag.attribute("ChildIndex");
    auto base = base_text ? read_u16(*base_text) : std::nullopt;
    auto child = child_text ? read_u16(*child_text) : std::nullopt;
    if (!base || !child) return;
    CatalogModel model;
    model.code = static_cast<std::uint16_t>(*base + *child);
    auto raw_name = tag.attribute("Name");
    std::string_view trimmed = raw_name ? trim_space(*raw_name) : std::string_view();
    model.name = trimmed.empty()
                     ? "User " + int_text(static_cast<std::uint16_t>(*child + 1))
                     : decode_entities(trimmed);
    model_ = std::move(model);
    used_.reset();
  }

  bool add_param(const Tag& tag, ParamKind kind) {
    if (!model_) return false;
    const ParamAttributes a(tag);
    auto id = number(a.id);
    // IDs 1 to 15 name the values 0 to 14; the fraction is dropped.
    if (!id || !(*id >= 1) || !(*id < 16)) return false;
    // Each index is taken once per model; with all 256 taken there is no
    // place left for another parameter.
    if (used_.all()) return false;
    auto index = static_cast<std::uint8_t>(static_cast<int>(*id) - 1);
    while (used_.test(index)) ++index;
    used_.set(index);

    CatalogParam& p = model_->params.emplace_back();
    p.i = index;
    p.kind = kind;
    p.name = a.name ? decode_entities(*a.name) : std::string("?");
    auto def = number(a.def);
    p.def = def ? raw_default(*def) : 0;
    if (a.bind) p.follows = decode_entities(*a.bind);
    if (kind == ParamKind::Range) {
      p.smin = shown_bound(a.display_min, 0);
      p.smax = shown_bound(a.display_max, 100);
      auto lo = number(a.min);
      auto hi = number(a.max);
      p.min = raw_bound(lo && hi ? *lo : p.smin);
      p.max = raw_bound(lo && hi ? *hi : p.smax);
    }
    return true;
  }

  void add_menu(const Tag& tag) {
    if (!list_box_ || !model_ || model_->params.empty()) return;
    CatalogParam& last = model_->params.back();
    if (last.kind != ParamKind::Choice) return;
    last.choices.push_back(decoded(tag, "Name", "?"));
  }

  Catalog catalog_;
  std::optional<std::size_t> block_;  // set while a known Catalog is open
  std::optional<CatalogModel> model_;
  std::bitset<256> used_;  // the indices the open model has given out
  bool list_box_ = false;
};

std::string_view kind_name(ParamKind kind) {
  switch (kind) {
    case ParamKind::Range:
      return "range";
    case ParamKind::Choice:
      return "choice";
    case ParamKind::Switch:
      return "switch";
  }
  return "range";
}

// The catalog's JSON has one fixed shape, so it is written straight into
// the text, each run of punctuation and keys in one piece.
void append_number(std::string& out, std::uint64_t n) { append_int(out, n); }

void write_param(std::string& out, const CatalogParam& p) {
  out += "{\"i\":";
  append_number(out, p.i);
  out += ",\"name\":";
  append_json_string(out, p.name);
  out += ",\"def\":";
  append_number(out, p.def);
  out += ",\"follows\":";
  if (p.follows) {
    append_json_string(out, *p.follows);
  } else {
    out += "null";
  }
  out += ",\"type\":\"";
  out += kind_name(p.kind);
  out += '"';
  if (p.kind == ParamKind::Range) {
    out += ",\"min\":";
    append_number(out, p.min);
    out += ",\"max\":";
    append_number(out, p.max);
    out += ",\"smin\":";
    out += float_text(p.smin);
    out += ",\"smax\":";
    out += float_text(p.smax);
  } else if (p.kind == ParamKind::Choice) {
    out += ",\"choices\":[";
    for (std::size_t k = 0; k < p.choices.size(); ++k) {
      if (k > 0) out += ',';
      append_json_string(out, p.choices[k]);
    }
    out += ']';
  }
  out += '}';
}

}  // namespace

bool Catalog::empty() const {
  for (const auto& models : blocks) {
    if (!models.empty()) return false;
  }
  return true;
}

Catalog scan_catalog(std::string_view bytes) {
  Reader reader;
  TagScanner scanner(bytes);
  while (auto tag = scanner.next()) reader.take(*tag);
  return reader.finish();
}

std::optional<std::string> catalog_json(const Catalog& catalog) {
  if (catalog.empty()) return std::nullopt;
  std::size_t params = 0;
  for (const auto& models : catalog.blocks)
    for (const auto& m : models) params += 1 + m.params.size();
  std::string out;
  out.reserve(160 * params);  // about what a parameter takes
  out += '[';
  for (std::size_t b = 0; b < catalog.blocks.size(); ++b) {
    out += b > 0 ? ",[" : "[";
    const auto& models = catalog.blocks[b];
    for (std::size_t k = 0; k < models.size(); ++k) {
      const CatalogModel& m = models[k];
      out += k > 0 ? ",{\"code\":" : "{\"code\":";
      append_number(out, m.code);
      out += ",\"name\":";
      append_json_string(out, m.name);
      out += ",\"params\":[";
      for (std::size_t n = 0; n < m.params.size(); ++n) {
        if (n > 0) out += ',';
        write_param(out, m.params[n]);
      }
      out += "]}";
    }
    out += ']';
  }
  out += ']';
  return out;
}

std::optional<std::string> catalog(std::string_view bytes) { return catalog_json(scan_catalog(bytes)); }

}  // namespace proto
