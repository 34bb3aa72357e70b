#pragma once
// A mech of a mission: a walking war machine with a pilot in an open cabin and three cannons.
// It walks the paths the mission gives it (initial, then every 15 to 20 s the second or the
// third), fights at the end of each walk (body turned to its target, bursts from the side
// cannons in turns, the central cannon once both are gone), and is destroyed part by part: side
// cannons first, then the central cannon and the cabin, and only then the machine itself. At its
// death the pilot falls out as a ragdoll and the wreck sinks into the ground.
//
// Set-up, activation, walking, searching, pause, sound and sinking: mech_controller.cpp; aiming
// and firing: mech_firing.cpp; part damage, the pending-damage ledger and death: mech_damage.cpp.

#include <array>
#include <memory>
#include <vector>

#include "combat/player/weapon/hit_data.h"
#include "combat/special_enemies/special_enemy.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace engine {
class Animator;
class AudioClip;
class AudioSource;
class GameObject;
class ParticleSystem;
class Renderer;
class Template;
class Transform;
}  // namespace engine
class CanvasEnemy;
class ParticlesDamagedController;
class PlayerControl;

// The mech's pending damage while the player's shots are resolved: the machine's own in
// `AccumulatedDamage`, each part's beside it, and which parts count as destroyed.
class MechDamageState : public DamageState {
 public:
  bool isLeftDamaged = false;
  bool isRightDamaged = false;
  bool isCentralDamaged = false;
  bool isCabinaDamaged = false;
  bool isSensorDamaged = false;
  float LeftAccumulated = 0;
  float RightAccumulated = 0;
  float CentralAccumulated = 0;
  float CabinaAccumulated = 0;
  float SensorAccumulated = 0;
};

class MechController : public SpecialEnemy {
 public:
  // Part codes of hits, ledgers and explosions (carried by each collider's mechPart).
  enum Part : int { kBody = 0, kRight = 1, kLeft = 2, kCentral = 3, kCabin = 4, kSensor = 5 };

  static constexpr const char* kPilotTemplate = "CentinelasPrefabs/enemies/Enemy_02_blanco";
  static constexpr const char* kBulletLineTemplate = "Prefabs/bulletline_mech";
  static constexpr const char* kExplosionTemplate = "Prefabs/splatters/explosionFX";
  static constexpr const char* kFootstepsClip =
      "CentinelasPrefabs/AudioClips/Mech/sfx_bwk_mech_footsteps";
  static constexpr const char* kFireLoopClip =
      "CentinelasPrefabs/AudioClips/Mech/sfx_bwk_mech_fireloop";
  static constexpr const char* kDroneVision = "DRONEVISION_ON";
  static constexpr float kSpeed = 4;  // walking speed, units per second

  MechController();

  // --- from the record ---
  bool hasTargetMark = true;  // target markers on its weak points
  // Kept from the record; the wave refresh wakes every mech of its wave and turn in any case.
  bool IsInitialActivo = false;
  bool isloopingway = false;  // a walk starts again at its end (and never ends in a fight)
  float radioFrontAlerta = 0, radioBackAlerta = 0, radioAlertaOtherEnemies = 0;
  float multiplier_Shake = 1;  // strength of the camera shakes it causes
  bool isInitialLeftDamaged = false, isInitialRightDamaged = false, isInitialCentralDamaged = false,
       isInitialCabinaDamaged = false, isInitialSensorDamaged = false;
  // Part healths (remaining); `damage_global` (the base's) is the machine's own.
  float damage_canonLeft = 100, damage_canonRight = 100, damage_canonCentral = 100,
        damage_sensor = 100, damage_cabina = 100;
  std::vector<engine::Ref<engine::Transform>> SecondPath, ThirdPath;

