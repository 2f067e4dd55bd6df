#pragma once
// What the simulated pedal knows about its models: for each of the nine
// blocks, the models with their codes and parameters. The presets it makes
// are drawn from this table, and edits that change a model reset the block's
// values to the model's defaults from it.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

inline constexpr std::size_t kBlocks = 9;  // FX1, FX2, AMP, NR, CAB, EQ, FX3, DLY, RVB
inline constexpr std::size_t kParams = 15;

enum class ParamKind { range, choice, switch_ };

struct ParamSpec {
  std::uint8_t index = 0;  // position in the block's 15 values
  std::string name;
  ParamKind kind = ParamKind::range;
  std::uint16_t min = 0, max = 100, def = 0;  // for a choice: 0..choices-1; a switch: 0..1
  std::string follows;                        // the Sync switch this value is tied to, if any
};

struct ModelSpec {
  std::uint16_t code = 0;
  std::string name;
  std::vector<ParamSpec> params;
};

using ModelTable = std::array<std::vector<ModelSpec>, kBlocks>;

// The model of a block by its code, or nullptr.
const ModelSpec* find_model(const ModelTable& table, std::size_t block, std::uint16_t code);

// The models of a model-list file, as the catalog reader finds them.
ModelTable models_from_list(std::string_view file);

// The pedal's own model list, read from the model-list file built into the
// library.
const ModelTable& builtin_models();

}  // namespace sim
