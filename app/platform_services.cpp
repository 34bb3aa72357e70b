// Installs, after every engine reset, the platform services' steps of the mission's end
// (missions/runtime/mission_hooks.h): the achievements, evaluated once the result screen shows.

#include "core/singleton.h"
#include "engine/core/runtime.h"
#include "missions/runtime/mission_hooks.h"
#include "services/platform/achievements_manager.h"

namespace {

void InstallMissionHooks() {
  IMission::hooks().checkAchievements = [] {
    if (AchievementsManager* achievements = Singleton<AchievementsManager>::Instance())
      achievements->CheckAchievements();
  };
}

const bool kInstalled = [] {
  engine::Runtime::AddAfterResetHook(&InstallMissionHooks);
  return true;
}();

}  // namespace
