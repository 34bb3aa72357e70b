/*
 * Keeps the player's timed pass: which level is held, since when, and the latest moment seen, all
 * in saved data. Purchases and pending deliveries both end in ActivateAU, which saves the level,
 * hands out the cards and starts the boosts. Expiry has no timer; IsAUActive decides it when
 * called, moving the latest moment forward and, at the end, clearing the level and reverting the
 * boosts. Memory holds just the loaded list and the time of the last check, and Reset drops both.
 */
#include "meta/economy/advanced_user.h"

#include <cstdint>

#include "core/centinelas.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/log/debug.h"
#include "engine/platform/device_clock.h"
#include "engine/registry/type_builder.h"
#include "engine/resources/resources.h"
#include "engine/resources/text_asset.h"
#include "engine/scene/template_asset.h"
#include "meta/economy/canvas_ui_recompensa.h"
#include "meta/economy/economy_store_links.h"
#include "meta/economy/rewards_helper.h"
#include "meta/economy/saved_moments.h"
#include "meta/economy/temporal_boosts_manager.h"
#include "ui/upper_bar/canvas_ui_upper.h"

namespace {

struct State {
  std::shared_ptr<const AUList> aus;
  // The previous activity check of this run; MinValue while there was none. Apart from the VIP
  // level's.
  engine::DateTime last = engine::DateTime::MinValue();
};

// A function-local static is built on first use, so it is ready even for code that runs during
// static initialization.
State& S() {
  static State s;
  return s;
}

// The bool exists so that its initializer runs at program start and registers the hook.
const bool kResetHook = [] {
  engine::Runtime::AddResetHook([] { AdvancedUserUtils::Reset(); });
  return true;
}();

engine::DateTime Now() {
  return engine::DeviceClock::Now();
}

engine::TimeSpan Length(const AdvancedUserIAP& au) {
  return engine::TimeSpan(0, au.Hours, 0, 0);
}

// The reward screen with the pass's cards; false when it cannot be made.
bool ShowRewardScreen(const std::vector<std::pair<int, int>>& pairs) {
  auto tmpl = engine::Resources::Load<engine::Template>(CanvasUIRecompensa::kTemplate);
  engine::GameObject* go = tmpl && tmpl->root() ? engine::Instantiate(tmpl->root()) : nullptr;
  CanvasUIRecompensa* screen = go ? go->GetComponent<CanvasUIRecompensa>() : nullptr;
  // An instance without the screen component is destroyed again, so a failed attempt leaves no
  // stray object, and the caller can deliver the cards another way.
  if (!screen) {
    if (go) engine::Destroy(go);
    return false;
  }
  screen->InvokerScene = AdvancedUserUtils::kRewardScreenInvoker;
  screen->CreateSortedCardsFromClosedList(pairs);
  return true;
}

}  // namespace

// --- the product ---

void AdvancedUserIAP::LocalizeProduct(const PurchaseableProductMetadata& localData) {
  // Stored before the event fires, because the listeners read metadata from the product and not
  // from an argument.
  metadata = localData;
  OnLocalize_Product.Invoke();
}

void AdvancedUserIAP::OnPurchase() {
  AdvancedUserUtils::ActivateAU(this, true);
}

void AdvancedUserIAP::OnPending() {
  AdvancedUserUtils::ActivateAU(this, false);
}

bool AdvancedUserIAP::IsAvailable() const {
  return AdvancedUserUtils::CheckAdvancedUser(*this);
}

// metadata and OnLocalize_Product are not listed: LocalizeProduct fills the first at run time, and
// the second holds listeners.
void AdvancedUserIAP::describe(engine::TypeBuilder<AdvancedUserIAP>& t) {
  t.field("Level", &AdvancedUserIAP::Level)
      .field("Hours", &AdvancedUserIAP::Hours)
      .field("Id", &AdvancedUserIAP::Id)
      .field("iOS_Id", &AdvancedUserIAP::iOS_Id)
      .field("Android_Id", &AdvancedUserIAP::Android_Id)
      .field("Amazon_Id", &AdvancedUserIAP::Amazon_Id)
      .field("Test_iOS_Id", &AdvancedUserIAP::Test_iOS_Id)
      .field("Test_Android_Id", &AdvancedUserIAP::Test_Android_Id)
      .field("DefaultName", &AdvancedUserIAP::DefaultName)
      .field("ShortName", &AdvancedUserIAP::ShortName)
      .field("DefaultDescription", &AdvancedUserIAP::DefaultDescription)
      .field("DefaultCurrency", &AdvancedUserIAP::DefaultCurrency)
      .field("DefaultPrize", &AdvancedUserIAP::DefaultPrize)
      .field("imageasset_bg", &AdvancedUserIAP::imageasset_bg)
      .field("PrefabUIItem", &AdvancedUserIAP::PrefabUIItem)
      .field("ProductType", &AdvancedUserIAP::ProductType)
      .field("Boosts", &AdvancedUserIAP::Boosts)
      .field("Cards", &AdvancedUserIAP::Cards);
}
ENGINE_TYPE(AdvancedUserIAP);

void AUList::describe(engine::TypeBuilder<AUList>& t) {
  t.field("DefaultElementToShow", &AUList::DefaultElementToShow).field("levels", &AUList::levels);
}
ENGINE_TYPE(AUList);

// --- the pass ---

std::shared_ptr<const AUList> AdvancedUserUtils::LoadAdvancedUsers() {
  // A failed load is not remembered: aus stays null and the next call tries again.
  State& s = S();
  if (!s.aus) s.aus = engine::Resources::Load<AUList>(kListPath);
  return s.aus;
}

