// Soldier shooting: the cycle of bursts and pauses, the aim of each bullet with its spread, the
// hit test that decides whether a bullet hurts the player, the bullet line, muzzle flash and
// firing sound, the single shots of pistols and shotguns, the aiming line of snipers and bazooka
// soldiers, and the grenade thrown from a cover. The per-frame step decides when a bullet starts
// (bulletshooting); the awareness starts the first burst (by name, "Shooting").

#include <algorithm>
#include <string>

#include "combat/effects/bullet_trail_misil.h"
#include "combat/effects/bullet_trail_move.h"
#include "combat/effects/destruction_simple.h"
#include "combat/effects/grenade_controller.h"
#include "combat/enemies/cobertura_enemy.h"
#include "combat/enemies/enemy_controller.h"
#include "combat/enemies/enemy_links.h"
#include "combat/player/player_control.h"
#include "combat/player/torreta_controller.h"
#include "core/audio_controller.h"
#include "core/centinelas.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/math/mathf.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/registry/type_builder.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/definitions/mission_config_data.h"
#include "missions/runtime/mission.h"
#include "missions/runtime/scripting/smart_object_owners.h"

using engine::Vector3;

namespace {
constexpr float kPausedRetry = 0.25f;  // Shooting again while the mission is paused
constexpr float kNotAllowedRetry = 1;  // ... while the soldier may not fire
constexpr float kTurretBurstMin = 3;   // a turret gunner's spin-up
constexpr float kTurretBurstMax = 5;
constexpr float kTurretPauseMin = 3.5f;  // and its pause
constexpr float kTurretPauseMax = 6.5f;
constexpr float kBulletStep = 0.05f;     // between the steps of one automatic bullet
constexpr float kSingleShotHit = 0.1f;   // from a single shot to its hit test
constexpr float kCloseHit = 2;           // closer hits damage what was hit, never the player
constexpr float kLaserLengthUnit = 122;  // an aiming line of local z-scale 1 is this long
constexpr float kFlashLong = 0.15f;      // snipers and bazooka soldiers
constexpr float kFlashShort = 0.05f;
constexpr float kSingleShotFlash = 0.1f;
constexpr float kEnableAfterSingleShot = 0.5f;
constexpr float kFullVolumeNear = 30;  // the firing sound fades to its floor at this distance
constexpr const char* kMissile = "Prefabs/bulletlineMisilEnemy";
constexpr const char* kGrenade = "Prefabs/Grenade";

using enemy_links::MissionOf;

using enemy_links::PlayerOf;

Vector3 PlayerPosition(const PlayerControl& p) {
  return p.tr ? p.tr->position() : p.transform()->position();
}

// The animator, when it has a controller to talk to.
engine::Animator* Controlled(const EnemyController& e) {
  engine::Animator* a = e.anim.get();
  return a && a->hasController() ? a : nullptr;
}

bool IsSupportMission() {
  const MissionConfigData* config = MLoadMission::missionconfigData.get();
  return config && config->IsMissionApoyo;
}

// A close hit damages the destructible that was hit, if any.
void DamageWhatWasHit(const EnemyController& e, const EnemyController::ShotHit& hit,
                      const Vector3& direction) {
  engine::GameObject* go = hit.object.get();
  if (!go) return;
  if (auto* piece = go->GetComponentInParent<DestructionSimple>())
    piece->ApplyDamage(e.potencia_damageToPlayer, hit.point, direction,
                       engine::Quaternion::identity());
}
}  // namespace

EnemyController::ShotHit EnemyController::KeepHit(const engine::RaycastHit& hit) {
  ShotHit kept;
  kept.point = hit.point;
  kept.normal = hit.normal;
  kept.distance = hit.distance;
  if (hit.collider) kept.object = hit.collider->gameObject();
  return kept;
}

