#include "engine/core/block_pool.h"

#include <array>
#include <new>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENGINE_BLOCK_POOL_OFF 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ENGINE_BLOCK_POOL_OFF 1
#endif

namespace engine::detail {

#ifdef ENGINE_BLOCK_POOL_OFF

void* BlockAllocate(std::size_t bytes) { return ::operator new(bytes); }
void BlockFree(void* block, std::size_t) noexcept { ::operator delete(block); }
std::size_t BlocksHeld() { return 0; }

#else

namespace {

constexpr std::size_t kStep = 64;
constexpr std::size_t kClasses = 64;  // up to 4 KiB
constexpr std::size_t kKeepPerClass = 256;

struct FreeBlock {
  FreeBlock* next;
};

struct Lists {
  std::array<FreeBlock*, kClasses> head{};
  std::array<std::size_t, kClasses> count{};
  ~Lists() {
    for (FreeBlock*& h : head)
      while (FreeBlock* b = h) {
        h = b->next;
        ::operator delete(b);
      }
  }
};

Lists& Mine() {
  thread_local Lists lists;
  return lists;
}

// The size class of a request, or kClasses for one too large to keep.
std::size_t ClassOf(std::size_t bytes) {
  if (bytes == 0) bytes = 1;
  const std::size_t c = (bytes + kStep - 1) / kStep - 1;
  return c < kClasses ? c : kClasses;
}

}  // namespace

void* BlockAllocate(std::size_t bytes) {
  const std::size_t c = ClassOf(bytes);
  if (c == kClasses) return ::operator new(bytes);
  Lists& l = Mine();
  if (FreeBlock* b = l.head[c]) {
    l.head[c] = b->next;
    --l.count[c];
    return b;
  }
  return ::operator new((c + 1) * kStep);
}

void BlockFree(void* block, std::size_t bytes) noexcept {
  if (!block) return;
  const std::size_t c = ClassOf(bytes);
  Lists& l = Mine();
  if (c == kClasses || l.count[c] >= kKeepPerClass) {
    ::operator delete(block);
    return;
  }
  auto* b = static_cast<FreeBlock*>(block);
  b->next = l.head[c];
  l.head[c] = b;
  ++l.count[c];
}

std::size_t BlocksHeld() {
  std::size_t n = 0;
  for (std::size_t c : Mine().count) n += c;
  return n;
}

#endif

}  // namespace engine::detail
