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

Vector3 SpiderLegAnimatorTest::Direction() const {
  return Target ? Target->forward() : Vector3::forward();
}

bool SpiderLegAnimatorTest::Transitioning() const {
  return AnimatorToTest &&
         AnimatorToTest->CurrentTransition() != SpiderLegAnimator::AnimationStatesTransitions::NONE;
}

Routine<> SpiderLegAnimatorTest::Loop() {
  co_await WaitSeconds(Random::Range(0.0f, 1.0f));
  while (true) {
    co_await WaitSeconds(WaitBetweenAnims);
    if (AnimatorToTest) AnimatorToTest->PlayScoopAnimation(Direction());
    while (Transitioning()) co_await NextFrame();
    co_await WaitSeconds(WaitBetweenAnims);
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
  for (const Ref<Transform>& w : camino)
    if (w) waypoints.push_back(w.get());
  if (waypoints.empty()) return;
  curve_ = Bezier::GetBezierCurve(waypoints.front(), waypoints, waypoints.back(), true);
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
  followed_ = Vector3::Lerp(followed_, target_, 3.0f * Time::deltaTime());
  obj->setLocalPosition(followed_ - parentStart_);
  if (elapsed_ / totaltime >= 1.0f) elapsed_ = 0.0f;
}

void TestBezier::describe(TypeBuilder<TestBezier>& t) {
  t.field("camino", &TestBezier::camino)
      .field("obj", &TestBezier::obj)
      .field("objpadre", &TestBezier::objpadre)
      .field("Speed", &TestBezier::Speed);
}
ENGINE_TYPE(TestBezier);
