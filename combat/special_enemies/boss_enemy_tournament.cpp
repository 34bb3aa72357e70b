/*
 * Drives a boss soldier through its covers by comparing the damage it has taken, and the current
 * wave, with the changes made so far. Activar must run first, since Update and ChangeCover do
 * nothing without a boss. From then on Update decides when to move, while ChangeCover picks the
 * next cover, appends a threshold for the following stage and gives the boss its new path.
 * id_last_change ties them together: it indexes the thresholds in Update and the routes in
 * ChangeCover.
 */
#include "combat/special_enemies/boss_enemy_tournament.h"

#include <string>

#include "combat/enemies/cobertura_enemy.h"
#include "combat/enemies/enemy_controller.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/registry/type_builder.h"
#include "missions/runtime/mission.h"

namespace {
// Stages are entered a little before the boss has taken its whole share.
constexpr float kThresholdScale = 0.8f;
}  // namespace

void BossEnemyTournament::Activar(EnemyController* myenemycontroller) {
  myenemy = myenemycontroller;
  if (!myenemycontroller) return;
  myenemycontroller->isActivoToShooting = true;
  // Copied before the boss's own list is cut to one entry, or the later covers would be lost.
  covers = myenemycontroller->coversPreferentes;
  if (!covers.empty()) myenemycontroller->coversPreferentes = {covers.front()};
  const int routes = static_cast<int>(tourpath_list.size());
  num_cambios_cover = routes + 1;
  // With 1000 health and 3 routes the share is 250 and the first threshold 0.8 * 250 = 200.
  percentage_damage_to_changeCover = myenemycontroller->damage_objetive / (routes + 1);
  actual_limit_damage_tochange.push_back(kThresholdScale * percentage_damage_to_changeCover);
}

void BossEnemyTournament::AddCoverChange(const tourpathtr& path) {
  // Growing the list may move its routes, so a pointer from currentPath() must not be held across
  // this call; currentPath_ is an index and stays valid.
  tourpath_list.push_back(path);
  covers.push_back(path.cover);
  const int routes = static_cast<int>(tourpath_list.size());
  num_cambios_cover = routes + 1;
  if (const EnemyController* boss = myenemy.get())
    percentage_damage_to_changeCover = boss->damage_objetive / (routes + 1);
}

// A route with its own Damage counts from the damage taken so far: 300 taken plus 100 gives 0.8 *
// 400 = 320. Otherwise the even share is multiplied by the stage number: a share of 250 with one
// threshold stored gives 250 * 0.8 * 2 = 400.
void BossEnemyTournament::AppendThreshold(float damageTaken, const tourpathtr* route) {
  const float next = route && route->Damage > 0
                         ? kThresholdScale * (damageTaken + route->Damage)
                         : percentage_damage_to_changeCover * kThresholdScale *
                               static_cast<float>(actual_limit_damage_tochange.size() + 1);
  actual_limit_damage_tochange.push_back(next);
}

void BossEnemyTournament::ChangeCover(bool forced) {
  EnemyController* boss = myenemy.get();
  if (!boss) return;
  if (!forced && !boss->waypoints_bezier.empty()) return;  // still walking its last route
  // The first change takes cover 1 but route 0, because cover 0 is where the boss starts. Running
  // out of covers returns before id_last_change advances.
  ++idcover;
  if (idcover >= static_cast<int>(covers.size())) return;

  const bool hasRoute = id_last_change < static_cast<int>(tourpath_list.size());
  currentPath_ = hasRoute ? id_last_change : -1;
  const tourpathtr* route = currentPath();
  // Appended before id_last_change advances, so the new entry lies at the index Update reads after
  // this change.
  AppendThreshold(boss->damage, route);

  CoberturaEnemy* next = covers[static_cast<size_t>(idcover)].get();
  if (next && next != boss->cover_Actual.get()) {
    // Without a route the walk is just the boss's position and the cover.
    std::vector<engine::Ref<engine::Transform>> walk;
    if (!route || !route->TeleportToFirstPoint) walk.emplace_back(boss->transform());
    if (route) walk.insert(walk.end(), route->pathtr.begin(), route->pathtr.end());
    if (!route || route->ForceToReachTheCover) walk.emplace_back(next->transform());

    boss->ChangeCoverOnDestroyed = true;
    if (CoberturaEnemy* old = boss->cover_Actual.get()) {
      old->isDamaged = true;
      old->FreeCover();
    }
    boss->InitialPath = std::move(walk);
    const std::vector<engine::Ref<CoberturaEnemy>> only{engine::Ref<CoberturaEnemy>(next)};
    boss->covers_available = only;
    boss->coversPreferentes = only;
    boss->covers = only;
    boss->ResetToinitialParameters();
    boss->RecalculateInitialPath();
    next->isDamaged = false;
    boss->ChangeCoverOnDestroyed = false;
  }
  // Counts even when the cover is gone or is already the boss's own and no walk was set up, so the
  // stage still advances.
  ++id_last_change;
}

void BossEnemyTournament::Update() {
  EnemyController* boss = myenemy.get();
  if (!boss) return;  // not activated yet
  isActivo = boss->isActivo;
  const IMission* scene = IMission::Current();
  // A dead boss keeps its active flag, but its corpse takes no more covers.
  if (!isActivo || boss->isDead || (scene && scene->isPaused())) return;
  // A boss still walking a route takes no unforced change: the check waits for its arrival, so
  // a threshold passed on the way is logged once, when the change is made, not every frame.
  if (!boss->waypoints_bezier.empty()) return;
  const int wave = scene ? scene->id_oleada_actual() : 0;
  // The log line's tail is made only when a change is logged: this runs every frame.
  auto tail = [&] {
    return std::to_string(wave) + "  idultimaoleada:" + std::to_string(id_last_change);
  };
  const size_t stage = static_cast<size_t>(id_last_change);
  // Both sides carry the 0.8, so it cancels out: a threshold of 200 is met at 250 damage.
  if (stage < actual_limit_damage_tochange.size() &&
      kThresholdScale * boss->damage >= actual_limit_damage_tochange[stage] &&
      id_last_change < num_cambios_cover) {
    engine::Debug::LogWarning("Cambio Pos Boss Per Damage!     Oleada Actual: " + tail());
    ChangeCover(false);
  } else if (scene && id_last_change <= scene->total_oleadas() && id_last_change < wave) {
    // Reached when changes lag behind waves, as in wave 2 with one change made.
    engine::Debug::LogWarning("Cambio Pos Boss Per Oleada!     Oleada Actual: " + tail());
    ChangeCover(false);
  }
}

void BossEnemyTournament::describe(engine::TypeBuilder<BossEnemyTournament>& t) {
  using B = BossEnemyTournament;
  t.field("myenemy", &B::myenemy)
      .field("isActivo", &B::isActivo)
      .field("num_cambios_cover", &B::num_cambios_cover)
      .field("percentage_damage_to_changeCover", &B::percentage_damage_to_changeCover)
      .field("id_last_change", &B::id_last_change)
      .field("covers", &B::covers)
      .field("idcover", &B::idcover);
}
ENGINE_TYPE(BossEnemyTournament);
