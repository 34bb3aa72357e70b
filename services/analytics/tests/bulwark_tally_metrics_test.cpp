/*
 * Checks the events BulwarkTallyMetrics sends by installing a recording client, posting reports
 * and reading back each event's name, parameter names and values. Most tests set saved keys,
 * global mission state or the replaceable readers first, then post and inspect the single recorded
 * event. Parameter names are compared as ordered lists, so the order in which the reports add them
 * is part of what is tested. Tests that post several times clear the recorded events in between,
 * because Only() expects exactly one.
 */
#include "services/analytics/bulwark_tally_metrics.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/cards/data_card.h"
#include "core/cards/data_character.h"
#include "core/cards/data_perks.h"
#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/saved_data.h"
#include "engine/platform/device_clock.h"
#include "meta/economy/daily_reward_utils.h"
#include "meta/economy/gold_purchases.h"
#include "meta/tournaments/select_opponent_controller.h"
#include "meta/tournaments/tournament_mission_temp_data.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/definitions/mission_config_data.h"
#include "missions/runtime/mission_temp_data.h"
#include "platform/ads/video_ads_client.h"
#include "platform/analytics/tests/recording_analytics_client.h"
#include "platform/store/store_product.h"
#include "services/analytics/ftue_data.h"
#include "services/analytics/my_transaction.h"
#include "tests/support/engine_fixture.h"

namespace {

using Names = std::vector<std::string>;

// Gives each test a fresh recording client and restores the global readers afterwards. The readers
// and the VIP hook are static state, so a replacement left in place would reach later tests.
class BulwarkTallyMetricsTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Copied before a test can replace any reader; TearDown puts this copy back.
    saved_ = BulwarkTallyMetrics::readers();
    client = &RecordingAnalyticsClient::InstallNew();
  }
  void TearDown() override {
    BulwarkTallyMetrics::readers() = saved_;
    Centinelas::hooks().getVIPLevel = nullptr;
    EngineTest::TearDown();
  }
  // The reference points into client->events: read what is needed from it before clearing the list
  // or posting again.
  const AnalyticsEvent& Only() {
    EXPECT_EQ(client->events.size(), 1u);
    return client->events.back();
  }
  // A loaded campaign mission with its character chosen.
  MissionConfigData& Mission(int chapter, int number, const std::string& id) {
    auto c = std::make_shared<MissionConfigData>();
    c->capitulo_id = chapter;
    c->mission_id = number;
    c->missionstring = id;
    c->skin_player = MissionConfigData::list_skin_player::American;
    c->mode_player = MissionConfigData::list_modes_player::submachinegun;
    MLoadMission::missionconfigData = c;
    character_.name = "Rex";
    LoadCartas::myselectCharacter_submachine = &character_;
    return *c;
  }

  RecordingAnalyticsClient* client = nullptr;
  BulwarkTallyMetrics metrics;
  TallyReaders saved_;
  DataCharacter character_;
};

// The parameters that open every event carrying the base, in the order they are sent. Tail()
// relies on the length of this list, so a parameter added to the base must be added here too.
const Names kBase = {"clientVersion",
                     "dataVersion",
                     "canTournament",
                     "resourceBalanceDollars",
                     "resourceBalanceGold",
                     "resourceBalanceTrophies",
                     "resourceBalanceEnergy",
                     "resourceBalanceEnergyCap",
                     "resourceBalanceTickets",
                     "resourceBalanceTicketsCap",
                     "userXP",
                     "userLevel",
                     "vipLevel",
                     "userLanguajeCustom",
                     "userCountryCustom",
                     "userStars",
                     "dailyMissionsCompleted",
                     "isFTUE",
                     "progressLevelsCompleted",
                     "progressEventCampaignCompleted",
                     "userScore",
                     "battleLevel",
                     "clockTrickCounter",
                     "resourceBalanceEventTickets",
                     "resourceBalanceKeys",
                     "benchmarkScore",
                     "tournamentLevel",
                     "tournamentRank",
                     "activeTournamentID",
                     "activeTournamentDate",
                     "isForceTouchAvailable",
                     "isForceTouchActive",
                     "vipDaysLeft"};

// The names an event adds after the base. It cuts by position and does not compare the base names;
// that check belongs to the fixed-profile test. An event with no more names than the base gives an
// empty list.
Names Tail(const AnalyticsEvent& e) {
  Names n = e.Names();
  return Names(n.begin() + static_cast<std::ptrdiff_t>(std::min(n.size(), kBase.size())), n.end());
}

