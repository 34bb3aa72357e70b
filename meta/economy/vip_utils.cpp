/*
 * Keeps the player's VIP points and level in SavedData, moves the level when the points change,
 * ends it when its length is over, and applies reward records to the Centinelas values.
 * UpdateVIPPoints picks the level and calls ActivateVIPLevel or DeactivateVIP, which hand the
 * rewards to TemporalBoostsManager. The effects themselves come in by ActivateReward, its four
 * forms, deactivateReward and RevertKind. Only the table and the time of the previous check live
 * in memory. No timer runs here: IsVipActive counts the time and handles the end, so asking it can
 * write saved data and revert boosts.
 */
#include "meta/economy/vip_utils.h"

#include <algorithm>
#include <cstdint>

#include "core/centinelas.h"
#include "core/saved_data.h"
#include "engine/core/runtime.h"
#include "engine/log/debug.h"
#include "engine/platform/device_clock.h"
#include "engine/registry/type_builder.h"
#include "engine/resources/resources.h"
#include "engine/resources/text_asset.h"
#include "meta/economy/saved_moments.h"
#include "meta/economy/temporal_boosts_manager.h"

namespace {

struct State {
  std::shared_ptr<const VIPLevelList> levels;
  // The previous activity check of this run; MinValue while there was none.
  engine::DateTime last = engine::DateTime::MinValue();
};

State& S() {
  static State s;
  return s;
}

// The bool exists only so that its initializer registers the hook during static initialization,
// before any VIPUtils call is needed.
const bool kResetHook = [] {
  engine::Runtime::AddResetHook([] { VIPUtils::Reset(); });
  return true;
}();

engine::DateTime Now() {
  return engine::DeviceClock::Now();
}

engine::TimeSpan Length(const VIPLevel& vip) {
  return engine::TimeSpan(vip.LenghtDays, vip.LenghtHours, vip.LenghtMinutes, 0);
}

int Whole(const VipReward& r) {
  return static_cast<int>(r.Quantity);  // truncated toward zero
}

// Hands over the table as it stands, without loading it. UpdateVIPPoints and CheckVip have loaded
// it by then; a direct call of ActivateVIPLevel may pass a null one.
void Activate(const std::vector<VipReward>& rewards) {
  TemporalBoostsManager::ActivateBoosts(rewards, S().levels);
}

// The integer resources a reward raises: the lasting base and the value in force.
struct Capped {
  VipRewardType kind;
  int (*base)();
  void (*setBase)(int);
  int (*current)();
  void (*setCurrent)(int);
};

using C = Centinelas;
// Apply and RevertKind both find a kind through this table, so a new capped kind needs just one
// row. The order within a row matters: base getter and setter, then those of the value in force.
constexpr Capped kCapped[] = {
    {VipRewardType::EXTRA_GOLDEN, &C::player_MAXExtraGold, &C::setplayer_MAXExtraGold,
     &C::player_CurrentExtraGold, &C::setplayer_CurrentExtraGold},
    {VipRewardType::MAX_ENERGY, &C::player_MAXenergy, &C::setplayer_MAXenergy,
     &C::player_CurrentMAXenergy, &C::setplayer_CurrentMAXenergy},
    {VipRewardType::MAX_TICKETS, &C::player_MAXtickets, &C::setplayer_MAXtickets,
     &C::player_CurrentMAXtickets, &C::setplayer_CurrentMAXtickets},
    {VipRewardType::MAX_REPLAYS, &C::player_MAXreplays, &C::setplayer_MAXreplays,
     &C::player_CurrentMaxReplays, &C::setplayer_CurrentMaxReplays},
    {VipRewardType::MAX_EVENTTICKETS, &C::player_MAXeventtickets, &C::setplayer_MAXeventtickets,
     &C::player_CurrentMAXeventtickets, &C::setplayer_CurrentMAXeventtickets},
};

// The multipliers: a single value, 1 when nothing raises it.
struct Multiplier {
  VipRewardType kind;
  float (*get)();
  void (*set)(float);
};

constexpr Multiplier kMultipliers[] = {
    {VipRewardType::BONUS_EXP_MULTIPLIER, &C::XPMultiplier, &C::setXPMultiplier},
    {VipRewardType::BONUS_DAILYREWARDS_MULTIPLIER, &C::DRMultiplier, &C::setDRMultiplier},
};

const Capped* CappedOf(VipRewardType kind) {
  for (const Capped& c : kCapped)
    if (c.kind == kind) return &c;
  return nullptr;
}

const Multiplier* MultiplierOf(VipRewardType kind) {
  for (const Multiplier& m : kMultipliers)
    if (m.kind == kind) return &m;
  return nullptr;
}

// With base 5, value in force 7 and quantity 3: Temporal puts 3 in force, TemporalRelative 10,
// Permanent sets both to 3, and PermanentRelative makes the base 8 and the value in force 8 (10
// for energy).
enum class Form { Temporal, TemporalRelative, Permanent, PermanentRelative };

// What a reward of `form` does to its kind; the other kinds are read while listed, or shown only.
void Apply(const VipReward& reward, Form form) {
  const VIPRewardData* data = reward.reward();
  // A reward whose record cannot be found has no kind, so it changes nothing.
  if (!data) return;
  if (const Capped* c = CappedOf(data->RewardType)) {
    const int q = Whole(reward);
    switch (form) {
      case Form::Temporal:
        c->setCurrent(q);
        break;
      case Form::TemporalRelative:
        c->setCurrent(c->current() + q);
        break;
      case Form::Permanent:
        c->setBase(q);
        c->setCurrent(q);
        break;
      case Form::PermanentRelative: {
        // Energy alone raises the cap in force by the quantity rather than to the new base (read
        // first: raising the base lifts the cap in force to at least the base).
        const int current = c->current();
        // With base and cap in force both 10 and a quantity of 5, this call lifts the cap to 15;
        // adding to a cap read afterwards would give 20.
        c->setBase(c->base() + q);
        c->setCurrent(c->kind == VipRewardType::MAX_ENERGY ? current + q : c->base());
        break;
      }
    }
  } else if (const Multiplier* m = MultiplierOf(data->RewardType)) {
    const bool temporal = form == Form::Temporal || form == Form::TemporalRelative;
    if (temporal && m->kind == VipRewardType::BONUS_EXP_MULTIPLIER)
      engine::Debug::Log("Activating XP multiplier");
    // The permanent relative form sets the multiplier as the absolute ones do.
    m->set(form == Form::TemporalRelative ? m->get() + reward.Quantity : reward.Quantity);
  }
}

}  // namespace

