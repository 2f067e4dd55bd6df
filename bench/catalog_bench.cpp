// The catalog reader on a large model list: throughput, printed.
#include <algorithm>
#include <chrono>
#include <cstdio>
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
  std::vector<double> ms;
  std::size_t out = 0;
  for (int k = 0; k < kRounds; ++k) {
    const auto start = std::chrono::steady_clock::now();
    out = proto::catalog(xml).value_or("").size();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(ms.begin(), ms.end());
  const double mb = static_cast<double>(xml.size()) / 1e6;
  std::printf("catalog of %.1f MB           %6.1f ms fastest, %.1f ms median: %.0f MB/s at best, %.0f MB/s median "
              "(58 MB/s before the faster reader; target 200) (%zu bytes of JSON)\n",
              mb, ms.front(), ms[kRounds / 2], mb * 1000 / ms.front(), mb * 1000 / ms[kRounds / 2], out);
  return 0;
}
