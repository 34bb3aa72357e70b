#pragma once
// A mutant of a mission, made from the mission's mutant record: a huge creature that lumbers
// along its path, roars and throws gas canisters at the player, more often as it is worn; below
// half health it leaps to another point of its path after every throw. Killed, it slows time for
// a moment and falls as a ragdoll.
//
// Set-up, activation, walking, leaping, the throw cycle, roars, alarms and footsteps:
// mutant_controller.cpp; damage, the pending-damage ledger and death: mutant_damage.cpp.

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
class CanvasGroup;
class Image;
class ParticleSystem;
class Template;
class Transform;
}  // namespace engine
class GrenadeController;
class PlayerControl;

class MutantController : public SpecialEnemy {
 public:
  static constexpr const char* kCanister = "Prefabs/Bombona";
  static constexpr int kDeadLayer = 28;
  static constexpr float kRagdollPush = 35;  // impulse per unit of the killing hit's force

  MutantController();

  // --- from the record ---
  bool isloopingway = false;
  // When above 0: the number of leading path points walked once before the rest loops.
  int isloopingwayfirstPath = 0;
  float radioAlertaOtherEnemies = 20;
  float RoaringOnTime = 0;  // when above 0, a roar that long after activation

  // --- the template's parts ---
  engine::Ref<PlayerControl> myplayercontrol;
  engine::Ref<engine::Transform> ObjetoPadre;
  engine::Ref<engine::Transform> Hips, Spine2, Head, LeftArm, RightArm, RightForeArm, LeftForeArm,
      LeftUpLeg, RightUpLeg, LeftLeg, RightLeg;
  engine::Ref<engine::Transform> RightHandReference;  // where a new canister appears
  engine::Ref<engine::CanvasGroup> canvasgroup;       // the health panel
  engine::Ref<engine::Image> damage_slider;           // the health bar
  engine::Ref<engine::ParticleSystem> humo_pisadaLeft, humo_pisadaRight, roarParticles;

  // --- state ---
  bool isActivo = false;
  bool isWalking = false;
  bool isPlayerDetected = false;
  bool isPlayerDetectedOnActivate = false;
  bool isHitting = false;
  bool isLaunching = false;
  bool isJumping = false;
  bool isRoaring = false;
  bool isDead = false;
  bool waittolaunch = false;  // a throw waits for the roar to end
  engine::Ref<engine::Transform> objetivoPlayer;
  engine::Ref<engine::Transform> actualtarget;
  std::vector<engine::Vector3> waypoints_bezier;
  std::vector<float> normalizedtime;
  float distanceBezier = 0;
  float totaltime = 1, actualtime = 0;
  float Speed = 3;
  float Targetspeed = 0, actualspeed = 0;
  int counterloopingWays = 0;
  engine::Vector3 Jump_startpoint, Jump_finalpoint;
  float JumpTargetActualTime = 0;
  engine::Ref<GrenadeController> mygrenadecontroller;  // the canister in the hand

  // --- the Enemy interface ---
  float GetInitialHealth() const override {
    return isActivo ? initial_damage_global : damage_global;
  }
  bool IsActive() const override { return isActivo; }

  // --- set-up, walking, throws, roars (mutant_controller.cpp) ---
  void Update() override;
  engine::Routine<> Activar(float timeToActivate);
  void Starting();
  void LaunchObject();
  // Seconds to the next throw attempt at this health share, drawn from its range.
  static float NextThrowDelay(float healthShare);
  void GetLaunchedObject();
  void SoltarLaunchedObject();
  void EndLaunchObject();
  void ActivarJumping();
  void StartRoaring();
  void StopRoaring();
  void RoarAudio();
  void CheckPlayer();
  void checkAvisoPlayerDetectedOtherEnemy(engine::Vector3 posOtherEnemy, float tiempoaviso);
  void checkAvisoPlayerDetectedOtherEnemy_step2();
  void pisada(int lado);  // 1 left foot, 2 right foot, 3 a landing

  // --- damage and death (mutant_damage.cpp) ---
  void ApplyDamage(float damageShoot, float multiplier, engine::Vector3 fuerza,
                   engine::Transform* objetoToApplyForce, engine::Vector3 punto);
  // The pending-damage ledger of shots that land after a delay.
  DamageState& GetCurrentAccumulatedDamage() { return accDamage; }
  // Books damage while active; not alive once the booked damage reaches the health left.
  DamageState& AccumulateDamage(float damage);
  void CleanAccumulatedDamage();
  // Puts the ragdoll's bodies to sleep as kinematic ones: the wreck stops costing physics steps.
  void desactivaBody();
  DamageState accDamage;

  static void describe(engine::TypeBuilder<MutantController>& t);

 private:
  void BuildWalk(size_t end, bool loop);
  void WalkStep(float dt);
  void JumpStep(float dt);
  void LookAtTarget(float weight);
  std::array<engine::Transform*, 11> Bones() const;

  engine::Transform* tr_ = nullptr;
  engine::Animator* anim_ = nullptr;
  engine::Ref<engine::AudioSource> myaudiosource_;
  std::shared_ptr<engine::AudioClip> walkingAudioClipLeft_, walkingAudioClipRight_, DiedAudioClip_,
      RoarAudioClip_, LaunchingAudioClip_, JumpAudioClip_;
  std::shared_ptr<engine::Template> preloadObjectToLaunch_;
  engine::Vector3 finalTarget_, actualTarget_, lastPosition_;
  engine::Quaternion targetRotation_;
  bool activating_ = false;
  bool save_anim_prespeed_ = false;
  float anim_prespeed_ = 0;
  bool isRigidbodyActivated_ = false;

 public:
  bool ragdollMade() const { return isRigidbodyActivated_; }
};
