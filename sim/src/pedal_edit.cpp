// The edits the editor makes to the current preset, applied to the edit
// buffer at once. Nothing is answered; nothing is saved until a save.
#include <algorithm>

#include "proto/src/edit.hpp"
#include "sim/src/pedal.hpp"

namespace sim {

bool Pedal::on_edit(proto::ByteView message) {
  auto edit = proto::decode_edit(message);
  if (!edit) return false;
  proto::Record& r = state_.current;
  if (auto* param = std::get_if<proto::edit::Param>(&*edit)) {
    // A value for another model than the block holds is not for this block.
    if (param->block >= kBlocks || param->code != proto::read_pair(r, proto::at::model(param->block))) return true;
    if (const ModelSpec* m = find_model(*models_, param->block, param->code)) {
      auto range = std::find_if(m->params.begin(), m->params.end(),
                                [&](const ParamSpec& s) { return s.index == param->index; });
      if (range != m->params.end()) param->value = std::clamp(param->value, range->min, range->max);
    }
  }
  proto::apply_edit(r, *edit);
  if (auto* model = std::get_if<proto::edit::Model>(&*edit); model && model->block < kBlocks) {
    // A new model starts from its own defaults.
    reset_block_values(r, model->block, find_model(*models_, model->block, model->code));
  }
  return true;
}

}  // namespace sim
