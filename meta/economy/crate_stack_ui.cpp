/*
 * Drives the crate widget from one routine, refresh, which draws the row, counts the wait down and
 * ends by showing the claim button. Awake, a claim and the two Update calls go through Restart, so
 * one countdown at a time writes the labels. The loop and the gold button share two fields: the
 * loop sets real_gold_needed, and OnPressReceiveNow charges that amount and sets pay_by_gold,
 * which makes the loop end with the quick slide.
 */
#include "meta/economy/crate_stack_ui.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/centinelas.h"
#include "core/convert_time.h"
#include "core/load_language.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/platform/device_clock.h"
#include "engine/registry/type_builder.h"
#include "engine/resources/texture.h"
#include "engine/ui/graphic.h"
#include "meta/economy/canvas_ui_recompensa.h"
#include "meta/economy/crates_data.h"
#include "meta/economy/crates_stack.h"
#include "meta/economy/daily_reward_utils.h"
#include "meta/economy/reward_screen_factory.h"
#include "ui/upper_bar/canvas_ui_upper.h"
#include "ui/widgets/canvas_animation.h"

namespace {

void Show(const engine::Ref<engine::GameObject>& go, bool shown) {
  if (engine::GameObject* o = go.get()) o->SetActive(shown);
}
// An unset reference counts as hidden.
bool Shown(const engine::Ref<engine::GameObject>& go) {
  engine::GameObject* o = go.get();
  return o && o->activeSelf();
}
void SetLabel(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (engine::Text* t = label.get()) t->SetText(text);
}
std::string Header() {
  return "<size=20>" + LoadLanguage::gettext(CrateStackUI::kNextCrate) + "</size>\n";
}

}  // namespace

void CrateTypeDesc::describe(engine::TypeBuilder<CrateTypeDesc>& t) {
  t.field("img", &CrateTypeDesc::img).field("color", &CrateTypeDesc::color);
}
ENGINE_TYPE(CrateTypeDesc);

void CrateStackUI::Awake() {
  CratesStack::LoadStackData();
  // Also starts the first countdown, since it ends in Restart.
  UpdateSpeedCrates();
}

void CrateStackUI::Restart() {
  // Stopping comes first: an older refresh left running would keep writing the same labels and
  // moving the same row. A paid slide under way is cut short too, and the new routine sets the row
  // again.
  StopAllRoutines();
  refresh_ = StartRoutine(refresh());
}

void CrateStackUI::UpdateSpeedCrates() {
  // Kept at 1 or more because refresh divides by it to get the length of its pause.
  CrateSpeedMultiplier = std::max(1, SavedData::LoadInt("ctsm", 1));
  Restart();
}

void CrateStackUI::UpdateCounterDown() {
  Restart();
}

void CrateStackUI::setCrate(int crate, int type) {
  // A type without a description leaves the slot as it was. The slot index is checked against
  // Crates and FxCrates separately below, so the two lists may differ in length.
  if (crate < 0 || type < 0 || static_cast<size_t>(type) >= CrateTypes.size()) return;
  const CrateTypeDesc& desc = CrateTypes[static_cast<size_t>(type)];
  if (static_cast<size_t>(crate) < Crates.size())
    if (engine::Image* image = Crates[static_cast<size_t>(crate)].get()) {
      image->sprite = desc.img;
      image->SetColor(desc.color);
    }
  if (static_cast<size_t>(crate) < FxCrates.size())
    if (engine::Image* glow = FxCrates[static_cast<size_t>(crate)].get()) {
      engine::Color c = desc.color;
      // The glow takes the crate's colour but a fixed opacity, whatever alpha the description
      // holds.
      c.a = 0.3f;
      glow->SetColor(c);
    }
}

std::string CrateStackUI::FormatTimeSpan(engine::TimeSpan ts, const std::string& hoursSep,
                                         const std::string& minutesSep) {
  // Fractions of a second are dropped and a negative span shows as zeros. With ":" as both
  // separators, 3725 s gives 01:02:05 and 90000 s gives 25:00:00.
  const int64_t total = std::max<int64_t>(0, static_cast<int64_t>(ts.TotalSeconds()));
  char buf[64];
  std::snprintf(buf, sizeof buf, "%02lld%s%02lld%s%02lld", static_cast<long long>(total / 3600),
                hoursSep.c_str(), static_cast<long long>(total / 60 % 60), minutesSep.c_str(),
                static_cast<long long>(total % 60));
  return buf;
}

