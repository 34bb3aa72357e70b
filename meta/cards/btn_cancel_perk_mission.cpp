#include "meta/cards/btn_cancel_perk_mission.h"

#include "engine/animation/animator.h"
#include "engine/registry/type_builder.h"
#include "missions/runtime/scene_controller.h"

void btnCancelPerkMission::PressCancelPerkmission() {
  if (SceneController* s = SceneController::_instance) s->StopActivePerkCard();
  if (engine::Animator* a = animator.get()) a->Play(kCancelState);
}

void btnCancelPerkMission::describe(engine::TypeBuilder<btnCancelPerkMission>& t) {
  t.field("animator", &btnCancelPerkMission::animator)
      .method("PressCancelPerkmission", &btnCancelPerkMission::PressCancelPerkmission);
}
ENGINE_TYPE(btnCancelPerkMission);
