// The leaderboard panel of content/ (CentinelasPrefabs/Tournaments/LeaderboardsPanel) over a
// simulated tournament, stepped through frames: the top view, the window of the global view
// around the player near the top, the middle and the end of the table and the scroll to it, a
// table smaller than the panel, the periodic refresh, the toggles, and one row's change of
// place and colours.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/centinelas.h"
#include "core/saved_data.h"
#include "core/storage_utils.h"
#include "engine/core/game_object.h"
#include "engine/math/random.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "meta/tournaments/data_tournament.h"
#include "meta/tournaments/leaderboards_ui.h"
#include "meta/tournaments/player_data.h"
#include "meta/tournaments/simulation/tournament_simulation.h"
#include "meta/tournaments/simulation/user_generator.h"
#include "services/analytics/metricas.h"
#include "services/analytics/tests/recording_metrics.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::DateTime;
using engine::DateTimeKind;
using UG = UserGenerator;

const DateTime kStart(2026, 3, 2, 10, 0, 0, DateTimeKind::Utc);

// With all three points of the curve equal, a draw from it can give no value but x. That turns the
// simulation's random amounts into settings.
TriangleCurve Fixed(double x) {
  return TriangleCurve{x, x, x};
}

class LeaderboardsUITest : public coverline::testing::EngineTest {
 protected:
  // The recorder is kept in a member as well as handed to Metricas, so a test can read back the
  // events the panel posts.
  void SetUp() override {
    EngineTest::SetUp();
    metrics = std::make_shared<coverline::testing::RecordingMetrics>();
    Metricas::AddMetricsSystem(metrics);
  }

  // A tournament of `entries` participants (the player among them) in which the player holds
  // place `place`, every other participant a distinct score.
  TournamentSimulation* Tournament(int entries, int place) {
    // Twenty names more than there are entries, so the simulation has enough users to draw from.
    std::vector<std::string> names;
    for (int i = 0; i < entries + 20; ++i) names.push_back("u" + std::to_string(i));
    // A fixed seed gives the same users in each run.
    engine::RandomSource r(9);
    const FakeUsersList users = UG::GenerateFakeUsersFromNames(names, r, Fixed(0.2), Fixed(0.4));
    // The user list has to be on disk before the simulation starts. The check is an EXPECT because
    // an ASSERT can't be used in a function that returns a value.
    EXPECT_EQ(StorageUtils::WriteAllTextLocal("users.json", UG::SerializeUsersListToJson(users)),
              0);
    SavedData::SaveString(PlayerDataHelper::kNickname, "Me");
    // Created inactive so that the component doesn't wake before its settings below are in place;
    // SetActive(true) comes after the last of them.
    engine::GameObject* go = engine::GameObject::Create("Simulator", nullptr, false);
    auto* sim = go->AddComponent<TournamentSimulation>();
    sim->FixedSeed = true;
    sim->DumpData = sim->SaveSimulation = false;
    sim->RealTime = true;
    // One less than the table's size, because the player is added to the simulated participants:
    // 300 entries are 299 users and the player.
    sim->TournamentEntries = Fixed(entries - 1);
    sim->PercentageSimulated = Fixed(0.8);
    sim->TournamentHardEntriesPerc = Fixed(0.2);
    sim->TournamentMidEntriesPerc = Fixed(0.3);
    go->SetActive(true);
    DataTournament t;
    // The tournament lasts a day, and the last argument, the current moment, is its start.
    sim->StartSimulation(t, kStart, kStart.AddDays(1), kStart);
    Step();
    // Comes after the frame that starts the simulation, since Place needs the player's entry and a
    // filled ranking.
    Place(sim, place);
    return sim;
  }

  // Scores the ranking so that the player is at `place` and nobody moved.
  static void Place(TournamentSimulation* sim, int place) {
    // The ranking is copied first, because the scores set below change the order it is built from.
    std::vector<TournamentEntryData> order;
    const TournamentEntryData me = *sim->PlayerEntry();
    for (const TournamentEntryData& pair : sim->LeaderboardsRanking())
      if (pair.User != me.User) order.push_back(pair);
    // Places count from 1 and the vector from 0, so place 150 goes in before index 149.
    order.insert(order.begin() + (place - 1), me);
    // Ten points between neighbours leave no ties, so the order is settled by score alone. At
    // place 150 the player has 100000 - 149 * 10 = 98510.
    for (size_t i = 0; i < order.size(); ++i)
      order[i].User->Score(100000 - static_cast<int>(i) * 10);
    // The first pass moves the entries and keeps their old places as the previous ones. The second
    // finds the same order, so previous and current become equal. With one pass, later changes of
    // place would start from a stale previous place.
    sim->OrderParticipants();
    sim->OrderParticipants();
    // This ASSERT leaves Place only; the calling test goes on with the failure recorded.
    ASSERT_EQ(sim->PlayerEntry()->Entry->Position, place);
  }

