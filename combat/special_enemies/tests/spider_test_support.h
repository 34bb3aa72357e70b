#pragma once
// A spider robot built in code for the spider's tests: body, movement controller, turret with two
// barrels and its railgun charge point, on a mission controller with its player
// (ControllerTest). The patch it stands on is the fixture's `patch`.

#include <string>

#include "combat/player/player_control.h"
#include "combat/special_enemies/spider_controller.h"
#include "combat/special_enemies/spiders/line_path.h"
#include "combat/special_enemies/spiders/spider_aim.h"
#include "combat/special_enemies/spiders/spider_movement_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "missions/runtime/mission_temp_data.h"
#include "missions/runtime/tests/mission_scene.h"

namespace coverline::testing {

class SpiderTest : public ControllerTest {
 protected:
  void SetUp() override {
    ControllerTest::SetUp();
    Step();  // the player's start
    player->tr = player->transform();
    player->initial_life = player->actual_life = 1000;
    player->isAiming = true;             // out of cover: hits reach its life
    MissionTempData::tiempojuego = 100;  // past the first seconds, when the player is spared
  }

  static engine::Transform* Child(const std::string& name, engine::Transform* parent,
                                  const engine::Vector3& p) {
    engine::Transform* t = engine::GameObject::Create(name)->transform();
    t->SetParent(parent, false);
    t->setLocalPosition(p);
    return t;
  }

  // An active spider at `at`, facing +Z, alert on, on the fixture's patch; it starts on the
  // first Step().
  SpiderController* BuildSpider(const engine::Vector3& at = engine::Vector3(0, 0, 10),
                                const std::string& name = "spider") {
    engine::GameObject* root = engine::GameObject::Create(name);
    root->transform()->setPosition(at);
    auto* movement = root->AddComponent<SpiderMovementController>();
    movement->initialState = SpiderMovementController::SpiderFSMState::Patrolling;
    engine::Transform* turret = Child("turret", root->transform(), engine::Vector3(0, 1, 0));
    auto* aim = turret->gameObject()->AddComponent<SpiderAim>();
    aim->canon1 = Child("barrel1", turret, engine::Vector3(0.3f, 0, 0.5f));
    aim->canon2 = Child("barrel2", turret, engine::Vector3(-0.3f, 0, 0.5f));
    aim->spawnFire_canon1 =
        Child("flash1", aim->canon1.get(), engine::Vector3(0, 0, 0.5f))->gameObject();
    aim->spawnFire_canon2 =
        Child("flash2", aim->canon2.get(), engine::Vector3(0, 0, 0.5f))->gameObject();
    aim->RailgunSpawn = Child("charge", turret, engine::Vector3(0, 0.3f, 0.5f));
    aim->RailgunSpawn->gameObject()->SetActive(false);
    aim->RailGunAnimTime = 1;
    // No ground here: the wreck floats where it falls over.
    root->AddComponent<engine::Rigidbody>()->useGravity = false;
    auto* s = root->AddComponent<SpiderController>();
    s->Movement = movement;
    s->Aim = aim;
    s->myscenecontroller = controller;
    s->myplayercontroller = player;
    s->IsActivo = true;
    s->PausedOnIntro = false;
    s->damage_global = 100;
    s->SetInitialHealth(100);
    s->EnableAlert(true);
    movement->currentPatch = &patch;
    controller->map_spiders.emplace_back(s);
    return s;
  }

  float Lost() const { return 1000 - player->actual_life; }
  int Deaths() const { return controller->EnemiesDiedCounter_enMisionActual; }

  LinePatch patch;
};

}  // namespace coverline::testing
