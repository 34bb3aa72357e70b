/*
 * Runs a mounted gun around one number, the barrel speed. startRotating and endrotating only set
 * the target, Update moves the speed towards it frame by frame, and PlayShot compares it with the
 * firing limit to choose between a real shot and the spin-up sound. Both kinds of shot go through
 * PlayShot, whose shot counter also decides which muzzle UpdateMuzzlePos reports. Start must run
 * first, since it finds the flash renderers, loads the sounds and stores the rest position of the
 * gun body. ActivarTorreta and DisableTurret switch the use, the HUD and the destructible part
 * together, and torretaDestruida marks the gun as damaged.
 */
#include "combat/player/torreta_controller.h"

#include "combat/effects/bullet_trail_move.h"
#include "combat/effects/destruction_simple.h"
#include "combat/enemies/enemy_controller.h"
#include "combat/player/turrets/turret_hud.h"
#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/math/random.h"
#include "engine/particles/particle_system.h"
#include "engine/registry/type_builder.h"
#include "engine/render/renderer.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "missions/runtime/mission_temp_data.h"
#include "missions/runtime/scripting/smart_object_owners.h"

namespace {
// Barrel spin blend per second, barrel turn per frame at full spin, the gun body's shake.
constexpr float kSpinRate = 3;
constexpr float kBarrelDegrees = 40;
constexpr float kShake = 0.02f;
constexpr float kShakeDegrees = 30;
constexpr float kSagRate = 3;
constexpr float kFlashTime = 0.01f;

// Leaves the source alone when the clip is null or already set, so repeated shots do not disturb a
// loop that is playing.
void SwitchClip(engine::AudioSource& source, const std::shared_ptr<engine::AudioClip>& clip) {
  if (clip && source.clipPtr() != clip.get()) source.setClip(clip);
}

void SetSmoke(engine::ParticleSystem* smoke, bool on) {
  if (!smoke) return;
  if (on)
    smoke->Play();
  else
    smoke->Stop();
}
}  // namespace

SmartObject* TorretaController::CurrentSmartObject() const {
  return currentSmartObject_.get();
}

void TorretaController::setCurrentSmartObject(SmartObject* so) {
  currentSmartObject_ = so;
}

void TorretaController::Start() {
  // The order is fixed: the weapon is made from the level's parameters, loads its values and then
  // builds its projectile pool.
  Weapon = PlayerWeapon(weaponParameters);
  Weapon.LoadParams();
  Weapon.CreateProjectilesPool();
  if (engine::Transform* f = muzzleflash.get()) {
    // The renderer may sit on the flash object itself or on a child; the object itself is tried
    // first.
    muzzleflashrenderer = f->GetComponent<engine::Renderer>();
    if (!muzzleflashrenderer) muzzleflashrenderer = f->GetComponentInChildren<engine::Renderer>();
  }
  if (engine::Transform* f = muzzleflash2.get()) {
    muzzleflashrenderer2 = f->GetComponent<engine::Renderer>();
    if (!muzzleflashrenderer2) muzzleflashrenderer2 = f->GetComponentInChildren<engine::Renderer>();
  }
  // Works only after the lookups above, as it hides the flashes through the renderers they found.
  endflash();
  if (engine::Transform* body = soporteMinigun.get())
    initiallocalpossoporteMinigun = body->localPosition();
  SetSmoke(humoCanon.get(), false);
  SetSmoke(humoCanon2.get(), false);
  torretaFireClip = engine::Resources::Load<engine::AudioClip>(kFireClip);
  torretaVueltas = engine::Resources::Load<engine::AudioClip>(kSpinUpClip);
  // A source assigned in the level is kept; the turret's own is only the fallback.
  if (!myaudioSource) myaudioSource = GetComponent<engine::AudioSource>();
  // The turret cannot be destroyed until ActivarTorreta enables this component again.
  if (auto* destructible = GetComponent<DestructionSimple>()) destructible->setEnabled(false);
  ShowHud(false);
  UpdateMuzzlePos();
}

// Falls back from the first flash to the support and then to the turret itself, so a position is
// always set. An even shot counter then picks the second flash if there is one. After a spin-up
// the first shot raises the counter to 1 and leaves from the first flash, the second raises it to
// 2 and leaves from the second.
void TorretaController::UpdateMuzzlePos() {
  if (engine::Transform* f = muzzleflash.get())
    muzzlepos = f->position();
  else
    muzzlepos = soporte ? soporte->position() : transform()->position();
  if (engine::Transform* f2 = muzzleflash2.get(); f2 && counterbalas % 2 == 0)
    muzzlepos = f2->position();
}

