/*
 * Replaces the program's global operator new and delete with malloc and free, and counts each
 * request in a relaxed atomic that Allocations reads from any thread.
 */
#include "bench/alloc_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

void* operator new(std::size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would look like a failure, so zero bytes become one.
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace bench {
long Allocations() {
  return g_allocations.load(std::memory_order_relaxed);
}
}  // namespace bench
