// The soldiers' test level: it loads without errors, with its sun, its path points under
// "CoberturasEnemies" and its soldiers waiting in the inactive pool; a wave refresh of the
// mission controller activates them after their delays and they walk their paths; the alarm
// the mission controller relays reaches them one after the other.

#include <string>

#include <gtest/gtest.h>

#include "combat/enemies/enemy_controller.h"
#include "combat/player/player_control.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_manager.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/runtime/mission_temp_data.h"
#include "missions/runtime/scene_controller.h"
#include "tests/support/engine_fixture.h"

namespace {

// A soldier of the wave that counts the warnings the mission controller relays to it.
class ListeningSoldier : public EnemyController {
 public:
  void checkAvisoPlayerDetectedOtherEnemy(engine::Vector3, float) override { ++warnings; }
  int warnings = 0;
};

class SoldierLevelTest : public coverline::testing::EngineTest {
 protected:
  void TearDown() override {
    MLoadMission::missionconfigData.reset();
    EngineTest::TearDown();
  }
  void Load() {
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("test_level"));
    Step();
  }
  // A soldier of the level's pool, by name.
  static EnemyController* LevelSoldier(const std::string& name) {
    for (EnemyController* s : engine::FindObjectsOfType<EnemyController>(true))
      if (s->gameObject()->name() == name) return s;
    return nullptr;
  }
  static engine::Vector3 PointAt(const std::string& name) {
    return engine::GameObject::Find("CoberturasEnemies/" + name)->transform()->position();
  }
  // The level with a playing mission controller whose wave holds the level's three soldiers,
  // set up and refreshed (their activation delays start), and the player at PlayerStart.
  void PlayTheLevelsWave() {
    Load();
    MissionTempData::resetValues();
    mission_ = engine::GameObject::Create("SceneController")->AddComponent<SceneController>();
    Step();
    mission_->resetMissionData();
    playerGo_ = engine::GameObject::Create("Player");
    playerGo_->transform()->setPosition(
        engine::GameObject::Find("PlayerStart")->transform()->position());
    mission_->myplayercontrol = playerGo_->AddComponent<PlayerControl>();
    guard_ = LevelSoldier("act_guard");
    walker_ = LevelSoldier("act_walker");
    patroller_ = LevelSoldier("act_patroller");
    ASSERT_TRUE(guard_ && walker_ && patroller_);
    for (EnemyController* e : {guard_, walker_, patroller_}) {
      e->PreStart();
      e->myscenecontroller = mission_;
      mission_->map_enemies.emplace_back(e);
    }
    mission_->isplayingmision = true;
    mission_->UpdateEnemiesAndCoversFromOleada();
  }
  SceneController* mission_ = nullptr;
  engine::GameObject* playerGo_ = nullptr;
  EnemyController* guard_ = nullptr;
  EnemyController* walker_ = nullptr;
  EnemyController* patroller_ = nullptr;
};

TEST_F(SoldierLevelTest, LoadsWithItsPathsAndWaitingSoldiers) {
  Load();
  EXPECT_TRUE(LogLines(engine::LogLevel::Error).empty());
  EXPECT_NE(engine::GameObject::Find("refSun0"), nullptr);
  EXPECT_NE(engine::GameObject::Find("CoberturasEnemies/act_patrol_4"), nullptr);
  EnemyController* e = LevelSoldier("act_patroller");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->transform()->parent()->gameObject()->name(), "poolEnemies");
  ASSERT_EQ(e->InitialPath.size(), 5u);
  EXPECT_EQ(e->InitialPath[4]->gameObject()->name(), "act_patrol_4");
  EXPECT_TRUE(e->isloopingway);
  EXPECT_FALSE(e->gameObject()->activeInHierarchy());
}

