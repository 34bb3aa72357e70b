#pragma once
// The laser turret: the emitter component every laser enemy drives. It sits on the laser's own
// object (the emitter) under a turret root that turns about the vertical. It plans turns of the
// root (accelerate, cruise, decelerate), spins it for a time at top speed, tilts and sweeps the
// emitter, glows with heat and flashes when hit, shows its charge effect and beam, tests whether
// a target is inside its beam window (reporting hits through HitCallback at a limited rate) and
// casts the beam's ray with its end mark and burn marks, with the motor and laser sounds.
//
// It makes no decisions: owners call its operations in sequence and wait for the ones ending in
// `C`, which start a routine on this component and return its handle; the same operation without
// `C` starts the routine and returns nothing. StopAllRoutines() on it ends every one at once.
//
// Yaw angles are degrees about the up axis; a positive angle turns the forward direction to the
// right (clockwise seen from above). The material value "_MultiplierDamage" is the glow: 0 off,
// 1 hot, 2 the peak of a hit flash.

#include <cstddef>
#include <functional>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/layer_mask.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/registry/asset_ref.h"

namespace engine {
class AudioClip;
class AudioSource;
class GameObject;
class LineRenderer;
class Renderer;
class Transform;
}  // namespace engine

class LaserTurret : public engine::Behaviour {
 public:
  static constexpr const char* kShortTurnLog =
      "[LaserTurret:lookat_local] no time to accelerate and deccelerate completely, accelerate as "
      "much as can";
  static constexpr const char* kGlowValue = "_MultiplierDamage";
  static constexpr float kHitFlashTime = 0.3f;

  // Called by the target test on a hit with the target's position and the emitter's forward
  // direction; one slot, set by the owner.
  std::function<void(const engine::Vector3& point, const engine::Vector3& direction)> HitCallback;

  // --- sounds (all optional) ---
  engine::Ref<engine::AudioSource> LaserBeamAudio;  // the beam's loop and the charge one-shot
  engine::AssetRef<engine::AudioClip> LaserBeamAudioClip;
  engine::AssetRef<engine::AudioClip> LaserBeamChargeAudioClip;
  engine::Ref<engine::AudioSource> LaserAudio;   // tilts, sweeps and aiming
  engine::Ref<engine::AudioSource> TurretAudio;  // the motor of turns
  engine::AssetRef<engine::AudioClip> TurretAccAudio;
  engine::AssetRef<engine::AudioClip> TurretDeccAudio;
  engine::AssetRef<engine::AudioClip> TurretLoopAudio;

  // --- looks ---
  engine::Ref<engine::GameObject> LaserBeam;    // active while the beam shows
  engine::Ref<engine::Renderer> HeatHint;       // optional: the heat glow
  engine::Ref<engine::Renderer> HitHint;        // optional: the hit flash
  engine::Ref<engine::GameObject> LaserCharge;  // optional: the charge effect
  // True: the heat drives the alpha of the heat hint's colour; false: its "_MultiplierDamage".
  bool UseHintColor = true;
  float HeatTime = 0.5f;      // seconds of Heat()
  float CooldownTime = 0.5f;  // seconds of Cooldown(); owners wait it too

  // --- motion ---
  engine::Ref<engine::Transform> TurretRoot;  // turns change its local rotation
  float HitRatioTime = 1;                     // least seconds between two reported hits
  float RotatingSpeedAPS = 90;                // top turning speed, degrees per second
  float AngularAcc = 180;                     // degrees per second squared, above 0

  // --- beam window and ray ---
  float H_FOV = 10;  // half-width of the hit window, degrees
  float V_FOV = 90;  // half-height of the hit window, degrees
  float LaserDistance = 10;
  bool AnimateLaser = false;  // the target test also casts the ray (needs LaserMark)
  engine::LayerMask RaycastLayerMask = engine::LayerMask::Everything();
  engine::Ref<engine::GameObject> LaserMark;         // the ray's end mark
  engine::AssetRef<engine::GameObject> LaserDecal;   // optional: a burn mark copied at ray hits
  engine::Ref<engine::LineRenderer> LaserLineDecal;  // optional: the burn trail without a decal
  // Most points of the burn trail, and most burn-mark copies alive at once (the oldest is reused).
  int MAX_DECALS = 30;

  LaserTurret();
  ~LaserTurret() override;

