#pragma once
// The visual of one shot of the player's weapon: a pooled object with a trail and a shell casing
// as children. The weapon resolves the shot itself, sets the projectile's links and calls Shoot;
// the projectile then places itself at the muzzle and, side by side:
//   - launches its trail from the muzzle toward the point the shot hit, TrailDelayFactor x the
//     weapon's cadency later (the point moves with the object hit; without a hit it is 10 m
//     ahead of the shot's origin), with the trail component its kind names;
//   - ejects its shell at the weapon's shell spawn point, ShellDelayFactor x cadency later;
//   - makes the mission's shiny materials flash (specularValue 7.5), FlashingDelayFactor x
//     cadency later;
//   - after TimeToLive seconds (none when 0 or less) deactivates its object and hands it back to
//     its pool, or destroys it without one.
// Every wait counts frame time, at real-time pace during slow motion with IgnoreTimeScale.
// Deactivating the object stops all four.

#include "core/cards/data_weapon.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"
#include "engine/physics/physics.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class GameObjectPool;

class Projectile : public engine::Behaviour {
 public:
  // Which trail component the trail carries.
  enum class ProjectileType { SUBMACHINEGUN = 0, SNIPER = 1, DEMOLITION = 2, DRONE = 3, ARROW = 4 };

  static constexpr float kFlashSpecular = 7.5f;  // the mission's specularValue at the flash
  static constexpr float kMissDistance = 10;     // metres ahead of the origin for a miss

  // --- template ---
  ProjectileType projectileType = ProjectileType::SUBMACHINEGUN;
  engine::Ref<engine::GameObject> Trail;  // child carrying the trail component
  float TrailDelayFactor = 0;
  engine::Ref<engine::GameObject> Shell;  // child of the shell casing
  float ShellDelayFactor = 0;
  float ShellOffset = 0;  // metres ahead of the shell spawn point
  float TimeToLive = 5;   // seconds until handed back; 0 or less keeps it
  float FlashingDelayFactor = 0.3f;
  engine::Ref<engine::Transform> target_helper;  // optional marker moved to each aim point

  // --- set by the weapon before each shot ---
  bool IgnoreTimeScale = false;
  engine::Ref<GameObjectPool> Pool;  // the pool it goes back to, may be empty
  engine::Ref<engine::Transform> WeaponShellsSpawn;
  engine::Ref<engine::Transform> WeaponMuzzle;

  // --- set by Shoot ---
  WeaponParams weapon;
  ProjectileParams projectile;

  // Shows one shot from muzzlePosition along direction; target is the shot's hit record (no
  // collider when it hit nothing), lastmuzzlePosition where the muzzle was the frame before.
  void Shoot(const engine::Vector3& _from, const engine::Vector3& direction,
             const engine::Vector3& muzzlePosition, const engine::Vector3& lastmuzzlePosition,
             const engine::RaycastHit& target, const WeaponParams& wparams,
             const ProjectileParams& pparams);

  // The last shot's values.
  const engine::Vector3& From() const { return from_; }
  const engine::RaycastHit& Target() const { return target_; }
  float Cadency() const { return weapon.Cadency(); }

  static void describe(engine::TypeBuilder<Projectile>& t);

 private:
  // One shot's geometry, copied into the routines that need it.
  struct Shot {
    engine::Vector3 from, direction, muzzle, lastMuzzle;
    engine::RaycastHit hit;
    engine::Ref<engine::Transform> hitObject;  // empty when the shot hit nothing
  };
  engine::Routine<> activateTrail(float delay, Shot shot);
  engine::Routine<> activateShell(float delay);
  engine::Routine<> flashing(float delay);
  engine::Routine<> waitAndDestroy(float time);
  // Counts `time` down by the frame time (at real-time pace in slow motion with IgnoreTimeScale),
  // at once when it is 0 or less.
  engine::Routine<> scaledWaitForSeconds(float time);
  // Starts the trail component of the kind toward the world point.
  void Launch(const Shot& shot, const engine::Vector3& point);

  engine::Vector3 from_{0, 0, 0};
  engine::RaycastHit target_;
};
