/*
 * Runs a turret with two laser emitters that share one enemy's health, half each, and can be
 * destroyed separately. Awake routes the bridge's and the emitters' callbacks here; activation
 * places the turret and starts startPumpCommands, which aims both emitters and then starts the
 * command loops. Those loops' move and sweepAttack routines work the emitters as a mirrored pair,
 * or the survivor alone. Damage goes to the emitter that was struck, and when one dies all
 * routines stop and the pump starts again for the other. Routines wait across frames, so they
 * fetch emitters, bridge and target again after waiting.
 */
#include "combat/special_enemies/lasers/double_laser_turret_enemy.h"

#include <algorithm>
#include <cmath>

#include "combat/effects/particles_damaged_controller.h"
#include "combat/player/player_control.h"
#include "combat/special_enemies/custom_enemy.h"
#include "combat/special_enemies/lasers/laser_turret.h"
#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/math/quaternion.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/registry/type_builder.h"

namespace {
void MuteSounds(LaserTurret* emitter, bool mute) {
  if (!emitter) return;
  if (engine::AudioSource* turret = emitter->TurretAudio.get()) turret->mute = mute;
  if (engine::AudioSource* beam = emitter->LaserBeamAudio.get()) beam->mute = mute;
}

// Puts an emitter back to rest when its routine was cut short and will never reach its own
// cooldown.
void CoolHideClear(LaserTurret* emitter) {
  if (!emitter) return;
  emitter->Cooldown();
  emitter->HideLaserLine();
  emitter->Clear();
}
}  // namespace

void DoubleLaserTurretEnemy::Awake() {
  // The callbacks hold a checked reference, not a bare pointer, so one that fires after this
  // component is gone does nothing, and DamageShare then answers 0.
  engine::Ref<DoubleLaserTurretEnemy> self(this);
  if (CustomEnemy* bridge = EnemyBridge.get()) {
    bridge->OnPreActivateCallback = [self] {
      if (DoubleLaserTurretEnemy* s = self.get()) s->OnBeforeActivate();
    };
    bridge->OnPostActivateCallback = [self] {
      if (DoubleLaserTurretEnemy* s = self.get()) s->OnActive();
    };
    bridge->DamageCallback = [self](engine::Transform* t, float dmg,
                                    const engine::Vector3& direction,
                                    const engine::Vector3& point) {
      if (DoubleLaserTurretEnemy* s = self.get()) s->OnDamageReceived(t, dmg, direction, point);
    };
    bridge->DamageShare = [self](const engine::Transform* t, float dmg, float pending) {
      const DoubleLaserTurretEnemy* s = self.get();
      return s ? s->ShareOfHit(t, dmg, pending) : 0.0f;
    };
  }
  if (LaserTurret* laser = Laser1.get())
    laser->HitCallback = [self](const engine::Vector3& point, const engine::Vector3& normal) {
      if (DoubleLaserTurretEnemy* s = self.get()) s->OnLaser1Hit(point, normal);
    };
  if (LaserTurret* laser = Laser2.get())
    laser->HitCallback = [self](const engine::Vector3& point, const engine::Vector3& normal) {
      if (DoubleLaserTurretEnemy* s = self.get()) s->OnLaser2Hit(point, normal);
    };
}

void DoubleLaserTurretEnemy::OnBeforeActivate() {
  const CustomEnemy* bridge = EnemyBridge.get();
  // An InitialHealth of 300 gives each emitter 150. laser_health keeps that full share as the base
  // for the damage effects, while the other two count down.
  laser_health = laser1_health = laser2_health = bridge ? 0.5f * bridge->InitialHealth : 0;
}

void DoubleLaserTurretEnemy::OnActive() {
  player = laser_enemies::MissionPlayer();
  if (const CustomEnemy* bridge = EnemyBridge.get())
    laser_enemies::PlaceAtFirstPoint(transform(), *bridge);
  StartRoutine(&DoubleLaserTurretEnemy::startPumpCommands);
  // Both emitters act together, so only the first is heard; the second gets its sound back when
  // the first is destroyed.
  MuteSounds(Laser2.get(), true);
}

