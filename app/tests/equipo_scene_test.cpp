// The skills screen, content/scenes/equipo loaded by name through the engine's frames: a skill
// card clicked by path starts its upgrade, the upper bar counts the money down, the countdown
// finishes the upgrade after its time and the combat level counts up; the card's detail opens
// from the card and the back key closes it before it leaves the screen, or one of its missions
// leads to the campaign map with that mission open.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/load_language.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/platform/date_time.h"
#include "engine/platform/device_clock.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "meta/cards/canvas_ui_card_mission_info.h"
#include "meta/cards/combat_level_ui.h"
#include "meta/cards/skill_ui.h"
#include "tests/support/engine_fixture.h"
#include "ui/campaign/canvas_ui_missions.h"
#include "ui/upper_bar/canvas_ui_upper.h"

namespace {

// Drives the skills screen from prepared saved data to what the player sees. Each test fills the
// card collection first, loads the scene by name, lets frames run and then acts through click
// paths or key taps, checking both the stored state and the labels. The fixture sets the device
// clock to a given date and listens for scene loads announced by Centinelas, noting each name in a
// shared list and holding back the activation. A test can so read where the screen wants to go
// while the screen itself stays loaded.
class EquipoSceneTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The language is set because a later check compares a card title with its English text,
    // "QUICK HANDS".
    ASSERT_TRUE(LoadLanguage::setLanguage("en"));
    engine::DeviceClock::SetUtcNow(
        engine::DateTime(2024, 5, 10, 9, 0, 0, engine::DateTimeKind::Utc));
    SavedData::SaveInt("tutorialMenuActivated", 999);
    // The listener keeps a raw pointer to the fixture, so it may be called only while the test
    // object lives. A null operation is still recorded, as an empty name, so it shows up when a
    // test expects no request.
    Centinelas::OnLoadSceneAsync().AddListener(
        [this](const std::shared_ptr<engine::SceneLoadOperation>& op) {
          requested.push_back(op ? op->sceneName() : "");
          if (op) op->setAllowSceneActivation(false);
        });
  }
  // Names in the order of the requests; comparing the whole vector also catches a load that was
  // asked for twice.
  std::vector<std::string> requested;
};

// The balance, the label and the card level change at different moments, so the test samples each
// one at its own time after the click.
TEST_F(EquipoSceneTest, ASkillCardsUpgradeIsPaidCountedDownAndRaisesTheCombatLevel) {
  ASSERT_NE(LoadCartas::initializeCards(), LoadCartas::kUnreadable);
  LoadCartas::AddSpecificCard(LoadCartas::GetCardById(1), 3);
  // Adding the difference brings the balance to exactly 1000 whatever it was: with 250 coins it
  // adds 750.
  Centinelas::addcoins(1000 - Centinelas::monedas());
  // Read after the three copies are added, so the later rise of 5 comes from the upgrade alone.
  const int level = LoadCartas::ActualLevelCombat();
  engine::SceneManager::LoadScene("equipo");
  Step(2);
  ASSERT_EQ(engine::SceneManager::GetActiveScene()->name(), "equipo");
  CanvasUIUpper* bar = CanvasUIUpper::instance();
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->SkillController) << "the bar finds the skills screen";
  auto* combat = engine::FindObjectOfType<CombatLevelUI>();
  ASSERT_NE(combat, nullptr);
  RunFor(0.2);
  EXPECT_EQ(combat->levelCombattext->text, std::to_string(level));
  EXPECT_EQ(bar->money_text->text, "1000");

  ASSERT_TRUE(engine::EventSystem::Click("Skills/Card_1"));
  ASSERT_TRUE(engine::EventSystem::Click("Skills/Card_1/UpgradeMoney"));
  // No frame runs between the click and this check: the 100 coins leave the balance at once and
  // only the label lags behind.
  EXPECT_EQ(Centinelas::monedas(), 900);
  RunFor(0.1);
  // The bounds are strict. A label of 950 passes, while 1000 (not started yet) and 900 (jumped
  // straight to the end) both fail.
  const int shown = std::stoi(bar->money_text->text);
  EXPECT_LT(shown, 1000);
  EXPECT_GT(shown, 900) << "the bar counts down";
  RunFor(1.0);
  EXPECT_EQ(bar->money_text->text, "900");
  // About 1.1 s after the click the upgrade must still be pending, which shows that paying does
  // not finish it.
  EXPECT_TRUE(SavedData::VAR_GET_BOOL_CARD_WAITTOUPGRADE(1, 1));

  RunFor(2.0);
  EXPECT_EQ(LoadCartas::LevelCard(LoadCartas::GetCardById(1)), 1);
  EXPECT_TRUE(combat->fx_increaseCombatlevel->activeSelf());
  // The combat level label is given another half second after the effect appears before its final
  // value is read.
  RunFor(0.5);
  EXPECT_EQ(combat->levelCombattext->text, std::to_string(level + 5));
  EXPECT_TRUE(requested.empty());
}