void EnemyController::Shooting() {
  // A soldier killed during a burst still has its burst's end pending: it never fires again.
  if (isShooting || isDead) return;
  IMission* mission = MissionOf(*this);
  if (mission && mission->isPaused()) {
    Invoke("Shooting", kPausedRetry);
    return;
  }
  if (!isActivoToShooting) {
    Invoke("Shooting", kNotAllowedRetry);
    return;
  }
  engine::Animator* animator = Controlled(*this);
  if (!animator) {
    Stop_Shooting();
    return;
  }
  // The aiming line shows for a while before the first bullet.
  engine::GameObject* laser = laser_line_obj.get();
  if (laser && !laser->activeSelf() && (IsSniper || IsBazooka)) {
    if (IsSniper)
      ShowSniperLine();
    else
      ShowBazookaLine();
    if (laser_line_delay > 0) {
      Invoke("Shooting", laser_line_delay);
      return;
    }
  }
  if (animator->GetBool("isDriving")) {
    // A driver never fires, so no burst ends the extra cycles its awareness starts (one after
    // every attempt, as the attempt's end leaves it free to react again): an attempt with another
    // already scheduled ends here, and the driver keeps a single cycle however long it drives.
    if (IsInvoking("Shooting")) return;
    Stop_Shooting();
    return;
  }
  isShooting = true;
  isAimingPlayer = true;
  animator->SetBool("IsShoot", true);
  TorretaController* turret = mytorreta.get();
  if (SmartObjectOwners::UseSoldierSmartObject(smartObject.get(), turret != nullptr)) {
    // The soldier's weapon smart object ends the burst.
  } else if (turret) {
    turret->startRotating();
    Invoke("Stop_Shooting", engine::Random::Range(kTurretBurstMin, kTurretBurstMax));
  } else if (WeaponType < 1) {
    Invoke("Stop_Shooting",
           engine::Random::Range(frecuencyShootDurationMin, frecuencyShootDurationMax));
  }
  // One burst in five swaps the two low-cover firing poses.
  if (isCover && engine::Random::Range(0, 5) == 0) {
    if (animator->GetBool("IsLoR"))
      animator->SetBool("IsLoR", false);
    else if (!isCoverUp)
      animator->SetBool("IsLoR", true);
  }
}

void EnemyController::Stop_Shooting() {
  isShooting = false;
  CancelInvoke("bulletshooting");
  engine::Animator* animator = Controlled(*this);
  if (animator) animator->SetBool("isbulletfiring", false);
  TorretaController* turret = mytorreta.get();
  if (turret) turret->endrotating();
  HideSniperLine();
  isAimingPlayer = false;
  if (animator && animator->isActiveAndEnabled()) animator->SetBool("IsShoot", false);
  Invoke("Shooting", turret ? engine::Random::Range(kTurretPauseMin, kTurretPauseMax)
                            : engine::Random::Range(frecuencyShootMin, frecuencyShootMax));
}

bool EnemyController::RaycastShootLine(engine::RaycastHit& hit) {
  engine::Transform* target = objetivoPlayer.get();
  if (!target) return false;
  Vector3 aim;
  engine::GameObject* laser = laser_line_obj.get();
  if ((IsSniper || IsBazooka) && laser) {
    // A slow vertical wander instead of a random spread.
    const float n = engine::Mathf::PerlinNoise(engine::Time::time() * 0.1f, 0);
    aim = target->position() + Vector3(0, SniperPrecissionError * n, 0);
  } else {
    // A better marksman also spreads less.
    const float u = engine::Random::Range(0.25f, 1.75f);
    aim = target->position() + Vector3(0, u * dispersionShootY, 0) +
          engine::Random::insideUnitSphere() *
              ((1 - probabilidad_damageToPlayer) * 0.5f * dispersionShootCircle);
  }
  const Vector3 direction = aim - muzzle_pos;
  if (direction.sqrMagnitude() == 0) return false;
  auto found = engine::Physics::Raycast(muzzle_pos, direction.normalized(), DistanceMaxRaycastShoot,
                                        shootingMask);
  if (found) {
    hit = *found;
    if (laser) {
      laser->transform()->LookAt(hit.point);
      laser->transform()->setLocalScale(Vector3(1, 1, hit.distance / kLaserLengthUnit));
    }
    return true;
  }
  if (laser) laser->transform()->LookAt(aim);
  return false;
}

bool EnemyController::RaycastShootLine() {
  engine::Transform* target = objetivoPlayer.get();
  if (!target) return false;
  Vector3 aim;
  engine::GameObject* laser = laser_line_obj.get();
  if ((IsSniper || IsBazooka) && laser) {
    const float error = IsBazooka && !IsSniper ? BazookaPrecissionError : SniperPrecissionError;
    const float n = engine::Mathf::PerlinNoise(engine::Time::time() * 0.1f, 0);
    aim = target->position() + Vector3(0, error * n, 0);
  } else {
    const float u = engine::Random::Range(0.25f, 1.75f);
    aim = target->position() + Vector3(0, u, 0) +
          engine::Random::insideUnitSphere() * ((1 - probabilidad_damageToPlayer) * 0.5f);
  }
  // Without a line to point the ray would answer nobody (the aim above is drawn all the same, so
  // the game's random sequence stays as it is).
  if (!laser) return false;
  const Vector3 direction = aim - muzzle_pos;
  if (direction.sqrMagnitude() == 0) return false;
  auto found = engine::Physics::Raycast(muzzle_pos, direction.normalized(), DistanceMaxRaycastShoot,
                                        shootingMask);
  laser->transform()->LookAt(found ? found->point : aim);
  if (found) laser->transform()->setLocalScale(Vector3(1, 1, found->distance / kLaserLengthUnit));
  return found.has_value();
}