// Closes a share of the remaining gap each frame, so the speed nears its target ever more slowly.
// At 50 frames per second the share is 0.06: from rest the speed goes 0.06, 0.116 and so on, and
// passes 0.95 after about 1 s.
float TorretaController::Spin(float dt) const {
  return engine::Mathf::Lerp(actualSpeedRotating, targetSpeedRotating, dt * kSpinRate);
}

void TorretaController::Update() {
  engine::AudioSource* source = myaudioSource.get();
  EnemyController* gunner = myenemyasociado.get();
  const bool livingGunner = gunner && !gunner->isDead;
  // Without a living enemy gunner the sound is paused in every frame and goes on only as PlayShot
  // starts it again.
  if (source && source->isPlaying() && (!livingGunner || !isActivo)) source->Pause();
  const float dt = engine::Time::deltaTime();
  if (!isActivo) {
    // A gunner spins the barrels up before its first shot switches the turret on.
    if (!isDamaged) actualSpeedRotating = Spin(dt);
    return;
  }
  UpdateMuzzlePos();
  if (isDamaged) {
    // Turns the support a little further each frame towards 60 degrees of tilt about its x axis,
    // then skips all the spin and shake below.
    if (engine::Transform* s = soporte.get())
      s->setLocalRotation(engine::Quaternion::Lerp(
          s->localRotation(), engine::Quaternion::Euler(-60, 0, 0), dt * kSagRate));
    return;
  }
  // A station nobody mans keeps the barrels at rest. (A turret switched on without a station
  // was switched on by its enemy gunner's shot.)
  SmartObject* station = currentSmartObject_.get();
  if (station && !station->Owner()) {
    targetSpeedRotating = 0;
    return;
  }
  actualSpeedRotating = Spin(dt);
  // At half speed each barrel turns 20 degrees about its own z axis in this frame.
  const engine::Vector3 turn(0, 0, kBarrelDegrees * actualSpeedRotating);
  if (engine::Transform* b = canon.get()) b->Rotate(turn);
  if (engine::Transform* b = canon2.get()) b->Rotate(turn);
  // Smoke starts once the barrels are told to stop and ends when they are told to spin again.
  // Testing the system's state first keeps Play and Stop from being called every frame, and the
  // first barrel's smoke decides for both.
  if (sobrecalentamiento) {
    const bool smoking = humoCanon && humoCanon->isPlaying();
    if (targetSpeedRotating <= 0 && !smoking) {
      SetSmoke(humoCanon.get(), true);
      SetSmoke(humoCanon2.get(), true);
    } else if (targetSpeedRotating > 0.1f && humoCanon && !humoCanon->isStopped()) {
      SetSmoke(humoCanon.get(), false);
      SetSmoke(humoCanon2.get(), false);
    }
  }
  // Stays 0 below firing speed, which puts the gun body back exactly at its rest position.
  float r = 0;
  if (actualSpeedRotating > RPMToFire) {
    r = engine::Random::Range(-kShake, kShake);
  } else if (source && source->isPlaying() && targetSpeedRotating <= 0) {
    source->Pause();
    engine::Debug::Log("Stop Minigun");
  }
  if (engine::Transform* body = soporteMinigun.get()) {
    // Measured from the position stored at start and not from the current one, so the shakes never
    // add up and the body cannot drift.
    body->setLocalPosition(initiallocalpossoporteMinigun + engine::Vector3(r, r, 0));
    body->setLocalEulerAngles(
        engine::Vector3(kShakeDegrees * r, kShakeDegrees * r, kShakeDegrees * r));
  }
}

void TorretaController::ShowHud(bool visible) {
  engine::GameObject* canvas = CanvasTorreta.get();
  if (!canvas) return;
  // A canvas with a TurretHUD is shown and hidden by that component; one without it is simply
  // switched on or off.
  if (TurretHUD* hud = canvas->GetComponent<TurretHUD>()) {
    if (visible)
      hud->Show();
    else
      hud->Hide();
  } else {
    canvas->SetActive(visible);
  }
}

// Leaves the barrel speed as it is, so a gun spun up while out of use can fire straight away.
void TorretaController::ActivarTorreta() {
  isActivo = true;
  if (auto* destructible = GetComponent<DestructionSimple>()) destructible->setEnabled(true);
  ShowHud(true);
}

void TorretaController::DisableTurret() {
  isActivo = false;
  if (auto* destructible = GetComponent<DestructionSimple>()) destructible->setEnabled(false);
  ShowHud(false);
}

// Sets only the target; the speed itself climbs in Update. Zeroing the counter makes the first
// barrel the next to fire.
void TorretaController::startRotating() {
  isRotatingCanon = true;
  targetSpeedRotating = 1;
  counterbalas = 0;
}

