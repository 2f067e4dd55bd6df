// libFuzzer target for the model-list reader: any bytes must give either
// nothing or nine blocks of well-formed values, and never crash or hang.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "proto/src/catalog.hpp"
#include "proto/src/tag_scan.hpp"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  proto::Catalog cat = proto::scan_catalog(bytes);
  for (const auto& models : cat.blocks) {
    for (const auto& m : models) {
      check(m.params.size() <= 256);
      for (const auto& p : m.params) {
        check(p.def <= 16383 && p.min <= 16383 && p.max <= 16383);
        check(std::isfinite(p.smin) && std::isfinite(p.smax));
        check(p.kind == proto::ParamKind::Choice || p.choices.empty());
      }
    }
  }
  auto json = proto::catalog_json(cat);
  check(json.has_value() != cat.empty());
  if (json) {
    // The answer is UTF-8 text that a browser can decode unchanged.
    check(proto::valid_utf8(*json) == *json);
    check(json->front() == '[' && json->back() == ']');
    check(proto::catalog(bytes) == json);
  }
  return 0;
}
