// Centinelas: balances, caps, refills over time, rank and combat levels.
#include <algorithm>
#include <array>
#include <climits>
#include <string>

#include "core/centinelas.h"
#include "core/centinelas_state.h"
#include "core/convert_time.h"
#include "core/saved_data.h"
#include "engine/log/debug.h"

using centinelas_detail::S;

namespace {

// A missing key and a stored negative both read as 0. The cache is refreshed here but not
// consulted, so the store decides.
int ReadBalance(const char* key, int& cache) {
  cache = std::max(0, SavedData::LoadInt(key, 0));
  return cache;
}

// Adds `delta` (which may be negative) to a balance floored at 0; one event per change.
void ChangeBalance(const char* key, int& cache, engine::Event<int, int>& changed, int64_t delta) {
  const int before = ReadBalance(key, cache);
  // The int64_t sum cannot wrap before it is clamped: 30 with a delta of -50 ends at 0, and a sum
  // beyond INT_MAX ends at INT_MAX.
  const int after = static_cast<int>(std::clamp<int64_t>(before + delta, 0, INT_MAX));
  if (after == before) return;
  // Store and cache are both updated before the event, so a listener that reads the balance back
  // gets `after`.
  SavedData::SaveInt(key, after);
  cache = after;
  changed.Invoke(before, after);
}

// True means the caller must stop; otherwise a negative amount would turn an add into a removal.
// Zero passes here and is dropped by ChangeBalance as no change.
bool RefuseNegative(const char* operation, int n) {
  if (n >= 0) return false;
  engine::Debug::LogWarning("[Centinelas:" + std::string(operation) + "] negative amount " +
                            std::to_string(n) + " refused");
  return true;
}

int ReadCap(const char* key, int defaultValue) {
  return std::clamp(SavedData::LoadInt(key, defaultValue), 0, Centinelas::kMaxCap);
}

// `floor` must not exceed kMaxCap, since std::clamp needs its bounds in order. Values below the
// floor are raised silently: an energy cap of 4 is stored as 10.
void WriteCap(const char* key, int value, int floor) {
  SavedData::SaveInt(key, std::clamp(value, floor, Centinelas::kMaxCap));
}

// A balance that may be set to any value of at least 0; the event fires on a change only.
void SetCounted(const char* key, int before, int value, engine::Event<int, int>& changed) {
  // There is no upper limit here, so energy or tickets may be set above their cap; Refill then
  // adds nothing until they drop below it.
  const int after = std::max(0, value);
  // The save happens even without a change, because `before` may be only the default of a missing
  // key. Writing it pins the number, so a later change of the cap no longer moves it.
  SavedData::SaveInt(key, after);
  if (after != before) changed.Invoke(before, after);
}

bool InfiniteEnergy() {
  const auto& hook = S().hooks.isBoostActive;
  return hook && hook(Centinelas::kBoostInfiniteEnergy);
}

// What Refill needs for one refillable balance. The callers fill it by position, so the order of
// the members matters. They pass the current cap, not the base one, and `period` is in seconds per
// unit.
struct RefillKind {
  int (*balance)();
  void (*setBalance)(int);
  int (*cap)();
  int64_t (*stamp)();
  void (*setStamp)(int64_t, bool);
  int64_t period;
};

// Turns the time since the stamp into whole units and returns how many were added. With balance 7,
// cap 10, period 1200 and 3000 seconds elapsed, n is 2, the balance becomes 9 and the stamp lands
// 600 seconds before now.
int Refill(const RefillKind& k) {
  const int balance = k.balance();
  const int cap = k.cap();
  const int64_t now = ConvertTime::convert_seconds_timenow();
  // At the cap, each call moves the stamp to now, so the time up to that call is not credited once
  // something is used.
  if (balance >= cap) {
    k.setStamp(now, false);
    return 0;
  }
  const int64_t elapsed = now - k.stamp();
  // A period of 0 or less gives no units instead of dividing by zero. A stamp later than now makes
  // n less than 1, which leaves stamp and balance alone.
  const int64_t n = k.period > 0 ? elapsed / k.period : 0;
  if (n < 1) return 0;
  // now - elapsed is the old stamp. It advances by whole periods only, so the unfinished part
  // counts towards the next unit.
  k.setStamp(now - elapsed + n * k.period, false);
  const int after = static_cast<int>(std::min<int64_t>(balance + n, cap));
  k.setBalance(after);
  return after - balance;
}

}  // namespace

