/*
 * Plays a one-off dip: Start launches a routine that waits, then each frame turns the time left
 * into a sine offset for the local position, and finally restores the position read after the
 * wait.
 */
#include "combat/effects/missile_trajectory.h"

#include <cmath>
#include <numbers>

#include "core/ease_function.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/registry/type_builder.h"

void MissileTrajectory::Start() {
  StartRoutine(Dip());
}

float MissileTrajectory::Displacement(float arc, float length, float left) {
  constexpr float kPi = std::numbers::pi_v<float>;
  const float j = EaseFunction::EaseValue(EaseFunction::tipoEase::easeOutCubic, 1 - left / length);
  // At j = 0.5 the angle is 1.5 pi and the result is -arc, the deepest point.
  const float angle = kPi + (2 * kPi - kPi) * j;
  return arc * std::sin(angle);
}

engine::Routine<> MissileTrajectory::Dip() {
  co_await engine::WaitSeconds(Delay);
  engine::Transform* body = transform();
  const engine::Vector3 start = body->localPosition();
  float left = Length;
  // A Length of zero skips the loop, so Displacement never divides by zero.
  while (left > 0) {
    body->setLocalPosition(body->up() * Displacement(Arc, Length, left));
    left -= engine::Time::deltaTime();
    co_await engine::NextFrame();
  }
  body->setLocalPosition(start);
}

void MissileTrajectory::describe(engine::TypeBuilder<MissileTrajectory>& t) {
  t.field("Arc", &MissileTrajectory::Arc)
      .field("Delay", &MissileTrajectory::Delay)
      .field("Length", &MissileTrajectory::Length);
}
ENGINE_TYPE(MissileTrajectory);
