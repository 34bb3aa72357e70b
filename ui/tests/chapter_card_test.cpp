// The chapter card and its countdown: the unlock price over the time left, the countdown's
// texts frame by frame and its call back, the gauges, the locks and the end-of-chapter rewards.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/load_language.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "meta/economy/canvas_ui_recompensa.h"
#include "missions/definitions/data_chapters.h"
#include "tests/support/engine_fixture.h"
#include "ui/campaign/countdown_timer_label.h"
#include "ui/campaign/episodio_ui.h"
#include "ui/campaign/mission_ui.h"

namespace {

using coverline::testing::EngineTest;

// One row of the price table: the seconds still to wait and the gold expected for them, for a full
// wait of 3600 s priced at 10.
struct PriceCase {
  int secondsLeft;
  int price;
};

class UnlockPriceTest : public ::testing::TestWithParam<PriceCase> {};

TEST_P(UnlockPriceTest, FallsByOneGoldEveryTenthOfTheWait) {
  EXPECT_EQ(EpisodioUI::UnlockPrice(GetParam().secondsLeft, 3600, 10), GetParam().price);
}

// The rows fit one gold plus one for each whole tenth (360 s) left, capped at the full price: 3599
// s hold 9 tenths, so 10; 360 s hold one, so 2; 359 s hold none, so 1. The price does not fall to
// zero at the end of the wait, and 7200 s, more than the whole wait, still cost 10.
INSTANTIATE_TEST_SUITE_P(Defaults, UnlockPriceTest,
                         ::testing::Values(PriceCase{3600, 10}, PriceCase{3599, 10},
                                           PriceCase{360, 2}, PriceCase{359, 1}, PriceCase{0, 1},
                                           PriceCase{7200, 10}));

class CountdownTest : public EngineTest {
 protected:
  // A countdown of `seconds` on an inactive object, activated as a card does.
  CountdownTimerLabel* Start(int seconds) {
    // The fields are filled while the object is inactive, so that the label, the seconds and the
    // call back are in place when SetActive(true) starts the countdown.
    engine::GameObject* obj = engine::GameObject::Create("Countdown");
    obj->SetActive(false);
    label = obj->AddComponent<engine::Text>();
    CountdownTimerLabel* countdown = obj->AddComponent<CountdownTimerLabel>();
    countdown->TimeLabel = label;
    countdown->Seconds = seconds;
    // Keeps the engine's time of the call, which the tests compare with the length of the wait; a
    // negative calledAt means that no call has come.
    countdown->Callback = [this] { calledAt = engine::Time::time(); };
    obj->SetActive(true);
    return countdown;
  }
  // The texts shown, one per second from the start, until the call back or `limit` seconds.
  std::vector<std::string> Texts(int limit) {
    // The first text is read before a frame has run, so the countdown must write it on activation.
    std::vector<std::string> shown{label->text};
    for (int s = 0; s < limit && calledAt < 0; ++s) {
      RunFor(1);
      // Checked again after the second has run, because the call back may have come within it; the
      // text left at that moment is not part of the list.
      if (calledAt < 0) shown.push_back(label->text);
    }
    return shown;
  }

