// A tournament duel from end to end through the engine's frames, against a loopback time host:
// the tournament screen, the opponent panel, the duel mission played by the auto-play bot, its
// reward screen "recompensa" and back on the tournament screen with the duel booked.

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "core/centinelas.h"
#include "core/internet_reachability.h"
#include "core/saved_data.h"
#include "devtools/main_job.h"
#include "engine/core/game_object.h"
#include "engine/platform/application.h"
#include "engine/platform/device_clock.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "meta/tournaments/canvas_ui_recompensa_tournament.h"
#include "meta/tournaments/player_data.h"
#include "meta/tournaments/select_opponent_controller.h"
#include "meta/tournaments/tournament_mission_temp_data.h"
#include "meta/tournaments/ui_tournament_controller.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/raw_http_server.h"

namespace {

class DuelRoadTest : public coverline::testing::EngineTest {
 protected:
  // Steps frames, giving the time host a moment each, until `done` or `seconds` of game time.
  bool StepUntil(const std::function<bool()>& done, double seconds) {
    // The limit counts game time, cut to whole frames: 10 seconds at a frameTime() of 0.25 gives
    // at most 40 steps. `done` is asked before each step, so a condition that already holds costs
    // no frame.
    for (int i = 0; i < static_cast<int>(seconds / frameTime()) && !done(); ++i) {
      Step();
      // Frames run without waiting for the wall clock, so without this real pause the whole limit
      // could pass before the loopback host has answered.
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    // Asked again after the loop, so a condition met by the very last step still counts; `done`
    // must therefore bear repeated calls.
    return done();
  }
  static bool ActiveSceneIs(const std::string& name) {
    const engine::Scene* active = engine::SceneManager::GetActiveScene();
    return active && active->name() == name;
  }
};

TEST_F(DuelRoadTest, APickedOpponentIsFoughtAndTheDuelIsBookedBackOnTheTournamentScreen) {
  // The weekly tournament runs (Monday 4 to Sunday 10 March 2019); the device agrees.
  engine::DeviceClock::SetUtcNow(engine::DateTime(2019, 3, 6, 12, 0, 0, engine::DateTimeKind::Utc));
  // The Date header names the same instant as the device clock set above, and the length 6 matches
  // the body "GIF89a".
  coverline::testing::RawHttpServer server(
      "HTTP/1.1 200 OK\r\nDate: Wed, 06 Mar 2019 12:00:00 GMT\r\nContent-Type: image/gif\r\n"
      "Content-Length: 6\r\nConnection: close\r\n\r\nGIF89a");
  engine::Application::setInternetReachability(
      engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  // Set before the tournament scene loads, so that its time request goes to the loopback host.
  InternetReachability::setTimeUrl(server.url("/pixel.png"));

  engine::SceneManager::LoadScene(UITournamentController::kSceneName);
  Step(2);
  UITournamentController* screen = engine::FindObjectOfType<UITournamentController>();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(StepUntil([&] { return screen->InTournament() && !screen->connecting; }, 10));
  screen->SelectOpponent();
  Step(2);
  SelectOpponentController* panel = screen->oponentController.get();
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(panel->opponent_selected_id, 1) << "the medium opponent is picked at the start";
  const int tickets = Centinelas::player_tickets();
  ASSERT_GE(tickets, 1);
  // Copied while the panel is at hand, since the wait below still compares with it once the duel
  // scene has replaced this one.
  const std::string duelScene = panel->sm.scene;
  panel->StartPlay();
  EXPECT_EQ(Centinelas::player_tickets(), tickets - 1);
  ASSERT_TRUE(StepUntil([&] { return ActiveSceneIs(duelScene); }, 5));
  AddPlayerBot();

  // Pointer to const, which is why closing the screen below looks the object up again.
  const CanvasUIRecompensaTournament* reward = nullptr;
  ASSERT_TRUE(StepUntil(
      [&] {
        reward = BookedDuelRewardScreen();
        return reward != nullptr;
      },
      240));
  EXPECT_EQ(reward->gameObject()->name(), CanvasUIRecompensaTournament::kObjectName);
  // Kept for both checks, before and after the return. The default of -1 tells a missing key from
  // a duel booked with 0 crowns.
  const int crowns = TournamentMissionTempData::Crowns;
  EXPECT_EQ(SavedData::LoadInt(UITournamentController::kCrownsKey, -1), crowns);
  EXPECT_EQ(SavedData::LoadInt(PlayerDataHelper::kTries, 0), 1);

  engine::FindObjectOfType<CanvasUIRecompensaTournament>()->CloseRecompensaUI();
  ASSERT_TRUE(StepUntil([] { return ActiveSceneIs(UITournamentController::kSceneName); }, 5));
  // The old pointer belongs to the screen left for the duel; the new screen is looked up on each
  // poll.
  screen = nullptr;
  ASSERT_TRUE(StepUntil(
      [&] {
        screen = engine::FindObjectOfType<UITournamentController>();
        return screen && screen->InTournament() && !screen->connecting;
      },
      10));
  // Read again once the reloaded screen has connected: its start must neither reset the crowns nor
  // count the duel twice.
  EXPECT_EQ(SavedData::LoadInt(UITournamentController::kCrownsKey, -1), crowns);
  EXPECT_EQ(SavedData::LoadInt(PlayerDataHelper::kTries, 0), 1);
}

}  // namespace