  // The prefab needs a canvas above it for its layout, so one is made here and given as its
  // parent. A missing template is reported, but the function goes on to use it.
  LeaderboardsUI* Panel() {
    engine::RectTransform* canvas = engine::RectTransform::Create("Canvas");
    canvas->gameObject()->AddComponent<engine::Canvas>();
    auto tmpl = engine::Resources::Load<engine::Template>(
        "CentinelasPrefabs/Tournaments/LeaderboardsPanel");
    EXPECT_TRUE(tmpl);
    return engine::Instantiate(tmpl->root(), canvas)->GetComponent<LeaderboardsUI>();
  }

  // The places the global view shows, in row order (hidden rows left out).
  static std::vector<int> GlobalPlaces(const LeaderboardsUI& panel) {
    std::vector<int> out;
    for (const auto& row : panel.nearPlayerEntries())
      if (row->gameObject()->activeSelf()) out.push_back(row->Entry().Entry->Position);
    return out;
  }

  // Both ends are included, so Range(140, 160) has 21 places. With from above to the result is
  // empty.
  static std::vector<int> Range(int from, int to) {
    std::vector<int> out;
    for (int i = from; i <= to; ++i) out.push_back(i);
    return out;
  }

  std::shared_ptr<coverline::testing::RecordingMetrics> metrics;
};

// The target is a normalized scroll position: 1 is the top of the list and 0 its bottom.
struct WindowCase {
  const char* name;
  int place;
  int first, last;  // places shown
  float target;     // where the view scrolls
};

class GlobalWindowTest : public LeaderboardsUITest,
                         public ::testing::WithParamInterface<WindowCase> {};

