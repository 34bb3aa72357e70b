// The rank-up overlay: the points added before it shows, the climb tick by tick, the rewards of
// every rank gained (several in one tick), the end at the top of the table, the payment through
// the upper bar with one analytics transaction, and continue.

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "core/centinelas.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/template_asset.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/definitions/mission_config_data.h"
#include "services/analytics/metricas.h"
#include "services/analytics/tests/recording_metrics.h"
#include "tests/support/engine_fixture.h"
#include "ui/canvas_ui_final.h"
#include "ui/rank/canvas_ui_rank.h"
#include "ui/upper_bar/canvas_ui_upper.h"

namespace {

class CanvasUIRankTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The fixture and Metricas share the recorder, so its events can still be read here after the
    // code under test has posted them.
    metrics = std::make_shared<coverline::testing::RecordingMetrics>();
    Metricas::AddMetricsSystem(metrics);
    auto bar_tmpl = engine::Resources::Load<engine::Template>(CanvasUIUpper::kTemplate);
    ASSERT_TRUE(bar_tmpl);
    // The bar is created and stepped before an overlay exists, so the overlay finds a started bar
    // to disable and to pay through.
    bar = engine::Instantiate(bar_tmpl->root())->GetComponent<CanvasUIUpper>();
    Step();
  }
  void TearDown() override {
    MLoadMission::missionconfigData.reset();
    EngineTest::TearDown();
  }
  // The overlay made from its template with these points waiting to be added.
  CanvasUIRank* Climb(int points, int increment, const char* path = CanvasUIRank::kTemplate) {
    // The points and the waiting increment must be saved before the overlay is made, because it
    // takes them up when it starts. A missing template gives null, which the tests assert on
    // before they use the overlay.
    Centinelas::setplayer_RankPoints(points);
    SavedData::SaveInt("incremento_rankpoints", increment);
    auto tmpl = engine::Resources::Load<engine::Template>(path);
    if (!tmpl) return nullptr;
    overlay = engine::Instantiate(tmpl->root())->GetComponent<CanvasUIRank>();
    return overlay;
  }
  float Fill() const { return overlay->rank_fillimage->fillAmount(); }
  bool ContinueShown() const { return overlay->btcontinue->activeSelf(); }
  // Frames until continue shows (at most 5 s), recording every new fill of the overlay's bar.
  std::vector<float> RunClimb() {
    // The list begins with the fill before the first frame, and a frame that leaves the bar
    // unmoved adds nothing. Its size is therefore the number of ticks plus one only if each tick
    // moves the bar. The limit of 300 frames keeps a climb that never ends from hanging the test.
    std::vector<float> fills{Fill()};
    for (int frame = 0; frame < 300 && !ContinueShown(); ++frame) {
      Step();
      if (Fill() != fills.back()) fills.push_back(Fill());
    }
    return fills;
  }
  int Count(const std::string& name) const {
    int n = 0;
    for (const auto& e : metrics->events) n += e.name == name;
    return n;
  }

  std::shared_ptr<coverline::testing::RecordingMetrics> metrics;
  CanvasUIUpper* bar = nullptr;
  CanvasUIRank* overlay = nullptr;
};

TEST_F(CanvasUIRankTest, APartOfARankFillsTheBarInThirtyTicksAndPaysNothing) {
  // This flag goes with different rank limits: rank 3 starts at 1,500 here, but at 600 in the
  // tests that leave it unset. It has to be saved before the overlay reads the table.
  SavedData::SaveBool("newrank", true);  // rank 3 runs from 1,500 to 2,500 points
  ASSERT_NE(Climb(1700, 100), nullptr);
  Step();  // starts: the points are added before anything shows
  EXPECT_EQ(Centinelas::player_RankPoints(), 1800);
  EXPECT_EQ(SavedData::LoadInt("incremento_rankpoints", -1), 0);
  EXPECT_EQ(overlay->RewardsPointsText->text, "+100");
  EXPECT_TRUE(bar->isTemporalDisabled());
  EXPECT_FALSE(ContinueShown());
  const int gold = Centinelas::gold();
  const std::vector<float> fills = RunClimb();
  // The start plus thirty ticks make 31 values. The points per tick use whole-number division:
  // tick 1 shows 200 + 100 / 30 = 203 of 1,000, or 0.203, and tick 30 shows exactly 0.3.
  // Multiplying before dividing keeps the last tick from falling short.
  ASSERT_EQ(fills.size(), 31u);
  for (int k = 0; k <= 30; ++k)
    EXPECT_NEAR(fills[k], (200 + (k * 100) / 30) / 1000.0f, 1e-6f) << "tick " << k;
  EXPECT_TRUE(ContinueShown());
  EXPECT_FALSE(overlay->recompensa_canvas->activeSelf());
  EXPECT_EQ(overlay->nextpointstorankText->text, "700 XP points to next rank");
  EXPECT_EQ(Centinelas::gold(), gold);
  EXPECT_EQ(Count("PostLevelUpEvent"), 0);
}

