#pragma once
// The mission briefing: the chapter-mission title, the description, the objectives with the
// marks of earlier plays in normal and hard mode, the combat level the mission asks for with the
// difficulty grade the player's own level gives, the energy price, the potential rewards, the
// replays left of a won mission with their refill countdown, and the buttons to start, to switch
// mode, to step through the chapter and to go back. Its widgets come set with the screen; absent
// ones are skipped.
//
// Two settings, told apart by what the first fill finds in the scene: beside the campaign map
// the map fills it from the selected entry's catalogue record and its Start asks the map to start
// the mission (the map spends the energy); inside a mission scene the mission controller fills it
// from the loaded mission's document after the intro, shows it and waits paused, and its Start
// spends the energy through the scene's upper bar when there is one and starts the mission; on
// the events screen the screen fills it from the event mission's document and its Start asks
// the screen to start the mission with an event ticket (or opens the bar's ticket refill).
//
// The code is split by concern: canvas_ui_inicio.cpp (set-up, show and hide, fades, start, back,
// next and previous), canvas_ui_inicio_fill.cpp (the two fills, the lock, the grade, the
// reward strip, the background), canvas_ui_inicio_replays.cpp (replays and their refill).

#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "ui/upper_bar/i_back_button_handler.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Selectable;
class Sprite;
class TextAsset;
class Text;
class Toggle;
}  // namespace engine
class CanvasUIMissions;
class IEventMenu;
class CanvasUIUpper;
class DataCard;
class IMission;
class MissionConfigData;
class canvasuiinicio_card;
class missionprogressindicator;
struct MissionData;

class CanvasUIInicio : public engine::Behaviour, public IBackButtonHandler {
 public:
  template <class T>
  using Ref = engine::Ref<T>;
  template <class T>
  using Refs = std::vector<engine::Ref<T>>;

  static constexpr const char* kTemplate = "CentinelasPrefabs/CanvasUIInicio";
  static constexpr const char* kNotGold = "CentinelasPrefabs/CanvasUINotGold";
  static constexpr const char* kLowLevelWarning =
      "NECESITAS MAS COMBAT LEVEL PARA JUGAR ESTA MISION";
  static constexpr float kFadeTime = 0.1f;
  static constexpr float kPipSpacing = 50;
  static constexpr float kCurrencySpacing = 115;
  static constexpr float kCardSpacing = 135;
  static constexpr float kStripMargin = 15;
  static constexpr int kRefillPrice = 30;
  static constexpr int kGodModePrice = 30;
  static constexpr int kMaxGapToStart = 19;  // a wider gap refuses the start
  static constexpr int kLockGap = 20;        // from this gap the locked panel replaces Start

  // --- screen data ---
  Ref<engine::CanvasGroup> mycanvas;
  Ref<engine::Text> title_text, description_text;
  Ref<engine::Text> levelcombat_required, levelcombat_required_info;
  Ref<engine::Text> difficulty_result;
  Ref<engine::GameObject> tip_upgradeNC;
  Ref<engine::Text> tip_upgradeNC_text;
  Ref<engine::Image> tip_upgradeNC_btnbg, tip_upgradeNC_btnarrow, tip_upgrade_caution;
  Ref<engine::GameObject> tip_upgrade_notif;
  Refs<engine::GameObject> ObjetivesControls;
  Refs<engine::Text> ObjetivesText;
  Refs<engine::GameObject> ObjetivesCheck, ObjetivesHardCheck;
  Ref<engine::GameObject> ObjetiveEventControl;
  Ref<engine::Text> ObjetiveEventText;
  Ref<engine::GameObject> newmission_obj;
  Ref<engine::GameObject> mission_locked;
  Ref<engine::Text> mission_locked_leveltext;
  Ref<engine::GameObject> locked_obj_cofres, notif_cofres, notif_upgrades;
  Ref<engine::GameObject> obj_btnstart;
  Ref<engine::GameObject> btn_energy_icon, btn_eventticket_icon;
  Ref<engine::Text> energyneeded_text;
  Ref<engine::Image> reload_template;
  Ref<engine::Text> reload_message_text;
  Ref<engine::GameObject> btn_waitreload, btn_refillintentos;
  Ref<engine::Text> refillpricetext;
  Ref<engine::GameObject> bill_icon, gold_icon, energy_icon;
  Ref<engine::GameObject> cardbase_icon_obj;
  Ref<engine::RectTransform> bg_reward_rect;
  Ref<engine::Text> title_potencialrewards;
  Ref<engine::Image> bgground, bgborderimage;
  std::shared_ptr<engine::TextAsset> forcedbgmission;      // set by the events screen; wins
  engine::InterfaceRef<IEventMenu> myeventmenucontroller;  // the events screen that opened it
  Ref<engine::GameObject> obj_modepro;
  std::vector<std::shared_ptr<engine::Sprite>> weapon_sprites;
  Ref<engine::Image> weapon_icon;
  Ref<engine::GameObject> btn_next, btn_previous;
  Ref<missionprogressindicator> _missionprogressindicator;
  Ref<engine::GameObject> AnimCanvasPanelNext;
  Refs<engine::GameObject> showObjectsInCanvasUiMissionScene;
  Ref<engine::Toggle> RecBt;
  Ref<engine::Text> LabelRecBt;