// Moves the parent of the first crate image, so the whole row slides together. With t = 1, a full
// wait left, it stands at Points[0]; with t = 0, the crate ready, at Points[1].
void CrateStackUI::PlaceRow(float t) {
  if (Crates.empty() || Points.size() < 2) return;
  engine::Image* first = Crates[0].get();
  engine::Transform* row = first ? first->transform()->parent() : nullptr;
  engine::Transform* from = Points[1].get();
  engine::Transform* to = Points[0].get();
  if (!row || !from || !to) return;
  row->setLocalPosition(engine::Vector3::Lerp(from->localPosition(), to->localPosition(), t));
}

engine::Routine<> CrateStackUI::refresh() {
  for (int i = 0; i < CratesStack::STACK_SIZE; ++i) setCrate(i, CratesStack::NextCrateType(i));
  const bool premium = Centinelas::IsPremiumSubscriptionActive();
  if (premium) {
    Show(obj_premium, true);
    if (engine::Text* t = TimeLeft.get()) t->gameObject()->SetActive(false);
  }
  Show(ClaimBt, false);
  Show(notif, false);
  if (CanvasAnimation* arrows = flechas_animadas.get()) arrows->Play();
  // Starts from the full price; the loop lowers it to the share of the wait that is left.
  real_gold_needed = CratesStack::Gold_Needed();
  pay_by_gold = false;
  const int seconds = CratesStack::CurrentCrateTime();
  const engine::DateTime start = CratesStack::CurrentCrateStartDate();
  const engine::DateTime end = start.AddSeconds(seconds);
  const engine::DateTime endWithoutPremium =
      start.AddSeconds(std::ceil(static_cast<double>(seconds) * 1.25));
  // Taken once, before the loop, as the fixed base of the faster count; the real countdown is
  // worked out from the clock on each pass.
  const int64_t remainingAtStart =
      static_cast<int64_t>((end - engine::DeviceClock::Now()).TotalSeconds());
  int64_t ticks = 0;
  double fraction = 0;
  // NewCrateAvailable does more than test: when the wait has run out it also makes the crate
  // pending, which OnClaim relies on. If the crate is ready at the start, the body never runs.
  while (!CratesStack::NewCrateAvailable() && !pay_by_gold) {
    const engine::DateTime now = engine::DeviceClock::Now();
    const engine::TimeSpan remaining = end - now;
    ++ticks;
    // Falls by one on each pass, and the passes come as many times faster as the multiplier. With
    // 100 s left and a multiplier of 2 it starts at 199 and drops every half second, so it still
    // nears zero when the real wait ends.
    const int64_t shownCount = CrateSpeedMultiplier * remainingAtStart - ticks;
    const std::string left = FormatTimeSpan(remaining, ":", ":");
    if (CrateSpeedMultiplier == 1) {
      SetLabel(TimeLeft, Header() + left);
      if (premium)
        SetLabel(TimeLeftPremiumSimulated,
                 Header() + FormatTimeSpan(endWithoutPremium - now, ":", ":") + "\n" + left);
    } else {
      SetLabel(TimeLeft, Header() + left + "<size=16>\n( " +
                             ConvertTime::convertLongToTimeString(shownCount) + " )</size>");
    }
    // A device clock set back after the wait began leaves more than the whole wait: the crate
    // is then priced and placed as a full wait, never above its full price.
    fraction = seconds > 0 ? std::clamp(remaining.TotalSeconds() / seconds, 0.0, 1.0) : 0;
    PlaceRow(static_cast<float>(fraction));
    if (seconds > 0 && remaining.TotalSeconds() > kReceiveNowHiddenSeconds) {
      Show(receive_now_obj, true);
      // A 75 gold crate with half its wait left costs ceil(37.5) = 38. A 20 gold crate with a
      // tenth left would cost 2, so the minimum raises it to 5.
      real_gold_needed = std::max(
          kMinReceiveNowGold, static_cast<int>(std::ceil(CratesStack::Gold_Needed() * fraction)));
      SetLabel(receive_now_prize, std::to_string(real_gold_needed));
    } else if (Shown(receive_now_obj)) {
      Show(receive_now_obj, false);
    }
    // Tested after the gold offer has been updated, so this pass's state counts. The video button
    // appears only beside that offer, and once shown it isn't asked for again.
    if (video_reward_obj && !Shown(video_reward_obj) && Shown(receive_now_obj) &&
        Centinelas::isUserWithFreeVideosToReduceTimeCrates())
      Show(video_reward_obj, true);
    co_await engine::WaitSeconds(1.0f / static_cast<float>(CrateSpeedMultiplier));
  }
  // The flag tells a bought crate from one whose wait ran out; both leave the loop, but only the
  // bought one has a row still far from its end.
  if (pay_by_gold) {
    Show(receive_now_obj, false);
    for (int counter = 0; counter < kPaidRowFrames; ++counter) {
      co_await engine::EndOfFrame{};
      // Slides on from the place of the last pass. With fraction 0.6 the first frame gives 0.6,
      // the sixteenth 0.3 and the last 0.02; the PlaceRow(0) below closes the remaining gap.
      PlaceRow(
          static_cast<float>(fraction * (1.0 - counter / static_cast<double>(kPaidRowFrames))));
    }
  }
  // Needed without a payment too: a crate that is ready at once skips the loop, and the offer and
  // the row may still stand as an earlier run left them.
  Show(receive_now_obj, false);
  PlaceRow(0);
  SetLabel(TimeLeft, "");
  Show(ClaimBt, true);
  Show(notif, true);
  if (CanvasAnimation* arrows = flechas_animadas.get()) arrows->Pause();
}

