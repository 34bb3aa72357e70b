#pragma once
// An enemy drone of a mission, made from the mission's drone record: a small gunship with two
// cannons and rotors. It flies a curve through its path points (with a search pause now and then
// while it has not seen the player), and once it knows the player it hovers between the level's
// random positions and fires bursts with its cannons in turns. Destroyed, it falls spinning as a
// physics body and explodes four seconds later.
//
// Set-up, activation, flight, searching, detection and the alert relay: dron_controller.cpp;
// bursts, the pending-damage ledger, damage, the fall, the explosion and sounds: dron_combat.cpp.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "combat/player/weapon/hit_data.h"
#include "combat/special_enemies/special_enemy.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/layer_mask.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/physics/physics.h"

namespace engine {
class AudioClip;
class AudioSource;
class GameObject;
class ParticleSystem;
class Template;
class Transform;
}  // namespace engine
class CanvasEnemy;
class PlayerControl;

class dronController : public SpecialEnemy {
 public:
  static constexpr const char* kBulletLine = "Prefabs/bulletline_mech";
  static constexpr const char* kSplatter = "Prefabs/splatters/explosionFX";
  static constexpr const char* kExplosion = "Prefabs/splatters/GrenadeExplosion";
  static constexpr const char* kCrashClip =
      "CentinelasPrefabs/AudioClips/Drone/sfx_bwk_drone_landing";
  static constexpr const char* kFireLoopClip =
      "CentinelasPrefabs/AudioClips/Drone/sfx_bwk_drone_fireloop";
  static constexpr const char* kEngineClip =
      "CentinelasPrefabs/AudioClips/Drone/sfx_bwk_drone_engine";
  static constexpr int kWreckLayer = 28;

  dronController();

  // --- from the record ---
  bool hasTargetMark = false;
  bool IsInitialActivo = false;  // kept from the record; the wave refresh decides
  bool isloopingway = false;     // the path is flown as a closed loop
  // When not 0: the index of the path point where an approach ends and the loop begins.
  int isloopingwayfirstPath = 0;
  float Speed = 4;                                   // units per second along the path
  float radioFrontAlerta = 10, radioBackAlerta = 3;  // kept from the record
  float radioAlertaOtherEnemies = 20;  // another enemy's alarm reaches the drone within this
  std::vector<engine::Ref<engine::Transform>> RandomDetectedPositions;

  // --- the template's parts ---
  engine::Ref<PlayerControl> myplayercontroller;
  engine::Ref<CanvasEnemy> mycanvasEnemy;
  engine::Ref<engine::Transform> canonLeft, canonRight;
  std::vector<engine::Ref<engine::Transform>> rotors;
  engine::Ref<engine::GameObject> spawnFire_canonLeft1, spawnFire_canonRight1;  // muzzle flashes
  engine::Ref<engine::ParticleSystem> humo_canonLeft1, humo_canonRight1;
  engine::Ref<engine::GameObject> humo_distort;  // heat haze
  std::vector<engine::Ref<engine::GameObject>> ParticlesDamaged;
  bool LoadAudioClipsFromResources = true;
  std::shared_ptr<engine::AudioClip> flyingAudioClip, averiadoAudioClip, fireAudioClip;
  std::shared_ptr<engine::Template> preloadExplosion, BulletPrefab, SplatterExplosionPrefab;
  engine::Vector3 FlyingNoiseWeights{0.02f, 1, 0.02f};
  engine::LayerMask LayerHit = engine::LayerMask(0xFFFFFFFFu);
  float ratioFiring = 0.05f;  // seconds between two shots of a burst
  float DamageExplosion = 200;
  float radioExpansion = 2;

