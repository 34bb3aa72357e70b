#pragma once
// The result of one player shot: the damaged soldiers, the hit records to apply front to back,
// every cast hit (and the shot's far point), and a copy of the mission counters advanced by the
// kills the shot will cause.

#include <vector>

#include "combat/player/weapon/hit_data.h"
#include "engine/core/ref.h"
#include "engine/physics/physics.h"
#include "missions/runtime/mission_temp_data.h"

class EnemyController;

struct WeaponShootResult {
  std::vector<engine::Ref<EnemyController>> Enemies;  // each soldier at most once
  std::vector<HitData> Hits;
  std::vector<engine::RaycastHit> AllHits;  // sorted by distance, then the far point
  int HitsCount = 0;
  MissionStats Stats;
  bool CriticalShoot = false;
  bool isDisparoCertero = false;
};
