#pragma once
// The engine demonstration scene's behaviours: a director that spawns drones from a template
// on a routine and reports on a repeating scheduled call, and drones that fly and expire.
// The game starts at "intro"; the demo stays listed for `coverline play engine_demo`.

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/registry/asset_ref.h"

class EngineDemoDirector : public engine::Behaviour {
 public:
  float reportInterval = 1.0f;
  float spawnInterval = 0.5f;
  int maxAlive = 4;
  engine::AssetRef<engine::GameObject> dronePrefab;
  std::vector<engine::Ref<engine::Transform>> spawnPoints;

  void Start() override;
  void Report();

  static void describe(engine::TypeBuilder<EngineDemoDirector>& t);

 private:
  engine::Routine<> SpawnLoop();
  std::vector<engine::Ref<engine::GameObject>> alive_;
  int spawned_ = 0;
};

class EngineDemoDrone : public engine::Behaviour {
 public:
  float speed = 2.0f;
  float lifetime = 1.6f;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  static void describe(engine::TypeBuilder<EngineDemoDrone>& t);
};
