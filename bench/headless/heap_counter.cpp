// Replaces the global operator new and delete, so that every C++ allocation is counted.
#include "heap_counter.h"

#include <malloc.h>

#include <cstdlib>
#include <new>

namespace {

// Keeps running totals of live heap use: the replaced operators add through counted() and subtract
// through uncounted(), and heap_in_use() reads the result.
std::size_t g_bytes = 0;
std::size_t g_blocks = 0;

void* counted(std::size_t size) {
  // malloc(0) may return null, which would be mistaken for exhausted memory.
  void* block = std::malloc(size ? size : 1);
  if (!block) throw std::bad_alloc();
  // The usable size can exceed the request; uncounted() subtracts the same measure, so no size
  // need be stored.
  g_bytes += malloc_usable_size(block);
  ++g_blocks;
  return block;
}

void uncounted(void* block) noexcept {
  if (!block) return;
  g_bytes -= malloc_usable_size(block);
  --g_blocks;
  std::free(block);
}

}  // namespace

void* operator new(std::size_t size) { return counted(size); }
void* operator new[](std::size_t size) { return counted(size); }
void operator delete(void* block) noexcept { uncounted(block); }
void operator delete[](void* block) noexcept { uncounted(block); }
void operator delete(void* block, std::size_t) noexcept { uncounted(block); }
void operator delete[](void* block, std::size_t) noexcept { uncounted(block); }

namespace kenali::bench {

HeapUse heap_in_use() { return {g_bytes, g_blocks}; }

}  // namespace kenali::bench
