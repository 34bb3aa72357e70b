// The builders of drones and mutants take the approach of a looping walk as a count of path
// points: an approach of two or more points is built; one that would end past the last point is
// refused with an error naming the record. A mech record without part healths leaves the
// template's, so that its first hit destroys no part it did not reach.

#include <string>

#include <gtest/gtest.h>

#include "combat/special_enemies/dron_controller.h"
#include "combat/special_enemies/mech_controller.h"
#include "combat/special_enemies/mutant_controller.h"
#include "combat/special_enemies/special_enemy_builders.h"
#include "missions/definitions/special_enemy_data.h"
#include "tests/support/engine_fixture.h"

namespace {

struct ApproachCase {
  const char* name;
  bool drone;  // else a mutant
  int approach;
  int points;
  bool built;
};

class ApproachBuildTest : public coverline::testing::EngineTest,
                          public ::testing::WithParamInterface<ApproachCase> {};

TEST_P(ApproachBuildTest, BuildsAnApproachThatEndsOnItsPath) {
  const ApproachCase& c = GetParam();
  std::vector<std::string> path;
  for (int i = 0; i < c.points; ++i) path.push_back("p" + std::to_string(i));
  // The fields the two records share.
  const auto fill = [&](auto& d, const char* prefab) {
    d.Id = 7001;
    d.prefab_name = prefab;
    d.isloopingwayfirstPath = c.approach;
    d.inital_Path = path;
  };
  int count = -1;
  if (c.drone) {
    DroneData d;
    fill(d, "DroneScout");
    d.isloopingway = true;
    if (dronController* m = SpecialEnemyBuilders::CreateDroneFromData(d, {}, nullptr))
      count = m->isloopingwayfirstPath;
  } else {
    MutantData d;
    fill(d, "MutantBrute");
    d.IsLoopingWay = true;
    if (MutantController* m = SpecialEnemyBuilders::CreateMutantFromData(d, {}, nullptr))
      count = m->isloopingwayfirstPath;
  }
  EXPECT_EQ(count, c.built ? c.approach : -1);
  EXPECT_EQ(LogContains("7001", engine::LogLevel::Error), !c.built);
}

INSTANTIATE_TEST_SUITE_P(
    Approaches, ApproachBuildTest,
    ::testing::Values(ApproachCase{"DroneWithoutApproach", true, 0, 1, true},
                      ApproachCase{"DroneApproachOfTwo", true, 2, 4, true},
                      ApproachCase{"DroneApproachPastItsPath", true, 3, 3, false},
                      ApproachCase{"MutantApproachToItsLastPoint", false, 2, 3, true},
                      ApproachCase{"MutantApproachPastItsPath", false, 4, 3, false}),
    [](const ::testing::TestParamInfo<ApproachCase>& p) { return std::string(p.param.name); });

struct MechHealthCase {
  const char* name;
  float recordLeft, recordRight;  // 0: the record gives none
  float left, right;              // the mech's after its build
};

class MechHealthBuildTest : public coverline::testing::EngineTest,
                            public ::testing::WithParamInterface<MechHealthCase> {};

TEST_P(MechHealthBuildTest, APartWithoutAHealthKeepsTheTemplatesAndStandsItsFirstHit) {
  const MechHealthCase& c = GetParam();
  MechData d;
  d.Id = 1;
  d.prefab_name = "MechLight";
  d.Damage_Objetive = 300;
  d.damage_canonLeft = c.recordLeft;
  d.damage_canonRight = c.recordRight;
  MechController* m = SpecialEnemyBuilders::CreateMechFromData(d, {}, nullptr);
  ASSERT_NE(m, nullptr);
  Step();  // its set-up
  EXPECT_FLOAT_EQ(m->damage_canonLeft, c.left);
  EXPECT_FLOAT_EQ(m->damage_canonRight, c.right);
  m->ApplyDamage(10, MechController::kLeft, engine::Vector3(), engine::Vector3());
  EXPECT_FLOAT_EQ(m->damage_canonLeft, c.left - 10);
  EXPECT_FALSE(m->isLeftDamaged);
  EXPECT_FALSE(m->isRightDamaged);
  EXPECT_FALSE(m->isCentralDamaged);
  EXPECT_FALSE(m->isCabinaDamaged);
  EXPECT_FALSE(m->isDamaged);
}

INSTANTIATE_TEST_SUITE_P(Healths, MechHealthBuildTest,
                         ::testing::Values(MechHealthCase{"GivenByTheRecord", 120, 80, 120, 80},
                                           MechHealthCase{"LeftToTheTemplate", 0, 0, 100, 100},
                                           MechHealthCase{"OneOfEach", 150, 0, 150, 100}),
                         [](const ::testing::TestParamInfo<MechHealthCase>& p) {
                           return std::string(p.param.name);
                         });

}  // namespace
