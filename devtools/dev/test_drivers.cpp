/*
 * Each driver feeds one component from its scene references and leaves the real work to that
 * component. The leg solver, single leg, locomotion and curve drivers act every frame in Update,
 * whereas the aim and leg animator drivers start endless routines in Start and pace them with
 * timed waits. TestAnalyticIK and TestBezier also keep state taken in Start, which their Update
 * relies on.
 */
#include "devtools/dev/test_drivers.h"

#include "combat/special_enemies/spiders/spider_aim.h"
#include "combat/special_enemies/spiders/spider_leg_animator.h"
#include "combat/special_enemies/spiders/spider_locomotion.h"
#include "core/bezier.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "engine/registry/type_builder.h"

using namespace engine;

// ---- TestAnalyticIK ----

namespace {
constexpr float kDegreesToRadians = 0.017453292f;

// Negating the scale twice restores it exactly, so the same call both applies and undoes the
// mirroring.
void FlipX(Transform* t) {
  Vector3 s = t->localScale();
  s.x = -s.x;
  t->setLocalScale(s);
}

void Rest(Transform* bone, Transform* display, const Quaternion& rest) {
  bone->setLocalRotation(rest);
  if (display) display->setLocalRotation(rest);
}

void Copy(const Transform* bone, Transform* display) {
  if (display) display->setLocalRotation(bone->localRotation());
}
}  // namespace

// The rest pose has to be read before the first Update, because Solve overwrites these rotations
// every frame.
void TestAnalyticIK::Start() {
  if (hip) restHip_ = hip->localRotation();
  if (pelvis) restPelvis_ = pelvis->localRotation();
  if (knee) restKnee_ = knee->localRotation();
}

void TestAnalyticIK::Update() {
  if (!target || !spine || !hip || !pelvis || !knee || !ankle) return;
  // The solver takes radians, so 90 degrees becomes about 1.5708. Converting every frame lets a
  // changed `minKneeAngle` take effect while the scene runs.
  ik_.KneeMinAngleConstraint = minKneeAngle * kDegreesToRadians;
  Transform* self = transform();
  Vector3 goal = target->position();
  if (isMirrored) {
    // The same point of this object's space, seen with its X axis flipped.
    const Vector3 local = self->InverseTransformPoint(goal);
    // `local` must be taken before the flip and turned back into world space after it. With this
    // object unrotated at the origin and at unit scale, a goal of (2, 1, 0) becomes (-2, 1, 0).
    // The scale stays flipped while Solve runs, so nothing may return before the second flip.
    FlipX(self);
    goal = self->TransformPoint(local);
  }
  Solve(goal);
  if (isMirrored) FlipX(self);
}

void TestAnalyticIK::Solve(const Vector3& goal) {
  // Starting from the rest pose makes the result depend on the goal alone. Without it each frame
  // would build on the pose the last one left.
  Rest(hip.get(), modelHip.get(), restHip_);
  Rest(pelvis.get(), modelPelvis.get(), restPelvis_);
  Rest(knee.get(), modelKnee.get(), restKnee_);
  ik_.Solve(spine.get(), hip.get(), pelvis.get(), knee.get(), ankle.get(), goal);
  Copy(hip.get(), modelHip.get());
  Copy(pelvis.get(), modelPelvis.get());
  // The knee turns in its own plane until the ankle points at the solver's ankle.
  Vector3 to = knee->InverseTransformPoint(ik_.finalEffectorSol);
  // Dropping z keeps the aim direction in the knee's local XY plane. If almost nothing remains (a
  // length of 1e-6 or less), there is no direction to turn to and the knee stays at rest.
  to.z = 0;
  if (to.sqrMagnitude() > 1e-12f)
    knee->setLocalRotation(knee->localRotation() *
                           IK1SpiderAnalytic::ShortestTurn(ankle->localPosition(), to));
  // Copied last, because the knee gets its final rotation only after the hip and pelvis are
  // solved.
  Copy(knee.get(), modelKnee.get());
}

void TestAnalyticIK::describe(TypeBuilder<TestAnalyticIK>& t) {
  using T = TestAnalyticIK;
  t.field("minKneeAngle", &T::minKneeAngle)
      .field("maxHipAngle", &T::maxHipAngle)
      .field("updateSolutionInterval", &T::updateSolutionInterval)
      .field("spine", &T::spine)
      .field("hip", &T::hip)
      .field("pelvis", &T::pelvis)
      .field("knee", &T::knee)
      .field("ankle", &T::ankle)
      .field("modelHip", &T::modelHip)
      .field("modelPelvis", &T::modelPelvis)
      .field("modelKnee", &T::modelKnee)
      .field("modelAnkle", &T::modelAnkle)
      .field("target", &T::target)
      .field("isMirrored", &T::isMirrored);
}
ENGINE_TYPE(TestAnalyticIK);

// ---- SpiderIKTest ----

void SpiderIKTest::Update() {
  if (leg && target) leg->SolveIK(target->position());
}

void SpiderIKTest::describe(TypeBuilder<SpiderIKTest>& t) {
  t.field("leg", &SpiderIKTest::leg).field("target", &SpiderIKTest::target);
}
ENGINE_TYPE(SpiderIKTest);

// ---- SpiderAimTest ----

void SpiderAimTest::Start() {
  // The loops share `Aim` but do not wait for each other. Their cycles last about 7 s and 3 s, so
  // aiming and spinning overlap differently from one round to the next.
  StartRoutine(&SpiderAimTest::AimLoop);
  StartRoutine(&SpiderAimTest::CanonsLoop);
}

