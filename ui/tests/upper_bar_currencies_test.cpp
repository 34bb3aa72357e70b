// The upper bar's counters: each grant or spend changes the saved balance at once and counts
// its label in steps every 0.05 s; refills over time on the device clock; experience within and
// across a rank; the timed upgrades that finished while the player was away.

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/convert_time.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/platform/device_clock.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "services/analytics/metricas.h"
#include "services/analytics/tests/recording_metrics.h"
#include "tests/support/engine_fixture.h"
#include "ui/rank/canvas_ui_rank.h"
#include "ui/upper_bar/canvas_ui_upper.h"

namespace {

// Seeds the saved balances before the bar is made, so its first labels already show them: 100 for
// the four plain counters and 10 for energy, which is also its maximum. Tests change a balance
// through the bar, then let CountOut() run frames until the label has caught up, or step by hand
// to look at a value on the way. The expected labels further down are worked out from these
// starting values.
class UpperBarCountTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    SavedData::SaveInt("gold", 100);
    SavedData::SaveInt("monedas", 100);
    SavedData::SaveInt("cups", 100);
    SavedData::SaveInt("scrap", 100);
    SavedData::SaveInt("player_energy", 10);
    MakeBar();
  }
  // Stores the bar in the member instead of returning it, because ASSERT_TRUE needs a void
  // function. Whatever the bar should find at its start, such as balances, time stamps or
  // listeners, has to be in place before this call, since it also runs the first frame.
  void MakeBar() {
    auto tmpl = engine::Resources::Load<engine::Template>(CanvasUIUpper::kTemplate);
    ASSERT_TRUE(tmpl);
    bar = engine::Instantiate(tmpl->root())->GetComponent<CanvasUIUpper>();
    Step();
  }
  // Frames until `count` stops, its ticks of 0.05 s (rounded) and the labels it showed.
  struct Run {
    int ticks = 0;
    // Successive different texts, beginning with the one shown before the first frame.
    std::vector<std::string> labels;
  };
  // Takes the count by reference, since the bar changes it while frames run and a step of 0 means
  // it has finished. The limit of 600 frames ends a count that never stops, so the test fails on
  // its numbers instead of hanging.
  Run CountOut(const CanvasUIUpper::Count& count, const engine::Text& label) {
    Run r;
    const double start = engine::Time::time();
    r.labels.push_back(label.text);
    for (int frame = 0; frame < 600 && count.step != 0; ++frame) {
      Step();
      if (label.text != r.labels.back()) r.labels.push_back(label.text);
    }
    // Frames do not land exactly on ticks, so the elapsed time is rounded to the nearest one:
    // about 1.05 s gives 21.
    r.ticks = static_cast<int>(std::lround((engine::Time::time() - start) / 0.05));
    return r;
  }
  CanvasUIUpper* bar = nullptr;
};

// --- the count table ---

struct CountCase {
  const char* name;
  void (*change)(CanvasUIUpper& bar);
  const CanvasUIUpper::Count& (CanvasUIUpper::*count)() const;
  engine::Ref<engine::Text> CanvasUIUpper::*label;
  // Amount added to or taken from the label at each tick; 0 means no count was started.
  int step;
  // Whole steps in the amount, plus one. Gold 45 by 2 is 22 steps and a 23rd tick for the odd
  // unit; gold 20 by 1 is 20 steps and a 21st tick that finds the balance reached and stops.
  int ticks;
  const char* finalLabel;
};

class UpperBarCountTableTest : public UpperBarCountTest,
                               public ::testing::WithParamInterface<CountCase> {};

// Applies the change, reads the step before any frame has run, then lets the count finish. The
// order matters: the step goes back to 0 at the end, so reading it after CountOut would always
// give 0.
TEST_P(UpperBarCountTableTest, CountsTheLabelToTheStoredBalance) {
  const CountCase& c = GetParam();
  c.change(*bar);
  const CanvasUIUpper::Count& count = (bar->*c.count)();
  engine::Text& label = *(bar->*c.label);
  EXPECT_EQ(count.step, c.step);
  const Run run = CountOut(count, label);
  EXPECT_EQ(run.ticks, c.step ? c.ticks : 0);
  EXPECT_EQ(label.text, c.finalLabel);
  // Every name is checked in every row, so a repeat left running for another currency shows up
  // too.
  for (const char* tick : {"sumandoGold", "restandoGolds", "sumandoCoins", "restandoCoins",
                           "sumandoCups", "restandoCups", "sumandoScraps", "restandoScraps",
                           "sumandoEnergy", "restandoEnergy", "restandoTickets"})
    EXPECT_FALSE(bar->IsInvoking(tick)) << tick << ": every repeat is cancelled";
  // Labels such as "7/10" are left out because the formula starts from 100, which holds only for
  // the plain counters. For gold 19 spent by one, the label goes from 100 to 81 and shows |81 -
  // 100| + 1 = 20 texts.
  if (c.step == 1 && std::string(c.finalLabel).find('/') == std::string::npos) {
    // By one: every value on the way shows.
    EXPECT_EQ(static_cast<int>(run.labels.size()), std::abs(std::stoi(c.finalLabel) - 100) + 1);
  }
}