// --- balances ---------------------------------------------------------------------------------

int Centinelas::gold() { return ReadBalance("gold", S().gold); }
int Centinelas::monedas() { return ReadBalance("monedas", S().monedas); }
int Centinelas::cups() { return ReadBalance("cups", S().cups); }
int Centinelas::scrap() { return ReadBalance("scrap", S().scrap); }

void Centinelas::addgold(int n) {
  if (!RefuseNegative("addgold", n)) ChangeBalance("gold", S().gold, S().onGold, n);
}
void Centinelas::quitagold(int n) {
  if (!RefuseNegative("quitagold", n)) ChangeBalance("gold", S().gold, S().onGold, -int64_t{n});
}
void Centinelas::addcoins(int n) {
  if (!RefuseNegative("addcoins", n)) ChangeBalance("monedas", S().monedas, S().onCoins, n);
}
void Centinelas::quitacoins(int n) {
  if (!RefuseNegative("quitacoins", n))
    ChangeBalance("monedas", S().monedas, S().onCoins, -int64_t{n});
}
void Centinelas::addcups(int n) {
  if (!RefuseNegative("addcups", n)) ChangeBalance("cups", S().cups, S().onCups, n);
}
void Centinelas::quitacups(int n) {
  if (!RefuseNegative("quitacups", n)) ChangeBalance("cups", S().cups, S().onCups, -int64_t{n});
}
void Centinelas::addscraps(int n) {
  if (!RefuseNegative("addscraps", n)) ChangeBalance("scrap", S().scrap, S().onScrap, n);
}
void Centinelas::quitascraps(int n) {
  if (!RefuseNegative("quitascraps", n))
    ChangeBalance("scrap", S().scrap, S().onScrap, -int64_t{n});
}

int Centinelas::player_energy() {
  if (InfiniteEnergy()) return 10;
  return std::max(0, SavedData::LoadInt("player_energy", player_MAXenergy()));
}
void Centinelas::setplayer_energy(int value) {
  // Saving must stop here: player_energy() reports 10 during the boost, and a write would replace
  // the stored count that shows again afterwards.
  if (InfiniteEnergy()) return;
  SetCounted("player_energy", player_energy(), value, S().onEnergy);
}
int Centinelas::player_tickets() {
  return std::max(0, SavedData::LoadInt("player_tickets", player_CurrentMAXtickets()));
}
void Centinelas::setplayer_tickets(int value) {
  SetCounted("player_tickets", player_tickets(), value, S().onTickets);
}
int Centinelas::player_eventtickets() {
  return std::max(0, SavedData::LoadInt("player_eventtickets", player_CurrentMAXeventtickets()));
}
void Centinelas::setplayer_eventtickets(int value) {
  SetCounted("player_eventtickets", player_eventtickets(), value, S().onEventTickets);
}

engine::Event<int, int>& Centinelas::OnGoldChange() { return S().onGold; }
engine::Event<int, int>& Centinelas::OnCoinsChange() { return S().onCoins; }
engine::Event<int, int>& Centinelas::OnCupsChange() { return S().onCups; }
engine::Event<int, int>& Centinelas::OnScrapChange() { return S().onScrap; }
engine::Event<int, int>& Centinelas::OnEnergyChange() { return S().onEnergy; }
engine::Event<int, int>& Centinelas::OnTicketsChange() { return S().onTickets; }
engine::Event<int, int>& Centinelas::OnEventTicketsChange() { return S().onEventTickets; }

int Centinelas::player_VIPPoints() {
  const auto& hook = S().hooks.getVIPPoints;
  return hook ? hook() : 0;
}
int Centinelas::player_VIPLevel() {
  const auto& hook = S().hooks.getVIPLevel;
  return hook ? hook() : 0;
}
// The hook receives the new total, not the points added: with 40 held, adding 15 passes 55. A
// negative `points` lowers the total.
void Centinelas::addVIPPoints(int points) {
  const auto& hook = S().hooks.updateVIPPoints;
  if (hook) hook(static_cast<int>(
      std::clamp<int64_t>(int64_t{points} + player_VIPPoints(), INT_MIN, INT_MAX)));
}

