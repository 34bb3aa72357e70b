// The reward screen after a tournament duel, made from its template in an empty scene: what it
// books at once, the crown bar toward the next crate, and where its continue button leads before
// and after the end of the tournament entered last.

#include <gtest/gtest.h>

#include <string>

#include "core/centinelas.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/platform/date_time.h"
#include "engine/platform/device_clock.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "engine/ui/graphic.h"
#include "meta/tournaments/canvas_ui_recompensa_tournament.h"
#include "meta/tournaments/player_data.h"
#include "meta/tournaments/tournament_mission_temp_data.h"
#include "meta/tournaments/tournament_utils.h"
#include "meta/tournaments/ui_tournament_controller.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::DateTime;
using engine::DateTimeKind;

// Fixture for the reward screen alone: no scene is loaded, so a test first writes the saved values
// the screen reads, then calls Show, which fills the static duel data and makes the object. Values
// saved after Show would come too late for the texts set when the screen starts.
class TournamentRewardScreenTest : public coverline::testing::EngineTest {
 protected:
  // The clock stands at 6 March 2019 12:00, between the two tournament ends used below: 10 March
  // is still ahead and 3 March already past. The duel data is static and outlives a test, so it is
  // reset here.
  void SetUp() override {
    EngineTest::SetUp();
    engine::DeviceClock::SetUtcNow(DateTime(2019, 3, 6, 12, 0, 0, DateTimeKind::Utc));
    TournamentMissionTempData::Reset();
  }

  // The duel just played: `won` crowns, against opponent `opponent`.
  CanvasUIRecompensaTournament* Show(int won, int opponent = 1, bool win = true) {
    // All duel fields are set before the template is instantiated, because the screen books the
    // duel as it starts. A completion of 0.734 is 73.4 percent, which the screen rounds up to 74%.
    TournamentMissionTempData::isactive = true;
    TournamentMissionTempData::isWIN = win;
    TournamentMissionTempData::Crowns = won;
    TournamentMissionTempData::OpponentType = opponent;
    TournamentMissionTempData::completion = 0.734f;
    auto tmpl = engine::Resources::Load<engine::Template>(CanvasUIRecompensaTournament::kTemplate);
    EXPECT_TRUE(tmpl && tmpl->root());
    engine::GameObject* go = engine::Instantiate(tmpl->root());
    go->setName(CanvasUIRecompensaTournament::kObjectName);
    // One frame runs before the component is handed out, so callers find the crowns booked and the
    // first texts in place.
    Step();
    return go->GetComponent<CanvasUIRecompensaTournament>();
  }
  static float Fill(const CanvasUIRecompensaTournament* s) { return s->barrafill->fillAmount(); }
  // Takes what follows the last space of the label, which is the number of crowns still missing.
  // Without a space rfind gives npos, npos + 1 wraps to 0 and the whole text is returned.
  static std::string Missing(const CanvasUIRecompensaTournament* s) {
    const std::string& t = s->NextChest->text;
    return t.substr(t.rfind(' ') + 1);
  }
};

// A crate is due at every tenth crown. 17 saved crowns leave 7 on the bar, and 5 more make 22: the
// mark at 20 is passed, pending crates go from 1 to 2, and 2 crowns stay on the bar with 8
// missing.
TEST_F(TournamentRewardScreenTest, SevenCrownsOnTheBarAndFiveWonBookACrateAndFillTwice) {
  SavedData::SaveInt(UITournamentController::kCrownsKey, 17);  // 7 on the bar
  SavedData::SaveInt(UITournamentController::kPendingChestsKey, 1);
  SavedData::SaveInt(PlayerDataHelper::kTournamentPoints, 40);
  CanvasUIRecompensaTournament* screen = Show(5);
  ASSERT_NE(screen, nullptr);
  // Booked at once.
  EXPECT_EQ(SavedData::LoadInt(UITournamentController::kCrownsKey), 22);
  EXPECT_EQ(SavedData::LoadInt(UITournamentController::kPendingChestsKey), 2);
  EXPECT_EQ(SavedData::LoadInt(PlayerDataHelper::kTournamentPoints), 45);
  // The label still shows the 40 points from before the duel although 45 are already saved: saving
  // does not wait for the animation.
  EXPECT_EQ(screen->totalpointsText->text, "40");
  EXPECT_EQ(screen->CrownsWon->text, "5");
  EXPECT_EQ(screen->winpointsText->text, "0");
  EXPECT_TRUE(screen->youwin_obj->activeSelf());
  EXPECT_FALSE(screen->youlose_obj->activeSelf());
  EXPECT_FLOAT_EQ(Fill(screen), 0.7f);
  EXPECT_EQ(Missing(screen), "3");
  // The percentage reaches the completion rounded up in one second.
  RunFor(1.05);
  EXPECT_EQ(screen->progressText->text, "74%");
  // The bar fills in 3 x 0.4 s after its second of delay, shows the crate, then 2 crowns.
  RunFor(1.25);
  EXPECT_FLOAT_EQ(Fill(screen), 1.0f);
  EXPECT_TRUE(screen->showObjectOnUpgrade[0]->activeSelf());
  EXPECT_EQ(screen->actualTier->text, "2");
  // By now 3.4 s have passed in all, enough for the bar to start again from empty and take the 2
  // remaining crowns.
  RunFor(1.1);
  EXPECT_NEAR(Fill(screen), 0.2f, 1e-5);
  EXPECT_EQ(Missing(screen), "8");
}

