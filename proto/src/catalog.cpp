#include "proto/src/catalog.hpp"

#include <bitset>
#include <cmath>
#include <cstring>

#include "proto/src/catalog_writer.hpp"
#include "proto/src/decimal.hpp"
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

// Whether a name is this one: a length and one comparison of known length,
// which the compiler makes a load or two.
template <std::size_t N>
bool is(std::string_view name, const char (&text)[N]) {
  return name.size() == N - 1 && std::memcmp(name.data(), text, N - 1) == 0;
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
  // In the order a model list gives them, so that each test goes the way
  // it went for the parameter before.
  Attribute* slot_of(std::string_view key) {
    if (is(key, "ID")) return &id;
    if (is(key, "Name")) return &name;
    if (key.size() == 10) return is(key, "DisplayMin") ? &display_min : is(key, "DisplayMax") ? &display_max : nullptr;
    if (key.size() == 3) return is(key, "Min") ? &min : is(key, "Max") ? &max : nullptr;
    if (is(key, "DefaultValue")) return &def;
    if (is(key, "bind")) return &bind;
    return nullptr;
  }
};

// A model under construction, kept as the catalog's values: the way the
// simulated pedal and the tests take the catalog.
class CatalogBuilder {
 public:
  void start(std::uint16_t code, std::string_view name) {
    model_.emplace();
    model_->code = code;
    model_->name = name;
  }
  void param(const ParamValues& v) {
    CatalogParam& p = model_->params.emplace_back();
    p.i = v.i;
    p.kind = v.kind;
    p.name = v.name;
    p.def = v.def;
    if (v.follows) p.follows.emplace(*v.follows);
    p.min = v.min;
    p.max = v.max;
    p.smin = v.smin;
    p.smax = v.smax;
  }
  void choice(std::string_view label) { model_->params.back().choices.emplace_back(label); }
  void keep(std::size_t block) {
    catalog_.blocks[block].push_back(std::move(*model_));
    model_.reset();
  }
  void drop() { model_.reset(); }

  Catalog finish() { return std::move(catalog_); }

 private:
  Catalog catalog_;
  std::optional<CatalogModel> model_;
};

// The file as it is read: the block in force, whether a model is being
// built and whether Menu items are being collected. What it accepts goes to
// the builder, which keeps the values or writes the JSON.
template <class Builder>
class Reader {
 public:
  explicit Reader(Builder& out) : out_(out) {}

  void take(const Tag& tag) {
    const std::string_view name = tag.name;
    if (tag.closing) {
      if (is(name, "Catalog")) {
        block_.reset();
      } else if (is(name, "Algorithm")) {
        if (open_ && block_) {
          out_.keep(*block_);
        } else if (open_) {
          out_.drop();
        }
        open_ = false;
      } else if (is(name, "Combox")) {
        list_box_ = false;
      }
      return;
    }
    if (is(name, "Catalog")) {
      open_catalog(tag);
    } else if (is(name, "Algorithm")) {
      open_algorithm(tag);
    } else if (is(name, "Knob") || is(name, "Slider") || is(name, "TextEditor")) {
      add_param(tag, ParamKind::Range);
    } else if (is(name, "Combox")) {
      if (add_param(tag, ParamKind::Choice) && !tag.self_closing) list_box_ = true;
    } else if (is(name, "Switch")) {
      add_param(tag, ParamKind::Switch);
    } else if (is(name, "Menu")) {
      add_menu(tag);
    }
  }

  // A model still open at the end is dropped.
  void finish() {
    if (open_) out_.drop();
    open_ = false;
  }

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
    auto raw_name = tag.attribute("Name");
    std::string_view trimmed = raw_name ? trim_space(*raw_name) : std::string_view();
    std::string_view name;
    if (trimmed.empty()) {
      name_room_ = "User " + int_text(static_cast<std::uint16_t>(*child + 1));
      name = name_room_;
    } else {
      name = decode_entities(trimmed, name_room_);
    }
    out_.start(static_cast<std::uint16_t>(*base + *child), name);
    open_ = true;
    last_is_choice_ = false;
    used_.reset();
  }

  bool add_param(const Tag& tag, ParamKind kind) {
    if (!open_) return false;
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

    ParamValues p;
    p.i = index;
    p.kind = kind;
    p.name = a.name ? decode_entities(*a.name, name_room_) : std::string_view("?");
    auto def = number(a.def);
    p.def = def ? raw_default(*def) : 0;
    if (a.bind) p.follows = decode_entities(*a.bind, follows_room_);
    if (kind == ParamKind::Range) {
      p.smin = shown_bound(a.display_min, 0);
      p.smax = shown_bound(a.display_max, 100);
      auto lo = number(a.min);
      auto hi = number(a.max);
      p.min = raw_bound(lo && hi ? *lo : p.smin);
      p.max = raw_bound(lo && hi ? *hi : p.smax);
    }
    out_.param(p);
    last_is_choice_ = kind == ParamKind::Choice;
    return true;
  }

  void add_menu(const Tag& tag) {
    if (!list_box_ || !open_ || !last_is_choice_) return;
    auto label = tag.attribute("Name");
    out_.choice(label ? decode_entities(*label, name_room_) : std::string_view("?"));
  }

  Builder& out_;
  std::optional<std::size_t> block_;  // set while a known Catalog is open
  bool open_ = false;                 // a model is under construction
  bool last_is_choice_ = false;       // the open model's last parameter is a choice
  std::bitset<256> used_;             // the indices the open model has given out
  bool list_box_ = false;
  std::string name_room_, follows_room_;  // decoded names, while the builder takes them
};

template <class Builder>
void read(std::string_view bytes, Builder& out) {
  Reader<Builder> reader(out);
  TagScanner scanner(bytes);
  while (auto tag = scanner.next()) reader.take(*tag);
  reader.finish();
}

}  // namespace

bool Catalog::empty() const {
  for (const auto& models : blocks) {
    if (!models.empty()) return false;
  }
  return true;
}

Catalog scan_catalog(std::string_view bytes) {
  CatalogBuilder builder;
  read(bytes, builder);
  return builder.finish();
}

std::optional<std::string> catalog_json(const Catalog& catalog) {
  CatalogWriter writer(0);
  for (std::size_t b = 0; b < catalog.blocks.size(); ++b) {
    for (const CatalogModel& m : catalog.blocks[b]) {
      writer.start(m.code, m.name);
      for (const CatalogParam& p : m.params) {
        writer.param({p.i, p.kind, p.name, p.def, p.follows ? std::optional<std::string_view>(*p.follows) : std::nullopt,
                      p.min, p.max, p.smin, p.smax});
        for (const std::string& c : p.choices) writer.choice(c);
      }
      writer.keep(b);
    }
  }
  return writer.finish();
}

std::optional<std::string> catalog(std::string_view bytes) {
  // The JSON takes about as many bytes as the file.
  CatalogWriter writer(bytes.size());
  read(bytes, writer);
  return writer.finish();
}

}  // namespace proto
