/*
 * Shares one enemy's health among several laser members and sends each hit to the member it
 * struck. Awake hooks the stack into the bridge, whose callbacks then drive everything: shares are
 * set before activation, members start once the mission plays, and damage arrives through
 * OnDamageReceived. memberHit decides who can be hurt, both for booking a shot and for applying
 * it, so the two agree. current_index and LasersHealth carry the state of the fight between hits.
 */
#include "combat/special_enemies/lasers/laser_stacked_enemy.h"

#include <algorithm>

#include "combat/effects/particles_damaged_controller.h"
#include "combat/player/player_control.h"
#include "combat/special_enemies/custom_enemy.h"
#include "combat/special_enemies/lasers/laser_movement_behavior.h"
#include "combat/special_enemies/lasers/laser_turret.h"
#include "combat/special_enemies/lasers/laser_turret_enemy_commands.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/registry/type_builder.h"

void LaserStackedEnemy::Awake() {
  CustomEnemy* bridge = EnemyBridge.get();
  if (!bridge) return;
  // The callbacks hold a reference rather than this, so a bridge that outlives the stack finds it
  // empty and does nothing.
  engine::Ref<LaserStackedEnemy> self(this);
  bridge->OnPreActivateCallback = [self] {
    if (LaserStackedEnemy* s = self.get()) s->OnBeforeActivate();
  };
  bridge->OnPostActivateCallback = [self] {
    if (LaserStackedEnemy* s = self.get()) s->OnActive();
  };
  bridge->DamageCallback = [self](engine::Transform* t, float dmg, const engine::Vector3& direction,
                                  const engine::Vector3& point) {
    if (LaserStackedEnemy* s = self.get()) s->OnDamageReceived(t, dmg, direction, point);
  };
  // A shot books only what the member it strikes will take: a shot at the structure or at a
  // member that waits books nothing, one past a member's share books the rest of the share.
  bridge->DamageShare = [self](const engine::Transform* t, float dmg, float pending) {
    const LaserStackedEnemy* s = self.get();
    const int i = s ? s->memberHit(t) : -1;
    // With 50 left, 40 pending and a shot of 25, only 10 is booked; pending damage beyond the
    // share books 0. std::clamp needs dmg to be 0 or more.
    return i < 0 ? 0.0f : std::clamp(s->LasersHealth[static_cast<size_t>(i)] - pending, 0.0f, dmg);
  };
  for (const auto& ref : Lasers)
    if (LaserMovementBehavior* member = ref.get()) member->EnemyBridge = bridge;
}

void LaserStackedEnemy::OnBeforeActivate() {
  const CustomEnemy* bridge = EnemyBridge.get();
  const size_t n = Lasers.size();
  // A bridge with 300 health and three members gives each 100, so the shares add up to the
  // bridge's health. Without a bridge or members the share is 0 and memberHit finds no one to
  // hurt.
  laser_health = bridge && n > 0 ? bridge->InitialHealth / static_cast<float>(n) : 0;
  LasersHealth.assign(n, laser_health);
}

void LaserStackedEnemy::OnActive() {
  player = laser_enemies::MissionPlayer();
  // The members get the player before waitForStartMission can start them.
  for (const auto& ref : Lasers)
    if (LaserMovementBehavior* member = ref.get()) member->player = player;
  if (const CustomEnemy* bridge = EnemyBridge.get())
    laser_enemies::PlaceAtFirstPoint(transform(), *bridge);
  StartRoutine(&LaserStackedEnemy::waitForStartMission);
}

void LaserStackedEnemy::startMember(int index) {
  if (index < 0 || index >= static_cast<int>(Lasers.size())) return;
  if (LaserMovementBehavior* member = Lasers[index].get()) member->StartMoving();
}

engine::Routine<> LaserStackedEnemy::waitForStartMission() {
  while (!laser_enemies::MissionPlaying()) co_await engine::NextFrame();
  if (DelayCommands > 0) co_await engine::WaitSeconds(DelayCommands);
  if (InSequence) {
    startMember(current_index);
  } else {
    for (int i = 0; i < static_cast<int>(Lasers.size()); ++i) startMember(i);
  }
}

engine::Routine<> LaserStackedEnemy::waitAndActivateNext(float time) {
  co_await engine::WaitSeconds(time);
  // The index is read after the wait, so the member started is the one active at that moment.
  startMember(current_index);
}

int LaserStackedEnemy::memberHit(const engine::Transform* t) const {
  if (!t) return -1;
  // The collider must sit on exactly the object t. Before OnBeforeActivate has run LasersHealth is
  // empty, and the size check makes every member unhurtable; a destroyed member fails on its
  // health of 0.
  const auto hurtable = [&](int i) {
    const LaserMovementBehavior* member = Lasers[i].get();
    const engine::Collider* col = member ? member->Col.get() : nullptr;
    return col && col->transform() == t && i < static_cast<int>(LasersHealth.size()) &&
           LasersHealth[i] > 0;
  };
  if (InSequence) {
    const int i = current_index;
    return i >= 0 && i < static_cast<int>(Lasers.size()) && hurtable(i) ? i : -1;
  }
  for (int i = 0; i < static_cast<int>(Lasers.size()); ++i)
    if (hurtable(i)) return i;
  return -1;
}

// The corrections below presume that the bridge has already taken dmg off its health when it
// calls.
void LaserStackedEnemy::OnDamageReceived(engine::Transform* t, float dmg, const engine::Vector3&,
                                         const engine::Vector3& point) {
  CustomEnemy* bridge = EnemyBridge.get();
  if (!bridge) return;
  const int i = memberHit(t);
  LaserMovementBehavior* member = i >= 0 ? Lasers[i].get() : nullptr;
  if (!member) {
    // Not a member that may be hurt now: the hit does not count.
    bridge->SetCurrentHealth(bridge->GetCurrentHealth() + dmg);
    return;
  }
  if (LaserTurret* laser = member->Laser.get()) laser->Hit();
  float r = LasersHealth[i] - dmg;
  LasersHealth[i] = r;
  // With 10 left and a hit of 25, r is -15 and the bridge gets 15 back, a net loss of 10.
  if (r <= 0) {
    // The bridge loses only what the member had left.
    bridge->SetCurrentHealth(bridge->GetCurrentHealth() - r);
    member->StopMovement();
    laser_enemies::ShowExplosion(member->Explosion.get(), point);
    // current_index moves on at once and only the start is delayed, so the next member can already
    // be hurt while it waits. After the last member the index stays put.
    if (InSequence && i + 1 < static_cast<int>(Lasers.size())) {
      ++current_index;
      StartRoutine(&LaserStackedEnemy::waitAndActivateNext, DelayCommands);
    }
    r = 0;
  }
  // With a share of 100 and 25 left the damage shown is 0.75. r was set to 0 for a destroyed
  // member, so it shows exactly 1.
  if (ParticlesDamagedController* particles = member->Particles.get())
    particles->UpdateDamaged(laser_health != 0 ? 1 - r / laser_health : 1, 1);
}

void LaserStackedEnemy::describe(engine::TypeBuilder<LaserStackedEnemy>& t) {
  using L = LaserStackedEnemy;
  t.field("InSequence", &L::InSequence)
      .field("EnemyBridge", &L::EnemyBridge)
      .field("Lasers", &L::Lasers)
      .field("DelayCommands", &L::DelayCommands);
}
ENGINE_TYPE(LaserStackedEnemy);