// The window is 21 rows, ten on each side of the player where the table allows it: place 150 shows
// 140 to 160. Near an end it slides instead of shrinking, so place 5 shows 1 to 21 and place 295
// shows 280 to 300.
TEST_P(GlobalWindowTest, ShowsTwentyOneAroundThePlayerAndScrollsToIt) {
  const WindowCase& c = GetParam();
  TournamentSimulation* sim = Tournament(300, c.place);
  LeaderboardsUI* panel = Panel();
  // Populate gives the panel its tournament, so it comes before Show, which fills the rows and
  // begins the scroll.
  panel->Populate(sim);
  panel->Show(true);
  EXPECT_TRUE(panel->IsVisible());
  EXPECT_EQ(panel->selection(), 1) << "the global view first";
  EXPECT_EQ(GlobalPlaces(*panel), Range(c.first, c.last));
  // The index of the marked row, or -1 without one. Place 150 in a window from 140 is row 10.
  // Either sign of the player counts, the flag or the background, so a reused row that kept its
  // background below the player's row would show up here.
  int marked = -1;
  for (size_t i = 0; i < panel->nearPlayerEntries().size(); ++i)
    if (panel->nearPlayerEntries()[i]->IsPlayer() ||
        panel->nearPlayerEntries()[i]->PlayerBg->activeSelf())
      marked = static_cast<int>(i);
  EXPECT_EQ(marked, c.place - c.first) << "the player's row is marked";
  // In the middle the target is one less the player's row over 21: place 150 is row 10, giving 1 -
  // 10/21 = 0.524. Among the first four places the view stays at the top, and among the last four
  // it goes to the bottom.
  EXPECT_FLOAT_EQ(LeaderboardsUI::CenteringTarget(c.place, 300, 20, 4), c.target);
  // The whole distance of the list takes one second, so 1.1 s is enough from wherever the scroll
  // begins.
  RunFor(1.1);
  EXPECT_NEAR(panel->PlayerScroll->verticalNormalizedPosition(), c.target, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Places, GlobalWindowTest,
                         ::testing::Values(WindowCase{"NearTheTop", 5, 1, 21, 1 - 4.0f / 21},
                                           WindowCase{"AmongTheFirstFour", 3, 1, 21, 1},
                                           WindowCase{"InTheMiddle", 150, 140, 160, 1 - 10.0f / 21},
                                           WindowCase{"NearTheEnd", 295, 280, 300, 1 - 20.0f / 21},
                                           WindowCase{"AmongTheLastFour", 298, 280, 300, 0}),
                         [](const ::testing::TestParamInfo<WindowCase>& info) {
                           return info.param.name;
                         });

TEST_F(LeaderboardsUITest, TheScrollMovesLinearlyForAsManySecondsAsItsDistance) {
  TournamentSimulation* sim = Tournament(300, 150);
  LeaderboardsUI* panel = Panel();
  panel->Populate(sim);
  // The global list is made active and put at its top before Show, so the scroll starts from a
  // known position, and the frame lets the layout settle on it.
  panel->PlayerLeaderboards->SetActive(true);
  panel->PlayerScroll->setVerticalNormalizedPosition(1);
  Step();
  const float target = 1 - 10.0f / 21;  // 0.476: about half a second away
  panel->Show(true);
  // At one whole distance per second, a quarter of a second takes the view from 1 to about 0.75.
  // The tolerance covers the steps of whole frames.
  RunFor(0.25);
  const float half = panel->PlayerScroll->verticalNormalizedPosition();
  EXPECT_NEAR(half, 1 - 0.25f, 0.03f) << "a second per whole distance";
  // At 0.55 s in all the 0.476 s are over. The comparison is exact because the scroll has to end
  // on the target itself, not a frame's step past it.
  RunFor(0.3);
  EXPECT_FLOAT_EQ(panel->PlayerScroll->verticalNormalizedPosition(), target);
}

TEST_F(LeaderboardsUITest, TheTopViewShowsTheFirstTwentyWithASeparatorUnderTheThird) {
  TournamentSimulation* sim = Tournament(300, 150);
  LeaderboardsUI* panel = Panel();
  panel->Populate(sim);
  panel->Show(true);
  // Show opens the global view, so the switch to the top view is made by its toggle, as a player
  // would. Only this switch posts a UI event: showing the panel posts none.
  panel->ShowTop(true);
  EXPECT_EQ(panel->selection(), 0);
  EXPECT_TRUE(panel->TopLeaderboards->activeSelf());
  EXPECT_FALSE(panel->PlayerLeaderboards->activeSelf());
  ASSERT_EQ(panel->leadersEntries().size(), 20u);
  for (size_t i = 0; i < 20; ++i)
    EXPECT_EQ(panel->leadersEntries()[i]->Entry().Entry->Position, static_cast<int>(i) + 1);
  // Rows 80 high from the top, the separator between the third and the fourth.
  auto y = [&](size_t i) {
    return engine::RectTransform::Cast(panel->leadersEntries()[i]->transform())
        ->anchoredPosition()
        .y;
  };
  EXPECT_FLOAT_EQ(y(0), 0);
  EXPECT_FLOAT_EQ(y(2), -160);
  // Three rows of 80 and the separator: -(240 + 12) = -252. Rows under the third all carry this
  // extra 12.
  EXPECT_FLOAT_EQ(y(3), -252) << "after the separator's 12";
  // The content holds the twenty rows and the separator, 1612. The total height below is another
  // measure: 21 rows of 80 without the separator.
  EXPECT_FLOAT_EQ(panel->LeadersContentRoot->rect().height, 20 * 80 + 12);
  EXPECT_FLOAT_EQ(panel->totalHeight(), 21 * 80);
  EXPECT_EQ(panel->TopLeaderboardsLabel->color, panel->ToggleSelectedColor);
  EXPECT_EQ(panel->GlobalLeaderboardsLabel->color, panel->ToggleNotSelectedColor);
  ASSERT_EQ(metrics->Names(), std::vector<std::string>{"PostUIEvent"});
  EXPECT_EQ(std::get<std::string>(*metrics->events[0].Find("control")), "tournamentsleaderboards");
  EXPECT_EQ(std::get<std::string>(*metrics->events[0].Find("screen")),
            Centinelas::ScreenName(Centinelas::CurrentScreen()));
  EXPECT_EQ(std::get<std::string>(*metrics->events[0].Find("interaction")), "swapMenu");

  // Switching one toggle of a pair also calls the handler of the one switched off. That call must
  // neither change the view nor post a second event.
  panel->ShowGlobal(false);
  EXPECT_EQ(panel->selection(), 0) << "a toggle switched off does nothing";
  EXPECT_EQ(metrics->events.size(), 1u);
  panel->Show(false);
  panel->Show(true);
  EXPECT_EQ(panel->selection(), 0) << "the view survives hiding";
  EXPECT_TRUE(panel->TopLeaderboards->activeSelf());
  panel->Show(false);
  EXPECT_FALSE(panel->IsVisible());
  EXPECT_FALSE(panel->TopLeaderboards->activeSelf());
  EXPECT_FALSE(panel->PlayerLeaderboards->activeSelf());
  EXPECT_FALSE(panel->PanelTitle->activeSelf());
}

TEST_F(LeaderboardsUITest, ATableSmallerThanThePanelShowsTheRowsItHas) {
  // With 8 entries there are fewer than the 21 rows of the window and the 20 of the top view, so
  // the spare rows in both lists have to be hidden.
  TournamentSimulation* sim = Tournament(8, 6);
  LeaderboardsUI* panel = Panel();
  panel->Populate(sim);
  panel->Show(true);
  RunFor(1.2);
  EXPECT_EQ(GlobalPlaces(*panel), Range(1, 8));
  int shownTop = 0;
  for (const auto& row : panel->leadersEntries()) shownTop += row->gameObject()->activeSelf();
  EXPECT_EQ(shownTop, 8);
  // Row index 5 is place 6, because the window begins at place 1.
  EXPECT_TRUE(panel->nearPlayerEntries()[5]->PlayerBg->activeSelf());
  EXPECT_FALSE(panel->nearPlayerEntries()[4]->PlayerBg->activeSelf());
  EXPECT_NEAR(panel->PlayerScroll->verticalNormalizedPosition(), 0, 1e-4) << "among the last four";
}

TEST_F(LeaderboardsUITest, TheRowsRefreshEverySecondWhileTheTournamentRuns) {
  // The player's place of 30 is also the previous place after Place, which is what the later
  // change of place is counted from.
  TournamentSimulation* sim = Tournament(60, 30);
  LeaderboardsUI* panel = Panel();
  panel->Populate(sim);
  panel->Show(true);
  // The player climbs to first place.
  sim->PlayerEntry()->User->Score(1'000'000);
  // One pass only, so the old place survives as the previous one: from 30 to 1 is "+29".
  sim->OrderParticipants();
  // Half a second is less than the refresh period, so the rows still show the old order although
  // the ranking has changed.
  RunFor(0.5);
  EXPECT_NE(panel->leadersEntries()[0]->NameLabel->text, "Me");
  // At 1.1 s in all, one refresh has run.
  RunFor(0.6);
  EXPECT_EQ(panel->leadersEntries()[0]->NameLabel->text, "Me");
  EXPECT_EQ(panel->leadersEntries()[0]->PrevPositionLabel->text, "+29");
  EXPECT_TRUE(panel->leadersEntries()[0]->UpArrow->activeSelf());
  EXPECT_EQ(GlobalPlaces(*panel), Range(1, 21)) << "the window follows the player";

  // Once the tournament has ended, one more refresh and no other.
  sim->Tournament()->Ended = true;
  // Leaves time for the last refresh after the end, so that the next change can't be picked up by
  // it.
  RunFor(1.1);
  // A score of 0 sends the player down to the bottom. At one refresh a second, the 2.5 s that
  // follow would show it at least twice if the rows still refreshed.
  sim->PlayerEntry()->User->Score(0);
  sim->OrderParticipants();
  RunFor(2.5);
  EXPECT_EQ(panel->leadersEntries()[0]->NameLabel->text, "Me");
}

// --- one row ---------------------------------------------------------------------------------

struct RowCase {
  const char* name;
  int position, previous;
  const char* change;
  bool up, down;
};

// Takes the fixture for the engine it starts; these rows need no simulation and no panel.
class LeaderboardRowTest : public LeaderboardsUITest,
                           public ::testing::WithParamInterface<RowCase> {};

TEST_P(LeaderboardRowTest, ShowsTheChangeOfPlaceWithItsArrow) {
  auto tmpl =
      engine::Resources::Load<engine::Template>("CentinelasPrefabs/Tournaments/LeaderboardEntry");
  ASSERT_TRUE(tmpl);
  // A row is made from its own template without a parent, since texts and arrows don't depend on
  // layout.
  auto* row = engine::Instantiate(tmpl->root())->GetComponent<LeaderboardEntryUI>();
  ASSERT_TRUE(row);
  // Before Populate the row is blank, so whatever the prefab holds as sample text doesn't show.
  EXPECT_EQ(row->NameLabel->text, "");
  EXPECT_FALSE(row->UpArrow->activeSelf());
  FakeUserEntry user;
  user.User(std::make_shared<FakeUser>("Wren"));
  user.Score(4200);
  // Name, score, place and previous place, in this order.
  FakeUserLeaderboardEntry standing{"Wren", 4200, GetParam().position, GetParam().previous};
  // The row is given the addresses of two locals, so both must outlive its use of them.
  row->Populate({&user, &standing});
  EXPECT_EQ(row->NameLabel->text, "Wren");
  EXPECT_EQ(row->ScoreLabel->text, "4200");
  EXPECT_EQ(row->PositionLabel->text, std::to_string(GetParam().position));
  // The change is the previous place less the current one, so a smaller place number is a climb:
  // 12 - 9 = +3. An unchanged place gives an empty text and no arrow, not "0".
  EXPECT_EQ(row->PrevPositionLabel->text, GetParam().change);
  EXPECT_EQ(row->UpArrow->activeSelf(), GetParam().up);
  EXPECT_EQ(row->DownArrow->activeSelf(), GetParam().down);
}

INSTANTIATE_TEST_SUITE_P(Moves, LeaderboardRowTest,
                         ::testing::Values(RowCase{"Up", 9, 12, "+3", true, false},
                                           RowCase{"Down", 12, 9, "-3", false, true},
                                           RowCase{"Stayed", 9, 9, "", false, false}),
                         [](const ::testing::TestParamInfo<RowCase>& info) {
                           return info.param.name;
                         });

TEST_F(LeaderboardsUITest, TheFirstThreePlacesTakeTheirColoursAndThePlayerItsOwn) {
  auto tmpl = engine::Resources::Load<engine::Template>(
      "CentinelasPrefabs/Tournaments/LeaderboardTopEntry");
  ASSERT_TRUE(tmpl);
  auto* row = engine::Instantiate(tmpl->root())->GetComponent<LeaderboardEntryUI>();
  FakeUserEntry user;
  user.User(std::make_shared<FakeUser>("Wren"));
  FakeUserLeaderboardEntry standing{"Wren", 0, 2, 2};
  // Place 2 is taken because its colours differ from those of an ordinary place, and the place
  // text and its background each use one of the pair.
  row->Populate({&user, &standing});
  EXPECT_EQ(row->NameLabel->color, row->SecondPlaceColorBg);
  EXPECT_EQ(row->PositionLabel->color, row->SecondPlaceColor);
  EXPECT_EQ(row->TopSymbol->color, row->SecondPlaceColor);
  EXPECT_EQ(row->PositionBg->color, row->SecondPlaceColorBg);
  // Changing the standing doesn't recolour the row by itself, so Populate is called again. Place 7
  // lies beyond the three coloured places.
  standing.Position = standing.PrevPosition = 7;
  row->Populate({&user, &standing});
  EXPECT_EQ(row->ScoreLabel->color, row->OtherPlaceColor);
  EXPECT_EQ(row->PositionLabel->color, engine::Color::black());
  EXPECT_EQ(row->TopSymbol->color, row->SecondPlaceColor) << "the symbol keeps its colour";
  // The player's colour is laid over the one Populate chose, whatever the place.
  row->SetPlayer(true);
  EXPECT_EQ(row->NameLabel->color, row->TextColorPlayer);
  EXPECT_TRUE(row->PlayerBg->activeSelf());
  EXPECT_TRUE(row->PlayerPositionBg->activeSelf());
  row->SetPlayer(false);
  // Unmarking sets the ordinary text colour; it doesn't bring back the colour of the place.
  EXPECT_EQ(row->NameLabel->color, row->TextColor);
  EXPECT_FALSE(row->PlayerBg->activeSelf());
}

}  // namespace
