// The drone's bursts (the cannons in turns, a hit chance that grows as the drone is worn), its
// pending-damage ledger, damage with the first-hit alarm, the damage smoke, the spinning fall and
// the explosion four seconds later, and its sounds.

#include <algorithm>
#include <cmath>

#include "combat/effects/explosion_logic.h"
#include "combat/effects/nadir_lookup_filter.h"
#include "combat/player/player_control.h"
#include "combat/special_enemies/canvas_enemy.h"
#include "combat/special_enemies/dron_controller.h"
#include "core/centinelas.h"
#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/math/random.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/template_asset.h"
#include "missions/runtime/mission.h"
#include "missions/runtime/mission_temp_data.h"
#include "ui/targetting_screen.h"

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

namespace {
// A missing template or one without a root gives null, which drone_boom tests before it detaches
// the blast.
engine::GameObject* Copy(const std::shared_ptr<engine::Template>& t, const Vector3& at,
                         const Quaternion& rot = Quaternion::identity()) {
  if (!t || !t->root()) return nullptr;
  return engine::Instantiate(t->root(), at, rot);
}
}  // namespace

// --- bursts ---

void dronController::Firing() {
  IMission* sc = myscenecontroller.get();
  if ((sc && sc->isPaused()) || isDamaged) return;
  if (!isActivoToShooting) {
    // Pending calls are dropped before the new one is queued, so waiting for permission to shoot
    // leaves a single retry and not a growing pile.
    CancelInvoke("Firing");
    Invoke("Firing", 1);
    return;
  }
  const float now = engine::Time::time();
  // The burst is over: both barrels start to smoke, and no further shot is queued here.
  if (now >= timeEndRafaga) {
    isFiring = false;
    StartIfStopped(humo_canonLeft1);
    StartIfStopped(humo_canonRight1);
    return;
  }
  // Calls that come sooner than ratioFiring after the last shot do nothing.
  if (now <= timeNextFire) return;

  if (damage_global > 0) {
    // The share of health left, 1 on a fresh drone and falling towards 0; the test avoids a
    // division by zero.
    const float h = initial_damage_global > 0 ? damage_global / initial_damage_global : 0;
    // With both cannons the index alternates them. A missing left cannon makes this false, and a
    // missing right one makes it true, so a drone with one cannon fires that one each time.
    const bool left = (canonLeft && indiceSideFire == 0) || !canonRight;
    engine::GameObject* flash = (left ? spawnFire_canonLeft1 : spawnFire_canonRight1).get();
    if (flash) flash->SetActive(true);
    StopIfPlaying(left ? humo_canonLeft1 : humo_canonRight1);
    indiceSideFire = left ? 1 : 0;
    isFiring = true;

    // Without a flash object the shot starts from the drone's own position.
    const Vector3 muzzle = flash ? flash->transform()->position() : transform()->position();
    const Transform* target = objetivoPlayer.get();
    // Without a target the drone fires at a point 10 units ahead of it.
    const Vector3 targetPos = target ? target->position() : muzzle + transform()->forward() * 10.0f;
    // Aims 0.75 to 0.85 above the target's origin, with a scatter of up to 0.2 in any direction.
    const Vector3 aim = targetPos + Vector3(0, engine::Random::Range(0.75f, 0.85f), 0) +
                        engine::Random::insideUnitSphere() * 0.2f;
    // A zero direction has no rotation to look along, so no bullet is made then.
    if (const Vector3 d = aim - muzzle; d.sqrMagnitude() > 0)
      Copy(BulletPrefab, muzzle, Quaternion::LookRotation(d));
    // The hit is drawn at the moment of firing and does not wait for the copied bullet to arrive.
    if (engine::Random::Range(0.0f, 1.0f) <= HitChance(probabilidad_damageToPlayer, h))
      if (PlayerControl* player = myplayercontroller.get()) {
        // Points from the player back to the muzzle, and serves as both the direction and the
        // surface normal of the hit.
        const Vector3 from = muzzle - targetPos;
        player->ApplyDamage(damageToApply, from, aim, from, gameObject(),
                            PlayerControl::origenDamage::dron, gameObject());
      }
  }
  Invoke("hideFiring", 0.04f);
  timeNextFire = now + ratioFiring;
}

// Hides both flashes, because indiceSideFire has already moved on to the other cannon when this
// runs.
void dronController::hideFiring() {
  if (engine::GameObject* g = spawnFire_canonLeft1.get()) g->SetActive(false);
  if (engine::GameObject* g = spawnFire_canonRight1.get()) g->SetActive(false);
}

