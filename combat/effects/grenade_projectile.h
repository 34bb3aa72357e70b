#pragma once
// The shell of the player's demolition shot: a rigid body pushed once along the shot, flying
// under gravity and colliding with the scene, that explodes when its fuse has burnt down,
// wherever it is (contact never sets it off). Its blast is the missile's, centred on the shell:
// shock wave, area damage, the explosion effect at the shell's pose with scorch marks on the
// boxes around it, an alert to the wave's soldiers, the smoke left in the scene, the shell
// deactivated. No direct hit on the player, no HUD marker.
//
// Two flight modes. Without `IgnoreTimeScale` the engine's body flies it from one impulse of
// ForceMagnitude (a launch speed of ForceMagnitude / mass). With it (the player's weapon sets
// it) the shell integrates its own velocity every physics step, scaled by the slow-motion factor
// so that it keeps its normal-time pace: a launch speed of 0.9 x ForceMagnitude whatever the
// mass, world gravity, and the body's drag setting read as the fraction of velocity kept per
// second (1 keeps it, 0 stops the shell every step). The fuse runs at the same pace.

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/layer_mask.h"
#include "engine/math/vector.h"
#include "engine/registry/asset_ref.h"
#include "missions/runtime/mission.h"

namespace engine {
class GameObject;
class Material;
class ParticleSystem;
class Rigidbody;
class Transform;
}  // namespace engine

class GrenadeProjectile : public engine::Behaviour {
 public:
  static constexpr float kLaunchShare = 0.9f;  // of ForceMagnitude, in the explicit mode

  // --- template ---
  float ForceMagnitude = 1;
  float TimeBeforeExplosion = 3;  // fuse, seconds
  engine::LayerMask LayerHit;
  float radioExpansion = 2;
  float DamageExplosion = 100;
  engine::AssetRef<engine::GameObject> preloadExplosion;  // required
  float DecalExplosionRadius = 0.5f;
  engine::LayerMask ExplosionMarkLayers;  // none: no scorch marks
  engine::AssetRef<engine::Material> ExplosionMarkMaterial;
  bool IgnoreTimeScale = false;
  engine::Ref<engine::ParticleSystem> myparticles;

  // --- run time ---
  engine::Ref<engine::Rigidbody> rb;
  engine::Ref<engine::Transform> tr;
  MissionRef myscenecontroller;
  float tiempoActual = 0;
  bool isActivo = false;  // the fuse runs
  bool leaveExplosionMark = true;
  bool particlesStarted = false;
  engine::Vector3 vel;     // explicit mode
  engine::Vector3 acc;     // of the last explicit step
  engine::Vector3 forces;  // launch acceleration for the next physics step

  void Awake() override;
  void FixedUpdate() override;
  void Update() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

  // Pushes the shell along `direction` and lights the fuse.
  void Shoot(const engine::Vector3& direction);
  engine::Routine<> boom();
  void hide();

  static void describe(engine::TypeBuilder<GrenadeProjectile>& t);

 private:
  float SlowMotionFactor() const;
};
