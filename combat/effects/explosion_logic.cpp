#include "combat/effects/explosion_logic.h"

#include <algorithm>
#include <memory>
#include <unordered_set>

#include "combat/effects/destructible_shield.h"
#include "combat/effects/destruction_simple.h"
#include "combat/enemies/civilian_controller.h"
#include "combat/enemies/enemy_body_parameter.h"
#include "combat/enemies/enemy_controller.h"
#include "combat/player/camera_player_links.h"
#include "combat/special_enemies/dron_controller.h"
#include "combat/special_enemies/mech_controller.h"
#include "combat/special_enemies/mutant_controller.h"
#include "combat/special_enemies/spider_controller.h"
#include "combat/special_enemies/spider_hit.h"
#include "combat/special_enemies/spider_part.h"
#include "combat/vehicles/jeep_controller_ani.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "missions/runtime/mission_temp_data.h"

namespace {

constexpr float kStepSeconds = 0.01f;
constexpr float kCivilianMultiplier = 2;
constexpr float kSoldierMultiplier = 3;
constexpr float kSpread = 0.25f;
constexpr float kRigidbodyLift = 3;
constexpr float kDestructibleLift = 2;
constexpr float kDestructibleLiftUnderJeep = 4;

// The push of a body hit by a blast: upward with some spread, or along the given direction.
engine::Vector3 BodyPush(const engine::Vector3* direction) {
  if (direction) return engine::Random::insideUnitSphere() * kSpread + *direction;
  const float lift = engine::Random::Range(2.0f, 3.0f);
  return engine::Random::insideUnitSphere() * kSpread + engine::Vector3(0, lift, 0);
}

// A soldier behind a standing shield that takes blasts for it is not hit through its body.
bool Sheltered(const EnemyController& enemy) {
  if (!enemy.HasShield) return false;
  const DestructibleShield* shield = enemy.Shield.get();
  return shield && !shield->Destroyed() && shield->AbsorbExplosionDamage;
}

HitData Record(HitData::HitType type, const engine::RaycastHit& hit, float damage) {
  HitData record;
  record.Type = type;
  record.hit = hit;
  record.DamageToApply = damage;
  return record;
}

engine::Routine<> Apply(std::vector<HitData> myhits, bool withDirection,
                        engine::Vector3 directionForce) {
  const engine::Vector3* direction = withDirection ? &directionForce : nullptr;
  int kills = 0;
  for (const HitData& record : myhits) {
    const engine::Vector3& point = record.hit.point;
    switch (record.Type) {
      case HitData::HitType::CIVILIAN:
        if (civilianController* civilian = record.myciviliancontrol.get())
          civilian->ApplyDamage(record.DamageToApply, kCivilianMultiplier, BodyPush(direction),
                                civilian->Hips.get(), point, EnemyBodyParameter::cabeza);
        break;
      case HitData::HitType::ENEMY:
        if (EnemyController* enemy = record.myenemycontrol.get()) {
          const bool wasDead = enemy->isDead;
          const float damage =
              enemy->isBoss && !direction ? record.DamageToApply * 0.5f : record.DamageToApply;
          const EnemyBodyParameter* body = record.myenemybody.get();
          enemy->ApplyDamage(damage, kSoldierMultiplier, BodyPush(direction), enemy->Hips.get(),
                             point, body ? body->zone_body : EnemyBodyParameter::estomago, false);
          // Only a soldier this blast kills counts, here and for the explosion-kill objective.
          if (!wasDead && enemy->isDead) {
            ++kills;
            ++MissionTempData::num_totalmuertosExplosion;
          }
        }
        break;
      case HitData::HitType::DESTRUCTIBLE:
        if (DestructionSimple* destructible = record.mydestructioncontrol.get()) {
          // The hit collider lies at or below the object, which is alive (a plain pointer of
          // the query hit may not be by now): under a jeep when the object is.
          const bool underJeep = destructible->GetComponentInParent<JeepControllerAni>() != nullptr;
          destructible->ApplyDamage(
              record.DamageToApply, point,
              engine::Vector3(0, underJeep ? kDestructibleLiftUnderJeep : kDestructibleLift, 0),
              engine::Quaternion::identity());
        }
        break;
      case HitData::HitType::RIGIDBODY:
        if (engine::Rigidbody* body = record.myrigidbody.get()) {
          const engine::Vector3 lift =
              direction ? *direction : engine::Vector3(0, kRigidbodyLift, 0);
          body->AddForceAtPosition(engine::Random::insideUnitSphere() * kSpread + lift, point,
                                   engine::ForceMode::Impulse);
        }
        break;
      case HitData::HitType::SHIELD:
        if (DestructibleShield* shield = record.shield.get())
          shield->ApplyDamage(record.DamageToApply, point, BodyPush(direction));
        break;
      // Mechs, drones, spider robots and mutants take a blast through damage entries of their
      // own, which come with each machine's behaviour; until then their records only take their
      // turn.
      case HitData::HitType::MECH:
      case HitData::HitType::DRON:
      case HitData::HitType::SPIDER:
      case HitData::HitType::MUTANT:
      case HitData::HitType::EXPLOSIVE:
      case HitData::HitType::CUSTOM_ENEMY:
      case HitData::HitType::NONE:
        break;
    }
    co_await engine::WaitSeconds(kStepSeconds);
  }

  if (kills > 1) {
    engine::Debug::Log("double kill");
    ++MissionTempData::num_dosmuertosUnaBala;
    if (kills > 2) {
      engine::Debug::Log("triple kill");
      ++MissionTempData::num_tresmuertosUnaBala;
    }
  }
  MissionTempData::num_maxmuertosUnaBala = std::max(MissionTempData::num_maxmuertosUnaBala, kills);
}

}  // namespace

