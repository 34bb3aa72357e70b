#pragma once
// The support ally: a soldier run by the game beside the player. It holds a player cover point,
// runs along the Front links when told to change cover (SUPPORT smart objects left and arrived
// at), shoots visual-only bursts at the current wave while the scene is detected, and shows a
// protection marker over its head that faces the player's camera. It takes no damage; it dies
// (ragdoll) with the player. A driver form sits in a player vehicle and never shoots.
//
// The burst steps and "shooting" are called by name (Invoke / InvokeRepeating) under these
// names; the creator fills the rig references from the character's player controller.

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/vector.h"
#include "missions/runtime/mission.h"

namespace engine {
class Animator;
class GameObject;
class Renderer;
class Transform;
}  // namespace engine
class AimIK;
class EnemyController;
class PlayerControl;
class SmartObject;
class SpawnPlayerValues;

class PlayerIAApoyo : public engine::Behaviour {
 public:
  template <class T>
  using Ref = engine::Ref<T>;
  using Vector3 = engine::Vector3;

  static constexpr const char* kWeaponAssault = "CentinelasPrefabs/weapons/AK47_game";
  static constexpr const char* kWeaponBazooka = "CentinelasPrefabs/weapons/DH_RPG_game";
  static constexpr const char* kWeaponSniper = "CentinelasPrefabs/weapons/DH_AWM_game";
  static constexpr const char* kMarker = "CentinelasPrefabs/CanvasProtect";
  static constexpr const char* kBulletLine = "Prefabs/bulletline_IAPlayer";
  static constexpr const char* kOutlineShader = "SimpleAditiveColor";
  static constexpr int kOutlineAlpha = 60;
  static constexpr int kDeadLayer = 12;
  static constexpr float kMoveSpeed = 3.1f * 3.0f;
  static constexpr float kBulletInterval = 0.15f;

  Ref<engine::Animator> anim;
  MissionRef myscenecontroller;
  Ref<SpawnPlayerValues> myspawnplayer;  // the cover held (the one left, while running)
  Ref<engine::Transform> weapon_spawn;
  Ref<engine::Transform> muzzle_spawn;
  Vector3 muzzle_pos{0, 0, 0};
  Ref<engine::Renderer> muzzle_flash;
  bool hasbazooka = false;
  bool hasfrancotirador = false;
  Vector3 targetLooking{0, 0, 0};  // the point of the last bullet line
  int bullets_remain_primaria = 0;
  float timewait_next_fire = 0;
  Ref<AimIK> aimIK;
  Ref<engine::GameObject> protectobj;  // the protection marker
  Ref<SmartObject> smartObject;
  std::vector<Vector3> waypoints;  // the smoothed run; empty in cover
  float TargetSpeed = 0;
  float actualspeed = 0;
  float runningTimeCentinela = 0;
  bool isjumpOnTransition = false;
  bool isVaultOnTransition = false;
  bool parandoCentinela = false;
  bool updateRotationToPath = false;
  Ref<engine::Transform> tr;
  Ref<SpawnPlayerValues> nextSpawn;
  Ref<engine::GameObject> looktargetpersonaje;
  Ref<engine::Transform> AimTr;  // the aim point, detached from the body by the creator
  bool CanShoot = true;
  bool isDead = false;
  Ref<engine::Transform> Hips, Spine2, Head, LeftArm, RightArm, LeftForeArm, RightForeArm,
      LeftUpLeg, RightUpLeg, LeftLeg, RightLeg;

  SmartObject* SmartObjectUsed() const;
  void SetSmartObjectUsed(SmartObject* so);

  // Takes the rig of the character's player controller: aim solver, aim point (detached from
  // the body), weapon and muzzle anchors, muzzle flash, the ragdoll bones, and `scene`.
  void TakeRig(const PlayerControl& rig, IMission* scene);

  void Start() override;
  void Update() override;

  // Starts a combat ally: weapon model, cover pose, outline, first "shooting" 5 s later.
  void StartIAPlayer();
  // Starts a vehicle driver: "IsDriving", no cover, no shooting.
  void StartIAPlayer_Driver();
  // Takes `sp` as the cover and stands at it.
  void SetSpawnPoint(SpawnPlayerValues* sp);
  // Runs to the Front cover of the cover held.
  void ChangeCover();
  // The ragdoll death, once.
  void ActivarMuerte(Vector3 fuerza, engine::Transform* objetoToApplyForce, Vector3 punto);
  void ActivateBoxColliders(bool isActivo);
  void applyDamage() {}
  void updateVisualHint();
  void ResetCoverBooleans();

  // --- burst cycle, called by name ---
  void shooting();
  void end_shooting();
  void createbulletline();
  void hide_flash();

  // Turns the aim solver towards `enemy`'s head every frame while the burst was started.
  engine::Routine<> aim(Ref<EnemyController> enemy);

  // The weapon model built by StartIAPlayer, or none.
  engine::GameObject* weaponModel() const { return weapon_.get(); }

  static void describe(engine::TypeBuilder<PlayerIAApoyo>& t);

 private:
  void SetCoverPose(const SpawnPlayerValues& sp);
  void BuildWeapon();
  void Arrive();
  bool HighCover() const;

  Ref<engine::GameObject> weapon_;
  engine::RoutineHandle aimRoutine_;
};
