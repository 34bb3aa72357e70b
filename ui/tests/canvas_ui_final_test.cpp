// The result screen: the mission's progress keys (a table of plays), experience and stars with
// the reward count, the advice after a failure, continue across a rank, at the top rank and
// after a failure, try again and the god-mode replay, all on the content's template.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/load_language.h"
#include "core/saved_data.h"
#include "core/storage_utils.h"
#include "engine/core/game_object.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/definitions/mission_config_data.h"
#include "missions/definitions/mission_objetive.h"
#include "missions/runtime/mission_temp_data.h"
#include "tests/support/engine_fixture.h"
#include "ui/canvas_ui_final.h"
#include "ui/menu_links.h"
#include "ui/rank/canvas_ui_rank.h"
#include "ui/upper_bar/canvas_ui_upper.h"
#include "ui/upper_bar/rewarded_videos.h"
#include "ui/upper_bar/upper_bar_links.h"

namespace {

struct Objective {
  bool met = false;
  bool before = false;  // met in an earlier play
};

// The screen under test reads its mission from static state and saved data, so SetUp prepares both
// and each test then changes config before calling Result. The reward screen is replaced by a
// callback that records its requests.
class CanvasUIFinalTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    config = std::make_shared<MissionConfigData>();
    config->missionstring = "m1";
    config->mission_id = 1;
    config->capitulo_id = 1;
    config->next_mission = "m2";
    config->scene = "test_level";
    config->RecommendedCL = 0;
    config->energyneeded = 2;
    MLoadMission::missionconfigData = config;
    // A win takes this key away again, so it must exist for its absence to mean anything in the
    // key tests.
    SavedData::SaveBool("m1_available", true);
    menuServices().openMissionRewards = [this](const MissionRewardRequest& r) {
      rewards.push_back(r);
      // An engaged optional with no cards: the request counts as answered, but nothing is dealt.
      return std::optional<std::vector<SortedCards>>(std::vector<SortedCards>{});
    };
  }
  // These values are static and outlive the test. Left set, a hard or god-mode play or a
  // multiplier of 1.5 would change the results of the next one.
  void TearDown() override {
    MLoadMission::missionconfigData.reset();
    MissionTempData::isModeHard = false;
    Centinelas::MODE_DIOS = false;
    Centinelas::setXPMultiplier(1);
    EngineTest::TearDown();
  }
  // The result screen of the content, filled with a play whose objectives ended so.
  CanvasUIFinal* Result(const std::vector<Objective>& objectives, int cause = 0) {
    std::vector<std::shared_ptr<MissionObjetive>> list;
    for (size_t i = 0; i < objectives.size(); ++i) {
      auto o = std::make_shared<MissionObjetive>();
      o->setName("obj_" + std::to_string(i));
      o->setAccomplished(objectives[i].met);
      o->setAccomplishedAlready(objectives[i].before);
      // An objective met earlier needs both the flag and its saved key. The key has the
      // normal-mode form, m1_obj_0; the hard-mode form, m1_obj_pro_0, is not written here.
      if (objectives[i].before) SavedData::SaveInt("m1_obj_" + std::to_string(i), 1);
      list.push_back(o);
    }
    // The template comes from the content, so a failed load gives null, which a caller can assert
    // on. UpdateValues runs before ShowCanvas and already writes the progress. A second call makes
    // a new screen and moves `screen` to it without destroying the old one.
    auto tmpl = engine::Resources::Load<engine::Template>("CentinelasPrefabs/CanvasUIFinal");
    if (!tmpl) return nullptr;
    screen = engine::Instantiate(tmpl->root())->GetComponent<CanvasUIFinal>();
    screen->UpdateValues(list, cause);
    screen->ShowCanvas(0.26f);
    return screen.get();
  }
  // A missing key also reads as 0 or false, so tests that care whether a key was written use Has
  // instead.
  static int Int(const std::string& k) { return SavedData::LoadInt(k, 0); }
  static bool Bool(const std::string& k) { return SavedData::LoadBool(k, false); }
  static bool Has(const std::string& k) { return SavedData::HasData(k); }
  static bool Shown(const engine::Ref<engine::GameObject>& go) { return go && go->activeSelf(); }
  // A null reference gives "?", so a label missing from the template fails the comparison instead
  // of crashing the test.
  static std::string Text(const engine::Ref<engine::Text>& t) { return t ? t->text : "?"; }

  std::shared_ptr<MissionConfigData> config;
  engine::Ref<CanvasUIFinal> screen;
  std::vector<MissionRewardRequest> rewards;
};

