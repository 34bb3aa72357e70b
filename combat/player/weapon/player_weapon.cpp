/*
 * Keeps a weapon's clip and burst, works out what one shot hits and launches its visible
 * projectile. CalculateLineOfFire rolls the damage once, casts a sphere and offers each hit,
 * nearest first, to a table of handlers that share one result and one shrinking damage budget.
 * Most handlers add a delayed record and book the damage in the target's ledger at once, which is
 * how a kill is counted before the damage lands. For the visuals, LoadParams comes before
 * CreateProjectilesPool, since it gives the pool its prefab, and SpawnProjectile follows.
 */
#include "combat/player/weapon/player_weapon.h"

#include <algorithm>
#include <cmath>

#include "combat/effects/destructible_shield.h"
#include "combat/effects/destruction_simple.h"
#include "combat/effects/grenade_controller.h"
#include "combat/effects/projectile.h"
#include "combat/enemies/civilian_controller.h"
#include "combat/enemies/enemy_body_parameter.h"
#include "combat/enemies/enemy_controller.h"
#include "combat/player/weapon/hit_data.h"
#include "combat/player/weapon/team_factor.h"
#include "combat/player/weapon/weapon_shoot_result.h"
#include "combat/special_enemies/custom_enemy.h"
#include "combat/special_enemies/dron_controller.h"
#include "combat/special_enemies/mech_controller.h"
#include "combat/special_enemies/mech_part.h"
#include "combat/special_enemies/mutant_controller.h"
#include "combat/special_enemies/spider_controller.h"
#include "combat/special_enemies/spider_hit.h"
#include "combat/special_enemies/spider_part.h"
#include "combat/vehicles/jeep_controller_ani.h"
#include "core/game_object_pool.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "meta/cards/perk_factor.h"
#include "missions/runtime/mission_temp_data.h"

using engine::RaycastHit;
using engine::Vector3;

namespace {

// A record of this shot for one hit: the hit and its delay behind the first hit.
HitData NewRecord(const RaycastHit& hit, float distance, HitData::HitType type) {
  HitData record;
  record.hit = hit;
  // A hit 2.5 m behind the first one lands 0.25 s later; the first hit has no delay.
  record.delayToApply = distance * PlayerWeapon::kDelayPerMetre;
  record.Type = type;
  return record;
}

engine::GameObject* ObjectOf(const RaycastHit& hit) {
  return hit.collider ? hit.collider->gameObject() : nullptr;
}

// A component on the collider's object, else among its parents.
template <class T>
T* FindInParents(const RaycastHit& hit) {
  // A hit without a collider gives null here, so the handlers that search this way decline it.
  engine::GameObject* go = ObjectOf(hit);
  return go ? go->GetComponentInParent<T>() : nullptr;
}

// The kill counters of a special enemy the shot will kill.
void CountKill(MissionStats& stats, bool isBoss) {
  // A boss counts in both totals.
  ++stats.enemiesDied;
  if (isBoss) ++stats.bossesDied;
}

}  // namespace

// Only the authored values are taken over. The pool and the transforms stay unset and the clip
// stays at 0 until the setters and Reload are called.
PlayerWeapon::PlayerWeapon(const ::WeaponParameters& authored)
    : MuzzleFlashName(authored.MuzzleFlashName),
      FakeProjectileName(authored.FakeProjectileName),
      _params(authored._params),
      _projectilesParams(authored._projectilesParams),
      isProjectileVisible(authored.isProjectileVisible) {}

GameObjectPool* PlayerWeapon::Pool() const {
  return _pool.get();
}
void PlayerWeapon::setPool(GameObjectPool* pool) {
  _pool = pool;
}
engine::Transform* PlayerWeapon::Weapon() const {
  return weapon.get();
}
void PlayerWeapon::setWeapon(engine::Transform* t) {
  weapon = t;
}
engine::Transform* PlayerWeapon::Muzzle() const {
  return muzzle.get();
}
void PlayerWeapon::setMuzzle(engine::Transform* t) {
  muzzle = t;
}

int PlayerWeapon::CalculateClipSize() const {
  // Only the team's share is rounded down; the perk adds its bullets afterwards. A clip of 25 with
  // a team factor of 1.5 and 5 perk bullets gives 37 + 5 = 42.
  return static_cast<int>(std::floor(static_cast<float>(_params.ClipSize()) *
                                     TeamFactor::TeamFactorextraclipbullets)) +
         PerkFactor::PerkFactorextraclipbullets;
}