// --- caps -------------------------------------------------------------------------------------

int Centinelas::player_MAXenergy() { return ReadCap("player_MAXenergy", 10); }
// Raising the base cap raises the current one, but lowering it does not: with a current cap of 15,
// a value of 12 stores 12 as the base and keeps 15. `before` is read first because the current cap
// falls back on the base while its key is missing.
void Centinelas::setplayer_MAXenergy(int value) {
  const int before = player_CurrentMAXenergy();
  WriteCap("player_CurrentMAXenergy", std::max(value, before), 10);
  WriteCap("player_MAXenergy", value, 10);
  if (player_CurrentMAXenergy() != before) S().onMaxEnergy.Invoke();
}
int Centinelas::player_CurrentMAXenergy() {
  return ReadCap("player_CurrentMAXenergy", player_MAXenergy());
}
void Centinelas::setplayer_CurrentMAXenergy(int value) {
  const int before = player_CurrentMAXenergy();
  WriteCap("player_CurrentMAXenergy", value, 10);
  if (player_CurrentMAXenergy() != before) S().onMaxEnergy.Invoke();
}

int Centinelas::player_MAXtickets() { return ReadCap("player_MAXtickets", 5); }
// Only the base is written. The current cap follows it just while it has no stored value of its
// own, so the event check compares both numbers.
void Centinelas::setplayer_MAXtickets(int value) {
  const int base = player_MAXtickets(), current = player_CurrentMAXtickets();
  WriteCap("player_MAXtickets", value, 5);
  if (player_MAXtickets() != base || player_CurrentMAXtickets() != current)
    S().onMaxTickets.Invoke();
}
int Centinelas::player_CurrentMAXtickets() {
  return ReadCap("player_CurrentMAXtickets", player_MAXtickets());
}
void Centinelas::setplayer_CurrentMAXtickets(int value) {
  const int before = player_CurrentMAXtickets();
  WriteCap("player_CurrentMAXtickets", value, 5);
  // The comparison uses the value read back after clamping, so asking for 2 at a cap of 5 raises
  // no event.
  if (player_CurrentMAXtickets() != before) S().onMaxTickets.Invoke();
}

int Centinelas::player_MAXeventtickets() { return ReadCap("player_MAXeventtickets", 5); }
void Centinelas::setplayer_MAXeventtickets(int value) {
  const int base = player_MAXeventtickets(), current = player_CurrentMAXeventtickets();
  WriteCap("player_MAXeventtickets", value, 5);
  if (player_MAXeventtickets() != base || player_CurrentMAXeventtickets() != current)
    S().onMaxEventTickets.Invoke();
}
int Centinelas::player_CurrentMAXeventtickets() {
  return ReadCap("player_CurrentMAXeventtickets", player_MAXeventtickets());
}
void Centinelas::setplayer_CurrentMAXeventtickets(int value) {
  const int before = player_CurrentMAXeventtickets();
  WriteCap("player_CurrentMAXeventtickets", value, 5);
  if (player_CurrentMAXeventtickets() != before) S().onMaxEventTickets.Invoke();
}

int Centinelas::player_MAXreplays() { return ReadCap("player_MAXreplays", 3); }
// Unlike the energy cap, the current cap takes the new value even when it is lower.
void Centinelas::setplayer_MAXreplays(int value) {
  const int before = player_CurrentMaxReplays();
  WriteCap("player_CurrentMaxReplays", value, 3);
  WriteCap("player_MAXreplays", value, 3);
  if (player_CurrentMaxReplays() != before) S().onMaxReplays.Invoke();
}
int Centinelas::player_CurrentMaxReplays() {
  return ReadCap("player_CurrentMaxReplays", player_MAXreplays());
}
void Centinelas::setplayer_CurrentMaxReplays(int value) {
  const int before = player_CurrentMaxReplays();
  WriteCap("player_CurrentMaxReplays", value, 3);
  if (player_CurrentMaxReplays() != before) S().onMaxReplays.Invoke();
}