void CrateStackUI::OnClaim() {
  if (CratesStack::PendingCrate() >= 0) {
    // The crate is claimed only once the screen exists; if it can't be created, the crate stays
    // pending and can be claimed again.
    if (CanvasUIRecompensa* screen = CreateRewardScreen("CrateStackUI")) {
      // Read before the claim, which sets the pending crate back to -1.
      const int type = CratesStack::PendingCrate();
      CratesStack::ClaimPendingCrate();
      screen->InvokerScene = "CRATE";
      screen->CreateSorterCardsFromCofre(Data.get(), type, false);
      DailyRewardUtils::AddDailyValue(DailyRewardUtils::DAILY_REWARDS_CRATES_VARIABLE, 1);
    }
  }
  Restart();
}

void CrateStackUI::OnPressReceiveNow() {
  CanvasUIUpper* bar = CanvasUIUpper::instance();
  // Compares with the price the loop last worked out, the same amount that is charged below. With
  // too little gold, nothing but the gold panel changes.
  if (Centinelas::gold() < real_gold_needed) {
    if (bar) bar->ShowGoldPanel();
    return;
  }
  if (bar)
    bar->QuitaGold(real_gold_needed);
  else
    Centinelas::quitagold(real_gold_needed);
  // Hidden here because the loop may sleep for up to a second before it sees the flag.
  Show(receive_now_obj, false);
  pay_by_gold = true;
  // The gold taken and the crate it bought reach the file together.
  CratesStack::ReduceTimebyGold();
  SavedData::saveAllDataLocal();
}

void CrateStackUI::PressOpen_ReceiveNow() {
  // The open and close buttons replace each other, so one of them shows at a time;
  // PressClose_ReceiveNow is the mirror of this.
  Show(btn_open_receive_now, false);
  Show(btn_close_receive_now, true);
  if (CanvasAnimation* a = receive_now_animation_scaleOut.get()) a->StartingAndShow();
}

void CrateStackUI::PressClose_ReceiveNow() {
  Show(btn_open_receive_now, true);
  Show(btn_close_receive_now, false);
  if (CanvasAnimation* a = receive_now_animation_scaleIn.get()) a->StartingAndShow();
}

void CrateStackUI::describe(engine::TypeBuilder<CrateStackUI>& t) {
  using C = CrateStackUI;
  t.field("TimeLeft", &C::TimeLeft)
      .field("TimeLeftPremiumSimulated", &C::TimeLeftPremiumSimulated)
      .field("obj_premium", &C::obj_premium)
      .field("Crates", &C::Crates)
      .field("FxCrates", &C::FxCrates)
      .field("CrateTypes", &C::CrateTypes)
      .field("Points", &C::Points)
      .field("ClaimBt", &C::ClaimBt)
      .field("notif", &C::notif)
      .field("Data", &C::Data)
      .field("flechas_animadas", &C::flechas_animadas)
      .field("receive_now_obj", &C::receive_now_obj)
      .field("receive_now_prize", &C::receive_now_prize)
      .field("btn_open_receive_now", &C::btn_open_receive_now)
      .field("btn_close_receive_now", &C::btn_close_receive_now)
      .field("receive_now_animation_scaleOut", &C::receive_now_animation_scaleOut)
      .field("receive_now_animation_scaleIn", &C::receive_now_animation_scaleIn)
      .field("video_reward_obj", &C::video_reward_obj)
      .method("OnClaim", &C::OnClaim)
      .method("OnPressReceiveNow", &C::OnPressReceiveNow)
      .method("PressOpen_ReceiveNow", &C::PressOpen_ReceiveNow)
      .method("PressClose_ReceiveNow", &C::PressClose_ReceiveNow)
      .method("UpdateSpeedCrates", &C::UpdateSpeedCrates)
      .method("UpdateCounterDown", &C::UpdateCounterDown);
}
ENGINE_TYPE(CrateStackUI);