float PlayerWeapon::CalculateReloadTime() const {
  // The two factors work in opposite directions: a team factor above 1 shortens the reload, while
  // a perk factor must be below 1 to do so. 3 s with 1.5 and 0.5 becomes 1 s.
  return _params.ReloadTime() / TeamFactor::TeamFactorFastReload * PerkFactor::PerkFactorFastReload;
}

float PlayerWeapon::CalculateDamage() const {
  return _params.Damage() * PerkFactor::PerkFactorDamage * TeamFactor::TeamFactorDamage;
}

float PlayerWeapon::CalculateCriticalRate() const {
  // The team bonus is added to the chance, not multiplied, so it also helps a weapon whose own
  // rate is 0.
  return _params.CriticalRate() + TeamFactor::TeamCriticalHit;
}

float PlayerWeapon::CalculatePiercingDistance() const {
  return _projectilesParams.PiercingDistance() * TeamFactor::TeamFactorPerforationLength;
}

float PlayerWeapon::GetDamage(bool& critical) const {
  const float r = engine::Random::value();
  const float damage = CalculateDamage();
  // With a rate of 0.2, a draw of 0.15 is critical and a draw of 0.2 is not.
  critical = r < CalculateCriticalRate();
  return critical ? damage * _params.CriticalMultiplier() : damage;
}

void PlayerWeapon::Reload() {
  // The size is worked out again at each reload, so a change in the team or perk factors takes
  // effect here.
  CurrentClip = CalculateClipSize();
  shootInBurst = 0;
  currentDispersion = 0;
}

// Ends the spread of the burst without touching the clip.
void PlayerWeapon::StopBurst() {
  shootInBurst = 0;
  currentDispersion = 0;
}

Vector3 PlayerWeapon::ApplyDispersion(const Vector3& direction) {
  if (!_params.BlastWeapon()) return direction;
  constexpr float kMax = ::WeaponParams::MAX_DEVIATION;
  const float ratio =
      engine::Random::Range(_params.DispersionRatioMin(), _params.DispersionRatioMax());
  // The spread grows with the shots already counted in the burst, so with a count of 0 the aim is
  // unchanged. At a ratio of 0.01 and a count of 5, x moves by up to 0.05 and y by up to 0.025,
  // each then limited to kMax.
  const float n = static_cast<float>(shootInBurst);
  const float dx = std::clamp(ratio * n * engine::Random::Range(-1.0f, 1.0f), -kMax, kMax);
  const float dy = std::clamp(ratio * n * engine::Random::Range(-0.5f, 0.5f), -kMax, kMax);
  // Holds the peak of the burst, not the latest offset; it falls back to 0 only in StopBurst or
  // Reload.
  currentDispersion = std::max({currentDispersion, std::fabs(dx), std::fabs(dy)});
  return Vector3(direction.x + dx, direction.y + dy, direction.z);
}

int PlayerWeapon::SortByDistance(const RaycastHit& hit1, const RaycastHit& hit2) {
  if (hit1.distance < hit2.distance) return -1;
  if (hit1.distance > hit2.distance) return 1;
  return 0;
}

