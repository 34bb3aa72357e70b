// The developers' test scenes: the jump menu's operations and where they refuse to go, the
// reward-screen test's chapter keys and screen, the damage box, the batch of notifications and
// the quit button, each in its scene of content/scenes/dev/.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/centinelas.h"
#include "core/saved_data.h"
#include "devtools/dev/test_scenes.h"
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/application.h"
#include "engine/platform/device_clock.h"
#include "engine/registry/type_builder.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/event_system.h"
#include "meta/economy/canvas_ui_recompensa.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/runtime/mission.h"
#include "services/analytics/metricas.h"
#include "services/analytics/tests/recording_metrics.h"
#include "services/platform/notifications_utils.h"
#include "tests/support/engine_fixture.h"

// What the damage box's messages reach: the damage taken and the points hit.
class TestBoxTarget : public engine::Behaviour {
 public:
  float taken = 0;
  std::vector<engine::Vector3> points;
  void ApplyDamage(float damage) { taken += damage; }
  void PointHit(engine::Vector3 point) { points.push_back(point); }
  // Both methods are registered under the names that messages use, so that a message can find them
  // by name.
  static void describe(engine::TypeBuilder<TestBoxTarget>& t) {
    t.method("ApplyDamage", &TestBoxTarget::ApplyDamage)
        .method("PointHit", &TestBoxTarget::PointHit);
  }
};
ENGINE_TYPE(TestBoxTarget);

namespace {

using engine::GameObject;

class TestScenesTest : public coverline::testing::EngineTest {
 protected:
  // The base set-up runs first, then the saved data is loaded, so a test's SaveBool calls act on a
  // loaded store.
  void SetUp() override {
    EngineTest::SetUp();
    SavedData::LoadAllData();
  }
  static std::string ActiveScene() { return engine::SceneManager::GetActiveScene()->name(); }
};

// ---- the jump menu ----

TEST_F(TestScenesTest, EachJumpSetsItsMissionAndLoadsItsSceneOrStaysWhenTheMissionIsMissing) {
  // Each row pairs a jump with what it must leave behind. The number passed in ends the mission
  // id: mapa1_m1(7) gives mission_7 and mapa2_m(2) gives mission_tren_2, while mapa1 takes no
  // number and goes to mission_1. The lambdas capture nothing, which lets them convert to the
  // plain function pointer in `jump`.
  struct Case {
    const char* name;
    void (*jump)(testmenu&);
    const char* mission;
    const char* scene;  // the scene field the jump takes
    bool exists;        // whether the content has the mission
  } cases[] = {
      {"mapa1", [](testmenu& m) { m.mapa1(); }, "mission_1", "chapter1", true},
      {"mapa1_m1", [](testmenu& m) { m.mapa1_m1(7); }, "mission_7", "chapter1", true},
      {"mapa2_m", [](testmenu& m) { m.mapa2_m(2); }, "mission_tren_2", "chapter2", false},
      {"mapaDESIERTO_m", [](testmenu& m) { m.mapaDESIERTO_m(3); }, "mission_desert_3", "chapter3",
       false},
      {"mapa2LABORAROIO", [](testmenu& m) { m.mapa2LABORAROIO(1); }, "mission_lab_1", "chapter4",
       false},
      {"mapaBARCO", [](testmenu& m) { m.mapaBARCO(4); }, "mission_carguero_4", "chapter5", false},
      {"mapaNIEVE", [](testmenu& m) { m.mapaNIEVE(5); }, "mission_nieve_5", "chapter5", false},
  };
  // The menu is built by hand here rather than loaded from its scene, so its scene fields must be
  // filled in before a jump can use them.
  auto* menu = GameObject::Create("Menu")->AddComponent<testmenu>();
  menu->mapa1Scene = "chapter1";
  menu->mapa2Scene = "chapter2";
  menu->desiertoScene = "chapter3";
  menu->laboratorioScene = "chapter4";
  menu->barcoScene = "chapter5";
  menu->nieveScene = "chapter5";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The mission id and the log are shared by all the rows. Without the reset, mission_7 from the
    // second row would still be in mission_load when the third row expects it empty, and the
    // second row's "Loading scene" line would fail the third row's check.
    Centinelas::mission_load.clear();
    ClearLog();
    c.jump(*menu);
    if (c.exists) {
      EXPECT_EQ(Centinelas::mission_load, c.mission);
      EXPECT_TRUE(LogContains(std::string("Loading scene: ") + c.scene));
    } else {
      EXPECT_EQ(Centinelas::mission_load, "");
      EXPECT_TRUE(LogContains(std::string("no mission '") + c.mission + "': staying on the menu",
                              engine::LogLevel::Warning));
      EXPECT_FALSE(LogContains("Loading scene"));
    }
  }
}

