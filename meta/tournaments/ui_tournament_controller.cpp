/*
 * Runs the tournament screen as a set of panels. Opening the store, the opponents or the ranked
 * rewards turns that panel on and others off, tells Centinelas of the new screen and hands this
 * object to the upper bar for its back button. PressBackButton then works out where the player is
 * from the panels' active flags, so those flags are the navigation state. At the end of a
 * tournament the rewards are marked as pending and the scene is reloaded, so the mark has to
 * outlive this object.
 */
#include "meta/tournaments/ui_tournament_controller.h"

#include "core/centinelas.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/log/debug.h"
#include "engine/registry/type_builder.h"
#include "engine/resources/text_asset.h"
#include "engine/resources/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "meta/economy/crates_data.h"
#include "meta/economy/currency_conversion.h"
#include "meta/tournaments/input_field_nickname.h"
#include "meta/tournaments/leaderboards_ui.h"
#include "meta/tournaments/player_data.h"
#include "meta/tournaments/ranked_rewards.h"
#include "meta/tournaments/select_opponent_controller.h"
#include "meta/tournaments/simulation/tournament_simulation.h"
#include "meta/tournaments/tournament_results_ui.h"
#include "meta/tournaments/tournament_rival_rank.h"
#include "services/analytics/metricas.h"
#include "ui/upper_bar/canvas_ui_upper.h"
#include "ui/widgets/canvas_animation.h"

namespace {

using Screen = Centinelas::SCREENS;

void Show(const engine::Ref<engine::GameObject>& panel, bool shown) {
  if (engine::GameObject* go = panel.get()) go->SetActive(shown);
}

bool Shown(const engine::Ref<engine::GameObject>& panel) {
  const engine::GameObject* go = panel.get();
  return go && go->activeSelf();
}

}  // namespace

void UITournamentController::Awake() {
  // An avatar already set is kept. Otherwise the saved index is used, 0 when there is none, and an
  // index outside the list leaves the avatar empty.
  if (!your_avatar) your_avatar = avatarAt(SavedData::LoadInt("avatar_id", 0));
  // The results and conversion panels sit under the screen, hidden until they are needed.
  if (!TournamentResults) TournamentResults = engine::FindObjectOfType<TournamentResultsUI>(true);
  // The search has to include inactive objects, which is what true asks for, or a hidden panel
  // would not be found.
  if (!ConversionUI) ConversionUI = engine::FindObjectOfType<CurrencyConversion>(true);
}

std::shared_ptr<engine::TextAsset> UITournamentController::avatarAt(int index) const {
  if (index < 0 || index >= static_cast<int>(avatar_list.size())) return nullptr;
  const engine::AssetRef<engine::TextAsset>& avatar = avatar_list[static_cast<size_t>(index)];
  // Aliasing shared_ptr: it points at the asset but shares ownership of the reference's holder, so
  // the asset stays alive for the caller even if avatar_list goes away.
  return std::shared_ptr<engine::TextAsset>(avatar.holder(), avatar.get());
}

void UITournamentController::Start() {
  StartRoutine(Opening());
}

// The connecting sign is shown by the upper bar, so a screen destroyed in mid-connection has to
// take it down itself. ShowConnecting does not set the flag tested here; the code that opens the
// sign must keep it in step.
void UITournamentController::OnDestroy() {
  if (connecting) CloseConnecting();
}

// The opponents, the store and RivalRank_RankedRewardsInfo do not count.
bool UITournamentController::InTournament() const {
  return Shown(RankedRewardsInfo) || Shown(TournamentInfo);
}

void UITournamentController::ShowConnecting() {
  if (CanvasUIUpper* bar = UIUpper.get()) bar->ShowConnecting();
}

void UITournamentController::CloseConnecting() {
  if (CanvasUIUpper* bar = UIUpper.get()) bar->CloseConnecting();
}

void UITournamentController::SetRootInteractable(bool interactable) {
  if (engine::CanvasGroup* root = UIRoot.get()) root->interactable = interactable;
}

void UITournamentController::RegisterBackHandler() {
  if (CanvasUIUpper* bar = UIUpper.get()) bar->show_backButton(this);
}

// --- panel navigation ---