WeaponShootResult PlayerWeapon::CalculateLineOfFire(const Vector3& start,
                                                    const Vector3& direction) {
  RaycastHit farPoint;
  // Gives a shot that meets nothing a point to fly to.
  farPoint.point = start + direction * kRange;

  WeaponShootResult result;
  // Kills are tallied in the result's own stats; nothing in this walk writes them back to the
  // mission.
  result.Stats = MissionTempData::CopyData();
  result.AllHits = engine::Physics::SphereCastAll(start, _projectilesParams.ActionRadius(),
                                                  direction, kRange, _projectilesParams.HitMask());
  // The walk depends on this order: the first element sets the origin for piercing and delays, and
  // the loop stops at the first hit out of reach. Testing for < 0 makes equal distances compare as
  // equivalent, as std::sort requires.
  std::sort(result.AllHits.begin(), result.AllHits.end(),
            [](const RaycastHit& a, const RaycastHit& b) { return SortByDistance(a, b) < 0; });

  shotEnemies_.clear();
  // One roll covers the whole shot, so a critical one is critical for every target it passes
  // through.
  float damageLeft = GetDamage(result.CriticalShoot);
  const float piercing = CalculatePiercingDistance();

  // What the line of fire does once a handler took the hit.
  enum class Then { Stop, Next };
  // One row of the table: the handler to try, whether a hit it takes marks the shot as accurate,
  // and whether the walk goes on behind that target.
  struct Handler {
    bool (PlayerWeapon::*take)(const Vector3&, const Vector3&, float, const RaycastHit&,
                               WeaponShootResult&, float&);
    bool accurate;
    Then then;
  };
  // The order matters: the first handler that takes a hit decides.
  static constexpr Handler kHandlers[] = {
      {&PlayerWeapon::addGrenadeHit, true, Then::Stop},
      {&PlayerWeapon::addCivilianHit, false, Then::Next},
      {&PlayerWeapon::addEnemyHit, true, Then::Next},
      {&PlayerWeapon::applyDamageMech, true, Then::Stop},
      {&PlayerWeapon::applyDamageDrone, true, Then::Stop},
      {&PlayerWeapon::applyDamageSpider, true, Then::Stop},
      {&PlayerWeapon::addMutantHit, true, Then::Next},
      {&PlayerWeapon::addCustomEnemyHit, true, Then::Next},
      {&PlayerWeapon::addDestructiblePartHit, false, Then::Next},  // sets accuracy itself
      {&PlayerWeapon::addShieldHit, true, Then::Next},
      {&PlayerWeapon::addRigidBodyHit, false, Then::Next},
  };

  if (!result.AllHits.empty()) {
    const Vector3 firstPoint = result.AllHits.front().point;
    for (const RaycastHit& hit : result.AllHits) {
      // Measured from the first hit, not from the shooter, so piercing limits only how far the
      // shot goes on after its first contact. With a piercing distance of 2, hits 0, 1.5 and 3 m
      // behind it count as yes, yes and no.
      const float distance = Vector3::Distance(hit.point, firstPoint);
      // Hits are sorted and the budget only shrinks: nothing after this one counts either.
      if (distance > piercing || damageLeft <= 0) break;
      const Handler* taken = nullptr;
      for (const Handler& h : kHandlers) {
        if ((this->*h.take)(start, direction, distance, hit, result, damageLeft)) {
          taken = &h;
          break;
        }
      }
      if (!taken) {
        // A hit nobody claims is a wall: its record carries no damage, but it still costs budget.
        // A shot of 25 drops to 15, 5 and -5 over three walls and then ends.
        result.Hits.push_back(NewRecord(hit, distance, HitData::HitType::NONE));
        damageLeft -= kWallCost;
        continue;
      }
      // Must come before the Stop test, or targets that end the walk would not mark the shot as
      // accurate.
      if (taken->accurate) result.isDisparoCertero = true;
      if (taken->then == Then::Stop) break;
    }
  }

  // Added after the walk so that no handler sees it and it is not charged as a wall. It also means
  // AllHits is never empty and its last entry is the far point.
  result.AllHits.push_back(farPoint);
  return result;
}

bool PlayerWeapon::addGrenadeHit(const Vector3&, const Vector3&, float distance,
                                 const RaycastHit& hit, WeaponShootResult&, float&) {
  // A grenade gets no record: it is told to explode after the delay a record would have had, and
  // its table row ends the walk.
  auto* grenade = FindInParents<GrenadeController>(hit);
  if (!grenade) return false;
  grenade->Explode(distance * kDelayPerMetre, true);
  return true;
}

bool PlayerWeapon::addCivilianHit(const Vector3&, const Vector3& direction, float,
                                  const RaycastHit& hit, WeaponShootResult& result,
                                  float& damageLeft) {
  auto* civilian = FindInParents<civilianController>(hit);
  if (!civilian) return false;
  // Civilians are damaged right here instead of through a delayed record, and nothing is taken
  // from the budget. The collider can be used unchecked because finding the civilian required one.
  if (!civilian->PlayerNoDamage)
    civilian->ApplyDamage(damageLeft, 1, direction, hit.collider->transform(), hit.point,
                          EnemyBodyParameter::cabeza);
  ++result.Stats.civilesDied;
  return true;
}

