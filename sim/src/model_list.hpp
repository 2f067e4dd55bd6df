#pragma once
// The model-list file the simulated pedal is built with.
#include <string_view>

namespace sim {

std::string_view builtin_model_list();

}  // namespace sim
