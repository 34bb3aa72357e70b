#pragma once
// The all-purpose animator of level objects (doors, lifts, props, a mine that rises, a sign that
// pops up): up to three tracks of its target's local transform, each with a delay, a duration
// and an ease:
// - position: from initial_Position to target_Position (offsets from the rest position taken at
//   start-up in offset mode), or per-axis curves with the customValues ease; may loop;
// - rotation: an unclamped spherical blend from initial_rotation to target_rotation (may loop),
//   or an endless spin of rotation_add degrees per second with isRotatingAdditive;
// - scale: from initial_scale to target_scale.
// It can also destroy the destructible object on its own object after a delay, and shows one
// object when it starts and another when every track has ended.
//
// An animation limited to one mission (mission_toActivate) neither runs nor finishes in any other.
// It stops for good once the mission reaches its pre-final or end state and holds still while the
// mission is paused. Tracks run on game time (slow motion slows them).

#include <string>

#include "core/ease_function.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/curve.h"
#include "engine/math/vector.h"
#include "missions/runtime/mission.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class DestructionSimple;

class ObjectAnimation : public engine::Behaviour {
 public:
  using Ease = EaseFunction::tipoEase;

  engine::Ref<engine::Transform> manualTarget;  // what moves; the component's own object if empty
  bool isActiveOnEnable = true;    // each re-enable after start-up restarts the animation
  bool isActive = true;            // running; cleared at the end, by Pause and by the mission's end
  std::string mission_toActivate;  // when set, the animation runs only in this mission
  engine::Ref<engine::GameObject> obj_show_on_start;
  engine::Ref<engine::GameObject> obj_show_on_finish;

  // --- position track (none while TimeAniPosition is 0) ---
  float TimeAniPosition = 0;
  float DelayTimeAniPosition = 0;
  bool isLoopPosition = false;
  bool isOffsetPosition = true;
  Ease _tipoEasePosition = Ease::linear;  // customValues: the three per-axis curves
  engine::Curve customCurvePosition = engine::Curve::Linear(0, 0, 1, 1);
  engine::Curve customCurvePositionX = engine::Curve::Constant(0, 1, 0);
  engine::Curve customCurvePositionY = engine::Curve::Constant(0, 1, 0);
  engine::Curve customCurvePositionZ = engine::Curve::Constant(0, 1, 0);
  engine::Vector3 initial_Position{0, 0, 0};
  engine::Vector3 target_Position{0, 0, 0};

  // --- rotation track (none while TimeAniRotating is 0) ---
  float TimeAniRotating = 0;
  float DelayTimeAniRotating = 0;
  bool isRotatingAdditive = false;
  engine::Vector3 rotation_add{0, 0, 0};  // degrees per second of the spin
  bool isLoopRotation = false;
  Ease _tipoEaseRotating = Ease::linear;
  engine::Curve customCurveRotation = engine::Curve::Linear(0, 0, 1, 1);
  engine::Vector3 initial_rotation{1, 1, 1};  // Euler angles
  engine::Vector3 target_rotation{1, 1, 1};

  // --- self-destruction (none while DelayTimeApplyForce is 0) ---
  float DelayTimeApplyForce = 0;
  engine::Vector3 forceToApply{0, 0, 0};  // the hit point, from the object's position

  // --- scale track (none while TimeAniScale is 0) ---
  float TimeAniScale = 0;
  float DelayTimeAniScale = 0;
  Ease _tipoEase = Ease::linear;
  engine::Curve customCurveScale = engine::Curve::Linear(0, 0, 1, 1);
  engine::Vector3 initial_scale{1, 1, 1};
  engine::Vector3 target_scale{1, 1, 1};

  // --- run time ---
  engine::Ref<engine::Transform> myrect;  // the animated target
  engine::Vector3 starting_position;      // its local position when the component started
  MissionRef myscenecontroller;
  engine::Ref<DestructionSimple> destructionsimple;
  bool firstime = false;  // the component has started
  bool isPositioning = false, isRotating = false, isScaling = false, isDestroying = false;
  // Seconds since each track started, its delay included.
  float countertimePosition = 0, countertimeRotation = 0, countertimeScale = 0;
  float counterTimeDestroying = 0;

  // (Re)starts every configured track; position and scale begin `PorcentageToStart` of their
  // duration into the track. Outside its mission the animation is stopped instead.
  void Starting(float PorcentageToStart);
  void Starting() { Starting(0); }
  // Activates the component's own object, then starts.
  void StartingAndShow();
  // Holds every track where it is until the next start.
  void Pause();

  void Start() override;
  void OnEnable() override;
  void Update() override;

  static void describe(engine::TypeBuilder<ObjectAnimation>& t);

 private:
  // Takes the target and its rest position, once.
  engine::Transform* Bind();
  engine::Vector3 CurvesAt(float t) const;
  void StepPosition(engine::Transform& target, float dt);
  void StepRotation(engine::Transform& target, float dt);
  void StepScale(engine::Transform& target, float dt);
  bool bound_ = false;
};
