/*
 * Moves the spider along a path at a speed that comes from its gait. The state routines advance a
 * distance each frame and moveAlongCurve turns it into a position, an orientation and a call to
 * the locomotion's Move. The legs' hold-ons then let surgeObserver run surgeRoutine, which raises
 * and lowers the body and sets actualspeed, the speed used for the next advance. The distance thus
 * stands still until a foot pushes. Initialize has to run first, as it restores the rest pose,
 * starts the observer and enters the first state.
 */
#include "combat/special_enemies/spiders/spider_movement_controller.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "combat/special_enemies/spiders/pose_writes.h"
#include "combat/special_enemies/spiders/spider_locomotion.h"
#include "core/ease_function.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/math/matrix4x4.h"
#include "engine/physics/physics.h"
#include "engine/registry/type_builder.h"

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;
using State = SpiderMovementController::SpiderFSMState;

namespace {
// Shapes both halves of a surge: slow at first, then faster.
float Ease(float x) {
  return EaseFunction::EaseValue(EaseFunction::tipoEase::easeInCubic, x);
}
}  // namespace

void BezierCurveParams::describe(engine::TypeBuilder<BezierCurveParams>& t) {
  t.field("Curve", &BezierCurveParams::Curve).field("Time", &BezierCurveParams::Time);
}
ENGINE_TYPE(BezierCurveParams);

Transform* SpiderMovementController::movedObject() const {
  if (Transform* t = ObjectToMove.get()) return t;
  return transform();
}

// Without a helper of its own the moved object is turned instead, and its up direction then also
// sets the direction of the ground ray.
Transform* SpiderMovementController::lookHelper() const {
  if (Transform* t = MovementLookHelper.get()) return t;
  return movedObject();
}

Transform* SpiderMovementController::gravityCenter() const {
  if (Transform* t = GravityCenter.get()) return t;
  return movedObject();
}

void SpiderMovementController::Awake() {
  if (Transform* u = upperBody.get()) {
    upperRest_ = u->localPosition();
    upperRestRot_ = u->localRotation();
  }
  if (Transform* l = lowerBody.get()) {
    lowerRest_ = l->localPosition();
    lowerRestRot_ = l->localRotation();
  }
  lookRestRot_ = lookHelper()->localRotation();
  upperOffset_ = upperRest_;
  lowerOffset_ = lowerRest_;
  // Stays false when none of the three parts is assigned, and Initialize then captures again.
  restCaptured_ = upperBody || lowerBody || MovementLookHelper;
}

// The check on subscribed_ makes a second call harmless to the listener list; Initialize calls
// this too.
void SpiderMovementController::Start() {
  if (SpiderLocomotion* loco = locomotion.get(); loco && subscribed_.get() != loco) {
    subscribed_ = loco;
    beginListener_ = loco->OnAnimationTransitionBegin.AddListener(
        [this](SpiderLegAnimator* leg, SpiderLegAnimator::AnimationStatesTransitions t) {
          onLegBegin(leg, static_cast<int>(t));
        });
  }
}

void SpiderMovementController::OnDestroy() {
  if (SpiderLocomotion* loco = subscribed_.get())
    loco->OnAnimationTransitionBegin.RemoveListener(beginListener_);
  subscribed_ = nullptr;
}

// surgeRoutine compares this time with the one it noted at its start, to see whether another foot
// began to push meanwhile.
void SpiderMovementController::onLegBegin(SpiderLegAnimator*, int transition) {
  if (transition == static_cast<int>(SpiderLegAnimator::AnimationStatesTransitions::HOLDINGON))
    lastStepTime = engine::Time::time();
}

