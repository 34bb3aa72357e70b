/*
 * Runs the level side of the boss fight on this component, while the boss's own loops run on
 * PsychoSoldier. Start launches the introduction, which takes over the enemy's hit callback, holds
 * the boss until the mission is playing and then sets up phase 0. From there hits enter through
 * OnHit, which compares the health left with the current phase's threshold and, once that is
 * crossed, stops the boss, loads the next phase through changeCover and schedules the restart. The
 * boss is stopped before changeCover because its movement loop reads the path and covers rewritten
 * there.
 */
#include "combat/special_enemies/bosses/psycho_boss_events.h"

#include "combat/effects/destructible_shield.h"
#include "combat/enemies/cobertura_enemy.h"
#include "combat/enemies/enemy_controller.h"
#include "combat/special_enemies/bosses/psycho_soldier.h"
#include "core/bezier.h"
#include "engine/core/transform.h"
#include "engine/registry/type_builder.h"
#include "missions/runtime/mission.h"

void PsychoSoldierBossEvents::Start() {
  StartRoutine(&PsychoSoldierBossEvents::Introduction);
}

engine::Routine<> PsychoSoldierBossEvents::RunShield() {
  if (PS) co_await PS->ActivateShield();
}

engine::Routine<> PsychoSoldierBossEvents::RunActivate() {
  if (PS) co_await PS->Activate();
}

engine::Routine<> PsychoSoldierBossEvents::Introduction() {
  co_await engine::WaitSeconds(Delay);
  // The callback holds one function, so this replaces the one PsychoSoldier sets when it binds;
  // OnHit passes the hit on to the boss to keep its reaction.
  if (EnemyController* e = Enemy.get()) e->OnHitCallback = [this] { OnHit(); };
  if (PS && PS->Shield) PS->Shield->UnattachShield();
  co_await engine::WaitSeconds(IntroTime1);
  if (PS) PS->Deactivate();
  co_await RunShield();
  for (;;) {
    const IMission* scene = Enemy ? Enemy->myscenecontroller.get() : nullptr;
    if (scene && scene->isplayingmision()) break;
    co_await engine::NextFrame();
  }
  changeCover(0);
  co_await RunActivate();
}

void PsychoSoldierBossEvents::OnHit() {
  if (PS) PS->OnHit();
  EnemyController* e = Enemy.get();
  if (!e || e->isDead || !PS) return;
  // The last phase has nowhere to go: a threshold crossed there changes nothing.
  if (currentCover < 0 || currentCover + 1 >= kPhases) return;
  const float initial = e->GetInitialHealth();
  const float share = initial > 0 ? e->GetCurrentHealth() / initial : 0;
  // With a threshold of 0.5 and an initial health of 200, the phase ends at the first hit that
  // finds less than 100 left. One hit moves the fight on by one phase at most, even if the share
  // is below later thresholds too.
  if (!(CoverChangesPercentage[static_cast<size_t>(currentCover)] > share)) return;
  PS->Deactivate();
  changeCover(currentCover + 1);
  if (PS->Shield) PS->Shield->UnattachShield();
  // The wave's other enemies die a second before the boss sets off again.
  StartRoutine(&PsychoSoldierBossEvents::RestartAfter, 3.0f);
  StartRoutine(&PsychoSoldierBossEvents::KillOthersAfter, 2.0f);
}

engine::Routine<> PsychoSoldierBossEvents::RestartAfter(float seconds) {
  co_await engine::WaitSeconds(seconds);
  // Started side by side: the boss begins to glide while the shield routine is still in its
  // three-second recovery.
  StartRoutine(&PsychoSoldierBossEvents::RunShield);
  StartRoutine(&PsychoSoldierBossEvents::RunActivate);
}

engine::Routine<> PsychoSoldierBossEvents::KillOthersAfter(float seconds) {
  co_await engine::WaitSeconds(seconds);
  IMission* scene = Enemy ? Enemy->myscenecontroller.get() : nullptr;
  if (!scene) co_return;
  // A copy: a death may change the wave's list.
  std::vector<EnemyController*> others;
  for (const auto& ref : scene->map_enemies_OleadaActual())
    if (EnemyController* other = ref.get(); other && !other->isBoss && !other->isDead)
      others.push_back(other);
  for (EnemyController* other : others) other->KillEnemy();
}

