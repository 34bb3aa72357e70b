/*
 * Books a finished duel from TournamentMissionTempData into SavedData, then plays the result back
 * as animation. Start does the saving in one go and keeps the values from before the duel in
 * members; Update counts the completion up, while the Experience and Bar routines start after a
 * one-second delay. Bar moves the crown bar through AnimateBar and only reads saved values, so
 * leaving during the animation loses no crowns or crate. CloseRecompensaUI then picks the next
 * screen by the tournament's end date.
 */
#include "meta/tournaments/canvas_ui_recompensa_tournament.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "combat/player/camera_player_links.h"
#include "core/centinelas.h"
#include "core/load_language.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/log/debug.h"
#include "engine/platform/date_time.h"
#include "engine/platform/device_clock.h"
#include "engine/registry/type_builder.h"
#include "engine/render/camera.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "meta/tournaments/player_data.h"
#include "meta/tournaments/select_opponent_controller.h"
#include "meta/tournaments/tournament_mission_temp_data.h"
#include "meta/tournaments/tournament_utils.h"
#include "meta/tournaments/ui_tournament_controller.h"
#include "ui/upper_bar/canvas_ui_upper.h"

namespace {

constexpr int kCrownsPerChest = Centinelas::CrownsPerChest;

// An empty reference is skipped, so a design that lacks one of the labels still works; Show below
// does the same for objects.
void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (engine::Text* t = label.get()) t->text = text;
}

void Show(const engine::Ref<engine::GameObject>& go, bool shown) {
  if (engine::GameObject* g = go.get()) g->SetActive(shown);
}

}  // namespace

// The missing crowns are worked out from the bar as drawn and not from the saved total, so the
// text counts down along with the animation. A full bar gives 0, and no bar image gives the whole
// kCrownsPerChest.
void CanvasUIRecompensaTournament::RefreshNextChest() {
  const float fill = barrafill ? barrafill->fillAmount() : 0;
  const int missing = kCrownsPerChest - static_cast<int>(fill * kCrownsPerChest);
  SetText(NextChest, LoadLanguage::gettext("NEXT") + " " + LoadLanguage::gettext("CRATE") + ": " +
                         std::to_string(missing));
}

void CanvasUIRecompensaTournament::Start() {
  if (!UpperUI) UpperUI = engine::FindObjectOfType<CanvasUIUpper>(true);
  if (CanvasUIUpper* bar = UpperUI.get())
    if (!bar->gameObject()->activeSelf()) bar->gameObject()->SetActive(true);
  if (!UITournament) UITournament = engine::FindObjectOfType<UITournamentController>();
  if (!SelectOponentUI) SelectOponentUI = engine::FindObjectOfType<SelectOpponentController>();
  if (CameraPlayerLinks* links = CameraPlayerLinks::_instance)
    if (engine::Camera* camera = links->CamaraPlayerLocal_cam.get()) camera->setEnabled(false);
  if (CanvasUIUpper* bar = UpperUI.get()) {
    bar->ShowCanvas();
  } else {
    // With no upper bar in the scene, one is made from its template. If the template or its root
    // is missing, UpperUI stays empty, and the later uses test for that.
    auto tmpl = engine::Resources::Load<engine::Template>(CanvasUIUpper::kTemplate);
    if (engine::GameObject* go =
            tmpl && tmpl->root() ? engine::Instantiate(tmpl->root()) : nullptr) {
      go->setName("uppermenu");
      UpperUI = go->GetComponent<CanvasUIUpper>();
    }
  }

  // Read before the duel's crowns are added further down, so the total on screen is the one from
  // before this duel.
  actual_points = SavedData::LoadInt(PlayerDataHelper::kTournamentPoints, 0);
  SetText(progressText, "");
  SetText(totalpointsText, std::to_string(actual_points));
  isactionprogress = true;
  countertime_progress = 0;
  pointsToWin = TournamentMissionTempData::Points;

  // The old total c is kept because the bar has to start where the player last saw it, while the
  // saved value already includes the new crowns.
  const int c = SavedData::LoadInt(UITournamentController::kCrownsKey, 0);
  wonCrowns_ = TournamentMissionTempData::Crowns;
  SetText(CrownsWon, std::to_string(wonCrowns_));
  SavedData::SaveInt(UITournamentController::kCrownsKey, c + wonCrowns_);

  // The label keeps the old crate count, hidden when it is 0; Bar shows the raised count once the
  // bar has filled.
  const int p = SavedData::LoadInt(UITournamentController::kPendingChestsKey, 0);
  SetText(actualTier, std::to_string(p));
  if (engine::Text* tier = actualTier.get()) tier->gameObject()->SetActive(p != 0);

  // If a crate took 10 crowns, a saved 27 plus 4 won would give crowns = 7 and 7 + 4 = 11, which
  // reaches 10: one crate is added, and the bar starts at 0.7. The remainder is taken from c, the
  // total without this duel, or the won crowns would count twice.
  crowns = c % kCrownsPerChest;
  if (crowns + wonCrowns_ >= kCrownsPerChest)
    SavedData::SaveInt(UITournamentController::kPendingChestsKey, p + 1);
  if (engine::Image* fill = barrafill.get())
    fill->setFillAmount(static_cast<float>(crowns) / kCrownsPerChest);
  RefreshNextChest();

  // At most one outcome is shown: a win hides the other two, and a timeout counts only without a
  // win. Without an active duel the panels and the market button stay as the design left them.
  if (TournamentMissionTempData::isactive) {
    const bool won = TournamentMissionTempData::isWIN;
    const bool timeout = TournamentMissionTempData::isTimeOut;
    Show(youwin_obj, won);
    Show(timeout_obj, !won && timeout);
    Show(youlose_obj, !won && !timeout);
    SetText(winpointsText, "0");
    if (engine::Button* market = btn_blackmarket.get()) market->gameObject()->SetActive(false);
  }
  SavedData::SaveInt(PlayerDataHelper::kTournamentPoints, actual_points + wonCrowns_);
  // Covers the three saved values only; the experience is added later by its routine.
  booked = true;

  // Opponent index 3 gives 3 x 50 = 150 before the multiplier; index 0 gives 0, which the routine
  // skips.
  StartRoutine(Experience(TournamentMissionTempData::OpponentType * kExperiencePerOpponent));
  StartRoutine(Bar(wonCrowns_));
}

