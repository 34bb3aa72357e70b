#pragma once
// Component: something attached to a game object. Behaviour adds the enabled flag, the
// lifecycle hooks, routines and calls scheduled by name.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/registry/type_info.h"

namespace engine {

class GameObject;
class Transform;

class Component : public Object {
 public:
  ~Component() override;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  const TypeInfo* typeInfo() const { return type_; }
  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(std::string_view tag) const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInParent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  // Calls the named method on every component of this object that has it.
  void SendMessage(std::string_view method, const MethodArg& arg = {}) const;

 protected:
  Component() = default;

 private:
  friend class GameObject;
  friend class World;
  GameObject* gameObject_ = nullptr;
  const TypeInfo* type_ = nullptr;
  uint64_t indexSeq_ = 0;  // attach number in the world's look-up index; 0: not indexed
  uint32_t indexBucket_ = 0;
};

}  // namespace engine