int Centinelas::player_MAXExtraGold() { return ReadCap("player_MAXExtraGold", 0); }
void Centinelas::setplayer_MAXExtraGold(int value) {
  setplayer_CurrentExtraGold(value);
  WriteCap("player_MAXExtraGold", value, 0);
}
int Centinelas::player_CurrentExtraGold() {
  return ReadCap("player_CurrentExtraGold", player_MAXExtraGold());
}
void Centinelas::setplayer_CurrentExtraGold(int value) {
  WriteCap("player_CurrentExtraGold", value, 0);
}

engine::Event<>& Centinelas::MaxEnergy_OnChange() { return S().onMaxEnergy; }
engine::Event<>& Centinelas::MaxTickets_OnChange() { return S().onMaxTickets; }
engine::Event<>& Centinelas::MaxEventTickets_OnChange() { return S().onMaxEventTickets; }
engine::Event<>& Centinelas::MaxReplays_OnChange() { return S().onMaxReplays; }

// --- refills ----------------------------------------------------------------------------------

int Centinelas::seconds_newenergy() {
  // The subscription rate stands alone; "exfes" is added to the ordinary 1200 only.
  if (IsPremiumSubscriptionActive()) return 300;
  return 1200 + SavedData::LoadInt("exfes", 0);
}

// The period in force at the call is applied to the whole elapsed time: 1200 seconds give one unit
// at a period of 1200 and four at 300.
int Centinelas::RefillEnergy() {
  return Refill({&player_energy, &setplayer_energy, &player_CurrentMAXenergy,
                 &SavedData::VAR_GET_LONG_LASTENERGYUP_TIMESTAMP,
                 &SavedData::VAR_SET_LONG_LASTENERGYUP_TIMESTAMP, seconds_newenergy()});
}
int Centinelas::RefillTickets() {
  return Refill({&player_tickets, &setplayer_tickets, &player_CurrentMAXtickets,
                 &SavedData::VAR_GET_LONG_LASTTICKETSUP_TIMESTAMP,
                 &SavedData::VAR_SET_LONG_LASTTICKETSUP_TIMESTAMP, seconds_newtickets});
}
int Centinelas::RefillEventTickets() {
  return Refill({&player_eventtickets, &setplayer_eventtickets, &player_CurrentMAXeventtickets,
                 &SavedData::VAR_GET_LONG_LASTEVENTTICKETSUP_TIMESTAMP,
                 &SavedData::VAR_SET_LONG_LASTEVENTTICKETSUP_TIMESTAMP,
                 seconds_neweventtickets});
}

int64_t Centinelas::SecondsToNextEnergy() {
  if (player_energy() >= player_CurrentMAXenergy()) return 0;
  const int64_t elapsed =
      ConvertTime::diference_inseconds_to_timenow(SavedData::VAR_GET_LONG_LASTENERGYUP_TIMESTAMP());
  // Nothing is credited here; the stamp moves when RefillEnergy runs. A period of 1200 with 500
  // elapsed gives 700, and the result stays 0 while a unit is due.
  return std::max<int64_t>(0, seconds_newenergy() - elapsed);
}

// --- rank -------------------------------------------------------------------------------------

int Centinelas::player_RankPoints() { return player_RankPoints(0); }
int Centinelas::player_RankPoints(int defaultValue) {
  return std::clamp(SavedData::LoadInt("rankpoints", defaultValue), 0, kMaxRankPoints);
}
void Centinelas::setplayer_RankPoints(int value) {
  SavedData::SaveInt("rankpoints", std::clamp(value, 0, kMaxRankPoints));
}

// Entry i is the number of points where rank i starts, 0 to 30 here. Entries must ascend, as
// CalculateRangoByPoints searches between neighbours.
const std::vector<int>& Centinelas::ClassicRankTable() {
  static const std::vector<int> table = {
      0,     100,   300,   600,   1000,  1500,  2200,  3000,   4000,   5200,   6600,
      8200,  10000, 12500, 15500, 19000, 23000, 28000, 34000,  41000,  50000,  60000,
      72000, 86000, 100000, 120000, 145000, 175000, 210000, 250000, 300000};
  return table;
}

