/*
 * Builds game objects, manages their component lists, sends messages by name and answers searches
 * by name, path and tag. Scene placement, activation and the name and tag indexes belong to the
 * World singleton; the name and tag setters write the field themselves when the object is not
 * indexed or no world exists. Added components pass through Append, which moves the change
 * counters before the world sees the component. Messages collect handles first and call
 * afterwards, so a receiver may free components that are still waiting their turn.
 */
#include "engine/core/game_object.h"

#include <algorithm>

#include "engine/core/component_changes.h"
#include "engine/core/world.h"
#include "engine/log/debug.h"

namespace engine {

namespace {
// The components an object's list has room for when it is made (its transform among them).
constexpr size_t kComponentsAtOnce = 4;
}  // namespace

GameObject::GameObject(std::string_view name, Transform* customTransform) : name_(name) {
  transform_ = customTransform ? customTransform : new Transform();
  transform_->gameObject_ = this;
  // A type already set on a custom transform is kept; only a null one becomes plain Transform.
  if (!transform_->type_) transform_->type_ = detail::TypeOf<Transform>();
  // Room for the transform and a few more at once: most objects have up to four components, and
  // each one added would otherwise grow the list anew (an allocation, a move and a free).
  components_.reserve(kComponentsAtOnce);
  // Bypasses Append, so componentsVersion_ stays 0 and no change counter moves. It must come
  // first: typed look-ups for behaviours start at index 1.
  components_.emplace_back(transform_);
}

// Pops one at a time because a vector's own destructor promises no element order.
GameObject::~GameObject() {
  // Components go in reverse order, the transform last.
  while (!components_.empty()) components_.pop_back();
}

GameObject* GameObject::Create(std::string_view name) {
  World& w = World::Get();
  GameObject* go = w.NewObject(name, w.activeScene());
  w.RefreshActive(go);
  return go;
}

GameObject* GameObject::Create(std::string_view name, Transform* parent, bool active) {
  if (parent && parent->gameObject()->isPrototype()) {
    // The caller still gets an object, left at the root of the active scene, not null.
    GameObject* go = Create(name);
    go->SetActive(active);
    go->transform()->SetParent(parent, false);  // refused and logged
    return go;
  }
  World& w = World::Get();
  GameObject* go = w.NewObject(name, parent ? nullptr : w.activeScene());
  // Set before RefreshActive, as is the parent, so a single refresh sees the final state.
  go->activeSelf_ = active;
  if (parent) w.Place(go, parent, nullptr);
  w.RefreshActive(go);
  return go;
}

void GameObject::setName(std::string_view n) {
  if (name_ == n) return;
  // A rename moves the hierarchy counter too: paths match by name, so a path's answer can change
  // with no object moving.
  ++Transform::hierarchyChanges_;
  // A seq_ of 0 means the object is not indexed, so there is no entry to keep in step and the
  // field alone is written.
  if (seq_ != 0 && World::Exists())
    World::Get().Rename(this, n);
  else
    name_ = n;
}

void GameObject::setTag(std::string_view t) {
  if (tag_ == t) return;
  if (seq_ != 0 && World::Exists())
    World::Get().Retag(this, t);
  else
    tag_ = t;
}

void GameObject::setLayer(int layer) {
  // A layer outside the range leaves the old one in place.
  if (layer < 0 || layer > 31) {
    Debug::LogError("A game object's layer must be in 0..31; '" + name_ + "' was given " +
                    std::to_string(layer) + ".");
    return;
  }
  if (layer_ == layer) return;
  layer_ = layer;
  if (components_.size() > 1) ++detail::g_layerChanges;
}

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  // Without a world only this flag changes; activeInHierarchy_ keeps its old value.
  activeSelf_ = value;
  if (World::Exists()) World::Get().RefreshActive(this);
}

