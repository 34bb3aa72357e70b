/*
 * Compares achievement rules loaded as data with counters in SavedData, and keeps the unlock flags
 * in that same store. Checking and unlocking are separate steps: Unlock does not test the rule, so
 * the caller decides when to call CheckCompletion. The loaded list is cached until it is unloaded
 * or the engine resets.
 */
#include "services/platform/achievement_utils.h"

#include "core/saved_data.h"
#include "engine/core/runtime.h"
#include "engine/registry/type_builder.h"
#include "engine/resources/resources.h"

void AchievementData::describe(engine::TypeBuilder<AchievementData>& t) {
  using A = AchievementData;
  t.field("Description", &A::Description)
      .field("Test_ID_Android", &A::Test_ID_Android)
      .field("Test_ID_iOS", &A::Test_ID_iOS)
      .field("ID_Android", &A::ID_Android)
      .field("ID_iOS", &A::ID_iOS)
      .field("VariableToCheck", &A::VariableToCheck)
      .field("Quantity", &A::Quantity)
      .field("Comparison", &A::Comparison);
}
ENGINE_TYPE(AchievementData);

void AchievementList::describe(engine::TypeBuilder<AchievementList>& t) {
  t.field("Achs", &AchievementList::Achs);
}
ENGINE_TYPE(AchievementList);

namespace {

const bool kNames = [] {
  // These pairs repeat the values of the enum, so a comparison added or renumbered there has to be
  // changed here too.
  engine::enum_names<ComparisonTypeEnum>({{"LT", 0}, {"LE", 1}, {"EQ", 2}, {"GT", 3}, {"GE", 4}});
  return true;
}();

std::shared_ptr<AchievementList>& Cached() {
  static std::shared_ptr<AchievementList> list;
  return list;
}

const bool kResetHook = [] {
  engine::Runtime::AddResetHook([] { Cached().reset(); });
  return true;
}();

}  // namespace

bool AchievementUtils::CheckCompletion(const AchievementData& ach) {
  // An absent counter reads as 0, so a rule such as LT 5 is already met on a new profile.
  const int value = SavedData::LoadInt(ach.VariableToCheck, 0);
  switch (ach.Comparison) {
    case ComparisonTypeEnum::LT:
      return value < ach.Quantity;
    case ComparisonTypeEnum::LE:
      return value <= ach.Quantity;
    case ComparisonTypeEnum::EQ:
      return value == ach.Quantity;
    case ComparisonTypeEnum::GT:
      return value > ach.Quantity;
    case ComparisonTypeEnum::GE:
      return value >= ach.Quantity;
  }
  // Reached when the stored number matches no enumerator, for example 7.
  return false;
}

std::string AchievementUtils::UnlockedKey(const AchievementData& ach) {
  // The Android id is used on every platform: "a1" gives "ACH_a1_unlocked". Changing an id leaves
  // its old flag behind, and two achievements with the same id share one flag.
  return "ACH_" + ach.ID_Android + "_unlocked";
}

bool AchievementUtils::IsUnlocked(const AchievementData& ach) {
  return SavedData::LoadBool(UnlockedKey(ach), false);
}

void AchievementUtils::Unlock(const AchievementData& ach) {
  SavedData::SaveBool(UnlockedKey(ach), true);
}

void AchievementUtils::ResetData(const AchievementList& list) {
  // Writes false instead of removing the key, so the flags stay present in the store.
  for (const AchievementData& ach : list.Achs) SavedData::SaveBool(UnlockedKey(ach), false);
}

std::shared_ptr<AchievementList> AchievementUtils::LoadAchievements() {
  // A load that gives null leaves the cache empty, so the next call tries again.
  if (!Cached())
    Cached() = engine::Resources::Load<AchievementList>(AchievementList::kResourcePath);
  return Cached();
}

void AchievementUtils::UnloadAchievements() {
  // Callers that still hold the list keep it alive; the next load asks the resources again.
  Cached().reset();
}
