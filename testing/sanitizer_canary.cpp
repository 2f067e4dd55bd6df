// A fault of each kind the sanitized configuration is there to catch: run
// with "heap" or "overflow", it must be stopped at the fault, before it can
// say that it went on.
#include <climits>
#include <cstdio>
#include <cstring>
#include <vector>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  volatile int index = 16;
  if (std::strcmp(argv[1], "heap") == 0) {
    std::vector<char> bytes(16);
    char* data = bytes.data();
    std::printf("%d\n", data[index]);  // one past the end
  } else if (std::strcmp(argv[1], "overflow") == 0) {
    volatile int big = INT_MAX;
    std::printf("%d\n", big + index);  // signed overflow
  }
  std::puts("went on");
  return 0;
}
