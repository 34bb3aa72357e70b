/*
 * Runs the charge effect as a coroutine that advances once per frame. Charge starts it only when a
 * charge object is set; the routine then shows the object, counts the time down and hides it.
 * StopCharge cuts this short, and hides the object itself because a stopped routine no longer
 * reaches its own last step.
 */
#include "combat/player/weapon/player_weapon_helper.h"

#include "combat/effects/object_animation.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/registry/type_builder.h"
#include "missions/runtime/timescaling.h"

void PlayerWeaponHelper::Charge(float time) {
  if (!ChargeObject) return;
  StartRoutine(&PlayerWeaponHelper::ChargeRoutine, time);
}

engine::Routine<> PlayerWeaponHelper::ChargeRoutine(float time) {
  ChargeObject->TimeAniPosition = time;
  ChargeObject->StartingAndShow();
  float left = time;
  while (left > 0) {
    co_await engine::NextFrame();
    const float inv = TIMESCALING::_instance ? TIMESCALING::_instance->InvFactorSlowMotion : 1;
    left -= engine::Time::deltaTime() * inv;
  }
  // Frames pass during the waits, so the reference is tested again after them before it is used.
  if (!ChargeObject) co_return;
  if (ChargeObject->manualTarget)
    ChargeObject->manualTarget->setLocalPosition(engine::Vector3(0, 0, 0));
  co_await engine::NextFrame();
  if (ChargeObject) ChargeObject->gameObject()->SetActive(false);
}

void PlayerWeaponHelper::StopCharge() {
  StopAllRoutines();
  if (ChargeObject) ChargeObject->gameObject()->SetActive(false);
}

void PlayerWeaponHelper::describe(engine::TypeBuilder<PlayerWeaponHelper>& t) {
  t.field("ChargeObject", &PlayerWeaponHelper::ChargeObject);
}
ENGINE_TYPE(PlayerWeaponHelper);