void EnemyController::bulletshooting() {
  if (!isActivoToShooting || engine::Time::time() < timenextbullet) return;
  engine::RaycastHit hit;
  if (!RaycastShootLine(hit)) return;
  timenextbullet = engine::Time::time() + frecuenciaDisparo;
  if (engine::Animator* animator = Controlled(*this)) animator->SetBool("isbulletfiring", true);
  if (WeaponType < 1 && gameObject()->activeInHierarchy())
    StartRoutine(sm_bullet_logic(KeepHit(hit)));
}

namespace {
// Whether a bullet landing at `point` hurts: a draw within the hit probability, and the point
// near the player (near the support soldier in a support mission).
bool RollsAHit(const EnemyController& e, const PlayerControl* player, const Vector3& point) {
  const float r = engine::Random::value();
  if (r > e.probabilidad_damageToPlayer) return false;
  Vector3 target;
  if (IsSupportMission() && e.objetivoPlayer)
    target = e.objetivoPlayer->position();
  else if (player)
    target = PlayerPosition(*player);
  else
    return false;
  return Vector3::Distance(point, target) <= e.ErrorDistanceThreshold;
}

void PlayRafaga(const EnemyController& e) {
  IMission* mission = MissionOf(e);
  if (AudioController* audio = mission ? mission->myaudiocontroller() : nullptr)
    audio->PlayRafagaAudio();
}

// The firing sound: a random clip of the soldier's, loud near the player and 0.25 from 30
// units on. Nothing plays without clips.
void PlayFireSound(EnemyController& e, bool oneShot) {
  const auto& clips = e.fireAudioClips;
  engine::AudioSource* source = e.myaudiosource.get();
  if (clips.empty() || !source) return;
  int index = engine::Random::Range(0, static_cast<int>(clips.size()));
  if (index >= static_cast<int>(clips.size())) index = 0;
  e.lastFireAudioClipCounter = index;
  const PlayerControl* player = PlayerOf(e);
  const float d =
      player ? Vector3::Distance(e.transform()->position(), PlayerPosition(*player)) : 0;
  const float volume = std::min(1.0f, std::max(0.0f, 0.9f * (1 - d / kFullVolumeNear)) + 0.25f);
  if (oneShot) {
    source->PlayOneShot(clips[index], volume);
  } else {
    source->setClip(clips[index]);
    source->volume = volume;
    source->Play();
  }
}

void FlashOn(const EnemyController& e) {
  if (engine::GameObject* flash = e.muzzle_flash.get()) flash->SetActive(true);
}
}  // namespace

engine::Routine<> EnemyController::sm_bullet_logic(ShotHit hit) {
  const Vector3 direction = hit.point - muzzle_pos;
  bool close = false;
  if (Vector3::Distance(hit.point, muzzle_pos) < kCloseHit && hit.object) {
    DamageWhatWasHit(*this, hit, direction);
    close = true;
  }
  co_await engine::WaitSeconds(kBulletStep);
  if (TorretaController* turret = mytorreta.get()) {
    timenextbullet = engine::Time::time() + kBulletStep;
    turret->ActivarTorreta();
    turret->ShootAndSpawnBulletLine(hit.point);
  } else {
    spawn_bulletline(hit);
    FlashOn(*this);
    Invoke("hide_muzzleFlash", IsSniper || IsBazooka ? kFlashLong : kFlashShort);
  }
  co_await engine::WaitSeconds(kBulletStep);
  if (!mytorreta) PlayFireSound(*this, false);
  // A bazooka's missile deals its own damage where it explodes.
  if (close || IsBazooka) co_return;
  co_await engine::WaitSeconds(kBulletStep);
  PlayerControl* player = PlayerOf(*this);
  if (RollsAHit(*this, player, hit.point)) {
    if (TorretaController* turret = mytorreta.get()) {
      if (player && turret->actualSpeedRotating >= TorretaController::kRPMToFire)
        player->ApplyDamage(turret->Weapon.WeaponParams().Damage(), direction, hit.point,
                            hit.normal, gameObject(), PlayerControl::origenDamage::torreta,
                            gameObject());
    } else if (player) {
      if (PlayerDamagedCallback) PlayerDamagedCallback();
      player->ApplyDamage(potencia_damageToPlayer, direction, hit.point, hit.normal, gameObject(),
                          PlayerControl::origenDamage::enemigo, gameObject());
    }
  } else {
    PlayRafaga(*this);
  }
  if (engine::Animator* animator = Controlled(*this); animator && animator->GetBool("IsHiBack"))
    animator->SetInteger("HiBacShootkSide", engine::Random::Range(0, 2));
  HideSniperLine();
}