  engine::Text* label = nullptr;
  float calledAt = -1;
};

// The first text has both colons and the next one a space before the seconds. The call comes at
// the end of the second second, so "00:00:00" is not in the list.
TEST_F(CountdownTest, TwoSecondsBlinkTheColonAndCallBackAfterTwoSeconds) {
  Start(2);
  EXPECT_EQ(Texts(10), (std::vector<std::string>{"00:00:02", "00:00 01"}));
  EXPECT_NEAR(calledAt, 2, 0.05);
}

// Counting from 3 goes through zero and holds it for a second, so the call comes one second later
// than the number set; counting from 2 ends without showing zero. The colon changes with each
// text, from shown to blank and back.
TEST_F(CountdownTest, ThreeSecondsShowFourValuesAndCallBackAfterFourSeconds) {
  CountdownTimerLabel* countdown = Start(3);
  EXPECT_EQ(countdown->TimeLeft(), 3);
  EXPECT_EQ(Texts(10), (std::vector<std::string>{"00:00:03", "00:00 02", "00:00:01", "00:00 00"}));
  EXPECT_NEAR(calledAt, 4, 0.05);
}

// 90061 s are 86400 + 3600 + 60 + 1: the full day is dropped and the remaining hour, minute and
// second are shown.
TEST_F(CountdownTest, ADayAndAnHourShowTheHourOfTheDay) {
  Start(90061);
  EXPECT_EQ(label->text, "01:01:01");
}

// With zero seconds the label keeps its empty text and calledAt its -1, even after three seconds
// of frames.
TEST_F(CountdownTest, NoTimeNeverRunsNorCallsBack) {
  Start(0);
  RunFor(3);
  EXPECT_EQ(label->text, "");
  EXPECT_LT(calledAt, 0);
}

TEST(CountdownText, TwoDigitsUpToNine) {
  EXPECT_EQ(CountdownTimerLabel::to_string(0), "00");
  EXPECT_EQ(CountdownTimerLabel::to_string(9), "09");
  EXPECT_EQ(CountdownTimerLabel::to_string(10), "10");
}

// A card with the widgets the tests read, built as the map's template holds them.
class ChapterCardTest : public EngineTest {
 protected:
  // The locks, crosses and reward button start hidden, the ticks and the reward group shown. A
  // test that expects the opposite state therefore proves that the card changed it. The widgets
  // are assigned before FillChapterData, which works on them.
  void SetUp() override {
    EngineTest::SetUp();
    engine::GameObject* obj = engine::GameObject::Create("Card");
    card = obj->AddComponent<EpisodioUI>();
    card->PreviewCompletedPercentage = Label("Stars");
    card->PreviewCompletedPercentage_missions = Label("Missions");
    card->RewardBt = Child("RewardBt", false);
    card->Reward_root = Child("Rewards", true);
    card->levellocked = Child("Locked", false);
    card->levellockedRequisites = Child("Requisites", false);
    card->ok_req1 = Child("Tick1", true);
    card->nok_req1 = Child("Cross1", false);
    card->ok_req2 = Child("Tick2", true);
    card->nok_req2 = Child("Cross2", false);
    card->text_req2 = Label("Req2");
    card->Reward_Chapter = Child("RewardChapter", true)->AddComponent<engine::CanvasGroup>();
    card->Reward_Stars = Child("RewardStars", true)->AddComponent<engine::CanvasGroup>();
    // Id 2 makes episode 1 the previous one in the requirement texts. The prefix begins the saved
    // keys, such as "c_reward_chapter", and ten missions give the gauges a full measure of 30
    // stars.
    chapter.id = 2;
    chapter.preIndicesMission = "c_";
    chapter.num_missions = 10;
    card->FillChapterData(chapter, 0);
  }
  engine::Ref<engine::Text> Label(const char* name) {
    return Child(name, true)->AddComponent<engine::Text>();
  }
  engine::GameObject* Child(const char* name, bool active) {
    engine::GameObject* obj = engine::GameObject::Create(name, card->transform(), active);
    return obj;
  }
  // An entry outside the card's hierarchy with only its stars set; AddMission is what ties it to
  // the card.
  MissionUI* Entry(int stars) {
    MissionUI* entry = engine::GameObject::Create("Entry")->AddComponent<MissionUI>();
    entry->stars_obtained = stars;
    return entry;
  }
  // Reads the object's own flag, so a hidden parent does not make a child count as hidden.
  bool Shown(const engine::Ref<engine::GameObject>& obj) const { return obj->activeSelf(); }