void SpiderMovementController::Initialize() {
  if (!restCaptured_) Awake();
  Start();  // subscribes once to the gait's events
  // The rest pose comes back before the observer starts, because surgeObserver takes the body's
  // current local positions as the offsets it returns to. A body caught in mid-surge would
  // otherwise keep that height as its rest.
  if (Transform* u = upperBody.get()) u->SetLocalPositionAndRotation(upperRest_, upperRestRot_);
  if (Transform* l = lowerBody.get()) l->SetLocalPositionAndRotation(lowerRest_, lowerRestRot_);
  lookHelper()->setLocalRotation(lookRestRot_);
  if (SpiderLocomotion* loco = locomotion.get()) loco->Initialize();
  StopRoutine(observer_);
  StopRoutine(surge_);
  surgeRunning_ = false;
  surges_ = 0;
  observer_ = StartRoutine(surgeObserver());
  // Entered directly, since changeState does nothing when the state is already the current one.
  enterState(initialState);
  currentState = initialState;
}

// The routines of the states call this themselves, and exitState then stops the very routine that
// is calling. They must do no further work after the call.
void SpiderMovementController::changeState(SpiderFSMState state) {
  if (state == currentState) return;
  exitState(currentState);
  currentState = state;
  enterState(state);
}

void SpiderMovementController::exitState(SpiderFSMState s) {
  // Dead starts no state routine, so there is nothing to end when leaving it.
  if (s != State::Dead) StopRoutine(state_);
}

// No path at all passes without an error; moveAlongCurve reports its end at once. The distances
// are computed here if their number does not match the patches, which is why the const is cast
// away. A total length of 0 must not get through, because the fmod in moveAlongCurve would give
// NaN. The tests are written as !(x > 0) so that a NaN length is rejected too.
bool SpiderMovementController::checkPath(const LinePath* path) const {
  if (!path) return true;
  LinePath* p = const_cast<LinePath*>(path);
  if (p->accDistances.size() != p->patches.size()) p->ComputeDistances();
  bool bad = p->patches.empty() || !(p->TotalDistance() > 0);
  for (const LinePatch& q : p->patches)
    if (!(q.Length() > 0)) bad = true;
  if (bad) {
    std::string name = p->gameObject() ? p->gameObject()->name() : std::string("?");
    engine::Debug::LogError("Spider path " + name +
                            " has no length or a patch of no length: the spider does not walk it");
  }
  return !bad;
}

void SpiderMovementController::enterState(SpiderFSMState s) {
  SpiderLocomotion* loco = locomotion.get();
  switch (s) {
    case State::Idle:
      isMoving = false;
      if (loco) loco->Stop();
      actualspeed = 0;
      // A negative IdleTime starts no timer, and the spider stays idle until another state is set.
      if (IdleTime >= 0) state_ = StartRoutine(idleRoutine());
      break;
    case State::GoingToPatrolPoint:
    case State::Patrolling: {
      currentPath = s == State::Patrolling ? &PatrolRoute : &InitialPath;
      // The verdict is kept for the whole state, so the error is logged once on entry and not
      // every frame.
      pathRejected_ = !checkPath(currentPath->Curve.get());
      patchData.t = 0;
      patchData.p = nullptr;
      patchData.index = -1;
      patchData.path = currentPath->Curve.get();
      actualDistance = 0;
      if (s == State::Patrolling) {
        loops = 0;
        pingpong = 1;
      }
      isMoving = true;
      state_ = StartRoutine(s == State::Patrolling ? patrolRoutine() : travelRoutine());
      break;
    }
    case State::Dead:
      // Also ends the surge observer, so the body no longer moves until Initialize starts it
      // again.
      StopAllRoutines();
      surgeRunning_ = false;
      if (loco) loco->Destroy();
      break;
  }
}

// actualDistance, loops and pingpong are left alone, so ResumeMovement goes on from the same point
// in the same direction. Stopping the routine matters: travelRoutine would read the cleared
// isMoving as the end of its path and change to Patrolling.
void SpiderMovementController::PauseMovement() {
  if (!isMoving) return;
  StopRoutine(state_);
  isMoving = false;
  if (SpiderLocomotion* loco = locomotion.get()) loco->Stop();
}

