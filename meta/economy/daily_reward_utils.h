#pragma once
// The daily-task counters, kept in the saved store as ints (default 0).

#include <string_view>

class DailyRewardUtils {
 public:
  // Adds `valuetoadd` to the saved int `variable` (in memory; the file follows at the next save).
  static void AddDailyValue(std::string_view variable, int valuetoadd);
};
