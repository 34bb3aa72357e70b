#include "meta/cards/btn_cancel_perk_mission.h"

#include "engine/animation/animator.h"
#include "engine/registry/type_builder.h"
#include "missions/runtime/mission.h"

void btnCancelPerkMission::PressCancelPerkmission() {
  if (IMission* s = IMission::Current()) s->StopActivePerkCard();
  if (engine::Animator* a = animator.get()) a->Play(kCancelState);
}

void btnCancelPerkMission::describe(engine::TypeBuilder<btnCancelPerkMission>& t) {
  t.field("animator", &btnCancelPerkMission::animator)
      .method("PressCancelPerkmission", &btnCancelPerkMission::PressCancelPerkmission);
}
ENGINE_TYPE(btnCancelPerkMission);