void EnemyController::Pistol_OnShoot() {
  isActivoToShooting = false;
  FlashOn(*this);
  engine::RaycastHit hit;
  if (RaycastShootLine(hit) && gameObject()->activeInHierarchy())
    StartRoutine(pistol_bullet_logic(KeepHit(hit)));
  Invoke("hide_muzzleFlash", kSingleShotFlash);
  Stop_Shooting();
  Invoke("EnableShooting", kEnableAfterSingleShot);
}

void EnemyController::Shotgun_OnShoot() {
  Pistol_OnShoot();
}

engine::Routine<> EnemyController::pistol_bullet_logic(ShotHit hit) {
  const Vector3 direction = hit.point - muzzle_pos;
  const bool close = Vector3::Distance(hit.point, muzzle_pos) < kCloseHit;
  PlayFireSound(*this, true);
  spawn_bulletline(hit);
  co_await engine::WaitSeconds(kSingleShotHit);
  if (close) {
    engine::GameObject* what = hit.object.get();
    engine::Debug::LogWarning(
        "El punto de impacto de disparo del enemigo esta demasiado cerca de su spawn:" +
        gameObject()->name() + "  impacto con:" + (what ? what->name() : std::string()));
    DamageWhatWasHit(*this, hit, direction);
    co_return;
  }
  PlayerControl* player = PlayerOf(*this);
  if (player && RollsAHit(*this, player, hit.point)) {
    if (PlayerDamagedCallback) PlayerDamagedCallback();
    player->ApplyDamage(potencia_damageToPlayer, direction, hit.point, hit.normal, gameObject(),
                        PlayerControl::origenDamage::enemigo, gameObject());
  }
}

void EnemyController::spawn_bulletline(const ShotHit& hit) {
  engine::Transform* muzzle = muzzle_spawn.get();
  const Vector3 at = muzzle ? muzzle->position() : muzzle_pos;
  const engine::Quaternion rotation = muzzle ? muzzle->rotation() : transform()->rotation();
  if (IsBazooka) {
    // The missile flies to the hit and deals this soldier's damage where it explodes.
    if (auto tmpl = engine::Resources::Load<engine::Template>(kMissile); tmpl && tmpl->root()) {
      engine::GameObject* missile = engine::Instantiate(tmpl->root(), at, rotation);
      missile->transform()->LookAt(hit.point);
      if (auto* flight = missile->GetComponent<bulletTrailMisil>()) {
        flight->DamageExplosion = potencia_damageToPlayer;
        flight->StartMissile(hit.point);
      }
      bulletline = missile;
    }
    HideBazookaLine();
    return;
  }
  engine::GameObject* line = nullptr;
  while (!line && !poolBalas.empty()) {
    line = poolBalas.front().get();
    poolBalas.erase(poolBalas.begin());
  }
  if (line) {
    line->transform()->SetParent(nullptr, true);
    line->transform()->SetPositionAndRotation(at, rotation);
  } else {
    const std::string name = hasdifferentbullet && !differentbullet_resource.empty()
                                 ? differentbullet_resource
                                 : std::string(kDefaultBullet);
    auto tmpl = engine::Resources::Load<engine::Template>(name);
    if (!tmpl || !tmpl->root()) return;
    line = engine::Instantiate(tmpl->root(), at, rotation);
  }
  bulletline = line;
  if (engine::Transform* carrier = ObjetoPadre.get()) line->transform()->SetParent(carrier, true);
  if (auto* mover = line->GetComponent<bulletTrailMove>()) {
    mover->targetpoint = hit.point;
    mover->objimpact = hit.object;
    mover->StarMoving(hit.point);
  }
}

void EnemyController::hide_muzzleFlash() {
  if (engine::GameObject* flash = muzzle_flash.get()) flash->SetActive(false);
}

void EnemyController::ShowSniperLine() {
  if (engine::GameObject* line = laser_line_obj.get(); line && IsSniper) line->SetActive(true);
}

void EnemyController::ShowBazookaLine() {
  if (engine::GameObject* line = laser_line_obj.get(); line && IsBazooka) line->SetActive(true);
}

void EnemyController::HideBazookaLine() {
  if (engine::GameObject* line = laser_line_obj.get(); line && IsBazooka) line->SetActive(false);
}

