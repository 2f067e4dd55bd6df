/*
 * Turns the catalog read from a model-list file into the table the simulated pedal works from,
 * block by block and in catalog order. Each parameter is reduced to an index, a kind and a numeric
 * range, so a value can be limited without looking at its kind. The built-in table is made once,
 * on first use, and shared from then on.
 */
#include "sim/src/models.hpp"

#include <algorithm>

#include "proto/src/catalog.hpp"
#include "sim/src/model_list.hpp"

namespace sim {

const ModelSpec* find_model(const ModelTable& table, std::size_t block, std::uint16_t code) {
  if (block >= table.size()) return nullptr;
  const auto& models = table[block];
  // The pointer returned leads into the table itself, so it holds only while that table lives
  // unchanged.
  auto it = std::find_if(models.begin(), models.end(), [&](const ModelSpec& m) { return m.code == code; });
  return it == models.end() ? nullptr : &*it;
}

namespace {

ParamSpec from_catalog(const proto::CatalogParam& p) {
  ParamSpec s;
  s.index = p.i;
  s.name = p.name;
  s.def = p.def;
  s.follows = p.follows.value_or("");
  switch (p.kind) {
    case proto::ParamKind::Range:
      s.kind = ParamKind::range;
      s.min = p.min;
      s.max = p.max;
      break;
    case proto::ParamKind::Choice:
      s.kind = ParamKind::choice;
      // Five choices give 0 to 4; the empty case is caught first, because 0 - 1 would wrap to
      // 65535.
      s.max = p.choices.empty() ? 0 : static_cast<std::uint16_t>(p.choices.size() - 1);
      break;
    case proto::ParamKind::Switch:
      s.kind = ParamKind::switch_;
      s.max = 1;
      break;
  }
  s.def = std::clamp(s.def, s.min, s.max);
  return s;
}

}  // namespace

ModelTable models_from_list(std::string_view file) {
  proto::Catalog catalog = proto::scan_catalog(file);
  ModelTable table;
  for (std::size_t b = 0; b < kBlocks; ++b) {
    for (const proto::CatalogModel& m : catalog.blocks[b]) {
      ModelSpec model{m.code, m.name, {}};
      for (const proto::CatalogParam& p : m.params) model.params.push_back(from_catalog(p));
      table[b].push_back(std::move(model));
    }
  }
  return table;
}

const ModelTable& builtin_models() {
  static const ModelTable table = models_from_list(builtin_model_list());
  return table;
}

}  // namespace sim