void SpiderMovementController::ResumeMovement() {
  if (isMoving) return;
  isMoving = true;
  // The speed starts from 0 and comes back with the next surge, once a foot pushes.
  actualspeed = 0;
  if (currentState == State::Patrolling) state_ = StartRoutine(patrolRoutine());
  if (currentState == State::GoingToPatrolPoint) state_ = StartRoutine(travelRoutine());
}

bool SpiderMovementController::CanShootFromHere() const {
  if (currentState != State::GoingToPatrolPoint && currentState != State::Patrolling) return false;
  // Before the first patch is reached nothing forbids shooting.
  return !currentPatch || currentPatch->CanShoot;
}

bool SpiderMovementController::IsJumpPatch() const {
  return currentPatch && currentPatch->Jump;
}

// The check of the path and the reset of the distance happen when Patrolling is entered.
void SpiderMovementController::SetPatrolRoute(LinePath* path) {
  PatrolRoute.Curve = path;
  patchData.t = 0;
  patchData.p = nullptr;
  patchData.index = -1;
  patchData.path = path;
}

bool SpiderMovementController::groundRay(Vector3& hit) const {
  return groundRayFrom(gravityCenter()->position(), hit);
}

bool SpiderMovementController::groundRayFrom(const Vector3& origin, Vector3& hit) const {
  // Down is taken from the look helper and not from the world, so the ray follows the surface the
  // spider is oriented to, even on a wall. On a miss hit is left as it was.
  Vector3 down = -lookHelper()->up();
  auto h = engine::Physics::Raycast(origin, down, raycastLength, WalkableAreasMask);
  if (!h) return false;
  hit = h->point;
  return true;
}

// Where the gravity centre stands once the moved object's local position is p, worked out as
// the transforms would (nothing moves yet). False for a centre deeper below the moved object,
// which is moved there to be read.
bool SpiderMovementController::gravityCenterAt(const Vector3& p, Vector3& out) const {
  Transform* moved = movedObject();
  Transform* gc = gravityCenter();
  if (gc != moved && gc->parent() != moved) {
    // A centre outside the moved object's hierarchy does not follow it, so its present position is
    // the answer.
    if (!gc->IsChildOf(moved)) {
      out = gc->position();
      return true;
    }
    return false;
  }
  // Builds the matrix the moved object will have; elements 12 to 14 are its translation. With p =
  // (2, 0, 0), no parent, no rotation, a scale of 1 and the centre at local (0, 1, 0), the result
  // is (2, 1, 0).
  engine::Matrix4x4 w = engine::Matrix4x4::TRS(p, moved->localRotation(), moved->localScale());
  if (Transform* parent = moved->parent()) w = parent->localToWorldMatrix() * w;
  out = gc == moved ? Vector3(w.m[12], w.m[13], w.m[14]) : w.MultiplyPoint3x4(gc->localPosition());
  return true;
}

void SpiderMovementController::SnapToGround() {
  Vector3 hit;
  if (groundRay(hit)) movedObject()->setPosition(hit);
}

// Turns each part by the shortest rotation that brings its up onto the normal. The axis found is
// in world space, while the turn is multiplied on the right of the local rotation, so the axis is
// first brought into the part's own space. A part tilted by 30 degrees turns by 30; an aligned one
// by 0.
void SpiderMovementController::AlignBodyUp(const Vector3& normal) {
  for (Transform* part : {upperBody.get(), lowerBody.get()}) {
    if (!part) continue;
    float angle = 0;
    Vector3 axis;
    Quaternion::FromToRotation(part->up(), normal).ToAngleAxis(angle, axis);
    Vector3 local = part->InverseTransformDirection(axis);
    spider_pose::SetLocalRotation(part, part->localRotation() * Quaternion::AngleAxis(angle, local));
  }
}

void SpiderMovementController::AlignUp() {
  AlignBodyUp(lookHelper()->up());
}

// Measured from the rest position and not from the current one, so repeated calls do not add up.
void SpiderMovementController::MoveBody(float upperBodyFactor, float lowerBodyFactor) {
  if (Transform* u = upperBody.get()) u->setLocalPosition(upperRest_ + u->up() * upperBodyFactor);
  if (Transform* l = lowerBody.get()) l->setLocalPosition(lowerRest_ + l->up() * lowerBodyFactor);
}

