#include "engine/core/block_pool.h"

#include <array>
#include <new>

#include "engine/core/object.h"

// Under AddressSanitizer both kinds of blocks below come from the heap, so use-after-free stays
// visible (a block kept for reuse would hide it).
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENGINE_BLOCK_POOLS_OFF 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ENGINE_BLOCK_POOLS_OFF 1
#endif

namespace engine::detail {

#ifdef ENGINE_BLOCK_POOLS_OFF

void* BlockAllocate(std::size_t bytes) { return ::operator new(bytes); }
void BlockFree(void* block, std::size_t) noexcept { ::operator delete(block); }
std::size_t BlocksHeld() { return 0; }

void* ObjectBlockAllocate(std::size_t bytes) { return ::operator new(bytes); }
void ObjectBlockFree(void* block, std::size_t) noexcept { ::operator delete(block); }

#else

namespace {

// A freed block holds the link to the next freed block of its size class.
struct FreeBlock {
  FreeBlock* next;
};

void Push(FreeBlock*& head, void* block) {
  auto* b = static_cast<FreeBlock*>(block);
  b->next = head;
  head = b;
}

void* Pop(FreeBlock*& head) {
  FreeBlock* b = head;
  if (b) head = b->next;
  return b;
}

// ------------------------------------------------ small blocks (routines' frames, tasks)

constexpr std::size_t kStep = 64;
constexpr std::size_t kClasses = 64;  // up to 4 KiB
constexpr std::size_t kKeepPerClass = 256;

struct Lists {
  std::array<FreeBlock*, kClasses> head{};
  std::array<std::size_t, kClasses> count{};
  ~Lists() {
    for (FreeBlock*& h : head)
      while (void* b = Pop(h)) ::operator delete(b);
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

// ------------------------------------------------ objects' blocks

constexpr std::size_t kObjectStep = 16;      // the heap's own alignment: every block keeps it
constexpr std::size_t kObjectClasses = 128;  // up to 2 KiB
constexpr std::size_t kSlab = std::size_t{256} << 10;

// Each thread's own (constant-initialised: no guard on access). The blocks are never given back:
// a freed object's block waits in its class's list for the next object of its size.
struct ObjectPool {
  FreeBlock* head[kObjectClasses] = {};
  char* next = nullptr;  // the rest of the slab being cut
  char* end = nullptr;
};
thread_local ObjectPool t_objects;

}  // namespace

void* BlockAllocate(std::size_t bytes) {
  const std::size_t c = ClassOf(bytes);
  if (c == kClasses) return ::operator new(bytes);
  Lists& l = Mine();
  if (void* b = Pop(l.head[c])) {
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
  Push(l.head[c], block);
  ++l.count[c];
}

std::size_t BlocksHeld() {
  std::size_t n = 0;
  for (std::size_t c : Mine().count) n += c;
  return n;
}

void* ObjectBlockAllocate(std::size_t bytes) {
  const std::size_t c = (bytes + kObjectStep - 1) / kObjectStep;  // 1 for the smallest class
  if (c == 0 || c > kObjectClasses) return ::operator new(bytes);
  ObjectPool& pool = t_objects;
  if (void* b = Pop(pool.head[c - 1])) return b;
  const std::size_t size = c * kObjectStep;
  if (static_cast<std::size_t>(pool.end - pool.next) < size) {
    pool.next = static_cast<char*>(::operator new(kSlab));
    pool.end = pool.next + kSlab;
  }
  void* block = pool.next;
  pool.next += size;
  return block;
}

void ObjectBlockFree(void* block, std::size_t bytes) noexcept {
  if (!block) return;
  const std::size_t c = (bytes + kObjectStep - 1) / kObjectStep;
  if (c == 0 || c > kObjectClasses) {
    ::operator delete(block);
    return;
  }
  Push(t_objects.head[c - 1], block);
}

#endif

}  // namespace engine::detail

namespace engine {

void* Object::operator new(std::size_t bytes) { return detail::ObjectBlockAllocate(bytes); }
void Object::operator delete(void* object, std::size_t bytes) noexcept {
  detail::ObjectBlockFree(object, bytes);
}

}  // namespace engine
