// The builders of drones and mutants take the approach of a looping walk as a count of path
// points: an approach of two or more points is built; one that would end past the last point is
// refused with an error naming the record.

#include <string>

#include <gtest/gtest.h>

#include "combat/special_enemies/dron_controller.h"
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
  int count = -1;
  if (c.drone) {
    DroneData d;
    d.Id = 7001;
    d.prefab_name = "DroneScout";
    d.isloopingway = true;
    d.isloopingwayfirstPath = c.approach;
    d.inital_Path = path;
    if (dronController* m = SpecialEnemyBuilders::CreateDroneFromData(d, {}, nullptr))
      count = m->isloopingwayfirstPath;
  } else {
    MutantData d;
    d.Id = 7001;
    d.prefab_name = "MutantBrute";
    d.IsLoopingWay = true;
    d.isloopingwayfirstPath = c.approach;
    d.inital_Path = path;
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

}  // namespace