// Gives the profile values that differ from one another, so that a parameter reading the wrong
// source shows up. The saved keys do not share the event's names: "monedas" feeds the dollars,
// "cups" the trophies and "crowns" the keys.
TEST_F(BulwarkTallyMetricsTest, TheBaseEventOfAFixedProfile) {
  SavedData::SaveInt("gold", 120);
  SavedData::SaveInt("monedas", 3400);
  SavedData::SaveInt("cups", 7);
  SavedData::SaveInt("crowns", 23);
  SavedData::SaveString("countrycode", "ES");
  Centinelas::setplayer_energy(4);
  Centinelas::setplayer_tickets(2);
  Centinelas::setTotalStars(11);
  Centinelas::setCampaignClearedMissions(5);
  Centinelas::setTimeTravels(3);
  Centinelas::setBenchmark(-1);
  Centinelas::CurrentTournamentID = 12;
  metrics.PostLoadGame();
  const AnalyticsEvent& e = Only();
  EXPECT_EQ(e.name(), "loadGame");
  EXPECT_EQ(e.Names(), kBase);
  EXPECT_EQ(e.Text("clientVersion"), "9.9.9");
  EXPECT_EQ(e.Text("dataVersion"), "1.1.2");
  EXPECT_EQ(e.Int("resourceBalanceDollars"), 3400);
  EXPECT_EQ(e.Int("resourceBalanceGold"), 120);
  EXPECT_EQ(e.Int("resourceBalanceTrophies"), 7);
  EXPECT_EQ(e.Int("resourceBalanceEnergy"), 4);
  EXPECT_EQ(e.Int("resourceBalanceTickets"), 2);
  // The rank points are not set by this test, so the expected XP and level are computed from the
  // current profile instead of being written as numbers.
  EXPECT_EQ(e.Int("userXP"), Centinelas::player_RankPoints());
  EXPECT_EQ(e.Int("userLevel"),
            static_cast<int>(Centinelas::CalculateRangoByPoints(Centinelas::player_RankPoints())));
  EXPECT_EQ(e.Text("userLanguajeCustom"), "en") << "an unset language";
  EXPECT_EQ(e.Text("userCountryCustom"), "ES");
  EXPECT_EQ(e.Int("userStars"), 11);
  EXPECT_EQ(e.Bool("isFTUE"), true);
  EXPECT_EQ(e.Int("progressLevelsCompleted"), 5);
  EXPECT_EQ(e.Int("userScore"), 0);
  EXPECT_EQ(e.Long("clockTrickCounter"), 3);
  EXPECT_EQ(e.Int("resourceBalanceKeys"), 3) << "23 crowns";
  EXPECT_EQ(e.Int("benchmarkScore"), -1);
  EXPECT_EQ(e.Text("activeTournamentID"), "12");
  EXPECT_TRUE(e.Date("activeTournamentDate").has_value());
  EXPECT_EQ(e.Int("vipLevel"), 0);
  EXPECT_EQ(e.Int("vipDaysLeft"), 0);
}

// The rank is sent only when the last tournament played is the current one. 3 against 7 gives -1
// and 7 against 7 gives the reader's 4. The pair -1 and -1 is equal too but means no tournament,
// so equality alone is not enough.
TEST_F(BulwarkTallyMetricsTest, TheTournamentStandingIsOnlyThatOfTheCurrentTournament) {
  struct Case {
    int last, current, expected;
  };
  // Static so that the captureless lambda below can read it while the loop changes it.
  static int last = 0;
  TallyReaders& r = BulwarkTallyMetrics::readers();
  r.lastTournamentPlayed = [] { return last; };
  r.tournamentRank = [] { return 4; };
  for (const Case& c : {Case{-1, -1, -1}, Case{3, 7, -1}, Case{7, 7, 4}}) {
    last = c.last;
    Centinelas::CurrentTournamentID = c.current;
    client->events.clear();
    metrics.PostLoadGame();
    EXPECT_EQ(Only().Int("tournamentLevel"), c.expected) << c.last << " " << c.current;
    EXPECT_EQ(Only().Int("tournamentRank"), c.expected);
  }
}

// Days left are the level's length minus the days since activation: 30 - 10 = 20. An overrun (30 -
// 31) is held at 0, and a length of -1 stays -1 however long ago the level began. Level 0 gives 0
// even with a length, and so does a level without length data.
TEST_F(BulwarkTallyMetricsTest, VipDaysLeftCountFromTheActivationOfTheLevel) {
  struct Case {
    const char* name;
    int level;
    std::optional<int> length;
    int daysAgo;
    int expected;
  };
  static Case current;
  Centinelas::hooks().getVIPLevel = [] { return current.level; };
  TallyReaders& r = BulwarkTallyMetrics::readers();
  r.vipLevelLengthDays = [](int) { return current.length; };
  r.vipActiveDate = [] {
    // Computed from the device clock when the report asks, so the age in days holds whatever the
    // real date is.
    return engine::DeviceClock::Now() - engine::TimeSpan::FromDays(current.daysAgo);
  };
  for (const Case& c :
       {Case{"none", 0, 30, 0, 0}, Case{"endless", 2, -1, 100, -1}, Case{"expired", 1, 30, 31, 0},
        Case{"running", 1, 30, 10, 20}, Case{"without data", 3, std::nullopt, 1, 0}}) {
    // Copied into the static before posting, since the hook and the readers look there and not at
    // the loop variable.
    current = c;
    client->events.clear();
    metrics.PostLoadGame();
    EXPECT_EQ(Only().Int("vipLevel"), c.level) << c.name;
    EXPECT_EQ(Only().Int("vipDaysLeft"), c.expected) << c.name;
  }
}