std::vector<HitData> ExplosionLogic::CalculateExplosionDamage(const engine::Vector3& position,
                                                              float radius, float damage,
                                                              engine::LayerMask layerhit) {
  const std::vector<engine::RaycastHit> hits =
      engine::Physics::SphereCastAll(position, radius, engine::Vector3::up(), 0, layerhit);
  std::vector<HitData> records;
  records.reserve(hits.size());
  // The targets already holding a record, so that merging stays one look-up per collider.
  std::unordered_set<const void*> merged;
  merged.reserve(hits.size());
  const auto once = [&merged](const void* target) { return merged.insert(target).second; };

  for (const engine::RaycastHit& hit : hits) {
    const engine::Collider* collider = hit.collider;
    if (!collider) continue;
    if (civilianController* civilian = collider->GetComponentInParent<civilianController>()) {
      HitData& r = records.emplace_back(Record(HitData::HitType::CIVILIAN, hit, damage));
      r.hit = engine::RaycastHit{};
      r.hit.point = hit.point;
      r.myciviliancontrol = civilian;
      continue;
    }
    if (EnemyController* enemy = collider->GetComponentInParent<EnemyController>();
        enemy && !Sheltered(*enemy)) {
      if (once(enemy)) {
        HitData& r = records.emplace_back(Record(HitData::HitType::ENEMY, hit, damage));
        r.myenemycontrol = enemy;
        if (const engine::Transform* spine = enemy->Spine2.get())
          r.myenemybody = spine->gameObject()->GetComponent<EnemyBodyParameter>();
      }
      continue;
    }
    if (dronController* drone = collider->GetComponentInParent<dronController>()) {
      if (once(drone)) {
        HitData& r = records.emplace_back(Record(HitData::HitType::DRON, hit, damage));
        r.mydroncontrol = drone;
      }
      continue;
    }
    SpiderPart* part = collider->GetComponentInParent<SpiderPart>();
    SpiderController* spider = part ? part->Root.get() : nullptr;
    if (!part && hit.transform)
      spider = hit.transform->gameObject()->GetComponent<SpiderController>();
    if (spider) {
      HitData& r = records.emplace_back(Record(HitData::HitType::SPIDER, hit, damage));
      r.spiderhit = std::make_shared<SpiderHit>();
      r.spiderhit->myspidercontrol = spider;
      r.spiderhit->part = part;
      continue;
    }
    if (MechController* mech = collider->GetComponentInParent<MechController>()) {
      if (once(mech)) {
        HitData& r = records.emplace_back(Record(HitData::HitType::MECH, hit, damage));
        r.mymechcontrol = mech;
      }
      continue;
    }
    if (MutantController* mutant = collider->GetComponentInParent<MutantController>()) {
      if (once(mutant)) {
        HitData& r = records.emplace_back(Record(HitData::HitType::MUTANT, hit, damage));
        r.mymutantcontrol = mutant;
      }
      continue;
    }
    if (DestructibleShield* shield = collider->GetComponent<DestructibleShield>()) {
      HitData& r = records.emplace_back(Record(HitData::HitType::SHIELD, hit, damage));
      r.shield = shield;
      continue;
    }
    DestructionSimple* destructible = collider->GetComponent<DestructionSimple>();
    if (!destructible) destructible = collider->GetComponentInParent<DestructionSimple>();
    if (destructible && once(destructible)) {
      HitData& r = records.emplace_back(Record(HitData::HitType::DESTRUCTIBLE, hit, damage));
      r.mydestructioncontrol = destructible;
      r.Prioridad = destructible->PrioridadEnLaExplosion;
    }
  }
  return records;
}

void ExplosionLogic::SortByPriority(std::vector<HitData>& myhits) {
  std::stable_sort(myhits.begin(), myhits.end(),
                   [](const HitData& a, const HitData& b) { return a.Prioridad < b.Prioridad; });
}

engine::Routine<> ExplosionLogic::ApplyExplosionDamage(std::vector<HitData> myhits) {
  return Apply(std::move(myhits), false, engine::Vector3::zero());
}

engine::Routine<> ExplosionLogic::ApplyExplosionDamage(std::vector<HitData> myhits,
                                                       engine::Vector3 DirectionForce) {
  return Apply(std::move(myhits), true, DirectionForce);
}
