// The tournament screen: entering the running tournament, the error toasts, the results of a
// finished tournament.

#include <string>

#include "core/centinelas.h"
#include "core/coroutine_wrapper.h"
#include "core/internet_reachability.h"
#include "engine/core/game_object.h"
#include "engine/log/debug.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "engine/ui/canvas.h"
#include "meta/tournaments/data_tournament.h"
#include "meta/tournaments/player_data.h"
#include "meta/tournaments/tournament_mission_temp_data.h"
#include "meta/tournaments/tournament_results_ui.h"
#include "meta/tournaments/tournament_rival_rank.h"
#include "meta/tournaments/ui_tournament_controller.h"
#include "ui/dialogs/canvas_ui_sms.h"
#include "ui/upper_bar/canvas_ui_upper.h"

namespace {

using Screen = Centinelas::SCREENS;

// An unset reference is skipped, so a scene may leave out panels without breaking the calls below.
void Show(const engine::Ref<engine::GameObject>& panel, bool shown) {
  if (engine::GameObject* go = panel.get()) go->SetActive(shown);
}

// A new toast from its template showing `msg` unchanged; nothing when the template or its
// component is missing.
void Toast(const std::string& msg) {
  auto tmpl = engine::Resources::Load<engine::Template>(UITournamentController::kToastTemplate);
  if (!tmpl || !tmpl->root()) return;
  engine::GameObject* toast = engine::Instantiate(tmpl->root());
  if (!toast) return;
  if (CanvasUISMS* sms = toast->GetComponent<CanvasUISMS>()) sms->Starting(msg);
}

}  // namespace

// The tournament panel is shown without waiting for Connect, which goes on over several frames.
// UpdateInfo therefore runs twice on a successful entry: here on the record as it stands, and
// again in Connect once the record has been saved.
void UITournamentController::EnterTournament() {
  Centinelas::Navigate(Screen::tournament);
  engine::Debug::Log("[EnterTournament]");
  Show(MainButtons, false);
  Show(RankedRewardsInfo, false);
  Show(RivalRank_RankedRewardsInfo, false);
  Show(SelectOpponentInfo, false);
  Show(Market, false);
  StartRoutine(Connect());
  UpdateInfo();
  Show(TournamentInfo, true);
}

// Checks the internet time, then decides whether the saved record belongs to the running
// tournament (kept and updated) or to an earlier one (reset, with only name and device carried
// over). The root is not interactable during the check; on success this routine restores it, on
// failure showerror does.
engine::Routine<> UITournamentController::Connect() {
  if (connecting) {
    engine::Debug::Log("[Connect] Already Connecting");
    co_return;
  }
  // Each exit below must clear this flag, or every later entry would stop at the guard above.
  // CountdownTick reads it too.
  connecting = true;
  SetRootInteractable(false);
  CoroutineWrapper<WWWResponse> check(InternetReachability::CheckReachabilityInternet(false), this);
  co_await check;
  const WWWResponse* response = check.Result();
  engine::Debug::Log("Response: " + (response ? response->error.value_or("") : std::string()));
  // A missing response and a response with an error both count as offline; even an empty error
  // string counts, since only its presence is tested.
  connectionAvailable = response && !response->error.has_value();
  if (!connectionAvailable) {
    // Awaited, so that `connecting` stays true until the toast has run its course and a second
    // entry cannot overlap it.
    co_await StartRoutine(showerror(kNoConnection));
    connecting = false;
    co_return;
  }
  // Sets the countdown's clock again from the fresh answer, replacing the value that Countdown has
  // been advancing by itself.
  last_requested = response->date;
  ShowConnecting();

  PlayerData record = PlayerDataHelper::LoadTournamentData();
  // Stays null when the last played id has no definition in the calendar; the entry is then
  // handled like a first one, without a reset.
  const DataTournament* previous = nullptr;
  if (alltournaments)
    for (const DataTournament& t : alltournaments->list_tournaments)
      if (t.id == PlayerDataHelper::LastTournamentPlayed()) {
        previous = &t;
        break;
      }
  // Comparing addresses works because both pointers lead into alltournaments->list_tournaments.
  // Say the last id is 3 and the running one is 4: the pointers differ, and the record of 3 is
  // reset before 4 is entered.
  if (previous != myactualtournament) {
    if (previous) {
      // `record` was read before this reset, so the old name and device values are still at hand
      // for the copy below.
      PlayerDataHelper::ResetTournamentData();
      TournamentMissionTempData::ClearValues();
      // The record saved below is the new tournament's: the old one's points, victories and
      // counters stay behind; the nickname and the device go on.
      PlayerData fresh = PlayerDataHelper::LoadTournamentData();
      fresh.Name = record.Name;
      fresh.deviceID = record.deviceID;
      fresh.deviceName = record.deviceName;
      record = fresh;
    }
    // Runs for a first entry and for a change of tournament, but not on coming back to the same
    // one, so the base level is not set again by a return visit.
    PlayerDataHelper::SetBaseLevelCombat(actualLevelCombat);
  } else {
    PlayerDataHelper::UpdateTournamentResult(record);
    TournamentMissionTempData::ClearValues();
  }
  // The entry is stamped with the date of the response, not with the device's clock.
  if (myactualtournament) PlayerDataHelper::SetPlayerEntry(myactualtournament->id, response->date);
  PlayerDataHelper::SaveTournamentData(record);

  UpdateInfo();
  Show(TournamentInfo, true);
  CloseConnecting();
  SetRootInteractable(true);
  if (TournamentRivalRank* league = rivalrank.get(); league && myactualtournament)
    league->UpdateRankData(*myactualtournament, last_requested, true, false);
  connecting = false;
}

