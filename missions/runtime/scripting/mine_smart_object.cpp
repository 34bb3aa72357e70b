#include "missions/runtime/scripting/mine_smart_object.h"

#include "combat/effects/grenade_controller.h"
#include "combat/effects/object_animation.h"
#include "combat/player/player_control.h"
#include "combat/player/spawn_player_values.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/registry/type_builder.h"
#include "missions/runtime/scene_controller.h"

void MineSmartObject::Start() {
  // A cover point shown for one mission only keeps its mine out of the others.
  const SpawnPlayerValues* cover = gameObject()->GetComponentInParent<SpawnPlayerValues>();
  const SceneController* mission = SceneController::_instance;
  if (!cover || !mission || cover->TagToShowOnScene.empty() ||
      cover->TagToShowOnScene == mission->mission_name)
    return;
  setIsAvailable(false);
  if (GrenadeController* mine = Mine.get()) {
    engine::Transform* parent = mine->transform()->parent();
    (parent ? parent->gameObject() : mine->gameObject())->SetActive(false);
  }
}

void MineSmartObject::Arrive(engine::GameObject* arriving) {
  if (!IsAvailable() || waiting_ || !arriving) return;
  auto* player = arriving->GetComponent<PlayerControl>();
  if (!player) return;
  owner = arriving;
  waiting_ = true;
  StartRoutine(&MineSmartObject::ArmWhenThePlayerFires, engine::Ref<PlayerControl>(player));
}

engine::Routine<> MineSmartObject::ArmWhenThePlayerFires(engine::Ref<PlayerControl> player) {
  co_await engine::WaitUntil([player] { return !player || player->isfiring; });
  if (!player) co_return;
  if (ActivationDelay > 0) co_await engine::WaitSeconds(ActivationDelay);
  if (GrenadeController* mine = Mine.get()) {
    mine->Activation();
    engine::GameObject* go = mine->gameObject();
    if (auto* appear = go->GetComponent<ObjectAnimation>()) appear->StartingAndShow();
    if (go->GetComponent("flyperlin")) go->SendMessage("ActivateOn");
  }
  setIsAvailable(false);
  waiting_ = false;
}

void MineSmartObject::describe(engine::TypeBuilder<MineSmartObject>& t) {
  t.base<SmartObject>()
      .field("Mine", &MineSmartObject::Mine)
      .field("ActivationDelay", &MineSmartObject::ActivationDelay);
}
ENGINE_TYPE(MineSmartObject);