// One row per event: its expected name, the call that posts it and the names it adds, in sending
// order. That order need not follow the arguments: navigation takes the current screen first but
// sends nextScreen first. The names are compared literally, unusual spellings included. An empty
// list means the event is the base alone.
TEST_F(BulwarkTallyMetricsTest, TheSmallEventsAddTheirParametersAfterTheBase) {
  struct Case {
    const char* event;
    std::function<void(BulwarkTallyMetrics&)> post;
    Names added;
  };
  const std::vector<Case> cases = {
      {"navigation",
       [](auto& m) { m.PostNavigationEvent("main", "map"); },
       {"nextScreen", "previousScreen"}},
      {"eventMilestone", [](auto& m) { m.PostEventMilestone(2); }, {"activeEventMilestoneRank"}},
      {"optionsChange",
       [](auto& m) { m.PostOptionsChangeEvent("music", "off"); },
       {"optionName", "optionNewValue"}},
      {"tutorial",
       [](auto& m) { m.PostTutorialEvent("perk", 3); },
       {"tutorialName", "tutorialStep"}},
      {"guiInteraction",
       [](auto& m) { m.PostUIEvent("play", "main", "click"); },
       {"guiAction", "guiObjectID", "screen"}},
      {"socialAction",
       [](auto& m) { m.PostSocialAction("gpg", "login", "a@b.c", true); },
       {"socialPlataform", "socialAction", "socialEmail", "success"}},
      {"adRequest",
       [](auto& m) { m.PostAdRequest(2.5, "no fill"); },
       {"adStatus", "adRequestTimeMs", "adWaterfallIndex", "adProviderError", "adProvider",
        "adType", "adSdkVersion", "adProviderVersion"}},
      {"adShow",
       [](auto& m) { m.PostAdShow("SHOW", "retry"); },
       {"adStatus", "adPoint", "adProvider", "adType", "adSdkVersion", "adProviderVersion"}},
      {"adClosed",
       [](auto& m) { m.PostAdClosed("CLOSE"); },
       {"adStatus", "adEcpm", "adLeftApplication", "adClicked", "adProvider", "adType",
        "adSdkVersion", "adProviderVersion"}},
      {"notificationSend", [](auto& m) { m.PostNotificationSent(2); }, {"notifiationType"}},
      {"notificationOpen", [](auto& m) { m.PostNotificationOpened(2); }, {"notifiationType"}},
      {"openChestTournament", [](auto& m) { m.PostOpenChestTournament(); }, {}},
      {"eventStart", [](auto& m) { m.PostEventStarted(); }, {}},
      {"eventCompleted", [](auto& m) { m.PostEventCompleted(); }, {}},
  };
  for (const Case& c : cases) {
    client->events.clear();
    c.post(metrics);
    // ASSERT ends the test here when nothing was recorded, before Only() would take the last
    // element of an empty list.
    ASSERT_EQ(client->events.size(), 1u) << c.event;
    EXPECT_EQ(Only().name(), c.event);
    EXPECT_EQ(Tail(Only()), c.added) << c.event;
  }
  client->events.clear();
  metrics.PostAdRequest(2.5, "");
  // 2.5 seconds split into 2 whole seconds and 500 milliseconds, and only the second part is sent.
  // The empty error text leaves its parameter out altogether, where the row above with "no fill"
  // has it.
  EXPECT_EQ(Only().Int("adRequestTimeMs"), 500) << "the milliseconds part only";
  EXPECT_FALSE(Only().Has("adProviderError"));
  EXPECT_EQ(Only().Text("adProvider"), "OrbisAds");
  EXPECT_EQ(Only().Text("adType"), "VIDEO");
  // Both versions are the ads client's.
  auto ads = std::make_unique<LocalVideoAdsClient>();
  // The version must be set before Install, which takes ownership of the client.
  ads->versionText = "4.2.1";
  VideoAdsClient::Install(std::move(ads));
  client->events.clear();
  metrics.PostAdClosed("CLOSE");
  EXPECT_EQ(Only().Text("adSdkVersion"), "4.2.1");
  EXPECT_EQ(Only().Text("adProviderVersion"), "4.2.1");
  // This line was logged by the notificationOpen row of the table above.
  EXPECT_TRUE(LogContains("PostNotificationOpened"));
  EXPECT_THROW(metrics.PostOptionsEvent(), std::logic_error);
}

