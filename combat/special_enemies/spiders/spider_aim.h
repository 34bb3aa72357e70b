#pragma once
// The turret of a spider robot: a body turning about its up axis (`AimTransform`) at most
// `AimMaxAngle` degrees per frame, two cannon mounts pitching toward the target, two barrels
// that fire in turns and spin up before a burst and down after it, status lights that pulse
// while the spider fights, the railgun's charge point and smoke, and a line-of-fire test.

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/color.h"
#include "engine/math/layer_mask.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/registry/asset_ref.h"
#include "missions/runtime/mission.h"

namespace engine {
class AudioClip;
class AudioSource;
class GameObject;
class ParticleSystem;
class SpriteRenderer;
class Transform;
}  // namespace engine
class PlayerControl;

class SpiderAim : public engine::Behaviour {
 public:
  static constexpr const char* kFireLoopClip =
      "CentinelasPrefabs/AudioClips/Drone/sfx_bwk_drone_fireloop";
  static constexpr float LASER_MAX_DISTANCE = 122;  // laser-sight model length at scale 1

  engine::Ref<engine::Transform> canon1;             // barrel 1, spun about its local Z
  engine::Ref<engine::GameObject> spawnFire_canon1;  // muzzle flash; where its shots start
  engine::Ref<engine::ParticleSystem> smoke_canon1;
  engine::Ref<engine::Transform> canon2;
  engine::Ref<engine::GameObject> spawnFire_canon2;
  engine::Ref<engine::ParticleSystem> smoke_canon2;
  engine::AssetRef<engine::AudioClip> fireAudioClip;
  engine::Ref<engine::Transform> Root;
  engine::Ref<engine::Transform> AimTransform;  // the turret body; the own transform when unset
  engine::Ref<engine::Transform> AimCanon1, AimCanon2;  // mounts that pitch
  MissionRef myscenecontroller;
  engine::Ref<PlayerControl> myplayercontroller;
  engine::Ref<engine::AudioSource> Canon1AudioSource, Canon2AudioSource;
  float AngularSpeed = 60;  // barrel spin at full spin, degrees per frame
  float RPMToFire = 0.95f;
  float actualSpeedRotating = 0;  // spin factor, 0 .. 1
  std::vector<engine::Ref<engine::SpriteRenderer>> leds;
  engine::Color LedColor1, LedColor2;        // at rest, at the peak of the pulse
  float ledsAnimTime = 1;                    // half period of the pulse, time of the turn-down
  float AimMaxAngle = 5;                     // largest body turn per frame, degrees
  engine::Ref<engine::Transform> LaserLine;  // laser sight, optional
  float LaserMaxDistance = 100;
  engine::LayerMask LaserMask;
  float InLineThreshold = 0.75f;  // least flat cosine of a point in the line of fire
  engine::Ref<engine::ParticleSystem> RailGunSmoke;
  engine::Ref<engine::Transform> RailgunSpawn;  // the railgun's charge object
  engine::Ref<engine::Transform> RailGunLine;   // turned toward each new aim target
  float RailGunAnimTime = 5;                    // railgun charge time, seconds
  engine::Vector3 AimUp{0, 1, 0};               // the up wanted for the body while aiming

  void Awake() override;
  void Start() override;
  void Update() override;

  // Body to its initial look, mounts to neutral, muzzle flashes hidden, first barrel current.
  void Initialize();
  // Aim orders: the running aim and any held return to neutral stop; the new aim runs every
  // frame until the next order or StopAim.
  void AimTo(engine::Transform* target);  // body and both mounts, following an object
  void AimTo(engine::Vector3 point);      // body and both mounts, on a point
  void LookAt(engine::Vector3 point);     // body only
  // Nothing while a return to neutral is held; else stops the aim, and with true returns the
  // body and mounts to neutral over 2 s.
  void StopAim(bool backToNeutral);
  // The point lies within the flat cone of `InLineThreshold` about the body's forward.
  bool IsInLOF(engine::Vector3 point) const;
  void UpdateShootingCanon();  // the other barrel fires next, when it exists
  void StartRotatingCanons();
  void StopRotatingCanons();
  void StopFire();  // barrel smoke after a burst
  void HideFiringEffects();
  void ShowFiringEffect();
  void EnableLeds(bool enable);
  void AudioStartFiring();
  void AudioStop();
  void CorrectRot() {}
  engine::RoutineHandle aimLaser(engine::Vector3 target, engine::Transform* laser);
  engine::RoutineHandle aimLaser(engine::Transform* target, engine::Transform* laser);

  bool CorrectAim() const { return correctAim; }
  void SetCorrectAim(bool on) { correctAim = on; }
  engine::Quaternion AimTransformInitialLook() const { return aimTransformInitialLook; }
  void SetAimTransformInitialLook(engine::Quaternion q) { aimTransformInitialLook = q; }
  engine::GameObject* CurrentSpawn() const;
  engine::Transform* CurrentCanon() const;
  engine::ParticleSystem* CurrentSmoke() const;
  bool IsRotating() const { return isRotating; }
  // The running aim routine and the held return to neutral (empty when none).
  engine::RoutineHandle& AimHandle() { return aim_; }
  engine::RoutineHandle& ReturnHandle() { return return_; }
  bool HasReturnHandle() const { return return_.valid(); }
  int SpinRoutines() const;  // barrel spin routines running

  static void describe(engine::TypeBuilder<SpiderAim>& t);

 private:
  struct Target {
    engine::Ref<engine::Transform> object;
    engine::Vector3 point;
    engine::Vector3 Position() const;
  };
  void StartAim(Target target, bool mounts);
  engine::Routine<> AimRoutine(Target target, bool mounts);
  engine::Routine<> ReturnToNeutral();
  engine::Routine<> StepToNeutral(engine::Transform* t, engine::Quaternion neutral);
  engine::Routine<> SpinRamp(float target);
  engine::Routine<> Spin(int barrel);
  engine::Routine<> Pulse(float T);
  engine::Routine<> TurnDown(float T);
  engine::Routine<> LaserRoutine(Target target, engine::Transform* laser);
  void SetLeds(engine::Color c);

  bool restoringAim = false;
  bool isPaused = false;
  bool isRotating = false;
  bool correctAim = false;
  bool woke_ = false;
  float targetSpeedRotating = 1;
  engine::RoutineHandle aim_, return_, ramp_, unused_;
  engine::RoutineHandle pulse_, turnDown_;
  engine::RoutineHandle spin_[2];
  engine::Quaternion aimTransformInitialRotation, aimTransformInitialLook;
  engine::Quaternion canon1InitialRotation, canon2InitialRotation;
  engine::Ref<engine::GameObject> currentSpawn_;
  engine::Ref<engine::Transform> currentCanon_;
  engine::Ref<engine::ParticleSystem> currentSmoke_;
};