using C = CanvasUIUpper;
// The rows with amount 0 guard the edge: step 0, no tick and an unchanged label, so a change of
// nothing must not start a repeat. The ticket row expects 5/5 without any seeding, from the
// defaults of an empty save.
INSTANTIATE_TEST_SUITE_P(
    Changes, UpperBarCountTableTest,
    ::testing::Values(CountCase{"AddGold20ByOne", [](C& b) { b.AddGold(20); }, &C::goldCount,
                                &C::gold_text, 1, 21, "120"},
                      CountCase{"AddGold100ByFive", [](C& b) { b.AddGold(100); }, &C::goldCount,
                                &C::gold_text, 5, 21, "200"},
                      CountCase{"QuitaGold19ByOne", [](C& b) { b.QuitaGold(19); }, &C::goldCount,
                                &C::gold_text, 1, 20, "81"},
                      CountCase{"QuitaGold45ByTwo", [](C& b) { b.QuitaGold(45); }, &C::goldCount,
                                &C::gold_text, 2, 23, "55"},
                      CountCase{"AddMoney10ByOne", [](C& b) { b.AddMoney(10); }, &C::moneyCount,
                                &C::money_text, 1, 11, "110"},
                      CountCase{"AddMoney1000ByFifty", [](C& b) { b.AddMoney(1000); },
                                &C::moneyCount, &C::money_text, 50, 21, "1100"},
                      CountCase{"QuitaCups25ByTwo", [](C& b) { b.QuitaCups(25); }, &C::cupsCount,
                                &C::cups_text, 2, 13, "75"},
                      CountCase{"QuitaScraps3ByOne", [](C& b) { b.QuitaScraps(3); }, &C::scrapCount,
                                &C::scrap_text, 1, 4, "97"},
                      CountCase{"QuitaEnergy3ByOne", [](C& b) { b.QuitaEnergy(3); },
                                &C::energyCount, &C::health_text, 1, 4, "7/10"},
                      CountCase{"AddGold0", [](C& b) { b.AddGold(0); }, &C::goldCount,
                                &C::gold_text, 0, 0, "100"},
                      CountCase{"QuitaGold0", [](C& b) { b.QuitaGold(0); }, &C::goldCount,
                                &C::gold_text, 0, 0, "100"},
                      CountCase{"AddMoney0", [](C& b) { b.AddMoney(0); }, &C::moneyCount,
                                &C::money_text, 0, 0, "100"},
                      CountCase{"QuitaCups0", [](C& b) { b.QuitaCups(0); }, &C::cupsCount,
                                &C::cups_text, 0, 0, "100"},
                      CountCase{"QuitaScraps0", [](C& b) { b.QuitaScraps(0); }, &C::scrapCount,
                                &C::scrap_text, 0, 0, "100"},
                      CountCase{"QuitaEnergy0", [](C& b) { b.QuitaEnergy(0); }, &C::energyCount,
                                &C::health_text, 0, 0, "10/10"},
                      CountCase{"QuitaTickets0", [](C& b) { b.QuitaTickets(0); }, &C::ticketsCount,
                                &C::tickets_text, 0, 0, "5/5"}),
    [](const ::testing::TestParamInfo<CountCase>& info) { return info.param.name; });

