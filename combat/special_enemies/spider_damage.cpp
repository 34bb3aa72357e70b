// The spider robot's damage side: pending damage, hits on the body or a part, the death and the
// death blast.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "combat/effects/explosion_logic.h"
#include "combat/effects/nadir_lookup_filter.h"
#include "combat/player/player_control.h"
#include "combat/special_enemies/canvas_enemy.h"
#include "combat/special_enemies/spider_controller.h"
#include "combat/special_enemies/spider_part.h"
#include "combat/special_enemies/spiders/spider_aim.h"
#include "combat/special_enemies/spiders/spider_kamikaze_attack.h"
#include "combat/special_enemies/spiders/spider_movement_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "missions/runtime/mission.h"
#include "missions/runtime/mission_temp_data.h"
#include "ui/targetting_screen.h"

using engine::Vector3;

namespace {
constexpr float kAlarmExtraDelay = 2;      // after the mission's enemy alarm delay
constexpr float kUprightCos = 0.9396926f;  // within 20 degrees of upright or upside down
// Used as velocity changes, so the wreck's mass does not weaken them.
constexpr float kKnockSide = 0.5f, kKnockUp = 2, kKnockTorque = 40;
constexpr float kRayLift = 0.05f;  // the blast's ray starts this far above the spider
constexpr float kShockRadius = 1.2f, kShockTime = 2.5f, kShockAmplitude = 0.02f;
}  // namespace

// Foresees a kill before the damage lands: with 100 health, bookings of 60 and then 50 reach 110
// and mark the ledger dead, after which further bookings are ignored until it is cleaned.
DamageState& SpiderController::AccumulateDamage(float damage, SpiderPart* part) {
  if (!IsActivo || !accDamage.IsAlive) return accDamage;
  if (part) {
    part->AccumulateDamage(damage);
  } else {
    accDamage.AccumulatedDamage += damage;
    if (accDamage.AccumulatedDamage >= damage_global) accDamage.IsAlive = false;
  }
  return accDamage;
}

void SpiderController::CleanAccumulatedDamage() {
  // The ledger comes back alive only if the spider really is, so a foreseen kill that did not
  // happen opens it again.
  accDamage.Clear(!isDamaged && damage_global > 0);
}

void SpiderController::ApplyDamage(float cantidadDamage, SpiderPart* part, Vector3 pointImpacto,
                                   Vector3 direccionFuerza) {
  if (part)
    part->ApplyDamage(cantidadDamage, pointImpacto, direccionFuerza);
  else
    ApplyDamage(cantidadDamage, pointImpacto, direccionFuerza);
}

// Order matters: the health drops first, then the alert goes out, then death is handled, and the
// effects are counted last so that a killing hit shows them all.
void SpiderController::ApplyDamage(float cantidadDamage, Vector3, Vector3) {
  damage_global -= cantidadDamage;
  UpdateCanvas();
  // A first hit counts as detection at once for this spider, while the mission's alarm follows
  // with a delay; killing the spider within it prevents that alarm.
  if (!isPlayerDetected) {
    isPlayerDetected = true;
    Invoke("ActivarAlerta", MissionTempData::EnemiesDelayAlarm + kAlarmExtraDelay);
  }
  IMission* sc = myscenecontroller.get();
  if (sc) sc->AvisarOtherEnemiesPlayerDetected(transform()->position());
  // The isDamaged test keeps later hits on the wreck from running the death twice.
  if (damage_global <= 0 && !isDamaged) Die();
  const size_t count = ParticlesDamaged.size();
  const float lost = 1 - HealthShare();
  // Rounded up, so the first scratch already shows one effect: with 4 effects and 30 of 100 health
  // lost, 1.2 becomes 2. The bounds cover a share below 0 or above 1.
  const size_t shown =
      std::min(count, static_cast<size_t>(std::max(0.0f, std::ceil(lost * count))));
  for (size_t i = 0; i < shown; ++i)
    if (engine::GameObject* fx = ParticlesDamaged[i].get(); fx && !fx->activeSelf())
      fx->SetActive(true);
}

void SpiderController::Destroy() {
  damage_global = 0;
  isDamaged = true;
}

void SpiderController::Die() {
  damage_global = 0;
  isDamaged = true;
  // SpiderBoom reports a death too; this shared flag keeps it to one report per set-up.
  if (!isavisoscenetodie) {
    isavisoscenetodie = true;
    if (IMission* sc = myscenecontroller.get()) sc->AvisoEnemyDead(this, isBoss);
  }
  // Has to come before the blast is started below, or it would stop that as well. The handles are
  // then emptied so that IsSensing, IsAttacking and IsShootingRailGun read false.
  StopAllRoutines();
  sense_ = {};
  attack_ = {};
  railgun_ = {};
  if (SpiderKamikazeAttack* jump = JumpAttack.get()) jump->CancelAttack();
  if (SpiderAim* aim = Aim.get()) {
    if (!aim->HasReturnHandle()) StopRoutine(aim->AimHandle());
    aim->StopFire();
    aim->StopRotatingCanons();
    aim->EnableLeds(false);
  }
  engine::Transform* t = transform();
  engine::Rigidbody* body = rgb.get();
  // A model without a rigid body gets one now and keeps it for later lives; Mass applies only to a
  // body added here.
  if (!body) {
    body = gameObject()->AddComponent<engine::Rigidbody>();
    body->isKinematic = true;
    body->mass = Mass;
    rgb = body;
  }
  body->isKinematic = false;
  if (ApplyForceOnDestroy) {
    // Detached with its world pose kept, so the wreck falls freely and does not move with its
    // former parent.
    t->SetParent(nullptr, true);
    gameObject()->setLayer(kWreckLayer);
    // One random sign for both push and torque, so that the two always pair up the same way.
    const float s = engine::Random::value() < 0.5f ? 1.0f : -1.0f;
    Vector3 force = t->up() + t->right() * (kKnockSide * s);
    const SpiderMovementController* m = Movement.get();
    // Extra lift only when the upper body is close to vertical: a 10 degree tilt (cosine 0.985)
    // gets it, a 30 degree one (0.866) does not.
    if (const engine::Transform* upper = m ? m->upperBody.get() : nullptr)
      if (std::fabs(Vector3::Dot(upper->up(), Vector3::up())) > kUprightCos)
        force += Vector3::up() * kKnockUp;
    body->AddForceAtPosition(force, t->position(), engine::ForceMode::VelocityChange);
    body->AddRelativeTorque(Vector3::right() * (kKnockTorque * s),
                            engine::ForceMode::VelocityChange);
  }
  if (SpiderMovementController* m = Movement.get()) m->SetDeadState();
  if (ExplodeOnDestroy) {
    AudioStartDestroyed();
    StartRoutine(&SpiderController::SpiderBoom, 2.0f, radioExpansion, LayerHit);
  }
  if (HasTargetMark)
    if (TargettingScreen* marks = TargettingScreen::_instance)
      marks->DestroyTargetting(gameObject());
  IsActivo = false;
}