// 8 + 15 = 23 crosses both 10 and 20, yet one crate is booked. After the 2 crowns that fill the
// first bar 13 remain, more than a bar holds, so the fill stays at 1 and the missing count at 0
// instead of going below.
TEST_F(TournamentRewardScreenTest, TwoMarksPassedInOneDuelBookOneCrateAndShowAFullBar) {
  SavedData::SaveInt(UITournamentController::kCrownsKey, 8);
  CanvasUIRecompensaTournament* screen = Show(15);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(SavedData::LoadInt(UITournamentController::kPendingChestsKey), 1);
  EXPECT_EQ(SavedData::LoadInt(UITournamentController::kCrownsKey), 23);
  // The delay of 1 s, 2 crowns up to the first mark, the 13 others, and 0.2 s of slack after each
  // run: 7.4 s in all.
  RunFor(1 + 2 * 0.4 + 0.2 + 13 * 0.4 + 0.2);
  EXPECT_FLOAT_EQ(Fill(screen), 1.0f);
  EXPECT_EQ(Missing(screen), "0");
}

// With 4 crowns saved and none won, the bar rests at 4 / 10 and 10 - 4 = 6 are missing.
TEST_F(TournamentRewardScreenTest, NoCrownWonOnlyRefreshesTheText) {
  SavedData::SaveInt(UITournamentController::kCrownsKey, 4);
  CanvasUIRecompensaTournament* screen = Show(0, 0, false);
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->youlose_obj->activeSelf());
  RunFor(1.2);
  EXPECT_FLOAT_EQ(Fill(screen), 0.4f);
  EXPECT_EQ(Missing(screen), "6");
  EXPECT_FALSE(screen->actualTier->gameObject()->activeSelf());  // no crate waiting
}

TEST_F(TournamentRewardScreenTest, ContinueBeforeTheEndGoesBackToTheTournamentScreen) {
  SavedData::SaveInt(PlayerDataHelper::kTournamentID, 2);
  TournamentUtils::SaveTournamentDates(
      2, DateTime(2019, 3, 4, 12, 0, 0, DateTimeKind::Utc).ToFileTimeUtc(),
      DateTime(2019, 3, 10, 20, 0, 0, DateTimeKind::Utc).ToFileTimeUtc());
  CanvasUIRecompensaTournament* screen = Show(3);
  ASSERT_NE(screen, nullptr);
  // Both calls are made without a frame between them, so the guard against a second press has to
  // take hold within the first call.
  screen->CloseRecompensaUI();
  screen->CloseRecompensaUI();  // once only
  EXPECT_EQ(CountLog("CloseRecompensaUI"), 1u);
  EXPECT_TRUE(Centinelas::DirectLink_enterOnTourmament);
  EXPECT_EQ(Centinelas::CurrentScreen(), Centinelas::SCREENS::tournament);
  EXPECT_TRUE(LogContains("Loading scene: tournament"));
}

TEST_F(TournamentRewardScreenTest, ContinueAfterTheEndRaisesTheStandingPointsAndGoesToTheMenu) {
  SavedData::SaveInt(PlayerDataHelper::kTournamentID, 2);
  SavedData::SaveInt(PlayerDataHelper::kTournamentPoints, 300);
  SavedData::SaveInt(PlayerDataHelper::kPlayerTournamentPoints, 250);
  TournamentUtils::SaveTournamentDates(
      2, DateTime(2019, 2, 25, 12, 0, 0, DateTimeKind::Utc).ToFileTimeUtc(),
      DateTime(2019, 3, 3, 20, 0, 0, DateTimeKind::Utc).ToFileTimeUtc());
  // Set beforehand so that the later check proves the button cleared the flag, not merely that it
  // was never raised.
  Centinelas::DirectLink_enterOnTourmament = true;
  CanvasUIRecompensaTournament* screen = Show(3);
  ASSERT_NE(screen, nullptr);
  screen->CloseRecompensaUI();
  // The duel brings the points from 300 to 303, and closing after the end lifts the standing
  // points from 250 to that total. They are not increased by 3 on their own.
  EXPECT_EQ(SavedData::LoadInt(PlayerDataHelper::kPlayerTournamentPoints), 303);
  EXPECT_FALSE(Centinelas::DirectLink_enterOnTourmament);
  EXPECT_EQ(Centinelas::CurrentScreen(), Centinelas::SCREENS::menu);
  EXPECT_TRUE(LogContains("Loading scene: main"));
}

}  // namespace
