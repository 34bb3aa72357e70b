#pragma once

#include <string>
#include <vector>

namespace engine {

// Quality levels: only the chosen level and the requests are kept.
class QualitySettings {
 public:
  struct LevelChange {
    int level;
    bool applyExpensiveChanges;
  };

  static const std::vector<std::string>& names();  // {"Low", "Medium", "High"} by default
  // Replaces the level names; the current level is clamped into the new range.
  static void setNames(std::vector<std::string> levelNames);
  static int GetQualityLevel();  // the last (highest) level by default
  // Clamped to the valid levels; recorded.
  static void SetQualityLevel(int level, bool applyExpensiveChanges = true);
  static const std::vector<LevelChange>& levelChanges();

  static int vSyncCount();  // 1 by default
  static void setVSyncCount(int count);
  static int antiAliasing();  // 0 by default
  static void setAntiAliasing(int samples);

  static void Reset();
};

}  // namespace engine