TEST_F(UpperBarCountTest, ASecondChangeMidCountRunsTwoStepsATickFromTheBalanceBeforeIt) {
  bar->AddGold(20);
  // Just past the fifth tick at 0.25 s and well before the sixth, so the label stands at 105.
  RunFor(0.26);  // five ticks
  EXPECT_EQ(bar->gold_text->text, "105");
  bar->AddGold(20);
  // The first count had reached 105, but its saved balance was already 120. The second change
  // starts from that 120, so the label jumps over the values between. With both repeats running,
  // the remaining 20 go two per tick, about ten ticks and one to stop.
  EXPECT_EQ(bar->goldCount().shown, 120) << "restarted from the balance before the change";
  EXPECT_EQ(Centinelas::gold(), 140) << "the saved balance is final at once";
  const Run run = CountOut(bar->goldCount(), *bar->gold_text);
  EXPECT_LE(run.ticks, 12) << "two repeats: about half the 21 ticks";
  EXPECT_GE(run.ticks, 10);
  EXPECT_EQ(bar->gold_text->text, "140");
  EXPECT_FALSE(bar->IsInvoking("sumandoGold")) << "both repeats are cancelled";
}

TEST_F(UpperBarCountTest, ASpendPutsTheCountersBackBySceneHalfASecondLater) {
  // Switched on by hand to have something that the restore must put away; spending gold alone
  // would not show it.
  bar->obj_cups->SetActive(true);
  bar->QuitaGold(1);
  CountOut(bar->goldCount(), *bar->gold_text);
  EXPECT_TRUE(bar->IsInvoking("RestoreIcons"));
  // Slightly longer than the half second that RestoreIcons waits, counted from the end of the
  // count.
  RunFor(0.6);
  EXPECT_FALSE(bar->obj_cups->activeSelf());
}

TEST_F(UpperBarCountTest, TicketCountsShowTheBaseMaximum) {
  Centinelas::setplayer_tickets(2);
  // Raised above the base of 5 so the two maxima can be told apart: the running count writes 3/5
  // and 4/5, and only UpdateTickets writes 4/8.
  Centinelas::setplayer_CurrentMAXtickets(8);
  // No ticket comes back by the clock meanwhile.
  SavedData::VAR_SET_LONG_LASTTICKETSUP_TIMESTAMP(ConvertTime::convert_seconds_timenow(), false);
  bar->AddTickets(2, false);
  EXPECT_TRUE(bar->obj_tickets->activeSelf());
  EXPECT_FALSE(bar->obj_energy->activeSelf());
  // Four frames are a little over 0.05 s, enough for one tick from 2 to 3 and too few for a
  // second.
  Step(4);
  EXPECT_EQ(bar->tickets_text->text, "3/5");
  CountOut(bar->ticketsCount(), *bar->tickets_text);
  EXPECT_EQ(bar->tickets_text->text, "4/5");
  bar->UpdateTickets();
  EXPECT_EQ(bar->tickets_text->text, "4/8") << "the refresh shows the current maximum";
}

// --- clamped additions ---

TEST_F(UpperBarCountTest, ClampedAdditionsStopAtTheCurrentMaximumAndTakeNothingAway) {
  Centinelas::setplayer_energy(8);
  bar->AddEnergy(5, true);
  EXPECT_EQ(Centinelas::player_energy(), 10);
  // Cutting 7 + 3 down to the maximum of 5 would cost the player two tickets. A clamped addition
  // above the maximum must add nothing and leave the 7.
  Centinelas::setplayer_tickets(7);  // above the maximum of 5
  bar->AddTickets(3, true);
  EXPECT_EQ(Centinelas::player_tickets(), 7);
  bar->AddTickets(3, false);
  EXPECT_EQ(Centinelas::player_tickets(), 10) << "unclamped, it passes the maximum";
  Centinelas::setplayer_eventtickets(4);
  bar->AddeventTickets(9, true);
  EXPECT_EQ(Centinelas::player_eventtickets(), 5);
}

// --- energy spending ---

TEST_F(UpperBarCountTest, ShortEnergyRefusesTheSpendAndCountsNothing) {
  Centinelas::setplayer_energy(4);
  EXPECT_FALSE(bar->QuitaEnergy(5));
  EXPECT_EQ(Centinelas::player_energy(), 4);
  EXPECT_EQ(SavedData::LoadInt("DAILY_REWARDS_ENERGY", 0), 0);
  // Spending the exact balance is allowed, down to 0. The daily counter then holds 4 and not 9,
  // because the refused 5 was never added to it.
  EXPECT_TRUE(bar->QuitaEnergy(4));
  EXPECT_EQ(Centinelas::player_energy(), 0);
  EXPECT_EQ(SavedData::LoadInt("DAILY_REWARDS_ENERGY", 0), 4);
  EXPECT_TRUE(bar->animationObjEnergy->activeSelf());
}