// The same record is posted twice with only the step changed, which shows that the step alone
// decides whether it is sent.
TEST_F(BulwarkTallyMetricsTest, ALandmarkBelowStepOneSendsNothing) {
  FTUEData d;
  d.step = 0;
  d.name = "startLoading";
  metrics.PostFTUELandmark(d);
  EXPECT_TRUE(client->events.empty());
  d.step = 1;
  metrics.PostFTUELandmark(d);
  EXPECT_EQ(Tail(Only()),
            (Names{"ftueStepNumber", "ftueStepName", "ftueSkipVideo", "ftueStars", "ftueAttempts",
                   "ftueHealthRemaining", "ftueCover", "ftueHitGrenade", "idiomaDispositivo"}));
  EXPECT_EQ(Only().Int("ftueSkipVideo"), -1) << "an unfilled field sends its -1";
}

// An attribution without "af_status" is dropped. One that has it becomes an event of its own
// without the base parameters, so the full name list is compared instead of Tail(). The number 7
// arrives as the text "7", and with both ids present "advertising_id" wins over "idfa". Text that
// is not JSON throws to the caller.
TEST_F(BulwarkTallyMetricsTest, AttributionNeedsItsStatusAndPrefersTheAdvertisingId) {
  metrics.PostAttriboAttributionEvent(R"({"campaign":"x"})");
  EXPECT_TRUE(client->events.empty());
  metrics.PostAttriboAttributionEvent(
      R"({"af_status":"Non-organic","campaign":7,"idfa":"I","advertising_id":"A"})");
  const AnalyticsEvent& e = Only();
  EXPECT_EQ(e.name(), "attriboAttribution");
  EXPECT_EQ(e.Names(), (Names{"afAttrStatus", "afAttrCampaign", "userIDFA"})) << "no base";
  EXPECT_EQ(e.Text("afAttrCampaign"), "7") << "values as text";
  EXPECT_EQ(e.Text("userIDFA"), "A");
  EXPECT_TRUE(LogContains("[AttriboTrackerCallbacks] af_status:Non-organic"));
  EXPECT_ANY_THROW(metrics.PostAttriboAttributionEvent("not json"));
}

// Without a client a gold spending returns before it touches the purchase flag, so IAP stays true;
// with a client the same 50 gold would clear it, as the gold spending test shows. A gold purchase
// behaves differently: its gold enters the bag even though no event can be sent.
TEST_F(BulwarkTallyMetricsTest, WithoutAClientNothingIsRecordedAndTheIapKeysStay) {
  AnalyticsClient::Reset();
  BulwarkTallyMetrics::IAP(true);
  MyTransaction t;
  t.paid = TradeCurrency{"Gold", "PREMIUM", 50, true};
  metrics.PostTransaction("card", "UNKNOWN", "PURCHASE", t);
  metrics.PostLoadGame();
  EXPECT_TRUE(BulwarkTallyMetrics::IAP());
  GoldPurchase g;
  g.Id = "gold_100";
  g.Quantity = 100;
  // No first-time bonus, so the bag gets just the 100 bought.
  g.FirstTimeBonusPerc = 0;
  SavedData::SaveBool("gold_100_PURCHASED", false);
  metrics.PostGoldPurchaseTransactionEvent(StoreProduct{}, &g);
  EXPECT_EQ(BulwarkTallyMetrics::MoneyBag(), 100) << "a purchase still counts its gold";
}

// --- missions -------------------------------------------------------------------------------

TEST_F(BulwarkTallyMetricsTest, CampaignMissionsAreNamedByChapterMissionAndMode) {
  struct Case {
    const char* name;
    bool hard;
    const char* type;
    const char* missionName;
    const char* playedKey;
  };
  for (const Case& c : {Case{"normal", false, "campaign", "campaign_3_4", "m34_nplayed"},
                        Case{"hard", true, "hard", "hard_3_4", "m34_nplayed_pro"}}) {
    // Restarts the engine state between the two cases, so the first one's saved keys cannot
    // satisfy the second. SetUp also installs a new client and points `client` at it.
    EngineTest::TearDown();
    SetUp();
    Mission(3, 4, "m34");
    MissionTempData::isModeHard = c.hard;
    // Two earlier plays make this no first try, which also lets the saved objective flags through.
    SavedData::SaveInt(c.playedKey, 2);
    // The saved objectives count from 0 and the parameters from 1: key 1 is
    // missionObjective2Completed.
    SavedData::SaveInt(std::string("m34") + (c.hard ? "_obj_pro_1" : "_obj_1"), 1);
    // The argument does not reach the event; the mission comes from the loaded configuration.
    metrics.PostCampaignStartMission("ignored");
    const AnalyticsEvent& e = Only();
    EXPECT_EQ(e.name(), "missionStarted") << c.name;
    EXPECT_EQ(e.Text("missionType"), c.type);
    EXPECT_EQ(e.Text("missionID"), "3_4");
    EXPECT_EQ(e.Text("missionName"), c.missionName);
    EXPECT_EQ(e.Int("missionChapter"), 3);
    EXPECT_EQ(e.Int("missionStage"), 4);
    EXPECT_EQ(e.Bool("missionIsFirstTry"), false) << c.name;
    EXPECT_EQ(e.Bool("missionCampaignIsTry"), true);
    EXPECT_EQ(e.Bool("missionObjective2Completed"), true) << c.name;
    EXPECT_EQ(e.Bool("missionObjective1Completed"), false);
    EXPECT_EQ(e.Text("missionCharacterName"), "Rex");
    EXPECT_EQ(e.Text("missionClass"), "ASSAULT");
    EXPECT_EQ(e.Bool("isTutorial"), false);
  }
}

