#include "combat/effects/object_animation.h"

#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/registry/type_builder.h"

void ObjectAnimation::StartingAndShow() {
  gameObject()->SetActive(true);
  StopRoutine(move_);
  move_ = StartRoutine(&ObjectAnimation::Move);
}

engine::Routine<> ObjectAnimation::Move() {
  if (!manualTarget) co_return;
  const engine::Vector3 from = transform()->position();
  float elapsed = 0;
  while (elapsed < TimeAniPosition) {
    if (!manualTarget) co_return;
    const float t = engine::Mathf::SmoothStep(0, 1, elapsed / TimeAniPosition);
    transform()->setPosition(engine::Vector3::Lerp(from, manualTarget->position(), t));
    co_await engine::NextFrame();
    elapsed += engine::Time::deltaTime();
  }
  if (manualTarget) transform()->setPosition(manualTarget->position());
}

void ObjectAnimation::describe(engine::TypeBuilder<ObjectAnimation>& t) {
  t.field("TimeAniPosition", &ObjectAnimation::TimeAniPosition)
      .field("manualTarget", &ObjectAnimation::manualTarget);
}
ENGINE_TYPE(ObjectAnimation);
