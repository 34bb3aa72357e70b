#pragma once
// Camera-shake blasts: a blast that hurts only the player, within a radius and straight through
// cover, starts the screen shock wave, places an effect and shakes the player's camera. Bullet
// trails carry one and set it off where they arrive; a caller may set its damage first. Each call
// is a new blast.
//
// AbstractExplosion answers the Explosion interface from authored fields; ShakeExplosion is its
// blast.

#include "combat/effects/explosion.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/layer_mask.h"
#include "engine/registry/asset_ref.h"
#include "missions/runtime/mission.h"

namespace engine {
class GameObject;
}

class AbstractExplosion : public engine::Behaviour, public Explosion {
 public:
  engine::LayerMask layerHit;
  float explosionRadius = 0;
  float explosionDamage = 0;
  engine::Ref<GrenadeController> controller;

  engine::LayerMask LayerHit() const override { return layerHit; }
  float ExplosionRadius() const override { return explosionRadius; }
  float ExplosionDamage() const override { return explosionDamage; }
  void SetExplosionDamage(float value) { explosionDamage = value; }
  GrenadeController* Controller() const override;

  static void describe(engine::TypeBuilder<AbstractExplosion>& t);
};

class ShakeExplosion : public AbstractExplosion {
 public:
  engine::AssetRef<engine::GameObject> explosionPrefab;  // placed at the blast; may be none
  float ShakeForce = 1;                                  // the player's camera shake
  MissionRef scene;

  void Awake() override;

  ExplosionType Type() const override { return ExplosionType::SHAKE_CAMERA; }
  void OnInit() override {}
  void OnActive() override {}
  // The blast at once; explodedByPlayer is not read.
  void OnExplode(const engine::Vector3& position, bool explodedByPlayer) override;

  static void describe(engine::TypeBuilder<ShakeExplosion>& t);
};
