// The mission hooks at the start and the end of play: neutral while unset, called at their steps
// when set (the recording, the interstitial video and its countdown, the recorder handed to the
// result screen, the achievements); the helicopter's engine stopping at the end; the result
// after a finishing movie.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/vehicles/helicopter_controller.h"
#include "core/centinelas.h"
#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/runtime.h"
#include "missions/definitions/mission_config_data.h"
#include "missions/definitions/mission_objetive.h"
#include "missions/runtime/mission.h"
#include "missions/runtime/mission_hooks.h"
#include "missions/runtime/mission_temp_data.h"
#include "missions/runtime/scene_controller.h"
#include "missions/runtime/tests/mission_scene.h"
#include "ui/canvas_ui_final.h"
#include "ui/in_game_hud.h"

namespace {

using T = MissionObjetiveTypes;
using Journal = std::vector<std::string>;

class MissionHooksTest : public coverline::testing::ControllerTest {
 protected:
  MissionHooksTest() : ControllerTest(true) {}
  // The base set-up runs first because the lines after it need the HUD. One objective is loaded,
  // which is the objetives[0] that the tests mark as won or lost.
  void SetUp() override {
    ControllerTest::SetUp();
    hud->RecordObj = coverline::testing::HudChild(hud->gameObject(), "RecordObj", false);
    config = LoadObjectives("mission_h", {{T::ENEMIES_KILLED, 0}});
  }

  // Every hook set, each writing its name into the journal; the video lasts a second.
  void SetEveryHook(bool recorder, bool videoReady, bool countdownAllows) {
    IMission::Hooks& h = IMission::hooks();
    // The comma operator runs Note first and then returns the flag, so the question is written
    // down whatever the answer is.
    h.hasRecorder = [this, recorder] { return Note("hasRecorder"), recorder; };
    h.discardRecording = [this] { Note("discardRecording"); };
    h.startRecording = [this] { Note("startRecording"); };
    h.giveRecorderTo = [this](CanvasUIFinal& screen) { Note("giveRecorderTo " + screen.name()); };
    h.hasInterstitialVideo = [this, videoReady] {
      return Note("hasInterstitialVideo"), videoReady;
    };
    h.canShowInterstitialVideo = [this, countdownAllows] {
      return Note("canShowInterstitialVideo"), countdownAllows;
    };
    h.decrementInterstitialCounter = [this] { Note("decrementInterstitialCounter"); };
    h.markNativePopupOnForeground = [this] { Note("markNativePopupOnForeground"); };
    // A coroutine that waits a second between its two journal entries, so a test can see what
    // happens while the video runs. The hook must stay set until the video ends: after the wait
    // the coroutine still reads its captured pointer through the stored lambda.
    h.showInterstitialVideo = [this]() -> engine::Routine<int> {
      Note("video starts");
      co_await engine::WaitSeconds(1);
      Note("video ends");
      co_return 0;
    };
    h.checkAchievements = [this] { Note("checkAchievements"); };
  }
  // Ends the mission won and runs the end sequence to its result.
  void EndWon() {
    controller->objetives[0]->setAccomplished(true);
    controller->MuertoEnMission();
    RunFor(1);
  }
  void Note(const std::string& what) { journal.push_back(what); }
  bool Badge() const { return hud->RecordObj->activeSelf(); }

