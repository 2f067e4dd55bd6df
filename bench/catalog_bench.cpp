// The catalog reader on a large model list: throughput, printed beside a
// memchr scan for '"' over the same bytes in the same run, the floor that
// any reader which looks at every quote stands on.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "proto/src/catalog.hpp"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: catalog_bench <model list>\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  const std::string xml = buffer.str();
  // Each round is timed on its own: the fastest and the median round say
  // more than a mean on a machine that other work shares.
  constexpr int kRounds = 21;
  auto time = [&](auto&& round) {
    std::vector<double> ms;
    for (int k = 0; k < kRounds; ++k) {
      const auto start = std::chrono::steady_clock::now();
      round();
      ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    return std::pair{ms.front(), ms[kRounds / 2]};
  };
  std::size_t out = 0, quotes = 0;
  const auto [fastest, median] = time([&] { out = proto::catalog(xml).value_or("").size(); });
  const auto [scan_fastest, scan_median] = time([&] {
    quotes = 0;
    const char* p = xml.data();
    const char* const end = p + xml.size();
    while ((p = static_cast<const char*>(std::memchr(p, '"', static_cast<std::size_t>(end - p)))) != nullptr) {
      ++quotes;
      ++p;
    }
  });
  const double mb = static_cast<double>(xml.size()) / 1e6;
  std::printf("catalog of %.1f MB           %6.1f ms fastest, %.1f ms median: %.0f MB/s at best, %.0f MB/s median "
              "(450 MB/s before the catalog was written as it is read; target 1000) (%zu bytes of JSON)\n",
              mb, fastest, median, mb * 1000 / fastest, mb * 1000 / median, out);
  std::printf("  memchr for '\"', same file %6.1f ms fastest, %.1f ms median: %.0f MB/s at best, %.0f MB/s median "
              "(%zu quotes)\n",
              scan_fastest, scan_median, mb * 1000 / scan_fastest, mb * 1000 / scan_median, quotes);
  return 0;
}
