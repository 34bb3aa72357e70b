#pragma once
// Components of the developers' test scenes (content/scenes/dev/): a jump menu into the
// campaign's missions, a reward-screen test, a box that damages what it touches, a batch of
// local notifications and a quit button. Each acts when one of its operations is bound to a
// control of its scene, or on its own event (a collision, a change of focus).

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/platform/date_time.h"

struct PlannedNotification;

// The jump menu: each operation sets the mission to load and loads its scene at once. The
// scenes are the menu's data (its scene sets them to this game's mission scenes); the defaults
// are the names the menu was first written for. A jump to a mission without a document, or to a
// scene the build does not list, logs why and stays on the menu.
class testmenu : public engine::Behaviour {
 public:
  std::string mapa1Scene = "scene01";
  std::string mapa2Scene = "room_Tren";
  std::string desiertoScene = "scene03_desert";
  std::string laboratorioScene = "scene02_lab";
  std::string barcoScene = "scene_carguero";
  std::string nieveScene = "scene_nieve";

  void mapa1();                 // "mission_1"
  void mapa1_m1(int n);         // "mission_<n>"
  void mapa2_m(int n);          // "mission_tren_<n>"
  void mapaDESIERTO_m(int n);   // "mission_desert_<n>"
  void mapa2LABORAROIO(int n);  // "mission_lab_<n>"
  void mapaBARCO(int n);        // "mission_carguero_<n>"
  void mapaNIEVE(int n);        // "mission_nieve_<n>"

  // Sets the mission to load and loads `scene` (saving first, as every scene change does); true
  // when the load was asked for.
  static bool Jump(const std::string& mission, const std::string& scene);

  static void describe(engine::TypeBuilder<testmenu>& t);
};

// The reward-screen test: `createCards` reads `mission_toLoad`, unlocks chapters 0 to
// `lastchapterid` ("chapter<i>_unlock") and removes the unlock keys of the rest of the 20,
// writes the save file, then opens the reward screen of that mission completed with 5 stars
// unless one is open already. A mission that does not read changes nothing.
class TestCards : public engine::Behaviour {
 public:
  static constexpr int kChapters = 20;
  static constexpr int kStars = 5;

  std::string mission_toLoad;
  int lastchapterid = 0;

  void createCards();

  static void describe(engine::TypeBuilder<TestCards>& t);
};

// On a collision it sends the touched object, for each contact point, "ApplyDamage" with
// `damage` and "PointHit" with the point (objects without a receiver ignore them), then is
// destroyed.
class TestBox2 : public engine::Behaviour {
 public:
  float damage = 0;

  void OnCollisionEnter(const engine::Collision& collision) override;

  static void describe(engine::TypeBuilder<TestBox2>& t);
};

// Local notifications in bulk: made, it initialises the notifications' entry point;
// `SendNotifications` schedules `NUM_NOTIFICATIONS` generic ones, "notification: <i>" due i + 5 s
// from now. Each change of focus is logged; when focus returns the notifications are cleared.
class NotificationsTests : public engine::Behaviour {
 public:
  int NUM_NOTIFICATIONS = 100;

  void Awake() override;
  void OnApplicationFocus(bool hasFocus) override;
  void SendNotifications();
  // What SendNotifications schedules when the device's local time is `now`, in order (the i-th
  // has id i).
  std::vector<PlannedNotification> Planned(engine::DateTime now) const;

  static void describe(engine::TypeBuilder<NotificationsTests>& t);
};

// A quit button's target: `quit` quits the application.
class ExampleScene : public engine::Behaviour {
 public:
  void quit();

  static void describe(engine::TypeBuilder<ExampleScene>& t);
};
