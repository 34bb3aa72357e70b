/*
 * Gives developers' scenes small operations that drive the real mission, save, reward and
 * notification code. The testmenu buttons build a mission name and pass it to Jump, which checks
 * mission and scene before it touches Centinelas. TestCards reads a mission, rewrites the chapter
 * unlocks, saves them and then opens the reward screen from the mission just read. TestBox2 and
 * NotificationsTests also react to engine events, a collision and a change of focus. The describe
 * functions name the fields and operations that the engine is told about.
 */
#include "devtools/dev/test_scenes.h"

#include "core/centinelas.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/log/debug.h"
#include "engine/physics/physics.h"
#include "engine/platform/application.h"
#include "engine/platform/device_clock.h"
#include "engine/registry/type_builder.h"
#include "engine/scene/scene_manager.h"
#include "meta/economy/canvas_ui_recompensa.h"
#include "meta/economy/reward_screen_factory.h"
#include "missions/definitions/m_load_mission.h"
#include "services/platform/notifications_utils.h"

// ---- testmenu ----

bool testmenu::Jump(const std::string& mission, const std::string& scene) {
  // Both checks come before any change, so a refused jump leaves the mission chosen earlier in
  // place.
  if (MLoadMission::FindMissionDocument(mission).empty()) {
    engine::Debug::LogWarning("[testmenu] no mission '" + mission + "': staying on the menu");
    return false;
  }
  // A negative build index means that the build does not list the scene.
  if (engine::SceneManager::GetBuildIndexByName(scene) < 0) {
    engine::Debug::LogWarning("[testmenu] no scene '" + scene + "' in this build for '" + mission +
                              "': staying on the menu");
    return false;
  }
  // Set before the load is asked for, so the mission is already chosen when the scene change
  // begins.
  Centinelas::mission_load = mission;
  Centinelas::LoadScene(scene, false);
  return true;
}

// Leads to the same jump as mapa1_m1(1). The result of Jump is dropped here and in the operations
// below, as a refusal has already been logged.
void testmenu::mapa1() {
  Jump("mission_1", mapa1Scene);
}
void testmenu::mapa1_m1(int n) {
  Jump("mission_" + std::to_string(n), mapa1Scene);
}
// The number is not range-checked here: 3 gives "mission_tren_3", and a number without a document
// is turned away by Jump.
void testmenu::mapa2_m(int n) {
  Jump("mission_tren_" + std::to_string(n), mapa2Scene);
}
void testmenu::mapaDESIERTO_m(int n) {
  Jump("mission_desert_" + std::to_string(n), desiertoScene);
}
void testmenu::mapa2LABORAROIO(int n) {
  Jump("mission_lab_" + std::to_string(n), laboratorioScene);
}
void testmenu::mapaBARCO(int n) {
  Jump("mission_carguero_" + std::to_string(n), barcoScene);
}
void testmenu::mapaNIEVE(int n) {
  Jump("mission_nieve_" + std::to_string(n), nieveScene);
}

// Jump is left out, so it can be reached from code but not by its name through this description.
// The names are string literals: renaming a member does not change them.
void testmenu::describe(engine::TypeBuilder<testmenu>& t) {
  t.field("mapa1Scene", &testmenu::mapa1Scene)
      .field("mapa2Scene", &testmenu::mapa2Scene)
      .field("desiertoScene", &testmenu::desiertoScene)
      .field("laboratorioScene", &testmenu::laboratorioScene)
      .field("barcoScene", &testmenu::barcoScene)
      .field("nieveScene", &testmenu::nieveScene)
      .method("mapa1", &testmenu::mapa1)
      .method("mapa1_m1", &testmenu::mapa1_m1)
      .method("mapa2_m", &testmenu::mapa2_m)
      .method("mapaDESIERTO_m", &testmenu::mapaDESIERTO_m)
      .method("mapa2LABORAROIO", &testmenu::mapa2LABORAROIO)
      .method("mapaBARCO", &testmenu::mapaBARCO)
      .method("mapaNIEVE", &testmenu::mapaNIEVE);
}
ENGINE_TYPE(testmenu);

// ---- TestCards ----

