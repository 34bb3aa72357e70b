/*
 * Passes a button press on to the current mission as a stop of its perk card, then switches on the
 * animation object.
 */
#include "meta/cards/btn_cancel_perk_mission.h"

#include "engine/core/game_object.h"
#include "engine/registry/type_builder.h"
#include "missions/runtime/mission.h"

void btnCancelPerkMission::PressCancelPerkmission() {
  IMission* mission = IMission::Current();
  // Without a current mission the animation is left alone too.
  if (!mission) return;
  mission->StopActivePerkCard();
  if (engine::GameObject* animation = animationcancel.get()) animation->SetActive(true);
}

void btnCancelPerkMission::describe(engine::TypeBuilder<btnCancelPerkMission>& t) {
  t.field("animationcancel", &btnCancelPerkMission::animationcancel)
      .method("PressCancelPerkmission", &btnCancelPerkMission::PressCancelPerkmission);
}
ENGINE_TYPE(btnCancelPerkMission);