// No play count is saved, so this is a first try, and the objective saved under "m25_obj_0" is
// still sent as not completed. The results of this run are separate: {true, false, true} gives two
// stars, and the lost objective's success parameter is left out instead of sent as false. The
// cover parameter is also left out when the mission offers no cover change.
TEST_F(BulwarkTallyMetricsTest, ACompletedMissionCountsItsStarsAndItsFirstTry) {
  Mission(2, 5, "m25");
  SavedData::SaveInt("m25_obj_0", 1);
  MissionTempData::isModeHard = false;
  MissionTempData::ObjetiveCompleted = {true, false, true};
  MissionTempData::PlayerHealth = 87.5f;
  MissionTempData::ChangeCoverAvailable = false;
  metrics.PostCampaignMissionCompleted();
  const AnalyticsEvent& e = Only();
  EXPECT_EQ(e.Bool("missionIsFirstTry"), true);
  EXPECT_EQ(e.Bool("missionObjective1Completed"), false) << "a first try sends the flags false";
  EXPECT_EQ(e.Float("missionHealth"), 87.5f);
  EXPECT_FALSE(e.Has("missionObjective2Success"));
  EXPECT_EQ(e.Bool("missionObjective3Success"), true);
  EXPECT_EQ(e.Int("missionStarsGained"), 2);
  EXPECT_FALSE(e.Has("missionChangeCover"));
}

// A failure sends health 0 as an integer, where a completed mission sends a float. The health of
// 40 recorded before the wave goes into its own parameter. With a cover change available, the
// parameter appears and tells whether it was used.
TEST_F(BulwarkTallyMetricsTest, AFailedMissionReportsItsLastWave) {
  Mission(1, 2, "m12");
  MissionTempData::ChangeCoverAvailable = true;
  MissionTempData::ChangedCover = true;
  MissionTempData::CurrentWaveInMission = 3;
  MissionTempData::PlayerHealthBeforeWave = 40;
  MissionTempData::TotalWavesInCurrentMission = 4;
  metrics.PostCampaignMissionFailed();
  const AnalyticsEvent& e = Only();
  EXPECT_EQ(e.name(), "missionFailed");
  EXPECT_EQ(e.Bool("missionChangeCover"), true);
  EXPECT_EQ(e.Int("missionHealth"), 0) << "an integer";
  EXPECT_EQ(e.Int("missionLastWave"), 3);
  EXPECT_EQ(e.Int("missionHealthLastWave"), 40);
  EXPECT_EQ(e.Int("missionWaves"), 4);
}

// Readiness has two sources. At the start it is the saved charge against the perk's minimum: 80
// reaches 50, 10 does not. At the end it is the flag of the perk's slot. The flags are set
// opposite to the charges, so reading the wrong source would fail the test.
TEST_F(BulwarkTallyMetricsTest, PerksAreNumberedFromOneAndTheirSlotsGiveTheEndReadiness) {
  Mission(1, 1, "m11");
  DataPerk a, b, c;
  a.id = 1, a.name = "Medkit", a.MinporcentajeToApply = 50;
  b.id = 2, b.name = "Shield", b.MinporcentajeToApply = 50;
  c.id = 3, c.name = "Airstrike", c.MinporcentajeToApply = 50;
  // The list's order gives the parameter numbers: the second entry is missionPerk2Name.
  Centinelas::CurrentPerks = {&a, &b, &c};
  SavedData::SaveFloat("perkvalue1", 80);
  SavedData::SaveFloat("perkvalue3", 10);
  MissionTempData::Perk1Ready = false;
  MissionTempData::Perk3Ready = true;
  metrics.PostCampaignStartMission("");
  EXPECT_EQ(Only().Text("missionPerk2Name"), "Shield");
  EXPECT_EQ(Only().Bool("missionIsPerk1Ready"), true) << "at the start: the saved charge";
  EXPECT_EQ(Only().Bool("missionIsPerk3Ready"), false);
  client->events.clear();
  metrics.PostCampaignMissionFailed();
  EXPECT_EQ(Only().Bool("missionIsPerk1Ready"), false) << "at the end: the slot's flag";
  EXPECT_EQ(Only().Bool("missionIsPerk3Ready"), true);
  EXPECT_EQ(Only().Bool("missionPerk1Used"), false);
  EXPECT_EQ(Only().Bool("missionPerk3Used"), true);
  // The list holds addresses of this test's local perks, so it must be emptied before they go out
  // of scope.
  Centinelas::CurrentPerks.clear();
}