bool PlayerWeapon::addEnemyHit(const Vector3&, const Vector3&, float distance,
                               const RaycastHit& hit, WeaponShootResult& result,
                               float& damageLeft) {
  auto* enemy = FindInParents<EnemyController>(hit);
  if (!enemy) return false;
  // A collider of the shield is declined here so that a later handler, addShieldHit, can take it
  // instead of the soldier behind it.
  if (enemy->HasShield && enemy->Shield && enemy->Shield->IsPartOfTheShield(ObjectOf(hit)))
    return false;
  // A soldier can be met through several colliders; this keeps him to one record and one booking
  // per shot. The further hit is passed on to the later handlers.
  if (shotEnemies_.count(enemy) != 0) return false;
  if (!enemy->isActivo || enemy->isDead) return true;  // absorbed

  // Looked up on the struck object itself, because the multiplier and the zone belong to that body
  // part. Without the component the multiplier is 1.
  auto* body = ObjectOf(hit)->GetComponent<EnemyBodyParameter>();
  HitData record = NewRecord(hit, distance, HitData::HitType::ENEMY);
  record.DamageToApply = (body ? body->damage_multiplier : 1.0f) * damageLeft;
  record.myenemycontrol = enemy;
  record.myenemybody = body;
  result.Hits.push_back(record);
  result.Enemies.emplace_back(enemy);
  shotEnemies_.insert(enemy);

  // The state is read before booking so that a kill is counted once. If an enemy has 60 health
  // left and each shot books 40, the first leaves him alive, the second reaches 80 and counts the
  // kill, and a third finds IsAlive already false and books nothing.
  const bool wasAlive = enemy->GetCurrentAccumulatedDamage().IsAlive;
  if (wasAlive && !enemy->AccumulateDamage(record.DamageToApply).IsAlive) {
    CountKill(result.Stats, enemy->isBoss);
    if (body && body->zone_body == EnemyBodyParameter::cabeza) ++result.Stats.headshots;
  }
  // The cost does not depend on the body part: the multiplier raises the damage in the record, not
  // what the shot loses.
  damageLeft -= enemy->damage;
  return true;
}

bool PlayerWeapon::applyDamageMech(const Vector3&, const Vector3&, float distance,
                                   const RaycastHit& hit, WeaponShootResult& result,
                                   float& damageLeft) {
  auto* part = FindInParents<mechPart>(hit);
  if (!part) return false;
  MechController* mech = part->mymechParent.get();
  // A part with no mech is logged and declined, so the hit falls through to the later handlers.
  if (!mech) {
    engine::Debug::LogError("Mech part without a mech?");
    return false;
  }
  HitData record = NewRecord(hit, distance, HitData::HitType::MECH);
  record.DamageToApply = damageLeft;
  record.mymechcontrol = mech;
  record.parteToDamage = part->tipoParteMech;
  result.Hits.push_back(record);
  ++result.HitsCount;
  const bool wasAlive = mech->GetCurrentAccumulatedDamage().IsAlive;
  if (wasAlive && !mech->AccumulateDamage(damageLeft, part->tipoParteMech).IsAlive)
    CountKill(result.Stats, mech->isBoss);
  // A mech uses up the whole shot, in line with its Stop row in the table.
  damageLeft = 0;
  return true;
}

bool PlayerWeapon::applyDamageDrone(const Vector3&, const Vector3&, float distance,
                                    const RaycastHit& hit, WeaponShootResult& result,
                                    float& damageLeft) {
  auto* drone = FindInParents<dronController>(hit);
  if (!drone) return false;
  HitData record = NewRecord(hit, distance, HitData::HitType::DRON);
  record.DamageToApply = damageLeft;
  record.mydroncontrol = drone;
  result.Hits.push_back(record);
  ++result.HitsCount;
  const bool wasAlive = drone->GetCurrentAccumulatedDamage().IsAlive;
  if (wasAlive && !drone->AccumulateDamage(damageLeft).IsAlive)
    CountKill(result.Stats, drone->isBoss);
  damageLeft -= drone->damage_global;
  return true;
}

bool PlayerWeapon::applyDamageSpider(const Vector3&, const Vector3&, float distance,
                                     const RaycastHit& hit, WeaponShootResult& result,
                                     float& damageLeft) {
  SpiderPart* part = nullptr;
  SpiderController* spider = nullptr;
  // The search starts from hit.transform, not from the collider. A SpiderPart on it or above leads
  // to the spider through Root; otherwise the controller must sit on that very transform. A null
  // part in the record therefore means the spider was hit outside its parts.
  if (hit.transform) {
    part = hit.transform->gameObject()->GetComponentInParent<SpiderPart>();
    if (part)
      spider = part->Root.get();
    else
      spider = hit.transform->GetComponent<SpiderController>();
  }
  if (!spider) return false;
  HitData record = NewRecord(hit, distance, HitData::HitType::SPIDER);
  record.DamageToApply = damageLeft;
  record.spiderhit = std::make_shared<SpiderHit>();
  record.spiderhit->myspidercontrol = spider;
  record.spiderhit->part = part;
  result.Hits.push_back(record);
  ++result.HitsCount;
  // Only the body's ledger foresees a kill; a part's own health never kills the spider.
  DamageState& ledger = spider->GetCurrentAccumulatedDamage();
  const bool wasAlive = ledger.IsAlive;
  if (wasAlive && !spider->AccumulateDamage(damageLeft, part).IsAlive)
    CountKill(result.Stats, spider->isBoss);
  damageLeft -= spider->damage_global;
  return true;
}

