// The fire half of the soldiers' test level, through the engine's frames: soldiers start shooting
// by name, their bursts reach the player standing at PlayerStart and lower its health, a sniper
// shows its line first, and the turret cover's gunner hurts through the level's turret only once
// it has spun up.

#include <string>

#include <gtest/gtest.h>

#include "combat/enemies/cobertura_enemy.h"
#include "combat/enemies/enemy_controller.h"
#include "combat/enemies/tests/test_level_player.h"
#include "combat/player/player_control.h"
#include "combat/player/torreta_controller.h"
#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/scene/project.h"
#include "engine/scene/scene_manager.h"
#include "missions/runtime/mission_temp_data.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::Vector3;

class SoldierFireLevelTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    MissionTempData::resetValues();
    MissionTempData::tiempojuego = 10;
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("test_level"));
    Step();
    // The player stands at PlayerStart with its hit volume; its own frame step is off.
    player = coverline::testing::TestLevelPlayer([this] { Step(); });
    ASSERT_NE(player, nullptr);
  }

  static EnemyController* Named(const std::string& name) {
    for (EnemyController* e : engine::FindObjectsOfType<EnemyController>(true))
      if (e->gameObject()->name() == name) return e;
    return nullptr;
  }
  static engine::Transform* Point(const std::string& name) {
    engine::GameObject* go = engine::GameObject::Find("CoberturasEnemies/" + name);
    return go ? go->transform() : nullptr;
  }

  // The soldier out of the pool, set up, standing at a point of the level that sees the player,
  // in its aiming pose, and starting to shoot as the awareness starts it: the turret of its
  // cover first when it has one, then the first burst by name.
  EnemyController* Stand(const std::string& soldier, const std::string& point,
                         CoberturaEnemy* cover = nullptr) {
    EnemyController* e = Named(soldier);
    engine::Transform* at = Point(point);
    if (!e || !at) return nullptr;
    e->transform()->SetParent(nullptr, true);
    e->PreStart();
    e->transform()->SetPositionAndRotation(at->position(), at->rotation());
    e->myplayercontrol = player;
    e->objetivoPlayer = player->transform();
    e->cover_Actual = cover;
    e->isActivo = true;
    e->isActivoToShooting = true;
    e->probabilidad_damageToPlayer = 0.5f;
    e->gameObject()->SetActive(true);
    e->ActivateColliders(false);
    e->anim->Play("Base Layer.Rifle_Idle");
    e->takeTorreta();
    e->Invoke("Shooting", 0.5f);
    return e;
  }

  PlayerControl* player = nullptr;
};

TEST_F(SoldierFireLevelTest, SoldiersBurstsReachThePlayerAndLowerItsHealth) {
  EnemyController* rifle = Stand("act_guard", "fire_stand");
  EnemyController* sniper = Stand("fire_sniper", "fire_sniper_stand");
  ASSERT_NE(rifle, nullptr);
  ASSERT_NE(sniper, nullptr);
  ASSERT_TRUE(sniper->laser_line_obj);
  RunFor(0.6);
  EXPECT_TRUE(rifle->isShooting);
  EXPECT_FALSE(sniper->isShooting) << "the sniper's line shows first";
  EXPECT_TRUE(sniper->laser_line_obj->activeSelf());
  int rifleHits = 0, sniperHits = 0;
  rifle->PlayerDamagedCallback = [&rifleHits] { ++rifleHits; };
  sniper->PlayerDamagedCallback = [&sniperHits] { ++sniperHits; };
  RunFor(12);
  EXPECT_GT(rifleHits, 3);
  EXPECT_GT(sniperHits, 0);
  EXPECT_FLOAT_EQ(500 - player->actual_life, 10.0f * static_cast<float>(rifleHits + sniperHits));
  EXPECT_EQ(player->lastOrigenDamage, PlayerControl::origenDamage::enemigo);
  EXPECT_LT(rifle->poolBalas.size(), EnemyController::kBulletPoolSize) << "lines flew";
  EXPECT_TRUE(LogLines(engine::LogLevel::Error).empty());
}

// The test fires the gunner's bullets every frame itself, so that the spin-up is measured from
// the first burst on. The turret's wall is low enough for a seated gunner's muzzle to clear it.
TEST_F(SoldierFireLevelTest, TheTurretCoversGunnerHurtsThroughTheTurretOnlyOnceItSpins) {
  engine::GameObject* coverGo = engine::GameObject::Find("CoberturasEnemies/cover_turret");
  ASSERT_NE(coverGo, nullptr);
  EnemyController* gunner =
      Stand("act_guard", "fire_stand", coverGo->GetComponent<CoberturaEnemy>());
  ASSERT_NE(gunner, nullptr);
  TorretaController* turret = gunner->mytorreta.get();
  ASSERT_NE(turret, nullptr);
  EXPECT_EQ(turret->gameObject()->name(), "fire_turret");
  EXPECT_EQ(turret->myenemyasociado.get(), gunner);
  EXPECT_FALSE(gunner->weapon_object->activeSelf());
  gunner->probabilidad_damageToPlayer = 1;
  turret->Weapon.WeaponParams().setDamage(4);
  auto fire = [&](double seconds) {
    const double end = engine::Time::time() + seconds;
    while (engine::Time::time() < end) {
      if (gunner->isShooting) gunner->bulletshooting();
      Step();
    }
  };
  fire(0.7);
  ASSERT_TRUE(gunner->isShooting);
  EXPECT_LT(turret->actualSpeedRotating, 0.5f);
  EXPECT_FLOAT_EQ(player->actual_life, 500) << "slow barrels never hurt";
  fire(1.5);
  EXPECT_GT(turret->actualSpeedRotating, 0.95f);
  EXPECT_LT(player->actual_life, 500);
  EXPECT_EQ(player->lastOrigenDamage, PlayerControl::origenDamage::torreta);
  EXPECT_EQ(gunner->poolBalas.size(), EnemyController::kBulletPoolSize)
      << "a gunner's lines are the turret's";
}

}  // namespace