// Takes about two seconds: one under the overlay, one with the toast, then the sub-panels are
// hidden. It does not leave the scene; ErrorThenMain adds that step, while Connect does not.
engine::Routine<> UITournamentController::showerror(std::string msg) {
  ShowConnecting();
  co_await engine::WaitSeconds(1);
  CloseConnecting();
  Toast(msg);
  co_await engine::WaitSeconds(1);
  CloseConnecting();
  Show(TournamentInfo, false);
  Show(RankedRewardsInfo, false);
  Show(RivalRank_RankedRewardsInfo, false);
  Show(SelectOpponentInfo, false);
  Show(Market, false);
  Centinelas::Navigate(Screen::tournamentsMenu);
  SetRootInteractable(true);
}

// The message is taken by value because the routine outlives the call that starts it; a reference
// to a temporary string would dangle after the first wait.
engine::Routine<> UITournamentController::ErrorThenMain(std::string msg) {
  co_await StartRoutine(showerror(std::move(msg)));
  Centinelas::LoadSceneAsync("main", false);
}

engine::Routine<> UITournamentController::ShowTournamentResults() {
  SetRootInteractable(false);
  ShowConnecting();
  CoroutineWrapper<WWWResponse> check(InternetReachability::CheckReachabilityInternet(false), this);
  co_await check;
  const WWWResponse* response = check.Result();
  connectionAvailable = response && !response->error.has_value();
  // The pending flag is left untouched on this path, so the next opening tries the results again.
  if (!connectionAvailable) {
    co_await engine::WaitSeconds(1);
    CloseConnecting();
    Toast(kNoConnection);
    co_await engine::WaitSeconds(1);
    Centinelas::Navigate(Screen::menu);
    GotoScene("main");
    co_return;
  }
  if (!alltournaments || alltournaments->list_tournaments.empty()) {
    co_await engine::WaitSeconds(1);
    Centinelas::Navigate(Screen::menu);
    GotoScene("main");
    co_return;
  }
  const int id = PlayerDataHelper::LastTournamentPlayed();
  const DataTournament* finished = nullptr;
  for (const DataTournament& t : alltournaments->list_tournaments)
    if (t.id == id) {
      finished = &t;
      break;
    }
  if (finished) {
    SetRootInteractable(true);
    CloseConnecting();
    if (TournamentResultsUI* results = TournamentResults.get()) {
      results->ShowResults(*finished);
      co_return;
    }
    // A screen without its results panel keeps the rewards pending (nothing is lost).
    engine::Debug::LogWarning("[UITournamentController] no results panel for tournament " +
                              std::to_string(id));
    Centinelas::Navigate(Screen::menu);
    GotoScene("main");
    co_return;
  }
  // No definition for the last tournament, or no tournament stored: the results are closed
  // without a panel and the tournament check goes on.
  CloseConnecting();
  SetRootInteractable(true);
  CloseTournamentResults();
}

// Without a panel nothing is cleared, and the rewards stay pending. With one, the flag and the
// record are cleared before the prizes are granted.
void UITournamentController::ShowRewards() {
  TournamentResultsUI* results = TournamentResults.get();
  if (!results) return;
  PlayerDataHelper::SetPendingRewards(false);
  PlayerDataHelper::ResetTournamentData();
  results->ShowRewards();
}

// Clears the flag and the record itself, because it is also reached from ShowTournamentResults
// without ShowRewards having run. It then makes the same choice as the end of Opening: enter, or
// toast and main menu.
void UITournamentController::CloseTournamentResults() {
  PlayerDataHelper::SetPendingRewards(false);
  PlayerDataHelper::ResetTournamentData();
  if (CanvasUIUpper* bar = UIUpper.get()) bar->ShowCanvas();
  if (connectionAvailable && tournamentAvailable) {
    EnterTournament();
    return;
  }
  StartRoutine(ErrorThenMain(connectionAvailable ? kNoSkirmish : kNoConnection));
}