TEST_F(UpperBarCountTest, InfiniteEnergySpendsNothingAndStillCountsTheDailyTask) {
  // With the boost on, QuitaEnergy succeeds and starts no count, yet the daily task still receives
  // the full 5. The label has no number to show, so it reads "--".
  Centinelas::hooks().isBoostActive = [](int type) {
    return type == Centinelas::kBoostInfiniteEnergy;
  };
  EXPECT_TRUE(bar->QuitaEnergy(5));
  EXPECT_EQ(bar->energyCount().step, 0);
  EXPECT_EQ(SavedData::LoadInt("DAILY_REWARDS_ENERGY", 0), 5);
  bar->UpdateEnergy();
  EXPECT_EQ(bar->health_text->text, "--");
  EXPECT_FALSE(bar->tag_getAdvancedUser->activeSelf());
  // The hook is cleared before the second half, since with the boost active the invitation stays
  // hidden whatever the energy is.
  Centinelas::hooks().isBoostActive = nullptr;
  Centinelas::setplayer_energy(1);
  bar->UpdateEnergy();
  EXPECT_TRUE(bar->tag_getAdvancedUser->activeSelf()) << "one energy left invites to the pass";
}

// --- refills on the device clock ---

class UpperBarRefillTest : public UpperBarCountTest {
 protected:
  // Calls the engine fixture's SetUp directly and so skips the seeding and the bar of the base
  // class. Each test first sets its own energy and stamp against this fixed clock, then makes the
  // bar, whose first check works on them.
  void SetUp() override {
    EngineTest::SetUp();
    engine::DeviceClock::SetUtcNow(
        engine::DateTime(2024, 5, 10, 9, 0, 0, engine::DateTimeKind::Utc));
  }
};

TEST_F(UpperBarRefillTest, WholePeriodsComeBackAndTheRemainderIsKept) {
  Centinelas::setplayer_energy(3);
  const int64_t now = ConvertTime::convert_seconds_timenow();
  SavedData::VAR_SET_LONG_LASTENERGYUP_TIMESTAMP(now - 2500, false);
  // The figures below hold only for this period, so the test stops here if it differs.
  ASSERT_EQ(Centinelas::seconds_newenergy(), 1200);
  MakeBar();  // its first check runs at once
  EXPECT_EQ(Centinelas::player_energy(), 5);
  // 2500 s hold two whole periods of 1200 s, which raises energy from 3 to 5. The stamp moves on
  // by 2400 and not to the present, so the remaining 100 s count towards the next point.
  EXPECT_EQ(SavedData::VAR_GET_LONG_LASTENERGYUP_TIMESTAMP(), now - 2500 + 2400);
  EXPECT_EQ(bar->health_text->text, "5/10");
}

TEST_F(UpperBarRefillTest, AFutureStampGivesNothingUntilTheClockPassesIt) {
  Centinelas::setplayer_energy(3);
  const int64_t now = ConvertTime::convert_seconds_timenow();
  SavedData::VAR_SET_LONG_LASTENERGYUP_TIMESTAMP(now + 600, false);
  MakeBar();
  RunFor(3);
  EXPECT_EQ(Centinelas::player_energy(), 3);
  // 600 s bring the clock up to the stamp and 1200 s more make one full period, so exactly one
  // point is due. The run that follows gives the bar time for its next check.
  engine::DeviceClock::Advance(600.0 + 1200.0);
  RunFor(1.1);
  EXPECT_EQ(Centinelas::player_energy(), 4);
}

TEST_F(UpperBarRefillTest, AtTheMaximumTheStampFollowsTheClock) {
  // A stamp far in the past. If it stayed there while energy is full, the first spend would be
  // paid back at once by all the periods gone by; the bar therefore keeps moving it to the
  // present.
  SavedData::VAR_SET_LONG_LASTENERGYUP_TIMESTAMP(1, false);
  MakeBar();
  RunFor(2.1);
  EXPECT_EQ(SavedData::VAR_GET_LONG_LASTENERGYUP_TIMESTAMP(),
            ConvertTime::convert_seconds_timenow());
}

// --- experience ---