  // Tests change its flags after loading, and the end of the mission is expected to follow the
  // changed values.
  std::shared_ptr<MissionConfigData> config;
  // The calls in the order they were made; comparing the whole list also shows that no other hook
  // was called.
  Journal journal;
};

TEST_F(MissionHooksTest, UnsetHooksRecordNothingOfferNoVideoAndStillShowTheResult) {
  // Country and recording request are both set in favour of a video and a recording, so nothing
  // but the unset hooks can hold them back.
  Centinelas::setLowTierCountry(true);
  MissionTempData::RecordGame = true;
  controller->Start_Mission();
  EXPECT_FALSE(Badge()) << "no recorder: no badge";
  EndWon();
  ASSERT_NE(controller->uifinal.get(), nullptr);
  EXPECT_TRUE(controller->uifinal->gameObject()->activeInHierarchy());
  EXPECT_TRUE(LogContains("FinalMission LAst CheckObjetives!!!"));
}

struct RecordingCase {
  const char* name;
  bool recorder;
  bool recordGame;
  // The complete list of calls expected at the start, in order.
  Journal calls;
  bool badge;
};

class MissionRecordingTest : public MissionHooksTest,
                             public ::testing::WithParamInterface<RecordingCase> {};

// An old recording is discarded before a new one begins, and without a recorder the first question
// is also the last call. The badge starts out shown, so the rows that expect it hidden prove that
// the start hides it.
TEST_P(MissionRecordingTest, TheStartDiscardsAnyRecordingAndStartsOneWhenAsked) {
  const RecordingCase& c = GetParam();
  SetEveryHook(c.recorder, false, false);
  MissionTempData::RecordGame = c.recordGame;
  hud->RecordObj->SetActive(true);  // left shown by an earlier play
  controller->Start_Mission();
  EXPECT_EQ(journal, c.calls);
  EXPECT_EQ(Badge(), c.badge);
}

INSTANTIATE_TEST_SUITE_P(
    Recording, MissionRecordingTest,
    ::testing::Values(
        RecordingCase{"NoRecorder", false, true, {"hasRecorder"}, false},
        RecordingCase{"NotAsked", true, false, {"hasRecorder", "discardRecording"}, false},
        RecordingCase{
            "Asked", true, true, {"hasRecorder", "discardRecording", "startRecording"}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The video runs up to its first wait before the countdown steps, which is why "video starts"
// stands before the decrement. The screen is then opened without waiting for the video, and the
// recorder is handed over without asking hasRecorder.
TEST_F(MissionHooksTest, TheEndOffersTheVideoBeforeTheScreenAndChecksTheAchievementsLast) {
  Centinelas::setLowTierCountry(true);
  SetEveryHook(true, true, true);
  EndWon();
  // The video is running on the controller while the screen opens.
  EXPECT_EQ(journal,
            (Journal{"hasInterstitialVideo", "canShowInterstitialVideo",
                     "markNativePopupOnForeground", "video starts", "decrementInterstitialCounter",
                     "giveRecorderTo CanvasUIFinal(Clone)", "checkAchievements"}));
  // The video started during EndWon and lasts a second, so 1.1 s more takes it past its end
  // whatever moment it began.
  RunFor(1.1);
  EXPECT_EQ(journal.back(), "video ends");
  EXPECT_TRUE(controller->uifinal->gameObject()->activeInHierarchy());
}

// Three answers follow from the five inputs. The handler is asked in a low-tier country when the
// mission is neither secondary nor a tournament. The countdown steps when it was asked and a video
// is ready. The video is shown when, besides that, the countdown allows it.
struct AdCase {
  const char* name;
  bool lowTier;
  bool videoReady;
  bool countdownAllows;
  bool secondary;
  bool tournament;
  bool asked;      // the ad handler is asked at all
  bool shown;      // the video plays
  bool countdown;  // the countdown steps
};

class MissionInterstitialTest : public MissionHooksTest,
                                public ::testing::WithParamInterface<AdCase> {};

TEST_P(MissionInterstitialTest, TheVideoIsOfferedByCountryReadinessCountdownAndMissionKind) {
  const AdCase& c = GetParam();
  Centinelas::setLowTierCountry(c.lowTier);
  config->IsSecondaryMission = c.secondary;
  config->IsMissionTournament = c.tournament;
  SetEveryHook(false, c.videoReady, c.countdownAllows);
  EndWon();
  // Lets a video that was started reach its end, as "video ends" is one of the entries looked for.
  RunFor(1.1);
  auto has = [&](const char* call) {
    return std::find(journal.begin(), journal.end(), call) != journal.end();
  };
  EXPECT_EQ(has("hasInterstitialVideo"), c.asked);
  EXPECT_EQ(has("markNativePopupOnForeground"), c.shown);
  EXPECT_EQ(has("video ends"), c.shown);
  EXPECT_EQ(has("decrementInterstitialCounter"), c.countdown);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "checkAchievements"), 1)
      << "the achievements are checked at every result";
}

// CountdownNotDone and NoVideoReady both show nothing but differ in the countdown: a ready video
// that is held back still steps it, while a missing one leaves it as it was.
INSTANTIATE_TEST_SUITE_P(
    Interstitial, MissionInterstitialTest,
    ::testing::Values(
        AdCase{"Shown", true, true, true, false, false, true, true, true},
        AdCase{"CountdownNotDone", true, true, false, false, false, true, false, true},
        AdCase{"NoVideoReady", true, false, true, false, false, true, false, false},
        AdCase{"NotALowTierCountry", false, true, true, false, false, false, false, false},
        AdCase{"SecondaryMission", true, true, true, true, false, false, false, false},
        AdCase{"TournamentMission", true, true, true, false, true, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MissionHooksTest, TheSecondaryResultScreenGetsTheRecorder) {
  // Set before the end, because the kind of mission decides which result screen is created and so
  // which name the hook receives.
  config->IsSecondaryMission = true;
  SetEveryHook(true, false, false);
  EndWon();  // the fixtures hold the secondary screen
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "giveRecorderTo CanvasUIFinalAlt(Clone)"),
            1);
}

TEST_F(MissionHooksTest, TheEndStopsTheHelicoptersEngineSound) {
  auto* heli = engine::GameObject::Create("Helicopter")->AddComponent<HelicopterController>();
  auto* engineSound = heli->gameObject()->AddComponent<engine::AudioSource>();
  heli->myaudio = engineSound;
  controller->helicopterController = heli;
  engineSound->setClip(engine::AudioClip::Create("rotor", 44100, 1, 44100));
  // The clip is one second long and loops, so the sound cannot run out by itself.
  engineSound->loop = true;
  engineSound->Play();
  // Without this check the test would also pass for a sound that had never started.
  ASSERT_TRUE(engineSound->isPlaying());
  // No time is run after this call, so the stop must happen inside it and not in a later step of
  // the end sequence.
  controller->MuertoEnMission();
  EXPECT_FALSE(engineSound->isPlaying()) << "stopped in the end sequence's first step";
}

struct MovieCase {
  const char* name;
  const char* movie;
  bool won;
  bool tournament;
  bool result;
};

class FinalPostVideoTest : public MissionHooksTest,
                           public ::testing::WithParamInterface<MovieCase> {};

// Calls the step after the movie directly and runs no time, so the result screen and the
// achievements must be there when it returns. In the rows without a result neither may appear.
TEST_P(FinalPostVideoTest, TheEndOfTheFinishingMovieOpensTheResultOfAWonMission) {
  const MovieCase& c = GetParam();
  config->movie_finish = c.movie;
  config->IsMissionTournament = c.tournament;
  controller->objetives[0]->setAccomplished(c.won);
  SetEveryHook(false, false, false);
  controller->FinalPostVideo();
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "checkAchievements"), c.result ? 1 : 0);
  EXPECT_EQ(controller->uifinal.get() != nullptr, c.result);
}

