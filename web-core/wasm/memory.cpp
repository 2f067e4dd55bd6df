// memcpy, memmove and memset as the single WebAssembly instructions
// memory.copy and memory.fill, in place of wasi-libc's loops (2.6 KB).
// With bulk memory on, clang turns each builtin into the instruction
// itself, never into a call, so these do not call themselves. memory.copy
// copies as if through a buffer, so it serves memmove as it is.
#include <cstddef>

extern "C" {

void* memcpy(void* dst, const void* src, std::size_t n) {
  __builtin_memcpy(dst, src, n);
  return dst;
}

void* memmove(void* dst, const void* src, std::size_t n) {
  __builtin_memmove(dst, src, n);
  return dst;
}

void* memset(void* dst, int c, std::size_t n) {
  __builtin_memset(dst, c, n);
  return dst;
}

}  // extern "C"