// --- the progress keys -----------------------------------------------------------------------

struct KeysCase {
  // The members are filled by position in the table below, where the bare values after the name
  // are hard, god, won and the level gap. A gap of 0 leaves the recommended level at the 0 of
  // SetUp.
  const char* name;
  bool hard = false;
  bool god = false;
  bool won = true;
  int levelAboveRecommended = 0;  // the player's combat level minus the recommended one
  std::vector<std::string> present;
  std::vector<std::string> absent;
};

class ProgressKeysTest : public CanvasUIFinalTest,
                         public ::testing::WithParamInterface<KeysCase> {};

// The hard-mode keys are seeded for each row, so a hard play can be seen to use them up. The
// second objective is never met, so even a won play has one objective key that must stay absent.
TEST_P(ProgressKeysTest, APlayWritesItsKeysOnce) {
  const KeysCase& c = GetParam();
  MissionTempData::isModeHard = c.hard;
  Centinelas::MODE_DIOS = c.god;
  if (c.levelAboveRecommended != 0)
    config->RecommendedCL = LoadCartas::ActualLevelCombat() - c.levelAboveRecommended;
  SavedData::SaveBool("m1_available_pro", true);
  SavedData::SaveBool("m1_actionunlock_pro", true);
  CanvasUIFinal* s = Result({{c.won}, {false}});
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->partidaGuardada && s->savedToFile);
  for (const std::string& k : c.present) EXPECT_TRUE(Has(k)) << k;
  for (const std::string& k : c.absent) EXPECT_FALSE(Has(k)) << k;
  // Written once per screen: a second fill or an exit counts nothing more.
  const std::string played = c.hard ? "m1_nplayed_pro" : "m1_nplayed";
  EXPECT_EQ(Int(played), 1);
  // The screen's partidaGuardada flag blocks a second write, whether it comes from another fill or
  // from the save on leaving. Without it one play would count twice.
  s->UpdateValues(s->objetives, 0);
  s->CheckGuardarAlSalir();
  EXPECT_EQ(Int(played), 1);
}