void GameObject::Append(Component* c, const TypeInfo* type) {
  c->gameObject_ = this;
  c->type_ = type;
  components_.emplace_back(c);
  // KeptComponent compares this version, so without the step it would go on returning a stale or
  // null result.
  ++componentsVersion_;
  ++detail::g_componentChanges;
  // A component without type information counts as a listener, since its hooks cannot be read.
  if (!type || (type->hooks & kHookPhysicsMessages)) ++detail::g_listenerArrivals;
}

Component* GameObject::AddComponentImpl(Component* c, const TypeInfo* type) {
  Append(c, type);
  // Append has already set the owner and type the world may read. Components of prototypes are
  // neither indexed nor announced.
  if (!prototype_ && World::Exists()) {
    World& w = World::Get();
    w.IndexComponent(c);
    w.OnComponentAdded(c);
  }
  return c;
}

Component* GameObject::AddComponent(std::string_view typeName) {
  const TypeInfo* t = Registry::instance().Find(typeName);
  // createComponent is null for abstract types and those without a default constructor.
  if (!t || !t->isComponent || !t->createComponent) {
    Debug::LogError("AddComponent: '" + std::string(typeName) +
                    "' is not a registered component type.");
    return nullptr;
  }
  if (t == detail::TypeOf<Transform>() || t->IsA(detail::TypeOf<Transform>())) {
    Debug::LogError("AddComponent: a game object has exactly one transform.");
    return nullptr;
  }
  return AddComponentImpl(t->createComponent(), t);
}

Component* GameObject::GetComponent(std::string_view typeName) const {
  const TypeInfo* t = Registry::instance().Find(typeName);
  // An unknown name gives null without a log, unlike AddComponent.
  if (!t) return nullptr;
  for (const auto& c : components_)
    if (c->typeInfo() && c->typeInfo()->IsA(t) && !c->isDestroying()) return c.get();
  return nullptr;
}

namespace {
void AddReceivers(const GameObject* go, std::vector<ObjectHandle>& out) {
  for (const auto& c : go->components()) out.push_back(c->handle());
}

// Calls the method on those of the components that have it; answers whether any had it.
bool Deliver(const std::vector<ObjectHandle>& receivers, std::string_view method,
             const MethodArg& arg) {
  bool received = false;
  for (ObjectHandle h : receivers) {
    // The cast holds because AddReceivers collects handles of components only.
    auto* c = static_cast<Component*>(ObjectTable::Resolve(h));
    if (!c) continue;  // freed by an earlier receiver
    const TypeInfo* t = c->typeInfo();
    if (!t || !t->fromComponent || !t->FindMethod(method)) continue;
    // Set before the call, so a component that has the method but cannot take the argument still
    // counts as a receiver.
    received = true;
    Registry::Call(t, t->fromComponent(c), method, arg);
  }
  return received;
}

}  // namespace

void GameObject::Message(detail::MessageReach reach, std::string_view method, const MethodArg& arg,
                         SendMessageOptions options) const {
  std::vector<ObjectHandle> receivers;
  const char* kind = "SendMessage";
  const char* where = "";
  switch (reach) {
    case detail::MessageReach::Object:
      AddReceivers(this, receivers);
      break;
    case detail::MessageReach::Upwards:
      kind = "SendMessageUpwards";
      where = " or its parents";
      for (const Transform* t = transform_; t; t = t->parent())
        AddReceivers(t->gameObject(), receivers);
      break;
    case detail::MessageReach::Broadcast: {
      kind = "BroadcastMessage";
      where = " or its children";
      // Depth first, in child order, without recursion.
      std::vector<const GameObject*> stack{this};
      while (!stack.empty()) {
        const GameObject* go = stack.back();
        stack.pop_back();
        AddReceivers(go, receivers);
        const auto& children = go->transform_->children();
        // Pushed in reverse so the first child is popped first. With children A and B, where A has
        // child A1, the visits run A, A1, B.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
          stack.push_back((*it)->gameObject());
      }
      break;
    }
  }
  if (!Deliver(receivers, method, arg) && options == SendMessageOptions::RequireReceiver)
    Debug::LogError(std::string(kind) + " '" + std::string(method) + "' has no receiver on '" +
                    name() + "'" + where + ".");
}