void DoubleLaserTurretEnemy::startAlign(LaserTurret* emitter, const engine::Vector3& pos) {
  if (!emitter) return;
  StartRoutine(&DoubleLaserTurretEnemy::align_to_pos, 0.0f, engine::Ref<LaserTurret>(emitter),
               emitter->V_FOV, pos);
}

// Used at activation and again after the loss of one emitter, so the survivor goes through the
// same aiming and delay before its loops begin.
engine::Routine<> DoubleLaserTurretEnemy::startPumpCommands() {
  while (!laser_enemies::MissionPlaying()) co_await engine::NextFrame();
  if (const engine::Transform* target = playerObject()) {
    const engine::Vector3 pos = target->position();
    startAlign(Laser1.get(), pos);
    startAlign(Laser2.get(), pos);
  }
  if (DelayCommands > 0) co_await engine::WaitSeconds(DelayCommands);
  startCommandLoops();
}

// Tilts an emitter towards the height of a point without turning it sideways. The work is spread
// over kAlignTime and skipped when the point already lies within vfov.
engine::Routine<> DoubleLaserTurretEnemy::align_to_pos(float delay,
                                                       engine::Ref<LaserTurret> emitter, float vfov,
                                                       engine::Vector3 pos) {
  if (delay > 0)
    co_await engine::WaitSeconds(delay);
  else
    co_await engine::NextFrame();
  LaserTurret* laser = emitter.get();
  if (!laser) co_return;
  engine::Transform* e = laser->transform();
  engine::Vector3 d = e->InverseTransformPoint(pos);
  // Folds the sideways part into the forward one: local (3, -2, 4) becomes (0, -2, 5) before
  // scaling, which keeps the elevation and drops the bearing.
  d = engine::Vector3(0, d.y, std::sqrt(d.x * d.x + d.z * d.z)).normalized();
  const engine::Vector3 w = e->TransformDirection(d);
  if (engine::Vector3::Angle(w, e->forward()) <= vfov) co_return;
  laser->PlayLaserAudio();
  // The sum of the two unit directions points midway between them, so a point 20 degrees off
  // causes a tilt of 10.
  const engine::Quaternion q =
      engine::Quaternion::LookRotation((w + e->forward()).normalized(), engine::Vector3::up());
  // Dividing the whole angle by the time gives a steady rate that arrives just as the loop runs
  // out.
  const float rate = engine::Quaternion::Angle(e->rotation(), q) / kAlignTime;
  for (float left = kAlignTime; left > 0;) {
    const float dt = engine::Time::deltaTime();
    e->setRotation(engine::Quaternion::RotateTowards(e->rotation(), q, rate * dt));
    left -= dt;
    co_await engine::NextFrame();
    // The emitter may have gone during the frame, so the pointer is renewed before it is used
    // again.
    if (!(laser = emitter.get())) co_return;
    e = laser->transform();
  }
  laser->StopLaserAudio();
}

engine::Routine<> DoubleLaserTurretEnemy::move() {
  // Takes this command off the count of requested moves as soon as it starts.
  --moveCommandsRequested;
  // Resets the speed that a sweep raised to speed_onalarm.
  if (const CustomEnemy* bridge = EnemyBridge.get())
    for (LaserTurret* laser : {Laser1.get(), Laser2.get()})
      if (laser) laser->RotatingSpeedAPS = bridge->speed_interpoints;
  const float angle = nextTurnAngle();
  LaserTurret* first = Laser1.get();
  LaserTurret* second = Laser2.get();
  if (Laser1Alive() && first) {
    // The second emitter turns by the opposite angle without being waited for; the command ends
    // with the first one's turn. When the first is dead, the second takes the angle itself and is
    // waited for.
    if (Laser2Alive() && second) second->RotateAngle(-angle);
    co_await first->RotateAngleC(angle);
  } else if (second) {
    co_await second->RotateAngleC(angle);
  }
}

