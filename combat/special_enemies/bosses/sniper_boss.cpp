/*
 * Times how long the player's scope rests on the boss and shows the aware sign once that lasts too
 * long. A slow poll decides when a check starts or stops, and the check itself runs frame by
 * frame. Both share check_, which lets one check run at a time. A hit on the player can cut the
 * check off and ask the cover system for a move.
 */
#include "combat/special_enemies/bosses/sniper_boss.h"

#include "combat/enemies/enemy_controller.h"
#include "combat/player/camera_player_links.h"
#include "combat/player/player_control.h"
#include "combat/special_enemies/boss_enemy_tournament.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/registry/type_builder.h"
#include "engine/render/camera.h"

void SniperBoss::Start() {
  StartRoutine(&SniperBoss::WaitAFrame);
}

engine::Routine<> SniperBoss::WaitAFrame() {
  co_await engine::NextFrame();
}

void SniperBoss::StopCheck() {
  if (check_.valid()) StopRoutine(check_);
}

engine::Routine<> SniperBoss::sense() {
  for (;;) {
    co_await engine::WaitSeconds(PollingFrequency);
    const EnemyController* boss = Enemy.get();
    const PlayerControl* player = Player.get();
    // While the boss is not shooting the poll leaves a running check alone: that check is stopped
    // only by a later poll or by its own exits.
    if (!boss || !player || !boss->isShooting) continue;
    if (player->Scope_activated()) {
      if (!Checking()) check_ = StartRoutine(&SniperBoss::checkDiscovered);
    } else {
      StopCheck();
    }
  }
}

engine::Routine<> SniperBoss::checkDiscovered() {
  // The countdown is local, so an aim that slips off loses its progress and the next check starts
  // from the full time.
  float countdown = TimePointingThreshold;
  for (;;) {
    const CameraPlayerLinks* links = CameraPlayerLinks::_instance;
    const engine::Camera* scope = links ? links->CameraSniper.get() : nullptr;
    EnemyController* boss = Enemy.get();
    if (!scope || !boss) co_return;
    engine::Vector3 v = scope->WorldToViewportPoint(boss->transform()->position());
    v.z = 0;
    const float dx = v.x - 0.5f, dy = v.y - 0.5f;
    // Both sides are squared, which saves a root: offsets 0.02 and 0.02 give 0.0008 and pass the
    // default 0.001, while 0.03 and 0.02 give 0.0013 and end the check.
    if (dx * dx + dy * dy > NearPointingThreshold) co_return;
    countdown -= engine::Time::deltaTime();
    if (countdown < 0) {
      boss->ShowAwareSign();
      co_return;
    }
    co_await engine::NextFrame();
  }
}

void SniperBoss::OnPlayerDamaged() {
  // With the flag off a hit changes nothing, and a running check goes on.
  if (!ChangeCoverOnShoot) return;
  StopCheck();
  if (BossEnemyTournament* covers = CoverSystem.get()) covers->ChangeCover(false);
}

void SniperBoss::describe(engine::TypeBuilder<SniperBoss>& t) {
  using S = SniperBoss;
  t.field("NearPointingThreshold", &S::NearPointingThreshold)
      .field("TimePointingThreshold", &S::TimePointingThreshold)
      .field("Player", &S::Player)
      .field("PollingFrequency", &S::PollingFrequency)
      .field("Enemy", &S::Enemy)
      .field("CoverSystem", &S::CoverSystem)
      .field("ChangeCoverOnShoot", &S::ChangeCoverOnShoot)
      .method("OnPlayerDamaged", &S::OnPlayerDamaged);
}
ENGINE_TYPE(SniperBoss);

void SniperBossEvents::describe(engine::TypeBuilder<SniperBossEvents>& t) {
  using S = SniperBossEvents;
  t.field("TimePointingThresholdOverLife", &S::TimePointingThresholdOverLife)
      .field("TimeToShootOverTime", &S::TimeToShootOverTime)
      .field("FrequencyToShootOverTime", &S::FrequencyToShootOverTime)
      .field("Enemy", &S::Enemy)
      .field("Sniper", &S::Sniper)
      .field("WaveToStartMovingOnHitPlayer", &S::WaveToStartMovingOnHitPlayer);
}
ENGINE_TYPE(SniperBossEvents);
