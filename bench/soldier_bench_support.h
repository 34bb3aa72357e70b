#pragma once
// What the soldier benchmarks set up alike: a fresh engine on the game's content, the rifle
// soldier's template, a mission being played, the bare copy a soldier's set-up is measured
// against, and the clearing of what an iteration made.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/engine_start.h"
#include "combat/enemies/enemy_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/platform/application.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "missions/runtime/scene_controller.h"

namespace soldier_bench {

using bench_support::StartEngine;  // a fresh engine on the game's project

inline std::shared_ptr<engine::Template> Load(const char* path) {
  return engine::Resources::Load<engine::Template>(path);
}

inline std::shared_ptr<engine::Template> RifleSoldier() {
  return Load("CentinelasPrefabs/enemies/SoldierRifle");
}

// A mission being played, whose controller (left inactive: it builds nothing) the activations
// count on and the sight routines wait for.
inline SceneController* PlayingMission() {
  engine::GameObject* go = engine::GameObject::Create("mission");
  go->SetActive(false);
  auto* mission = go->AddComponent<SceneController>();
  mission->isplayingmision = true;
  return mission;
}

// The i-th copy of the soldier template, named as the mission names its soldiers.
inline EnemyController* Soldier(const engine::Template& soldier, int i) {
  engine::GameObject* go = engine::Instantiate(soldier.root());
  go->setName("enemy" + std::to_string(i));
  return go->GetComponent<EnemyController>();
}
inline EnemyController* Soldier(const engine::Template& soldier, int i, const engine::Vector3& at) {
  engine::GameObject* go = engine::Instantiate(soldier.root(), at, engine::Quaternion::identity());
  go->setName("enemy" + std::to_string(i));
  return go->GetComponent<EnemyController>();
}

// What a soldier's set-up copies, made by hand: a copy of the soldier template (placed at `at`
// when given) holding a weapon model, and an inactive pool of the soldier's bullet lines. Both
// roots go into `made`.
struct BareParts {
  std::shared_ptr<engine::Template> soldier = RifleSoldier();
  std::shared_ptr<engine::Template> weapon = Load("CentinelasPrefabs/weapons/AK47_game");
  std::shared_ptr<engine::Template> line = Load("Prefabs/bulletline_enemy");

  void Copy(std::vector<engine::GameObject*>& made,
            const std::optional<engine::Vector3>& at = std::nullopt) const {
    engine::GameObject* go = engine::Instantiate(soldier->root());
    if (at) go->transform()->setPosition(*at);
    engine::Instantiate(weapon->root(), go->transform());
    engine::GameObject* pool = engine::GameObject::Create("pool");
    pool->SetActive(false);
    for (int b = 0; b < EnemyController::kBulletPoolSize; ++b)
      engine::Instantiate(line->root(), pool->transform());
    made.push_back(go);
    made.push_back(pool);
  }
};

// Destroys what an iteration made and steps the frame that carries the destroys out.
inline void Clear(std::vector<engine::GameObject*>& made, double frame) {
  for (engine::GameObject* go : made)
    if (go) engine::Destroy(go);
  made.clear();
  engine::Runtime::Step(frame);
}

}  // namespace soldier_bench