// One emitter's attack: two warning blinks, a swing to one side, then a timed spin with the beam
// on. Each wait is followed by a new check, and a lost emitter, bridge or target ends the attack.
engine::Routine<> DoubleLaserTurretEnemy::singleSweep(engine::Ref<LaserTurret> emitter, int side,
                                                      float time,
                                                      engine::Ref<engine::Transform> target) {
  for (int i = 0; i < 2; ++i) {
    if (LaserTurret* laser = emitter.get()) co_await laser->HeatC(kBlinkTime);
    if (LaserTurret* laser = emitter.get()) co_await laser->CooldownC(kBlinkTime);
  }
  const float swing = engine::Random::Range(60.0f, 180.0f);
  LaserTurret* laser = emitter.get();
  if (!laser) co_return;
  // With side 1 and a swing of 90 the emitter turns by -90; a side of 0 or less turns it by +90.
  co_await laser->RotateAngleC(side > 0 ? -swing : swing);
  const CustomEnemy* bridge = EnemyBridge.get();
  engine::Transform* t = target.get();
  if (!(laser = emitter.get()) || !bridge || !t) co_return;
  laser->Heat();
  for (LaserTurret* l : {Laser1.get(), Laser2.get()})
    if (l) l->RotatingSpeedAPS = bridge->speed_onalarm;
  // The spin is started but not yet waited for, so the beam and the target check run during it.
  // Waiting here would show the beam only after the turn was over.
  engine::RoutineHandle spin = laser->RotateForTimeAtMaxSpeedC(time, side < 0);
  laser->ShowLaserLine(time);
  laser->CheckForTarget(time, t);
  co_await spin;
  if (LaserTurret* l = emitter.get()) l->Cooldown();
}

// Turns the living emitters to the target, then runs either a single sweep or the mirrored one.
// The length is drawn once, so both emitters sweep for the same time.
engine::Routine<> DoubleLaserTurretEnemy::sweepAttack(engine::Ref<engine::Transform> target) {
  --sweepCommandsRequested;
  const CustomEnemy* bridge = EnemyBridge.get();
  engine::Transform* t = target.get();
  if (!bridge || !t) co_return;
  const float time =
      engine::Random::Range(bridge->frequencyShootDurationMin, bridge->frequencyShootDurationMax);
  // The position is copied once, so all turning and tilting aims at where the target stood at the
  // start, even if it moves on.
  const engine::Vector3 q = t->position();
  LaserTurret* first = Laser1.get();
  LaserTurret* second = Laser2.get();
  // Dereferences TurretRoot, so each path below tests it before calling.
  const auto faceTo = [&q](const LaserTurret& laser) {
    const engine::Transform& root = *laser.TurretRoot;
    return laser_enemies::BearingOf(root, q - root.position());
  };

  if (!Laser1Alive()) {
    // The second emitter alone.
    if (!second || !second->TurretRoot) co_return;
    laser_enemies::Bearing b = faceTo(*second);
    // Within 0.1 degrees no turn is needed and the bearing gives no useful side, so the side is
    // taken from orientations.
    if (b.angle > 0.1f)
      co_await second->RotateToDirectionLocalC(b.local);
    else
      b.side = laser_enemies::SideOf(orientations);
    if (!(second = Laser2.get())) co_return;
    startAlign(second, q);
    co_await singleSweep(engine::Ref<LaserTurret>(second), b.side, time, target);
    co_return;
  }

  if (!first || !first->TurretRoot) co_return;
  const bool both = Laser2Alive() && second && second->TurretRoot;
  laser_enemies::Bearing b = faceTo(*first);
  if (b.angle > 0.1f) {
    // The second emitter starts its turn first because the next line waits; in the other order
    // they would turn one after the other.
    if (both) second->RotateToDirectionLocal(faceTo(*second).local);
    co_await first->RotateToDirectionLocalC(b.local);
  } else {
    b.side = laser_enemies::SideOf(orientations);
  }
  if (!(first = Laser1.get())) co_return;
  second = Laser2.get();
  startAlign(first, q);
  if (both && second) startAlign(second, q);
  // The state is tested again because the second emitter may have been lost during the turn; the
  // first then attacks alone.
  if (!(both && second && Laser2Alive())) {
    co_await singleSweep(engine::Ref<LaserTurret>(first), b.side, time, target);
    co_return;
  }

  // The scissor sweep: the second emitter mirrors the first, and only the first is waited for.
  const engine::Ref<LaserTurret> one(first), two(second);
  for (int i = 0; i < 2; ++i) {
    // The second emitter's half of each blink is started without waiting, so both blink in step.
    if (LaserTurret* l = two.get()) l->Heat(kBlinkTime);
    if (LaserTurret* l = one.get()) co_await l->HeatC(kBlinkTime);
    if (LaserTurret* l = two.get()) l->Cooldown(kBlinkTime);
    if (LaserTurret* l = one.get()) co_await l->CooldownC(kBlinkTime);
  }
  const float swing = engine::Random::Range(60.0f, 180.0f);
  if (!one || !two) co_return;
  // With side 1 and a swing of 90 the second turns by +90 and the first by -90, which opens the
  // scissors.
  two->RotateAngle(b.side > 0 ? swing : -swing);
  co_await one->RotateAngleC(b.side > 0 ? -swing : swing);
  bridge = EnemyBridge.get();
  if (!one || !two || !bridge || !(t = target.get())) co_return;
  one->Heat();
  two->Heat();
  one->RotatingSpeedAPS = two->RotatingSpeedAPS = bridge->speed_onalarm;
  // The two direction flags are opposite for a side of 1 or -1, so the beams turn against each
  // other.
  two->RotateForTimeAtMaxSpeed(time, b.side > 0);
  engine::RoutineHandle spin = one->RotateForTimeAtMaxSpeedC(time, b.side < 0);
  two->ShowLaserLine(time);
  two->CheckForTarget(time, t);
  one->ShowLaserLine(time);
  one->CheckForTarget(time, t);
  co_await spin;
  if (LaserTurret* l = one.get()) l->Cooldown();
  if (LaserTurret* l = two.get()) l->Cooldown();
}

