// The combat level label: the first count from 500 in tenths of the gap without the effect, a
// later change counted from the value shown with the effect and the bar's refresh, an unchanged
// level shown at once, and the menu tutorial's overlay opened while it is early.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/cards/load_cartas.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"
#include "meta/cards/combat_level_ui.h"
#include "meta/economy/tutorial_menus_controller.h"
#include "tests/support/engine_fixture.h"

namespace {

class CombatLevelUITest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // A team whose cards add up to 620 at level 0; the first skill card's level 1 adds 5.
    LoadCartas::SetTablesFolder("cards/combat_level");
    ASSERT_NE(LoadCartas::initializeCards(), LoadCartas::kUnreadable);
    SavedData::SaveInt("tutorialMenuActivated", 999);
  }
  CombatLevelUI* Label() {
    engine::GameObject* go = engine::GameObject::Create("CombatLevel");
    auto* label = go->AddComponent<CombatLevelUI>();
    engine::GameObject* text = engine::GameObject::Create("Level", go->transform(), true);
    label->levelCombattext = text->AddComponent<engine::Text>();
    label->fx_increaseCombatlevel = engine::GameObject::Create("Effect", go->transform(), false);
    label->obj_description = engine::GameObject::Create("Description", go->transform(), false);
    return label;
  }
  // The texts shown frame by frame while the label counts, each once.
  std::vector<std::string> Count(CombatLevelUI* label, double seconds) {
    std::vector<std::string> seen;
    for (double t = 0; t < seconds; t += frameTime()) {
      const std::string& now = label->levelCombattext->text;
      if (seen.empty() || seen.back() != now) seen.push_back(now);
      Step();
    }
    return seen;
  }
};

TEST_F(CombatLevelUITest, TheFirstCountClimbsFrom500InTenthsOfTheGapWithoutTheEffect) {
  ASSERT_EQ(LoadCartas::ActualLevelCombat(), 620);
  CombatLevelUI* label = Label();
  Step();
  std::vector<std::string> expected;
  for (int v = 500; v <= 620; v += 12) expected.push_back(std::to_string(v));
  EXPECT_EQ(Count(label, 1.0), expected);
  EXPECT_FALSE(label->fx_increaseCombatlevel->activeSelf());
  EXPECT_EQ(label->lastcombatlevel, 620);
}

TEST_F(CombatLevelUITest, ALaterRiseCountsFromTheValueShownWithTheEffect) {
  CombatLevelUI* label = Label();
  Step();
  RunFor(1.0);
  LoadCartas::SetDeck({CombinedDataCards{1, LoadCartas::GetCardById(1), 3, 1}});
  ASSERT_EQ(LoadCartas::ActualLevelCombat(), 625);
  label->UpdateLevelCombat();
  EXPECT_TRUE(label->fx_increaseCombatlevel->activeSelf());
  EXPECT_EQ(Count(label, 0.5),
            (std::vector<std::string>{"620", "621", "622", "623", "624", "625"}));
}

TEST_F(CombatLevelUITest, AnUnchangedLevelShowsAtOnceWithoutTheEffect) {
  CombatLevelUI* label = Label();
  Step();
  RunFor(1.0);
  label->UpdateLevelCombat();
  EXPECT_FALSE(label->fx_increaseCombatlevel->activeSelf());
  EXPECT_EQ(label->levelCombattext->text, "620");
}

TEST_F(CombatLevelUITest, ThePressTogglesTheDescription) {
  CombatLevelUI* label = Label();
  label->Press_NC();
  EXPECT_TRUE(label->obj_description->activeSelf());
  label->Press_NC();
  EXPECT_FALSE(label->obj_description->activeSelf());
}

TEST_F(CombatLevelUITest, OnlyWhileTheMenuTutorialIsEarlyTheLabelOpensItsOverlay) {
  for (const int progress : {4, 5}) {
    SCOPED_TRACE(progress);
    SavedData::SaveInt("tutorialMenuActivated", progress);
    CombatLevelUI* label = Label();
    Step();
    EXPECT_EQ(engine::FindObjectOfType<TutorialMenusController>() != nullptr, progress == 4);
    EXPECT_EQ(CountLog("no menu tutorial"), 0u);
    engine::DestroyImmediate(label->gameObject());
    if (auto* overlay = engine::FindObjectOfType<TutorialMenusController>())
      engine::DestroyImmediate(overlay->gameObject());
  }
}

}  // namespace
