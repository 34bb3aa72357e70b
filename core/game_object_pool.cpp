/*
 * Creates a fixed set of inactive copies under the pool and moves references to them between a
 * free, a used and a waiting list. CreateObjects has to run before Request, which never fills the
 * pool itself. Free returns objects directly or through a polling routine, and Renew uses the
 * remembered template of each copy to replace it.
 */
#include "core/game_object_pool.h"

#include <algorithm>
#include <stdexcept>

#include "core/text_format.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/registry/type_builder.h"

using engine::GameObject;
using engine::Ref;

void GameObjectPool::CreateObjects() {
  if (created_) return;
  std::vector<const GameObject*> templates;
  if (Prefab) {
    templates.push_back(Prefab.get());
  } else if (!PrefabName.empty()) {
    engine::AssetRef<GameObject> loaded;
    if (loaded.Load(PrefabName)) {
      Prefab = loaded;
      templates.push_back(Prefab.get());
    }
  }
  // The fallbacks depend on what actually loaded: a PrefabName that fails to load still leads to
  // the name list, and then to Prefabs.
  if (templates.empty()) {
    for (const std::string& name : PrefabsNames) {
      engine::AssetRef<GameObject> loaded;
      if (loaded.Load(name)) {
        Prefabs.push_back(loaded);
        templates.push_back(loaded.get());
      }
    }
  }
  if (templates.empty())
    for (const auto& p : Prefabs)
      if (p) templates.push_back(p.get());
  if (templates.empty()) throw std::runtime_error("No elements to be pooled!");
  // Set only once a template exists, so a call that threw can be repeated after the fields are
  // filled in.
  created_ = true;
  for (int i = 0; i < PoolSize; ++i) {
    // Templates take turns: 3 templates and a PoolSize of 5 give copies of 0, 1, 2, 0, 1.
    const GameObject* source = templates[static_cast<size_t>(i) % templates.size()];
    GameObject* copy = engine::Instantiate(source, transform());
    copy->SetActive(false);
    copy->setName(TextFormat::Format("PooledObject_{0}_{1}", source->name(), i));
    free_.emplace_back(copy);
    made_.emplace_back(copy, source);
  }
}

GameObject* GameObjectPool::Request() {
  // Objects destroyed by their users are gone from the pool for good.
  std::erase_if(free_, [](const Ref<GameObject>& r) { return !r; });
  if (free_.empty()) throw std::runtime_error("All pooled objects are in use!");
  // Taking from the front while returns go to the back reuses the object that has been free
  // longest.
  Ref<GameObject> next = free_.front();
  free_.erase(free_.begin());
  used_.push_back(next);
  return next.get();
}

void GameObjectPool::Free(GameObject* element) {
  if (!element) return;
  auto it = std::find_if(used_.begin(), used_.end(),
                         [&](const Ref<GameObject>& r) { return r.get() == element; });
  if (it == used_.end()) return;
  Ref<GameObject> ref = *it;
  // Leaving the used list first makes a second Free of the same object do nothing, even while it
  // is still waiting to become inactive.
  used_.erase(it);
  if (!element->activeSelf()) {
    free_.push_back(ref);
    return;
  }
  // Until the routine finishes, the object counts as neither free nor used, so Request cannot hand
  // it out while it is active.
  waiting_.push_back(ref);
  StartRoutine(&GameObjectPool::WaitInactive, ref);
}

GameObject* GameObjectPool::Renew(GameObject* element) {
  auto used = std::find_if(used_.begin(), used_.end(),
                           [&](const Ref<GameObject>& r) { return r.get() == element; });
  // The null test is needed because a used entry whose object was destroyed could match a null
  // element.
  if (!element || used == used_.end()) return element;
  auto made = std::find_if(made_.begin(), made_.end(),
                           [&](const auto& m) { return m.first.get() == element; });
  if (made == made_.end()) return element;
  GameObject* copy = engine::Instantiate(made->second, transform());
  copy->SetActive(false);
  copy->setName(element->name());
  // The record now names the copy, so the copy can itself be renewed later from the same template.
  made->first = copy;
  *used = copy;
  engine::Destroy(element);
  return copy;
}

engine::Routine<> GameObjectPool::WaitInactive(Ref<GameObject> element) {
  // Activity is checked once per interval, so an object may return up to PollForInactivtyFrequency
  // seconds after it went inactive. Destruction also ends the wait, and such an object does not
  // rejoin the free list.
  while (element && element->activeSelf())
    co_await engine::WaitSeconds(PollForInactivtyFrequency);
  std::erase_if(waiting_, [&](const Ref<GameObject>& r) { return r == element; });
  if (element) free_.push_back(element);
}

void GameObjectPool::describe(engine::TypeBuilder<GameObjectPool>& t) {
  t.field("PoolSize", &GameObjectPool::PoolSize)
      .field("Prefab", &GameObjectPool::Prefab)
      .field("PrefabName", &GameObjectPool::PrefabName)
      .field("PrefabsNames", &GameObjectPool::PrefabsNames)
      .field("Prefabs", &GameObjectPool::Prefabs)
      .field("PollForInactivtyFrequency", &GameObjectPool::PollForInactivtyFrequency)
      .method("CreateObjects", &GameObjectPool::CreateObjects);
}
ENGINE_TYPE(GameObjectPool);
