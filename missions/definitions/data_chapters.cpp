/*
 * Derives mission ids from a chapter's prefix and count, registers the chapter records with the
 * type registry, and keeps the unlocking rules in the saved store. The unlocking type falls back
 * to a default worked out from the saved test group until one is stored, while payments are stored
 * per chapter.
 */
#include "missions/definitions/data_chapters.h"

#include "core/saved_data.h"
#include "engine/registry/type_builder.h"

std::vector<std::string> DataChapter::MissionIds() const {
  std::vector<std::string> ids;
  // The prefix "c2_" with three missions gives "c2_1", "c2_2" and "c2_3"; a count of zero or less
  // gives an empty list.
  for (int n = 1; n <= num_missions; ++n) ids.push_back(preIndicesMission + std::to_string(n));
  return ids;
}

void DataChapter::describe(engine::TypeBuilder<DataChapter>& t) {
  t.field("id", &DataChapter::id)
      .field("Title", &DataChapter::Title)
      .field("Description", &DataChapter::Description)
      .field("preIndicesMission", &DataChapter::preIndicesMission)
      .field("stars_required", &DataChapter::stars_required)
      .field("num_missions", &DataChapter::num_missions)
      .field("image_bgchapter", &DataChapter::image_bgchapter)
      .field("image_bgchapter_m", &DataChapter::image_bgchapter_m)
      .field("image_bgchapter_ficha", &DataChapter::image_bgchapter_ficha)
      .field("Difficulty", &DataChapter::Difficulty)
      .field("ForceLocked", &DataChapter::ForceLocked)
      .field("TimeToUnlockSeconds", &DataChapter::TimeToUnlockSeconds)
      .field("GoldToUnlock", &DataChapter::GoldToUnlock)
      .field("IAP", &DataChapter::IAP);
}
ENGINE_TYPE(DataChapter);

void DataChapters::describe(engine::TypeBuilder<DataChapters>& t) {
  t.field("chapterslist", &DataChapters::chapterslist);
}
ENGINE_TYPE(DataChapters);

namespace {
constexpr const char* kUnlockTypeKey = "ch_ut";
// Chapter 4 gives "ch_4_p". Changing this format would lose sight of payments already saved.
std::string PaymentKey(int chapter) { return "ch_" + std::to_string(chapter) + "_p"; }
}  // namespace

DataChaptersUtils::UnlockType DataChaptersUtils::Default() {
  // A player without a saved group reads as 0 and so gets NONE.
  int group = SavedData::LoadInt("abcdtest", 0);
  return group == 2 || group == 3 ? UnlockType::GOLD : UnlockType::NONE;
}

DataChaptersUtils::UnlockType DataChaptersUtils::UnlockingType() {
  // The number is cast without a range check, and it is the saved form of the enum, so the values
  // of UnlockType must not be renumbered.
  return static_cast<UnlockType>(
      SavedData::LoadInt(kUnlockTypeKey, static_cast<int>(Default())));
}

bool DataChaptersUtils::HasUnlockingType() { return SavedData::HasData(kUnlockTypeKey); }

// Fixes the present default: later changes of the test group no longer affect UnlockingType. It
// overwrites a type already saved, which HasUnlockingType can detect beforehand.
void DataChaptersUtils::SaveDefault() {
  SavedData::SaveInt(kUnlockTypeKey, static_cast<int>(Default()));
}

bool DataChaptersUtils::UnlockedByPayment(int chapter) {
  return SavedData::LoadBool(PaymentKey(chapter), false);
}

void DataChaptersUtils::UnlockByPayment(int chapter) {
  SavedData::SaveBool(PaymentKey(chapter), true);
}