void CanvasUIRecompensaTournament::Update() {
  if (!isactionprogress) return;
  countertime_progress += engine::Time::deltaTime();
  // A duration of zero or less counts as finished, which avoids a division by zero and shows the
  // final figure at once.
  const float f = duration_progress > 0 ? countertime_progress / duration_progress : 1;
  // Both steps round up. With completion 0.5 the goal is 50, and at f = 0.51 the label reads 26%,
  // from 25.5.
  const int a = static_cast<int>(std::ceil(TournamentMissionTempData::completion * 100));
  if (f < 1) {
    SetText(progressText, std::to_string(static_cast<int>(std::ceil(f * a))) + "%");
  } else {
    // A frame can jump past the end, so the last step writes the goal itself and stops the
    // counter.
    isactionprogress = false;
    SetText(progressText, std::to_string(a) + "%");
  }
}

engine::Routine<> CanvasUIRecompensaTournament::Experience(int experience) {
  co_await engine::WaitSeconds(kRoutineDelay);
  // Looks again, inactive objects included, in case Start was left without a bar.
  if (!UpperUI) UpperUI = engine::FindObjectOfType<CanvasUIUpper>(true);
  if (experience > 0)
    if (CanvasUIUpper* bar = UpperUI.get())
      bar->AddExperience(static_cast<int>(experience * Centinelas::XPMultiplier()), false);
}

// Starts from the fill the bar has now, so successive calls join up without a jump. Zero seconds
// skips the loop, and with it the division by seconds, and goes straight to the target.
engine::Routine<> CanvasUIRecompensaTournament::AnimateBar(float target, float seconds) {
  engine::Image* fill = barrafill.get();
  const float from = fill ? fill->fillAmount() : 0;
  float left = seconds;
  while (left > 0) {
    const float u = std::clamp(1 - left / seconds, 0.0f, 1.0f);
    // The curve is slow at both ends: a quarter of the time covers about 0.16 of the way, and half
    // the time covers 0.5.
    if (fill) fill->setFillAmount(from + (target - from) * (3 * u * u - 2 * u * u * u));
    RefreshNextChest();
    left -= engine::Time::deltaTime();
    co_await engine::NextFrame();
  }
  // The loop ends before u is sure to have reached 1, so the exact target is set here.
  if (fill) fill->setFillAmount(target);
  RefreshNextChest();
}

