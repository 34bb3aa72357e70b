#pragma once
// GameObject: a named node of a scene with a transform and components. Only the world owns
// game objects; code holds them through raw pointers within a frame or Ref<> across frames.

#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/owned.h"
#include "engine/core/transform.h"

namespace engine {

class Scene;

namespace detail {
// The type information of T, made on first use for types that were never registered.
template <class T>
const TypeInfo* TypeOf() {
  static const TypeInfo* info = [] {
    Registry& r = Registry::instance();
    if (const TypeInfo* t = r.Of<T>()) return t;
    TypeInfo& t = r.Emplace(typeid(T).name(), typeid(T));
    t.isComponent = true;
    t.hooks = HooksOf<T>();
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
      t.createComponent = []() -> Component* { return new T(); };
    }
    t.fromComponent = [](Component* c) -> void* { return static_cast<T*>(c); };
    return static_cast<const TypeInfo*>(&t);
  }();
  return info;
}
}  // namespace detail

class GameObject final : public Object {
 public:
  // A new active object at the root of the active scene.
  static GameObject* Create(std::string_view name = "GameObject");
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void setName(std::string_view n) { name_ = n; }
  const std::string& tag() const { return tag_; }
  void setTag(std::string_view t) { tag_ = t; }
  bool CompareTag(std::string_view t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void setLayer(int layer);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool value);

  Transform* transform() const { return transform_; }
  Scene* scene() const { return scene_; }
  // Objects of a template asset: never in a scene, never run.
  bool isPrototype() const { return prototype_; }

  template <class T>
  T* AddComponent() {
    static_assert(std::is_base_of_v<Component, T>);
    return static_cast<T*>(AddComponentImpl(new T(), detail::TypeOf<T>()));
  }
  // By registered type name; nullptr (and a logged error) for unknown or abstract types.
  Component* AddComponent(std::string_view typeName);

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroying()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroying()) out.push_back(t);
    return out;
  }
  // Nearest in self or parents.
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->parent())
      if (T* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
  }
  // Depth-first, self first; inactive objects only if asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    VisitTree(includeInactive, [&](GameObject* go) {
      found = go->GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    VisitTree(includeInactive, [&](GameObject* go) {
      for (T* c : go->GetComponents<T>()) out.push_back(c);
      return true;
    });
    return out;
  }
  Component* GetComponent(std::string_view typeName) const;  // base types match derived ones
  const std::vector<Owned<Component>>& components() const { return components_; }

  // Calls the named method on every component of this object that has it (none is fine).
  void SendMessage(std::string_view method, const MethodArg& arg = {}) const;

  // Finds an active object by name, or by a "A/B/C" path from a root.
  static GameObject* Find(std::string_view nameOrPath);
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

  // Walks self and descendants depth-first; fn returns false to stop.
  template <class F>
  bool VisitTree(bool includeInactive, F&& fn) const {
    if (!includeInactive && !activeInHierarchy_) return true;
    if (!fn(const_cast<GameObject*>(this))) return false;
    for (Transform* child : transform_->children())
      if (!child->gameObject()->VisitTree(includeInactive, fn)) return false;
    return true;
  }

 private:
  friend class World;
  friend class Transform;
  explicit GameObject(std::string_view name, Transform* customTransform = nullptr);
  Component* AddComponentImpl(Component* c, const TypeInfo* type);

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool prototype_ = false;
  Scene* scene_ = nullptr;
  Transform* transform_ = nullptr;
  std::vector<Owned<Component>> components_;
  size_t worldIndex_ = 0;
};

// --- creation and destruction ---
// Clones a live object or a template (with every component and child). References inside the
// cloned tree point into the copy; others are kept. Awake and OnEnable of the copy run inside.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr,
                        bool worldPositionStays = false);
GameObject* Instantiate(const GameObject* original, const Vector3& position,
                        const Quaternion& rotation, Transform* parent = nullptr);
template <class T>
T* Instantiate(const T* component, Transform* parent = nullptr) {
  GameObject* copy = Instantiate(component->gameObject(), parent);
  if (!copy) return nullptr;
  // The component at the same index of the copy.
  const auto& src = component->gameObject()->components();
  for (size_t i = 0; i < src.size(); ++i)
    if (src[i].get() == component) return static_cast<T*>(copy->components()[i].get());
  return nullptr;
}
// Marks for destruction at the end of the frame (or of the frame in which `delay` seconds of
// game time have passed).
void Destroy(Object* object, float delay = 0.0f);
// Frees at once; only for tools and tests (no deferred callbacks order guarantees).
void DestroyImmediate(Object* object);
// Keeps a root object (and its tree) alive across scene loads.
void DontDestroyOnLoad(GameObject* object);

template <class T>
T* FindObjectOfType(bool includeInactive = false);
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);

namespace detail {
// Every root object of the loaded scenes, in hierarchy order (active scene first).
std::vector<GameObject*> LoadedRoots();
}  // namespace detail

template <class T>
T* FindObjectOfType(bool includeInactive) {
  for (GameObject* root : detail::LoadedRoots())
    if (T* c = root->GetComponentInChildren<T>(includeInactive)) return c;
  return nullptr;
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
  std::vector<T*> out;
  for (GameObject* root : detail::LoadedRoots())
    for (T* c : root->GetComponentsInChildren<T>(includeInactive)) out.push_back(c);
  return out;
}

// --- Component lookup helpers (need GameObject complete) ---
template <class T>
T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T>
T* Component::GetComponentInParent() const { return gameObject_->GetComponentInParent<T>(); }
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponents() const { return gameObject_->GetComponents<T>(); }
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return gameObject_->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace engine