  // --- state ---
  Ref<CanvasUIUpper> canvasuiupper;  // found or created on first need
  bool showingcanvas = false;
  bool enableCamOnHide = true;
  bool isActivo = false;
  bool HasDestroy = false;
  float alpha = 0;  // the screen's alpha (the canvas group's when there is one)
  int tutID = -1;
  bool is_counterdown_reload_active = false;
  Refs<engine::Image> reloads_images;
  Refs<engine::GameObject> cards_icon_temporal;
  bool has_pressed_startmission = false;  // one accepted start per screen

  // --- fills ---
  void updateTextMission(const MissionConfigData& config);
  void updateTextMission(const MissionData& data);
  // The missing-definition form: logs "La mission no existe" and keeps the content.
  void updateTextMission(const MissionConfigData* config);

  // --- show and hide ---
  void ShowCanvas(float timetoshow);
  void HideCanvas();
  void HideCanvas(bool showcam);
  void EndCanvas();
  void EndCanvas(bool showcam);
  void HideMission();
  void PressBackButton() { HideMission(); }

  // --- buttons ---
  void PressStart();
  void PressStartGodMode();
  void SelectHard();
  void SelectEasy();
  void PressNextMission();
  void PressPreviousMission();
  // A swipe of the gesture recogniser: 2 left (next), 1 right (previous); none in a mission.
  void OnSwipe(int direction);
  void CheckNextPrevious();
  void RefillIntentos();
  void Press_GotoCharacterCards();
  void Press_GotoBlackMarket();
  void Press_RepeatMission();
  void RecPlay_Toggle(bool val);
  void OpenMenuGodMode() {}
  void CloseMenuGodMode() {}
  void ShowPerksUI(int /*skin*/) {}

  // --- replays ---
  void updateNumReplays(const std::string& m, bool locked);
  void CounterDownReloadTime();
  engine::Routine<> waitAndUpdateTextMission(float wait);

  // --- the upper bar ---
  void OpenUpperMenu();
  void CheckUpperMenu();

  // --- pieces of the fill, each usable alone ---
  // Start shown and false when the gap to the stored level is below 20, else the locked panel.
  bool checkLevelLocked(int recommendedLevel);
  // Both level labels, the grade, MissionTempData::difficulty and the advice panel.
  void updateDifficulty(int recommendedLevel);
  void fillCardInfo(const DataCard* card, canvasuiinicio_card* tile);
  static std::string returnRomanString(int n);

  // IBackButtonHandler
  int BacksCounter() const override { return counter; }
  void setBacksCounter(int value) override { counter = value; }
  bool CanHandleBack() override { return true; }
  void OnBack() override;

  void Update() override;
  void OnDestroy() override;

  static void describe(engine::TypeBuilder<CanvasUIInicio>& t);

 private:
  struct Rewards;
  void StartingScript(bool summary, bool secondary);
  void BeginFade(float from, float to, bool destroy);
  CanvasUIUpper* Bar();
  // The mission controller of the scene, when the screen is in one.
  IMission* Scene() const;
  void FillObjetives(const std::string& m, const std::vector<std::string>& texts, bool locked,
                     bool played);
  void FillRewardStrip(const Rewards& rewards);
  void FillBackground(int playerMode, int forcedPlayer);
  void ShowModeLook();
  void SetStripTitle();
  void RefillFromSource();
  std::string CurrentMissionId() const;
  void PaintPips(const std::string& m, bool locked, int count);

  bool isfirsttime = false;
  bool hidingcanvas = false;
  float InitialAlpha = 0;
  float TargetAlpha = 0;
  float counteralpha = 0;
  int counter = 0;
  bool showNewMission_ = false;
  Ref<CanvasUIMissions> mycanvasmissions;
  bool inMissionScene_ = false;
};
