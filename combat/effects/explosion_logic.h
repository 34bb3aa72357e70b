#pragma once
// The one area-damage routine of the game. A blast finds its targets in a sphere and builds one
// hit record per target (CalculateExplosionDamage); the source sorts the records by priority and
// runs one of the application routines on one of its own components, which lands the records in
// order, one every 0.01 s of game time, through each target's own damage entry. Damage to the
// player is not part of it: each blast source tests the player's distance itself.
//
//   auto hits = ExplosionLogic::CalculateExplosionDamage(pos, radius, damage, layers);
//   ExplosionLogic::SortByPriority(hits);
//   co_await ExplosionLogic::ApplyExplosionDamage(std::move(hits));

#include <vector>

#include "combat/player/weapon/hit_data.h"
#include "engine/core/routine.h"
#include "engine/math/layer_mask.h"
#include "engine/math/vector.h"

class ExplosionLogic {
 public:
  // The records of every target in the sphere (full damage, no fall-off): one per soldier, drone,
  // mech, mutant and destructible object, one per collider of civilians, shields and spider
  // robots. A soldier behind a standing shield that absorbs blasts is left to its shield. Changes
  // nothing in the targets.
  static std::vector<HitData> CalculateExplosionDamage(const engine::Vector3& position,
                                                       float radius, float damage,
                                                       engine::LayerMask layerhit);
  // Smallest Prioridad first; records of equal priority keep their order.
  static void SortByPriority(std::vector<HitData>& myhits);

  // Lands the records in list order, 0.01 s of game time apart, pushing bodies upward with some
  // spread (civilians take 2x the damage, soldiers 3x, bosses half of that); a record whose
  // target is gone only takes its turn. Soldiers alive before their call and dead after it count
  // as the blast's kills (and for the explosion-kill objective); then the "double kill"/"triple
  // kill" lines and counters. The routine belongs to the behaviour that runs (or awaits) it and
  // stops with it.
  static engine::Routine<> ApplyExplosionDamage(std::vector<HitData> myhits);
  // The same with a given push (explosive arrows); bosses take the full damage.
  static engine::Routine<> ApplyExplosionDamage(std::vector<HitData> myhits,
                                                engine::Vector3 DirectionForce);
};
