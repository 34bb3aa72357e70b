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

void Activate(const std::vector<VipReward>& rewards) {
  TemporalBoostsManager::ActivateBoosts(rewards, S().levels);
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
  if (!S().levels) S().levels = engine::Resources::Load<VIPLevelList>(kLevelsPath);
  return S().levels;
}

void VIPUtils::UnloadVipLevels() {
  S().levels.reset();
}

void VIPUtils::UseVipLevels(std::shared_ptr<const VIPLevelList> table) {
  S().levels = std::move(table);
}

int VIPUtils::GetVIPLevel() {
  return std::clamp(SavedData::LoadInt(VIP_LEVEL, 0), 0, LEVEL_MAX_ALLOWED);
}

int VIPUtils::GetVIPPoints() {
  return SavedData::LoadInt(VIP_POINTS, 0);
}

const VIPLevel* VIPUtils::GetVipLevelData(int level) {
  const auto table = LoadVipLevels();
  if (!table) return nullptr;
  for (const VIPLevel& l : table->VipLevels)
    if (l.Level == level) return &l;
  return nullptr;
}

void VIPUtils::UpdateVIPPoints(int points) {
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
  for (const VIPLevel& l : levels)
    if (l.VipPoints <= points && (!kept || l.Level > kept->Level)) kept = &l;
  const int reached = kept ? kept->Level : 0;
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

void VIPUtils::DeactivateVIP(const VIPLevel& vip) {
  TemporalBoostsManager::DeactivateAndUpdateBoosts(vip.NotableRewards);
  TemporalBoostsManager::DeactivateAndUpdateBoosts(vip.ExtraRewards);
}

bool VIPUtils::IsVipActive(const VIPLevel& vip) {
  if (GetVIPLevel() != vip.Level) return false;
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
    latest = latest + engine::TimeSpan(seconds * engine::TimeSpan::TicksPerSecond);
    SaveMoment(VIP_ACTIVATE_LAST_DATE_KEY, latest);
  }
  last = now;
  if (latest < end) return true;
  SavedData::SaveBool(VIP_ACTIVE, false);
  DeactivateVIP(vip);
  return false;
}

void VIPUtils::CheckVip() {
  const VIPLevel* vip = GetVipLevelData(GetVIPLevel());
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
  const VIPRewardData* data = reward.reward();
  if (!data) return;
  const int q = Whole(reward);
  using C = Centinelas;
  switch (data->RewardType) {
    case VipRewardType::EXTRA_GOLDEN:
      C::setplayer_CurrentExtraGold(q);
      break;
    case VipRewardType::MAX_ENERGY:
      C::setplayer_CurrentMAXenergy(q);
      break;
    case VipRewardType::MAX_TICKETS:
      C::setplayer_CurrentMAXtickets(q);
      break;
    case VipRewardType::MAX_REPLAYS:
      C::setplayer_CurrentMaxReplays(q);
      break;
    case VipRewardType::BONUS_EXP_MULTIPLIER:
      engine::Debug::Log("Activating XP multiplier");
      C::setXPMultiplier(reward.Quantity);
      break;
    case VipRewardType::BONUS_DAILYREWARDS_MULTIPLIER:
      C::setDRMultiplier(reward.Quantity);
      break;
    case VipRewardType::MAX_EVENTTICKETS:
      C::setplayer_CurrentMAXeventtickets(q);
      break;
    default:
      break;  // read while listed, or shown only
  }
}

void VIPUtils::activateTemporalRelativeReward(const VipReward& reward) {
  const VIPRewardData* data = reward.reward();
  if (!data) return;
  const int q = Whole(reward);
  using C = Centinelas;
  switch (data->RewardType) {
    case VipRewardType::EXTRA_GOLDEN:
      C::setplayer_CurrentExtraGold(C::player_CurrentExtraGold() + q);
      break;
    case VipRewardType::MAX_ENERGY:
      C::setplayer_CurrentMAXenergy(C::player_CurrentMAXenergy() + q);
      break;
    case VipRewardType::MAX_TICKETS:
      C::setplayer_CurrentMAXtickets(C::player_CurrentMAXtickets() + q);
      break;
    case VipRewardType::MAX_REPLAYS:
      C::setplayer_CurrentMaxReplays(C::player_CurrentMaxReplays() + q);
      break;
    case VipRewardType::BONUS_EXP_MULTIPLIER:
      engine::Debug::Log("Activating XP multiplier");
      C::setXPMultiplier(C::XPMultiplier() + reward.Quantity);
      break;
    case VipRewardType::BONUS_DAILYREWARDS_MULTIPLIER:
      C::setDRMultiplier(C::DRMultiplier() + reward.Quantity);
      break;
    case VipRewardType::MAX_EVENTTICKETS:
      C::setplayer_CurrentMAXeventtickets(C::player_CurrentMAXeventtickets() + q);
      break;
    default:
      break;
  }
}

