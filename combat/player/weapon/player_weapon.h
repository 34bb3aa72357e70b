#pragma once
// The weapon model of the player and of turret stations: its firing and projectile values, the
// clip, the burst, and the line of fire of one shot.
//
// The line of fire is one sphere cast along the aim, sorted by distance and walked front to back
// with a damage budget that every target consumes. Each damaged target gets one HitData, applied
// later after its own delay; the target's pending-damage ledger takes the damage at once so that
// the shot (and the shots after it) know which targets will die.

#include <string>
#include <unordered_set>
#include <vector>

#include "core/cards/data_weapon.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"
#include "engine/physics/physics.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class EnemyController;
class GameObjectPool;
class MissionStats;
struct HitData;
struct WeaponShootResult;

class PlayerWeapon {
 public:
  PlayerWeapon() = default;
  // A weapon fired with the given parameters (a mission's own copy of a definition's).
  explicit PlayerWeapon(const ::WeaponParameters& authored);

  // Length of the shot's sphere cast; also the distance of the shot's far point.
  static constexpr float kRange = 1000;
  // Seconds of delay per metre behind the first hit.
  static constexpr float kDelayPerMetre = 0.1f;
  // What a wall (a hit no target takes) and a loose rigid body cost the shot.
  static constexpr float kWallCost = 10;
  static constexpr float kRigidBodyCost = 5;

  ::WeaponParams& WeaponParams() { return _params; }
  const ::WeaponParams& WeaponParams() const { return _params; }
  ::ProjectileParams& ProjectilesParams() { return _projectilesParams; }
  const ::ProjectileParams& ProjectilesParams() const { return _projectilesParams; }
  GameObjectPool* Pool() const;
  void setPool(GameObjectPool* pool);
  engine::Transform* Weapon() const;
  void setWeapon(engine::Transform* t);
  engine::Transform* Muzzle() const;
  void setMuzzle(engine::Transform* t);
  bool IsProjectileVisible() const { return isProjectileVisible; }
  void setIsProjectileVisible(bool v) { isProjectileVisible = v; }
  // Largest dispersion offset of the current burst.
  float CurrentDispersion() const { return currentDispersion; }
  int ShootInBurst() const { return shootInBurst; }

  std::string MuzzleFlashName;  // empty: the character's default flash
  std::string FakeProjectileName;
  engine::Ref<engine::GameObject> FakeProjectile;  // the projectile shown before firing
  int CurrentClip = 0;                             // bullets left in the clip

  // floor(clip size × team factor) + perk bullets.
  int CalculateClipSize() const;
  // Reload time ÷ team factor × perk factor.
  float CalculateReloadTime() const;
  // Damage × perk factor × team factor.
  float CalculateDamage() const;
  // Critical chance with the team's bonus.
  float CalculateCriticalRate() const;
  // Piercing distance × team factor.
  float CalculatePiercingDistance() const;
  // The damage of one shot; `critical` tells whether it is a critical one.
  float GetDamage(bool& critical) const;

  // A full clip; the burst ends.
  void Reload();
  void AddShootToBurst() { ++shootInBurst; }
  void StopBurst();
  // The aim direction with this shot's dispersion (blast weapons only; not normalised).
  engine::Vector3 ApplyDispersion(const engine::Vector3& direction);
  // Recoil does not turn the aim.
  engine::Vector3 ApplyRecoil(const engine::Vector3& direction) const { return direction; }

  // The hits and records of one shot from `start` along `direction` (unit length).
  WeaponShootResult CalculateLineOfFire(const engine::Vector3& start,
                                        const engine::Vector3& direction);

  // Shows the shot's visual: a pooled or new projectile flying from the muzzle to `target`.
  // False when no projectile was shown (no template or pool, the pool ran dry, or the object has
  // no Projectile).
  bool SpawnProjectile(const engine::Vector3& shootPoint, const engine::Vector3& shootDirection,
                       const engine::Vector3& muzzlePosition,
                       const engine::Vector3& lastmuzzlePosition, const engine::RaycastHit& target,
                       engine::Transform* parent);
  // Loads the projectile template once, or hands it to the pool.
  void LoadParams();
  // Fills the pool once when the weapon has one.
  void CreateProjectilesPool();

  // Nearer first: -1, 1 or 0 for equal distances.
  static int SortByDistance(const engine::RaycastHit& hit1, const engine::RaycastHit& hit2);

 private:
  // The hit handlers of the line of fire, tried in this order. Each gets the shot's start and
  // direction, the hit's distance behind the first hit, the hit, the shot's result (records,
  // counters, damaged soldiers, accuracy) and the damage left, and tells whether it took the hit.
  bool addGrenadeHit(const engine::Vector3& start, const engine::Vector3& direction, float distance,
                     const engine::RaycastHit& hit, WeaponShootResult& result, float& damageLeft);
  bool addCivilianHit(const engine::Vector3& start, const engine::Vector3& direction,
                      float distance, const engine::RaycastHit& hit, WeaponShootResult& result,
                      float& damageLeft);
  bool addEnemyHit(const engine::Vector3& start, const engine::Vector3& direction, float distance,
                   const engine::RaycastHit& hit, WeaponShootResult& result, float& damageLeft);
  bool applyDamageMech(const engine::Vector3& start, const engine::Vector3& direction,
                       float distance, const engine::RaycastHit& hit, WeaponShootResult& result,
                       float& damageLeft);
  bool applyDamageDrone(const engine::Vector3& start, const engine::Vector3& direction,
                        float distance, const engine::RaycastHit& hit, WeaponShootResult& result,
                        float& damageLeft);
  bool applyDamageSpider(const engine::Vector3& start, const engine::Vector3& direction,
                         float distance, const engine::RaycastHit& hit, WeaponShootResult& result,
                         float& damageLeft);
  bool addMutantHit(const engine::Vector3& start, const engine::Vector3& direction, float distance,
                    const engine::RaycastHit& hit, WeaponShootResult& result, float& damageLeft);
  bool addCustomEnemyHit(const engine::Vector3& start, const engine::Vector3& direction,
                         float distance, const engine::RaycastHit& hit, WeaponShootResult& result,
                         float& damageLeft);
  bool addDestructiblePartHit(const engine::Vector3& start, const engine::Vector3& direction,
                              float distance, const engine::RaycastHit& hit,
                              WeaponShootResult& result, float& damageLeft);
  bool addShieldHit(const engine::Vector3& start, const engine::Vector3& direction, float distance,
                    const engine::RaycastHit& hit, WeaponShootResult& result, float& damageLeft);
  bool addRigidBodyHit(const engine::Vector3& start, const engine::Vector3& direction,
                       float distance, const engine::RaycastHit& hit, WeaponShootResult& result,
                       float& damageLeft);

  ::WeaponParams _params;
  ::ProjectileParams _projectilesParams;
  engine::Ref<GameObjectPool> _pool;
  engine::Ref<engine::Transform> weapon;
  engine::Ref<engine::Transform> muzzle;
  bool isProjectileVisible = false;
  int shootInBurst = 0;
  float currentDispersion = 0;
  // The soldiers of the shot being walked (the result's Enemies), for a constant-time check;
  // emptied when a walk starts.
  std::unordered_set<const EnemyController*> shotEnemies_;
};