void UITournamentController::SelectOpponent() {
  // Checked before anything changes, so without a connection the press leaves panels and screen as
  // they were.
  if (!connectionAvailable) return;
  Centinelas::Navigate(Screen::showEnemies);
  Show(SelectOpponentInfo, true);
  Show(MainButtons, false);
  Show(TournamentInfo, false);
  Show(RankedRewardsInfo, false);
  Show(RivalRank_RankedRewardsInfo, false);
  Show(Market, false);
  RegisterBackHandler();
}

void UITournamentController::EnterStore() {
  Centinelas::Navigate(Screen::market);
  Show(Market, true);
  Show(MainButtons, false);
  Show(TournamentInfo, false);
  Show(RankedRewardsInfo, false);
  Show(RivalRank_RankedRewardsInfo, false);
  Show(SelectOpponentInfo, false);
  RegisterBackHandler();
}

void UITournamentController::SeeLeaderBoards() {
  Centinelas::Navigate(Screen::leaderboard);
  Show(TournamentInfo, false);
  if (LeaderboardsUI* board = Leaderboards.get()) {
    board->Populate();
    board->Show(true);
  }
}

void UITournamentController::SeeRankedRewards() {
  Centinelas::Navigate(Screen::rankedRewards);
  Show(RankedRewardsInfo, true);
  Show(MainButtons, false);
  Show(TournamentInfo, false);
  Show(SelectOpponentInfo, false);
  Show(Market, false);
  RegisterBackHandler();
  // Started once the panel is active; the build is a routine, so it may go on after this method
  // has returned.
  StartRoutine(BuildRankedRewards());
}

// Lies over the current panel: nothing is hidden, and neither the screen nor the back handler
// changes.
void UITournamentController::OpenSelectAvatar() {
  engine::Debug::Log("Open Avatar");
  Show(SelectAvatar, true);
}

// The order of the tests decides when several panels are active. The rewards panels come first and
// lead back to TournamentInfo; TournamentInfo itself comes next and swallows the press, so the
// opponents and the store are reached only while it is hidden, as SelectOpponent and EnterStore
// leave it.
void UITournamentController::PressBackButton() {
  if (Shown(RankedRewardsInfo) || Shown(RivalRank_RankedRewardsInfo)) {
    Show(MainButtons, false);
    Show(TournamentInfo, true);
    Show(RankedRewardsInfo, false);
    Show(RivalRank_RankedRewardsInfo, false);
    Show(SelectOpponentInfo, false);
    Show(Market, false);
    Centinelas::Navigate(Screen::tournament);
  } else if (Shown(TournamentInfo)) {
    // The tournament's own view: back leaves nothing.
  } else if (Shown(SelectOpponentInfo)) {
    Show(MainButtons, false);
    Show(TournamentInfo, true);
    Show(RankedRewardsInfo, false);
    Show(RivalRank_RankedRewardsInfo, false);
    Show(SelectOpponentInfo, false);
    Centinelas::Navigate(Screen::tournament);
  } else if (Shown(Market)) {
    // The store is left for the tournaments menu, not for TournamentInfo, so a second press finds
    // none of these panels shown and does nothing.
    Show(TournamentInfo, false);
    Show(RankedRewardsInfo, false);
    Show(RivalRank_RankedRewardsInfo, false);
    Show(SelectOpponentInfo, false);
    Show(Market, false);
    // Logged before Navigate, so that CurrentScreen still names the screen being left.
    Metricas::AddUIInteraction("tournamentMarket",
                               Centinelas::ScreenName(Centinelas::CurrentScreen()), "cancel");
    Centinelas::Navigate(Screen::tournamentsMenu);
  }
}

// The count drops with every call, even when PressBackButton then finds nothing to leave.
// PressBackButton is bound under its own name too, and a direct call to it leaves the count alone.
void UITournamentController::OnBack() {
  --counter;
  PressBackButton();
}

// --- leaving ---

void UITournamentController::GotoScene(const std::string& scenename) {
  if (const auto& show = upperBarServices().showLoadingScreen) show();
  // Only a reload of this screen's own scene ends the simulation, together with its whole game
  // object; going elsewhere leaves it alone here.
  if (scenename == kSceneName)
    if (TournamentSimulation* sim = Simulator.get()) engine::Destroy(sim->gameObject());
  Centinelas::LoadSceneAsync(scenename, true);
}

// Input is locked first, so the buttons under the root cannot start something else while the scene
// is being replaced. The pending mark is set before the load because the reloaded scene gets a new
// controller, which shares no members with this one.
void UITournamentController::Tournament_OnEnd() {
  SetRootInteractable(false);
  PlayerDataHelper::SetPendingRewards(true);
  Centinelas::Navigate(Screen::tournamentsMenu);
  GotoScene(kSceneName);
}

