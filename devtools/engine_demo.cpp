/*
 * Spawns short-lived drones from a template at the listed points and logs how many exist. The
 * director's Start sets two independent timers going, Report as a repeating call and SpawnLoop as
 * a routine, and both read `alive_` and `spawned_`. A drone arranges its own destruction when it
 * starts, and the director notices it only through references in `alive_` that turn empty.
 */
#include "devtools/engine_demo.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/log/debug.h"
#include "engine/registry/type_builder.h"

using namespace engine;

void EngineDemoDirector::Start() {
  Debug::Log(fmt::format("[EngineDemoDirector:Start] {} spawn points, report every {} s",
                         spawnPoints.size(), reportInterval));
  InvokeRepeating("Report", reportInterval, reportInterval);
  StartRoutine(&EngineDemoDirector::SpawnLoop);
}

Routine<> EngineDemoDirector::SpawnLoop() {
  while (true) {
    co_await WaitSeconds(spawnInterval);
    // Runs before the count below, so that expired drones free their places under maxAlive.
    std::erase_if(alive_, [](const Ref<GameObject>& r) { return !r; });
    if (!dronePrefab || spawnPoints.empty() || static_cast<int>(alive_.size()) >= maxAlive) continue;
    // Takes the points in turn: with three points, the fourth drone (spawned_ is 3) starts at
    // point 0 again.
    Transform* point = spawnPoints[static_cast<size_t>(spawned_) % spawnPoints.size()].get();
    if (!point) continue;
    GameObject* drone = Instantiate(dronePrefab.get(), point->position(), point->rotation());
    drone->setName(fmt::format("Drone{}", ++spawned_));
    drone->SetActive(true);
    alive_.emplace_back(drone);
  }
}

void EngineDemoDirector::Report() {
  // Counted rather than taken from size(), since drones that expired after the last spawn pass are
  // still listed.
  size_t alive = static_cast<size_t>(std::count_if(alive_.begin(), alive_.end(),
                                                   [](const Ref<GameObject>& r) { return !!r; }));
  Debug::Log(fmt::format("[EngineDemoDirector:Report] t={:.1f}s frame={} spawned={} alive={}",
                         Time::time(), Time::frameCount(), spawned_, alive));
}

void EngineDemoDirector::describe(TypeBuilder<EngineDemoDirector>& t) {
  t.field("reportInterval", &EngineDemoDirector::reportInterval)
      .field("spawnInterval", &EngineDemoDirector::spawnInterval)
      .field("maxAlive", &EngineDemoDirector::maxAlive)
      .field("dronePrefab", &EngineDemoDirector::dronePrefab)
      .field("spawnPoints", &EngineDemoDirector::spawnPoints)
      .method("Report", &EngineDemoDirector::Report);
}
ENGINE_TYPE(EngineDemoDirector);

void EngineDemoDrone::Start() { Destroy(gameObject(), lifetime); }

void EngineDemoDrone::Update() { transform()->Translate(Vector3::forward() * (speed * Time::deltaTime())); }

void EngineDemoDrone::OnDestroy() {
  Vector3 p = transform()->position();
  Debug::Log(fmt::format("[EngineDemoDrone:OnDestroy] {} expired at ({:.2f}, {:.2f}, {:.2f})",
                         gameObject()->name(), p.x, p.y, p.z));
}

void EngineDemoDrone::describe(TypeBuilder<EngineDemoDrone>& t) {
  t.field("speed", &EngineDemoDrone::speed).field("lifetime", &EngineDemoDrone::lifetime);
}
ENGINE_TYPE(EngineDemoDrone);