void VIPLevel::describe(engine::TypeBuilder<VIPLevel>& t) {
  t.field("Level", &VIPLevel::Level)
      .field("ImageAsset", &VIPLevel::ImageAsset)
      .field("LenghtDays", &VIPLevel::LenghtDays)
      .field("LenghtHours", &VIPLevel::LenghtHours)
      .field("LenghtMinutes", &VIPLevel::LenghtMinutes)
      .field("VipPoints", &VIPLevel::VipPoints)
      .field("NotableRewards", &VIPLevel::NotableRewards)
      .field("ExtraRewards", &VIPLevel::ExtraRewards);
}
ENGINE_TYPE(VIPLevel);

void VIPLevelList::describe(engine::TypeBuilder<VIPLevelList>& t) {
  t.field("VipLevels", &VIPLevelList::VipLevels);
}
ENGINE_TYPE(VIPLevelList);

std::shared_ptr<const VIPLevelList> VIPUtils::LoadVipLevels() {
  // A failed load leaves the pointer null, so the next call tries again.
  if (!S().levels) S().levels = engine::Resources::Load<VIPLevelList>(kLevelsPath);
  return S().levels;
}

void VIPUtils::UnloadVipLevels() {
  S().levels.reset();
}

// A null `table` acts like an unload: the next LoadVipLevels reads the asset.
void VIPUtils::UseVipLevels(std::shared_ptr<const VIPLevelList> table) {
  S().levels = std::move(table);
}

int VIPUtils::GetVIPLevel() {
  return std::clamp(SavedData::LoadInt(VIP_LEVEL, 0), 0, LEVEL_MAX_ALLOWED);
}

int VIPUtils::GetVIPPoints() {
  return SavedData::LoadInt(VIP_POINTS, 0);
}