bool PlayerWeapon::addMutantHit(const Vector3&, const Vector3&, float distance,
                                const RaycastHit& hit, WeaponShootResult& result,
                                float& damageLeft) {
  auto* mutant = FindInParents<MutantController>(hit);
  if (!mutant) return false;
  HitData record = NewRecord(hit, distance, HitData::HitType::MUTANT);
  record.DamageToApply = damageLeft;
  record.mymutantcontrol = mutant;
  result.Hits.push_back(record);
  ++result.HitsCount;
  const bool wasAlive = mutant->GetCurrentAccumulatedDamage().IsAlive;
  if (wasAlive && !mutant->AccumulateDamage(damageLeft).IsAlive)
    CountKill(result.Stats, mutant->isBoss);
  // The record took the full budget; what goes on is reduced by damage_global. With a budget of
  // 100 and a value of 30, the next target faces 70.
  damageLeft -= mutant->damage_global;
  return true;
}

bool PlayerWeapon::addCustomEnemyHit(const Vector3&, const Vector3&, float distance,
                                     const RaycastHit& hit, WeaponShootResult& result,
                                     float& damageLeft) {
  auto* custom = FindInParents<CustomEnemy>(hit);
  if (!custom) return false;
  // An inactive or dead one takes the hit without a record or a cost, so the shot goes on with its
  // budget unchanged.
  if (!custom->isActive || custom->isDead) return true;  // absorbed
  HitData record = NewRecord(hit, distance, HitData::HitType::CUSTOM_ENEMY);
  record.DamageToApply = damageLeft;
  record.customenemy = custom;
  result.Hits.push_back(record);
  ++result.HitsCount;
  const bool wasAlive = custom->GetCurrentAccumulatedDamage().IsAlive;
  if (wasAlive && !custom->AccumulateDamage(damageLeft, hit.transform).IsAlive)
    CountKill(result.Stats, custom->isBoss);
  // The cost is the health at this moment: a budget of 100 against 60 health leaves 40 for what
  // stands behind.
  damageLeft -= custom->GetCurrentHealth();
  return true;
}

bool PlayerWeapon::addDestructiblePartHit(const Vector3&, const Vector3&, float distance,
                                          const RaycastHit& hit, WeaponShootResult& result,
                                          float& damageLeft) {
  auto* destructible = FindInParents<DestructionSimple>(hit);
  if (!destructible) return false;
  HitData record = NewRecord(hit, distance, HitData::HitType::DESTRUCTIBLE);
  record.DamageToApply = damageLeft;
  record.mydestructioncontrol = destructible;
  result.Hits.push_back(record);
  JeepControllerAni* jeep = destructible->JeepLinked.get();
  // Only a destructible linked to a jeep counts as a hit; plain scenery gets its record without
  // raising HitsCount.
  if (jeep) ++result.HitsCount;
  const bool wasAlive = destructible->GetCurrentAccumulatedDamage().IsAlive;
  // The jeep test has to stay last: AccumulateDamage books the damage as a side effect and must
  // also run for objects without a jeep.
  if (wasAlive && !destructible->AccumulateDamage(damageLeft).IsAlive && jeep) {
    ++result.Stats.num_jeepDestrozadosTotal;
    if (jeep->IsMoving()) ++result.Stats.num_jeepDestrozadosEnMovimiento;
  }
  // Decided here because the table can hold only one fixed answer per handler, while this one
  // depends on the object struck.
  if (jeep || destructible->afectaDisparoCertero) result.isDisparoCertero = true;
  // Debris left below zero health stops nothing of the shot (and adds nothing to it).
  damageLeft -= std::max(0.0f, destructible->actualDamage);
  return true;
}