void VIPUtils::activatePermanentReward(const VipReward& reward) {
  const VIPRewardData* data = reward.reward();
  if (!data) return;
  const int q = Whole(reward);
  using C = Centinelas;
  switch (data->RewardType) {
    case VipRewardType::EXTRA_GOLDEN:
      C::setplayer_MAXExtraGold(q);
      C::setplayer_CurrentExtraGold(q);
      break;
    case VipRewardType::MAX_ENERGY:
      C::setplayer_MAXenergy(q);
      C::setplayer_CurrentMAXenergy(q);
      break;
    case VipRewardType::MAX_TICKETS:
      C::setplayer_MAXtickets(q);
      C::setplayer_CurrentMAXtickets(q);
      break;
    case VipRewardType::MAX_REPLAYS:
      C::setplayer_MAXreplays(q);
      C::setplayer_CurrentMaxReplays(q);
      break;
    case VipRewardType::BONUS_EXP_MULTIPLIER:
      C::setXPMultiplier(reward.Quantity);
      break;
    case VipRewardType::BONUS_DAILYREWARDS_MULTIPLIER:
      C::setDRMultiplier(reward.Quantity);
      break;
    case VipRewardType::MAX_EVENTTICKETS:
      C::setplayer_MAXeventtickets(q);
      C::setplayer_CurrentMAXeventtickets(q);
      break;
    default:
      break;
  }
}

void VIPUtils::activatePermanentRelativeReward(const VipReward& reward) {
  const VIPRewardData* data = reward.reward();
  if (!data) return;
  const int q = Whole(reward);
  using C = Centinelas;
  switch (data->RewardType) {
    case VipRewardType::EXTRA_GOLDEN:
      C::setplayer_MAXExtraGold(C::player_MAXExtraGold() + q);
      C::setplayer_CurrentExtraGold(C::player_MAXExtraGold());
      break;
    case VipRewardType::MAX_ENERGY: {
      // Energy alone raises the cap in force by the quantity rather than to the new base (read
      // first: raising the base lifts the cap in force to at least the base).
      const int current = C::player_CurrentMAXenergy();
      C::setplayer_MAXenergy(C::player_MAXenergy() + q);
      C::setplayer_CurrentMAXenergy(current + q);
      break;
    }
    case VipRewardType::MAX_TICKETS:
      C::setplayer_MAXtickets(C::player_MAXtickets() + q);
      C::setplayer_CurrentMAXtickets(C::player_MAXtickets());
      break;
    case VipRewardType::MAX_REPLAYS:
      C::setplayer_MAXreplays(C::player_MAXreplays() + q);
      C::setplayer_CurrentMaxReplays(C::player_MAXreplays());
      break;
    case VipRewardType::BONUS_EXP_MULTIPLIER:
      C::setXPMultiplier(reward.Quantity);
      break;
    case VipRewardType::BONUS_DAILYREWARDS_MULTIPLIER:
      C::setDRMultiplier(reward.Quantity);
      break;
    case VipRewardType::MAX_EVENTTICKETS:
      C::setplayer_MAXeventtickets(C::player_MAXeventtickets() + q);
      C::setplayer_CurrentMAXeventtickets(C::player_MAXeventtickets());
      break;
    default:
      break;
  }
}

void VIPUtils::deactivateReward(const VipReward& reward) {
  if (const VIPRewardData* data = reward.reward()) RevertKind(data->RewardType);
}

void VIPUtils::RevertKind(VipRewardType type) {
  using C = Centinelas;
  switch (type) {
    case VipRewardType::EXTRA_GOLDEN:
      C::setplayer_CurrentExtraGold(C::player_MAXExtraGold());
      break;
    case VipRewardType::MAX_ENERGY:
      C::setplayer_CurrentMAXenergy(C::player_MAXenergy());
      break;
    case VipRewardType::MAX_TICKETS:
      C::setplayer_CurrentMAXtickets(C::player_MAXtickets());
      break;
    case VipRewardType::MAX_REPLAYS:
      C::setplayer_CurrentMaxReplays(C::player_MAXreplays());
      break;
    case VipRewardType::BONUS_EXP_MULTIPLIER:
      C::setXPMultiplier(1);
      break;
    case VipRewardType::BONUS_DAILYREWARDS_MULTIPLIER:
      C::setDRMultiplier(1);
      break;
    case VipRewardType::MAX_EVENTTICKETS:
      C::setplayer_CurrentMAXeventtickets(C::player_MAXeventtickets());
      break;
    default:
      break;
  }
}

void VIPUtils::ResetVipData() {
  const engine::DateTime now = Now();
  SavedData::SaveInt(VIP_LEVEL, 0);
  SavedData::SaveInt(VIP_POINTS, 0);
  SaveMoment(VIP_ACTIVATE_DATE, now);
  SaveMoment(VIP_ACTIVATE_LAST_DATE_KEY, now);
  SavedData::SaveBool(VIP_ACTIVE, false);
  Centinelas::setplayer_CurrentExtraGold(0);
  Centinelas::setplayer_CurrentMAXenergy(10);
  Centinelas::setplayer_CurrentMAXtickets(5);
  Centinelas::setplayer_CurrentMaxReplays(3);
}

void VIPUtils::Reset() {
  S() = State();
}