// The pointer leads into the shared table and does not keep it alive. It holds until the table is
// unloaded, replaced or reset, unless the caller has its own shared pointer to it.
const VIPLevel* VIPUtils::GetVipLevelData(int level) {
  const auto table = LoadVipLevels();
  if (!table) return nullptr;
  for (const VIPLevel& l : table->VipLevels)
    if (l.Level == level) return &l;
  return nullptr;
}

void VIPUtils::UpdateVIPPoints(int points) {
  // Saved before the table is looked up, so the new total is kept even when there is no table to
  // derive a level from.
  SavedData::SaveInt(VIP_POINTS, std::max(points, 0));
  const auto table = LoadVipLevels();
  if (!table || table->VipLevels.empty()) return;
  const std::vector<VIPLevel>& levels = table->VipLevels;
  const int current = GetVIPLevel();
  const VIPLevel* currentRecord = &levels.front();
  for (const VIPLevel& l : levels)
    if (l.Level == current) {
      currentRecord = &l;
      break;
    }
  const VIPLevel* kept = nullptr;
  // Compares level numbers rather than relying on the order of the records. With thresholds 100,
  // 300 and 600, 350 points reach the second.
  for (const VIPLevel& l : levels)
    if (l.VipPoints <= points && (!kept || l.Level > kept->Level)) kept = &l;
  const int reached = kept ? kept->Level : 0;
  // Only keeps the pointer from being null; with `reached` at 0 none of the branches below
  // activates it.
  if (!kept) kept = &levels.front();

  if (reached > current) {
    ActivateVIPLevel(*kept);
  } else if (reached == current) {
    // Points while a level is held start its length again.
    if (reached >= 1) ActivateVIPLevel(*kept);
  } else {
    // The level held ends first, so that the re-check of the boosts does not list it again
    // (and with no level reached it stays recorded as ended).
    SavedData::SaveBool(VIP_ACTIVE, false);
    DeactivateVIP(*currentRecord);
    if (reached >= 1) ActivateVIPLevel(*kept);
  }
}

// Starts the full length from this moment, also for a level already held: both dates become now,
// so what was left of the earlier run is not added.
void VIPUtils::ActivateVIPLevel(const VIPLevel& vip) {
  const engine::DateTime now = Now();
  SavedData::SaveInt(VIP_LEVEL, vip.Level);
  SaveMoment(VIP_ACTIVATE_DATE, now);
  SaveMoment(VIP_ACTIVATE_LAST_DATE_KEY, now);
  SavedData::SaveLong(VIP_SECONDS_ELAPSED_KEY, 0);
  SavedData::SaveBool(VIP_ACTIVE, true);
  Activate(vip.NotableRewards);
  Activate(vip.ExtraRewards);
}

// Leaves the saved level and VIP_ACTIVE alone; both callers here clear VIP_ACTIVE before calling.
void VIPUtils::DeactivateVIP(const VIPLevel& vip) {
  TemporalBoostsManager::DeactivateAndUpdateBoosts(vip.NotableRewards);
  TemporalBoostsManager::DeactivateAndUpdateBoosts(vip.ExtraRewards);
}

bool VIPUtils::IsVipActive(const VIPLevel& vip) {
  if (GetVIPLevel() != vip.Level) return false;
  // Decided before the saved flag and the clock are looked at, so a level without end has no dates
  // to keep up.
  if (vip.LenghtDays < 0) return true;
  if (!SavedData::LoadBool(VIP_ACTIVE, false)) return false;
  const engine::DateTime end = GetVipActiveDate() + Length(vip);
  engine::DateTime latest = LatestVipDate();
  const engine::DateTime now = Now();
  engine::DateTime& last = S().last;
  if (now >= latest) {
    SaveMoment(VIP_ACTIVATE_LAST_DATE_KEY, now);
    latest = now;
  } else if (last != engine::DateTime::MinValue() && now > last) {
    // The clock stands behind the latest moment seen: count only the seconds this run saw.
    const int64_t seconds = (now - last).ticks / engine::TimeSpan::TicksPerSecond;
    // Example: the latest moment is 11:00 and the clock is put back to 9:00. The first check after
    // that only notes 9:00; one five seconds later moves the latest moment to 11:00:05.
    latest = latest + engine::TimeSpan(seconds * engine::TimeSpan::TicksPerSecond);
    SaveMoment(VIP_ACTIVATE_LAST_DATE_KEY, latest);
  }
  // Noted even when the clock went backwards, so that the next check measures from the new time.
  last = now;
  if (latest < end) return true;
  // Cleared before the boosts are reverted, for the same reason as in UpdateVIPPoints. Later
  // checks then return at the flag, so the end is handled once.
  SavedData::SaveBool(VIP_ACTIVE, false);
  DeactivateVIP(vip);
  return false;
}

