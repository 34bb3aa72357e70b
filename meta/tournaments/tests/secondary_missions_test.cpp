// The secondary missions: the catalogue's rules, the ring's state over a series of three as its
// missions are cleared and unlocked, and the campaign map's rings of the content.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "meta/tournaments/secondary_missions.h"
#include "tests/support/engine_fixture.h"
#include "ui/campaign/canvas_ui_missions.h"

namespace {

class SecondaryMissionsTest : public coverline::testing::EngineTest {
 protected:
  // A catalogue of chapter 1: "a", "b", then the content's "secondary_1", each unlocked by the
  // one before it.
  static std::shared_ptr<SecondaryMissions> Series() {
    auto c = std::make_shared<SecondaryMissions>();
    c->chapter = 1;
    c->id = 2;
    c->missions = {{0, "", "a"}, {0, "a", "b"}, {0, "b", "secondary_1"}};
    return c;
  }
  SecondaryMissionsUI* Ring() {
    engine::GameObject* go = engine::GameObject::Create("Ring");
    go->AddComponent<engine::CanvasGroup>();
    auto* ring = go->AddComponent<SecondaryMissionsUI>();
    ring->active_obj = engine::GameObject::Create("Spin");
    ring->active_obj->SetActive(false);
    ring->CompletionText = engine::GameObject::Create("Text")->AddComponent<engine::Text>();
    return ring;
  }
};

TEST_F(SecondaryMissionsTest, TheCatalogueBuildsItsPathsAndKeepsItsIndex) {
  const auto c = Series();
  EXPECT_EQ(c->BuildMissionPath(2), "missions/Secondaries/Chapter1/secondary_1");
  EXPECT_EQ(c->BuildMissionPath(3), "");
  EXPECT_EQ(c->CurrentMission(), 0);
  c->SetMission(2);
  EXPECT_EQ(SavedData::LoadInt("sm_1_2"), 2);
  // An empty mission to beat: unlocked, though the catalogue rule answers false for it.
  EXPECT_TRUE(c->IsCatalogueUnlocked());
  EXPECT_FALSE(SecondaryMissionUtils::IsSecondaryMissionsUnlocked(*c));
  c->MissionToBeat = "mission_3";
  EXPECT_FALSE(c->IsCatalogueUnlocked());
  SavedData::SaveInt("mission_3_obj_0", 1);
  EXPECT_TRUE(c->IsCatalogueUnlocked());
  EXPECT_TRUE(SecondaryMissionUtils::IsSecondaryMissionsUnlocked(*c));
  // Fewer stars than the threshold open the alternative.
  SecondaryMissionData starred{3, "", "x"};
  EXPECT_TRUE(SecondaryMissionUtils::IsAlternativeMissionUnlocked(starred, 2));
  EXPECT_FALSE(SecondaryMissionUtils::IsAlternativeMissionUnlocked(starred, 3));
}

TEST_F(SecondaryMissionsTest, TheRingWalksPastClearedMissionsAndShowsWhereTheSeriesStands) {
  struct Case {
    const char* name;
    std::vector<std::string> cleared;
    const char* unlocking;  // a mission beaten that unlocks the next, not counted as cleared
    int index;
    const char* text;
    bool ready;  // spinning, a mission to play
    float alpha;
  };
  const Case cases[] = {
      {"nothing cleared", {}, nullptr, 0, "1/3", true, 1},
      {"two cleared, the third unlocked", {"a", "b"}, nullptr, 2, "3/3", true, 1},
      {"the second locked", {"a"}, nullptr, 1, "1/3", false, 0.5f},
      {"all cleared", {"a", "b", "secondary_1"}, nullptr, 3, "3/3", false, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* key : {"a_obj_0", "b_obj_0", "secondary_1_obj_0", "sm_1_2"})
      SavedData::RemoveData(key);
    auto series = Series();
    if (std::string(c.name) == "the second locked") series->missions[1].MissionToBeat = "mission_9";
    for (const std::string& m : c.cleared) SavedData::SaveInt(m + "_obj_0", 1);
    SecondaryMissionsUI* ring = Ring();
    ring->SetSecondaryMissions(series);
    EXPECT_EQ(series->CurrentMission(), c.index);
    EXPECT_EQ(ring->CompletionText->text, c.text);
    EXPECT_EQ(ring->isActivePlay, c.ready);
    EXPECT_EQ(ring->active_obj->activeSelf(), c.ready);
    EXPECT_FLOAT_EQ(ring->GetComponent<engine::CanvasGroup>()->alpha, c.alpha);
    if (c.index == 2) {
      ASSERT_TRUE(ring->secondaryMissionConfig());
      EXPECT_EQ(ring->secondaryMissionData().Scene, "chapter1");
      EXPECT_TRUE(ring->secondaryMissionData().SecondaryMission);
    }
  }
}

TEST_F(SecondaryMissionsTest, TheMapShowsTheRingOfChapterOneOnceItsMissionIsBeaten) {
  SavedData::SaveInt("mission_3_obj_0", 1);
  engine::SceneManager::LoadScene("missions");
  Step(3);
  auto* map = engine::FindObjectOfType<CanvasUIMissions>();
  ASSERT_NE(map, nullptr);
  map->CreateMissions();
  ASSERT_EQ(map->SecondaryMissionRings.size(), 2u);
  auto* first = map->SecondaryMissionRings[0]->GetComponent<SecondaryMissionsUI>();
  auto* third = map->SecondaryMissionRings[1]->GetComponent<SecondaryMissionsUI>();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(third, nullptr);
  EXPECT_TRUE(first->isActivePlay);
  EXPECT_EQ(first->secondaryMissionString(), "secondary_1");
  EXPECT_FALSE(third->isActivePlay) << "chapter 3's mission is not beaten";
  // A tap selects it for the map's panel.
  first->OnTap();
  ASSERT_TRUE(map->currentMissionData);
  EXPECT_EQ(map->currentMissionData->MissionString, "secondary_1");
}

}  // namespace
