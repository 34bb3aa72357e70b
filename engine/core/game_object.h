#pragma once
// GameObject: a named node of a scene with a transform and components. Only the world owns
// game objects; code holds them through raw pointers within a frame or Ref<> across frames.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_changes.h"
#include "engine/core/kept_component.h"
#include "engine/core/owned.h"
#include "engine/core/transform.h"

namespace engine {

class Scene;
struct NameEntry;

namespace detail {
// The type information of T, made on first use for types that were never registered.
template <class T>
const TypeInfo* TypeOf() {
  static const TypeInfo* info = [] {
    Registry& r = Registry::instance();
    if (const TypeInfo* t = r.Of<T>()) return t;
    TypeInfo& t = r.Emplace(typeid(T).name(), typeid(T));
    t.isComponent = true;
    t.isBehaviour = std::is_base_of_v<Behaviour, T>;
    t.hooks = HooksOf<T>();
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
      t.createComponent = []() -> Component* { return new T(); };
    }
    t.fromComponent = [](Component* c) -> void* { return static_cast<T*>(c); };
    return static_cast<const TypeInfo*>(&t);
  }();
  return info;
}
// Whether c is a T. Every component of one type information has the same class (type
// information is made per class), so the answer of one dynamic cast is kept per type.
template <class T>
bool IsKindOf(const Component* c) {
  static const TypeInfo* const exact = TypeOf<T>();
  const TypeInfo* type = c->typeInfo();
  if (type == exact) return true;
  if (!type) return dynamic_cast<const T*>(c) != nullptr;
  if constexpr (std::is_same_v<T, Behaviour>) return type->isBehaviour;
  static std::vector<std::pair<const TypeInfo*, bool>> verdicts;
  for (const auto& [t, is] : verdicts)
    if (t == type) return is;
  bool is = dynamic_cast<const T*>(c) != nullptr;
  verdicts.emplace_back(type, is);
  return is;
}
}  // namespace detail

class GameObject final : public Object, public detail::MessageSender<GameObject> {
 public:
  // A new active object at the root of the active scene.
  static GameObject* Create(std::string_view name = "GameObject");
  // A new object made at once under `parent` (at the root of the active scene when null), active
  // or not: as Create, SetActive(active) and SetParent(parent, false) end, without the passes of
  // the steps between. A template's object is refused as the parent (logged), as by SetParent.
  static GameObject* Create(std::string_view name, Transform* parent, bool active);
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void setName(std::string_view n);
  const std::string& tag() const { return tag_; }
  void setTag(std::string_view t);
  bool CompareTag(std::string_view t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void setLayer(int layer);
  // Counts the layer changes of objects that carry a component besides their transform, so that
  // a system can tell in one compare whether any layer it reads off its components' objects
  // changed since it last looked. An object with its transform alone has nothing that reads its
  // layer yet: a component added later reads the layer as it is then.
  static uint64_t LayerChanges() { return detail::g_layerChanges; }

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

  // The first component (in component order) that is a T. A component of exactly type T is
  // found by comparing type information; the components before it are tested through
  // detail::IsKindOf, which casts once per component type, not once per call.
  template <class T>
  T* GetComponent() const {
    if constexpr (!std::is_base_of_v<Component, T>) {
      for (const auto& c : components_)  // an interface type: cast every component
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroying()) return t;
      return nullptr;
    } else {
      const TypeInfo* exact = detail::TypeOf<T>();
      const size_t n = components_.size();
      size_t hit = n;
      for (size_t i = 0; i < n; ++i)
        if (components_[i]->typeInfo() == exact && !components_[i]->isDestroying()) {
          hit = i;
          break;
        }
      if constexpr (!std::is_final_v<T>) {
        for (size_t i = kFirstCastable<T>; i < hit; ++i) {
          Component* c = components_[i].get();
          if (!c->isDestroying() && c->typeInfo() != exact && detail::IsKindOf<T>(c))
            return static_cast<T*>(c);
        }
      }
      return hit < n ? static_cast<T*>(components_[hit].get()) : nullptr;
    }
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    if constexpr (!std::is_base_of_v<Component, T>) {
      for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroying()) out.push_back(t);
    } else {
      for (size_t i = kFirstCastable<T>; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (!c->isDestroying() && detail::IsKindOf<T>(c)) out.push_back(static_cast<T*>(c));
      }
    }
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
  // In the objects' own blocks, as the objects themselves (see Object::operator new).
  using ComponentList =
      std::vector<Owned<Component>, detail::ObjectBlockAllocator<Owned<Component>>>;
  const ComponentList& components() const { return components_; }
  // Moves whenever a component is added to this object or removed from it: a component found
  // here may be kept until it moves, if it is also checked for being marked for destruction.
  uint64_t componentsVersion() const { return componentsVersion_; }