// The strings are the names these members are registered under, so a member renamed in C++ should
// keep its string for existing bindings. OnBack is not registered; the upper bar is given the
// object itself.
void UITournamentController::describe(engine::TypeBuilder<UITournamentController>& t) {
  using C = UITournamentController;
  t.field("REPEAT_RATE", &C::REPEAT_RATE)
      .field("Simulator", &C::Simulator)
      .field("Leaderboards", &C::Leaderboards)
      .field("UIUpper", &C::UIUpper)
      .field("UIRoot", &C::UIRoot)
      .field("MainButtons", &C::MainButtons)
      .field("TournamentInfo", &C::TournamentInfo)
      .field("RankedRewardsInfo", &C::RankedRewardsInfo)
      .field("RivalRank_RankedRewardsInfo", &C::RivalRank_RankedRewardsInfo)
      .field("SelectOpponentInfo", &C::SelectOpponentInfo)
      .field("SelectAvatar", &C::SelectAvatar)
      .field("avatar_list", &C::avatar_list)
      .field("Market", &C::Market)
      .field("skirmish_oldmodel_obj", &C::skirmish_oldmodel_obj)
      .field("skirmish_rivalrank_obj", &C::skirmish_rivalrank_obj)
      .field("title_tournament", &C::title_tournament)
      .field("title_tournament_detail", &C::title_tournament_detail)
      .field("title_nexttournament", &C::title_nexttournament)
      .field("rr_title_tournament", &C::rr_title_tournament)
      .field("tournament_time_text", &C::tournament_time_text)
      .field("tournament_time_text_detail", &C::tournament_time_text_detail)
      .field("nexttournament_time_text", &C::nexttournament_time_text)
      .field("characters_compatibles_text", &C::characters_compatibles_text)
      .field("next_characters_compatibles_text", &C::next_characters_compatibles_text)
      .field("imagebg", &C::imagebg)
      .field("tipomission", &C::tipomission)
      .field("tipomission_detail", &C::tipomission_detail)
      .field("nexttipomission", &C::nexttipomission)
      .field("spritesTipoMission", &C::spritesTipoMission)
      .field("CurrentTournamentButton", &C::CurrentTournamentButton)
      .field("ActualCrownsText", &C::ActualCrownsText)
      .field("currentRankValue", &C::currentRankValue)
      .field("pointTonextTier", &C::pointTonextTier)
      .field("PendingChests", &C::PendingChests)
      .field("NextChest", &C::NextChest)
      .field("imagepointfilled", &C::imagepointfilled)
      .field("PendingChestNotif", &C::PendingChestNotif)
      .field("PendingChestBt", &C::PendingChestBt)
      .field("StartBt", &C::StartBt)
      .field("animationRangoUp", &C::animationRangoUp)
      .field("animationCrowns", &C::animationCrowns)
      .field("cratesData", &C::cratesData)
      .field("rankedrewardficha_template", &C::rankedrewardficha_template)
      .field("myscroll_rankedreward", &C::myscroll_rankedreward)
      .field("NickNameControl", &C::NickNameControl)
      .field("ErrorMessage", &C::ErrorMessage)
      .field("rivalrank", &C::rivalrank)
      .field("TournamentResults", &C::TournamentResults)
      .field("ConversionUI", &C::ConversionUI)
      .method("EnterTournament", &C::EnterTournament)
      .method("SelectOpponent", &C::SelectOpponent)
      .method("EnterStore", &C::EnterStore)
      .method("SeeLeaderBoards", &C::SeeLeaderBoards)
      .method("SeeRankedRewards", &C::SeeRankedRewards)
      .method("CloseRankedRewards", &C::CloseRankedRewards)
      .method("OpenSelectAvatar", &C::OpenSelectAvatar)
      .method("PressBackButton", &C::PressBackButton)
      .method("ClaimCrate", &C::ClaimCrate)
      .method("ShowRewards", &C::ShowRewards)
      .method("CloseTournamentResults", &C::CloseTournamentResults)
      .method("Tournament_OnEnd", &C::Tournament_OnEnd)
      .method("NickName_OnChange", &C::NickName_OnChange);
}
ENGINE_TYPE(UITournamentController);