void DoubleLaserTurretEnemy::damagePlayer(const LaserTurret* emitter) {
  PlayerControl* p = player.get();
  const CustomEnemy* bridge = EnemyBridge.get();
  // The beam hurts the player only while aiming or changing to aim; in any other state the hit is
  // ignored.
  if (!p || !bridge || !emitter || !(p->isAiming || p->is_changing_toAim)) return;
  laser_enemies::DamagePlayer(p, bridge->Damage, emitter->transform()->forward());
}

void DoubleLaserTurretEnemy::OnLaser1Hit(const engine::Vector3&, const engine::Vector3&) {
  engine::Debug::Log(kLaser1HitLog);
  damagePlayer(Laser1.get());
}

void DoubleLaserTurretEnemy::OnLaser2Hit(const engine::Vector3&, const engine::Vector3&) {
  engine::Debug::Log(kLaser2HitLog);
  damagePlayer(Laser2.get());
}

// Takes the hit from the emitter's share and tells whether it is used up. From 150, a hit of 60
// leaves 90, so the effects get 0.4. The share may end below zero, and destroyEmitter needs that
// surplus.
bool DoubleLaserTurretEnemy::hitEmitter(LaserTurret* emitter, ParticlesDamagedController* particles,
                                        float& share, float dmg) {
  share -= dmg;
  emitter->Hit();
  if (particles && laser_health != 0)
    particles->UpdateDamaged(std::clamp(1 - share / laser_health, 0.0f, 1.0f), 1);
  return share <= 0;
}