  // --- turns of the turret root (planned: accelerate, cruise, decelerate) ---
  // By `angleDegrees` from the root's forward direction about the world up axis.
  void RotateAngle(float angleDegrees);
  engine::RoutineHandle RotateAngleC(float angleDegrees);
  // Towards a world point, on the root's horizontal plane.
  void RotateTo(const engine::Vector3& point);
  // To a world direction.
  void RotateToDirection(const engine::Vector3& dir);
  engine::RoutineHandle RotateToDirectionC(const engine::Vector3& dir);
  // To a direction given in the root's frame.
  void RotateToDirectionLocal(const engine::Vector3& dirLocal);
  engine::RoutineHandle RotateToDirectionLocalC(const engine::Vector3& dirLocal);
  // A timed spin at RotatingSpeedAPS for `time` seconds after its acceleration; false turns to
  // the right, true to the left.
  void RotateForTimeAtMaxSpeed(float time, bool clockwise);
  engine::RoutineHandle RotateForTimeAtMaxSpeedC(float time, bool clockwise);

  // The phases of a planned turn of `d` degrees from the speed `w` with top speed `V` and
  // acceleration `A`: acceleration, cruise and deceleration seconds; `shortTurn` when there is
  // no room to reach the top speed and stop again (a phase of 0 or less is skipped).
  struct TurnPlan {
    float ta = 0;
    float tc = 0;
    float td = 0;
    bool shortTurn = false;
  };
  static TurnPlan PlanTurn(float d, float w, float V, float A);

  // --- tilts of the emitter (0 straight down, 90 level and forward, 120 thirty degrees above) ---
  // An accelerating tilt to `angle1Deg`.
  void SweepVertical(float angle1Deg);
  engine::RoutineHandle SweepVerticalC(float angle1Deg);
  // An accelerating tilt to `angle1Deg`, then at top speed towards `angle2Deg` for at most
  // `time` seconds.
  void SweepVertical(float angle1Deg, float angle2Deg, float time);
  engine::RoutineHandle SweepVerticalC(float angle1Deg, float angle2Deg, float time);
  // The emitter's local rotation for a tilt of `alphaDeg`.
  static engine::Quaternion VerticalOrientation(float alphaDeg);

  // --- glow, charge, beam, target and sounds ---
  void Heat();      // the charge one-shot; with a heat hint, hot over HeatTime
  void Cooldown();  // with a heat hint, cold over CooldownTime
  void Heat(float time);
  engine::RoutineHandle HeatC(float time);
  void Cooldown(float time);
  engine::RoutineHandle CooldownC(float time);
  void ChargeLaser();
  void StopChargeLaser();
  void ShowLaserLine(float time);  // the beam and its loop, hidden after `time` seconds
  void HideLaserLine();
  // The target test on `t` for `time` seconds, and the ray for as long when AnimateLaser is set.
  void CheckForTarget(float time, engine::Transform* t);
  void Hit();  // the hit flash (restarts a running one)
  void PlayLaserAudio();
  void StopLaserAudio();
  // End mark, hit glow and charge off, sources stopped, trail hidden a second later; it stops no
  // routine and leaves the heat as it is.
  void Clear();
  // Opens the rate window of reported hits again (scheduled HitRatioTime after each hit).
  void raiseDownFlag();

  // --- the routines behind the operations (owners may start them directly) ---
  engine::Routine<> lookat_dir(engine::Vector3 direction);
  engine::Routine<> rotate(float angularSpeed, float time, bool clockwise);
  engine::Routine<> sweepRotation(engine::Quaternion q1);
  engine::Routine<> sweepRotation(engine::Quaternion q1, engine::Quaternion q2, float time);
  engine::Routine<> animate_heat(float factor, float time);
  engine::Routine<> hitAnimation(float t);
  engine::Routine<> checkTarget(float time, engine::Ref<engine::Transform> t);
  engine::Routine<> animateLaser(float time);
  engine::Routine<> playTurretMovementSound(float accTime, float loopTime, float deccTime);
  engine::Routine<> PlayLaserMovementSound(float t1);
  engine::Routine<> waitAndCall(float time, std::function<void()> function);
  engine::Routine<> waitAndHideDecal(float time);

  // --- state ---
  float currentSpeed() const { return currentRotatingSpeedAPS; }  // 0 at rest
  float currentHeat() const { return currentHeatFactor; }         // the heat last reached
  bool hitReported() const { return hit; }  // a hit was reported and its rate window is open
  size_t decalCopies() const { return decals_.size(); }  // burn-mark copies alive
  engine::Transform* emitter() const;

  void Awake() override;
  void OnDestroy() override;
  static void describe(engine::TypeBuilder<LaserTurret>& t);

 private:
  engine::Routine<> planned(engine::Quaternion target);
  void placeDecal(const engine::Vector3& point, const engine::Vector3& normal);
  void setGlow(engine::Renderer* r, float value) const;
  bool reportedNoSpeed_ = false;

  bool hit = false;
  float currentRotatingSpeedAPS = 0;
  float currentHeatFactor = 0;
  engine::Ref<engine::Transform> tr;
  engine::RoutineHandle hitFlash_;
  std::vector<engine::Ref<engine::GameObject>> decals_;  // burn-mark copies, a ring
  size_t nextDecal_ = 0;                                 // the oldest copy once the ring is full
};
