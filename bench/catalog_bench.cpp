// The catalog reader on a large model list: throughput, printed.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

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
  constexpr int kRounds = 10;
  std::size_t out = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int k = 0; k < kRounds; ++k) out += proto::catalog(xml).value_or("").size();
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  const double mb = static_cast<double>(xml.size()) / 1e6;
  std::printf("catalog of %.1f MB           %6.1f ms each, %.0f MB/s (%zu bytes of JSON)\n", mb,
              took.count() * 1000 / kRounds, mb * kRounds / took.count(), out / kRounds);
  return 0;
}
