/*
 * Starts, refreshes and ends the current store subscription and the current local one, whose state
 * lives in the saved store under separate keys. Activation saves the id, grants the first day
 * once, switches the boosts on and then tells listeners. Later checks compare the last claimed UTC
 * day with today and put one day's rewards in the pending list. The store kind ends when its
 * purchase record is missing or its period is over; the local kind is ended by two separate calls,
 * one for boosts and listeners and one for the saved keys.
 */
#include "meta/economy/subscriptions_manager.h"
#include "meta/economy/saved_moments.h"

#include <utility>
#include <vector>

#include "core/cards/load_cartas.h"
#include "core/internet_reachability.h"
#include "core/saved_data.h"
#include "core/singleton.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/log/debug.h"
#include "engine/platform/device_clock.h"
#include "engine/registry/type_builder.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "meta/economy/canvas_ui_recompensa.h"
#include "meta/economy/economy_store_links.h"
#include "meta/economy/rewards_helper.h"
#include "meta/economy/subscriptions.h"
#include "meta/economy/temporal_boosts_manager.h"
#include "meta/economy/vip_utils.h"
#include "services/analytics/metricas.h"
#include "services/analytics/my_transaction.h"
#include "ui/upper_bar/upper_bar_links.h"

namespace {

using engine::DateTime;
using M = SubscriptionsManager;

// The card id under which VIP points are granted, so they travel through the reward lists like any
// other card.
constexpr int kVipPoints = 9912;

// The event lives in a function, so it is constructed on first use and static initialisation order
// does not matter. Its flag is true on activation and false on an end.
engine::Event<const std::string&, bool>& ChangedEvent() {
  static engine::Event<const std::string&, bool> e;
  return e;
}

const bool kResetHook = [] {
  // Assigning a fresh event drops the listeners registered before the reset.
  engine::Runtime::AddResetHook([] { ChangedEvent() = engine::Event<const std::string&, bool>(); });
  return true;
}();

void ShowConnecting() {
  if (const auto& f = upperBarServices().showConnectingPanel) f();
}

void HideConnecting() {
  if (const auto& f = upperBarServices().hideConnectingPanel) f();
}

bool SameUtcDay(DateTime a, DateTime b) {
  // The year is needed too: 1 February is day 32 in every year.
  return a.DayOfYear() == b.DayOfYear() && a.Year() == b.Year();
}

DateTime UtcMidnight(DateTime moment) {
  // The time of day is cut off and the kind is set to UTC, so that saving it as a UTC file time
  // does not treat it as local time.
  return DateTime::SpecifyKind(moment.Date(), engine::DateTimeKind::Utc);
}

// For log lines only; parts are not padded, so a moment may read 2024-3-5 7:4:9.
std::string LongForm(DateTime d) {
  return std::to_string(d.Year()) + "-" + std::to_string(d.Month()) + "-" +
         std::to_string(d.Day()) + " " + std::to_string(d.Hour()) + ":" +
         std::to_string(d.Minute()) + ":" + std::to_string(d.Second());
}

std::vector<SortedCards> Entries(const std::vector<RewardLine>& lines) {
  std::vector<SortedCards> entries;
  for (const RewardLine& l : lines) {
    SortedCards e;
    e.card_info = LoadCartas::GetCardById(l.card);
    e.num_cards = l.num_cards;
    // Lines whose card is not in the catalogue are left out of the report. The grants use PairsOf
    // instead, which keeps every line.
    if (e.card_info) entries.push_back(e);
  }
  return entries;
}

void PostReward(const std::string& name, const ISubscription& s) {
  // Entries looks cards up by id, so the catalogue is loaded first.
  LoadCartas::LoadAllCards();
  const std::vector<SortedCards> entries = Entries(s.DailyRewards);
  MyTransaction t;
  Metricas::FillTransaction(entries, static_cast<int>(entries.size()), t);
  Metricas::AddTransaction(name, s.Id, "REWARD", t);
}

// The reward screen with the pairs; false when it cannot be made.
bool ShowRewardScreen(const std::vector<std::pair<int, int>>& pairs) {
  auto tmpl = engine::Resources::Load<engine::Template>(CanvasUIRecompensa::kTemplate);
  engine::GameObject* go = tmpl && tmpl->root() ? engine::Instantiate(tmpl->root()) : nullptr;
  CanvasUIRecompensa* screen = go ? go->GetComponent<CanvasUIRecompensa>() : nullptr;
  if (!screen) {
    // Without this, an instance lacking the screen component would stay in the scene.
    if (go) engine::Destroy(go);
    return false;
  }
  screen->CreateSortedCardsFromClosedList(pairs);
  return true;
}

}  // namespace

