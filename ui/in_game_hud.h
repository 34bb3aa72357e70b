#pragma once
// The in-mission HUD, as the mission controller and the player reach it: the message panels, the
// objective countdown, the time-attack clock, the title, the tournament progress and the canvas
// groups that the controller fades; the bullet labels (the force-touch layout's own label while
// force touch is on, none while the tutorial hides them), the life and cover bars, the reload
// panel and the forwards to the cover-move arrows. The pieces come set with the scene; absent
// ones are skipped by their users, and without a MovementHUD the movement forwards do nothing.

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine
class MovementHUD;
class alarmsignuiController;
class ITournamentProgressBar;
class PlayerControl;
class SpawnPlayerValues;

class InGameHUD : public engine::Behaviour {
 public:
  template <class T>
  using Ref = engine::Ref<T>;

  Ref<engine::CanvasGroup> PanelCentral;
  Ref<engine::Text> panelCentralText;
  Ref<engine::Image> panelCentralImage;  // may be absent
  Ref<engine::CanvasGroup> PanelUpper;
  Ref<engine::Text> panelUpperText;
  Ref<engine::CanvasGroup> PanelFrontAssault;
  Ref<engine::Text> panelFrontAssaultText;  // may be absent
  Ref<engine::CanvasGroup> PanelKillStreak;
  Ref<engine::GameObject> KillStreak_HeadShot;
  Ref<engine::GameObject> KillStreak_Double;
  Ref<engine::GameObject> KillStreak_Triple;
  Ref<engine::CanvasGroup> PanelTiempoCanvasGroup;
  Ref<engine::Text> TimeText;
  Ref<engine::Transform> time_tr;
  std::vector<Ref<engine::Transform>> time_ref_tr;  // one per objective row
  Ref<engine::GameObject> TimeAttackObj;
  Ref<engine::Text> txt_TimeAttack;
  Ref<engine::Image> TimeAttackBG;
  Ref<engine::GameObject> ObjetivesPanel;
  Ref<engine::CanvasGroup> ObjetivesPanelCanvasGroup;
  Ref<engine::CanvasGroup> ProgresoPanelCanvasGroup;
  Ref<engine::Text> ProgresoText;
  Ref<engine::Image> ProgresoFillImage;
  Ref<engine::CanvasGroup> PerkCardsCanvasGroup;
  Ref<engine::CanvasGroup> bulletsCounterCanvasGroup;
  Ref<engine::CanvasGroup> PanelPerksCanvasGroup;
  Ref<engine::CanvasGroup> PanelSkillsCanvasGroup;
  Ref<engine::CanvasGroup> PanelLifeCanvasGroup;
  Ref<engine::CanvasGroup> PanelbtnpauseCanvasGroup;
  Ref<engine::CanvasGroup> PanelArrowMasterCanvasGroup;
  Ref<engine::Text> txt_bulletsRemain;
  Ref<engine::Text> txt_bulletsRemainT;
  Ref<engine::GameObject> PanelTitle_obj;
  Ref<engine::Text> PanelTitle_text;
  Ref<engine::GameObject> HardModeObj;
  Ref<engine::GameObject> RecordObj;
  Ref<engine::GameObject> GodModeObj;
  Ref<engine::GameObject> PanelUISkills;
  Ref<engine::GameObject> skillUItemplate;
  Ref<engine::GameObject> PerkCardTemplate;
  Ref<engine::CanvasGroup> ControlsUICanvasGroup;
  Ref<engine::CanvasGroup> franja_downCanvasGroup;
  Ref<engine::CanvasGroup> damageApoyoCanvasGroup;
  Ref<engine::Image> life_slider;                  // the player's life bar fill
  Ref<engine::Text> txt_bulletsRemain_ForceTouch;  // the rounds label of the force-touch layout
  Ref<MovementHUD> MHUD;                           // may be absent
  engine::InterfaceRef<ITournamentProgressBar> TournamentProgress;
  // Held for the scene; nothing drives them.
  Ref<engine::CanvasGroup> TurretControlHUD;
  Ref<engine::Image> panel3dUI_lifefill;
  Ref<engine::GameObject> PanelAlarm, PanelGrenades, PerksAlert;
  bool forceHideTxt = false;  // the tutorial hides every bullet label

  Ref<engine::Image> cover_slider;                // the cover bar; may be absent
  Ref<engine::CanvasGroup> panelReloadingCanvas;  // the reload panel
  Ref<engine::Image> imagebgreloadingCanvas;      // the reload panel's filled background

  // The alarm indicators of soldiers raising the alarm and of enemy grenades; may be absent.
  Ref<alarmsignuiController> AlarmSign_Controller;
  Ref<alarmsignuiController> GrenadesSign_Controller;

  // The rounds in the clip ("--" below 1) and the clip size; with force touch on, the rounds go
  // to the pressure layout's label only.
  void UpdateBulletsInfo(int remaining, int total);
  // The life bar's fill (0 to 1): red below 0.1, else green.
  void UpdateLifeBar(float normValue);
  void UpdateLifeBar(float currentLife, float total);
  // Forwarded to the movement HUD when there is one.
  void SetPlayerControl(PlayerControl* p);
  void SetSpawnPointData(SpawnPlayerValues* sp);
  void ShowMovementHUD();
  void HideMovementHud();

  // The reload panel shows and fills up while it fades out over `reloadTime` seconds of game time,
  // then is hidden full. A new one does not stop one still running.
  void ShowReloadingAnimation(float reloadTime);
  engine::Routine<> reloadingAnimation(float reloadTime);
  // Stops every routine of the HUD and hides the reload panel full.
  void HideRelodingAnimation();
  // The tutorial's switch of the bullet labels.
  void ForceHideAllTxtBullets() { forceHideTxt = true; }
  void DisableForceHidetxtBullets() { forceHideTxt = false; }

  // The cover bar's fill (the caller gives 0 to 1).
  void UpdateCoverLifeBar(float normValue);
  // Forwarded to the tournament progress bar when there is one.
  void BuildTournamentProgressBar(int points, int crowns);
  void UpdateTournamentProgress(float progress);

  // Every frame: which bullet labels show.
  void Update() override;

  static void describe(engine::TypeBuilder<InGameHUD>& t);
};
