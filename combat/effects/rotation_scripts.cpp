/*
 * Turns objects over time, or once at the start, by blending from a stored pose or by adding small
 * steps to the current one. Turns that end keep their own clock, while steady spins keep no state
 * and scale each step by the frame time. Blends compute each pose from a stored start, so a change
 * made by other code during such a turn is overwritten. The random loop restarts itself by a
 * delayed call and the punch runs as a routine.
 */
#include "combat/effects/rotation_scripts.h"

#include <cmath>

#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/math/random.h"
#include "engine/registry/type_builder.h"

using engine::Quaternion;
using engine::Vector3;

namespace {
constexpr float kPi = 3.14159265358979f;
}  // namespace

// --- RotateWithPunch ---

float RotateWithPunch::Punch(float speed, float v) {
  // Starts at 0, since 2^0 cos 0 = 1, then swings about 1 with shrinking peaks. With speed 1, v =
  // 0.157 gives about 1.42 and v = 1 about 0.998, so PunchInto clamps the blend and sets the end
  // rotation itself.
  return 1 - std::pow(2.0f, -8 * speed * v) * std::cos(20 * speed * v);
}

void RotateWithPunch::Start() {
  if (!target) target = transform();
  i = target->localRotation();
  iq = Quaternion::Euler(FinalAngle);
  StartRoutine(&RotateWithPunch::PunchInto);
}

engine::Routine<> RotateWithPunch::PunchInto() {
  float remaining = time;
  // A time of 0 or less skips the loop, and with it the division by time, and goes straight to the
  // end rotation.
  while (remaining > 0) {
    remaining -= engine::Time::deltaTime();
    const float v = 1 - remaining / time;
    if (engine::Transform* t = target.get())
      t->setLocalRotation(Quaternion::Slerp(i, iq, engine::Mathf::Clamp01(Punch(Speed, v))));
    co_await engine::NextFrame();
  }
  if (engine::Transform* t = target.get()) t->setLocalRotation(iq);
}

void RotateWithPunch::describe(engine::TypeBuilder<RotateWithPunch>& t) {
  t.field("FinalAngle", &RotateWithPunch::FinalAngle)
      .field("Speed", &RotateWithPunch::Speed)
      .field("time", &RotateWithPunch::time)
      .field("target", &RotateWithPunch::target);
}
ENGINE_TYPE(RotateWithPunch);

// --- RotateOnStart ---

float RotateOnStart::Punch(float a, float v) {
  if (v == 0 || v == 1) return 0;
  // At 0.075 s the sine is at its first peak and the result is about 0.59 a; beyond 1 s the power
  // is below a thousandth.
  return std::pow(2.0f, -10 * v) * a * std::sin(v * (2 * kPi) / 0.3f);
}

void RotateOnStart::Update() {
  if (countertime >= tiempo) return;
  engine::Transform* t = target ? target.get() : transform();
  if (!t) return;
  const float dt = engine::Time::deltaTime();
  countertime += dt;
  t->setLocalEulerAngles(t->localEulerAngles() + angulo * (Punch(amplitud, countertime) * dt));
}

void RotateOnStart::describe(engine::TypeBuilder<RotateOnStart>& t) {
  t.field("angulo", &RotateOnStart::angulo)
      .field("amplitud", &RotateOnStart::amplitud)
      .field("tiempo", &RotateOnStart::tiempo)
      .field("target", &RotateOnStart::target);
}
ENGINE_TYPE(RotateOnStart);

// --- RotateTo ---

void RotateTo::Start() {
  initialRotation = transform()->localEulerAngles();
}

void RotateTo::Update() {
  // Also keeps a tiempo of 0 away from the division below.
  if (countertime >= tiempo) return;
  countertime += engine::Time::deltaTime();
  float p = countertime / tiempo;
  // Slow at first, fastest at the end: half the time gives 1 - cos(45 degrees), about 0.29 of the
  // turn.
  if (isEaseInOut) p = 1 - std::cos(p * kPi / 2);
  transform()->setLocalEulerAngles(initialRotation + angulo * p);
}

void RotateTo::describe(engine::TypeBuilder<RotateTo>& t) {
  t.field("angulo", &RotateTo::angulo)
      .field("tiempo", &RotateTo::tiempo)
      .field("isEaseInOut", &RotateTo::isEaseInOut);
}
ENGINE_TYPE(RotateTo);

