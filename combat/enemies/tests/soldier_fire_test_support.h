#pragma once
// A soldier facing a player across a small range: the soldier a little behind the origin, its
// muzzle at (0, 1, 0) looking down +Z, the player (a bare player, its own frame step off) at
// (0, 0, 20) in front of a wall whose face stands at z 20, so every aimed bullet hits the wall
// next to the player.

#include <gtest/gtest.h>

#include "combat/enemies/tests/soldier_test_support.h"
#include "combat/player/player_control.h"
#include "engine/physics/collider.h"

namespace coverline::testing {

class SoldierFireTest : public SoldierTest {
 protected:
  static constexpr float kLife = 100;

  void SetUp() override {
    SoldierTest::SetUp();
    MissionTempData::tiempojuego = 10;  // the player takes hits only after 2 s of play
    engine::GameObject* wall = engine::GameObject::Create("wall");
    wall->transform()->setPosition(engine::Vector3(0, 0, 20.5f));
    wall->AddComponent<engine::BoxCollider>()->setSize(engine::Vector3(60, 20, 1));
    engine::GameObject* body = engine::GameObject::Create("Player");
    body->transform()->setPosition(engine::Vector3(0, 0, 20));
    player = body->AddComponent<PlayerControl>();
    Step();
    player->setEnabled(false);
    player->tr = body->transform();
    player->myscenecontroller = mission;
    player->initial_life = player->actual_life = kLife;
    player->istercerapersona = false;
    mission->myplayercontrol = player;
  }

  // A soldier of the template aiming at the player; `change` runs before its set-up.
  EnemyController* Shooter(const std::string& tmpl = "SoldierRifle",
                           void (*change)(EnemyController&) = nullptr) {
    EnemyController* e = Soldier(tmpl, false, engine::Vector3(0, 0, -3));
    if (change) change(*e);
    e->PreStart();
    e->isActivo = true;
    e->isActivoToShooting = true;
    e->objetivoPlayer = player->transform();
    e->muzzle_pos = engine::Vector3(0, 1, 0);
    return e;
  }

  float LifeLost() const { return kLife - player->actual_life; }

  PlayerControl* player = nullptr;
};

}  // namespace coverline::testing
