#pragma once
// The model catalog: what the maker's model-list file ("algorithm_50.xml")
// says about the models of the nine blocks and their parameters. The pedal
// never tells us names, so the screens take every model and parameter name
// from here.
//
// The reader is stateless and cannot fail. It recognises the elements
// Catalog, Algorithm, Knob, Slider, TextEditor, Combox, Menu and Switch and
// ignores everything else; an unterminated tag or comment ends the reading
// and keeps what was read so far.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace proto {

// The blocks' names in the file, in block order (0 FX1 ... 8 RVB).
inline constexpr std::array<std::string_view, 9> kCatalogBlocks = {"FX1", "FX2", "AMP", "NR", "CAB",
                                                                  "EQ",  "FX3", "DLY", "RVB"};

enum class ParamKind : std::uint8_t { Range, Choice, Switch };

struct CatalogParam {
  std::uint8_t i = 0;  // index into the block's 15 values (a clash may push it past 14)
  std::string name;
  std::uint16_t def = 0;               // default raw value, 0..16383
  std::optional<std::string> follows;  // the parameter this one is tied to ("bind")
  ParamKind kind = ParamKind::Range;
  std::uint16_t min = 0, max = 0;      // range: raw values, 0..16383
  float smin = 0, smax = 0;            // range: shown at min and at max (always finite)
  std::vector<std::string> choices;    // choice: labels of raw values 0, 1, 2, ...
};

struct CatalogModel {
  std::uint16_t code = 0;  // the model's number within its block
  std::string name;
  std::vector<CatalogParam> params;  // in file order
};

struct Catalog {
  std::array<std::vector<CatalogModel>, 9> blocks;  // in block order, models in file order
  bool empty() const;
};

// Reads a model-list file (any bytes; invalid UTF-8 reads as U+FFFD).
Catalog scan_catalog(std::string_view bytes);

// The catalog as the screens take it: an array of nine arrays of
// {"code","name","params":[{"i","name","def","follows","type",...}]}, or
// nothing when no block has a model.
std::optional<std::string> catalog_json(const Catalog& catalog);

// Both steps: the answer of the core's `catalog` operation, which says
// "null" when this gives nothing.
std::optional<std::string> catalog(std::string_view bytes);

}  // namespace proto