// Every row after the first changes one input of it, the movie, the win or the mission kind, and
// each of these changes alone is enough to keep the result closed.
INSTANTIATE_TEST_SUITE_P(
    Movie, FinalPostVideoTest,
    ::testing::Values(MovieCase{"WonWithAMovie", "outro_chapter1", true, false, true},
                      MovieCase{"NoMovie", "", true, false, false},
                      MovieCase{"Lost", "outro_chapter1", false, false, false},
                      MovieCase{"Tournament", "outro_chapter1", true, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// What the reset leaves is what the parts above install after it (the store's video steps),
// never the hooks set before it.
TEST_F(MissionHooksTest, TheEngineResetDropsTheHooksSetBeforeIt) {
  SetEveryHook(true, true, true);
  engine::Runtime::Reset();
  // Fetched after the reset, so the checks look at the hooks in place now.
  const IMission::Hooks& h = IMission::hooks();
  // The game's own hooks are installed again after the reset; the test's are gone.
  journal.clear();
  // A hook may be unset after the reset, and calling an empty one would fail, so each is tested
  // first. One left from SetEveryHook would write its name into the journal, which has to stay
  // empty.
  if (h.hasRecorder) h.hasRecorder();
  if (h.discardRecording) h.discardRecording();
  if (h.startRecording) h.startRecording();
  if (h.checkAchievements) h.checkAchievements();
  if (h.hasInterstitialVideo) h.hasInterstitialVideo();
  if (h.canShowInterstitialVideo) h.canShowInterstitialVideo();
  if (h.decrementInterstitialCounter) h.decrementInterstitialCounter();
  if (h.markNativePopupOnForeground) h.markNativePopupOnForeground();
  EXPECT_TRUE(journal.empty());
}

}  // namespace
