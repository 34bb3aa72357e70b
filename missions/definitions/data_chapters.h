#pragma once
// The campaign's chapters, resource "Data/chapters_list" (a data asset of type DataChapters),
// and the chapter unlocking rules kept in the saved store.

#include <string>
#include <vector>

#include "engine/registry/type_info.h"

struct DataChapter {
  int id = 0;  // chapter number, from 1
  std::string Title;        // text key
  std::string Description;  // text key
  // Mission n of the chapter (n from 1) has the id preIndicesMission + n.
  std::string preIndicesMission;
  int stars_required = 0;
  int num_missions = 0;
  // Text assets with the chapter background's image bytes: lowest graphics level, the others.
  std::string image_bgchapter;
  std::string image_bgchapter_m;
  std::string image_bgchapter_ficha;  // resource of the card picture, loaded when shown
  std::string Difficulty;             // resource of the chapter's difficulty asset
  bool ForceLocked = false;
  int TimeToUnlockSeconds = 3600;
  int GoldToUnlock = 10;
  std::string IAP;  // product id

  // The mission ids of the chapter, in order.
  std::vector<std::string> MissionIds() const;

  static void describe(engine::TypeBuilder<DataChapter>& t);
};

struct DataChapters {
  static constexpr const char* kResourcePath = "Data/chapters_list";
  std::vector<DataChapter> chapterslist;  // campaign order

  static void describe(engine::TypeBuilder<DataChapters>& t);
};

class DataChaptersUtils {
 public:
  enum class UnlockType : int { NONE = 0, GOLD = 1, IAP = 2 };

  // The type used when none is saved: GOLD for the saved "abcdtest" groups 2 and 3, else NONE.
  static UnlockType Default();
  // The saved int "ch_ut", or Default().
  static UnlockType UnlockingType();
  static bool HasUnlockingType();
  static void SaveDefault();
  // The saved bool "ch_{chapter}_p".
  static bool UnlockedByPayment(int chapter);
  static void UnlockByPayment(int chapter);
};