TEST_F(CanvasUIRankTest, TwoRanksCollectTheirRewardsAndPayThemOnceThroughTheBar) {
  auto config = std::make_shared<MissionConfigData>();
  config->missionstring = "mission_3";
  // The reward transaction takes its name from the current mission, so the definition must be in
  // place before the climb pays.
  MLoadMission::missionconfigData = config;
  // Starting with full energy shows that the reward is added on top and not cut off at the
  // maximum.
  Centinelas::setplayer_energy(Centinelas::player_CurrentMAXenergy());
  const int gold = Centinelas::gold(), energy = Centinelas::player_energy();
  ASSERT_NE(Climb(100, 500), nullptr);  // rank 1 (100) through 2 (300) to 3 (600)
  RunClimb();
  EXPECT_EQ(overlay->shownRank(), 3);
  // Each rank gained gives 5 gold and 5 energy, so two ranks give 10 of each. They are collected
  // during the climb and paid together, which is why a single level-up event and a single reward
  // event are expected for both ranks.
  EXPECT_EQ(overlay->goldCollected(), 10);
  EXPECT_EQ(overlay->energyCollected(), 10);
  EXPECT_EQ(overlay->RewardGoldCantidadText->text, "10");
  EXPECT_TRUE(overlay->recompensa_canvas->activeSelf());
  EXPECT_EQ(bar->rank_text->text, "XP 3");
  EXPECT_EQ(Centinelas::gold(), gold + 10);
  EXPECT_EQ(Centinelas::player_energy(), energy + 10);  // past its maximum
  EXPECT_EQ(Count("PostLevelUpEvent"), 1);
  ASSERT_EQ(Count("PostReward"), 1);
  for (const auto& e : metrics->events)
    if (e.name == "PostReward") {
      EXPECT_EQ(std::get<std::string>(*e.Find("name")), "mission_3");
      EXPECT_EQ(std::get<std::string>(*e.Find("currency0Name")), "Gold");
      EXPECT_EQ(std::get<int>(*e.Find("currency0Quantity")), 10);
      EXPECT_EQ(std::get<std::string>(*e.Find("currency1Type")), "GRIND");
    }
}

TEST_F(CanvasUIRankTest, ATickAcrossFiveRanksCollectsFiveRewards) {
  // The first tick adds 1,500 of 45,000 points: from rank 0 to rank 5 at once.
  ASSERT_NE(Climb(0, 45000), nullptr);
  // Stops at the first reward, so the checks see the state after a single paying tick: 45,000 / 30
  // = 1,500 points and five ranks at 5 each, hence 25. An overlay that handled one rank per tick
  // would show 5.
  for (int frame = 0; frame < 30 && overlay->goldCollected() == 0; ++frame) Step();
  EXPECT_EQ(overlay->shownRank(), 5);
  EXPECT_EQ(overlay->goldCollected(), 25);
  EXPECT_EQ(overlay->energyCollected(), 25);
}

TEST_F(CanvasUIRankTest, NoPointsStillTickThirtyTimesAndTellThePointsToTheNextRank) {
  // The bar stands at (400 - 300) / (600 - 300), one third, and 600 - 400 leaves 200 points to go.
  // As it does not move, the returned fills cannot tell how many ticks ran.
  ASSERT_NE(Climb(400, 0), nullptr);  // rank 2: 300 to 600
  Step();
  for (float fill : RunClimb()) EXPECT_NEAR(fill, 1 / 3.0f, 1e-6f);
  EXPECT_TRUE(ContinueShown());
  EXPECT_EQ(overlay->nextpointstorankText->text, "200 XP points to next rank");
  EXPECT_EQ(overlay->goldCollected(), 0);
}

