#pragma once
// UITournamentController: the tournament screen of the scene "tournament".
//
// When the scene starts it shows the connecting overlay, asks the internet clock for the time,
// brings the tournament calendar up to date and works out which tournament runs and which comes
// next; then it either converts leftover cups, shows the results of a tournament the player
// finished (TournamentResultsUI), enters the player into the running one, or shows a short toast
// ("NO CONNECTION", "NO SKIRMISH") and returns to the main menu. While open it refreshes the titles
// and the countdown once per REPEAT_RATE seconds on its own copy of the internet time, and reloads
// the scene when the running tournament's time is up. It owns the panels of the tournament menus
// and is their back handler.
//
// It also shows the standing: the points, the ranked tier reached (with a short animation for a
// new tier since the last visit), the points missing for the next tier, the chest counters
// ("crowns" toward the next chest, "tpendingc" chests waiting) and the strip of ranked rewards.
//
// The code is split by concern: ui_tournament_controller.cpp (set-up, panels, leaving),
// ..._opening.cpp (opening, loading, titles, countdown), ..._entry.cpp (entering, toasts),
// ..._standing.cpp (standing, chests, reward strip), ..._nickname.cpp (the nickname check).

#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/platform/date_time.h"
#include "engine/registry/asset_ref.h"
#include "ui/menu_models/canvas_select_avatar.h"
#include "ui/upper_bar/i_back_button_handler.h"
#include "ui/upper_bar/upper_bar_links.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class ScrollRect;
class Sprite;
class Text;
class TextAsset;
}  // namespace engine
class CanvasAnimation;
class CanvasFichaRewardRank;
class CanvasUIUpper;
class CratesData;
class CurrencyConversion;
class DataCard;
class DataTournament;
struct DataTournaments;
class LeaderboardsUI;
class SelectOpponentController;
class TournamentRivalRank;
class TournamentResultsUI;
class TournamentSimulation;
class inputfieldnickname;