// --- the ledger ---

DamageState& dronController::AccumulateDamage(float damage) {
  // An inactive drone books nothing, and the caller gets the ledger as it stands.
  if (isActivo) accDamage.Book(damage, damage_global);
  return accDamage;
}

void dronController::CleanAccumulatedDamage() {
  accDamage.Clear(!isDamaged && damage_global > 0);
}

// --- damage and the fall ---

void dronController::ApplyDamage(float cantidadDamage, Vector3 pointImpacto,
                                 Vector3 direccionFuerza) {
  (void)pointImpacto;
  (void)direccionFuerza;
  damage_global -= cantidadDamage;
  // Taken before the health is set to 0 below, so a killing blow can make it negative: 20 left of
  // 100 and a hit of 30 give -0.1. The panel then gets 1.1, which it treats as destroyed, and wear
  // is clamped.
  const float share = initial_damage_global > 0 ? damage_global / initial_damage_global : 0;
  if (CanvasEnemy* panel = mycanvasEnemy.get())
    panel->updateText(1 - share,
                      "Lv" + std::to_string(Centinelas::levelenemy(initial_damage_global)));
  // Only the first hit queues the alarm; later ones find the flag set.
  if (!isPlayerDetected) {
    isPlayerDetected = true;
    Invoke("ActivarAlerta", MissionTempData::EnemiesDelayAlarm + 2);
  }
  IMission* sc = myscenecontroller.get();
  // Unlike the alarm, this goes out on every hit, with the drone's present position.
  if (sc) sc->AvisarOtherEnemiesPlayerDetected(transform()->position());

  // isDamaged lets the death steps run once, however many hits follow.
  if (damage_global <= 0 && !isDamaged) {
    damage_global = 0;
    isDamaged = true;
    if (sc) sc->AvisoEnemyDead(this, isBoss);
    Copy(SplatterExplosionPrefab, transform()->position() + Vector3(0, 0.2f, 0));
    if (engine::GameObject* haze = humo_distort.get()) haze->SetActive(false);

    auto* body = gameObject()->GetComponent<engine::Rigidbody>();
    if (!body) body = gameObject()->AddComponent<engine::Rigidbody>();
    // A kinematic body ignores forces, so this has to come before the push and the spin.
    body->isKinematic = false;
    // Detached with its world pose kept, so a moving parent no longer carries the falling wreck.
    transform()->SetParent(nullptr, true);
    gameObject()->setLayer(kWreckLayer);
    // One draw sets the side for both the push and the spin, so they agree.
    const float side = engine::Random::Range(0, 2) == 0 ? -1.0f : 1.0f;
    body->AddForceAtPosition(Vector3::up() + Vector3::right() * 0.5f * side,
                             transform()->position(), engine::ForceMode::VelocityChange);
    body->AddRelativeTorque(transform()->right() * 40.0f * side, engine::ForceMode::VelocityChange);
    AudioStartDestroyed();
    StartRoutine(&dronController::drone_boom);
    if (hasTargetMark)
      if (TargettingScreen* marks = TargettingScreen::_instance)
        marks->DestroyTargetting(gameObject());
  }

  const size_t n = ParticlesDamaged.size();
  const float wear = std::clamp(1 - share, 0.0f, 1.0f);
  // Rounded up, so the first scratch already lights one: with 8 effects and 0.7 of the health
  // left, wear is 0.3 and ceil(2.4) gives 3. Effects are only ever turned on here.
  const size_t shown = std::min(n, static_cast<size_t>(std::ceil(wear * static_cast<float>(n))));
  for (size_t i = 0; i < shown; ++i)
    if (engine::GameObject* smoke = ParticlesDamaged[i].get(); smoke && !smoke->activeSelf())
      smoke->SetActive(true);
}

// --- the explosion ---