SubscriptionsManager* SubscriptionsManager::Instance() {
  return Singleton<SubscriptionsManager>::Instance();
}

engine::Event<const std::string&, bool>& SubscriptionsManager::OnSubscriptionChanged() {
  return ChangedEvent();
}

// Until this list is loaded, the lookups by id return null and nothing counts as an active
// product.
void SubscriptionsManager::Awake() {
  subscriptions = engine::Resources::Load<SubscriptionsList>(kListPath);
}

// --- what is current ---

bool SubscriptionsManager::IsSubscriptionActive() const {
  // Needs the saved id to match a listed product, whereas IsPremiumSubscriptionActive only needs a
  // saved id and works without an instance or the list.
  return GetActiveSubscription() != nullptr;
}

bool SubscriptionsManager::IsPremiumSubscriptionActive() {
  return !SavedData::LoadString(CURRENT_SUBSCRIPTION_KEY, "").empty();
}

bool SubscriptionsManager::IsLocalSubscriptionActive() {
  return !SavedData::LoadString(CUSTOM_CURRENT_SUBSCRIPTION_KEY, "").empty();
}

bool SubscriptionsManager::IsSubscriptionActive(const ISubscription& s) {
  return s.IsSubscriptionActive();
}

const Subscription* SubscriptionsManager::GetActiveSubscription() const {
  if (!subscriptions) return nullptr;
  const std::string id = SavedData::LoadString(CURRENT_SUBSCRIPTION_KEY, "");
  for (const auto& s : subscriptions->subscriptions)
    if (s && s->Id == id) return s.get();
  return nullptr;
}

const LocalSubscription* SubscriptionsManager::GetLocalActiveSubscription() const {
  if (!subscriptions) return nullptr;
  const std::string id = SavedData::LoadString(CUSTOM_CURRENT_SUBSCRIPTION_KEY, "");
  for (const auto& s : subscriptions->local_subscriptions)
    if (s && s->Id == id) return s.get();
  return nullptr;
}

// Store products are searched first, so one of them wins if a local product has the same id.
const ISubscription* SubscriptionsManager::GetSubscriptionById(const std::string& id) const {
  if (!subscriptions) return nullptr;
  for (const auto& s : subscriptions->subscriptions)
    if (s && s->Id == id) return s.get();
  for (const auto& s : subscriptions->local_subscriptions)
    if (s && s->Id == id) return s.get();
  return nullptr;
}

// --- starts ---

void SubscriptionsManager::GrantFirstDay(const ISubscription& s, int vipPointsBefore,
                                         bool showrewards) {
  // The pairs are the daily rewards plus, for a player below the guaranteed VIP level, that
  // level's points. The full amount is added, not the difference: with 200 points and a level at
  // 500, a pair of 500 VIP points joins the list.
  std::vector<std::pair<int, int>> pairs = PairsOf(s.DailyRewards);
  if (!s.DailyRewards.empty()) PostReward("Subscription day 1", s);
  if (const VIPLevel* vip = s.vipLevel(); vip && vipPointsBefore < vip->VipPoints)
    pairs.emplace_back(kVipPoints, vip->VipPoints);
  if (pairs.empty()) return;
  if (showrewards) {
    if (ShowRewardScreen(pairs)) return;
    // Without its screen the first day would be lost: it waits in the pending rewards.
    engine::Debug::LogWarning(std::string("[SubscriptionsManager] no reward screen '") +
                              CanvasUIRecompensa::kTemplate + "': the first day of '" + s.Id +
                              "' goes to the pending rewards");
  }
  RewardsHelper::AddPendingRewards(pairs);
}

