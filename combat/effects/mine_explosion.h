#pragma once
// A mine: a hovering charge a level places at one of the player's cover points, on a
// GrenadeController that gives it a fuse, a blinking light and a target marker. It hurts the
// player alone, wherever the player is: when the fuse runs out the blast goes straight through
// to the player who is aiming and reaches the cover of one who is not. A shot of the player
// disarms it instead: it sparks and smokes, shakes a few times, is knocked away from the player
// and comes to rest, inert. Either way it leaves the mission's active grenades.

#include "combat/effects/explosion.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/layer_mask.h"
#include "engine/registry/asset_ref.h"
#include "missions/runtime/mission.h"

namespace engine {
class GameObject;
}

class MineExplosion : public engine::Behaviour, public Explosion {
 public:
  bool isExploded = false;  // gone off or disarmed
  engine::Ref<GrenadeController> controller;
  engine::LayerMask layerHit;
  MissionRef scene;
  float DamageExplosion = 200;  // to the player, whatever the distance
  float radioExpansion = 2;
  // "Prefabs/splatters/GrenadeExplosion" when the template sets none.
  engine::AssetRef<engine::GameObject> preloadExplosionPrefab;
  engine::Ref<engine::GameObject> sparksEffect;  // shown when disarmed
  engine::Ref<engine::GameObject> smokeEffect;
  engine::Ref<engine::GameObject> trailObject;  // shown on activation; may be none
  engine::Ref<engine::GameObject> minehaloline;
  engine::Ref<engine::GameObject> minehaloline_animation;
  float ShakeTime = 0.1f;  // the shakes are 0.1 s apart whatever it says
  int NumShakes = 3;       // a disarmed mine shakes NumShakes to 2 NumShakes - 1 times

  void Awake() override;

  engine::LayerMask LayerHit() const override { return layerHit; }
  ExplosionType Type() const override { return ExplosionType::MINE; }
  float ExplosionRadius() const override { return radioExpansion; }
  float ExplosionDamage() const override { return DamageExplosion; }
  GrenadeController* Controller() const override;
  void OnInit() override {}
  // Trail, halo and target marker, unless it has already gone off.
  void OnActive() override;
  void OnExplode(const engine::Vector3& position, bool explodedByPlayer) override;

  // Deactivates the mine's object (for animation events).
  void disable();
  // Tilts the mine once about its own x and z axes; ends after a frame.
  engine::Routine<> shake(float xangle, float zangle);

  static void describe(engine::TypeBuilder<MineExplosion>& t);

 private:
  engine::Routine<> mineExplosionLogic(engine::Vector3 position, bool explodedByPlayer);
  engine::GameObject* Mine() const;
};
