#pragma once
// Moves a spider robot's body along its line paths and keeps its legs walking: idle, then along
// the initial path to its patrol point, then along the patrol route (forward and back on an open
// route, around a loop), until it has made its passes or dies. The body travels in surges, one
// per foot that begins to hold on: it rises and speeds up, then settles and slows down. Every
// step places the body on the path, turns it to the path's direction and up, optionally tilts it
// fully onto the path's up and snaps it to the ground. Entering a patch raises OnPatch_Change.
//
// The moved object's parent must leave positions unchanged: path points in world space are
// written as its local position.

#include "combat/special_enemies/spiders/line_path.h"
#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/layer_mask.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace engine {
class Transform;
}
class SpiderLegAnimator;
class SpiderLocomotion;

// A path to walk; Time is stored with it and not read by the walk.
struct BezierCurveParams {
  engine::Ref<LinePath> Curve;
  float Time = 0;
  static void describe(engine::TypeBuilder<BezierCurveParams>& t);
};

class SpiderMovementController : public engine::Behaviour {
 public:
  enum class SpiderFSMState { Idle = 0, GoingToPatrolPoint = 1, Patrolling = 2, Dead = 3 };
  using PatchChangeDelegate = engine::Event<LinePatch*>;

  SpiderFSMState initialState = SpiderFSMState::Idle;
  SpiderFSMState currentState = SpiderFSMState::Idle;
  engine::Ref<engine::Transform> ObjectToMove;  // this object when unset
  float IdleTime = 0;   // seconds idle before setting off; below 0 stays idle
  int PatrolLoops = 0;  // ends of an open patrol route reached before stopping
  int loops = 0;        // ends reached in the current patrol
  BezierCurveParams InitialPath;
  BezierCurveParams PatrolRoute;
  BezierCurveParams* currentPath = nullptr;
  float actualDistance = 0;  // along the current path, local units
  int pingpong = 1;          // 1 forward, -1 backward on an open route
  engine::Ref<SpiderLocomotion> locomotion;
  bool isMoving = false;
  float Targetspeed = 1;  // cruising speed, path units per second
  float actualspeed = 0;  // set by the surge
  LinePatch* currentPatch = nullptr;
  LinePatchNavigationData patchData;
  bool AttachToGround = false;
  engine::LayerMask WalkableAreasMask = engine::LayerMask::Everything();
  float raycastLength = 1;
  engine::Ref<engine::Transform> upperBody;
  engine::Ref<engine::Transform> lowerBody;
  float UpperBodyFactor = 0.05f;
  float LowerBodyFactor = 0.05f;
  float lastStepTime = 0;  // game time at which a motor leg last began a hold-on
  engine::Ref<engine::Transform> MovementLookHelper;  // the moved object when unset
  engine::Ref<engine::Transform> GravityCenter;       // the moved object when unset
  PatchChangeDelegate OnPatch_Change;

  // Rest pose, state machine and surge observer; enters initialState.
  void Initialize();
  void changeState(SpiderFSMState state);
  void SetIdleState() { changeState(SpiderFSMState::Idle); }
  void SetGoingToPatrolState() { changeState(SpiderFSMState::GoingToPatrolPoint); }
  void SetPatrollingState() { changeState(SpiderFSMState::Patrolling); }
  void SetDeadState() { changeState(SpiderFSMState::Dead); }
  void PauseMovement();
  void ResumeMovement();
  bool CanShootFromHere() const;
  bool IsJumpPatch() const;
  void SetPatrolRoute(LinePath* path);
  void SnapToGround();
  void AlignUp();
  void AlignBodyUp(const engine::Vector3& normal);
  // Each body part at its rest offset plus its own up times its factor.
  void MoveBody(float upperBodyFactor, float lowerBodyFactor);
  // The two body parts' local positions.
  void MoveBody(const engine::Vector3& upperBodyOffset, const engine::Vector3& lowerBodyOffset);
  void notifyPatchChange();
  // One step at a distance along the current path; false at an end of an open path (or with no
  // path).
  bool moveAlongCurve(float distance);

  SpiderFSMState CurrentState() const { return currentState; }
  LinePath* CurrentPath() const { return currentPath ? currentPath->Curve.get() : nullptr; }
  bool IsMoving() const { return isMoving; }
  const LinePatchNavigationData& PatchData() const { return patchData; }
  int Loops() const { return loops; }
  engine::Transform* movedObject() const;
  // Surges started since Initialize (one per hold-on while travelling).
  int surgeCount() const { return surges_; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  static void describe(engine::TypeBuilder<SpiderMovementController>& t);

 private:
  void enterState(SpiderFSMState s);
  void exitState(SpiderFSMState s);
  bool checkPath(const LinePath* path) const;
  void orient();
  void bodyAtOffsets();
  engine::Transform* lookHelper() const;
  engine::Transform* gravityCenter() const;
  bool groundRay(engine::Vector3& hit) const;
  bool groundRayFrom(const engine::Vector3& origin, engine::Vector3& hit) const;
  bool gravityCenterAt(const engine::Vector3& p, engine::Vector3& out) const;
  void onLegBegin(SpiderLegAnimator* leg, int transition);
  engine::Routine<> idleRoutine();
  engine::Routine<> travelRoutine();
  engine::Routine<> patrolRoutine();
  engine::Routine<> surgeObserver();
  engine::Routine<> surgeRoutine();

  engine::RoutineHandle state_;
  engine::RoutineHandle observer_;
  engine::RoutineHandle surge_;
  bool surgeRunning_ = false;
  int surges_ = 0;
  int beginListener_ = -1;
  engine::Ref<SpiderLocomotion> subscribed_;
  bool restCaptured_ = false;
  bool pathRejected_ = false;
  engine::Vector3 upperRest_, lowerRest_;
  engine::Quaternion upperRestRot_, lowerRestRot_, lookRestRot_;
  engine::Vector3 upperOffset_, lowerOffset_;  // rest offsets taken by the surge observer
};