// Starting 10 points below the top, the climb crosses one limit and earns one reward of 5. The
// saved points are not capped: top - 10 + 3,000 gives top + 2,990. The last rank has no next limit
// to measure against, so the bar is simply full.
TEST_F(CanvasUIRankTest, TheLastRankEndsTheClimbWithAFullBarAndPaysWhatWasGained) {
  const int top = Centinelas::getRank().back();
  const int gold = Centinelas::gold();
  ASSERT_NE(Climb(top - 10, 3000), nullptr);
  RunClimb();
  EXPECT_TRUE(ContinueShown());
  EXPECT_EQ(overlay->shownRank(), static_cast<int>(Centinelas::getRank().size()) - 1);
  EXPECT_EQ(Fill(), 1);
  EXPECT_EQ(overlay->goldCollected(), 5);
  EXPECT_EQ(Centinelas::gold(), gold + 5);
  EXPECT_EQ(Centinelas::player_RankPoints(), top + 2990);
  RunFor(2);  // nothing more runs
  EXPECT_EQ(overlay->goldCollected(), 5);
}

// One step is enough here, since there is no climb to wait for. The increment is still added,
// giving top + 150, but no reward is collected.
TEST_F(CanvasUIRankTest, AtTheTopAlreadyOnlyContinueShowsAndThePointsAreAdded) {
  const int top = Centinelas::getRank().back();
  ASSERT_NE(Climb(top + 100, 50), nullptr);
  Step();
  EXPECT_TRUE(ContinueShown());
  EXPECT_EQ(Centinelas::player_RankPoints(), top + 150);
  RunFor(2);
  EXPECT_EQ(overlay->goldCollected(), 0);
}

TEST_F(CanvasUIRankTest, ContinuePassesToTheResultScreenThenDestroysOrHidesTheOverlay) {
  auto result_tmpl = engine::Resources::Load<engine::Template>("CentinelasPrefabs/CanvasUIFinal");
  ASSERT_TRUE(result_tmpl);
  // Continue hands over to the result screen, so one has to exist before the click.
  engine::Instantiate(result_tmpl->root());
  ASSERT_NE(Climb(400, 0), nullptr);
  RunClimb();
  // Tells when the overlay is gone; the fixture's plain pointer cannot be used for that after the
  // destruction.
  engine::Ref<CanvasUIRank> destroyed = overlay;
  // The path contains "(Clone)" because an instantiated object gets that suffix on its template's
  // name.
  ASSERT_TRUE(engine::EventSystem::Click("CanvasUIRank(Clone)/Panel/Continue"));
  // A result without stars goes back to the map, whose scene has a bar of its own.
  EXPECT_EQ(Centinelas::CurrentScreen(), Centinelas::SCREENS::battleMap);
  EXPECT_TRUE(bar->isTemporalDisabled());  // the scene goes on
  Step();
  EXPECT_FALSE(destroyed);
  // The scene change takes several frames, so the test waits up to 120 of them for it to become
  // active.
  for (int i = 0; i < 120 && engine::SceneManager::GetActiveScene()->name() != "missions"; ++i)
    Step();
  ASSERT_EQ(engine::SceneManager::GetActiveScene()->name(), "missions");
  Step();
  // The old bar belonged to the scene just left, so the pointer is fetched again before the second
  // half uses it.
  bar = CanvasUIUpper::instance();
  ASSERT_NE(bar, nullptr);

  ASSERT_NE(Climb(400, 0, "CentinelasPrefabs/CanvasUIRankOverlay"), nullptr);
  RunClimb();
  ASSERT_TRUE(engine::EventSystem::Click("CanvasUIRankOverlay(Clone)/Panel/Continue"));
  // This variant is hidden, not destroyed, so the plain pointer is still valid. With no scene
  // change to follow, the overlay has to enable the bar again itself.
  EXPECT_FALSE(overlay->gameObject()->activeSelf());
  EXPECT_FALSE(bar->isTemporalDisabled());
}

}  // namespace