// The tournament's record supplies the mission id (12) and the count (6), replacing the campaign's
// chapter and mission. The difficulty counts from 0 in the game and from 1 in the event, so 1 is
// sent as 2. Completion is sent as a percentage: 0.42 becomes 42.
TEST_F(BulwarkTallyMetricsTest, TournamentDuelsAreNamedAfterTheTournamentAndTheChoice) {
  Mission(1, 1, "m11");
  static const TallyReaders::TournamentRecord record{12, 6};
  BulwarkTallyMetrics::readers().tournamentRecord = [] { return record; };
  TournamentMissionTempData::opponentData.LevelCombat = 640;
  TournamentMissionTempData::opponent_selected_difficult = 1;
  TournamentMissionTempData::completion = 0.42f;
  TournamentMissionTempData::Crowns = 1;
  MissionTempData::PlayerHealthBeforeWave = 15;
  metrics.PostTournamentFailedMission();
  const AnalyticsEvent& e = Only();
  EXPECT_EQ(e.Text("missionType"), "tournament");
  EXPECT_EQ(e.Text("missionID"), "12");
  EXPECT_EQ(e.Text("missionName"), "tournament_12_-1") << "the choice stays -1";
  EXPECT_EQ(e.Int("missionTournamentCount"), 6);
  EXPECT_EQ(e.Int("missionTournamentEnemyBattleLevel"), 640);
  EXPECT_EQ(e.Int("missionTournamentEnemyDifficult"), 2);
  EXPECT_EQ(e.Int("missionHealth"), 0);
  // Compared with a tolerance because 0.42 has no exact float form.
  EXPECT_NEAR(*e.Float("missionTournamentCompletion"), 42.0f, 1e-4);
  EXPECT_EQ(e.Int("missionKeysGained"), 1);
  EXPECT_EQ(SelectOpponentController::choice, -1);
}

// The event's name goes before chapter and mission: "winter" with 1 and 2 gives "winter_1_2", and
// the mission name puts "event_" in front. Turret missions share the "ASSAULT" class. Unlike a
// campaign completion, this report carries neither health nor objectives.
TEST_F(BulwarkTallyMetricsTest, EventMissionsAreNamedAfterTheirEvent) {
  Mission(1, 2, "ev12");
  auto& c = *MLoadMission::missionconfigData;
  c.mode_player = MissionConfigData::list_modes_player::turret;
  metrics.PostEventCompletedMission("winter");
  const AnalyticsEvent& e = Only();
  EXPECT_EQ(e.name(), "missionCompleted");
  EXPECT_EQ(e.Text("missionID"), "winter_1_2");
  EXPECT_EQ(e.Text("missionName"), "event_winter_1_2");
  EXPECT_EQ(e.Text("missionClass"), "ASSAULT") << "turret";
  EXPECT_FALSE(e.Has("missionHealth"));
  EXPECT_FALSE(e.Has("missionObjective1Completed"));
}

// --- economy --------------------------------------------------------------------------------

TEST_F(BulwarkTallyMetricsTest, GoldSpendingTellsWhetherItCameFromAPurchase) {
  BulwarkTallyMetrics::IAP(true);
  BulwarkTallyMetrics::MoneyBag(30);
  MyTransaction gold;
  gold.paid = TradeCurrency{"Gold", "PREMIUM", 50, true};
  gold.items.push_back(TradeItem{"Medkit", "CARD", 1});
  metrics.PostTransaction("card", "UNKNOWN", "PURCHASE", gold);
  EXPECT_EQ(Only().Bool("isFromIAP"), true);
  EXPECT_FALSE(BulwarkTallyMetrics::IAP());
  EXPECT_EQ(BulwarkTallyMetrics::MoneyBag(), 0) << "never below 0";
  client->events.clear();
  metrics.PostTransaction("card", "UNKNOWN", "PURCHASE", gold);
  EXPECT_EQ(Only().Bool("isFromIAP"), false);
  client->events.clear();
  MyTransaction money;
  money.paid = TradeCurrency{"Money", "GRIND", 100, true};
  metrics.PostTransaction("levelUp", "skill", "PURCHASE", money);
  EXPECT_FALSE(Only().Has("isFromIAP"));
  EXPECT_EQ(Tail(Only()),
            (Names{"transactionType", "transactionName", "isIAP", "missionInitialStars",
                   "transactionArea", "productsSpent", "productsReceived"}));
  EXPECT_EQ(Only().Product("productsSpent")->virtualCurrencies().at(0).name, "Money");
}

