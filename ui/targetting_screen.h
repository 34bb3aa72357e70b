#pragma once
// The HUD layer of target markers: a pool of markers, each bound to the scene object it follows.
// A marker keeps its binding when it is switched off, so the same object gets it back.

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class GameObject;
}

class TargettingScreen : public engine::Behaviour {
 public:
  static constexpr int kPoolSize = 5;

  // The live instance: set when it starts, cleared only by that instance.
  static inline TargettingScreen* _instance = nullptr;

  // The markers, authored; only the first kPoolSize are used.
  std::vector<engine::Ref<engine::GameObject>> markers;
  // The object each marker is bound to, at equal indexes.
  std::vector<engine::Ref<engine::GameObject>> bindings;

  void Start() override;
  void OnDestroy() override;
  // Switches on the marker bound to obj, else binds the first inactive marker to it; nothing
  // when every marker is busy.
  void CreateTargetting(engine::GameObject* obj);
  // Switches off the marker bound to obj, if any.
  void DestroyTargetting(engine::GameObject* obj);
  // The marker bound to obj; null when none.
  engine::GameObject* MarkerOf(const engine::GameObject* obj) const;

  static void describe(engine::TypeBuilder<TargettingScreen>& t);
};