void EnemyController::DisableShooting() {
  isActivoToShooting = false;
  CancelInvoke("Shooting");
  CancelInvoke("Stop_Shooting");
  CancelInvoke("bulletshooting");
  HideSniperLine();
}

void EnemyController::EnableShooting() {
  isActivoToShooting = true;
}

bool EnemyController::CheckLaunchGrenade() {
  IMission* mission = MissionOf(*this);
  const PlayerControl* player = PlayerOf(*this);
  const CoberturaEnemy* cover = cover_Actual.get();
  if (mission && static_cast<int>(mission->grenadesActivas().size()) >=
                     Centinelas::granadas_enemigos_alavez_permitidos)
    return false;
  if ((player && player->isMovingBetweenSpawns) || !cover || mytorreta || WeaponType >= 1 ||
      cover->FrecuencyLaunchGrenades <= 0)
    return false;
  const float now = engine::Time::realtimeSinceStartup();
  if (now <= lastTimeLaunchGrenade + cover->FrecuencyLaunchGrenades) return false;
  lastTimeLaunchGrenade = now;
  if (engine::Random::value() > cover->ProbabilityLaunchGrenades) return false;
  if (engine::Animator* animator = Controlled(*this)) animator->SetBool("LaunchGrenade", true);
  return true;
}

void EnemyController::GetGrenade() {
  auto tmpl = engine::Resources::Load<engine::Template>(kGrenade);
  if (!tmpl || !tmpl->root()) return;
  engine::GameObject* grenade = engine::Instantiate(tmpl->root());
  auto* controller = grenade->GetComponent<GrenadeController>();
  if (controller) {
    if (const CoberturaEnemy* cover = cover_Actual.get()) {
      controller->offset_alturaParabola = cover->OffsetAlturaParabola;
      controller->offset_targetposZ = cover->OffsetPositionTargetZ;
      controller->offset_targetposX = cover->OffsetPositionTargetX;
    }
    controller->Activation();
  }
  engine::Transform* arm = LeftArm.get();
  engine::Transform* hand = arm && arm->childCount() > 0 ? arm->GetChild(0) : arm;
  grenade->transform()->SetParent(hand, false);
  grenade->transform()->setLocalPosition(Vector3(0, 0, 0));
  grenade->transform()->setLocalScale(Vector3(1, 1, 1));
  mygrenadecontroller = controller;
}

void EnemyController::SoltarGrenade() {
  GrenadeController* grenade = mygrenadecontroller.get();
  if (!grenade) return;
  grenade->transform()->SetParent(nullptr, true);
  // A living soldier throws it, from its carrier when it rides one; a dead one lets it fall.
  if (!isDead) {
    if (engine::Transform* carrier = ObjetoPadre.get())
      grenade->Launching(carrier);
    else
      grenade->Launching();
  }
  mygrenadecontroller = {};
}

void EnemyController::FinishLaunchGrenade() {
  if (engine::Animator* animator = Controlled(*this)) animator->SetBool("LaunchGrenade", false);
}

void EnemyController::describeShooting(engine::TypeBuilder<EnemyController>& t) {
  using E = EnemyController;
  t.field("dispersionShootY", &E::dispersionShootY)
      .field("dispersionShootCircle", &E::dispersionShootCircle)
      .field("smartObject", &E::smartObject)
      .method("Shooting", &E::Shooting)
      .method("Stop_Shooting", &E::Stop_Shooting)
      .method("bulletshooting", &E::bulletshooting)
      .method("hide_muzzleFlash", &E::hide_muzzleFlash)
      .method("Pistol_OnShoot", &E::Pistol_OnShoot)
      .method("Shotgun_OnShoot", &E::Shotgun_OnShoot)
      .method("ShowSniperLine", &E::ShowSniperLine)
      .method("ShowBazookaLine", &E::ShowBazookaLine)
      .method("HideBazookaLine", &E::HideBazookaLine)
      .method("HideSniperLine", &E::HideSniperLine)
      .method("DisableShooting", &E::DisableShooting)
      .method("EnableShooting", &E::EnableShooting)
      .method("GetGrenade", &E::GetGrenade)
      .method("SoltarGrenade", &E::SoltarGrenade)
      .method("FinishLaunchGrenade", &E::FinishLaunchGrenade)
      .method("JeepParado", &E::JeepParado)
      .method("bajarJeep", &E::bajarJeep)
      .method("soltarTorreta", &E::soltarTorreta)
      .method("ChangeParent", &E::ChangeParent)
      .method("rayYaxis", &E::rayYaxis);
}
