#pragma once
// Achievements as data: each names a saved int counter of the player profile, a quantity and a
// comparison. AchievementUtils checks one against the saved store and keeps its unlock flag
// there ("ACH_<id>_unlocked", a bool; unlocking changes the store in memory, its next save
// writes it). The game's list is the resource "Data/achievements/achievements".

#include <memory>
#include <string>
#include <vector>

#include "engine/registry/type_info.h"

enum class ComparisonTypeEnum : int { LT = 0, LE = 1, EQ = 2, GT = 3, GE = 4 };

struct AchievementData {
  std::string Description;      // for the designers
  std::string Test_ID_Android;  // game-services ids of a test achievement (not read)
  std::string Test_ID_iOS;
  std::string ID_Android;       // the game-services id, also the key of its unlock flag
  std::string ID_iOS;           // not read
  std::string VariableToCheck;  // a saved int of the player profile
  int Quantity = 0;
  ComparisonTypeEnum Comparison = ComparisonTypeEnum::GE;

  const std::string& ID() const { return ID_Android; }

  static void describe(engine::TypeBuilder<AchievementData>& t);
};

struct AchievementList {
  static constexpr const char* kResourcePath = "Data/achievements/achievements";
  std::vector<AchievementData> Achs;

  static void describe(engine::TypeBuilder<AchievementList>& t);
};

class AchievementUtils {
 public:
  // The saved counter (0 when absent) against the quantity, as signed integers; a comparison
  // outside the five is never met.
  static bool CheckCompletion(const AchievementData& ach);
  static bool IsUnlocked(const AchievementData& ach);
  static void Unlock(const AchievementData& ach);
  // Clears the unlock flag of every achievement of the list.
  static void ResetData(const AchievementList& list);
  static std::string UnlockedKey(const AchievementData& ach);

  // The cached list; without one, the game's list resource, then cached. Null when there is
  // none.
  static std::shared_ptr<AchievementList> LoadAchievements();
  static void UnloadAchievements();

 private:
  AchievementUtils() = delete;
};