int AdvancedUserUtils::GetAULevel() {
  return SavedData::LoadInt(kLevelKey, 0);
}

const AdvancedUserIAP* AdvancedUserUtils::GetAU() {
  return GetAU(GetAULevel());
}

// The raw pointer belongs to the cached list, which outlives the local shared_ptr here; do not
// keep it across Reset.
const AdvancedUserIAP* AdvancedUserUtils::GetAU(int level) {
  const auto list = LoadAdvancedUsers();
  if (!list) return nullptr;
  for (const auto& au : list->levels)
    if (au && au->Level == level) return au.get();
  return nullptr;
}

// Compares the saved level alone and does not look at the hours, so a pass that has run out still
// counts until IsAUActive clears it.
bool AdvancedUserUtils::CheckAdvancedUser(const AdvancedUserIAP& au) {
  return GetAULevel() == au.Level;
}

// Level and start date are saved before anything else, so the steps after them already see the new
// pass. Buying while another level runs overwrites both, and the remaining hours are not added.
void AdvancedUserUtils::ActivateAU(const AdvancedUserIAP* au, bool showrewardscanvas) {
  if (!au) return;
  SavedData::SaveInt(kLevelKey, au->Level);
  SaveMoment(kActivateDateKey, Now());
  const std::vector<std::pair<int, int>> pairs = PairsOf(au->Cards);
  if (showrewardscanvas) {
    if (!ShowRewardScreen(pairs)) {
      // The cards would be lost with the screen: they wait in the pending rewards.
      engine::Debug::LogWarning(std::string("[AdvancedUserUtils] no reward screen '") +
                                CanvasUIRecompensa::kTemplate + "': the pass '" + au->Id +
                                "' goes to the pending rewards");
      RewardsHelper::AddPendingRewards(pairs);
    }
  } else {
    RewardsHelper::AddPendingRewards(pairs);
  }
  TemporalBoostsManager::ActivateBoosts(au->Boosts, S().aus);
  if (CanvasUIUpper* bar = CanvasUIUpper::instance())
    if (IUpperBarAUControl* widget = bar->AUControl.get()) widget->CheckAU();
  EconomyStoreLinks::SetConsumer();
}

// More than a query: it saves the latest moment seen and, once the hours are over, ends the pass.
// For a level that is not held it returns at once and changes nothing.
bool AdvancedUserUtils::IsAUActive(const AdvancedUserIAP& au) {
  if (GetAULevel() != au.Level) return false;
  const engine::DateTime end = GetAUActiveDate() + Length(au);
  engine::DateTime latest = LatestAUDate();
  const engine::DateTime now = Now();
  engine::DateTime& last = S().last;
  // Normal case: the clock has reached or passed the latest moment, which then follows it.
  if (now >= latest) {
    SaveMoment(kActivateLastDateKey, now);
    latest = now;
  } else if (last != engine::DateTime::MinValue() && now > last) {
    // The clock stands behind the latest moment seen: count only the seconds this run saw.
    const int64_t seconds = (now - last).ticks / engine::TimeSpan::TicksPerSecond;
    latest = latest + engine::TimeSpan(seconds * engine::TimeSpan::TicksPerSecond);
    SaveMoment(kActivateLastDateKey, latest);
  }
  // Updated in both cases, so the next check counts from this one and no second is added twice.
  last = now;
  // The end itself is outside: 24 hours begun at 10:00 are over at exactly 10:00 the next day.
  if (latest < end) return true;
  SavedData::SaveInt(kLevelKey, 0);
  DeactivateAU(au);
  return false;
}

void AdvancedUserUtils::CheckAdvancedUsers() {
  const auto list = LoadAdvancedUsers();
  if (!list) return;
  const int level = GetAULevel();
  if (level < 1) return;
  // level was read before the loop, but IsAUActive reads the saved one again. After it has ended
  // the pass, a second entry with the same level therefore gets false.
  for (const auto& au : list->levels)
    if (au && au->Level == level && IsAUActive(*au))
      TemporalBoostsManager::ActivateBoosts(au->Boosts, list);
}

// With no saved date the pass counts as started now, so its full length is still ahead.
engine::DateTime AdvancedUserUtils::GetAUActiveDate() {
  return LoadLocalMoment(kActivateDateKey, Now());
}

engine::DateTime AdvancedUserUtils::LatestAUDate() {
  return LoadLocalMoment(kActivateLastDateKey, Now());
}

// Reads without moving the latest moment, so the result shrinks as IsAUActive runs. A 24-hour pass
// begun at 10:00 and last seen at 16:00 has 18 hours left.
engine::TimeSpan AdvancedUserUtils::TimeLeft(const AdvancedUserIAP& au) {
  return (GetAUActiveDate() + Length(au)) - LatestAUDate();
}

// Reverts the boosts and leaves the saved level alone; IsAUActive clears that before calling.
void AdvancedUserUtils::DeactivateAU(const AdvancedUserIAP& au) {
  TemporalBoostsManager::DeactivateBoosts(au.Boosts);
}

// Writes the three player maxima directly as fixed values instead of going through DeactivateAU.
void AdvancedUserUtils::ResetAUData() {
  SavedData::SaveInt(kLevelKey, 0);
  SaveMoment(kActivateDateKey, Now());
  Centinelas::setplayer_CurrentMAXenergy(10);
  Centinelas::setplayer_CurrentMAXtickets(5);
  Centinelas::setplayer_CurrentMaxReplays(3);
}

// Clears memory only; the saved level and dates stay. The list is loaded again on next use, and
// the clock comparison starts over.
void AdvancedUserUtils::Reset() {
  S() = State();
}