bool PlayerWeapon::addShieldHit(const Vector3&, const Vector3&, float distance,
                                const RaycastHit& hit, WeaponShootResult& result,
                                float& damageLeft) {
  // Looks only at the collider's own object, not its parents, so other colliders below a shield do
  // not count as the shield.
  auto* shield = hit.collider ? hit.collider->GetComponent<DestructibleShield>() : nullptr;
  if (!shield) return false;
  // The thickness is taken off before the record is made, and what the shield can still absorb
  // after it. With a budget of 50, a Thickness of 20 and a DamageLeft of 25, the record gets 30
  // and 5 goes on. If the thickness is not exceeded, the record gets 0 and the walk ends at the
  // next hit.
  damageLeft = damageLeft > shield->Thickness ? damageLeft - shield->Thickness : 0;
  HitData record = NewRecord(hit, distance, HitData::HitType::SHIELD);
  record.DamageToApply = damageLeft;
  record.shield = shield;
  result.Hits.push_back(record);
  ++result.HitsCount;
  damageLeft -= shield->DamageLeft();
  return true;
}

bool PlayerWeapon::addRigidBodyHit(const Vector3&, const Vector3&, float distance,
                                   const RaycastHit& hit, WeaponShootResult& result,
                                   float& damageLeft) {
  // This is the last handler because the search also matches a rigid body on a target of another
  // kind; tried earlier, it would take that target's hits.
  auto* body = FindInParents<engine::Rigidbody>(hit);
  if (!body) return false;
  HitData record = NewRecord(hit, distance, HitData::HitType::RIGIDBODY);
  record.DamageToApply = damageLeft;
  record.myrigidbody = body;
  result.Hits.push_back(record);
  damageLeft -= kRigidBodyCost;
  return true;
}

bool PlayerWeapon::SpawnProjectile(const Vector3& shootPoint, const Vector3& shootDirection,
                                   const Vector3& muzzlePosition, const Vector3& lastmuzzlePosition,
                                   const RaycastHit& target, engine::Transform* parent) {
  engine::GameObject* object = nullptr;
  // A weapon with a pool uses only the pool: if Request throws, the shot goes without a visual
  // instead of creating a new object. The template is instantiated under parent only when there is
  // no pool.
  if (GameObjectPool* pool = _pool.get()) {
    try {
      object = pool->Request();
    } catch (const std::runtime_error& e) {
      engine::Debug::LogError(e.what());
      return false;
    }
  } else if (_projectilesParams.Prefab()) {
    object = engine::Instantiate(_projectilesParams.Prefab()->root(), parent);
  }
  if (!object) return false;
  auto* projectile = object->GetComponent<Projectile>();
  if (!projectile) {
    engine::Debug::LogError("No projectile object for the projectil. WTF?");
    return false;
  }
  // These fields are filled before Shoot so that the projectile has its pool and transforms when
  // the flight starts.
  projectile->IgnoreTimeScale = true;
  projectile->Pool = _pool;
  projectile->WeaponShellsSpawn = weapon;
  projectile->WeaponMuzzle = muzzle;
  projectile->Shoot(shootPoint, shootDirection, muzzlePosition, lastmuzzlePosition, target, _params,
                    _projectilesParams);
  return true;
}

void PlayerWeapon::LoadParams() {
  if (GameObjectPool* pool = _pool.get()) {
    // The pool gets the loaded template if there is one, otherwise just its name; in both cases
    // this weapon loads nothing itself.
    if (const auto& prefab = _projectilesParams.Prefab())
      pool->Prefab = engine::AssetRef<engine::GameObject>(_projectilesParams.PrefabName(), prefab,
                                                          prefab->root());
    else
      pool->PrefabName = _projectilesParams.PrefabName();
    return;
  }
  // Makes repeated calls cheap: a template that is already held, or a missing name, ends the call
  // before any loading.
  if (_projectilesParams.Prefab() || _projectilesParams.PrefabName().empty()) return;
  auto prefab = engine::Resources::Load<engine::Template>(_projectilesParams.PrefabName());
  if (!prefab || !prefab->root()) {
    engine::Debug::LogError("Wrong prefab name for the projectile");
    return;
  }
  prefab->root()->SetActive(false);  // instances start inactive
  // The template is stored only after its root has been checked, so a failed load leaves Prefab
  // unset and a later call tries again.
  _projectilesParams.setPrefab(std::move(prefab));
}

void PlayerWeapon::CreateProjectilesPool() {
  if (GameObjectPool* pool = _pool.get()) {
    // The created() test lets this be called repeatedly without filling the pool twice.
    if (!pool->created()) pool->CreateObjects();
  }
}