void TestCards::createCards() {
  // The reader logs why a mission does not read; the reward screen would show the mission read
  // before it, so nothing else changes.
  if (!MLoadMission::carga_mission(mission_toLoad, 0)) {
    // Returning here also protects the use of missionconfigData at the end, which relies on a
    // successful read.
    engine::Debug::LogWarning("[TestCards] the mission '" + mission_toLoad +
                              "' did not read: nothing changed");
    return;
  }
  // With lastchapterid 2, chapters 0 to 2 are saved as unlocked and the keys of 3 to 19 removed. A
  // negative id removes all 20; 19 or more unlocks all 20.
  for (int i = 0; i < kChapters; ++i) {
    const std::string key = "chapter" + std::to_string(i) + "_unlock";
    if (i <= lastchapterid)
      SavedData::SaveBool(key, true);
    else if (SavedData::HasData(key))
      SavedData::RemoveData(key);
  }
  // Saved before the screen check, so the new unlocks are kept even when a reward screen is
  // already open.
  SavedData::saveAllDataLocal();
  if (!CanvasUIRecompensa::stacked().empty()) return;
  // The factory may return null; then the unlocks stand and no screen opens.
  if (CanvasUIRecompensa* screen = CreateRewardScreen("TestCards")) {
    screen->Mission = mission_toLoad;
    screen->CreateSorterCardsFromMission(kStars, true,
                                         MLoadMission::missionconfigData->capitulo_id);
  }
}

void TestCards::describe(engine::TypeBuilder<TestCards>& t) {
  t.field("mission_toLoad", &TestCards::mission_toLoad)
      .field("lastchapterid", &TestCards::lastchapterid)
      .method("createCards", &TestCards::createCards);
}
ENGINE_TYPE(TestCards);

// ---- TestBox2 ----

void TestBox2::OnCollisionEnter(const engine::Collision& collision) {
  if (engine::GameObject* touched = collision.gameObject) {
    // Damage is sent per contact, not per collision: a damage of 10 with four contacts sends 40 in
    // total. For each contact the damage goes out before the point.
    for (const engine::ContactPoint& contact : collision.contacts) {
      touched->SendMessage("ApplyDamage", damage);
      touched->SendMessage("PointHit", contact.point);
    }
  }
  // Outside the test above, so the box goes even when the collision names no object. The whole
  // game object is destroyed, not just this component.
  engine::Destroy(gameObject());
}

void TestBox2::describe(engine::TypeBuilder<TestBox2>& t) {
  t.field("damage", &TestBox2::damage);
}
ENGINE_TYPE(TestBox2);

// ---- NotificationsTests ----

void NotificationsTests::Awake() {
  NotificationsUtils::Init();
}

void NotificationsTests::OnApplicationFocus(bool hasFocus) {
  engine::Debug::Log(std::string("[NotificationsTests] focus ") + (hasFocus ? "back" : "lost"));
  // Losing focus clears nothing, so notifications scheduled before leaving are not removed by this
  // handler on the way out.
  if (hasFocus) NotificationsUtils::ClearNotifications();
}

std::vector<PlannedNotification> NotificationsTests::Planned(engine::DateTime now) const {
  std::vector<PlannedNotification> planned;
  // The first is due after 5 seconds and the last of 100 after 104. A count of zero or less gives
  // an empty list.
  for (int i = 0; i < NUM_NOTIFICATIONS; ++i)
    planned.push_back({NotificationType::GENERIC, "notification: " + std::to_string(i),
                       now.AddSeconds(i + 5), ""});
  return planned;
}

void NotificationsTests::SendNotifications() {
  // The clock is read once for the whole batch, which keeps the due times exactly one second
  // apart.
  const std::vector<PlannedNotification> planned = Planned(engine::DeviceClock::Now());
  for (size_t i = 0; i < planned.size(); ++i) {
    const PlannedNotification& n = planned[i];
    // The position in the list serves as the id, so a second press sends the same ids again,
    // starting from 0.
    NotificationsUtils::AddScheduledLocalNotification(static_cast<int>(i), n.type, n.text, n.time,
                                                      false, "", 0);
  }
}

void NotificationsTests::describe(engine::TypeBuilder<NotificationsTests>& t) {
  t.field("NUM_NOTIFICATIONS", &NotificationsTests::NUM_NOTIFICATIONS)
      .method("SendNotifications", &NotificationsTests::SendNotifications);
}
ENGINE_TYPE(NotificationsTests);

// ---- ExampleScene ----

void ExampleScene::quit() {
  engine::Application::Quit();
}

void ExampleScene::describe(engine::TypeBuilder<ExampleScene>& t) {
  t.method("quit", &ExampleScene::quit);
}
ENGINE_TYPE(ExampleScene);