  EpisodioUI* card = nullptr;
  DataChapter chapter;
};

// Six missions with two stars each make 12 of 30 stars, 0.4, and 6 of 10 missions, 0.6. The
// targets are right as soon as the entries are added, while the shown values climb to them over
// the frames: still below after 0.2 s, arrived 4 s later.
TEST_F(ChapterCardTest, GaugesGrowToTheStarsAndMissionsWon) {
  for (int stars : {2, 2, 2, 2, 2, 2, 0, 0, 0, 0}) card->AddMission(Entry(stars));
  EXPECT_FLOAT_EQ(card->perc_stars_target, 0.4f);
  EXPECT_FLOAT_EQ(card->perc_missions_target, 0.6f);
  RunFor(0.2);
  EXPECT_LT(card->perc_stars_actual, 0.4f);
  RunFor(4);
  EXPECT_EQ(card->PreviewCompletedPercentage->text, "40%");
  EXPECT_EQ(card->PreviewCompletedPercentage_missions->text, "60%");
}

// The first entry without stars is kept; the later one, also without stars, does not replace it.
// AddMission also gives the entry its link back to the card.
TEST_F(ChapterCardTest, AnEntryWithoutStarsOfAnOpenChapterIsTheOneToContinue) {
  MissionUI* won = Entry(3);
  MissionUI* open = Entry(0);
  card->AddMission(won);
  card->AddMission(open);
  card->AddMission(Entry(0));
  EXPECT_EQ(card->continue_mission.get(), open);
  EXPECT_EQ(open->Episode.get(), card);
}

// LockByPreviousChapter(false, false) alone would leave the chapter open, so the lock seen here
// comes from the missing stars. Each requirement has its own tick and cross, and the second one
// changes its text to say that it is met.
TEST_F(ChapterCardTest, AStarShortfallKeepsTheChapterLockedOnceThePreviousOneIsComplete) {
  card->LockByStars(5);
  card->LockByPreviousChapter(false, false);
  EXPECT_TRUE(card->Locked());
  EXPECT_TRUE(Shown(card->levellockedRequisites));
  EXPECT_TRUE(Shown(card->nok_req1));
  // The previous chapter's requirement is met and shown so.
  EXPECT_TRUE(Shown(card->ok_req2));
  EXPECT_FALSE(Shown(card->nok_req2));
  EXPECT_EQ(card->text_req2->text, "COMPLETE\nEPISODE 1");
}

// The presses fall at 0, 1.05, 1.35 and 1.65 s. The last is 0.6 s after the accepted press but
// only 0.3 s after the ignored one, so it works only if an ignored press does not restart the half
// second.
TEST_F(ChapterCardTest, DetailsPressesWaitASecondAfterTheLoadAndHalfASecondBetweenThem) {
  card->DetailsOnClick();
  EXPECT_FALSE(card->detailed_view) << "pressed in the scene's first second";
  RunFor(1.05);
  card->DetailsOnClick();
  EXPECT_TRUE(card->detailed_view);
  RunFor(0.3);
  card->DetailsOnClick();
  EXPECT_TRUE(card->detailed_view) << "pressed 0.3 s after the last press";
  RunFor(0.3);
  card->DetailsOnClick();
  EXPECT_FALSE(card->detailed_view);
}

struct RequirementTextCase {
  const char* language;
  bool forceLocked;
  const char* text;
};

class RequirementTextTest : public ChapterCardTest,
                            public ::testing::WithParamInterface<RequirementTextCase> {};

// Ó and the Cyrillic letters take several bytes in UTF-8, so raising the case byte by byte would
// leave them small. The card is filled again because SetUp filled it before ForceLocked was set.
TEST_P(RequirementTextTest, IsInUpperCaseWithEveryLetterOfItsLanguage) {
  ASSERT_TRUE(LoadLanguage::setLanguage(GetParam().language));
  chapter.ForceLocked = GetParam().forceLocked;
  card->FillChapterData(chapter, 0);
  card->LockByPreviousChapter(true, false);
  EXPECT_EQ(card->text_req2->text, GetParam().text);
}

// A chapter locked by force shows one fixed text without an episode number; otherwise the text
// names the episode before the chapter's own, 2 - 1 = 1.
INSTANTIATE_TEST_SUITE_P(Languages, RequirementTextTest,
                         ::testing::Values(RequirementTextCase{"es", true, "PRÓXIMAMENTE"},
                                           RequirementTextCase{"ru", true, "СКОРО"},
                                           RequirementTextCase{"ru", false, "ПРОЙДИТЕ\nЭПИЗОД 1"},
                                           RequirementTextCase{"es", false,
                                                               "COMPLETA\nEPISODIO 1"}));

// The first argument decides Locked(), while Locked_Pro() stays false with the second. The lock is
// not permanent: a later call with false opens the chapter again.
TEST_F(ChapterCardTest, AnIncompletePreviousChapterLocksOnlyItsCampaign) {
  card->LockByPreviousChapter(true, false);
  EXPECT_TRUE(card->Locked());
  EXPECT_FALSE(card->Locked_Pro());
  EXPECT_TRUE(Shown(card->nok_req2));
  card->LockByPreviousChapter(false, false);
  EXPECT_FALSE(card->Locked());
  EXPECT_FALSE(Shown(card->levellocked));
}

class ChapterRewardTest : public ChapterCardTest {
 protected:
  // These values are saved after the card is filled but before checkChapterComplete, which looks
  // at the saved data on each call. The last key joins the chapter's prefix with its mission
  // count, 10.
  void SetUp() override {
    ChapterCardTest::SetUp();
    SavedData::SaveInt("idbuild", 100);
    SavedData::SaveInt("abtest", 2);
    SavedData::SaveInt("c_10_obj_0", 1);
  }
};

// A claim hides the button, so checkChapterComplete must run again before the second one. No
// missions were added, so the stars target starts at zero and only the chapter's reward is due at
// first. The stars key must be absent after the first claim, not merely false, and a third claim
// must leave the count of windows at two.
TEST_F(ChapterRewardTest, EachClaimOpensOneRewardTheChaptersFirstThenTheAllStarsOne) {
  card->cratesData = "Data/Crates/CratesData";
  card->checkChapterComplete();
  ASSERT_TRUE(Shown(card->RewardBt));
  card->ClaimEndChapterReward();
  EXPECT_TRUE(SavedData::LoadBool("c_reward_chapter", false));
  EXPECT_FALSE(SavedData::HasData("c_reward_stars"));
  EXPECT_FALSE(Shown(card->RewardBt));
  EXPECT_FLOAT_EQ(card->Reward_Chapter->alpha, EpisodioUI::kClaimedAlpha);
  EXPECT_EQ(engine::FindObjectsOfType<CanvasUIRecompensa>().size(), 1u);
  // All stars won: the button shows again for the second reward.
  card->perc_stars_target = 1;
  card->checkChapterComplete();
  ASSERT_TRUE(Shown(card->RewardBt));
  card->ClaimEndChapterReward();
  EXPECT_TRUE(SavedData::LoadBool("c_reward_stars", false));
  EXPECT_FLOAT_EQ(card->Reward_Stars->alpha, EpisodioUI::kClaimedAlpha);
  // Both claimed: nothing more opens.
  card->ClaimEndChapterReward();
  EXPECT_EQ(engine::FindObjectsOfType<CanvasUIRecompensa>().size(), 2u);
}

// The reward is marked as claimed only once its crate opens; otherwise the player would lose it.
// The button stays shown so that the claim can be tried again, and a frame later there must still
// be no reward window.
TEST_F(ChapterRewardTest, AClaimWhoseCrateCannotOpenIsNotSavedAndTheButtonStays) {
  card->cratesData = "Data/Crates/NoSuchCrates";
  card->checkChapterComplete();
  card->ClaimEndChapterReward();
  EXPECT_FALSE(SavedData::HasData("c_reward_chapter"));
  EXPECT_TRUE(Shown(card->RewardBt));
  Step();
  EXPECT_TRUE(engine::FindObjectsOfType<CanvasUIRecompensa>().empty());
}

// The claims are written straight to the saved data, as if made in an earlier session, so the
// dimming must come from checkChapterComplete and not from a claim on this card.
TEST_F(ChapterRewardTest, ClaimedRewardsAreDimmedAndBothClaimedHideTheGroup) {
  SavedData::SaveBool("c_reward_chapter", true);
  card->perc_stars_target = 1;
  card->checkChapterComplete();
  EXPECT_FLOAT_EQ(card->Reward_Chapter->alpha, EpisodioUI::kClaimedAlpha);
  EXPECT_TRUE(Shown(card->RewardBt));  // the all-stars reward is still to claim
  SavedData::SaveBool("c_reward_stars", true);
  card->checkChapterComplete();
  EXPECT_FALSE(Shown(card->Reward_root));
}

// Overwrites the group saved by SetUp. The reward group starts shown and must be hidden here,
// whereas the button starts hidden and must stay so, although the chapter's other saved values are
// unchanged.
TEST_F(ChapterRewardTest, InstallsOutsideTheRewardGroupSeeNoRewards) {
  SavedData::SaveInt("abtest", 1);
  card->checkChapterComplete();
  EXPECT_FALSE(Shown(card->RewardBt));
  EXPECT_FALSE(Shown(card->Reward_root));
}

}  // namespace