Routine<> SpiderAimTest::AimLoop() {
  while (true) {
    if (Aim) Aim->AimTo(target.get());
    co_await WaitSeconds(5.0f);
    if (Aim) Aim->StopAim(true);
    co_await WaitSeconds(2.0f);
  }
}

Routine<> SpiderAimTest::CanonsLoop() {
  while (true) {
    if (Aim) Aim->StartRotatingCanons();
    co_await WaitSeconds(2.0f);
    if (Aim) Aim->StopRotatingCanons();
    co_await WaitSeconds(1.0f);
  }
}

void SpiderAimTest::describe(TypeBuilder<SpiderAimTest>& t) {
  t.field("AimFrequency", &SpiderAimTest::AimFrequency)
      .field("target", &SpiderAimTest::target)
      .field("Aim", &SpiderAimTest::Aim);
}
ENGINE_TYPE(SpiderAimTest);

// ---- SpiderLegAnimatorTest ----

void SpiderLegAnimatorTest::Start() {
  StartRoutine(&SpiderLegAnimatorTest::Loop);
}

// Without a target the animations are played toward the world's forward axis.
Vector3 SpiderLegAnimatorTest::Direction() const {
  return Target ? Target->forward() : Vector3::forward();
}

// A missing animator counts as not transitioning, so the waits in Loop end at once.
bool SpiderLegAnimatorTest::Transitioning() const {
  return AnimatorToTest &&
         AnimatorToTest->CurrentTransition() != SpiderLegAnimator::AnimationStatesTransitions::NONE;
}

Routine<> SpiderLegAnimatorTest::Loop() {
  // The random delay keeps several legs in one scene from moving in step.
  co_await WaitSeconds(Random::Range(0.0f, 1.0f));
  while (true) {
    co_await WaitSeconds(WaitBetweenAnims);
    if (AnimatorToTest) AnimatorToTest->PlayScoopAnimation(Direction());
    while (Transitioning()) co_await NextFrame();
    co_await WaitSeconds(WaitBetweenAnims);
    // Only the fixed pause separates the half step from the full step; its transition is not
    // waited for.
    if (AnimatorToTest) AnimatorToTest->PlayStep1Animation(Direction());
    co_await WaitSeconds(WaitBetweenAnims);
    if (AnimatorToTest) AnimatorToTest->PlayStepAnimation(Direction());
    while (Transitioning()) co_await NextFrame();
  }
}

void SpiderLegAnimatorTest::describe(TypeBuilder<SpiderLegAnimatorTest>& t) {
  t.field("AnimatorToTest", &SpiderLegAnimatorTest::AnimatorToTest)
      .field("Target", &SpiderLegAnimatorTest::Target)
      .field("WaitBetweenAnims", &SpiderLegAnimatorTest::WaitBetweenAnims);
}
ENGINE_TYPE(SpiderLegAnimatorTest);

// ---- SpiderLocomotionTest ----

void SpiderLocomotionTest::Update() {
  if (!locomotion) return;
  if (Move)
    locomotion->Move(Vector3::zero());
  else
    locomotion->Stop();
}

void SpiderLocomotionTest::describe(TypeBuilder<SpiderLocomotionTest>& t) {
  t.field("locomotion", &SpiderLocomotionTest::locomotion)
      .field("Move", &SpiderLocomotionTest::Move);
}
ENGINE_TYPE(SpiderLocomotionTest);

// ---- TestBezier ----

void TestBezier::Start() {
  std::vector<Transform*> waypoints;
  // Empty entries are dropped, and the first and last waypoints left become the ends of the curve.
  // If none are left, `curve_` stays empty and Update does nothing.
  for (const Ref<Transform>& w : camino)
    if (w) waypoints.push_back(w.get());
  if (waypoints.empty()) return;
  curve_ = Bezier::GetBezierCurve(waypoints.front(), waypoints, waypoints.back(), true);
  // Also fills `length_`, which the lap time below needs: a length of 12 at speed 2 gives 6 s.
  // With a zero or negative speed or length, `totaltime` keeps its earlier value and the division
  // in Update still has a divisor.
  times_ = Bezier::CalculateNormalizedTimes(curve_, length_);
  if (Speed > 0 && length_ > 0) totaltime = length_ / Speed;
  parentStart_ = objpadre ? objpadre->position() : Vector3::zero();
  if (obj && objpadre) obj->SetParent(objpadre.get(), true);
  followed_ = target_ = curve_.empty() ? Vector3::zero() : curve_.front();
}

void TestBezier::Update() {
  if (curve_.empty() || !obj) return;
  elapsed_ += Time::deltaTime();
  target_ = Bezier::GetPositionInternal(curve_, times_, elapsed_ / totaltime);
  // At 60 frames a second this closes about 5% of the gap each frame, so the object trails the
  // curve point and rounds off its path.
  followed_ = Vector3::Lerp(followed_, target_, 3.0f * Time::deltaTime());
  // The offset is from where the parent stood at the start. With a parent at (10, 0, 0), a
  // followed point of (12, 0, 0) gives a local position of (2, 0, 0), and a parent that moves
  // later carries the whole path along.
  obj->setLocalPosition(followed_ - parentStart_);
  // The time past the end of the lap is dropped, not carried into the next one.
  if (elapsed_ / totaltime >= 1.0f) elapsed_ = 0.0f;
}

void TestBezier::describe(TypeBuilder<TestBezier>& t) {
  // `totaltime` is not registered, since Start derives it from the curve's length and `Speed`.
  t.field("camino", &TestBezier::camino)
      .field("obj", &TestBezier::obj)
      .field("objpadre", &TestBezier::objpadre)
      .field("Speed", &TestBezier::Speed);
}
ENGINE_TYPE(TestBezier);
