#pragma once
// The menu tutorial, a component of the overlay canvas "CentinelasPrefabs/CanvasUITutMenus" that
// four screens create when they start: the reward screen (while the saved progress
// "tutorialMenuActivated" is not 999), the skills screen's combat level (up to 4), the main menu
// (at 5) and the campaign map (at 6). It runs the lesson the saved progress names and finds the
// screens it needs in the scene; a lesson whose screen is not there does nothing:
//
//   0  choose the reward picks (reward screen), then 1;
//   1  a chosen card can be upgraded: the reward screen's continue hidden, the upper bar given
//      back so that the player goes to the skills screen; 2;
//   2  upgrade a skill (skills screen): one card left usable and the coin gift ("ismontut", 2000
//      coins to a player holding 1999 or fewer, once), then the combat level; 5 (at once when a
//      skill was upgraded already);
//   5  the main menu's arrow to the events entry (6, saved when it starts), and on a reward screen
//      a timed perk card taken while a perk is charged (999);
//   6  the campaign map's arrow and the markers of two missions; 10;
//   10 the perk card of 5 on the reward screen;
//   3, 4 idle; anything else removes the overlay. Once the main objective of "mission_8" is
//   achieved the next overlay saves 999 and removes itself: the tutorial ends for good.
//
// The overlay lets touches through to the screens under it, except while it asks the player to
// read the combat level (the button of tut4B_obj). Every way out of the skills lesson gives the
// skills screen its back and its cards back. It lives in meta/economy, beside the reward screen
// and the market it looks for, above the skills screen, the main menu and the map it guides.

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Text;
class Transform;
template <class C>
class TypeBuilder;
}  // namespace engine
class CanvasUIRecompensa;
class CanvasUIUpper;
class CartaUI;
class SkillMenuController;
class SkillUI;

class TutorialMenusController : public engine::Behaviour {
 public:
  template <class T>
  using Ref = engine::Ref<T>;

  static constexpr const char* kProgressKey = "tutorialMenuActivated";
  static constexpr const char* kGiftKey = "ismontut";
  static constexpr const char* kEndKey = "mission_8_obj_0";
  static constexpr int kFinished = 999;
  static constexpr int kGiftCoins = 2000;
  static constexpr int kGiftBelow = 1999;  // coins held at most for the gift

  // --- found when it starts ---
  Ref<CanvasUIRecompensa> recompensa;
  Ref<SkillMenuController> skillmenu;
  Ref<CanvasUIUpper> upper;
  int IDTut = 0;  // the lesson read by the last activation

  // --- the overlay (its template) ---
  Ref<engine::CanvasGroup> mastercanvas;
  Ref<engine::Text> textoelige;
  Ref<engine::GameObject> tut0_obj, tut0_ok, tut0_animationOut;
  Ref<engine::Text> textomejorar;
  Ref<engine::GameObject> tut1_obj;
  Ref<engine::GameObject> tut2_obj, tut2_title_obj;
  Ref<engine::Text> tut2_maintex;
  Ref<engine::Transform> refMask;
  std::vector<Ref<engine::Transform>> refposMask;  // one per skill card slot, in list order
  Ref<engine::GameObject> tut3_obj_arrow;
  Ref<engine::GameObject> tut4B_obj, tut4C_obj, tut4D_obj, tut4E_obj;
  Ref<engine::Transform> tut4E_obj_arrow, tut4E_obj_newcha, tut4E_obj_finalboss;
  Ref<engine::GameObject> tut5_obj;
  Ref<engine::Text> tut5_description;

  // --- working state ---
  std::vector<Ref<CartaUI>> cards;  // the card widgets of the scene, collected by lesson 1
  Ref<SkillUI> chosenSkill;         // the skill card of the skills lesson

  void Start() override;
  void OnDestroy() override;

  void ActivateTutorial();
  // Stops the overlay's routines and removes it.
  void CloseTutorial();
  // The button of tut4B_obj: the end of the skills lesson.
  void CloseTutorial_tut4B();
  // Scheduled by name.
  void tut0();
  void CheckTutorial_GetAllRewards();
  // The chosen skill card's upgrade pressed, then completed.
  void checkTutorial_tut2_End();
  void checkTutorial_tut2_End_step2();

  static void describe(engine::TypeBuilder<TutorialMenusController>& t);

 private:
  engine::Routine<> CheckCardUpgradeable();
  engine::Routine<> SkillsMenu();
  engine::Routine<> ShowCombatLevel();
  engine::Routine<> MainMenu();
  engine::Routine<> CampaignMap();
  engine::Routine<> PerkReward();
  // The skills screen's back and every card's canvas group as they were before the lesson.
  void RestoreSkillsMenu();
  void RemoveSkillHandlers();
  // The scene's upper bar: the one found at start, else the one made since (the reward screen of
  // a mission makes its bar at the first pick).
  CanvasUIUpper* Bar();

  int pressHandler_ = -1, completedHandler_ = -1;
  bool skillsMenuHeld_ = false;  // the lesson took the skills screen's back and cards
};