// Unlike the overload with factors, this sets the local positions outright, without adding the
// rest positions.
void SpiderMovementController::MoveBody(const Vector3& upperBodyOffset,
                                        const Vector3& lowerBodyOffset) {
  if (Transform* u = upperBody.get()) u->setLocalPosition(upperBodyOffset);
  if (Transform* l = lowerBody.get()) l->setLocalPosition(lowerBodyOffset);
}

void SpiderMovementController::notifyPatchChange() {
  OnPatch_Change.Invoke(currentPatch);
}

void SpiderMovementController::orient() {
  LinePath* path = CurrentPath();
  if (!path || !currentPatch) return;
  Vector3 forward = path->GetDirection(*currentPatch);
  Vector3 up = path->GetRealNormal(*currentPatch);
  // A zero direction has no look rotation, so the helper then keeps its old one.
  if (forward.sqrMagnitude() > 0)
    spider_pose::SetLocalRotation(lookHelper(), Quaternion::LookRotation(forward, up));
  // Comes after the helper is turned, because AlignUp takes its up direction.
  if (currentPatch->ForceToAlign) AlignUp();
}

// Returns false when the path has ended, is missing or was rejected. A looping path that passed
// the check never ends here: it wraps, and the second pass places the body at the wrapped
// distance.
bool SpiderMovementController::moveAlongCurve(float distance) {
  LinePath* path = CurrentPath();
  if (!path || pathRejected_) return false;
  for (int pass = 0; pass < 2; ++pass) {
    float u = 0;
    int index = -1;
    LinePatch& q = path->GetPatchFromDistance(distance, u, index);
    patchData.index = index;
    // currentPatch is set before orient runs, which reads it. Listeners hear of the new patch
    // while the body still stands at its last position.
    if (&q != currentPatch) {
      currentPatch = &q;
      patchData.p = &q;
      patchData.path = path;
      OnPatch_Change.Invoke(&q);
    }
    Transform* moved = movedObject();
    if (u >= 0 && u <= 1) {
      Vector3 p = path->GetPoint01(q, u);
      // Called every frame, even at speed 0: this starts the legs, whose hold-ons then give the
      // spider its speed.
      if (isMoving)
        if (SpiderLocomotion* loco = locomotion.get()) loco->Move(p);
      // Must come before the ground ray, whose direction is the look helper's down.
      orient();
      // The body is placed once: on the ground below the path point when it snaps. The ray
      // starts where the gravity centre will stand (the body's own colliders are not walkable
      // ground, so that they have not moved yet changes no hit).
      Vector3 hit, from;
      if (AttachToGround && q.SnapToGround) {
        if (gravityCenterAt(p, from)) {
          if (groundRayFrom(from, hit)) {
            Transform* parent = moved->parent();
            // The hit is a world point, while the position written is local to the parent.
            spider_pose::SetLocalPosition(moved, parent ? parent->InverseTransformPoint(hit) : hit);
          } else {
            spider_pose::SetLocalPosition(moved, p);
          }
        } else {
          // Here the centre cannot be worked out ahead, so the object is moved first and the ray
          // starts from where the centre then is.
          moved->setLocalPosition(p);
          if (groundRay(hit)) moved->setPosition(hit);
        }
      } else {
        spider_pose::SetLocalPosition(moved, p);
      }
      patchData.t = u;
      return true;
    }
    if (path->Loop()) {
      // Once around: the distance taken modulo the path's length.
      const float total = path->TotalDistance();
      // On a path of length 10 a distance of 12.5 becomes 2.5. fmod keeps the sign, so -1 stays -1
      // and the added length makes it 9.
      float wrapped = std::fmod(distance, total);
      if (wrapped < 0) wrapped += total;
      distance = actualDistance = wrapped;
      continue;
    }
    // Past the end of an open path the body stops exactly on the end point: u is clamped to 0 or
    // 1.
    spider_pose::SetLocalPosition(moved, path->GetPointUniform01(std::clamp(u, 0.0f, 1.0f)));
    patchData.t = 1;
    orient();
    return false;
  }
  return true;
}

