// The shot effects of chapter 1 as its first mission plays: the sparking cable's beam, the screen
// wave of the distant blast once its delay has passed, and the soldiers' muzzle flashes that
// roll.

#include <gtest/gtest.h>

#include "combat/effects/nadir_lookup_filter.h"
#include "combat/effects/shot_effects.h"
#include "combat/enemies/enemy_controller.h"
#include "combat/player/tests/chapter_mission_test_support.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/renderer.h"

namespace {

using ChapterShotEffectsTest = coverline::testing::ChapterMissionTest;

TEST_F(ChapterShotEffectsTest, TheLevelsShotEffectsRunInTheFirstMission) {
  ASSERT_NE(LoadMission(), nullptr);
  SceneController* mission = SceneController::_instance;
  ASSERT_NE(mission, nullptr);

  // The cable sparks toward its loose end.
  engine::GameObject* cable = engine::GameObject::Find("SparkingCable");
  ASSERT_NE(cable, nullptr);
  const auto* beam = cable->GetComponent<ElectricBeam>();
  ASSERT_NE(beam, nullptr);
  const engine::LineRenderer* line = beam->Line.get();
  ASSERT_NE(line, nullptr);
  ASSERT_EQ(line->positionCount(), 12);
  const engine::Vector3 end =
      engine::GameObject::Find("SparkingCable_end")->transform()->position();
  EXPECT_EQ(line->GetPosition(11), end);
  const engine::Vector3 wave = line->GetPosition(5);
  Step();
  EXPECT_NE(line->GetPosition(5), wave) << "the waves travel";

  // The distant blast's wave reaches the camera effect after its delay.
  Nadir_LookupFilter* filter = mission->mymegafilter.get();
  ASSERT_NE(filter, nullptr);
  const float delay =
      engine::GameObject::Find("ShockWave_far_blast")->GetComponent<DubstepWave>()->Delay;
  while (engine::Time::timeSinceLevelLoad() < delay - 0.1f) Step();
  EXPECT_FALSE(filter->isShockWaving);
  RunFor(0.2);
  EXPECT_TRUE(filter->isShockWaving);
  EXPECT_FLOAT_EQ(filter->TimeWave_target, 5);

  // Every soldier's muzzle flash rolls when it shows.
  int flashes = 0;
  for (const auto& ref : mission->map_enemies)
    if (EnemyController* e = ref.get())
      if (engine::GameObject* flash = e->muzzle_flash.get()) {
        EXPECT_NE(flash->GetComponent<MuzzleFlashAnimate>(), nullptr) << e->gameObject()->name();
        ++flashes;
      }
  EXPECT_GT(flashes, 0);
}

}  // namespace
