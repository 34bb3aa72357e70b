#pragma once
// The sniper boss's settings: a watch in which the boss notices the player holding the sniper
// scope on it, and a cover change when the boss hits the player, through the tournament boss's
// cover changes. The fight does not run the watch: the component's start only waits a frame.
// SniperBossEvents holds the fight's tuning curves.

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/curve.h"

namespace engine {
template <class C>
class TypeBuilder;
}
class BossEnemyTournament;
class EnemyController;
class PlayerControl;

class SniperBoss : public engine::Behaviour {
 public:
  // Squared viewport distance from the scope's centre within which the boss counts as aimed at.
  float NearPointingThreshold = 0.001f;
  float TimePointingThreshold = 3;  // seconds the aim must stay on the boss
  engine::Ref<PlayerControl> Player;
  float PollingFrequency = 0.1f;
  engine::Ref<EnemyController> Enemy;
  engine::Ref<BossEnemyTournament> CoverSystem;
  bool ChangeCoverOnShoot = false;

  void Start() override;

  // The watch: every PollingFrequency seconds, while the boss shoots, starts the aim check when
  // the player's scope is on and stops it when the scope is off.
  engine::Routine<> sense();
  // Counts down while the boss stays near the scope's centre; at the end the boss is aware.
  engine::Routine<> checkDiscovered();
  // The reaction to a hit on the player: the aim check stops and the boss asks for a cover change.
  void OnPlayerDamaged();
  bool Checking() const { return check_.valid() && !check_.done(); }

  static void describe(engine::TypeBuilder<SniperBoss>& t);

 private:
  engine::Routine<> WaitAFrame();
  void StopCheck();

  engine::RoutineHandle check_;
};

class SniperBossEvents : public engine::Behaviour {
 public:
  engine::Curve TimePointingThresholdOverLife;
  engine::Curve TimeToShootOverTime;
  engine::Curve FrequencyToShootOverTime;
  engine::Ref<EnemyController> Enemy;
  engine::Ref<SniperBoss> Sniper;
  int WaveToStartMovingOnHitPlayer = 2;

  static void describe(engine::TypeBuilder<SniperBossEvents>& t);
};
