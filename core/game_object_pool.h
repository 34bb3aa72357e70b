#pragma once
// A pool of scene objects made once from a template and handed out on request.

#include <string>
#include <utility>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/registry/asset_ref.h"

namespace engine {
class GameObject;
}

class GameObjectPool : public engine::Behaviour {
 public:
  int PoolSize = 10;
  // The template: Prefab, else the resource PrefabName, else in turn the PrefabsNames list, else
  // the Prefabs list.
  engine::AssetRef<engine::GameObject> Prefab;
  std::string PrefabName;
  std::vector<std::string> PrefabsNames;
  std::vector<engine::AssetRef<engine::GameObject>> Prefabs;
  // Seconds between the checks of a freed object that is still active.
  float PollForInactivtyFrequency = 0.5f;

  // Fills the pool once with PoolSize inactive children named "PooledObject_{0}_{1}" (template
  // name, index). Throws std::runtime_error("No elements to be pooled!") without a template.
  void CreateObjects();
  // The next free object, moved to the used list. Throws
  // std::runtime_error("All pooled objects are in use!") when none is free.
  engine::GameObject* Request();
  // Hands an object back: an inactive one at once, an active one once it has become inactive.
  // Objects the pool did not hand out are ignored.
  void Free(engine::GameObject* element);
  // Replaces a handed-out object by a new inactive copy of the template it was made from, under
  // the pool, with the same name and in the same place of the used list; the old object is
  // destroyed. Returns the copy, or `element` itself when the pool did not hand it out.
  engine::GameObject* Renew(engine::GameObject* element);

  size_t freeCount() const { return free_.size(); }
  size_t usedCount() const { return used_.size(); }
  bool created() const { return created_; }

  static void describe(engine::TypeBuilder<GameObjectPool>& t);

 private:
  engine::Routine<> WaitInactive(engine::Ref<engine::GameObject> element);
  bool created_ = false;
  std::vector<engine::Ref<engine::GameObject>> free_;
  std::vector<engine::Ref<engine::GameObject>> used_;
  std::vector<engine::Ref<engine::GameObject>> waiting_;
  // Every object made, with the template it was copied from.
  std::vector<std::pair<engine::Ref<engine::GameObject>, const engine::GameObject*>> made_;
};