void TorretaController::endrotating() {
  isRotatingCanon = false;
  targetSpeedRotating = 0;
}

// Asks only whether there is a gunner, not whether it is alive as Update does.
bool TorretaController::HasOwner() const {
  if (myenemyasociado) return true;
  SmartObject* station = currentSmartObject_.get();
  return station && station->Owner();
}

bool TorretaController::PlayShot() {
  engine::AudioSource* source = myaudioSource.get();
  const bool fires = CanShoot();
  if (fires) {
    // Counted only for real shots, so calls made during the spin-up do not change the barrel.
    ++counterbalas;
    if (engine::Renderer* f = muzzleflashrenderer.get()) f->setEnabled(true);
    if (engine::Renderer* f = muzzleflashrenderer2.get()) f->setEnabled(true);
    // The flash is switched off by a delayed call that finds endflash by its name, so this string
    // must follow any renaming.
    Invoke("endflash", kFlashTime);
    if (HasOwner() && torretaFireClip && source) SwitchClip(*source, torretaFireClip);
  } else if (source) {
    SwitchClip(*source, torretaVueltas);
  }
  if (source && !source->isPlaying()) source->Play();
  return fires;
}

void TorretaController::Shoot() {
  PlayShot();
}

// Below firing speed this does no more than Shoot: no line appears and the gun does not overheat.
void TorretaController::ShootAndSpawnBulletLine(const engine::Vector3& puntofinal) {
  if (!PlayShot()) return;
  sobrecalentamiento = true;
  // Needed again here because PlayShot has just moved the counter, and with two barrels that
  // changes the muzzle.
  UpdateMuzzlePos();
  auto tmpl = engine::Resources::Load<engine::Template>(kBulletLine);
  if (!tmpl || !tmpl->root()) return;
  engine::GameObject* line =
      engine::Instantiate(tmpl->root(), muzzlepos, engine::Quaternion::identity());
  line->transform()->LookAt(puntofinal);
  if (auto* mover = line->GetComponent<bulletTrailMove>()) {
    mover->targetpoint = puntofinal;
    mover->StarMoving(puntofinal);
  }
}

void TorretaController::endflash() {
  if (engine::Renderer* f = muzzleflashrenderer.get()) f->setEnabled(false);
  if (engine::Renderer* f = muzzleflashrenderer2.get()) f->setEnabled(false);
}

void TorretaController::torretaDestruida() {
  engine::Debug::Log("torretaDEstruida");
  isDamaged = true;
  // Read once before the gunner lets go, so the station is told whether there was one even if
  // soltarTorreta clears the link.
  EnemyController* gunner = myenemyasociado.get();
  if (gunner) gunner->soltarTorreta();
  SmartObjectOwners::LeaveTurretStation(currentSmartObject_.get(), gunner != nullptr);
  ShowHud(false);
  if (engine::GameObject* smoke = humoDestroyed.get()) smoke->SetActive(true);
  endrotating();
  // Each call adds one to the mission's count, so this must run once per turret.
  ++MissionTempData::num_torretas_destrozadas;
}

// Registers what the level sets and what is called by name. Running values such as the spin speed
// and the shot counter are left out.
void TorretaController::describe(engine::TypeBuilder<TorretaController>& t) {
  using T = TorretaController;
  t.field("weaponParameters", &T::weaponParameters)
      .field("isActivo", &T::isActivo)
      .field("isEmpty", &T::isEmpty)
      .field("isDamaged", &T::isDamaged)
      .field("soporte", &T::soporte)
      .field("soporteMinigun", &T::soporteMinigun)
      .field("canon", &T::canon)
      .field("canon2", &T::canon2)
      .field("posenemypos", &T::posenemypos)
      .field("muzzleflash", &T::muzzleflash)
      .field("muzzleflash2", &T::muzzleflash2)
      .field("humoDestroyed", &T::humoDestroyed)
      .field("humoCanon", &T::humoCanon)
      .field("humoCanon2", &T::humoCanon2)
      .field("AnchorPosition", &T::AnchorPosition)
      .field("CanvasTorreta", &T::CanvasTorreta)
      .field("myaudioSource", &T::myaudioSource)
      .field("RPMToFire", &T::RPMToFire)
      .method("ActivarTorreta", &T::ActivarTorreta)
      .method("DisableTurret", &T::DisableTurret)
      .method("startRotating", &T::startRotating)
      .method("endrotating", &T::endrotating)
      .method("endflash", &T::endflash)
      .method("torretaDestruida", &T::torretaDestruida);
}
ENGINE_TYPE(TorretaController);