void DoubleLaserTurretEnemy::destroyEmitter(engine::Transform* part, LaserTurret* emitter,
                                            float share, engine::GameObject* explosion,
                                            const engine::Vector3& point, LaserTurret* survivor,
                                            bool survivorAlive) {
  // The bridge loses only what the emitter had left.
  if (CustomEnemy* bridge = EnemyBridge.get())
    bridge->SetCurrentHealth(bridge->GetCurrentHealth() - share);
  // With its collider off, the dead emitter no longer takes hits meant for the other.
  if (engine::Collider* col = part->gameObject()->GetComponent<engine::Collider>())
    col->setEnabled(false);
  // Ends the command loops and any sweep still waiting on the dead emitter, which is why the
  // survivor is put to rest and the pump restarted below.
  StopAllRoutines();
  emitter->StopAllRoutines();
  CoolHideClear(emitter);
  laser_enemies::ShowExplosion(explosion, point);
  if (survivor && survivorAlive) {
    CoolHideClear(survivor);
    StartRoutine(&DoubleLaserTurretEnemy::startPumpCommands);
  }
}

// Tells how much of a hit would count, given damage already booked but not yet landed. With 40
// left, 25 pending and a hit of 30 the answer is 15. A dead emitter or any other part gives 0. The
// hit must not be negative, as it is the upper bound of the clamp.
float DoubleLaserTurretEnemy::ShareOfHit(const engine::Transform* t, float dmg,
                                         float pending) const {
  const LaserTurret* first = Laser1.get();
  const LaserTurret* second = Laser2.get();
  float left = 0;
  if (t && first && !laser1_destroyed && t == first->transform())
    left = laser1_health;
  else if (t && second && !laser2_destroyed && t == second->transform())
    left = laser2_health;
  return std::clamp(left - pending, 0.0f, dmg);
}

// The bridge has already taken the hit from its health when this runs, so the work here is to
// charge the right emitter and correct the bridge where the hit was too large or struck nothing
// alive.
void DoubleLaserTurretEnemy::OnDamageReceived(engine::Transform* t, float dmg,
                                              const engine::Vector3&,
                                              const engine::Vector3& point) {
  CustomEnemy* bridge = EnemyBridge.get();
  if (!bridge) return;
  LaserTurret* first = Laser1.get();
  LaserTurret* second = Laser2.get();
  if (t && first && !laser1_destroyed && t == first->transform()) {
    if (hitEmitter(first, ParticlesDamage1.get(), laser1_health, dmg)) {
      // Set before destroyEmitter restarts the pump, so the new routines find this emitter dead.
      laser1_destroyed = true;
      MuteSounds(second, false);
      destroyEmitter(t, first, laser1_health, Explosion1.get(), point, second, !laser2_destroyed);
    }
  } else if (t && second && !laser2_destroyed && t == second->transform()) {
    if (hitEmitter(second, ParticlesDamage2.get(), laser2_health, dmg)) {
      laser2_destroyed = true;
      destroyEmitter(t, second, laser2_health, Explosion2.get(), point, first, !laser1_destroyed);
    }
  } else {
    // Anything but a living emitter: the hit does not count.
    bridge->SetCurrentHealth(bridge->GetCurrentHealth() + dmg);
  }
  // The bridge may still hold some health when both emitters are gone, so it is killed outright;
  // the test avoids a second kill when the health has already run out.
  if (laser1_destroyed && laser2_destroyed) {
    if (bridge->GetCurrentHealth() > 0) bridge->Kill();
    StopAllRoutines();
  }
}

void DoubleLaserTurretEnemy::commandsEnded() {
  engine::Debug::Log(kDeadLog);
}

void DoubleLaserTurretEnemy::describe(engine::TypeBuilder<DoubleLaserTurretEnemy>& t) {
  using D = DoubleLaserTurretEnemy;
  t.base<LaserEnemyCommands>()
      .field("Laser1", &D::Laser1)
      .field("Laser2", &D::Laser2)
      .field("ParticlesDamage1", &D::ParticlesDamage1)
      .field("ParticlesDamage2", &D::ParticlesDamage2)
      .field("Explosion1", &D::Explosion1)
      .field("Explosion2", &D::Explosion2);
}
ENGINE_TYPE(DoubleLaserTurretEnemy);