engine::Routine<> SpiderController::SpiderBoom(float delay, float expansionRadius,
                                               engine::LayerMask mask) {
  if (exploded) co_return;
  // Set before the first wait, so a second call during the delay returns at once.
  exploded = true;
  engine::Ref<SpiderController> self = this;
  co_await engine::WaitSeconds(delay);
  if (!self) co_return;
  IMission* sc = myscenecontroller.get();
  // The mission's player comes first; the spider's own link serves only when there is no mission.
  PlayerControl* player = sc ? sc->myplayercontrol() : myplayercontroller.get();
  const Vector3 at = transform()->position();
  bool nearPlayer = false;
  if (player) {
    const Vector3 p = player->transform()->position();
    const float d = (p - at).magnitude();
    if (d <= expansionRadius) {
      // A player exactly at the centre would mean dividing by zero; the push is then straight up.
      const Vector3 toPlayer = d > 0 ? (p - at) / d : Vector3(0, 0, 0);
      const Vector3 direction = Vector3::up() + toPlayer;
      // The ray is only as long as the distance to the player, so things behind the player do not
      // count as cover.
      if (auto hit = engine::Physics::Raycast(at + Vector3(0, kRayLift, 0), toPlayer, d, mask)) {
        // Something stands between: the cover takes the blast where the ray met it.
        player->ApplyDamage(DamageExplosion, direction, hit->point, hit->normal, gameObject(),
                            PlayerControl::origenDamage::spider, gameObject());
      } else {
        player->ApplyDirectDamage(DamageExplosion, direction, p,
                                  PlayerControl::origenDamage::spider);
        nearPlayer = true;
      }
    }
  }
  // The shock wave is shown even if the player is out of reach; nearPlayer is true only for an
  // uncovered player within the radius.
  if (sc)
    if (Nadir_LookupFilter* filter = sc->mymegafilter())
      filter->StartShockWave(at, kShockRadius, kShockTime, kShockAmplitude, nearPlayer);
  co_await engine::WaitSeconds(0.05f);
  if (!self) co_return;

  // The victims are fixed here, about 0.1 s before the damage is dealt, so whoever enters the
  // radius later is not among them.
  std::vector<HitData> hits = ExplosionLogic::CalculateExplosionDamage(
      transform()->position(), radioExpansion, DamageExplosion, LayerHit);
  co_await engine::WaitSeconds(0.05f);
  if (!self) co_return;

  engine::Ref<engine::GameObject> effect;
  if (const engine::GameObject* tmpl = preloadExplosion.get()) {
    // A child of the spider for now, so it follows the wreck while the damage is dealt.
    effect = engine::Instantiate(tmpl, transform());
    if (engine::GameObject* e = effect.get())
      e->transform()->SetLocalPositionAndRotation(Vector3(0, 0, 0), engine::Quaternion::identity());
  }
  co_await engine::WaitSeconds(0.05f);
  if (!self) co_return;

  // No spider, this one included, is hurt by a spider's blast.
  std::erase_if(hits, [](const HitData& h) {
    return h.Type == HitData::HitType::SPIDER || h.spiderhit != nullptr;
  });
  ExplosionLogic::SortByPriority(hits);
  // Waits until the damage has been dealt, which may take the spider's object with it, hence the
  // check that follows.
  co_await ExplosionLogic::ApplyExplosionDamage(std::move(hits));
  if (!self) co_return;
  co_await engine::WaitSeconds(0.1f);
  if (!self) co_return;

  if ((sc = myscenecontroller.get())) sc->AvisarOtherEnemiesPlayerDetected(transform()->position());
  // Released before the spider is deactivated, because an inactive parent would switch the effect
  // off too.
  if (engine::GameObject* e = effect.get()) e->transform()->SetParent(nullptr, true);
  co_await engine::WaitSeconds(0.01f);
  if (!self) co_return;
  // Reached with the flag down when the blast was started by something other than Die; the death
  // is then reported here.
  if (!isavisoscenetodie) {
    isavisoscenetodie = true;
    if ((sc = myscenecontroller.get())) sc->AvisoEnemyDead(this, isBoss);
  }
  // Comes last, after the effect is released and the death reported; the object is kept, not
  // destroyed, so Initialize can set it up again.
  gameObject()->SetActive(false);
}
