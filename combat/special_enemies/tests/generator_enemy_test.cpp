// The dock yard's power generator in the final chapter 2 mission: built from its record, shown
// on its anchor in the player's view from the start but immune, activated with its wave, hurt
// through the player's hit application (its casing flashes, its panel shows the health left),
// and destroyed as one of its wave's kills, leaving its wreck.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "combat/player/player_control.h"
#include "combat/player/spawn_player_values.h"
#include "combat/player/weapon/weapon_shoot_result.h"
#include "combat/special_enemies/canvas_enemy.h"
#include "combat/special_enemies/custom_enemy.h"
#include "combat/special_enemies/generator_enemy.h"
#include "core/centinelas.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "missions/definitions/level_cache.h"
#include "missions/runtime/scene_controller.h"
#include "tests/support/engine_fixture.h"

namespace {

class DockGeneratorTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Centinelas::mission_load = "mission2_3";
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("chapter2"));
    RunFor(1.0);
    mission = SceneController::_instance;
    ASSERT_NE(mission, nullptr);
    player = mission->myplayercontrol.get();
    ASSERT_NE(player, nullptr);
    mission->Start_Mission();
    RunFor(0.5);
    ASSERT_EQ(mission->map_custom_enemies.size(), 1u);
    engine::GameObject* go = engine::GameObject::Find("CustomEnemy1_1_0");
    ASSERT_NE(go, nullptr);
    bridge = go->GetComponent<CustomEnemy>();
    generator = go->GetComponent<GeneratorEnemy>();
    ASSERT_NE(bridge, nullptr);
    ASSERT_NE(generator, nullptr);
    EXPECT_TRUE(LogLines(engine::LogLevel::Error).empty());
  }
  void TearDown() override {
    Centinelas::mission_load.clear();
    EngineTest::TearDown();
  }
  // Whether a point 1 above `point` is inside the cover's yaw and pitch limits, seen from the
  // cover's camera root at eye height.
  static bool InView(const SpawnPlayerValues& cover, const engine::Vector3& point) {
    const engine::Transform* t = cover.transform();
    const engine::Vector3 eye = t->position() +
                                t->TransformDirection(cover.defaultOffsetCameraRoot) +
                                engine::Vector3(0, 1.5f, 0);
    const engine::Vector3 d = point + engine::Vector3(0, 1, 0) - eye;
    constexpr float kDegrees = 57.29578f;
    float yaw = std::atan2(d.x, d.z) * kDegrees - t->eulerAngles().y;
    while (yaw > 180) yaw -= 360;
    while (yaw < -180) yaw += 360;
    const float pitch = -std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * kDegrees;
    return yaw >= cover.yaw_min && yaw <= cover.yaw_max && pitch >= cover.pitch_min &&
           pitch <= cover.pitch_max;
  }
  // A shot's record on the generator's casing, landed through the player's hit application.
  void Shoot(float damage) {
    engine::Transform* casing = generator->casing.get()->transform();
    WeaponShootResult shot;
    HitData r;
    r.Type = HitData::HitType::CUSTOM_ENEMY;
    r.DamageToApply = damage;
    r.customenemy = bridge;
    r.hit.transform = casing;
    r.hit.collider = bridge->GetComponent<engine::Collider>();
    r.hit.point = casing->position() + engine::Vector3(0, 1, 0);
    r.hit.normal = {0, 0, -1};
    shot.Hits.push_back(r);
    bridge->AccumulateDamage(damage);
    player->ApplyHits(shot, 0);
    Step();
  }
  float Glow() const {
    engine::Material* m = generator->casing.get()->material();
    return m ? m->GetFloat("_MultiplierDamage") : -1;
  }

  SceneController* mission = nullptr;
  PlayerControl* player = nullptr;
  CustomEnemy* bridge = nullptr;
  GeneratorEnemy* generator = nullptr;
};

TEST_F(DockGeneratorTest, StandsOnItsAnchorInThePlayersViewFromTheStartButTakesNoHit) {
  EXPECT_EQ(bridge->Wave, 1);
  EXPECT_EQ(bridge->Turn, 0);
  EXPECT_GT(bridge->InitialHealth, 0);
  EXPECT_FLOAT_EQ(bridge->CurrentHealth, bridge->InitialHealth);
  engine::GameObject* anchor = engine::GameObject::Find("CoberturasEnemies/gen_dock_1");
  ASSERT_NE(anchor, nullptr);
  ASSERT_EQ(bridge->InitialPath.size(), 1u);
  EXPECT_EQ(bridge->InitialPath.front().get(), anchor->transform());
  // Shown: out of the inactive pool, on its anchor, and seen from the helicopter seat.
  EXPECT_FALSE(bridge->showOnStart);
  EXPECT_EQ(bridge->transform()->parent(), nullptr);
  EXPECT_TRUE(bridge->gameObject()->activeInHierarchy());
  EXPECT_EQ(bridge->transform()->position(), anchor->transform()->position());
  SpawnPlayerValues* seat = mission->Cache->Spawn<SpawnPlayerValues>("heli_seat");
  ASSERT_NE(seat, nullptr);
  EXPECT_TRUE(InView(*seat, bridge->transform()->position()));
  // Wave 0 is on: the generator waits, immune.
  EXPECT_EQ(mission->id_oleada_actual, 0);
  EXPECT_FALSE(bridge->isActive);
  Shoot(100);
  EXPECT_FLOAT_EQ(bridge->CurrentHealth, bridge->InitialHealth);
  EXPECT_FLOAT_EQ(Glow(), 0);
}

TEST_F(DockGeneratorTest, ComesWithItsWaveAndIsOneOfItsKills) {
  mission->ForzarSiguienteOleada();
  ASSERT_EQ(mission->id_oleada_actual, 1);
  RunFor(0.5);
  ASSERT_TRUE(bridge->isActive);
  const int soldiersOfTheWave = 8;
  EXPECT_EQ(mission->total_enemigos_enOleadaActual, soldiersOfTheWave + 1);
  const float full = bridge->InitialHealth;

  Shoot(full / 4);
  EXPECT_FLOAT_EQ(bridge->CurrentHealth, full * 0.75f);
  EXPECT_FLOAT_EQ(Glow(), 2);
  RunFor(0.15);
  EXPECT_FLOAT_EQ(Glow(), 0);
  CanvasEnemy* panel = generator->panel.get();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->actionShow());
  EXPECT_EQ(panel->damage_value_text.get()->text, "75%");
  EXPECT_EQ(panel->damage_text.get()->text, CanvasEnemy::LevelLabel(full));

  const int killed = mission->EnemiesDiedCounter_enOleadaActual;
  Shoot(full);
  EXPECT_TRUE(bridge->isDead);
  EXPECT_FALSE(bridge->isActive);
  EXPECT_EQ(mission->EnemiesDiedCounter_enOleadaActual, killed + 1);
  EXPECT_TRUE(panel->isDamaged());
  EXPECT_FALSE(generator->intact.get()->activeSelf());
  EXPECT_TRUE(generator->wreck.get()->activeSelf());
  EXPECT_NE(engine::GameObject::Find("explosionFX(Clone)"), nullptr);
  RunFor(1);
  EXPECT_FLOAT_EQ(panel->canvasgroup.get()->alpha, 0);
}

}  // namespace
