#pragma once
// The developer menu: a hidden panel on the main menu of developer builds for developers and
// testers. It shows the player's statistics and test settings, and its buttons (each bound in
// the panel's template to one operation below) change saved progress, test groups, country and
// build, currencies, events and achievements, or reset the game. Nothing in the game calls it.
// `developer_timelimit`, on the panel's toggle, hides its object for good once the build's
// cut-off (COVERLINE_DEVELOPER_CUTOFF) has passed or the saved "test_dev" is set.

#include <array>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Text;
}  // namespace engine

class CanvasUIUpper;

class developermenu : public engine::Behaviour {
 public:
  // The combat level that unlockChapter deals the skill cards, by chapter 0..11.
  static constexpr std::array<int, 12> kChapterCombatLevel = {500, 515, 530, 555, 580, 605,
                                                              640, 670, 710, 760, 800, 860};

  engine::Ref<engine::CanvasGroup> menualpha;
  engine::Ref<CanvasUIUpper> UIUpper;  // looked up in the scene when not set
  engine::Ref<engine::GameObject> AchsMenu;
  engine::Ref<engine::Text> estilojuegotxt, statisticstxt, purchaserleveltext, num_datos_text,
      countrycodetxt, abtest_txt, abcdtest_txt, installdaaytext;
  static inline developermenu* _instance = nullptr;  // declared for the panel, never set

  void Start() override;

  void ShowHideMenu();
  void ShowAchsMenu();
  void UpdateValueABTEST();
  void UpdateValueABCDTEST();
  void resetGame();
  void ResetMissionDesert();
  void unlockfirstmisiones();
  void unlockChapter(int indexchapter);
  void unlock_chapter_time();
  void unlockAll();
  void unlock_revenge_pack();
  void unlockEvent(int indexevent);
  void unlockEventDay(int indexchapter);
  void ChangeInstallDay(int secondstorestar);
  void ChangeCountryAndBuild();
  void ChangeAbtest();
  void ChangeAbcdtest();
  void ResetVideos();
  void ModoDios();
  void MoreCups();
  void MoreTickets();
  void MoreEventTickets();
  void MoreEnergy();
  void MoreMoney();
  void MoreGold();
  void testRecompensa();
  void UnlockAch(int ach);
  void ResetAchs();
  void ShowAchievements();
  void changeScreenResolution();
  void developer_resetAdvancedUser();
  // A crash report on purpose: logs and aborts.
  void ForceCrashOther();
  void ForceCrash(int indice) { (void)indice; }
  void ForceQuit() {}

  // Every skill card back to level 0 and no copies, then n - 1 upgrades dealt in passes over
  // them in definition order, n = (the chapter's combat level - 500) / 5; saved.
  static void UpdateSkillsToLevelCombat(int chapterid);
  // The mission won: "_isplayed", "_obj_0", "_nplayed", "_nplayed_OK" and a random choice of
  // the optional objectives; with `stamp`, "_time" = now.
  static void MarkMissionWon(const std::string& mission, bool stamp);

  // The statistics label's text.
  static std::string StatisticsText();

  static void describe(engine::TypeBuilder<developermenu>& t);

 private:
  engine::Routine<> RefreshPurchaserLabels();
  void RefreshPurchaserLevel();
  void RefreshTestLabels();
  void RefreshInstallDay();
  static void ToTheMenu();
  // The reward screen filled with a closed list of amounts; then the panel toggles.
  void ShowRewards(int money, int gold, int gold2, int gold3, int cups);
  void ShowPanel(bool show);
};

class developer_timelimit : public engine::Behaviour {
 public:
  void Start() override;

  static void describe(engine::TypeBuilder<developer_timelimit>& t);
};