TEST_F(UpperBarCountTest, ExperienceWithinARankFillsTheBarOverTwentyFrames) {
  const std::vector<int>& t = Centinelas::getRank();
  Centinelas::setplayer_RankPoints(t[1]);
  // Distance between two neighbouring rank thresholds. A quarter of it should fill a quarter of
  // the bar; the exact 0.25 below relies on the span dividing evenly by four.
  const int span = t[2] - t[1];
  bar->AddExperience(span / 4, false);
  EXPECT_EQ(Centinelas::player_RankPoints(), t[1] + span / 4);
  EXPECT_FLOAT_EQ(bar->rank_fillimage->fillAmount(), 0.0f) << "frame 0 of the climb";
  // Halfway through the twenty frames the fill is half of 0.25. The tolerance allows for a frame
  // more or less.
  Step(10);
  EXPECT_NEAR(bar->rank_fillimage->fillAmount(), 0.125f, 0.02f);
  // Makes 21 frames in all, one past the end of the climb.
  Step(11);
  EXPECT_FLOAT_EQ(bar->rank_fillimage->fillAmount(), 0.25f);
  EXPECT_FALSE(LogContains("CanvasUIRankOverlay"));
}

TEST_F(UpperBarCountTest, ExperienceAcrossARankOpensTheRankUpOverlayThatAddsThePoints) {
  const std::vector<int>& t = Centinelas::getRank();
  Centinelas::setplayer_RankPoints(t[1]);
  // Adds exactly the points missing to the next threshold, the smallest amount that changes rank.
  // The bar only stores them under incremento_rankpoints; the overlay adds them and sets the entry
  // to 0, so they are counted once.
  bar->AddExperience(t[2] - t[1], false);
  EXPECT_EQ(SavedData::LoadInt("incremento_rankpoints", 0), t[2] - t[1]);
  EXPECT_EQ(Centinelas::player_RankPoints(), t[1]) << "the overlay adds the points";
  Step();
  auto* overlay = engine::FindObjectOfType<CanvasUIRank>();
  ASSERT_NE(overlay, nullptr);
  EXPECT_FALSE(overlay->DestroyOnContinue) << "the bar keeps its overlay";
  EXPECT_EQ(Centinelas::player_RankPoints(), t[2]);
  // The default of -1 tells a stored 0 from a missing entry.
  EXPECT_EQ(SavedData::LoadInt("incremento_rankpoints", -1), 0);
  EXPECT_TRUE(bar->isTemporalDisabled());
}

TEST_F(UpperBarCountTest, TheTopRankShowsAFullBar) {
  const std::vector<int>& t = Centinelas::getRank();
  // Sits on the last threshold, where no next one exists to measure against. The bar shows full,
  // and further experience must leave it so. The label carries the index of that threshold, hence
  // the size minus one.
  SavedData::SaveInt("rankpoints", t.back());
  bar->UpdateValues();
  EXPECT_EQ(bar->rank_text->text, "XP " + std::to_string(t.size() - 1));
  EXPECT_FLOAT_EQ(bar->rank_fillimage->fillAmount(), 1.0f);
  bar->AddExperience(10, false);
  Step(21);
  EXPECT_FLOAT_EQ(bar->rank_fillimage->fillAmount(), 1.0f);
}

// --- timed upgrades finished while away ---

TEST_F(UpperBarRefillTest, TwoFinishedUpgradesCountTheCombatLevelUpByTen) {
  LoadCartas::SetTablesFolder("cards/small");
  ASSERT_TRUE(LoadCartas::LoadAllCards()) << LoadCartas::TablesError();
  ASSERT_EQ(LoadCartas::initializeCards(), LoadCartas::kNoFile);
  SavedData::SaveInt("fucards", 1);
  const DataCard* first = LoadCartas::GetCardById(1);
  const DataCard* second = LoadCartas::GetCardById(2);
  // The first card is upgraded once at once and then starts a timed upgrade, so it should end at
  // level 2; the second only has the timed one and ends at 1.
  LoadCartas::AddSpecificCard(first, 6);
  LoadCartas::MejoraNivelCartaNow(first, true, 0, 0);
  LoadCartas::AddSpecificCard(second, 3);
  LoadCartas::SetInitialUpgrade(first, 0, 0);
  LoadCartas::SetInitialUpgrade(second, 0, 0);
  // Moved after both upgrades have started, far enough for both to be finished when the bar is
  // made.
  engine::DeviceClock::Advance(121.0);
  // Must be read before MakeBar, because the bar applies the finished upgrades when it starts and
  // the level is higher afterwards.
  const int before = LoadCartas::ActualLevelCombat();
  auto metrics = std::make_shared<coverline::testing::RecordingMetrics>();
  // Registered before the bar exists, since the two rewards are posted as it starts.
  Metricas::AddMetricsSystem(metrics);
  MakeBar();
  std::vector<std::string> labels;
  // 120 frames are two seconds, while ten ticks of 0.05 s need only half of one. The rest of the
  // time would reveal a count that runs past its end.
  for (int frame = 0; frame < 120; ++frame) {
    Step();
    if (labels.empty() || labels.back() != bar->levelcombat_text->text)
      labels.push_back(bar->levelcombat_text->text);
  }
  std::vector<std::string> expected;
  // Both ends are included, so eleven labels are expected: the old level, then ten increases. One
  // joint count must cover both cards, with no value skipped or repeated.
  for (int v = before; v <= before + 10; ++v) expected.push_back(std::to_string(v));
  EXPECT_EQ(labels, expected) << "from the level before the upgrades, by one every 0.05 s";
  EXPECT_EQ(LoadCartas::LevelCard(first), 2);
  EXPECT_EQ(LoadCartas::LevelCard(second), 1);
  EXPECT_EQ(SavedData::LoadInt("DAILY_REWARDS_UPGRADE", 0), 2);
  const std::vector<std::string> names = metrics->Names();
  EXPECT_EQ(std::count(names.begin(), names.end(), "PostReward"), 2);
  EXPECT_TRUE(LogContains("[CanvasUIUpper]  CARTA MEJORADA!!:"));
  EXPECT_TRUE(bar->subidaCard_fx->activeSelf());
}