  // --- the template's parts ---
  engine::Ref<PlayerControl> myplayercontroller;
  engine::Ref<CanvasEnemy> mycanvasEnemy;  // main panel
  engine::Ref<CanvasEnemy> mycanvasEnemyLeft, mycanvasEnemyRight, mycanvasEnemyCentral,
      mycanvasCabinaCentral, mycanvasSensorCentral;
  engine::Ref<engine::Transform> enemy_inside_spawn;  // the pilot's seat
  engine::Ref<engine::Transform> body;                // the upper body that turns and recoils
  engine::Ref<engine::Transform> canonLeft, canonRight, canonCentral;
  engine::Ref<engine::GameObject> spawnFire_canonLeft1, spawnFire_canonLeft2, spawnFire_canonRight1,
      spawnFire_canonRight2, spawnFire_canonCentral;  // muzzle flashes
  engine::Ref<engine::ParticleSystem> humo_canonLeft1, humo_canonLeft2, humo_canonRight1,
      humo_canonRight2;                                                   // barrel smoke
  engine::Ref<engine::ParticleSystem> humo_pisadaLeft, humo_pisadaRight;  // footstep dust
  engine::Ref<engine::GameObject> ParticlesDamagedLeft, ParticlesDamagedRight;
  std::vector<engine::Ref<engine::Renderer>> CanonLeft_Renderers, CanonRight_Renderers,
      CanonCentral_Renderers, Cabina_Renderers;
  engine::Ref<ParticlesDamagedController> left_particlesDamaged, right_particlesDamaged,
      central_particlesDamaged, cabina_particlesDamaged, sensor_particlesDamaged;
  engine::Ref<engine::GameObject> canonLeft_TargettingRef, canonRight_TargettingRef,
      canonCentral_TargettingRef, Cabina_TargettingRef;  // anchors of the target markers

  // --- state ---
  bool isActivo = false;  // awake and acting
  bool isWalking = false;
  bool isSearching = false;
  bool isPlayerDetected = false;  // fighting
  bool isFiring = false;          // a burst runs
  bool isFiringforSound = false;  // a shot within the last 0.1 s
  bool isDamaged = false;         // dead
  bool isLeftDamaged = false, isRightDamaged = false, isCentralDamaged = false,
       isCabinaDamaged = false, isSensorDamaged = false;
  bool randomRotation = false;      // the body twitches (cabin destroyed): no more attacks
  float damage_global_inicial = 0;  // sum of the five part healths at start
  float actual_damage_global = 0;   // last total shown on the main panel
  engine::Ref<engine::Transform> objetivoPlayer;  // what it aims at
  engine::Ref<engine::Transform> actualtarget;    // first point of the initial path
  float Targetspeed = 0, actualspeed = 0;         // animation speed, wanted and smoothed
  std::vector<engine::Vector3> waypoints_bezier;  // the walk being made
  std::vector<float> normalizedtime;
  float distanceBezier = 0;

  // --- the Enemy interface ---
  void ApplyDifficultyFactorToInitialHealth(float factor) override;
  void ApplyDifficultyFactorToHealth(float factor) override;  // the cannons and the cabin
  float GetInitialHealth() const override { return damage_global_inicial; }
  float GetCurrentHealth() const override { return damage_global; }
  void SetInitialHealth(float) override {}
  void SetCurrentHealth(float) override {}
  bool IsActive() const override { return isActivo; }

  // --- set-up, activation, walking (mech_controller.cpp) ---
  void Start() override;
  void Update() override;
  // Wakes the mech timeToActivate + retardoStart seconds of unpaused mission time later; the
  // mission controller starts it for every mech of the current wave and turn. A mech already
  // waking or awake ignores a second call.
  engine::Routine<> Activar(float timeToActivate);
  void updateNewPath();  // the next path: second, third, second, ...
  void Searching();
  void EndSearching();
  void CalculateRandomSearch();
  void pisada(int lado);  // a footstep of the walk clip: 1 left foot, otherwise right
  void AudioStartWalking();
  void AudioStartFiring();
  void AudioStop();
  engine::Routine<> DisableMech(float delaytime);  // sinks the wreck, then deactivates it

  // --- aiming and firing (mech_firing.cpp) ---
  void AttackStep(float dt);
  void Firing();  // one attempt to fire
  void hideFiring();
  void stopFiringforSound();
  // The chance that a shot of a cannon of this wear (0 new .. 1 destroyed) hits: the left
  // cannon's falls from the configured probability with its wear, the others' is one half.
  static float HitChance(int part, float probability, float wear);