void VIPUtils::CheckVip() {
  const VIPLevel* vip = GetVipLevelData(GetVIPLevel());
  // IsVipActive may end the level right here, and then nothing is listed. Level 0 has no record
  // and stops at the null test.
  if (!vip || !IsVipActive(*vip)) return;
  Activate(vip->NotableRewards);
  Activate(vip->ExtraRewards);
}

engine::DateTime VIPUtils::GetVipActiveDate() {
  return LoadLocalMoment(VIP_ACTIVATE_DATE, Now());
}

engine::DateTime VIPUtils::LatestVipDate() {
  return LoadLocalMoment(VIP_ACTIVATE_LAST_DATE_KEY, Now());
}

engine::TimeSpan VIPUtils::TimeLeft(const VIPLevel& vip) {
  // Measures up to the latest moment saved, which only IsVipActive moves on, so call that first
  // for a fresh figure. Activated at 10:00 for one hour and last seen at 10:45, 15 minutes are
  // left. Zero or less means ended; a negative LenghtDays gives no usable result.
  return (GetVipActiveDate() + Length(vip)) - LatestVipDate();
}

int64_t VIPUtils::GetVIPElapsedSeconds() {
  return SavedData::LoadLong(VIP_SECONDS_ELAPSED_KEY, 0);
}

// --- what a reward does ---

void VIPUtils::ActivateReward(const VipReward& reward) {
  if (reward.isAbsoluteValue) {
    if (reward.Temporal)
      activateTemporalReward(reward);
    else
      activatePermanentReward(reward);
  } else {
    if (reward.Temporal)
      activateTemporalRelativeReward(reward);
    else
      activatePermanentRelativeReward(reward);
  }
}

void VIPUtils::activateTemporalReward(const VipReward& reward) {
  Apply(reward, Form::Temporal);
}

void VIPUtils::activateTemporalRelativeReward(const VipReward& reward) {
  Apply(reward, Form::TemporalRelative);
}

void VIPUtils::activatePermanentReward(const VipReward& reward) {
  Apply(reward, Form::Permanent);
}

void VIPUtils::activatePermanentRelativeReward(const VipReward& reward) {
  Apply(reward, Form::PermanentRelative);
}

// Works by kind and ignores the quantity, so other temporal gains of that kind go too: base 5
// raised to 9 by two rewards of 2 falls back to 5.
void VIPUtils::deactivateReward(const VipReward& reward) {
  if (const VIPRewardData* data = reward.reward()) RevertKind(data->RewardType);
}

void VIPUtils::RevertKind(VipRewardType type) {
  if (const Capped* c = CappedOf(type))
    c->setCurrent(c->base());
  else if (const Multiplier* m = MultiplierOf(type))
    m->set(1);
}

void VIPUtils::ResetVipData() {
  const engine::DateTime now = Now();
  SavedData::SaveInt(VIP_LEVEL, 0);
  SavedData::SaveInt(VIP_POINTS, 0);
  SaveMoment(VIP_ACTIVATE_DATE, now);
  SaveMoment(VIP_ACTIVATE_LAST_DATE_KEY, now);
  SavedData::SaveBool(VIP_ACTIVE, false);
  // These are fixed values in force, not copies of the bases as in RevertKind; the bases are not
  // written here.
  Centinelas::setplayer_CurrentExtraGold(0);
  Centinelas::setplayer_CurrentMAXenergy(10);
  Centinelas::setplayer_CurrentMAXtickets(5);
  Centinelas::setplayer_CurrentMaxReplays(3);
}

void VIPUtils::Reset() {
  // Saved data stays. Without a previous time, the next IsVipActive counts as the first check of a
  // run.
  S() = State();
}
