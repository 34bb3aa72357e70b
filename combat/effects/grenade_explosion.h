#pragma once
// The blast of a thrown grenade, placed next to its GrenadeController (the template
// "Prefabs/Grenade" carries both). It takes over the controller's explosion: the player is hurt
// through cover within the blast radius, every other target by the area damage, then comes the
// effect, the screen shock wave (stronger when nothing stands between the blast and the player)
// and the alarm from the blast point. A grenade going off once the mission is lost or over hurts
// nobody, shows nothing and stays where it is.

#include "combat/effects/explosion.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/layer_mask.h"
#include "engine/math/vector.h"
#include "engine/registry/asset_ref.h"
#include "missions/runtime/mission.h"

namespace engine {
class GameObject;
}

// One grenade blast, shared by GrenadeExplosion and a controller without a behaviour.
struct GrenadeBlast {
  MissionRef mission;  // may be none
  engine::Vector3 position;
  bool explodedByPlayer = false;
  engine::Ref<GrenadeController> controller;   // leaves the active grenades
  engine::Ref<engine::GameObject> source;      // creator and origin of the player's damage
  engine::Ref<engine::GameObject> deactivate;  // deactivated at the end
  float radius = 2;
  float damage = 200;
  engine::LayerMask layers;
  float waveRadius = 3.8f;  // of the screen shock wave
  float waveTime = 5;
  engine::AssetRef<engine::GameObject> effect;  // placed at the blast; may be none
  bool sceneStateAndLog = true;  // ended missions stop it; the player's distance is logged

  // Removes the controller from the active grenades and counts a grenade the player shot, then
  // runs the blast on the calling behaviour's time: player damage and wave at once, the area
  // damage after 0.05 s, the effect 0.05 s later, the records applied 0.05 s later, the alarm
  // 0.1 s after the last record and the deactivation 0.01 s after that.
  static engine::Routine<> Run(GrenadeBlast blast);
  // Damage to the player through cover within the radius; true when the line from the blast to
  // the player is clear (the player counts as near).
  static bool HurtPlayer(IMission* mission, const GrenadeBlast& blast);
};

class GrenadeExplosion : public engine::Behaviour, public Explosion {
 public:
  engine::Ref<GrenadeController> controller;  // template
  engine::LayerMask layerHit;                 // template
  MissionRef scene;
  float DamageExplosion = 200;
  float radioExpansion = 2;
  // "Prefabs/splatters/GrenadeExplosion" when the template sets none.
  engine::AssetRef<engine::GameObject> preloadExplosionPrefab;

  void Awake() override;

  engine::LayerMask LayerHit() const override { return layerHit; }
  ExplosionType Type() const override { return ExplosionType::GRENADE; }
  float ExplosionRadius() const override { return radioExpansion; }
  float ExplosionDamage() const override { return DamageExplosion; }
  GrenadeController* Controller() const override;
  void OnInit() override {}
  void OnActive() override {}
  void OnExplode(const engine::Vector3& position, bool explodedByPlayer) override;

  static void describe(engine::TypeBuilder<GrenadeExplosion>& t);

 private:
  engine::Routine<> grenadeExplosionLogic(engine::Vector3 position, bool explodedByPlayer);
};