// A general transaction without a payment still sends productsSpent, empty, while the mission form
// leaves it out. The mission form also fixes the area to "mission" and passes on the initial
// stars. For real money it sends the receipt but not the product id.
TEST_F(BulwarkTallyMetricsTest, AFreeTransactionSendsAnEmptySpendingOnlyOutsideTheMission) {
  MyTransaction free;
  free.currencies.push_back(TradeCurrency{"Money", "GRIND", 100, true});
  metrics.PostTransaction("refill", "tournament", "REWARD", free);
  ASSERT_NE(Only().Product("productsSpent"), nullptr);
  EXPECT_TRUE(Only().Product("productsSpent")->empty());
  client->events.clear();
  metrics.PostCampaignTransaction("card", "REWARD", 2, free);
  EXPECT_FALSE(Only().Has("productsSpent"));
  EXPECT_EQ(Only().Int("missionInitialStars"), 2);
  EXPECT_EQ(Only().Text("transactionArea"), "mission");
  client->events.clear();
  MyTransaction real;
  real.paid = TradeCurrency{"Pack", "EUR", 199, false};
  real.receipt = "R";
  real.transactorId = "T";
  real.productId = "P";
  metrics.PostCampaignTransaction("card", "PURCHASE", 1, real);
  EXPECT_EQ(Only().Text("transactionReceipt"), "R");
  EXPECT_FALSE(Only().Has("productID"));
  EXPECT_EQ(Only().Product("productsSpent")->realCurrency()->code, "EUR");
}

// The reward's name and products sit in a nested "reward" object, not beside the base parameters.
// The reports differ in the initial stars: a plain reward sends 0, a campaign reward the caller's
// number, and an event reward leaves the parameter out.
TEST_F(BulwarkTallyMetricsTest, RewardsNestTheirNameAndProducts) {
  MyTransaction t;
  t.items.push_back(TradeItem{"Rex", "CHARACTER", 1});
  t.currencies.push_back(TradeCurrency{"Gold", "PREMIUM", 20, true});
  metrics.PostReward("blackmarket", "", t);
  const AnalyticsEvent& e = Only();
  EXPECT_EQ(Tail(e), (Names{"levelUpName", "rewardSource", "missionInitialStars", "reward"}));
  EXPECT_EQ(e.Int("missionInitialStars"), 0);
  const AnalyticsParams* reward = e.Params("reward");
  ASSERT_NE(reward, nullptr);
  EXPECT_EQ(reward->Text("rewardName"), "") << "a reward without a name";
  const AnalyticsProduct* p = reward->Product("rewardProducts");
  EXPECT_EQ(p->items().at(0).name, "Rex");
  EXPECT_EQ(p->virtualCurrencies().at(0).amount, 20);
  client->events.clear();
  metrics.PostCampaignReward("mission", "mission_1", 3, t);
  EXPECT_EQ(Only().Int("missionInitialStars"), 3);
  client->events.clear();
  BulwarkTallyMetrics::PostEventReward("EVENT_COMPLETED", "event_x_completed_rewards", t);
  EXPECT_FALSE(Only().Has("missionInitialStars"));
  client->events.clear();
  metrics.PostLevelUpEvent();
  const AnalyticsProduct* lv = Only().Params("reward")->Product("rewardProducts");
  // The level-up report takes no argument: it sends these fixed amounts itself.
  EXPECT_EQ(lv->virtualCurrencies(), (std::vector<AnalyticsProduct::Line>{
                                         {"Gold", "PREMIUM", 20}, {"Energy", "GRIND", 10}}));
  client->events.clear();
  DailyReward task;
  task.RewardID = 4;
  task.MoneyPrize = 100;
  task.ExperiencePrize = 30;
  metrics.PostDailyRewardCompleted(task);
  EXPECT_EQ(Only().Text("rewardSource"), "DAILY");
  EXPECT_EQ(Only().Params("reward")->Text("rewardName"), "4");
  EXPECT_EQ(
      Only().Params("reward")->Product("rewardProducts")->virtualCurrencies(),
      (std::vector<AnalyticsProduct::Line>{{"Money", "GRIND", 100}, {"Experience", "GRIND", 30}}));
}

// A store purchase in euros. The price of 1.99 is expected in the events as 199, in hundredths.
StoreProduct AProduct() {
  StoreProduct p;
  p.id = "gold_100";
  p.storeSpecificId = "com.example.gold100";
  p.transactionID = "GPA.1";
  p.receipt = "payload";
  p.receiptSignature = "sig";
  p.isoCurrencyCode = "EUR";
  p.localizedPrice = 1.99;
  return p;
}