engine::Routine<> CanvasUIRecompensaTournament::Bar(int wonCrowns) {
  co_await engine::WaitSeconds(kRoutineDelay);
  const int total = crowns + wonCrowns;
  if (total < kCrownsPerChest) {
    co_await StartRoutine(AnimateBar(static_cast<float>(total) / kCrownsPerChest,
                                     static_cast<float>(wonCrowns) * kSecondsPerCrown));
    co_return;
  }
  co_await StartRoutine(
      AnimateBar(1, static_cast<float>(kCrownsPerChest - crowns) * kSecondsPerCrown));
  for (const auto& go : showObjectOnUpgrade) Show(go, true);
  // Start has already saved the new crate, so this only reads the count and shows it at the moment
  // the bar is full.
  const int pending = SavedData::LoadInt(UITournamentController::kPendingChestsKey, 0);
  SetText(actualTier, std::to_string(pending));
  if (engine::Text* tier = actualTier.get()) tier->gameObject()->SetActive(true);
  co_await engine::WaitSeconds(kCrateShownSeconds);
  if (engine::Image* fill = barrafill.get()) fill->setFillAmount(0);
  // Crowns left over after the crate; when the crate was reached exactly this is 0 and the bar
  // stays empty.
  const int beyond = total - kCrownsPerChest;
  co_await StartRoutine(AnimateBar(static_cast<float>(beyond) / kCrownsPerChest,
                                   static_cast<float>(beyond) * kSecondsPerCrown));
}

void CanvasUIRecompensaTournament::OpenMarket() {
  if (!UpperUI) UpperUI = engine::FindObjectOfType<CanvasUIUpper>(true);
  if (CanvasUIUpper* bar = UpperUI.get()) bar->OpenMarket();
}

void CanvasUIRecompensaTournament::CloseRecompensaUI() {
  // The flag is never cleared, so repeated presses cannot start a second change of screen.
  if (oncefix_pressed) return;
  oncefix_pressed = true;
  const engine::DateTime now = engine::DeviceClock::UtcNow();
  const engine::DateTime end = engine::DateTime::FromFileTimeUtc(
      TournamentUtils::LoadUTCEndDate(PlayerDataHelper::LastTournamentPlayed(), now));
  if (end < now) {
    const int points = SavedData::LoadInt(PlayerDataHelper::kTournamentPoints, 0);
    // The stored result is only ever raised: 90 becomes 120 when the tournament ended on 120,
    // while a stored 150 stays.
    if (SavedData::LoadInt(PlayerDataHelper::kPlayerTournamentPoints, 0) < points)
      SavedData::SaveInt(PlayerDataHelper::kPlayerTournamentPoints, points);
    Centinelas::DirectLink_enterOnTourmament = false;
    Centinelas::Navigate(Centinelas::SCREENS::menu);
    Centinelas::LoadSceneAsync("main", true);
    return;
  }
  engine::Debug::Log("CloseRecompensaUI");
  // When Start found the tournament screen in the loaded scene, it is entered directly. Otherwise
  // its scene is loaded, with the direct-link flag set before the load begins.
  if (UITournamentController* screen = UITournament.get()) {
    screen->EnterTournament();
    return;
  }
  Centinelas::DirectLink_enterOnTourmament = true;
  Centinelas::Navigate(Centinelas::SCREENS::tournament);
  Centinelas::LoadSceneAsync(UITournamentController::kSceneName, true);
}

// Lists the references and settings but not the running state, such as crowns, booked and
// wonCrowns_, which Start sets on each showing.
void CanvasUIRecompensaTournament::describe(engine::TypeBuilder<CanvasUIRecompensaTournament>& t) {
  using C = CanvasUIRecompensaTournament;
  t.field("youwin_obj", &C::youwin_obj)
      .field("youlose_obj", &C::youlose_obj)
      .field("timeout_obj", &C::timeout_obj)
      .field("totalpointsText", &C::totalpointsText)
      .field("winpointsText", &C::winpointsText)
      .field("progressText", &C::progressText)
      .field("actualTier", &C::actualTier)
      .field("CrownsWon", &C::CrownsWon)
      .field("NextChest", &C::NextChest)
      .field("barrafill", &C::barrafill)
      .field("showObjectOnUpgrade", &C::showObjectOnUpgrade)
      .field("btn_blackmarket", &C::btn_blackmarket)
      .field("UpperUI", &C::UpperUI)
      .field("UITournament", &C::UITournament)
      .field("SelectOponentUI", &C::SelectOponentUI)
      .field("newrankRewardprice", &C::newrankRewardprice)
      .field("pointsTonextText", &C::pointsTonextText)
      .field("CrownsText", &C::CrownsText)
      .field("WinMultiplier", &C::WinMultiplier)
      .field("duration_progress", &C::duration_progress)
      .method("OpenMarket", &C::OpenMarket)
      .method("CloseRecompensaUI", &C::CloseRecompensaUI);
}
ENGINE_TYPE(CanvasUIRecompensaTournament);
