// The heap of core.wasm, in place of wasi-libc's dlmalloc (a fifth of the
// module's code). The core's blocks come in few sizes again and again
// (frames, lines, events, records), so blocks are kept in classes by powers
// of two and a freed block waits on its class's list for the next request of
// that class. Memory comes from memory.grow and is never given back, as
// WebAssembly memory cannot shrink anyway. One thread only, as the core.
//
// Every block starts with a 16-byte header: its class, and the distance
// from the block's start to the address handed out (16, or more when a
// larger alignment was asked for).
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" unsigned char __heap_base;

namespace {

constexpr std::size_t kHeader = 16;
constexpr unsigned kSmallest = 5;  // 32-byte blocks
constexpr unsigned kClasses = 32;
constexpr std::size_t kPage = 65536;

struct Header {
  std::uint32_t klass;
  std::uint32_t offset;  // from the block's start to the address handed out
  std::uint32_t unused[2];
};
static_assert(sizeof(Header) == kHeader);

struct FreeBlock {
  FreeBlock* next;
};

FreeBlock* free_lists[kClasses];
std::uintptr_t top = 0, end = 0;

unsigned class_for(std::size_t total) {
  unsigned k = kSmallest;
  while (k < kClasses && (std::size_t{1} << k) < total) ++k;
  return k;
}

// A fresh block of 2^k bytes from the top of the heap, aligned to 16.
void* carve(unsigned k) {
  if (top == 0) top = end = (reinterpret_cast<std::uintptr_t>(&__heap_base) + 15) & ~std::uintptr_t{15};
  const std::size_t size = std::size_t{1} << k;
  if (end - top < size) {
    const std::size_t memory = __builtin_wasm_memory_size(0) * kPage;
    if (end < memory) end = memory;
    if (end - top < size) {
      const std::size_t pages = (size - (end - top) + kPage - 1) / kPage;
      if (__builtin_wasm_memory_grow(0, pages) == static_cast<std::size_t>(-1)) return nullptr;
      end += pages * kPage;
    }
  }
  void* block = reinterpret_cast<void*>(top);
  top += size;
  return block;
}

void* block_of(unsigned k) {
  if (FreeBlock* f = free_lists[k]) {
    free_lists[k] = f->next;
    return f;
  }
  return carve(k);
}

// A block for `size` bytes at an address that is a multiple of `align`
// (a power of two).
void* allocate(std::size_t size, std::size_t align) {
  if (align < kHeader) align = kHeader;
  const std::size_t slack = align - kHeader;  // room to move up to the alignment
  if (size > (std::size_t{1} << (kClasses - 2)) - kHeader - slack) return nullptr;
  const unsigned k = class_for(size + kHeader + slack);
  auto* block = static_cast<unsigned char*>(block_of(k));
  if (!block) return nullptr;
  std::uintptr_t at = reinterpret_cast<std::uintptr_t>(block) + kHeader;
  at = (at + align - 1) & ~(align - 1);
  auto* h = reinterpret_cast<Header*>(at - kHeader);
  h->klass = k;
  h->offset = static_cast<std::uint32_t>(at - reinterpret_cast<std::uintptr_t>(block));
  return reinterpret_cast<void*>(at);
}

Header* header_of(void* p) { return reinterpret_cast<Header*>(static_cast<unsigned char*>(p) - kHeader); }

std::size_t usable(void* p) {
  const Header* h = header_of(p);
  return (std::size_t{1} << h->klass) - h->offset;
}

}  // namespace

extern "C" {

void* malloc(std::size_t size) {
  void* p = allocate(size, kHeader);
  if (!p) errno = ENOMEM;
  return p;
}

void free(void* p) {
  if (!p) return;
  const Header* h = header_of(p);
  auto* f = reinterpret_cast<FreeBlock*>(static_cast<unsigned char*>(p) - h->offset);
  f->next = free_lists[h->klass];
  free_lists[h->klass] = f;
}

// Kept whoever calls it: inlined into its one caller, it would be dropped,
// and the optimiser may then make a call of calloc out of the malloc and the
// memset again, which the link finds undefined. wasi-libc's table of exit
// handlers kept it before; core.wasm no longer links that.
[[gnu::used]] void* calloc(std::size_t n, std::size_t size) {
  if (size != 0 && n > static_cast<std::size_t>(-1) / size) {
    errno = ENOMEM;
    return nullptr;
  }
  void* p = malloc(n * size);
  if (p) std::memset(p, 0, n * size);
  return p;
}

void* realloc(void* p, std::size_t size) {
  if (!p) return malloc(size);
  if (size <= usable(p)) return p;
  void* q = malloc(size);
  if (!q) return nullptr;
  std::memcpy(q, p, usable(p));
  free(p);
  return q;
}

int posix_memalign(void** out, std::size_t align, std::size_t size) {
  if (align < sizeof(void*) || (align & (align - 1)) != 0) return EINVAL;
  void* p = allocate(size, align);
  if (!p) return ENOMEM;
  *out = p;
  return 0;
}

void* aligned_alloc(std::size_t align, std::size_t size) {
  if (align == 0 || (align & (align - 1)) != 0) {
    errno = EINVAL;
    return nullptr;
  }
  void* p = allocate(size, align);
  if (!p) errno = ENOMEM;
  return p;
}

std::size_t malloc_usable_size(void* p) { return p ? usable(p) : 0; }

// wasi-libc's own callers use these names.
void* __libc_malloc(std::size_t size) { return malloc(size); }
void __libc_free(void* p) { free(p); }
void* __libc_calloc(std::size_t n, std::size_t size) { return calloc(n, size); }

}  // extern "C"
