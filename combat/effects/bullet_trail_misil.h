#pragma once
// A missile: flies in a straight line at constant speed from where its launcher placed it to a
// target point, while its visual child `tr` wobbles around the flight line (a Perlin-noise
// offset that fades in over the first frames and dies out as 1 - r^2 of the flight done), and
// explodes there (`boom`): a screen shock wave, then at the end of the frame a direct hit on
// the player when the missile is aimed at the player and the player stands within the blast
// radius (full damage, no fall-off), the area damage, the explosion effect with its scorch
// marks, an alert to the wave's soldiers from where the visual child is, the smoke trail left
// in the scene, and the missile deactivated for its owner.
//
// Launchers place and turn it, set what they need (the bazooka soldier: its damage) and call a
// start: toward a point, or toward a surface a ray struck. A surface start marks the struck
// surface when its layer takes scorch marks; a point start leaves no struck-surface mark but
// still marks the boxes around the point. Each start clears `stop`, so a reused missile flies
// again. An enemy missile whose linked grenade has already exploded stops where it arrived
// without exploding, and gives back its HUD marker.

#include <vector>

#include "combat/effects/scorch_decals.h"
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
class Transform;
struct RaycastHit;
}  // namespace engine
class GrenadeController;

class bulletTrailMisil : public engine::Behaviour {
 public:
  static constexpr const char* kDefaultExplosion = "Prefabs/splatters/misilExplosion";
  static constexpr float kShockWaveRadius = 0.8f;
  static constexpr float kShockWaveTime = 3;
  static constexpr float kShockWaveAmplitude = 0.025f;
  static constexpr float kAlertSeconds = 2;  // the "ALERT MISIL" warning

  // --- template ---
  float speed = 200;                  // metres per second
  engine::Ref<engine::Transform> tr;  // the wobbling visual child; none: no wobble, no alert
  float heightScale = 3;              // wobble amplitude factor
  float xScale = 1;                   // frequency factor of the wobble noise
  engine::Ref<engine::ParticleSystem> myparticles;  // the smoke trail
  engine::LayerMask LayerHit;                       // what the area damage considers
  float radioExpansion = 2;                         // blast radius, metres
  float DamageExplosion = 100;
  bool affectPlayer = false;  // aimed at the player: warning, direct hit, linked-grenade rule
  engine::Ref<GrenadeController> grenadelinked;           // its explosion cancels this one's
  bool HasTargetMark = false;                             // a HUD marker follows the missile
  engine::AssetRef<engine::GameObject> preloadExplosion;  // default kDefaultExplosion
  float DecalExplosionRadius = 0.5f;  // search radius of the boxes that get a mark
  engine::LayerMask ExplosionMarkLayers;
  engine::AssetRef<engine::Material> ExplosionMarkMaterial;
  bool IgnoreTimeScale = false;  // real-time pace during slow motion

  // --- run time ---
  engine::Vector3 hitpoint;  // the flight's end and the blast's centre
  StruckSurface _target;     // set only by the surface start
  bool hasTarget = false;
  engine::Vector3 Offset;  // wobble direction and size, drawn at start
  float countertemp = 0;   // wobble fade-in, capped at 1, +0.1 a frame
  float tiempoLlegada = 0;
  float tiempoActual = 0;
  bool particlesStarted = false;
  bool istargetting = false;
  bool isActivo = false;
  bool stop = false;  // arrived
  bool leaveExplosionMark = true;
  MissionRef myscenecontroller;

  void Start() override;
  void Update() override;

  void StartMissile(const engine::Vector3& pointobj);
  void StartMissile(const engine::RaycastHit& target);

  // The explosion, started on arrival; waits are game time.
  engine::Routine<> boom();
  // Deactivates the missile and disables the component.
  void hide();
  // The end of a blast for a projectile's smoke trail (the launcher shell's too): left behind in
  // the scene, it emits no more and is removed once its last particles have lived.
  static void LeaveSmokeBehind(engine::ParticleSystem& smoke);

  static void describe(engine::TypeBuilder<bulletTrailMisil>& t);

 private:
  void Launch(const engine::Vector3& point);
  void ReleaseTargetMark();
  void LeaveScorchMarks(engine::GameObject* explosion);
};