TEST_F(TestScenesTest, AJumpFromTheMenuSceneStartsTheMissionInItsChapter) {
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("dev/test_menu"));
  Step();
  ASSERT_TRUE(engine::EventSystem::Click("TestMenu/Mission3"));
  // Set by the click itself: no frame has run since.
  EXPECT_EQ(Centinelas::mission_load, "mission_3");
  // The mission's data arrives some frames after the jump, so the loop steps until it is there.
  // The limit of 600 steps turns a load that never finishes into a failed assertion below instead
  // of an endless loop.
  for (int i = 0; i < 600 && !MLoadMission::missionconfigData; ++i) Step();
  ASSERT_NE(IMission::Current(), nullptr);
  EXPECT_EQ(ActiveScene(), "chapter1");
  ASSERT_TRUE(MLoadMission::missionconfigData);
  EXPECT_EQ(MLoadMission::missionconfigData->missionstring, "mission_3");
}

TEST_F(TestScenesTest, AJumpToASceneTheBuildLacksOrToAMissingMissionStaysOnTheMenu) {
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("dev/test_menu"));
  Step();
  auto* menu = GameObject::Find("TestMenu")->GetComponent<testmenu>();
  menu->mapa1Scene = "scene01";  // the name the menu was first written for
  // mission_1 exists, as the table in the first test shows, so it is the scene check alone that
  // refuses this jump.
  menu->mapa1();
  EXPECT_TRUE(LogContains("no scene 'scene01' in this build for 'mission_1': staying on the menu",
                          engine::LogLevel::Warning));
  ASSERT_TRUE(engine::EventSystem::Click("TestMenu/Train1"));  // no such mission here
  // A few frames give a wrongly requested scene load time to take effect before the active scene
  // is checked.
  Step(3);
  EXPECT_EQ(ActiveScene(), "dev/test_menu");
  EXPECT_EQ(Centinelas::mission_load, "");
}

TEST_F(TestScenesTest, TheQuitButtonQuitsTheApplication) {
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("dev/test_menu"));
  Step();
  ASSERT_TRUE(engine::EventSystem::Click("TestMenu/Quit"));
  EXPECT_TRUE(engine::Application::isQuitting());
  EXPECT_TRUE(engine::Runtime::quitRequested());
}

// ---- the reward-screen test ----

TEST_F(TestScenesTest, TheCardsTestUnlocksChaptersUpToTheLastRemovesTheRestAndOpensOneScreen) {
  // Chapters 5 and 19 lie above the last chapter to unlock but inside the range, so the button has
  // to remove their keys; 19 is the highest one the loop below covers.
  SavedData::SaveBool("chapter5_unlock", true);
  SavedData::SaveBool("chapter19_unlock", true);
  SavedData::SaveBool("chapter20_unlock", true);  // beyond the twenty: left alone
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("dev/test_cards"));
  Step();
  ASSERT_TRUE(engine::EventSystem::Click("TestCards/CreateCards"));

  for (int i = 0; i < TestCards::kChapters; ++i) {
    const std::string key = "chapter" + std::to_string(i) + "_unlock";
    // The last chapter to unlock is 2 here, so keys 0 to 2 must read true. For 3 to 19 HasData is
    // asked instead of LoadBool: a key stored as false would also load as false, and the test
    // demands that the key be gone.
    if (i <= 2)
      EXPECT_TRUE(SavedData::LoadBool(key)) << key;
    else
      EXPECT_FALSE(SavedData::HasData(key)) << key;
  }
  EXPECT_TRUE(SavedData::HasData("chapter20_unlock"));
  // The file holds them: a fresh read of the store finds the same.
  SavedData::CleanPlayersData();
  EXPECT_TRUE(SavedData::LoadBool("chapter2_unlock"));
  EXPECT_FALSE(SavedData::HasData("chapter3_unlock"));

  ASSERT_EQ(CanvasUIRecompensa::stacked().size(), 1u);
  const CanvasUIRecompensa* screen = CanvasUIRecompensa::stacked().front().get();
  EXPECT_EQ(screen->Mission, "mission_1");
  EXPECT_EQ(screen->totalstars, TestCards::kStars);
  EXPECT_TRUE(screen->iscompleted);
  EXPECT_TRUE(screen->MissionRewards);

  // The screen covers the button now: the second call comes straight.
  GameObject::Find("TestCards")->GetComponent<TestCards>()->createCards();
  EXPECT_EQ(CanvasUIRecompensa::stacked().size(), 1u) << "no second screen over the first";
}

TEST_F(TestScenesTest, TheCardsTestWithAMissionThatDoesNotReadChangesNothing) {
  // Stored beforehand as a witness: with lastchapterid at 2, a run that went ahead would delete
  // this key and create chapter0_unlock. Both are checked below.
  SavedData::SaveBool("chapter5_unlock", true);
  auto* cards = GameObject::Create("Cards")->AddComponent<TestCards>();
  cards->mission_toLoad = "mission_none";
  cards->lastchapterid = 2;
  cards->createCards();
  EXPECT_TRUE(LogContains("[TestCards] the mission 'mission_none' did not read: nothing changed",
                          engine::LogLevel::Warning));
  EXPECT_FALSE(SavedData::HasData("chapter0_unlock"));
  EXPECT_TRUE(SavedData::LoadBool("chapter5_unlock"));
  Step();
  EXPECT_TRUE(CanvasUIRecompensa::stacked().empty());
}