void SpiderMovementController::bodyAtOffsets() {
  if (Transform* u = upperBody.get()) spider_pose::SetLocalPosition(u, upperOffset_);
  if (Transform* l = lowerBody.get()) spider_pose::SetLocalPosition(l, lowerOffset_);
}

engine::Routine<> SpiderMovementController::idleRoutine() {
  co_await engine::WaitSeconds(IdleTime);
  changeState(State::GoingToPatrolPoint);
}

engine::Routine<> SpiderMovementController::travelRoutine() {
  isMoving = true;
  for (;;) {
    // The end of the path is acted on one frame after it was reached. A missing or rejected path
    // also leads on to Patrolling this way.
    if (!isMoving) {
      changeState(State::Patrolling);
      co_return;
    }
    actualDistance += actualspeed * engine::Time::deltaTime();
    if (!moveAlongCurve(actualDistance)) isMoving = false;
    co_await engine::NextFrame();
  }
}

engine::Routine<> SpiderMovementController::patrolRoutine() {
  isMoving = true;
  for (;;) {
    if (!isMoving) {
      if (SpiderLocomotion* loco = locomotion.get()) loco->Stop();
      co_return;
    }
    actualDistance += actualspeed * engine::Time::deltaTime() * static_cast<float>(pingpong);
    // False on an open path means that one of its ends was reached. With PatrolLoops at 2 and a
    // length of 10, the first end makes loops 1, turns pingpong to -1 and sets the distance to 10;
    // back at the start loops is 2 and the patrol stops. Values of 1 or less stop it at the first
    // end.
    if (!moveAlongCurve(actualDistance)) {
      LinePath* path = CurrentPath();
      if (!path || pathRejected_ || PatrolLoops < 0) {
        isMoving = false;
      } else if (++loops >= PatrolLoops) {
        isMoving = false;
      } else if (!path->Loop()) {
        pingpong = -pingpong;
        actualDistance = pingpong < 0 ? path->TotalDistance() : 0;
      }
    }
    co_await engine::NextFrame();
  }
}

engine::Routine<> SpiderMovementController::surgeObserver() {
  if (Transform* u = upperBody.get()) upperOffset_ = u->localPosition();
  if (Transform* l = lowerBody.get()) lowerOffset_ = l->localPosition();
  for (;;) {
    SpiderLocomotion* loco = locomotion.get();
    // With no foot pushing, a running surge is cut short and the body goes straight back to its
    // offsets. This also keeps actualspeed at 0 while the spider stands.
    if (!loco || !loco->CanMove()) {
      if (surgeRunning_) {
        StopRoutine(surge_);
        surgeRunning_ = false;
      }
      actualspeed = 0;
      bodyAtOffsets();
    } else if (!surgeRunning_) {
      surgeRunning_ = true;
      surge_ = StartRoutine(surgeRoutine());
    }
    co_await engine::NextFrame();
  }
}

