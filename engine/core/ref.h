#pragma once
// Ref<T>: a cheap weak handle to a game object or component. It tests false, and get() gives
// null, once the object has been freed at the end of the frame of its destruction.
// InterfaceRef<I>: the same through an interface I that a component implements besides being an
// engine object, for code that knows the interface and not the component's class.

#include <cstddef>
#include <type_traits>

#include "engine/core/object.h"

namespace engine {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : h_(p ? static_cast<const Object*>(p)->handle() : ObjectHandle{}) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

  T* get() const { return static_cast<T*>(ObjectTable::Resolve(h_)); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return ObjectTable::Resolve(h_) != nullptr; }
  bool operator==(const Ref& o) const { return h_ == o.h_; }
  bool operator==(const T* p) const { return get() == p; }
  bool operator==(std::nullptr_t) const { return !*this; }

  ObjectHandle handle() const { return h_; }
  void reset() { h_ = {}; }

 private:
  ObjectHandle h_;
};

template <class I>
class InterfaceRef {
 public:
  InterfaceRef() = default;
  InterfaceRef(std::nullptr_t) {}
  // Finds the engine object behind `p` once (a cross cast); a `p` that is no engine object gives
  // an empty handle.
  InterfaceRef(I* p) : p_(p) {
    if (const Object* o = dynamic_cast<const Object*>(p)) h_ = o->handle();
    if (!h_) p_ = nullptr;
  }

  I* get() const { return ObjectTable::Resolve(h_) ? p_ : nullptr; }
  I* operator->() const { return get(); }
  I& operator*() const { return *get(); }
  explicit operator bool() const { return ObjectTable::Resolve(h_) != nullptr; }
  bool operator==(const InterfaceRef& o) const { return h_ == o.h_; }
  bool operator==(const I* p) const { return get() == p; }
  bool operator==(std::nullptr_t) const { return !*this; }

  ObjectHandle handle() const { return h_; }
  void reset() {
    h_ = {};
    p_ = nullptr;
  }

 private:
  ObjectHandle h_;
  I* p_ = nullptr;
};

}  // namespace engine