class UITournamentController : public engine::Behaviour,
                               public IBackButtonHandler,
                               public IUpperBarScreen,
                               public ITournamentAvatars {
 public:
  static constexpr const char* kSceneName = "tournament";
  static constexpr const char* kToastTemplate = "CentinelasPrefabs/CanvasUISMS";
  static constexpr const char* kRewardTemplate = "CentinelasPrefabs/CanvasUIRecompensa";
  static constexpr const char* kNoConnection = "NO CONNECTION";
  static constexpr const char* kNoSkirmish = "NO SKIRMISH";
  // The one tournament whose detail title is a fixed text rather than its translation.
  static constexpr const char* kUndergroundName = "SKIRMISH模式: Underground";
  static constexpr const char* kUndergroundDetail = "冲突模式: 地下";
  static constexpr int kBannerWidth = 950, kBannerHeight = 140;
  static constexpr float kRankUpSeconds = 2.5f;
  static constexpr float kCrownStepSeconds = 0.45f;
  static constexpr float kRewardCardPitch = 280;
  // Saved keys of the chest counters and of the previous refresh.
  static constexpr const char* kCrownsKey = "crowns";
  static constexpr const char* kPendingChestsKey = "tpendingc";
  static constexpr const char* kLastPointsKey = "Last_TournamentPoints";
  static constexpr const char* kLastCrownsKey = "Last_crowns";
  static constexpr const char* kCupsKey = "cups";
  static constexpr const char* kEmptyNickname = "EMPTY NICKNAME";
  static constexpr const char* kNicknameInUse = "NICKNAME IN USE";
  static constexpr float kNicknameErrorSeconds = 2;

  // --- settings (the scene) ---
  float REPEAT_RATE = 1;
  engine::Ref<TournamentSimulation> Simulator;
  engine::Ref<LeaderboardsUI> Leaderboards;  // the leaderboard panel, shown by SeeLeaderBoards
  engine::Ref<CanvasUIUpper> UIUpper;        // looked up in the scene when unset
  engine::Ref<engine::CanvasGroup> UIRoot;
  engine::Ref<engine::GameObject> MainButtons, TournamentInfo, RankedRewardsInfo,
      RivalRank_RankedRewardsInfo, SelectOpponentInfo, SelectAvatar, Market;
  // The avatars the picker offers and the chosen one (at start the one saved as "avatar_id").
  std::vector<engine::AssetRef<engine::TextAsset>> avatar_list;
  std::shared_ptr<engine::TextAsset> your_avatar;
  engine::Ref<engine::GameObject> skirmish_oldmodel_obj, skirmish_rivalrank_obj;
  engine::Ref<engine::Text> title_tournament, title_tournament_detail, title_nexttournament,
      rr_title_tournament;
  engine::Ref<engine::Text> tournament_time_text, tournament_time_text_detail,
      nexttournament_time_text;
  engine::Ref<engine::Text> characters_compatibles_text, next_characters_compatibles_text;
  engine::Ref<engine::Image> imagebg;
  engine::Ref<engine::Image> tipomission, tipomission_detail, nexttipomission;
  std::vector<engine::AssetRef<engine::Sprite>> spritesTipoMission;  // one per mode, in order
  engine::Ref<engine::Button> CurrentTournamentButton;
  // Standing.
  engine::Ref<engine::Text> ActualCrownsText, currentRankValue, pointTonextTier, PendingChests,
      NextChest;
  engine::Ref<engine::Image> imagepointfilled;
  engine::Ref<engine::GameObject> PendingChestNotif;
  engine::Ref<engine::Button> PendingChestBt, StartBt;
  engine::Ref<CanvasAnimation> animationRangoUp, animationCrowns;
  engine::AssetRef<CratesData> cratesData;
  engine::Ref<CanvasFichaRewardRank> rankedrewardficha_template;
  engine::Ref<engine::ScrollRect> myscroll_rankedreward;
  // The nickname field and the line that shows why a nickname was refused.
  engine::Ref<inputfieldnickname> NickNameControl;
  engine::Ref<engine::Text> ErrorMessage;
  // The rival rank's list panel, refreshed once the player is entered.
  engine::Ref<TournamentRivalRank> rivalrank;
  engine::Ref<TournamentResultsUI> TournamentResults;  // a finished tournament's results panel
  engine::Ref<CurrencyConversion> ConversionUI;        // turns leftover cups into a prize

  // --- state ---
  std::shared_ptr<DataTournaments> alltournaments;
  const DataTournament* myactualtournament = nullptr;
  const DataTournament* mynexttournament = nullptr;
  engine::DateTime currentTournamentEndDate, nextTournamentStartDate, last_requested;
  bool connectionAvailable = false;
  bool tournamentAvailable = true;
  int actualLevelCombat = 0;
  engine::Ref<SelectOpponentController> oponentController;
  bool connecting = false;
  int counter = 0;
  int indexrank = -1;
  std::vector<const DataCard*> resultcards;  // the chest's two preview cards
  std::vector<engine::Ref<CanvasFichaRewardRank>> rewardsUI;

  const DataTournament* CurrentTournament() const { return myactualtournament; }

  // --- entering and leaving ---
  void EnterTournament();
  // RankedRewardsInfo or TournamentInfo is shown.
  bool InTournament() const;
  void GotoScene(const std::string& scenename);
  void Tournament_OnEnd();

  // --- panels (the screen's buttons) ---
  void SelectOpponent();
  void EnterStore();
  void SeeLeaderBoards();
  void SeeRankedRewards();
  void CloseRankedRewards() {}
  void OpenSelectAvatar();
  void PressBackButton();

  // --- standing ---
  // The titles of the current and next tournament, then the standing.
  void UpdateInfo();
  void ClaimCrate();
  // The results of a finished tournament (the opening starts it while rewards are pending).
  engine::Routine<> ShowTournamentResults();
  // The results panel's collect: the record reset and the tier's prizes granted.
  void ShowRewards();
  void CloseTournamentResults();

  // --- the nickname ---
  // A new nickname from the field's end of editing: refused when empty ("EMPTY NICKNAME") or
  // held by a simulated user, letter case counting ("NICKNAME IN USE", the field focused
  // again); otherwise stored and the player renamed in the running simulation.
  void NickName_OnChange(const std::string& nickname);
  // `message` in ErrorMessage for `time` seconds; a newer message replaces it.
  void showErrorMessage(const std::string& message, float time);

  // --- back-button protocol ---
  int BacksCounter() const override { return counter; }
  void setBacksCounter(int value) override { counter = value; }
  bool CanHandleBack() override { return true; }
  void OnBack() override;
  UpperBarScreenKind upperBarScreenKind() const override { return UpperBarScreenKind::Tournament; }

  // --- the avatars ---
  int avatarCount() const override { return static_cast<int>(avatar_list.size()); }
  std::shared_ptr<engine::TextAsset> avatarAt(int index) const override;
  std::shared_ptr<engine::TextAsset> yourAvatar() const override { return your_avatar; }
  void setYourAvatar(std::shared_ptr<engine::TextAsset> avatar) override {
    your_avatar = std::move(avatar);
  }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  static void describe(engine::TypeBuilder<UITournamentController>& t);

  // The stepwise routines (public so that a test can run one alone).
  engine::Routine<> Opening();
  engine::Routine<> LoadTournaments();
  engine::Routine<> TitleRefresh();
  engine::Routine<> Countdown();
  engine::Routine<> Connect();
  engine::Routine<> showerror(std::string msg);
  engine::Routine<> AnimateRangoUp(std::string previousRankName, std::string targetRankName);
  engine::Routine<> AnimateCrownsText(int initialcrown, int targetcrowns);
  engine::Routine<> BuildRankedRewards();

  // One tick of each loop.
  void RefreshTitles();
  void CountdownTick();
  // The standing alone (algorithm of UpdateInfo after the titles).
  void UpdateStanding();

 private:
  void PickChestPreviewCards();
  void ShowConnecting();
  void CloseConnecting();
  void SetRootInteractable(bool interactable);
  void RegisterBackHandler();
  // The error toast's routine, then the main menu.
  engine::Routine<> ErrorThenMain(std::string msg);
  engine::Routine<> RefreshStandingAfter(float seconds);

  engine::Routine<> HideErrorAfter(float seconds);

  engine::RoutineHandle rankAnimation_, crownsAnimation_, errorMessage_;
  bool timeUp_ = false;
};