void SubscriptionsManager::ActivateSubscription(const Subscription& s, bool showrewards) {
  ShowConnecting();
  EconomyStoreLinks::SetConsumer();
  // Read before anything is granted, so GrantFirstDay compares the level with the points the
  // player had on activation.
  const int vipPoints = VIPUtils::GetVIPPoints();
  // The old id must be read before the next line overwrites it; it tells a renewal from a change
  // of product.
  const std::string previous = SavedData::LoadString(CURRENT_SUBSCRIPTION_KEY, "");
  SavedData::SaveString(CURRENT_SUBSCRIPTION_KEY, s.Id);
  const std::string bought = s.Id + "_bought";
  // The saved flag outlives the subscription: a player who lets it end and buys the same product
  // again gets the VIP check but no second first day.
  if (previous == s.Id || SavedData::LoadBool(bought, false)) {
    checkVIPPoints(s);
  } else {
    engine::Debug::Log("[SubscriptionsManager:ActivateSubscription] New subscription!");
    GrantFirstDay(s, vipPoints, showrewards);
    SavedData::SaveBool(bought, true);
    // Today's rewards are granted: the daily step starts with tomorrow.
    SaveMoment(SUBSCRIPTION_DATE_KEY, UtcMidnight(engine::DeviceClock::UtcNow()));
  }
  TemporalBoostsManager::ActivateBoosts(s.Boosts, subscriptions);
  // Listeners are told after the id, the rewards and the boosts are in place, so they see the
  // finished state.
  ChangedEvent().Invoke(s.Id, true);
  HideConnecting();
  // Comes last so that the save includes what the steps above and the listeners wrote.
  SavedData::saveAllDataRemote();
}

void SubscriptionsManager::ActivateSubscription(const LocalSubscription& s, bool showrewards) {
  EconomyStoreLinks::SetConsumer();
  // The routine waits for the time and finishes later, so the caller cannot count on the
  // subscription being current on return. It keeps a pointer to the product, which must outlive
  // the wait.
  StartRoutine(&SubscriptionsManager::activateSubscription, &s, showrewards);
}

engine::Routine<> SubscriptionsManager::activateSubscription(const LocalSubscription* s,
                                                             bool showrewards) {
  ShowConnecting();
  const TimeRequestResponse tr = co_await InternetReachability::GetUTCTimeCoroutine();
  const int vipPoints = VIPUtils::GetVIPPoints();
  // Compared after the wait, against what is saved by then. The same id again is no new start: it
  // only runs the daily check and keeps the original start date.
  if (SavedData::LoadString(CUSTOM_CURRENT_SUBSCRIPTION_KEY, "") != s->Id) {
    engine::Debug::Log("[SubscriptionsManager:activateSubscription] New subscription!");
    SavedData::SaveString(CUSTOM_CURRENT_SUBSCRIPTION_KEY, s->Id);
    SaveMoment(CUSTOM_SUBSCRIPTION_DATE_KEY, tr.time);
    // The claim date starts equal to the activation date, so the daily step finds today's rewards
    // already claimed.
    SaveMoment(CUSTOM_SUBSCRIPTION_DR_DATE_KEY, tr.time);
    GrantFirstDay(*s, vipPoints, showrewards);
  } else {
    CheckCustomSubscription();
  }
  TemporalBoostsManager::ActivateBoosts(s->Boosts, subscriptions);
  ChangedEvent().Invoke(s->Id, true);
  SavedData::saveAllDataLocal();
  HideConnecting();
}

// --- daily steps ---