// --- RandomRotateLoop ---

void RandomRotateLoop::Start() {
  initialRotate = transform()->localRotation();
  NewRotation();
}

void RandomRotateLoop::NewRotation() {
  // Starting from the current rotation avoids a jump between turns, while LateUpdate builds the
  // goal on initialRotate, so the random turns do not add up.
  lastRotate = transform()->localRotation();
  const float x = engine::Random::Range(AnguloRotateMin.x, AnguloRotateMax.x);
  const float y = engine::Random::Range(AnguloRotateMin.y, AnguloRotateMax.y);
  const float z = engine::Random::Range(AnguloRotateMin.z, AnguloRotateMax.z);
  TargetRotate = Quaternion::Euler(x, y, z);
  rotationCounter = 0;
  isStopped = false;
}

void RandomRotateLoop::LateUpdate() {
  if (isStopped) return;
  rotationCounter += engine::Time::deltaTime();
  const float v = EaseFunction::EaseValue(_tipoEase, rotationCounter / rotationTime);
  if (v < 1) {
    // An ease may dip below 0; v is under 1 here, so only the lower clamp can act.
    transform()->setLocalRotation(
        Quaternion::Lerp(lastRotate, initialRotate * TargetRotate, engine::Mathf::Clamp01(v)));
    return;
  }
  isStopped = true;
  if (TimeLoop > 0)
    Invoke("NewRotation", TimeLoop + engine::Random::Range(0.0f, TimeLoopRandomOfsset));
}

void RandomRotateLoop::describe(engine::TypeBuilder<RandomRotateLoop>& t) {
  t.field("rotationTime", &RandomRotateLoop::rotationTime)
      .field("_tipoEase", &RandomRotateLoop::_tipoEase)
      .field("AnguloRotateMin", &RandomRotateLoop::AnguloRotateMin)
      .field("AnguloRotateMax", &RandomRotateLoop::AnguloRotateMax)
      .field("TimeLoop", &RandomRotateLoop::TimeLoop)
      .field("TimeLoopRandomOfsset", &RandomRotateLoop::TimeLoopRandomOfsset)
      .method("NewRotation", &RandomRotateLoop::NewRotation);
}
ENGINE_TYPE(RandomRotateLoop);

// --- RandomRotate ---

void RandomRotate::Start() {
  // The int arguments draw whole degrees without the upper bound, so -180 and 180, which are the
  // same pose, are not both drawn.
  transform()->Rotate(Vector3(0, 0, 1), static_cast<float>(engine::Random::Range(-180, 180)));
}

ENGINE_TYPE_PLAIN(RandomRotate);

// --- AutoRotate ---

void AutoRotate::Update() {
  const float dt = engine::Time::deltaTime();
  for (const auto& ref : Traile) {
    engine::Transform* trail = ref.get();
    if (!trail) continue;
    // New offsets every frame, at most 0.5 units per second on each axis: 0.01 units in a frame of
    // 0.02 s.
    const float x = engine::Random::Range(-0.5f, 0.5f);
    const float y = engine::Random::Range(-0.5f, 0.5f);
    trail->Translate(Vector3(x, y, 0) * dt);
  }
  // Turning about Z leaves the Z axis itself in place, so the backward step keeps its direction.
  transform()->Rotate(Vector3(0, 0, zvalue * dt));
  transform()->Translate(Vector3(0, 0, -dt));
}

void AutoRotate::describe(engine::TypeBuilder<AutoRotate>& t) {
  t.field("zvalue", &AutoRotate::zvalue).field("Traile", &AutoRotate::Traile);
}
ENGINE_TYPE(AutoRotate);

// --- RotateIt, imageRotate ---

void RotateIt::Update() {
  transform()->Rotate(Vector3(0, 0, Speed * engine::Time::deltaTime()));
}

void RotateIt::describe(engine::TypeBuilder<RotateIt>& t) {
  t.field("Speed", &RotateIt::Speed);
}
ENGINE_TYPE(RotateIt);

void imageRotate::Update() {
  transform()->Rotate(Vector3(0, 0, zvalue * engine::Time::deltaTime()));
}

void imageRotate::describe(engine::TypeBuilder<imageRotate>& t) {
  t.field("zvalue", &imageRotate::zvalue);
}
ENGINE_TYPE(imageRotate);