  // --- state ---
  bool isActivo = false;
  bool isFlyingLoop = false;  // following the path curve
  bool isSearching = false;
  bool isPlayerDetected = false;
  bool isPlayerDetectedOnActivate = false;  // woken into a scene that had found the player
  bool activeMovingToAnotherPosition = false;
  bool isMovingToAnotherPosition = false;
  bool isFiring = false;   // inside a burst
  bool isDamaged = false;  // destroyed
  bool isPaused = false;
  bool isDroneExplotado = false;
  engine::Ref<engine::Transform> objetivoPlayer;  // what it looks and shoots at
  engine::Ref<engine::Transform> actualtarget;    // the first path point
  engine::Vector3 searchTarget, floatingOffsetPosition, finalTarget, actualTarget, lastPosition;
  engine::Vector3 initialRandomPosition;
  engine::Quaternion targetRotation;
  int counterloopingWays = 0;
  int lastrandoposid = 0;
  float counterTimeInterPositions = 0;
  std::vector<engine::Vector3> waypoints_bezier;
  std::vector<float> normalizedtime;
  float distanceBezier = 0;
  float totaltime = 1;
  float actualtime = 0;
  float timeNextFire = 0, timeNextRafaga = 0, timeEndRafaga = 0;
  int indiceSideFire = 0;  // cannon of the next shot: 0 left, 1 right

  const engine::Vector3& ActualTarget() const { return actualTarget; }

  // --- the Enemy interface ---
  float GetInitialHealth() const override {
    return isActivo ? initial_damage_global : damage_global;
  }
  bool IsActive() const override { return isActivo; }

  // --- set-up, flight, detection (dron_controller.cpp) ---
  void Start() override;
  void Update() override;
  // Wakes the drone timeToActivate + retardoStart seconds later; the mission controller starts it
  // for every drone of the current wave and turn. A drone waking or awake ignores a second call.
  engine::Routine<> Activar(float timeToActivate);
  void Starting();
  void Searching();
  void EndSearching();
  void CheckPlayer();
  void ChangeMovingToAnotherPosition();
  // The index of the next random position: the first once the last was another, else any other
  // than the first (the only one when there is just one).
  int NextRandomPositionIndex(int count);
  void checkAvisoPlayerDetectedOtherEnemy(engine::Vector3 posOtherEnemy, float tiempoaviso);
  void checkAvisoPlayerDetectedOtherEnemy_step2();
  void ActivarAlerta();

  // --- combat and destruction (dron_combat.cpp) ---
  void Firing();
  void hideFiring();
  // The chance that a shot hits at this health share (1 full .. 0 destroyed).
  static float HitChance(float probability, float healthShare) {
    return probability - 0.25f * healthShare;
  }
  // The pending-damage ledger of shots that land after a delay.
  DamageState& GetCurrentAccumulatedDamage() { return accDamage; }
  // Books damage while active; not alive once the booked damage reaches the health left.
  DamageState& AccumulateDamage(float damage);
  void CleanAccumulatedDamage();
  void ApplyDamage(float cantidadDamage, engine::Vector3 pointImpacto,
                   engine::Vector3 direccionFuerza);
  engine::Routine<> drone_boom();
  // What stands between the wreck and a player at `playerPos` within the blast (the ray from just
  // above the wreck, against LayerHit); nothing when the player is in the open.
  std::optional<engine::RaycastHit> BlastCover(const engine::Vector3& playerPos) const;
  void AudioStartFiring();
  void AudioStartFlying();
  void AudioStop();
  void AudioStartDestroyed();

  DamageState accDamage;

  static void describe(engine::TypeBuilder<dronController>& t);

 private:
  // The curve from the first path point through every point to `end`, looped or open.
  void BuildCurve(size_t end, bool loop);
  void FlyPath(float dt);
  void Reposition(float dt);
  void TurnTowards(const engine::Vector3& point, float dt);
  void BlastPlayer();
  void PlayLoop(const std::shared_ptr<engine::AudioClip>& clip);

  engine::Transform* tr_ = nullptr;
  engine::Ref<engine::AudioSource> myaudiosource_;
  engine::Ref<engine::ParticleSystem> humo_distort_system_;
  bool activating_ = false;
  bool checkStarted_ = false;  // the reposition cycle has been started by the detection check
};