void SubscriptionsManager::CheckCustomSubscription() {
  engine::Debug::Log("[SubscriptionsManager:CheckCustomSubscription]");
  ShowConnecting();
  const std::string id = SavedData::LoadString(CUSTOM_CURRENT_SUBSCRIPTION_KEY, "");
  if (id.empty()) {
    engine::Debug::Log("[SubscriptionsManager:CheckCustomSubscription] null id");
  } else if (const LocalSubscription* s = GetLocalActiveSubscription()) {
    checkCustomSubscriptionDR(*s, engine::DeviceClock::UtcNow());
  }
  HideConnecting();
}

void SubscriptionsManager::checkCustomSubscriptionDR(const LocalSubscription& s, DateTime now_utc) {
  // A missing claim date counts as now, so this check then grants nothing.
  const DateTime last = LoadUtcMoment(CUSTOM_SUBSCRIPTION_DR_DATE_KEY, now_utc);
  engine::Debug::Log("Last day claimed: " + LongForm(last));
  if (SameUtcDay(last, now_utc)) return;
  // Saved as midnight, since only the day is compared. Days missed in between are not made up:
  // after three days away, one list is granted.
  SaveMoment(CUSTOM_SUBSCRIPTION_DR_DATE_KEY, UtcMidnight(now_utc));
  const DateTime start = LoadUtcMoment(CUSTOM_SUBSCRIPTION_DATE_KEY, now_utc);
  // Started on the 1st at 10:00 and checked on the 3rd at 12:00, 2.08 days are cut to 2 and give
  // day 3. The number goes only into the reported name; the rewards are the same every day.
  grantDailyRewards(s, static_cast<int>((now_utc - start).TotalDays()) + 1);
}

// Adds the level's whole amount when the player is below it: 200 points with a level at 500 become
// 700. The total is then at or above the level, so repeated calls add nothing until the points
// fall below it again.
void SubscriptionsManager::checkVIPPoints(const ISubscription& s) {
  const VIPLevel* vip = s.vipLevel();
  if (!vip) return;
  const int points = VIPUtils::GetVIPPoints();
  if (points < vip->VipPoints) VIPUtils::UpdateVIPPoints(points + vip->VipPoints);
}

void SubscriptionsManager::checkDailyRewards(DateTime purchaseDate, DateTime now_utc,
                                             const ISubscription& s) {
  // Without a saved claim the purchase day counts as claimed, as its rewards belong to the
  // activation.
  const DateTime last = LoadUtcMoment(SUBSCRIPTION_DATE_KEY, purchaseDate);
  engine::Debug::Log("Purchase date: " + LongForm(purchaseDate));
  engine::Debug::Log("Last day claimed: " + LongForm(last));
  if (SameUtcDay(last, now_utc)) return;
  grantDailyRewards(s, static_cast<int>((now_utc - purchaseDate).TotalDays()) + 1);
  SaveMoment(SUBSCRIPTION_DATE_KEY, UtcMidnight(now_utc));
}

void SubscriptionsManager::grantDailyRewards(const ISubscription& s, int day) {
  if (s.DailyRewards.empty()) return;
  PostReward("Subscription day " + std::to_string(day), s);
  // Goes to the pending list and opens no screen, so the checks can run at any point in the game.
  RewardsHelper::AddPendingRewards(PairsOf(s.DailyRewards));
}

// A weekly period bought on 1 March at 09:00 ends on 8 March at 09:00. CustomDays counts only for
// CUSTOM_DAYS.
DateTime SubscriptionsManager::ExpirationDate(const ISubscription& s, DateTime purchaseTime) {
  switch (s.Periodicity) {
    case SubscriptionType::WEEKLY:
      return purchaseTime.AddDays(7);
    case SubscriptionType::MONTHLY:
      return purchaseTime.AddMonths(1);
    case SubscriptionType::MONTH3:
      return purchaseTime.AddMonths(3);
    case SubscriptionType::YEARLY:
      return purchaseTime.AddYears(1);
    case SubscriptionType::CUSTOM_DAYS:
      return purchaseTime.AddDays(s.CustomDays);
  }
  // Reached only by a value outside the enum; the period then has no length and is already over.
  return purchaseTime;
}