  // --- messages by name ---
  // A message calls the named method, with the argument if one is given, on every component
  // that has it: enabled or not, on active and inactive objects alike. The receivers are the
  // components at the time of sending, each object's in component order:
  //   SendMessage         this object;
  //   SendMessageUpwards  this object, then its parent, and so on up to the root;
  //   BroadcastMessage    this object, then its descendants depth first, in child order.
  // The argument is a plain value (bool, int, float, text, an object) or a payload of any
  // other type (a struct, a Vector3), which only a method whose parameter has exactly that
  // type takes. A receiver that cannot take the argument is not called and is logged. With
  // RequireReceiver, a message that no component has a method for logs the object and name.
  // A component freed by an earlier receiver is skipped.
  // Each (shared with Component through detail::MessageSender) takes an argument or none, and
  // the options after it or alone.

  // Finds an active object by name, or by a "A/B/C" path from a root. Of several active objects
  // of the name, the first in hierarchy order (active scene first) is found. A name that at most
  // one active object bears is answered from the world's name index (kept from the first time
  // the name is asked for); one of several walks the scenes.
  static GameObject* Find(std::string_view nameOrPath);
  // Active objects of the loaded scenes with the tag, in creation order; a look-up costs the
  // number of objects with that tag, not the size of the scene.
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
  friend class Component;
  friend class detail::MessageSender<GameObject>;
  void Message(detail::MessageReach reach, std::string_view method, const MethodArg& arg,
               SendMessageOptions options) const;
  explicit GameObject(std::string_view name, Transform* customTransform = nullptr);
  Component* AddComponentImpl(Component* c, const TypeInfo* type);
  // Makes `c` (of `type`) this object's last component, moving the components version.
  void Append(Component* c, const TypeInfo* type);
  // The transform is always the first component; a behaviour is never a transform.
  template <class T>
  static constexpr size_t kFirstCastable = std::is_base_of_v<Behaviour, T> ? 1 : 0;

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool prototype_ = false;
  Scene* scene_ = nullptr;
  Transform* transform_ = nullptr;
  ComponentList components_;
  uint64_t componentsVersion_ = 0;
  size_t worldIndex_ = 0;
  uint64_t seq_ = 0;  // creation number in the world's tag index; 0: not indexed (templates)
  NameEntry* nameEntry_ = nullptr;  // the world's name index entry holding it, if any
  size_t nameSlot_ = 0;             // its place in that entry
};

// KeptComponent<T>::Get (engine/core/kept_component.h).
template <class T>
T* KeptComponent<T>::Get(const GameObject& go) const {
  if (version_ != go.componentsVersion() || (found_ && found_->isDestroying())) {
    found_ = go.GetComponent<std::remove_const_t<T>>();
    version_ = go.componentsVersion();
  }
  return found_;
}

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

// The components that are a T on the objects of the loaded scenes (active ones only unless
// asked), leaving out components marked for destruction. They come in the order they were
// attached to their objects (AddComponent, a scene load or an Instantiate, which attach in
// hierarchy order). A look-up costs the number of components of the matching types, not the
// size of the scene.
template <class T>
T* FindObjectOfType(bool includeInactive = false);
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);

namespace detail {
// Every root object of the loaded scenes, in hierarchy order (active scene first).
std::vector<GameObject*> LoadedRoots();
template <class T>
bool IsA(const Component* c) {
  return dynamic_cast<const T*>(c) != nullptr;
}
// The world's index look-up; the view lasts until the next look-up.
std::span<Component* const> FindComponents(bool (*test)(const Component*), bool includeInactive,
                                           size_t limit);
template <class T>
T* CastFound(Component* c) {
  if constexpr (std::is_base_of_v<Component, T>)
    return static_cast<T*>(c);
  else
    return dynamic_cast<T*>(c);
}
}  // namespace detail

template <class T>
T* FindObjectOfType(bool includeInactive) {
  auto found = detail::FindComponents(&detail::IsA<T>, includeInactive, 1);
  return found.empty() ? nullptr : detail::CastFound<T>(found.front());
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
  auto found = detail::FindComponents(&detail::IsA<T>, includeInactive, SIZE_MAX);
  std::vector<T*> out;
  out.reserve(found.size());
  for (Component* c : found) out.push_back(detail::CastFound<T>(c));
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