// Two back presses are told apart by the request list: the first must leave it empty, the second
// must add one entry.
TEST_F(EquipoSceneTest, TheDetailOpensFromACardAndTheBackKeyClosesItBeforeLeaving) {
  ASSERT_NE(LoadCartas::initializeCards(), LoadCartas::kUnreadable);
  LoadCartas::AddSpecificCard(LoadCartas::GetCardById(2), 1);
  engine::SceneManager::LoadScene("equipo");
  Step(2);
  RunFor(0.6);
  ASSERT_TRUE(engine::EventSystem::Click("Skills/Card_2"));
  ASSERT_TRUE(engine::EventSystem::Click("Skills/Card_2/OnlyInfo"));
  auto* detail = engine::FindObjectOfType<CanvasUICardMissionInfo>();
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(detail->titlecard->text, "QUICK HANDS");
  Step();
  TapKey(engine::KeyCode::Escape);
  Step();
  EXPECT_EQ(engine::FindObjectOfType<CanvasUICardMissionInfo>(), nullptr);
  EXPECT_TRUE(requested.empty()) << "the first back closes the detail";
  RunFor(0.6);
  TapKey(engine::KeyCode::Escape);
  Step();
  // The listener holds this load back, so the request is checked by its name and not by the active
  // scene.
  EXPECT_EQ(requested, std::vector<std::string>{"main"});
}

TEST_F(EquipoSceneTest, AMissionOfTheDetailOpensOnTheCampaignMap) {
  ASSERT_NE(LoadCartas::initializeCards(), LoadCartas::kUnreadable);
  LoadCartas::AddSpecificCard(LoadCartas::GetCardById(2), 1);
  // A missing list and an empty one both end the test here, before front() is called on it.
  const std::optional<std::vector<std::string>> drops = LoadCartas::GetListMissions_FromCard(2);
  ASSERT_TRUE(drops && !drops->empty()) << "card 2 drops in the campaign";
  const std::string mission = drops->front();
  // Saved before the scene loads, so the screens built afterwards find the mission already played.
  SavedData::SaveBool(mission + "_isplayed", true);
  engine::SceneManager::LoadScene("equipo");
  Step(2);
  RunFor(0.6);
  ASSERT_TRUE(engine::EventSystem::Click("Skills/Card_2"));
  ASSERT_TRUE(engine::EventSystem::Click("Skills/Card_2/OnlyInfo"));
  RunFor(1.0);
  ASSERT_TRUE(engine::EventSystem::Click(
      "CanvasUICardDetailMissions(Clone)/Panel/Missions/Viewport/Content/Mission_" + mission));
  Step(2);
  // A load held by the fixture's listener could not become active, so this also shows that the way
  // to the map was not stopped by it.
  ASSERT_EQ(engine::SceneManager::GetActiveScene()->name(), "missions");
  EXPECT_EQ(Centinelas::CurrentScreen(), Centinelas::SCREENS::battleMap);
  RunFor(1.5);
  auto* map = engine::FindObjectOfType<CanvasUIMissions>();
  ASSERT_NE(map, nullptr);
  ASSERT_TRUE(map->currentMissionData);
  EXPECT_EQ(map->currentMissionData->MissionString, mission);
  // The selection key must be gone once the map has opened the mission, or it would stay in the
  // profile for a later visit.
  EXPECT_FALSE(SavedData::HasData(mission + "_forceselect"));
}

}  // namespace