// --- hints and the perk strip ---

TEST_F(UpperBarCountTest, TheMoreGoldHintShowsEveryTenBarsWithUpgradesWaitingAndLittleGold) {
  SavedData::SaveInt("mission_5_obj_0", 1);
  SavedData::SaveInt("gold", 3);
  SavedData::SaveInt("counter_need_gold", 5);
  bar->tag_get_more_gold->SetActive(false);
  // The argument is the number of upgrades waiting. The counter drops from 5 to 4, still too high
  // for the hint; the second call reaches 3 and shows it.
  bar->Check_Need_Gold(2);
  EXPECT_EQ(SavedData::LoadInt("counter_need_gold", 0), 4);
  EXPECT_FALSE(bar->tag_get_more_gold->activeSelf());
  bar->Check_Need_Gold(2);
  EXPECT_TRUE(bar->tag_get_more_gold->activeSelf()) << "at 3 or less";
  SavedData::SaveInt("counter_need_gold", 1);
  // From 1 the counter goes back to 10 instead of reaching 0, even with no upgrade waiting.
  bar->Check_Need_Gold(0);
  EXPECT_EQ(SavedData::LoadInt("counter_need_gold", 0), 10) << "the countdown starts again";
}

TEST_F(UpperBarCountTest, ThePerkStripShowsThreeChargesInTheirColours) {
  ASSERT_TRUE(LoadCartas::LoadAllCards()) << LoadCartas::TablesError();
  // Charges are cut to whole numbers, not rounded: 2.7 shows as x2. The saved keys count from 1
  // and the texts from 0, so perkvalue1 belongs to entry 0 and perkvalue4 to entry 3.
  SavedData::SaveFloat("perkvalue1", 2.7f);
  SavedData::SaveFloat("perkvalue4", 0.0f);
  SavedData::SaveFloat("perkvalue5", 1.0f);
  bar->UpdateTwoPerks();
  EXPECT_TRUE(bar->PerksUI->activeSelf());
  EXPECT_FLOAT_EQ(bar->PerksUIcanvas->alpha, 1.0f);
  EXPECT_EQ(bar->PerksUIValuesText[0]->text, "x2");
  EXPECT_EQ(bar->PerksUIValuesText[3]->text, "x0");
  EXPECT_EQ(bar->PerksUIValuesText[4]->text, "x1");
  EXPECT_EQ(bar->PerksUIValuesText[0]->color,
            Centinelas::palette(Centinelas::enumcolores::verde_radiactivo));
  // A perk without charges is red, one with charges green.
  EXPECT_EQ(bar->PerksUIValuesText[3]->color, Centinelas::palette(Centinelas::enumcolores::rojo));
  // Hiding must undo both things that showing did: the object goes inactive and the canvas alpha
  // returns to 0.
  bar->HideTwoPerks();
  EXPECT_FALSE(bar->PerksUI->activeSelf());
  EXPECT_FLOAT_EQ(bar->PerksUIcanvas->alpha, 0.0f);
}

}  // namespace
