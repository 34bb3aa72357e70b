#pragma once
// The result screen of a campaign, event or secondary mission (secondary missions load its
// other template, "CentinelasPrefabs/CanvasUIFinalAlt", same component). The mission controller
// makes it at the end, hands it the recorder, fills it (UpdateValues) and shows it.
//
// The fill marks each objective with the experience it earned, counts the stars that decide how
// many reward cards follow, and after a failure gives advice (a tip by the cause of the last
// hit, the difficulty grade, shortcuts to crates, skills and the market) and the replays left
// of a mission won before with their refill countdown. At its end it writes the mission's
// progress keys, once per screen (GuardarDatosPartida), and saves.
//
// Continue leads to the rank-up overlay when the earned experience reaches the next rank, else
// to the reward screen; after a failure, a result without stars or a god-mode play it goes back
// to the campaign map. Try again reloads the mission for its energy (an event ticket in events),
// the god-mode replay reloads it without rewards (free the first time, then 30 gold).
//
// The code is split by concern: canvas_ui_final.cpp (life, show, fade, the fill),
// canvas_ui_final_progress.cpp (the progress keys and continue), canvas_ui_final_replays.cpp
// (replays, retries, god mode and the shortcuts).

#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine
class CanvasUIUpper;
class IManualOffer;
class IRewardedVideos;
class IResultScreenOffer;
class MissionObjetive;
class TW_SharePlay;

class CanvasUIFinal : public engine::Behaviour {
 public:
  template <class T>
  using Ref = engine::Ref<T>;
  template <class T>
  using Refs = std::vector<engine::Ref<T>>;

  static constexpr const char* kRankOverlay = "CentinelasPrefabs/CanvasUIRank";
  static constexpr const char* kNotGold = "CentinelasPrefabs/CanvasUINotGold";
  static constexpr float kFadeRate = 5.5f;
  static constexpr float kFirstRewardCount = 2.2f;  // seconds before the reward count starts
  static constexpr float kRewardCountStep = 0.6f;
  static constexpr float kPipSpacing = 45;
  static constexpr int kRefillPrice = 30;   // gold, once the first refill was taken
  static constexpr int kGodModePrice = 30;  // gold, from the second god-mode play
  static constexpr int kXpMetBefore = 50;
  static constexpr int kXpNew = 250;

  // --- state ---
  Ref<CanvasUIUpper> UpperUI;
  bool iscompleted = false;
  std::vector<std::shared_ptr<MissionObjetive>> objetives;
  int origenDamage = 0;  // the source of the player's last hit (PlayerControl::origenDamage)
  int totalstars = 0;
  int counterstars = 0;
  int puntosxp = 0;
  bool wasplayedOnHard = false;
  bool partidaGuardada = false;  // the progress keys were written (once per screen)
  bool savedToFile = false;      // and the save file took them (SavedData::lastSaveSucceeded)
  bool showretry_onrecompensa = false;
  Refs<engine::Image> reloads_images;
  bool is_counterdown_reload_active = false;
  float TargetAlpha = 0;
  float alpha = 0;
  bool HasDestroy = false;
  bool isActivo = false;
  float timetoshow = 0;
  bool has_pressed_tryagain = false;
  bool isreloading = false;
  bool isloadinggodmode = false;

