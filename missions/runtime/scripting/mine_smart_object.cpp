/*
 * Arms a mine once the player is seen firing after an arrival, and hides it in missions its cover
 * point is not meant for. Start launches the mission check as one routine, and Arrive launches
 * another that waits for the shot. The two meet in the availability flag: each clears it when its
 * work is done, and Arrive does nothing while it is cleared.
 */
#include "missions/runtime/scripting/mine_smart_object.h"

#include "combat/effects/grenade_controller.h"
#include "combat/effects/noise_motion.h"
#include "combat/effects/object_animation.h"
#include "combat/player/player_control.h"
#include "combat/player/spawn_player_values.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/registry/type_builder.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/definitions/mission_config_data.h"
#include "missions/runtime/scene_controller.h"

void MineSmartObject::Start() {
  StartRoutine(&MineSmartObject::HideOutsideItsMission);
}

// A cover point shown for one mission only keeps its mine out of the others: checked once the
// mission is being played, against the loaded mission.
engine::Routine<> MineSmartObject::HideOutsideItsMission() {
  co_await engine::WaitUntil([] {
    const SceneController* mission = SceneController::_instance;
    return mission && mission->isplayingmision;
  });
  const SpawnPlayerValues* cover = GetComponent<SpawnPlayerValues>();
  const MissionConfigData* config = MLoadMission::missionconfigData.get();
  GrenadeController* mine = Mine.get();
  // A matching id, or any missing piece, leaves both the mine and the availability as they are.
  if (!cover || !config || cover->TagToShowOnScene == config->missionstring || !mine) co_return;
  // A mine at the scene root has no parent, so its own object is hidden instead.
  engine::Transform* parent = mine->transform()->parent();
  (parent ? parent->gameObject() : mine->gameObject())->SetActive(false);
  setIsAvailable(false);
}

void MineSmartObject::Arrive(engine::GameObject* arriving) {
  // waiting_ allows one wait at a time; without it, two arrivals before the shot would arm the
  // mine twice.
  if (!IsAvailable() || waiting_ || !arriving) return;
  const SceneController* mission = SceneController::_instance;
  // The player watched is the mission's, whoever arrived.
  PlayerControl* player = mission ? mission->myplayercontrol.get() : nullptr;
  if (!player) return;
  waiting_ = true;
  StartRoutine(&MineSmartObject::ArmWhenThePlayerFires, engine::Ref<PlayerControl>(player));
}

engine::Routine<> MineSmartObject::ArmWhenThePlayerFires(engine::Ref<PlayerControl> player) {
  // The wait also ends when the player is gone, and then nothing is armed.
  co_await engine::WaitUntil([player] { return !player || player->isfiring; });
  if (!player) co_return;
  // With a delay of 0 or less the mine is armed as soon as the firing is noticed.
  if (ActivationDelay > 0) co_await engine::WaitSeconds(ActivationDelay);
  if (GrenadeController* mine = Mine.get()) {
    mine->Activation();
    engine::GameObject* go = mine->gameObject();
    if (auto* appear = go->GetComponent<ObjectAnimation>()) appear->StartingAndShow();
    if (auto* hover = go->GetComponent<flyperlin>()) hover->ActivateOn();
  }
  // Reached even when no mine is set, so the shot uses this object up either way.
  setIsAvailable(false);
  waiting_ = false;
}

void MineSmartObject::describe(engine::TypeBuilder<MineSmartObject>& t) {
  t.base<SmartObject>()
      .field("Mine", &MineSmartObject::Mine)
      .field("ActivationDelay", &MineSmartObject::ActivationDelay);
}
ENGINE_TYPE(MineSmartObject);
