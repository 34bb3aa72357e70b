#pragma once
// Base of every engine object that code can hold through a weak handle: game objects and
// components. The object table maps handles to live objects; a handle whose object was freed
// never resolves again, not even after the engine is reset (serials are never reused).

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

namespace engine {

class TypeInfo;

struct ObjectHandle {
  uint32_t index = 0;
  uint32_t serial = 0;  // 0 means "no object"
  explicit operator bool() const { return serial != 0; }
  friend bool operator==(ObjectHandle a, ObjectHandle b) = default;
};

class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  // Game objects and components come and go by the hundred (a template's copy makes every object
  // and component of its tree at once): their memory is cut from large blocks of the engine's own,
  // by size class, and a freed one is kept for the next of its class, instead of a heap request
  // for each. Larger ones, and every one under AddressSanitizer, go to the heap.
  static void* operator new(std::size_t bytes);
  static void operator delete(void* object, std::size_t bytes) noexcept;
  static void* operator new(std::size_t bytes, std::align_val_t align) {
    return ::operator new(bytes, align);
  }
  static void operator delete(void* object, std::size_t, std::align_val_t align) noexcept {
    ::operator delete(object, align);
  }

  ObjectHandle handle() const { return handle_; }
  // True from the call to Destroy until the object is freed at the end of the frame.
  bool isDestroying() const { return destroying_; }

 protected:
  Object();

 private:
  friend class World;
  ObjectHandle handle_;
  bool destroying_ = false;
};

namespace detail {
// The objects' own blocks (see Object::operator new), for other memory that comes and goes with
// objects. `bytes` must be the size the block was asked for.
void* ObjectBlockAllocate(std::size_t bytes);
void ObjectBlockFree(void* block, std::size_t bytes) noexcept;

// An allocator of those blocks, for a list an object keeps (its components).
template <class T>
struct ObjectBlockAllocator {
  using value_type = T;
  ObjectBlockAllocator() = default;
  template <class U>
  ObjectBlockAllocator(const ObjectBlockAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) { return static_cast<T*>(ObjectBlockAllocate(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { ObjectBlockFree(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const ObjectBlockAllocator<U>&) const noexcept {
    return true;
  }
};
}  // namespace detail

// The table of live objects. Lookups are a bounds check and a serial compare.
class ObjectTable {
 public:
  struct Slot {
    Object* object = nullptr;
    uint32_t serial = 0;
  };
  static Object* Resolve(ObjectHandle h) {
    if (h.serial == 0 || h.index >= slots_.size()) return nullptr;
    const Slot& s = slots_[h.index];
    return s.serial == h.serial ? s.object : nullptr;
  }
  static ObjectHandle Add(Object* o);
  static void Remove(ObjectHandle h);
  static size_t LiveCount() { return live_; }

 private:
  static inline std::vector<Slot> slots_;
  static inline std::vector<uint32_t> free_;
  static inline uint32_t nextSerial_ = 1;
  static inline size_t live_ = 0;
};

}  // namespace engine