const std::vector<int>& Centinelas::NewRankTable() {
  static const std::vector<int> table = [] {
    // 50 ranks: each step 250 points longer than the one before, from 250.
    std::vector<int> t = {0};
    for (int i = 1; i <= 50; ++i) t.push_back(t.back() + 250 * i);
    return t;
  }();
  return table;
}

// The flag is read at each call, so the same points can mean another rank once it changes.
const std::vector<int>& Centinelas::getRank() {
  return SavedData::LoadBool("newrank", false) ? NewRankTable() : ClassicRankTable();
}

// The whole part is the rank and the fraction is the progress to the next. 500 points give 1.5 in
// the new table, halfway from 250 to 750, and about 2.67 in the classic one.
float Centinelas::CalculateRangoByPoints(int puntos) {
  const std::vector<int>& t = getRank();
  // `i` starts at 1 and t[i + 1] is read below, which needs at least three entries.
  if (t.size() < 3) return 0;
  // The top rank has no next threshold to fill towards.
  if (puntos >= t.back()) return static_cast<float>(t.size() - 1);
  size_t i = 1;
  for (size_t k = 0; k + 1 < t.size(); ++k)
    if (t[k] <= puntos && puntos < t[k + 1]) {
      i = k;
      break;
    }
  const float span = static_cast<float>(t[i + 1] - t[i]);
  const float fraction = span > 0 ? static_cast<float>(puntos - t[i]) / span : 0.0f;
  return static_cast<float>(i) + fraction;
}

// `rango` must come from the table now in use: 30 is the top of the classic one, while the new one
// ends at 50.
bool Centinelas::IsTopRank(float rango) {
  const std::vector<int>& t = getRank();
  return !t.empty() && rango >= static_cast<float>(t.size() - 1);
}

// --- campaign and combat levels -----------------------------------------------------------------

int Centinelas::TotalStars() { return SavedData::LoadInt("totalstars", 0); }
void Centinelas::setTotalStars(int value) { SavedData::SaveInt("totalstars", std::max(0, value)); }
int Centinelas::CampaignClearedMissions() {
  return SavedData::LoadInt("campaignmissionscleared", 0);
}
void Centinelas::setCampaignClearedMissions(int value) {
  SavedData::SaveInt("campaignmissionscleared", std::max(0, value));
}
// Only the presence of the key counts, not its value.
bool Centinelas::IsMissionCleared(std::string_view missionId) {
  return SavedData::HasData(std::string(missionId) + "_nplayed_OK");
}
bool Centinelas::FTUE_Mission_Cleared() {
  return SavedData::LoadInt("mission_trendesierto_1_nplayed", 0) > 0;
}

int Centinelas::aditionalCombatLevelRequired() {
  return std::max(0, SavedData::LoadInt("aclr", 0));
}
void Centinelas::setaditionalCombatLevelRequired(int value) {
  SavedData::SaveInt("aclr", std::max(0, value));
}
int Centinelas::aditionalCombatLevelRequiredPartTwo() {
  return std::max(0, SavedData::LoadInt("aclrpt", 0));
}
void Centinelas::setaditionalCombatLevelRequiredPartTwo(int value) {
  SavedData::SaveInt("aclrpt", std::max(0, value));
}

// The bounds differ: 510 is still free of extras, while 530 already takes both. With extras of 10
// and 5, 510 stays 510, 520 becomes 530 and 530 becomes 545.
int Centinelas::finalCombatLevelRequired(int recommendedvalue) {
  if (recommendedvalue <= 510) return recommendedvalue;
  if (recommendedvalue < 530) return recommendedvalue + aditionalCombatLevelRequired();
  return recommendedvalue + aditionalCombatLevelRequired() + aditionalCombatLevelRequiredPartTwo();
}

// Bounds are inclusive and the level is the index plus 1: 40 gives 1, 41 gives 2, 450 gives 11.
// Above 1500 the result goes from 18 straight to 20.
int Centinelas::levelenemy(float damage_objetive) {
  static constexpr std::array<float, 18> kUpTo = {40,  80,  120, 160, 200, 240,  280,  320,  360,
                                                  400, 450, 500, 550, 600, 800, 1000, 1200, 1500};
  for (size_t i = 0; i < kUpTo.size(); ++i)
    if (damage_objetive <= kUpTo[i]) return static_cast<int>(i) + 1;
  return 20;
}