// The gold received is the quantity, its first-time bonus and the player's extra gold: 100 + 50 +
// 10 = 160. The same total goes into the bag, so later spendings are recognised as purchased gold.
// The VIP points travel as an item, not as a currency.
TEST_F(BulwarkTallyMetricsTest, AFirstGoldPurchaseCountsItsBonusesAndFillsTheBag) {
  GoldPurchase g;
  g.Id = "gold_100";
  g.Quantity = 100;
  g.VIPPoints = 10;
  g.FirstTimeBonusPerc = 0.5f;
  Centinelas::setplayer_CurrentExtraGold(10);
  metrics.PostGoldPurchaseTransactionEvent(AProduct(), &g);
  const AnalyticsEvent& e = Only();
  EXPECT_EQ(Tail(e),
            (Names{"productID", "transactionName", "isIAP", "transactionType", "transactionArea",
                   "isFromIAP", "transactionID", "transactionServer", "transactionReceiptSignature",
                   "transactionReceipt", "productsSpent", "productsReceived"}));
  EXPECT_EQ(e.Text("productID"), "com.example.gold100");
  EXPECT_EQ(e.Text("transactionName"), "gold_100");
  EXPECT_EQ(e.Text("transactionServer"), "GOOGLE");
  EXPECT_EQ(e.Product("productsSpent")->realCurrency()->amount, 199);
  EXPECT_EQ(e.Product("productsReceived")->virtualCurrencies().at(0).amount, 160);
  EXPECT_EQ(e.Product("productsReceived")->items().at(0),
            (AnalyticsProduct::Line{"VIPPoints", "VIP", 10}));
  EXPECT_EQ(BulwarkTallyMetrics::MoneyBag(), 160);
  EXPECT_TRUE(BulwarkTallyMetrics::IAP());
  client->events.clear();
  // The second purchase checks only the order of the last two parameters, not the amounts.
  metrics.PostGoldPurchaseTransactionEvent(PurchaseEventArgs{AProduct()}, &g);
  const Names tail = Tail(Only());
  EXPECT_EQ(Names(tail.end() - 2, tail.end()), (Names{"productsReceived", "productsSpent"}))
      << "the notice's form puts the gold first";
}

// The installed readers supply the contents, so the test controls just the cards. The card's id
// decides its line: 992 is a currency, 200 a character and 9913 a game feature.
TEST_F(BulwarkTallyMetricsTest, PacksSubscriptionsAndPassesListTheirCards) {
  // Static because the captureless readers below refer to them and hand out their addresses.
  static DataCard gold, rex, boost;
  gold.id = 992, gold.name = "Gold";
  rex.id = 200, rex.name = "Rex";
  boost.id = 9913, boost.name = "Boost";
  TallyReaders& r = BulwarkTallyMetrics::readers();
  r.packCards = [](const IPurchaseablePack&) {
    return std::vector<TallyReaders::CardLine>{{&gold, 50}, {&rex, 1}};
  };
  r.subscription = [](const Subscription&) {
    return TallyReaders::SubscriptionView{"vip_month", {&boost}, 30};
  };
  r.au = [](const AdvancedUserIAP&) { return TallyReaders::AUView{{{&rex, 2}}, {&boost}}; };
  // Only the address matters: the readers above ignore the definition they are given, so these
  // bytes are never read as one. A reader that looked into its argument would need a real object
  // here.
  alignas(16) static const unsigned char standIn[16] = {};
  metrics.PostPackPurchaseTransactionEvent(AProduct(),
                                           reinterpret_cast<const IPurchaseablePack*>(standIn));
  const AnalyticsProduct* pack = Only().Product("productsReceived");
  EXPECT_EQ(pack->virtualCurrencies().at(0), (AnalyticsProduct::Line{"Gold", "PREMIUM", 50}));
  EXPECT_EQ(pack->items().at(0), (AnalyticsProduct::Line{"Rex", "CHARACTER", 1}));
  client->events.clear();
  metrics.PostSubscriptionPurchaseTransactionEvent(AProduct(),
                                                   reinterpret_cast<const Subscription*>(standIn));
  // The order is fixed: the subscription itself first, then its cards, each counted once, then its
  // VIP points.
  EXPECT_EQ(Only().Product("productsReceived")->items(),
            (std::vector<AnalyticsProduct::Line>{{"vip_month", "Subscription", 1},
                                                 {"Boost", "GAME_FEATURES", 1},
                                                 {"VIPPoints", "VIP", 30}}));
  client->events.clear();
  metrics.PostAUPurchaseTransactionEvent(AProduct(),
                                         reinterpret_cast<const AdvancedUserIAP*>(standIn));
  EXPECT_EQ(Only().Product("productsReceived")->items().at(0).amount, 2);
  EXPECT_THROW(metrics.PostPackPurchaseTransactionEvent(AProduct(), nullptr), std::runtime_error)
      << "a definition of another kind ends the report";
}

}  // namespace
