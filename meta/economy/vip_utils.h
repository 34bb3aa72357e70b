#pragma once
// VIP levels. The player collects VIP points (reward entries of kind vip, subscriptions); the
// level is the highest of the table "Data/vips/VIPLevels" whose threshold the points reach, 0 to
// 5. Reaching a level, or receiving points while one is held, activates it for its length
// (LenghtDays < 0: for ever) and lists its rewards as timed boosts (TemporalBoostsManager); when
// the length has run out the level stays recorded but inactive and its boosts are reverted. The
// end is only noticed when something asks IsVipActive.
//
// VIPUtils also owns what each reward kind does (ActivateReward and its four forms,
// deactivateReward), for every source of VipReward records. Integer resources take the quantity
// truncated toward zero; capped resources are pairs of a lasting base and the value in force
// (Centinelas): temporal forms change only the value in force, permanent ones the base too, and
// a revert sets the value in force back to the base (multipliers back to 1).
//
// Saved keys: "VIP_POINTS" (int, never below 0), "VIP_LEVEL" (int, read clamped to 0..5),
// "VIP_ACTIVE" (bool), "VIP_ACTIVATE_DATE" and "VIP_ACTIVATE_LAST_DATE_KEY" (long, UTC file times
// of the last activation and of the latest moment the level was seen active; a missing one reads
// as now), "VIP_SECONDS_ELAPSED_KEY" (long). A device clock set back behind the latest moment
// seen does not give time back: the level keeps counting down by the seconds that pass between
// two checks of the same run.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/date_time.h"
#include "engine/registry/asset_ref.h"
#include "meta/economy/vip_reward.h"

namespace engine {
class TextAsset;
}

// One level of the table.
struct VIPLevel {
  int Level = 0;                                   // 1 to 5
  engine::AssetRef<engine::TextAsset> ImageAsset;  // the level's picture on the VIP screens
  int LenghtDays = 0;                              // negative: the level never ends
  int LenghtHours = 0;
  int LenghtMinutes = 0;
  int VipPoints = 0;  // points that reach it
  std::vector<VipReward> NotableRewards;
  std::vector<VipReward> ExtraRewards;

  static void describe(engine::TypeBuilder<VIPLevel>& t);
};

// The table, ascending, level 1 first (the record of level n is at n - 1); no record for 0.
struct VIPLevelList {
  std::vector<VIPLevel> VipLevels;

  static void describe(engine::TypeBuilder<VIPLevelList>& t);
};

class VIPUtils {
 public:
  static constexpr const char* kLevelsPath = "Data/vips/VIPLevels";
  static constexpr int LEVEL_MAX_ALLOWED = 5;
  static constexpr const char* VIP_POINTS = "VIP_POINTS";
  static constexpr const char* VIP_LEVEL = "VIP_LEVEL";
  static constexpr const char* VIP_ACTIVE = "VIP_ACTIVE";
  static constexpr const char* VIP_ACTIVATE_DATE = "VIP_ACTIVATE_DATE";
  static constexpr const char* VIP_ACTIVATE_LAST_DATE_KEY = "VIP_ACTIVATE_LAST_DATE_KEY";
  static constexpr const char* VIP_SECONDS_ELAPSED_KEY = "VIP_SECONDS_ELAPSED_KEY";

  // The table, loaded on first use and kept (null when the asset is missing).
  static std::shared_ptr<const VIPLevelList> LoadVipLevels();
  static void UnloadVipLevels();
  // Keeps `table` in place of the asset's until it is unloaded (tests and tools).
  static void UseVipLevels(std::shared_ptr<const VIPLevelList> table);
  static int GetVIPLevel();
  static int GetVIPPoints();
  static const VIPLevel* GetVipLevelData(int level);
  // Stores the new total and moves the level.
  static void UpdateVIPPoints(int points);
  static void ActivateVIPLevel(const VIPLevel& vip);
  static void DeactivateVIP(const VIPLevel& vip);
  static bool IsVipActive(const VIPLevel& vip);
  // Lists the current level's rewards again when it is active.
  static void CheckVip();
  static engine::DateTime GetVipActiveDate();  // local time
  static engine::DateTime LatestVipDate();     // local time
  static engine::TimeSpan TimeLeft(const VIPLevel& vip);
  static int64_t GetVIPElapsedSeconds();

  static void ActivateReward(const VipReward& reward);
  static void activateTemporalReward(const VipReward& reward);
  static void activateTemporalRelativeReward(const VipReward& reward);
  static void activatePermanentReward(const VipReward& reward);
  static void activatePermanentRelativeReward(const VipReward& reward);
  static void deactivateReward(const VipReward& reward);
  // Sets the kind's value in force back to its base (a multiplier to 1); kinds without a
  // value do nothing.
  static void RevertKind(VipRewardType type);

  static void ResetVipData();

  // Engine reset: the table and the previous check's time forgotten.
  static void Reset();
};