  // --- damage and death (mech_damage.cpp) ---
  void ApplyDamage(float cantidadDamage, int parteAlcanzada, const engine::Vector3& pointImpacto,
                   const engine::Vector3& direccionFuerza);
  MechDamageState& AccumulateDamage(float damage, int parteAlcanzada);
  void CleanAccumulatedDamage();
  MechDamageState& GetCurrentAccumulatedDamage() { return accDamage; }
  int ChooseNextPartDamage(const engine::Vector3& hitpoint) const;
  void updateDamageGlobalText();
  void DisableAllShaderKeywords();

  // Read back by the mission and by tests.
  int idpath() const { return idpath_; }
  float totaltime() const { return totaltime_; }
  float actualtime() const { return actualtime_; }
  bool isActivating() const { return activating_; }
  float timeNextFire() const { return timeNextFire_; }
  float timeEndRafaga() const { return timeEndRafaga_; }
  float timeNextRafaga() const { return timeNextRafaga_; }
  int indiceSideFire() const { return indiceSideFire_; }
  float flashLevel(int part) const;  // hit-flash level of a cannon or the cabin
  engine::GameObject* pilot() const;
  float initialHealth(int part) const;  // a part's full health

  static void describe(engine::TypeBuilder<MechController>& t);

 private:
  // Walks towards the curve's point of this frame; true while the walk goes on.
  void Walk(float dt);
  // The walk from start through path to its last point (paths of fewer than two points are not
  // walked).
  void BuildWalk(const engine::Transform* start,
                 const std::vector<engine::Ref<engine::Transform>>& path);
  void TakePilot();
  // The part rule: lowers a part (or, once it is open, the machine) by d.
  void DamagePart(float d, int part);
  void DamageBody(float d);
  void Die();
  void BuildPilotRagdoll();
  void UpdateFlashes(float dt);
  // One side cannon's or the central cannon's shot; false when a misfire.
  bool FireCannon(int part, float wear);

  engine::Transform* tr_ = nullptr;
  engine::Animator* anim_ = nullptr;
  engine::Ref<engine::GameObject> enemy_insideobj_;
  engine::Ref<engine::Animator> enemy_insideani_;
  engine::Ref<engine::AudioSource> myaudiosource_;
  std::shared_ptr<engine::AudioClip> footstepAudioClip_, fireAudioClip_;
  std::shared_ptr<engine::Template> bulletLine_;  // a shot's look, loaded at set-up
  // The pilot's bones, for its ragdoll: Hips, Spine2, Head, LeftArm, RightArm, LeftForeArm,
  // RightForeArm, LeftUpLeg, RightUpLeg, LeftLeg, RightLeg.
  std::array<engine::Ref<engine::Transform>, 11> bones_;

  engine::Quaternion initialBodyRotation_;
  engine::Vector3 initialBodyPosition_, initialBodyPosition_offset_;
  engine::Quaternion initialcanonLeftRotation_, initialcanonRightRotation_,
      initialcanonCentralRotation_;
  engine::Vector3 canonLeftlocalPosition_, canonRightlocalPosition_, canonCentrallocalPosition_;
  engine::Vector3 canonLeftlocalPosition_offset_, canonRightlocalPosition_offset_;
  float initial_damage_canonLeft_ = 100, initial_damage_canonRight_ = 100,
        initial_damage_canonCentral_ = 100, initial_damage_sensor_ = 100,
        initial_damage_cabina_ = 100;
  // Hit-flash levels of the left, right and central cannon and the cabin.
  float flashLeft_ = 0, flashRight_ = 0, flashCentral_ = 0, flashCabina_ = 0;

  engine::Vector3 searchTarget_, finalTarget_, actualTarget_;
  int idpath_ = 0;
  float totaltime_ = 1;
  float actualtime_ = 0;
  bool activating_ = false;
  bool save_anim_prespeed_ = false;
  float anim_prespeed_ = 0;

  MechDamageState accDamage;
  bool target_canonCentral_created_ = false;
  bool target_Cabina_created_ = false;

  float timeNextFire_ = 0, timeNextRafaga_ = 0, timeEndRafaga_ = 0;
  int indiceSideFire_ = 0;
};