TEST_F(SoldierLevelTest, AWaveRefreshActivatesTheSoldiersThatWalkAndOneSeesThePlayer) {
  ASSERT_NO_FATAL_FAILURE(PlayTheLevelsWave());
  SceneController* mission = mission_;
  engine::GameObject* playerGo = playerGo_;
  EnemyController* guard = guard_;
  EnemyController* walker = walker_;
  EnemyController* patroller = patroller_;
  auto* listener = engine::GameObject::Create("listener")->AddComponent<ListeningSoldier>();
  mission->map_enemies_OleadaActual.emplace_back(listener);
  const double start = engine::Time::time();
  auto until = [&](double t) {
    while (engine::Time::time() - start < t) Step();
  };

  // The guard has no delay of its own, the walker half a second, the patroller one second.
  until(0.35);
  EXPECT_TRUE(guard->isActivo);
  EXPECT_FALSE(walker->isActivo);
  EXPECT_FALSE(walker->gameObject()->activeInHierarchy());
  until(0.75);
  EXPECT_TRUE(walker->isActivo);
  EXPECT_TRUE(walker->gameObject()->activeInHierarchy());
  EXPECT_FALSE(patroller->isActivo);
  until(1.3);
  EXPECT_TRUE(patroller->isActivo);
  for (EnemyController* e : {guard, walker, patroller}) {
    EXPECT_EQ(e->objetivoPlayer.get(), playerGo->transform()) << e->gameObject()->name();
    EXPECT_EQ(e->transform()->parent(), nullptr) << e->gameObject()->name();
  }
  // The guard stands on its point; the walker sets off from its first one.
  EXPECT_EQ(guard->transform()->position(), PointAt("act_stand"));
  EXPECT_TRUE(walker->waypoints_bezier.size() > 1);
  EXPECT_GT(walker->actualtime, 0);

  // The walker reaches its last point and stops; the patroller ends its approach lap and
  // loops over the rest of its path.
  until(0.75 + walker->totaltime + 0.2);
  EXPECT_TRUE(walker->waypoints_bezier.empty());
  EXPECT_LT(engine::Vector3::Distance(walker->transform()->position(), PointAt("act_walk_2")),
            0.05f);
  until(1.3 + patroller->totaltime + 0.2);
  EXPECT_EQ(patroller->counterloopingWays, 1);
  EXPECT_EQ(patroller->InitialPath.size(), 3u);
  EXPECT_FALSE(patroller->waypoints_bezier.empty());
  EXPECT_FALSE(guard->isAware);
  EXPECT_EQ(listener->warnings, 0);

  // The player steps close behind the guard, out of the others' sight: the guard grows
  // suspicious, then fights and has the mission controller warn the wave (whose soldiers then
  // fight too), once.
  playerGo->transform()->setPosition({8.5f, 0.5f, 24.5f});
  until(1.3 + patroller->totaltime + 0.6);
  EXPECT_TRUE(guard->isAimingPlayer);
  EXPECT_EQ(listener->warnings, 1);
  // Every parameter the steps drive exists, and the animators ran from their activation on.
  EXPECT_EQ(CountLog("Animator on"), 0u);
  EXPECT_EQ(CountLog("anim rebind!"), 0u);
}

// The alarm relayed from a point in front of three soldiers of the wave, in a detected scene:
// the first fights at once, the second 0.025 s later, and the third, behind a wall, only grows
// suspicious.
TEST_F(SoldierLevelTest, TheRelayedAlarmReachesTheWaveInTurnAndAWallStopsIt) {
  ASSERT_NO_FATAL_FAILURE(PlayTheLevelsWave());
  SceneController* mission = mission_;
  EnemyController* guard = guard_;
  EnemyController* walker = walker_;
  EnemyController* patroller = patroller_;
  RunFor(1.5);
  // Each stands still at its own point, facing the player's side.
  const engine::Vector3 stands[] = {{0, 0, 20}, {3, 0, 20}, {-6, 0, 20}};
  int k = 0;
  for (EnemyController* e : {guard, walker, patroller}) {
    ASSERT_TRUE(e->isActivo) << e->gameObject()->name();
    e->waypoints_bezier.clear();
    e->isloopingway = false;
    e->Targetspeed = 0;
    e->transform()->setPosition(stands[k++]);
    e->transform()->setRotation(engine::Quaternion::Euler(0, 180, 0));
  }
  engine::GameObject* wall = engine::GameObject::Create("relay_wall");
  wall->transform()->setPosition({-3.5f, 1, 19.5f});
  wall->AddComponent<engine::BoxCollider>()->setSize({0.4f, 2, 4});
  Step();
  ASSERT_EQ(mission->map_enemies_OleadaActual.size(), 3u);
  mission->estadoescena = SceneController::EstadosEscena::detectado;

  mission->AvisarOtherEnemiesPlayerDetected({0, 0, 19});
  auto reached = [&](EnemyController* e) {
    return CountLog("checkAvisoPlayerDetectedOtherEnemy_step2:" + e->gameObject()->name()) > 0;
  };
  int guardAt = -1, walkerAt = -1;
  for (int frame = 0; frame < 30; ++frame) {
    Step();
    if (guardAt < 0 && reached(guard)) guardAt = frame;
    if (walkerAt < 0 && reached(walker)) walkerAt = frame;
  }
  EXPECT_EQ(guardAt, 0) << "no delay for the first";
  EXPECT_GT(walkerAt, guardAt) << "0.025 s later for the second";
  EXPECT_LE(walkerAt, guardAt + 2);
  EXPECT_FALSE(reached(patroller)) << "the wall stops the warning";
  EXPECT_TRUE(patroller->isAware) << "only suspicious";
  EXPECT_TRUE(guard->isAimingPlayer);
  EXPECT_TRUE(walker->isAimingPlayer);
  EXPECT_EQ(mission->estadoescena, SceneController::EstadosEscena::detectado);
}

}  // namespace
