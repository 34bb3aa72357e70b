#include "engine/core/object.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENGINE_OBJECT_POOL_OFF 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ENGINE_OBJECT_POOL_OFF 1
#endif

namespace engine {

#ifdef ENGINE_OBJECT_POOL_OFF

void* detail::ObjectBlockAllocate(std::size_t bytes) { return ::operator new(bytes); }
void detail::ObjectBlockFree(void* block, std::size_t) noexcept { ::operator delete(block); }

#else

namespace {

constexpr std::size_t kStep = 16;      // the heap's own alignment: every block keeps it
constexpr std::size_t kClasses = 128;  // up to 2 KiB
constexpr std::size_t kSlab = std::size_t{256} << 10;

struct FreeBlock {
  FreeBlock* next;
};

// Each thread's own (constant-initialised: no guard on access). The blocks are never given back:
// a freed object's block waits in its class's list for the next object of its size.
struct Pool {
  FreeBlock* head[kClasses] = {};
  char* next = nullptr;  // the rest of the slab being cut
  char* end = nullptr;
};
thread_local Pool t_pool;

}  // namespace

void* detail::ObjectBlockAllocate(std::size_t bytes) {
  const std::size_t c = (bytes + kStep - 1) / kStep;  // 1 for the smallest class
  if (c == 0 || c > kClasses) return ::operator new(bytes);
  Pool& pool = t_pool;
  if (FreeBlock* b = pool.head[c - 1]) {
    pool.head[c - 1] = b->next;
    return b;
  }
  const std::size_t size = c * kStep;
  if (static_cast<std::size_t>(pool.end - pool.next) < size) {
    pool.next = static_cast<char*>(::operator new(kSlab));
    pool.end = pool.next + kSlab;
  }
  void* block = pool.next;
  pool.next += size;
  return block;
}

void detail::ObjectBlockFree(void* object, std::size_t bytes) noexcept {
  if (!object) return;
  const std::size_t c = (bytes + kStep - 1) / kStep;
  if (c == 0 || c > kClasses) {
    ::operator delete(object);
    return;
  }
  auto* b = static_cast<FreeBlock*>(object);
  b->next = t_pool.head[c - 1];
  t_pool.head[c - 1] = b;
}

#endif

void* Object::operator new(std::size_t bytes) { return detail::ObjectBlockAllocate(bytes); }
void Object::operator delete(void* object, std::size_t bytes) noexcept {
  detail::ObjectBlockFree(object, bytes);
}

Object::Object() { handle_ = ObjectTable::Add(this); }

Object::~Object() { ObjectTable::Remove(handle_); }

ObjectHandle ObjectTable::Add(Object* o) {
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  uint32_t serial = nextSerial_++;
  if (nextSerial_ == 0) nextSerial_ = 1;
  slots_[index] = Slot{o, serial};
  ++live_;
  return ObjectHandle{index, serial};
}

void ObjectTable::Remove(ObjectHandle h) {
  if (h.index >= slots_.size() || slots_[h.index].serial != h.serial) return;
  slots_[h.index] = Slot{};
  free_.push_back(h.index);
  --live_;
}

}  // namespace engine
