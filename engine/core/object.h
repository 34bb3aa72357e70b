#pragma once
// Base of every engine object that code can hold through a weak handle: game objects and
// components. The object table maps handles to live objects; a handle whose object was freed
// never resolves again, not even after the engine is reset (serials are never reused).

#include <cstddef>
#include <cstdint>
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
