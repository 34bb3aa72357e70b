#pragma once
// The objects of a physics test's scene, made by name and place and destroyed together: plain
// objects, a character's limbs (kinematic bodies that gravity leaves alone, as its animated
// bones are) and trigger colliders. Shared by the physics tests.

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/vector.h"
#include "engine/physics/rigidbody.h"

namespace coverline::testing {

class PhysicsScene {
 public:
  // An object at `at` (local to `parent`, if any), put in `layer` when one is given.
  engine::GameObject* Object(const std::string& name, const engine::Vector3& at,
                             engine::Transform* parent = nullptr, int layer = -1) {
    engine::GameObject* go = engine::GameObject::Create(name);
    if (parent) go->transform()->SetParent(parent, false);
    go->transform()->setLocalPosition(at);
    if (layer >= 0) go->setLayer(layer);
    if (!parent) roots_.push_back(go);
    return go;
  }

  // An object on a kinematic body without gravity.
  engine::GameObject* Limb(const std::string& name, const engine::Vector3& at,
                           engine::Transform* parent, int layer = -1) {
    engine::GameObject* go = Object(name, at, parent, layer);
    auto* rb = go->AddComponent<engine::Rigidbody>();
    rb->isKinematic = true;
    rb->useGravity = false;
    return go;
  }

  // A collider of type C added to `go` as a trigger.
  template <class C>
  static C* Trigger(engine::GameObject* go) {
    auto* c = go->AddComponent<C>();
    c->setIsTrigger(true);
    return c;
  }

  // Destroys every object made here, with all below it.
  void DestroyAll() {
    for (engine::GameObject* go : roots_) engine::DestroyImmediate(go);
    roots_.clear();
  }

 private:
  std::vector<engine::GameObject*> roots_;
};

}  // namespace coverline::testing
