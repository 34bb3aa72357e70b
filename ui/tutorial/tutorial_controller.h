#pragma once
// The in-mission tutorial, a component of the tutorial canvas ("CentinelasPrefabs/CanvasUITut")
// that the mission's start creates when the mission teaches a lesson the player has not passed
// (the saved "tutorialActivated": the lesson to run next, 999 when all are done). It runs the
// lesson that value names: 0 the grip screen (its button, PressTut0A), 1 aiming at a soldier,
// 2 shooting (with force touch: a 3 s press practice first), 3 the sniper scope, 4 a sniper
// shot, 5 the perk cards (three buttons at least; the start button PressTut5 moves the cards
// to their places), 6 a perk against an incoming grenade, 7 changing cover to the left. Lessons
// hand over to the next one in the same mission (0 to 1 to 2, 3 to 4, 5 to 6), save their
// progress as they end, and the canvas removes itself after lessons 4 and 6 and for any value
// outside 0 to 7. Leaving a mission in the middle keeps the saved value of the lesson's start.
//
// A lesson checks its condition every 0.1 s from a given start (a method scheduled by name);
// lessons 5, 6 and 7 hold the mission's pause flag while they wait for the player (the time
// scale is not changed), and the control a lesson waits for (the perk buttons, the left
// cover-move arrow) still acts while it holds it. The perk lesson with too few perk buttons, and
// the grenade lesson until its grenade comes, leave the player to fight (the canvas lets the
// touches through). Once the mission ends (won or lost) with a lesson still waiting, the canvas
// gives way: it hides, lets every touch through to the result screen under it and holds the
// pause no more; the lesson's saved progress stays as it was.

#include <array>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/vector.h"
#include "engine/registry/asset_ref.h"
#include "engine/ui/event_data.h"
#include "missions/runtime/mission.h"

namespace engine {
class CanvasGroup;
class CanvasScaler;
class GameObject;
class Image;
class Sprite;
class Text;
class Transform;
}  // namespace engine
class CoberturaEnemy;
class EnemyController;
class GameControlsUI;
class InGameHUD;
class PlayerControl;
class TouchiOS;

class TutorialController : public engine::Behaviour, public engine::IPointerDownHandler {
 public:
  template <class T>
  using Ref = engine::Ref<T>;
  using Objects = std::vector<engine::Ref<engine::GameObject>>;

  static constexpr const char* kProgressKey = "tutorialActivated";
  static constexpr int kComplete = 999;
  static constexpr float kCheckPeriod = 0.1f;
  static constexpr float kPressSeconds = 3;
  static constexpr float kGrenadePhaseSeconds = 8;  // real time

  // --- found when it starts ---
  Ref<PlayerControl> player;
  MissionRef scene;
  Ref<TouchiOS> touchReader;  // may be absent
  Ref<GameControlsUI> controls;
  Ref<InGameHUD> hud;
  int IDTut = 0;  // the lesson read by the last activation

  // --- the canvas (its template) ---
  Ref<engine::CanvasGroup> mastercanvas;
  Ref<engine::CanvasScaler> canvasscaler;
  Ref<engine::GameObject> tut0A_obj, tu0A_ani_normal, tu0A_ani_3dTouch;
  Objects tut1_objs, tut1_ok, tut1_hideonOK, tut1_objs_3dt, tut1_ok_3dt, tut1_hideonOK_3dt;
  Objects tut2_objs, tut2_ok, tut2_hideonOK, tut2_objs_3DTouch, tut2_ok_3DTouch,
      tut2_hideonOK_3DTouch;
  Objects tut3_objs, tut3_ok, tut3_hideonOK, tut3_objs_3DTouch, tut3_ok_3DTouch,
      tut3_hideonOK_3DTouch;
  Objects tut4_objs, tut4_ok, tut4_hideonOK, tut4_objs_3DTouch, tut4_ok_3DTouch,
      tut4_hideonOK_3DTouch;
  // The force-touch press practice.
  Ref<engine::Image> touchfill_image;
  Ref<engine::Text> countdowntext;
  Ref<engine::GameObject> fingerpressimage, tut2_PreTOUCHobj, tut2_pre_ok, tut2_pre_btnstart;
  bool listenTouch = false;
  float countertimepress = 0;
  // The shoot reminder.
  Ref<engine::GameObject> tut2_remember;
  Ref<engine::CanvasGroup> tut2_remember_canvas;
  bool check_tut2_remember = false;
  // The perk cards.
  Objects tut5_objs;
  Ref<engine::GameObject> tut5_ok, tut5_step1, tut5_step2, btn_start;
  Ref<engine::Text> tut5_title;
  std::vector<engine::AssetRef<engine::Sprite>> perks_images;  // by perk id - 1
  std::vector<Ref<engine::Image>> perkcard_images, perkcard_fills;
  std::vector<Ref<engine::Text>> perkcard_titles, perkcard_descriptions;
  Ref<engine::Transform> perkcard1tr, perkcard2tr, perkcard3tr;
  Ref<engine::Transform> perkcard1Ref, perkcard2Ref, perkcard3Ref;
  std::array<engine::Vector3, 3> perkcardStart{};
  bool movingCards = false;
  float moveCounter = 0;
  // The grenade and cover lessons.
  Ref<engine::GameObject> tut6_obj, tut6B_obj, tut7_obj;
  Ref<EnemyController> thrower;
  Ref<CoberturaEnemy> throwerCover;
  // Each polled lesson's condition, once met.
  bool aimedAtEnemy = false, shotEnemy = false, scopeEntered = false, sniperShot = false;

  void Start() override;
  void Update() override;
  // A touch on the canvas itself is only logged.
  void OnPointerDown(engine::PointerEventData& e) override;

  // Runs the lesson of the saved progress (default 0); any value outside 0 to 7 destroys the
  // canvas.
  void ActivateTutorial();
  void PressTut0A();
  void PressTut5();
  void CloseTutorial();

  // Scheduled by name.
  void HideControlsUI();
  void CheckTutorial_CenterEnemy();
  void ActivarTouch();
  void pressContinueTouch();
  void CheckTutorial_ShootEnemy();
  void CheckTutorial_ModeSniper();
  void EndCheckTutorial_ModeSniper();
  void CheckTutorial_ShootSniper();
  void EndCheckTutorial_ShootSniper();

  static void describe(engine::TypeBuilder<TutorialController>& t);

 private:
  void Grip();
  void AimAtEnemy();
  void Shoot();
  void SniperMode();
  void SniperShot();
  engine::Routine<> PerkCards();
  engine::Routine<> PerkAgainstGrenade();
  engine::Routine<> ChangeCover();
  engine::Routine<> AfterShot();
  engine::Routine<> PerkSteps();
  void UpdatePressPractice();
  void EndPressPractice();
  void EndCardMove();
  // The ok objects of a lesson shown and its hide-on-ok ones hidden, the force-touch variants
  // in force-touch mode.
  void ShowOk(const Objects& ok, const Objects& hide, const Objects& okFT, const Objects& hideFT);
  void MarkHead(EnemyController* enemy);
  void BlockTouches(bool block);
  void SetPaused(bool paused);
  float ForceTouchFill() const;
  void Progress(int value);
  bool MissionEnded() const;
  void GiveWay();

  bool pressEnded_ = false;
  bool holdsPause_ = false;  // the pause flag set by a lesson and not yet cleared
  bool gaveWay_ = false;     // the mission ended: the canvas hides and blocks nothing
};
