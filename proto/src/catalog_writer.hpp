#pragma once
// The catalog's JSON, written while the model list is read. Models arrive
// in file order, their blocks mixed, and a model's block is known only at
// its closing tag, so each model is written behind the one before into one
// growing text and its place noted under its block; the answer joins the
// places block by block. A model that is dropped is cut off the end again.
//
// Every piece goes in through a pointer into room made ahead of it, so that
// the hot path is plain copies, with no check per byte.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "proto/src/catalog.hpp"

namespace proto {

// A parameter as the reader accepted it, its texts decoded.
struct ParamValues {
  std::uint8_t i = 0;
  ParamKind kind = ParamKind::Range;
  std::string_view name;
  std::uint16_t def = 0;
  std::optional<std::string_view> follows;
  std::uint16_t min = 0, max = 0;  // range only
  float smin = 0, smax = 0;        // range only, finite
};

class CatalogWriter {
 public:
  // Room for about this many bytes of models.
  explicit CatalogWriter(std::size_t expected);

  // A new model; one still open is dropped.
  void start(std::uint16_t code, std::string_view name);
  // A parameter of the open model.
  void param(const ParamValues& p);
  // A label of the open model's last parameter, which is a choice.
  void choice(std::string_view label);
  // The open model ends and is kept in that block.
  void keep(std::size_t block);
  // The open model ends and is dropped.
  void drop();

  // The nine blocks as one JSON array, or nothing when no model was kept.
  std::optional<std::string> finish() const;

 private:
  char* room(std::size_t bytes);
  void close_choices();

  struct Span {
    std::size_t begin, end;
  };
  std::unique_ptr<char[]> text_;
  std::size_t expected_;
  std::size_t size_ = 0, capacity_ = 0;
  std::array<std::vector<Span>, 9> kept_;
  std::optional<std::size_t> open_;  // where the open model begins
  std::size_t params_ = 0;           // the open model's parameters so far
  std::optional<std::size_t> choices_;  // labels so far, while a choice is the last parameter
};

}  // namespace proto
