// A soldier's mission record: what DataUtils copies into the soldier (zombie values only for a
// zombie, the approach count, the path offset when it has one, the obstacle mask from its layers,
// the hard-mode factors) and the soldier built from it, named after its id, wave and turn, with
// its weapon and walk.

#include <string>

#include <gtest/gtest.h>

#include "combat/enemies/enemy_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "missions/definitions/data_utils.h"
#include "missions/runtime/mission_temp_data.h"
#include "tests/support/engine_fixture.h"

namespace {

// Each test changes a few fields of a common record and checks what reaches the soldier.
class SoldierRecordTest : public coverline::testing::EngineTest {
 protected:
  // The hard-mode settings are static and outlive a test, so they are put back here or later tests
  // would run with scaled values.
  void TearDown() override {
    MissionTempData::isModeHard = false;
    MissionTempData::factorHard = 1;
    EngineTest::TearDown();
  }
  static EnemyData Record() {
    EnemyData d;
    d.Id = 3;
    d.prefab_name = "SoldierRifle";
    d.oleada_asignada = 1;
    d.turno_en_oleada = 2;
    d.pausaEntreRafagasMin = 1;
    d.pausaEntreRafagasMax = 2;
    d.rafagaMin = 1;
    d.rafagaMax = 2;
    d.Potencia_damageToPlayer = 10;
    d.Probabilidad_damageToPlayer = 0.2f;
    d.Damage_Objetive = 100;
    d.zombieAttack = 2;
    d.zombieHasWeapon = false;
    // Layers 9 and 13 become bits 512 and 8192 of the soldier's mask. They count only while
    // unwalkableMask is not negative.
    d.unwalkableLayers = {9, 13};
    d.unwalkableMask = 0;
    return d;
  }
};

TEST_F(SoldierRecordTest, CopiesTheRecordWithZombieValuesAndHardModeFactors) {
  struct {
    const char* name;
    bool zombie;
    bool hard;
  } const cases[] = {{"Soldier", false, false}, {"Zombie", true, false}, {"HardMode", false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MissionTempData::isModeHard = c.hard;
    // The factor is 2 in all three cases, so the normal ones also prove that it is ignored unless
    // isModeHard is set.
    MissionTempData::factorHard = 2;
    EnemyData d = Record();
    d.isZombie = c.zombie;
    auto* e = engine::GameObject::Create("e")->AddComponent<EnemyController>();
    DataUtils::SetNotInSceneData(e, d);
    const float f = c.hard ? 2 : 1;
    EXPECT_EQ(e->weapon_prefab, "AK47_game");
    EXPECT_EQ(e->TurnoEnOleada, 2);
    EXPECT_FLOAT_EQ(e->nodeRadius, 0.5f);
    EXPECT_EQ(e->unwalkableMask.value, (1u << 9) | (1u << 13));
    EXPECT_EQ(e->isZombie, c.zombie);
    // The record asks for attack 2 and no weapon. An ordinary soldier must not receive either: it
    // keeps 0 and its weapon.
    EXPECT_EQ(e->z_id_attack, c.zombie ? 2 : 0);
    EXPECT_EQ(e->z_hasweapon, !c.zombie);
    // With factor 2 the hard values are 2 * 2 * 0.6 = 2.4 here, then 3, 25, 0.54 and 300 below.
    EXPECT_FLOAT_EQ(e->frecuencyShootMax, c.hard ? 2 * f * 0.6f : 2);
    EXPECT_FLOAT_EQ(e->frecuencyShootDurationMin, c.hard ? f * 1.5f : 1);
    EXPECT_FLOAT_EQ(e->potencia_damageToPlayer, c.hard ? 10 * f * 1.25f : 10);
    EXPECT_FLOAT_EQ(e->probabilidad_damageToPlayer, c.hard ? 0.2f * f * 1.35f : 0.2f);
    EXPECT_FLOAT_EQ(e->damage_objetive, c.hard ? 100 * f * 1.5f : 100);
  }
}

TEST_F(SoldierRecordTest, CopiesTheApproachCountAndAPathOffsetThatIsNotZero) {
  EnemyData d = Record();
  d.isloopingwayfirstPath = 3;
  d.pathOffset = {0.5f, 0, -1};
  auto* e = engine::GameObject::Create("e")->AddComponent<EnemyController>();
  DataUtils::SetNotInSceneData(e, d);
  EXPECT_EQ(e->isloopingwayfirstPath, 3);
  EXPECT_EQ(e->z_offset_path, engine::Vector3(0.5f, 0, -1));
  // A record without an offset leaves the template's.
  d.pathOffset = {};
  // A fresh value replaces the one copied above, so the check cannot pass on a leftover.
  e->z_offset_path = engine::Vector3(0, 0.25f, 0);
  DataUtils::SetNotInSceneData(e, d);
  EXPECT_EQ(e->z_offset_path, engine::Vector3(0, 0.25f, 0));
}

// The record still lists layers 9 and 13, but -1 overrides the list and bit 4 stays alone.
TEST_F(SoldierRecordTest, ANegativeMaskKeepsTheTemplatesObstacles) {
  EnemyData d = Record();
  d.unwalkableMask = -1;
  auto* e = engine::GameObject::Create("e")->AddComponent<EnemyController>();
  e->unwalkableMask = engine::LayerMask(1u << 4);
  DataUtils::SetNotInSceneData(e, d);
  EXPECT_EQ(e->unwalkableMask.value, 1u << 4);
}

TEST_F(SoldierRecordTest, BuildsTheSoldierOfTheRecordFromItsTemplate) {
  engine::GameObject* covers = engine::GameObject::Create("CoberturasEnemies");
  engine::GameObject* gate = engine::GameObject::Create("p_gate");
  gate->transform()->SetParent(covers->transform(), false);
  EnemyData d = Record();
  d.prefab_name = "SoldierSniper";
  d.weapon_name = "sniper";
  // Path points are given by name. The one that matches no object is left out, so two names give
  // one point and no null entry.
  d.inital_Path = {"p_gate", "p_missing"};
  EnemyController* e = DataUtils::CreateEnemyFromData(d);
  ASSERT_NE(e, nullptr);
  // Id 3, wave 1, turn 2.
  EXPECT_EQ(e->gameObject()->name(), "enemy3_1_2");
  EXPECT_EQ(e->weapon_prefab, "sniper");
  ASSERT_EQ(e->InitialPath.size(), 1u);
  EXPECT_EQ(e->InitialPath[0].get(), gate->transform());
  // Creation does not set the soldier up; that is a separate, later step.
  EXPECT_FALSE(e->initialized);

  d.prefab_name = "NoSuchSoldier";
  // An unknown template gives null, which callers have to check.
  EXPECT_EQ(DataUtils::CreateEnemyFromData(d), nullptr);
}

}  // namespace
