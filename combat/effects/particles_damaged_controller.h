#pragma once
// The damage stages of a machine (smoke and fire objects switched on as damage grows) and its
// destroyed state (objects shown and hidden, loose debris, an explosion and a camera shake).

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/registry/asset_ref.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class PlayerControl;

class ParticlesDamagedController : public engine::Behaviour {
 public:
  static constexpr const char* kExplosionTemplate = "Prefabs/splatters/explosionFX";
  static constexpr float kShakeFactor = 1.5f;  // the player's shake per unit of multiplierShake

  // The stages in order; the last one is never switched on by damage alone.
  std::vector<engine::Ref<engine::GameObject>> particlesToShow;
  std::vector<engine::Ref<engine::GameObject>> objsShowOnDestroyed;
  std::vector<engine::Ref<engine::GameObject>> objsHideOnDestroyed;
  // Active ones come loose at destruction: a box collider when they have no collider, and a
  // rigid body with a random push when they have none.
  std::vector<engine::Ref<engine::GameObject>> objsRigidbodyOnDestroyed;
  engine::Ref<engine::Transform> fireExplosionFx;        // where the explosion goes
  engine::AssetRef<engine::GameObject> ExplosionPrefab;  // the explosion template by default

  // valueTo: the damaged fraction (0 intact, 1 or more destroyed); multiplierShake: the camera
  // shake's strength at destruction. Once destroyed, nothing changes any more.
  void UpdateDamaged(float valueTo, float multiplierShake);
  float PorcentageDamaged() const { return porcentageDamaged_; }
  bool IsDamaged() const { return isdamaged_; }

  void Awake() override;
  void Start() override;

  static void describe(engine::TypeBuilder<ParticlesDamagedController>& t);

 private:
  void BreakApart(float multiplierShake);

  float porcentageDamaged_ = 0;
  bool isdamaged_ = false;
  engine::Ref<PlayerControl> myplayercontrol_;
};