// ---- the damage box ----

TEST_F(TestScenesTest, TheBoxDamagesWhatItTouchesAtEachContactAndIsDestroyed) {
  GameObject* floor = GameObject::Create("Floor");
  // The floor is 0.2 thick and centred at -0.1, which puts its top face at y = 0. The box, 0.5
  // high and centred at 1, has its underside at 0.75 and falls that distance before it touches.
  floor->transform()->setPosition({0, -0.1f, 0});
  floor->AddComponent<engine::BoxCollider>()->setSize({10, 0.2f, 10});
  auto* target = floor->AddComponent<TestBoxTarget>();
  GameObject* box = GameObject::Create("Box");
  box->transform()->setPosition({0, 1, 0});
  box->AddComponent<engine::BoxCollider>()->setSize({0.5f, 0.5f, 0.5f});
  box->AddComponent<engine::Rigidbody>();
  box->AddComponent<TestBox2>()->damage = 25;

  for (int i = 0; i < 300 && GameObject::Find("Box"); ++i) Step();
  EXPECT_EQ(GameObject::Find("Box"), nullptr) << "destroyed on touching";
  // Without a point the two checks below would pass on nothing: zero damage equals 25 times zero,
  // and the loop over the points would not run.
  ASSERT_FALSE(target->points.empty());
  // One hit of 25 goes with each point: four contact points, for instance, must add up to 100.
  EXPECT_FLOAT_EQ(target->taken, 25.0f * static_cast<float>(target->points.size()));
  for (const engine::Vector3& p : target->points) EXPECT_NEAR(p.y, 0, 0.05f);
}

TEST_F(TestScenesTest, InItsSceneTheBoxFallsOnACrateWithoutAReceiverAndIsDestroyed) {
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("dev/test_box"));
  for (int i = 0; i < 300 && GameObject::Find("DamageBox"); ++i) Step();
  EXPECT_EQ(GameObject::Find("DamageBox"), nullptr);
  EXPECT_NE(GameObject::Find("Crate"), nullptr);
  // Nothing on the crate takes the damage message, and that must not be logged as an error.
  EXPECT_FALSE(LogContains("ApplyDamage", engine::LogLevel::Error));
}

// ---- the notifications ----

TEST_F(TestScenesTest, AHundredGenericNotificationsAreScheduledFiveSecondsApartFromNowAndOn) {
  auto metrics = std::make_shared<coverline::testing::RecordingMetrics>();
  Metricas::AddMetricsSystem(metrics);
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("dev/test_notifications"));
  EXPECT_TRUE(NotificationsUtils::IsInitialised()) << "made, it initialises the entry point";
  auto* test = GameObject::Find("NotificationsTests")->GetComponent<NotificationsTests>();

  const engine::DateTime now(2026, 5, 1, 12, 0, 0, engine::DateTimeKind::Local);
  const std::vector<PlannedNotification> planned = test->Planned(now);
  ASSERT_EQ(planned.size(), 100u);
  // The first, second and last entries stand for the batch. Entry i is due i + 5 seconds after
  // `now`: entry 0 at 12:00:05, entry 1 at 12:00:06 and entry 99, 104 seconds on, at 12:01:44.
  for (size_t i : {size_t{0}, size_t{1}, size_t{99}}) {
    EXPECT_EQ(planned[i].type, NotificationType::GENERIC);
    EXPECT_EQ(planned[i].text, "notification: " + std::to_string(i));
    EXPECT_EQ(planned[i].time, now.AddSeconds(static_cast<double>(i) + 5));
  }

  ASSERT_TRUE(engine::EventSystem::Click("NotificationsTests/SendNotifications"));
  ASSERT_EQ(metrics->events.size(), 100u);
  for (const auto& e : metrics->events) {
    EXPECT_EQ(e.name, "PostNotificationSent");
    EXPECT_EQ(std::get<int>(*e.Find("n_type")), static_cast<int>(NotificationType::GENERIC));
  }
}

TEST_F(TestScenesTest, EachChangeOfFocusIsLoggedAndItsReturnClearsTheNotifications) {
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("dev/test_notifications"));
  Step();
  // Drops what loading and the first frame logged, so the lines found below can come only from the
  // two focus changes.
  ClearLog();
  engine::Application::InjectFocus(false);
  EXPECT_TRUE(LogContains("[NotificationsTests] focus lost"));
  // Checked before the focus returns: the log is not cleared in between, so this absence is what
  // ties the later "Clearing notifications" line to the return.
  EXPECT_FALSE(LogContains("Clearing notifications"));
  engine::Application::InjectFocus(true);
  EXPECT_TRUE(LogContains("[NotificationsTests] focus back"));
  EXPECT_TRUE(LogContains("Clearing notifications"));
}

}  // namespace
