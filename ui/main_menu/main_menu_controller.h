#pragma once
// MainMenuController: the controller of the main-menu scene ("main"). When the scene starts it
// prepares the card collection, fills the two campaign gauges (objectives won and missions won,
// linearly over one second), unlocks the menu entries the player earned (team cards after
// mission 4; black market and crates after mission 5; card collection, tournament and events
// after mission 8, the tournament entry keeping its locked look for one more visit while its
// unlock animation plays), makes sure the upper bar exists, hands out the pending rewards and the
// daily bonus, opens the menu tutorial at its step 5 and shows the counters of unlocked
// characters and weapons and the combat level. Its buttons lead to the other scenes (one scene
// change per visit), open the options screen or show a "not available" notice.
//
// With no back view on the upper bar (no back button, no handler stacked), a back key press asks
// whether to quit the game; a second press while the question shows answers "NO".
//
// The event and tournament tiles are driven from here too: their rules live with the event and
// tournament definitions (IMainMenuTiles, made through MenuServices); every frame the tournament
// clock moves on by the frame time. Without the tiles' services the event tile stays hidden and
// no tournament is available.
//
// What it reaches above ui/ it reaches through ui/menu_links.h and ui/upper_bar/upper_bar_links.h.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/platform/date_time.h"
#include "ui/menu_links.h"
#include "ui/upper_bar/upper_bar_links.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Image;
class Text;
}  // namespace engine
class CanvasUIUpper;
class OptionsMenu;

class MainMenuController : public engine::Behaviour, public IUpperBarScreen {
 public:
  static constexpr const char* kOptionsTemplate = "CentinelasPrefabs/CanvasOptions";
  static constexpr const char* kMenuTutorialTemplate = "CentinelasPrefabs/CanvasUITutMenus";
  static constexpr const char* kDailyBonusTemplate = "CentinelasPrefabs/CanvasUIDailyBonus";
  static constexpr const char* kRewardScreenTemplate = "CentinelasPrefabs/CanvasUIRecompensa";
  static constexpr const char* kToastTemplate = "CentinelasPrefabs/CanvasUISMS";
  static constexpr const char* kTournamentsResource = "Data/tournament_listRivezoRezaro";
  static constexpr float kGaugeFillSeconds = 1;
  // The compensation for old tournament points is offered to installs up to this build.
  static constexpr int kLastBuildWithOldTournamentPoints = 151;

  // --- screen data ---
  engine::Ref<OptionsMenu> UIOptions;  // looked up in the scene when empty
  engine::InterfaceRef<IDailyBonusScreen> DailyBonus;
  engine::Ref<engine::Image> campaign_fillimage_stars, campaign_fillimage_missions;
  engine::Ref<engine::Text> campaign_porcentaje_stars_text, campaign_porcentaje_missions_text;
  engine::Ref<engine::CanvasGroup> event_canvasgroup;
  engine::Ref<engine::Image> event_image;
  engine::Ref<engine::Text> event_name_text, event_time_text, tournament_time_text;
  engine::Ref<engine::GameObject> notificationteam, notificationteam_pendingTime;
  engine::Ref<engine::GameObject> obj_team, obj_locked_team;
  engine::Ref<engine::Text> locked_team_text;
  engine::Ref<engine::GameObject> obj_blackmarket, obj_locked_blackmarket;
  engine::Ref<engine::Text> locked_blackmarket_text;
  engine::Ref<engine::GameObject> obj_crates, obj_locked_crates;
  engine::Ref<engine::Text> locked_crates_text;
  engine::Ref<engine::GameObject> obj_cardcollection, obj_locked_cardcollection;
  engine::Ref<engine::Text> locked_cardcollection_text;
  engine::Ref<engine::GameObject> obj_tournament, obj_locked_tournament;
  engine::Ref<engine::Text> locked_tournament_text;
  engine::Ref<engine::GameObject> obj_events, obj_locked_events;
  engine::Ref<engine::Text> locked_events_text;
  engine::Ref<engine::GameObject> animationUnlockMenu_skirmish;
  engine::Ref<engine::GameObject> animationUpgradeCompleted;
  engine::Ref<engine::GameObject> TournamentNotification;
  engine::InterfaceRef<INewsTicker> NewsPanel;
  engine::Ref<engine::GameObject> counter_characters_weapons_obj;
  engine::Ref<engine::Text> characters_counter_text, weapons_counter_text;
  engine::Ref<engine::Text> levelcombat_text;
  engine::Ref<engine::GameObject> newCharacterNotification;
  engine::Ref<engine::GameObject> objRewardForChangingSkirmish;
  engine::Ref<engine::GameObject> SkirmishRivezoRezaroObj;
  engine::Ref<engine::Text> SkirmishRivezoRezaroText;

  // --- state ---
  engine::Ref<CanvasUIUpper> UIUpper;
  bool isfilling = false;
  float counterfilling = 0;
  float targetfill_stars = 0, targetfill_missions = 0;
  bool ispressbackbutton = false;
  bool ispresstoscene = false;
  bool notavailable_beign_showed = false;
  int newsIdx = -1, currentTournamentIdx = -1;
  bool tournamentActived = false, tournamentAvailable = false;
  engine::DateTime currentTournamentEndDate, last_requested_time;

  // The tiles' rules and what they hold (the definitions, the windows, the tile's event); made
  // when the menu starts.
  std::unique_ptr<IMainMenuTiles> tiles;

  static constexpr const char* kNoInternetText = "需要互联网连接";

  UpperBarScreenKind upperBarScreenKind() const override { return UpperBarScreenKind::MainMenu; }

  // Buttons.
  void GotoCampaign();
  void GotoEquipo();
  void GotoMarket();
  void GotoCustomizeTeam();
  void GotoCardGallery();
  void GotoTournament();
  void GotoEvents();
  void GotoCampaign2() {}
  void OpenPacks() {}
  void OpenOptions();
  void OpenOptions2();
  void notavailable();
  void ReceiveRewardsForChangeSkirmish();

  // Steps of the start and of its routines.
  void CheckLockedMenus();
  void CheckUpperMenu();
  void Checknotifications();
  void CheckCharactersAndWeaponsCounters();
  void CheckUpgradedCards();
  // The card detail popup closed: the timed upgrades are checked again.
  void NewCheckUpgradeCards();
  void CheckRewardForOldSkirmish();
  void checkEvents();
  engine::Routine<> updateEventTime();
  engine::Routine<> updateTournaments();
  int updateCurrentTournamentTime(engine::DateTime now);
  void updateTournamentCountdown(engine::DateTime now);
  void showClaimTournamentsRewardsNotification();
  engine::Routine<> checkDailyBonus();
  engine::Routine<> updateHasNewCharacter();
  engine::Routine<> PressBackOnMain();
  engine::Routine<> blip_not_available(float time);
  engine::Routine<> waitAndCall(float time, void (MainMenuController::*f)());
  // The internet check alone: tournamentActived = its answer carries no error. Nothing starts
  // it; the tournament loader makes the same check.
  engine::Routine<> checkInternetReachability();

  void Start() override;
  void Update() override;
  void OnApplicationFocus(bool hasFocus) override;

  static void describe(engine::TypeBuilder<MainMenuController>& t);

  // The one-shot navigation: false once a scene change was asked for.
  bool NavigateTo(int screen, const char* scene, bool loadingScreen);

 private:
  void FillGauges();
  void TickTournamentClock();
  void CheckTeamNotificationsWithoutBar();
  void ShowGauge(engine::Image* image, engine::Text* text, float fraction);
};