// Cover 0, or a value without a phase, takes path1 and leaves CoversToMove as it is. An empty path
// leaves the boss's current glide data alone.
void PsychoSoldierBossEvents::changeCover(int cover) {
  currentCover = cover;
  PsychoSoldier* ps = PS.get();
  EnemyController* e = Enemy.get();
  if (!ps || !e) return;
  const IMission* scene = e->myscenecontroller.get();
  std::vector<engine::Transform*> waypoints;
  if (scene) {
    if (cover == 2) {
      waypoints = scene->CreatePathFromNames(path3);
      ps->CoversToMove.clear();
      for (CoberturaEnemy* c : scene->FindCoversFromNames(covers3))
        ps->CoversToMove.emplace_back(c);
    } else if (cover == 1) {
      waypoints = scene->CreatePathFromNames(path2);
      ps->CoversToMove.clear();
      for (CoberturaEnemy* c : scene->FindCoversFromNames(covers2))
        ps->CoversToMove.emplace_back(c);
    } else {
      waypoints = scene->CreatePathFromNames(path1);
    }
  }
  if (!waypoints.empty()) {
    ps->waypoints_bezier =
        Bezier::GetBezierCurve(ps->transform(), waypoints, waypoints.back(), false, false);
    ps->normalizedtime = Bezier::CalculateNormalizedTimes(ps->waypoints_bezier, ps->distance);
    // At a distance of 20 and a speed of 2 the glide lasts 20 * 0.35 / 2 = 3.5 seconds. A total of
    // 0 makes the movement loop finish the glide on its first frame.
    ps->totaltime = e->speed_interpoints > 0 ? ps->distance * 0.35f / e->speed_interpoints : 0;
    ps->actualtime = 0;
  }
  if (cover < 0 || cover >= kPhases) return;
  const size_t i = static_cast<size_t>(cover);
  // Grenades already raised keep their fuse, since SpawnGrenade reads this value when it makes a
  // new one.
  ps->GrenadeFuseTime = GrenadesTimesPerWave[i];
  ps->MinSpawnGrenadeFrequency = GrenadesSpawnMinFreqPerWave[i];
  ps->MaxSpawnGrenadeFrequency = GrenadesSpawnMaxFreqPerWave[i];
  ps->frequencyAttackMin = GrenadesAttackMinFreqPerWave[i];
  ps->frequencyAttackMax = GrenadesAttackMaxFreqPerWave[i];
  ps->minAttacks1 = GrenadesMinAttacks1[i];
  ps->maxAttacks1 = GrenadesMaxAttacks1[i];
}

void PsychoSoldierBossEvents::describe(engine::TypeBuilder<PsychoSoldierBossEvents>& t) {
  using E = PsychoSoldierBossEvents;
  t.field("PS", &E::PS)
      .field("Enemy", &E::Enemy)
      .field("Delay", &E::Delay)
      .field("IntroTime1", &E::IntroTime1)
      .field("CoverChangesPercentage", &E::CoverChangesPercentage)
      .field("GrenadesTimesPerWave", &E::GrenadesTimesPerWave)
      .field("GrenadesSpawnMinFreqPerWave", &E::GrenadesSpawnMinFreqPerWave)
      .field("GrenadesSpawnMaxFreqPerWave", &E::GrenadesSpawnMaxFreqPerWave)
      .field("GrenadesAttackMinFreqPerWave", &E::GrenadesAttackMinFreqPerWave)
      .field("GrenadesAttackMaxFreqPerWave", &E::GrenadesAttackMaxFreqPerWave)
      .field("GrenadesMinAttacks1", &E::GrenadesMinAttacks1)
      .field("GrenadesMaxAttacks1", &E::GrenadesMaxAttacks1)
      .field("path1", &E::path1)
      .field("path2", &E::path2)
      .field("path3", &E::path3)
      .field("covers2", &E::covers2)
      .field("covers3", &E::covers3)
      .field("currentCover", &E::currentCover);
}
ENGINE_TYPE(PsychoSoldierBossEvents);
