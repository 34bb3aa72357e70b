#pragma once
// The records a shot or a blast produces: one HitData per damaged target, applied after its own
// delay, and the pending-damage ledger every damageable target keeps so that a shot (and the
// shots after it, before its records land) knows a target will die.

#include <memory>

#include "engine/core/ref.h"
#include "engine/physics/physics.h"

namespace engine {
class Rigidbody;
}
class CustomEnemy;
class DestructibleShield;
class DestructionSimple;
class EnemyBodyParameter;
class EnemyController;
class GrenadeController;
class MechController;
class MutantController;
class SpiderHit;
class civilianController;
class dronController;

// The pending damage of one target. AccumulateDamage clears IsAlive once the pending damage
// reaches what the target has left; CleanAccumulatedDamage runs when the record is applied.
class DamageState {
 public:
  virtual ~DamageState() = default;
  float AccumulatedDamage = 0;
  bool IsAlive = true;

  // Books `damage` while alive; not alive once the booked damage reaches `health`.
  void Book(float damage, float health) {
    if (!IsAlive) return;
    AccumulatedDamage += damage;
    if (AccumulatedDamage >= health) IsAlive = false;
  }
  // Nothing booked; `alive` tells whether the target still lives.
  void Clear(bool alive) {
    AccumulatedDamage = 0;
    IsAlive = alive;
  }
};

struct HitData {
  // The kind of target; only the link of that kind is set.
  enum class HitType : int {
    CIVILIAN = 0,
    ENEMY = 1,
    MECH = 2,
    DRON = 3,
    SPIDER = 4,
    MUTANT = 5,
    EXPLOSIVE = 6,
    DESTRUCTIBLE = 7,
    RIGIDBODY = 8,
    SHIELD = 9,
    CUSTOM_ENEMY = 10,
    NONE = 11,
  };

  engine::RaycastHit hit;
  bool isDamagedApplied = false;  // set by the final-shot camera when it lands the record
  float DamageToApply = 0;
  float delayToApply = 0;  // seconds after the shot
  engine::Ref<EnemyController> myenemycontrol;
  engine::Ref<civilianController> myciviliancontrol;
  engine::Ref<EnemyBodyParameter> myenemybody;
  engine::Ref<MechController> mymechcontrol;
  engine::Ref<dronController> mydroncontrol;
  std::shared_ptr<SpiderHit> spiderhit;  // the spider and the part hit
  engine::Ref<MutantController> mymutantcontrol;
  int parteToDamage = 0;  // mech part code
  engine::Ref<GrenadeController> myexplosivecontrol;
  engine::Ref<DestructionSimple> mydestructioncontrol;
  engine::Ref<engine::Rigidbody> myrigidbody;
  engine::Ref<DestructibleShield> shield;
  engine::Ref<CustomEnemy> customenemy;
  HitType Type = HitType::CIVILIAN;
  int Prioridad = 0;               // application order of area damage
  float DistanceLeftToImpact = 0;  // what the final-shot bullet still travels to this hit
};