// One pass is one surge: the body rises and speeds up for half of W, then sinks and slows for the
// other half. W is the StepWait of the first motor leg. At 0 both halves are skipped and the speed
// stays 0, so it must be positive for the spider to advance.
engine::Routine<> SpiderMovementController::surgeRoutine() {
  for (;;) {
    SpiderLocomotion* loco = locomotion.get();
    if (!loco || !loco->CanMove() || !isMoving) {
      actualspeed = 0;
      bodyAtOffsets();
      co_await engine::NextFrame();
      continue;
    }
    const float W = loco->MotorLegsParams.empty() ? 0 : loco->MotorLegsParams[0].StepWait;
    const float remembered = lastStepTime;
    ++surges_;
    float l = W / 2;
    while (l > 0) {
      l -= engine::Time::deltaTime();
      // l starts at W / 2, so s runs from about 0.5 to 1 and not from 0. With W = 1 and frames of
      // 0.1 s the first l is 0.4, which gives s = 0.6 and 60 percent of Targetspeed.
      float s = 1 - std::clamp(W > 0 ? l / W : 0.0f, 0.0f, 1.0f);
      actualspeed = Targetspeed * s;
      Vector3 up = movedObject()->up();
      float e = Ease(s);
      if (Transform* u = upperBody.get())
        spider_pose::SetLocalPosition(
            u, Vector3::Lerp(upperOffset_, upperOffset_ + up * UpperBodyFactor, e));
      if (Transform* b = lowerBody.get())
        spider_pose::SetLocalPosition(
            b, Vector3::Lerp(lowerOffset_, lowerOffset_ + up * LowerBodyFactor, e));
      co_await engine::NextFrame();
    }
    // If another foot began its hold-on during the rise, the body stays up at full speed for the
    // time between the two: noted at 3.0 and now 3.2, it waits 0.2 s.
    if (lastStepTime > remembered) co_await engine::WaitSeconds(lastStepTime - remembered);
    // Read after the wait, so the descent begins where the body really stands.
    Vector3 upperStart = upperBody ? upperBody->localPosition() : Vector3();
    Vector3 lowerStart = lowerBody ? lowerBody->localPosition() : Vector3();
    l = W / 2;
    while (l > 0) {
      l -= engine::Time::deltaTime();
      float s = 1 - std::clamp(W > 0 ? l / W : 0.0f, 0.0f, 1.0f);
      float e = Ease(s);
      // The speed falls by the eased value, slowly at first, and reaches 0 together with the
      // body's return.
      actualspeed = Targetspeed * (1 - e);
      if (Transform* u = upperBody.get())
        spider_pose::SetLocalPosition(u, Vector3::Lerp(upperStart, upperOffset_, e));
      if (Transform* b = lowerBody.get())
        spider_pose::SetLocalPosition(b, Vector3::Lerp(lowerStart, lowerOffset_, e));
      co_await engine::NextFrame();
    }
    actualspeed = 0;
    bodyAtOffsets();
    // Needed even after the two loops: with W at 0 neither of them waits, and the routine would
    // spin without ever giving up the frame.
    co_await engine::NextFrame();
  }
}

// The running state, such as the distance, the loop count and the current patch, is not
// registered.
void SpiderMovementController::describe(engine::TypeBuilder<SpiderMovementController>& t) {
  using M = SpiderMovementController;
  engine::enum_names<SpiderFSMState>(
      {{"Idle", 0}, {"GoingToPatrolPoint", 1}, {"Patrolling", 2}, {"Dead", 3}});
  t.field("initialState", &M::initialState)
      .field("ObjectToMove", &M::ObjectToMove)
      .field("IdleTime", &M::IdleTime)
      .field("PatrolLoops", &M::PatrolLoops)
      .field("InitialPath", &M::InitialPath)
      .field("PatrolRoute", &M::PatrolRoute)
      .field("locomotion", &M::locomotion)
      .field("Targetspeed", &M::Targetspeed)
      .field("AttachToGround", &M::AttachToGround)
      .field("WalkableAreasMask", &M::WalkableAreasMask)
      .field("raycastLength", &M::raycastLength)
      .field("upperBody", &M::upperBody)
      .field("lowerBody", &M::lowerBody)
      .field("UpperBodyFactor", &M::UpperBodyFactor)
      .field("LowerBodyFactor", &M::LowerBodyFactor)
      .field("MovementLookHelper", &M::MovementLookHelper)
      .field("GravityCenter", &M::GravityCenter)
      .field("OnPatch_Change", &M::OnPatch_Change)
      .method("SetIdleState", &M::SetIdleState)
      .method("SetGoingToPatrolState", &M::SetGoingToPatrolState)
      .method("SetPatrollingState", &M::SetPatrollingState)
      .method("SetDeadState", &M::SetDeadState)
      .method("PauseMovement", &M::PauseMovement)
      .method("ResumeMovement", &M::ResumeMovement);
}
ENGINE_TYPE(SpiderMovementController);