// A win uses up the mission's own available key and unlocks the next mission in the same mode; the
// hard row leaves the normal m1_available alone. A failure gets the extra NCR count at 20 levels
// above the recommended one but not at 10 below. God mode counts the play and unlocks m2 but
// records no objective, win or rank points.
INSTANTIATE_TEST_SUITE_P(
    Plays, ProgressKeysTest,
    ::testing::Values(
        KeysCase{"NormalWin",
                 false,
                 false,
                 true,
                 0,
                 {"m1_isplayed", "m1_nplayed", "m1_nplayed_OK", "m1_obj_0", "m2_available",
                  "m2_actionunlock", "m1_actioncompleted", "incremento_rankpoints"},
                 {"m1_available", "m1_obj_1", "m1_nplayed_NOK", "m1_GodMode", "m1_isplayed_pro"}},
        KeysCase{
            "HardFirstPlayWithANextMission",
            true,
            false,
            true,
            0,
            {"m1_isplayed_pro", "m1_nplayed_pro", "m1_nplayed_pro_OK", "m1_obj_pro_0",
             "m2_available_pro", "m2_actionunlock_pro", "m1_actioncompleted_pro", "m1_available"},
            {"m1_available_pro", "m1_actionunlock_pro", "m1_isplayed", "m1_nplayed", "m1_obj_0",
             "m1_nplayed_OK"}},
        KeysCase{"FailureAboveTheRecommendedLevel",
                 false,
                 false,
                 false,
                 20,
                 {"m1_nplayed_NOK", "m1_nplayed_NOK_NCR", "m1_isplayed"},
                 {"m1_obj_0", "m2_available", "m2_actionunlock", "incremento_rankpoints"}},
        KeysCase{"FailureBelowTheRecommendedLevel",
                 false,
                 false,
                 false,
                 -10,
                 {"m1_nplayed_NOK"},
                 {"m1_nplayed_NOK_NCR"}},
        KeysCase{"GodMode",
                 false,
                 true,
                 true,
                 0,
                 {"m1_GodMode", "m1_nplayed", "m2_available"},
                 {"m1_obj_0", "m1_nplayed_OK", "m1_nplayed_NOK", "incremento_rankpoints"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CanvasUIFinalTest, TheFirstWinAloneSavesTheTimeOfAMissionThatKeepsIt) {
  config->SaveTime = 1;
  Result({{true}});
  const int64_t first = SavedData::LoadLong("m1_time", 0);
  EXPECT_GT(first, 0);
  // 5 is a marker no real clock gives, so finding it after the second win proves the time was not
  // written again.
  SavedData::SaveLong("m1_time", 5);
  Result({{true}});
  EXPECT_EQ(SavedData::LoadLong("m1_time", 0), 5);
  config->SaveTime = 0;
  SavedData::RemoveData("m1_time");
  // The win count is removed as well, so this play is a first win again and only SaveTime = 0 can
  // explain the missing time.
  SavedData::RemoveData("m1_nplayed_OK");
  Result({{true}});
  EXPECT_FALSE(Has("m1_time"));
}

// partidaGuardada says that the progress went into the store, savedToFile that the file was
// written. When writing fails only the second stays false, and the play is not lost in memory. The
// fault is lifted right after the fill so that it reaches no other save.
TEST_F(CanvasUIFinalTest, TheScreenMarksWhetherTheSaveFileTookTheProgress) {
  StorageUtils::SetWriteFaultForTesting([](const std::string&) { return true; });
  CanvasUIFinal* failed = Result({{true}});
  StorageUtils::SetWriteFaultForTesting(nullptr);
  EXPECT_TRUE(failed->partidaGuardada);
  EXPECT_FALSE(failed->savedToFile);
  EXPECT_EQ(Int("m1_nplayed"), 1);  // still in the store, for the next save
}

// As next_mission these two names stand for screens to go to. Treating them as mission ids would
// leave useless keys such as menu_available in the save.
TEST_F(CanvasUIFinalTest, TheMapAndTheEventsUnlockNoMission) {
  for (const char* next : {"menu", "events"}) {
    config->next_mission = next;
    Result({{true}});
    EXPECT_FALSE(Has(std::string(next) + "_available")) << next;
    EXPECT_FALSE(Has(std::string(next) + "_actionunlock")) << next;
  }
}

// --- experience and stars --------------------------------------------------------------------

TEST_F(CanvasUIFinalTest, ANewObjectiveEarnsMoreThanOneMetBeforeAndTheRewardsAreCounted) {
  // An objective met before earns 50 and a new one 250, so this play gives 300. Both count as
  // stars on the screen, but only the new one is added to the player's total, from 7 to 8.
  Centinelas::setTotalStars(7);
  CanvasUIFinal* s = Result({{true, true}, {false}, {true}});
  EXPECT_EQ(s->puntosxp, 300);
  EXPECT_EQ(s->totalstars, 2);
  EXPECT_EQ(Centinelas::TotalStars(), 8);
  EXPECT_EQ(Int("incremento_rankpoints"), 300);
  EXPECT_EQ(Text(s->xp_titles[0]), "50 XP");
  EXPECT_EQ(Text(s->xp_titles[2]), "250 XP");
  EXPECT_FALSE(Shown(s->objetives_checkOkNew[0]));  // met before
  EXPECT_TRUE(Shown(s->objetives_checkOkNew[2]));
  EXPECT_TRUE(Shown(s->objetives_checkNoOK[1]));
  EXPECT_TRUE(Shown(s->big_stars[1]) && !Shown(s->big_stars[2]));
  // The reward count climbs star by star after the screen opens, with the singular at one and the
  // plural at two. The times fall between two steps of the count, so changing its pace means
  // changing them too.
  RunFor(2.25);
  EXPECT_EQ(Text(s->objetive_reward_Text), "1 REWARD");
  RunFor(0.6);
  EXPECT_EQ(Text(s->objetive_reward_Text), "2 REWARDS");
  RunFor(1);
  EXPECT_EQ(s->counterstars, 2);
}

// Meeting all three objectives adds a bonus star, and the row of stars moves to the place laid out
// for four.
TEST_F(CanvasUIFinalTest, ThreeObjectivesEarnAFourthStarAtTheFourStarPlace) {
  CanvasUIFinal* s = Result({{true}, {true}, {true}});
  EXPECT_EQ(s->totalstars, 4);
  EXPECT_TRUE(Shown(s->big_stars[3]));
  EXPECT_EQ(s->stars_root->position(), s->posRef4stars->position());
}

TEST_F(CanvasUIFinalTest, TheMultiplierRaisesTheExperienceAndShowsInTheLabel) {
  // The multiplier applies to the sum, 250 x 1.5 = 375, while the label keeps the base 250 in
  // front.
  Centinelas::setXPMultiplier(1.5f);
  CanvasUIFinal* s = Result({{true}});
  EXPECT_EQ(s->puntosxp, 375);
  EXPECT_EQ(Text(s->xp_titles[0]), "250 x1 XP");
}

// An event shows three stars whatever was met, here one objective of two, and writes no pending
// rank points, so a later continue has nothing to add to the rank.
TEST_F(CanvasUIFinalTest, AnEventShowsThreeStarsWithoutExperienceNorRankPoints) {
  config->IsEventMission = true;
  CanvasUIFinal* s = Result({{true}, {false}});
  EXPECT_EQ(s->totalstars, 3);
  EXPECT_FALSE(Shown(engine::Ref<engine::GameObject>(s->xp_titles[0]->gameObject())));
  EXPECT_FALSE(Has("incremento_rankpoints"));
  EXPECT_EQ(s->stars_root->position(), s->posRef3stars->position());
}

// Both objectives were met, yet neither the met nor the failed mark is shown, and stars and
// experience stay at 0.
TEST_F(CanvasUIFinalTest, GodModeMarksNothingAndSaysItHasNoRewards) {
  Centinelas::MODE_DIOS = true;
  CanvasUIFinal* s = Result({{true}, {true}});
  EXPECT_EQ(s->totalstars, 0);
  EXPECT_EQ(s->puntosxp, 0);
  EXPECT_FALSE(Shown(s->objetives_checkOk[0]) || Shown(s->objetives_checkNoOK[0]));
  EXPECT_EQ(s->objetive_reward_Text->fontSize, 50);
  // A failed god-mode play offers neither continue nor try again.
  Result({{false}});
  EXPECT_FALSE(Shown(screen->btn_continue) || Shown(screen->btn_tryagain));
}

// --- after a failure -------------------------------------------------------------------------

TEST_F(CanvasUIFinalTest, AFailureShowsTheTipOfItsCauseAndTheGradeOfTheGap) {
  config->RecommendedCL = LoadCartas::ActualLevelCombat() + 8;  // "extreme"
  CanvasUIFinal* s = Result({{false}}, /*mina*/ 6);
  EXPECT_TRUE(Shown(s->obj_consejo_mine));
  EXPECT_FALSE(Shown(s->obj_consejo_general) || Shown(s->obj_consejo_grenade));
  EXPECT_TRUE(Shown(s->tip_upgradeNC));
  // rfind with position 0 can only match at the start, so this checks the colour tag at the front
  // of the text without fixing the rest.
  EXPECT_EQ(Text(s->tip_upgradeNC_text).rfind("<color=#290B0BFF>", 0), 0u);
  EXPECT_TRUE(Shown(s->btn_tryagain) && !Shown(s->btn_continue));
  EXPECT_EQ(Text(s->energyreplaytext), "2");
  EXPECT_TRUE(Shown(s->btn_cofres) && Shown(s->btn_skill) && Shown(s->btn_blackmarket));
  EXPECT_TRUE(LogContains("ORIGEN MUERTE:mina"));

  // Any other cause, with no tip in the document and the tutorial before the perks: "tip1".
  config->tip.clear();
  // The saved tutorial step and the emptied tip list together leave only the general text to fall
  // back on.
  SavedData::SaveInt("tutorialActivated", 3);
  s = Result({{false}}, 0);
  EXPECT_TRUE(Shown(s->obj_consejo_general));
  EXPECT_EQ(Text(s->obj_consejo_general_text), LoadLanguage::gettext("tip1"));
}

TEST_F(CanvasUIFinalTest, AFailedWonMissionWithoutReplaysCountsDownToItsRefill) {
  SavedData::SaveInt("m1_numreplaysdisponibles", 0);
  SavedData::SaveInt("m1_replaylasttime", static_cast<int>(Centinelas::datetime_now() - 5 * 3600));
  // Failed now but met in an earlier play: this is what makes the limit on replays apply. With
  // none left and five hours gone, the refill is not yet due, so the wait and refill buttons
  // replace try again.
  CanvasUIFinal* s = Result({{false, true}});
  EXPECT_EQ(s->reloads_images.size(), 3u);
  EXPECT_FALSE(Shown(s->btn_tryagain));
  EXPECT_TRUE(Shown(s->btn_waitreload) && Shown(s->btn_refillintentos));
  EXPECT_EQ(Text(s->refillpricetext), "FREE");
  EXPECT_TRUE(s->is_counterdown_reload_active);
  EXPECT_EQ(s->reloads_images[1]->transform()->localPosition().x -
                s->reloads_images[0]->transform()->localPosition().x,
            45);
  // The first refill is free; the replays are back.
  const int gold = Centinelas::gold();
  s->RefillIntentos();
  EXPECT_EQ(Int("m1_numreplaysdisponibles"), Centinelas::player_MAXreplays());
  EXPECT_EQ(Centinelas::gold(), gold);
  EXPECT_TRUE(Shown(s->btn_tryagain) && !Shown(s->btn_waitreload));
}

// --- continue --------------------------------------------------------------------------------

TEST_F(CanvasUIFinalTest, ContinueAcrossARankShowsTheOverlayThenTheRewardsWithoutASecondOne) {
  // The player is 10 points short of the next rank and the win brings 250, so continue must cross
  // it.
  SavedData::SaveInt("rankpoints", Centinelas::getRank()[1] - 10);
  CanvasUIFinal* s = Result({{true}});
  // The first continue opens the rank overlay and only makes the result screen transparent,
  // because the screen is still needed: the overlay's own button leads back to it for the rewards.
  // By then the pending points are 0, so no second overlay opens.
  s->PressContinue();
  ASSERT_NE(engine::FindObjectOfType<CanvasUIRank>(), nullptr);
  EXPECT_TRUE(rewards.empty());
  EXPECT_EQ(s->mycanvas->alpha, 0);
  RunFor(3);  // the overlay adds the points and climbs
  EXPECT_EQ(Int("incremento_rankpoints"), 0);
  ASSERT_TRUE(engine::EventSystem::Click("CanvasUIRank(Clone)/Panel/Continue"));
  ASSERT_EQ(rewards.size(), 1u);
  EXPECT_EQ(rewards[0].invokerScene, "CAMPAIGN");
  EXPECT_EQ(rewards[0].mission, "m1");
  EXPECT_EQ(rewards[0].cards, 1);
  // Destruction takes effect by the next frame, after which `s` dangles. The engine reference
  // `screen` turns false by itself, so the check goes through it.
  Step();
  EXPECT_FALSE(screen);
  EXPECT_EQ(engine::FindObjectsOfType<CanvasUIRank>().size(), 0u);
}

// Past the last threshold there is no rank to climb to. Continue adds the 250 points itself, opens
// the rewards at once and shows the bar full.
TEST_F(CanvasUIFinalTest, AtTheTopRankContinueOpensNoOverlayAndFillsTheBar) {
  SavedData::SaveInt("rankpoints", Centinelas::getRank().back() + 10);
  CanvasUIFinal* s = Result({{true}});
  s->PressContinue();
  EXPECT_EQ(engine::FindObjectOfType<CanvasUIRank>(), nullptr);
  EXPECT_EQ(rewards.size(), 1u);
  EXPECT_EQ(Int("rankpoints"), Centinelas::getRank().back() + 10 + 250);
  EXPECT_EQ(s->UpperUI->rank_fillimage->fillAmount(), 1);
}

// The first pass is a normal failure, the second a won god-mode play. Neither leads to rewards,
// and both end on the map with god mode off.
TEST_F(CanvasUIFinalTest, ContinueAfterAFailureOrAGodModePlayGoesToTheMap) {
  for (bool god : {false, true}) {
    Centinelas::MODE_DIOS = god;
    CanvasUIFinal* s = Result({{god}});
    s->PressContinue();
    EXPECT_TRUE(rewards.empty());
    EXPECT_FALSE(Centinelas::MODE_DIOS);
    EXPECT_EQ(Centinelas::CurrentScreen(), Centinelas::SCREENS::battleMap);
  }
}

TEST_F(CanvasUIFinalTest, LeavingAGodModeResultByTheMenuClearsGodMode) {
  // Three ways out with the same signature, called through member pointers. Each must clear the
  // static flag, or the next mission would start in god mode.
  for (auto leave : {&CanvasUIFinal::MainMenu, &CanvasUIFinal::Press_GotoCharacterCards,
                     &CanvasUIFinal::Press_GotoBlackMarket}) {
    Centinelas::MODE_DIOS = true;
    CanvasUIFinal* s = Result({{true}});
    (s->*leave)();
    EXPECT_FALSE(Centinelas::MODE_DIOS);
  }
}

// A video that ends with its result one frame after it starts.
class OneFrameVideo : public IRewardedVideos {
 public:
  explicit OneFrameVideo(int r) : result(r) {}
  bool IsVideoAvailable() override { return true; }
  bool HasVideo() override { return true; }
  bool IsShowingVideo() override { return false; }
  // Play is a coroutine that keeps a bare pointer to this object, so the video must outlive its
  // routine. The zone is passed by value and so lives in the coroutine's frame across the wait.
  engine::Routine<int> ShowAdCoroutine(std::string zone) override { return Play(this, zone); }
  int result;
  std::string placement;

 private:
  static engine::Routine<int> Play(OneFrameVideo* self, std::string zone) {
    self->placement = zone;
    co_await engine::NextFrame{};
    co_return self->result;
  }
};

TEST_F(CanvasUIFinalTest, OnlyAVideoWatchedToItsEndContinuesAndThePopUpFlagIsDownAfterIt) {
  SavedData::SaveInt("rankpoints", Centinelas::getRank().back() + 10);  // no overlay
  for (int result :
       {IRewardedVideos::kFinished, IRewardedVideos::kSkipped, IRewardedVideos::kFailed}) {
    SCOPED_TRACE(result);
    rewards.clear();
    std::vector<bool> flags;
    upperBarServices().setNativePopupOnForeground = [&flags](bool on) { flags.push_back(on); };
    OneFrameVideo video(result);
    CanvasUIFinal* s = Result({{true}});
    // The routine runs up to its first wait inside this call, so the pop-up flag is already up
    // before any frame. The rank beyond the top keeps the overlay out of the way, so a finished
    // video leads straight to the rewards.
    s->StartRoutine(s->requestVideoCoroutineOrbisAds(video));
    EXPECT_EQ(flags, std::vector<bool>{true});
    EXPECT_TRUE(rewards.empty());
    Step();
    Step();
    EXPECT_EQ(video.placement, "rewardedVideo");
    EXPECT_EQ(rewards.size(), result == IRewardedVideos::kFinished ? 1u : 0u);
    // The flag goes down for a skipped or failed video too; left up, the game would go on behaving
    // as if a pop-up covered it.
    EXPECT_EQ(flags, (std::vector<bool>{true, false}));
    // The callback holds a reference to `flags`, which dies at the end of this pass, so it is
    // removed first.
    upperBarServices().setNativePopupOnForeground = nullptr;
  }
}

// --- back into the mission -------------------------------------------------------------------

TEST_F(CanvasUIFinalTest, TryAgainShortOfEnergyOpensTheRefillAndCanBePressedAgain) {
  // The mission costs 2. With 1 the press is refused, takes nothing and leaves both flags down, or
  // the button would be dead after the refill. With 5 it is accepted and leaves 3, and from then
  // on has_pressed_tryagain stops a second charge.
  Centinelas::setplayer_energy(1);
  CanvasUIFinal* s = Result({{false}});
  s->tryagain();
  EXPECT_FALSE(s->has_pressed_tryagain || s->isreloading);
  EXPECT_EQ(Centinelas::player_energy(), 1);
  EXPECT_TRUE(LogContains("no tienes sufiente energia!"));
  Centinelas::setplayer_energy(5);
  s->tryagain();
  EXPECT_TRUE(s->has_pressed_tryagain && s->isreloading);
  EXPECT_EQ(Centinelas::player_energy(), 3);
  s->tryagain();  // once
  EXPECT_EQ(Centinelas::player_energy(), 3);
}

TEST_F(CanvasUIFinalTest, TheGodModeReplayIsFreeOnceThenRefusedWithoutGoldThenInert) {
  SavedData::SaveInt("GMC", 1);  // played once: the next costs 30
  // All gold is taken, so the price of 30 cannot be paid and the first press is refused without
  // raising the count.
  Centinelas::quitagold(Centinelas::gold());
  CanvasUIFinal* s = Result({{false}});
  s->PressStartGodMode();
  EXPECT_FALSE(Centinelas::MODE_DIOS);
  EXPECT_EQ(Int("GMC"), 1);
  Centinelas::addgold(100);
  s->PressStartGodMode();  // inert on this screen
  EXPECT_FALSE(Centinelas::MODE_DIOS);
  EXPECT_EQ(Centinelas::gold(), 100);

  SavedData::SaveInt("GMC", 0);
  // A refused press locks the button for its own screen only, so a new screen is needed to try the
  // free replay. That one raises the count to 1, and the next would have its price.
  s = Result({{false}});
  s->PressStartGodMode();
  EXPECT_TRUE(Centinelas::MODE_DIOS);
  EXPECT_EQ(Int("GMC"), 1);
  EXPECT_EQ(Centinelas::gold(), 100);  // the first is free
  EXPECT_TRUE(LoadCartas::forzarEmpezarSinCartas);
  EXPECT_EQ(Centinelas::mission_load, "m1");
  // The fixture's own TearDown does not reset this static flag, so the test that raised it puts it
  // back.
  LoadCartas::forzarEmpezarSinCartas = false;
}

}  // namespace
