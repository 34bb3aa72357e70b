// Entity templates of the mission build: a template that does not exist is reported, naming the
// template and the entity, and nothing is built. Special enemies that walk in get their cover
// group, start delay and entry path from the record; in hard mode drones are tougher, mechs not.

#include <gtest/gtest.h>

#include "combat/enemies/enemy_builders.h"
#include "combat/special_enemies/dron_controller.h"
#include "combat/special_enemies/mech_controller.h"
#include "combat/special_enemies/special_enemy_builders.h"
#include "engine/core/game_object.h"
#include "engine/log/debug.h"
#include "missions/definitions/special_enemy_data.h"
#include "missions/runtime/mission_temp_data.h"
#include "tests/support/engine_fixture.h"

namespace {

using EnemyBuildersTest = coverline::testing::EngineTest;

// Calls the entity builders directly with hand-made records and checks the controllers they
// return. A missing template must give a null result and a warning. For the special enemies, the
// fixture creates two named objects and hands them over as the name-to-object table through which
// a record's path names become transforms. One test then builds a mech and a drone under the same
// hard-mode settings, so their damage limits can be compared.
TEST_F(EnemyBuildersTest, AMissingTemplateIsReportedAndBuildsNothing) {
  EXPECT_EQ(
      EnemyBuilders::InstantiateTemplate("CentinelasPrefabs/enemies/NoSuchSoldier", "enemy4_1_1"),
      nullptr);
  EXPECT_TRUE(LogContains("no template 'CentinelasPrefabs/enemies/NoSuchSoldier' for 'enemy4_1_1'",
                          engine::LogLevel::Warning));
}

class SpecialEnemyBuildersTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    for (const char* name : {"p_a", "p_b"}) {
      // The two vectors run in parallel: a name and its object share an index.
      names_.push_back(name);
      objects_.push_back(engine::GameObject::Create(name));
    }
  }
  void TearDown() override {
    // These are statics that outlive the test, so hard mode would leak into later tests if it were
    // not reset.
    MissionTempData::isModeHard = false;
    MissionTempData::factorHard = 1.0f;
    EngineTest::TearDown();
  }
  // Holds pointers to the fixture's vectors, not copies, so it is valid only while the fixture
  // lives.
  EnemyBuilders::Reparented Reparented() const { return {&names_, &objects_}; }
  template <class T>
  void ExpectWalkIn(const T* e, int group, float delay) const {
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GrupoCobertura, group);
    EXPECT_FLOAT_EQ(e->retardoStart, delay);
    // Fatal, because the next lines index both points. Their order must match the record's.
    ASSERT_EQ(e->InitialPath.size(), 2u);
    EXPECT_EQ(e->InitialPath[0].get(), objects_[0]->transform());
    EXPECT_EQ(e->InitialPath[1].get(), objects_[1]->transform());
  }

  std::vector<std::string> names_;
  std::vector<engine::GameObject*> objects_;
};

TEST_F(SpecialEnemyBuildersTest, MechAndDroneWalkInOnTheirPathAndOnlyDronesGetTougherInHardMode) {
  MissionTempData::isModeHard = true;
  MissionTempData::factorHard = 2.0f;

  MechData mech;
  mech.prefab_name = "TestMech";
  mech.grupoCobertura = 3;
  mech.retardoStart = 1.5f;
  mech.inital_Path = {"p_a", "p_b"};
  mech.Damage_Objetive = 100;
  const MechController* m = SpecialEnemyBuilders::CreateMechFromData(mech, Reparented(), nullptr);
  ExpectWalkIn(m, 3, 1.5f);
  // Still the record's 100, although the hard factor is 2.
  EXPECT_FLOAT_EQ(m->damage_global, 100);

  DroneData drone;
  drone.prefab_name = "TestDrone";
  drone.GrupoCobertura = 4;
  drone.retardoStart = 2.5f;
  drone.inital_Path = {"p_a", "p_b"};
  drone.Damage_Objetive = 100;
  const dronController* d = SpecialEnemyBuilders::CreateDroneFromData(drone, Reparented(), nullptr);
  ExpectWalkIn(d, 4, 2.5f);
  // 100 times the hard factor 2 times the drone's own 1.25 gives 250. The initial value must match
  // it, so it has to be taken after the scaling.
  EXPECT_FLOAT_EQ(d->damage_global, 100 * 2.0f * 1.25f);
  EXPECT_FLOAT_EQ(d->initial_damage_global, d->damage_global);
}

}  // namespace