namespace {
GameObject* FindByPath(const std::vector<GameObject*>& roots, std::string_view path) {
  size_t slash = path.find('/');
  // For "A/B/C" this is "A", and "B/C" is then sought below each active root of that name; if one
  // root fails, the next is tried.
  std::string_view first = path.substr(0, slash);
  for (GameObject* root : roots) {
    if (!root->activeInHierarchy() || root->name() != first) continue;
    if (slash == std::string_view::npos) return root;
    if (Transform* t = root->transform()->Find(path.substr(slash + 1));
        t && t->gameObject()->activeInHierarchy())
      return t->gameObject();
  }
  return nullptr;
}
}  // namespace

GameObject* GameObject::Find(std::string_view nameOrPath) {
  World& w = World::Get();
  const bool path = nameOrPath.find('/') != std::string_view::npos;
  if (!path) {
    bool several = false;
    GameObject* only = w.FindNamed(nameOrPath, several);
    // With no bearer or just one, the index answer is final; several need the walk below to find
    // the first in hierarchy order.
    if (!several) return only;
  }
  std::vector<GameObject*> roots = w.LoadedRoots();
  // A leading slash ties the path to the roots: "/A/B" is looked up as "A/B", with no fallback to
  // the walks below.
  if (!nameOrPath.empty() && nameOrPath.front() == '/') return FindByPath(roots, nameOrPath.substr(1));
  if (path) {
    if (GameObject* go = FindByPath(roots, nameOrPath)) return go;
  }
  GameObject* found = nullptr;
  for (GameObject* root : roots) {
    // A path that failed also comes here, so an object whose own name contains a slash can still
    // match.
    root->VisitTree(false, [&](GameObject* go) {
      if (go->name() == nameOrPath) found = go;
      return found == nullptr;
    });
    if (found) break;
  }
  if (!found && nameOrPath.find('/') != std::string_view::npos) {
    // A relative path may start below a root.
    for (GameObject* root : roots) {
      root->VisitTree(false, [&](GameObject* go) {
        // Each active object is tried as the base: "B/C" is found when the walk reaches the parent
        // of B. An inactive hit is passed over and the walk goes on.
        Transform* t = go->transform()->Find(nameOrPath);
        if (t && t->gameObject()->activeInHierarchy()) found = t->gameObject();
        return found == nullptr;
      });
      if (found) break;
    }
  }
  return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  auto found = World::Get().FindTagged(tag, 1);
  return found.empty() ? nullptr : found.front();
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  auto found = World::Get().FindTagged(tag);
  return std::vector<GameObject*>(found.begin(), found.end());
}

void Destroy(Object* object, float delay) {
  if (object && World::Exists()) World::Get().Destroy(object, delay);
}

void DestroyImmediate(Object* object) {
  if (object && World::Exists()) World::Get().DestroyImmediate(object);
}

void DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  World& w = World::Get();
  Transform* t = object->transform();
  if (t->parent()) {
    Debug::LogWarning("DontDestroyOnLoad only works for root game objects ('" + object->name() +
                      "' has a parent).");
    return;
  }
  // A repeated call ends here, so the root is not detached and attached again.
  if (object->scene() == w.persistentScene()) return;
  w.DetachRoot(object);
  w.AttachRoot(object, w.persistentScene());
}

namespace detail {
std::vector<GameObject*> LoadedRoots() { return World::Get().LoadedRoots(); }
std::span<Component* const> FindComponents(bool (*test)(const Component*), bool includeInactive,
                                           size_t limit) {
  return World::Get().FindComponents(test, includeInactive, limit);
}
}  // namespace detail

}  // namespace engine
