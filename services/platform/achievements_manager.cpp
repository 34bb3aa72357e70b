#include "services/platform/achievements_manager.h"

#include "engine/registry/type_builder.h"

void AchievementsManager::CheckAchievements() {
  // Never signed in: no game-services client in this edition.
}

void AchievementsManager::describe(engine::TypeBuilder<AchievementsManager>& t) {
  t.method("CheckAchievements", &AchievementsManager::CheckAchievements);
}
ENGINE_TYPE(AchievementsManager);