  // --- screen data (the template's) ---
  Ref<engine::CanvasGroup> mycanvas;
  Ref<engine::Text> resultadoText;
  Refs<engine::Text> objetives_titles;
  Refs<engine::GameObject> objetives_checkOk, objetives_checkOkNew, objetives_checkNoOK;
  Refs<engine::Text> xp_titles;
  Ref<engine::Transform> stars_root, posRef3stars, posRef4stars;
  Refs<engine::GameObject> big_stars, big_stars_pro, modeproObj;
  Ref<engine::Text> objetive_reward_Text;
  Ref<engine::GameObject> btn_continue, btn_tryagain, btn_tryagain_icon_energy,
      btn_tryagain_icon_eventticket;
  Ref<engine::Text> energyreplaytext;
  Ref<engine::Image> reload_template;
  Ref<engine::Text> reload_message_text;
  Ref<engine::GameObject> btn_waitreload, btn_refillintentos;
  Ref<engine::Text> refillpricetext;
  Ref<engine::GameObject> obj_consejo_general;
  Ref<engine::Text> obj_consejo_general_text;
  Ref<engine::GameObject> obj_consejo_grenade, obj_consejo_mine;
  Ref<engine::Text> difficulty_result;
  Ref<engine::GameObject> tip_upgradeNC;
  Ref<engine::Text> tip_upgradeNC_text;
  Ref<engine::GameObject> btn_cofres, btn_skill, btn_blackmarket, notif_cofres, notif_skills;
  Ref<engine::GameObject> WinPoseTransform;
  Ref<TW_SharePlay> SharePlay;  // set by the mission controller
  Ref<engine::Button> ShareBt;
  Ref<engine::GameObject> RecordOk, RecordFail;
  engine::InterfaceRef<IResultScreenOffer> mypiggybank, mystarterpack;
  engine::InterfaceRef<IManualOffer> mymanualoffer;

  void Start() override;
  // The fade toward TargetAlpha; faded out after EndCanvas, the screen is destroyed.
  void Update() override;

  // Fills the screen from the mission's objectives and the cause of the player's last hit, then
  // writes the progress keys.
  void UpdateValues(const std::vector<std::shared_ptr<MissionObjetive>>& objectives,
                    int lastOrigenDamage);
  // The mission's progress keys, then the save file; savedToFile tells how that went.
  void GuardarDatosPartida();
  void CheckGuardarAlSalir();
  // Fades in; the recording state, the piggy bank and the starter pack (the argument is unused).
  void ShowCanvas(float timetoshow);
  // The share button: the recorder's share dialog of the finished recording.
  void ShareRecording();
  void EndCanvas();
  void PressContinue();
  void continue_playing();
  void tryagain();
  void retry_mission();
  void RetryWithoutRewards();
  void Reloadmission();
  void RefillIntentos();
  void UpdateUIIntentos();
  void CounterDownReloadTime();
  void PressStartGodMode();
  void StartMissionGodMode(int goldneeded);
  void MainMenu();
  void Press_GotoCharacterCards();
  void Press_GotoBlackMarket();
  void Press_GotoIAPShop();
  void Press_OpenRevengePack();
  void OpenMenuGodMode() {}
  void CloseMenuGodMode() {}
  void ani_counter_stars();
  void HideDisparoFinal();
  // label = "{0} x{1} XP" with xp and the multiplier truncated when it is above 1, else "{0} XP".
  static void printXPText(int xp, engine::Text* label);
  // Continue after a rewarded video (no button of this edition offers one): the native pop-up
  // flag is raised, the handler's video of the "rewardedVideo" placement plays on this screen,
  // and VideoCallbackContinue takes whether it was watched to its end.
  engine::Routine<> requestVideoCoroutineOrbisAds(IRewardedVideos& uads);
  // The answers of a rewarded video watched to continue or to retry: success goes on; the
  // native pop-up flag is cleared either way.
  void VideoCallbackContinue(bool success, const std::string& msg);
  void VideoCallbackTryAgain(bool success, const std::string& msg);

  static void describe(engine::TypeBuilder<CanvasUIFinal>& t);

 private:
  // The fill's steps.
  void FillCompleted();
  void FillFailed();
  void FillObjectives(bool god, bool event);
  void FillAdviceAfterFailure();
  void FillReplayPips(bool wonBefore);
  void FillRewardsAndStars(bool god, bool event);
  // The pip colours and the try-again and wait buttons from the stored replay count.
  void PaintPips();
  bool MainObjectiveMetBefore() const;
  engine::Routine<> StopRecordingAfterStart();
  engine::Routine<> WaitForRecordingEnd();
  void UpdateRecordingState();
  // The known bar, else one found in the scene, else one made from its template (null when
  // none can be made).
  CanvasUIUpper* Bar();
  // Upper bar, a loading screen with tips, the screen, the mission's scene.
  void LoadMissionScene();

  int replays_ = 0;            // the stored replay count at the fill
  bool replaysExist_ = false;  // the replay key was present at the fill
  bool countdownStarted_ = false;
};