void SubscriptionsManager::RefreshSubscription(DateTime now_utc) {
  const Subscription* s = GetActiveSubscription();
  if (!s) return;
  // Asked again on each refresh, so a renewal recorded by the store moves the end date without any
  // saved change here.
  const DateTime purchased = s->ObtainPurchaseDate();
  // The store's record is the subscription: gone, or its period over without a renewal, it ends.
  if (purchased == DateTime::MinValue() || ExpirationDate(*s, purchased) <= now_utc) {
    engine::Debug::Log("[SubscriptionsManager] the subscription '" + s->Id + "' has ended");
    DeactivateSubscription(*s);
    return;
  }
  checkVIPPoints(*s);
  checkDailyRewards(purchased, now_utc, *s);
  // Applied on every refresh, also on days when the rewards were already claimed.
  TemporalBoostsManager::ActivateBoosts(s->Boosts, subscriptions);
}

void SubscriptionsManager::ActivateSubscriptionBoosts() {
  if (const Subscription* s = GetActiveSubscription())
    TemporalBoostsManager::ActivateBoosts(s->Boosts, subscriptions);
}

void SubscriptionsManager::ActivateLocalSubscriptionBoosts() {
  if (const LocalSubscription* s = GetLocalActiveSubscription())
    TemporalBoostsManager::ActivateBoosts(s->Boosts, subscriptions);
}

// --- ends ---

void SubscriptionsManager::DeactivateSubscription(const Subscription& s) {
  // The keys go first, so listeners of the event below already find no current subscription. The
  // product's "_bought" flag stays.
  SavedData::RemoveData(CURRENT_SUBSCRIPTION_KEY);
  SavedData::RemoveData(SUBSCRIPTION_DATE_KEY);
  TemporalBoostsManager::DeactivateAndUpdateBoosts(s.Boosts);
  ChangedEvent().Invoke(s.Id, false);
}

void SubscriptionsManager::DeactivateCurrentSubscription() {
  // Read before the keys are removed, as the event needs it. The event fires even when no listed
  // product matches, and then the keys and boosts are left alone.
  const std::string id = SavedData::LoadString(CURRENT_SUBSCRIPTION_KEY, "");
  if (const Subscription* s = GetActiveSubscription()) {
    SavedData::RemoveData(CURRENT_SUBSCRIPTION_KEY);
    SavedData::RemoveData(SUBSCRIPTION_DATE_KEY);
    TemporalBoostsManager::DeactivateAndUpdateBoosts(s->Boosts);
  }
  ChangedEvent().Invoke(id, false);
}

void SubscriptionsManager::DeactivateCurrentCustomSubscription() {
  const std::string id = SavedData::LoadString(CUSTOM_CURRENT_SUBSCRIPTION_KEY, "");
  // Finds the product through the saved id, so it has to run before ExpireCustomSubscription
  // removes that id. The keys are still there when listeners are called.
  if (const LocalSubscription* s = GetLocalActiveSubscription())
    TemporalBoostsManager::DeactivateAndUpdateBoosts(s->Boosts);
  ChangedEvent().Invoke(id, false);
}

// Clears the saved state only; it neither stops boosts nor tells listeners.
void SubscriptionsManager::ExpireCustomSubscription() {
  SavedData::RemoveData(CUSTOM_CURRENT_SUBSCRIPTION_KEY);
  SavedData::RemoveData(CUSTOM_SUBSCRIPTION_DATE_KEY);
  SavedData::RemoveData(CUSTOM_SUBSCRIPTION_DR_DATE_KEY);
}

void SubscriptionsManager::describe(engine::TypeBuilder<SubscriptionsManager>& t) {
  (void)t;
}
ENGINE_TYPE(SubscriptionsManager);