void dronController::BlastPlayer() {
  IMission* sc = myscenecontroller.get();
  PlayerControl* player = sc ? sc->myplayercontrol() : nullptr;
  if (!player) return;
  const Vector3 me = transform()->position();
  const Vector3 p = player->transform()->position();
  const float d = Vector3::Distance(me, p);
  engine::Debug::Log("distanceToPlayer From Drone" + std::to_string(d));
  // Out of range the player gets neither the damage nor the shock wave.
  if (d > radioExpansion) return;
  // Up plus the unit vector towards the player; at distance 0 only the upward part is left, which
  // avoids a division by zero.
  const Vector3 v = Vector3::up() + (d > 0 ? (p - me) / d : Vector3(0, 0, 0));
  const std::optional<engine::RaycastHit> hit = BlastCover(p);
  // Behind cover the blast lands where the ray met the cover, so that the pieces by the player
  // take it.
  if (hit)
    player->ApplyDamage(DamageExplosion, v, hit->point, hit->normal, gameObject(),
                        PlayerControl::origenDamage::dron, gameObject());
  else
    player->ApplyDirectDamage(DamageExplosion, v, Vector3(0, 0, 0),
                              PlayerControl::origenDamage::dron);
  // sc cannot be null here, since the player was obtained through it.
  if (Nadir_LookupFilter* screen = sc->mymegafilter())
    screen->StartShockWave(me, 1.2f, 2.5f, 0.02f, true);
}

// Casts a ray from just above the drone's centre to the player's position, against LayerHit only.
// An empty result means that nothing was met, or that the two points coincide, and BlastPlayer
// then applies the damage directly.
std::optional<engine::RaycastHit> dronController::BlastCover(const Vector3& playerPos) const {
  const Vector3 me = transform()->position();
  const Vector3 from = me + Vector3(0, 0.05f, 0);
  const Vector3 dir = playerPos - from;
  if (dir.sqrMagnitude() <= 0) return std::nullopt;
  return engine::Physics::Raycast(from, dir.normalized(), Vector3::Distance(me, playerPos),
                                  LayerHit);
}

engine::Routine<> dronController::drone_boom() {
  if (isDroneExplotado) co_return;
  // Raised before the first wait, so a second start of the routine ends at once.
  isDroneExplotado = true;
  co_await engine::WaitSeconds(4);
  // The player is dealt with first and apart from the other victims, whose hits are collected 0.05
  // s later.
  BlastPlayer();
  co_await engine::WaitSeconds(0.05f);
  const Vector3 me = transform()->position();
  // The victims are settled at this moment, while the damage is applied about 0.1 s later, after
  // the blast has appeared.
  std::vector<HitData> hits =
      ExplosionLogic::CalculateExplosionDamage(me, radioExpansion, DamageExplosion, LayerHit);
  co_await engine::WaitSeconds(0.05f);
  engine::GameObject* blast = Copy(preloadExplosion, me);
  co_await engine::WaitSeconds(0.05f);
  // Sorting has to come before the next line, which moves the list away.
  ExplosionLogic::SortByPriority(hits);
  co_await ExplosionLogic::ApplyExplosionDamage(std::move(hits));
  co_await engine::WaitSeconds(0.1f);
  // Fetched again after the waits, as the mission may have gone in the meantime.
  if (IMission* sc = myscenecontroller.get())
    sc->AvisarOtherEnemiesPlayerDetected(transform()->position());
  if (blast) blast->transform()->SetParent(nullptr, true);
  co_await engine::WaitSeconds(0.01f);
  // Comes last, once the blast and its damage are done; the object is switched off, not destroyed.
  gameObject()->SetActive(false);
}

// --- sounds ---

void dronController::PlayLoop(const std::shared_ptr<engine::AudioClip>& clip) {
  engine::AudioSource* source = myaudiosource_.get();
  if (!source || !clip) return;
  // The clip is set only when it differs and played only when the source is silent, so repeated
  // calls do not restart a running loop.
  if (source->clipPtr() != clip.get()) source->setClip(clip);
  if (!source->isPlaying()) source->Play();
}

void dronController::AudioStartFiring() {
  PlayLoop(fireAudioClip);
}

void dronController::AudioStartFlying() {
  PlayLoop(flyingAudioClip);
}

void dronController::AudioStop() {
  if (engine::AudioSource* source = myaudiosource_.get(); source && source->isPlaying())
    source->Stop();
}

void dronController::AudioStartDestroyed() {
  engine::AudioSource* source = myaudiosource_.get();
  if (!source) return;
  // The loops and the crash sound share one source, so the loop is stopped before the crash is
  // played.
  if (source->isPlaying()) source->Stop();
  if (averiadoAudioClip)
    engine::Debug::Log("Play Sound:" + averiadoAudioClip->clipName());
  else
    engine::Debug::Log("No Play Sound!");
  // Set even when there is no crash clip, and this class's sound methods here do not restore it.
  source->volume = 0.6f;
  if (averiadoAudioClip) source->PlayOneShot(averiadoAudioClip, 0.9f);
}
