/*
 * Holds the quality settings in one function-local static, which the class's static methods read
 * and change. Levels are clamped to the current names and each request is added to a list in
 * memory; nothing here acts on them.
 */
#include "engine/platform/quality.h"

#include <algorithm>
#include <utility>

namespace engine {
namespace {

struct State {
  std::vector<std::string> names{"Low", "Medium", "High"};
  int level = 2;
  std::vector<QualitySettings::LevelChange> changes;
  int vSyncCount = 1;
  int antiAliasing = 0;
};

State& S() {
  static State state;
  return state;
}

// With no names top is -1 and the result is 0, which also keeps std::clamp from getting an upper
// bound below its lower one. With three names, 7 gives 2.
int Clamp(int level) {
  const int top = static_cast<int>(S().names.size()) - 1;
  return top < 0 ? 0 : std::clamp(level, 0, top);
}

}  // namespace

const std::vector<std::string>& QualitySettings::names() { return S().names; }

void QualitySettings::setNames(std::vector<std::string> levelNames) {
  S().names = std::move(levelNames);
  // Must follow the assignment, because Clamp counts the new names: going from three names to two
  // turns level 2 into 1.
  S().level = Clamp(S().level);
}

int QualitySettings::GetQualityLevel() { return S().level; }

void QualitySettings::SetQualityLevel(int level, bool applyExpensiveChanges) {
  S().level = Clamp(level);
  S().changes.push_back({S().level, applyExpensiveChanges});
}

const std::vector<QualitySettings::LevelChange>& QualitySettings::levelChanges() {
  return S().changes;
}

int QualitySettings::vSyncCount() { return S().vSyncCount; }
void QualitySettings::setVSyncCount(int count) { S().vSyncCount = count; }
int QualitySettings::antiAliasing() { return S().antiAliasing; }
void QualitySettings::setAntiAliasing(int samples) { S().antiAliasing = samples; }

void QualitySettings::Reset() { S() = State{}; }

}  // namespace engine
