// A first start with and without the internet clock (a time host on loopback): online, the
// install date is the host's date and the tournament calendar is drawn from it; offline, the
// calendar and the player's tournament data are cleared and the install date is the device's.

#include <chrono>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <httplib.h>

#include "app/app_exit_manager.h"
#include "app/startup/intro_script.h"
#include "core/centinelas.h"
#include "core/internet_reachability.h"
#include "core/saved_data.h"
#include "core/storage_utils.h"
#include "engine/core/game_object.h"
#include "engine/platform/application.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "meta/tournaments/data_tournament.h"
#include "meta/tournaments/tournament_utils.h"
#include "tests/support/engine_fixture.h"
#include "ui/dialogs/error_ui.h"

namespace {

// Sun, 06 Nov 1994 08:49:37 GMT in seconds since 1970.
constexpr int64_t kServerSeconds = 784111777;

class IntroClockTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    server_.Get("/pixel.png", [](const httplib::Request&, httplib::Response& res) {
      res.set_header("Date", "Sun, 06 Nov 1994 08:49:37 GMT");
      res.set_content("GIF89a", "image/gif");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port_, 0);
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    for (int i = 0; i < 5000 && !server_.is_running(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  void TearDown() override {
    EngineTest::TearDown();
    if (thread_.joinable()) {
      server_.stop();
      thread_.join();
    }
  }
  // Runs "intro" to its scene change, closing its dialogs; real time passes for the clock's
  // request.
  std::string RunIntro() {
    engine::SceneManager::LoadScene(introScript::kScene);
    for (int i = 0; i < 3000; ++i) {
      Step();
      if (i % 10 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      if (AppExitManager* m = AppExitManager::Instance())
        if (ErrorUI* e = m->Error(); e && e->gameObject()->activeSelf()) e->Close();
      const engine::Scene* active = engine::SceneManager::GetActiveScene();
      if (active && active->name() != introScript::kScene) return active->name();
    }
    return "";
  }
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
};

TEST_F(IntroClockTest, AFirstStartTakesItsInstallDateAndCalendarFromTheInternetClock) {
  const auto list = DataTournaments::Load();
  ASSERT_TRUE(list && !list->list_tournaments.empty());
  const int first = list->list_tournaments.front().id;
  for (const bool online : {true, false}) {
    SCOPED_TRACE(online ? "online" : "offline");
    SavedData::CleanPlayersData();
    StorageUtils::DeleteLocal(SavedData::kFileName);
    StorageUtils::DeleteLocal(SavedData::kBackupFileName);
    engine::Application::setInternetReachability(
        online ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
               : engine::NetworkReachability::NotReachable);
    InternetReachability::setTimeUrl("http://127.0.0.1:" + std::to_string(port_) + "/pixel.png");
    StorageUtils::WriteAllTextLocal("tournament.json", "{}");
    ASSERT_EQ(RunIntro(), "BenchMark");
    const int64_t installed = SavedData::LoadLong("install_date");
    if (online) {
      EXPECT_EQ(installed, kServerSeconds);
      EXPECT_TRUE(SavedData::HasData(TournamentUtils::StartKey(first)));
      EXPECT_TRUE(StorageUtils::ExistsLocal("tournament.json"));
    } else {
      EXPECT_NEAR(static_cast<double>(installed), static_cast<double>(Centinelas::datetime_now()),
                  5);
      EXPECT_FALSE(SavedData::HasData(TournamentUtils::StartKey(first)));
      EXPECT_FALSE(StorageUtils::ExistsLocal("tournament.json")) << "deleted offline";
    }
  }
}

}  // namespace
