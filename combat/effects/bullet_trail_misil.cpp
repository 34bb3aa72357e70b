/*
 * Flies a missile by the clock and then runs its explosion as a timed routine. Both starts record
 * what was aimed at and go through `Launch`, which works out the flight time; `Update` moves the
 * object until that time has passed and then starts `boom` once, or skips it for a cancelled
 * missile. The blast works from the stored `hitpoint`, not from where the object ended up. `boom`
 * spreads its steps over several waits, so what it needs from the mission is fetched again after
 * them.
 */
#include "combat/effects/bullet_trail_misil.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "combat/effects/explosion_logic.h"
#include "combat/effects/grenade_controller.h"
#include "combat/effects/nadir_lookup_filter.h"
#include "combat/player/player_control.h"
#include "core/load_language.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/color.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/math/random.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/registry/type_builder.h"
#include "engine/render/material.h"
#include "missions/runtime/mission.h"
#include "missions/runtime/timescaling.h"
#include "ui/targetting_screen.h"

using engine::Vector3;

namespace {
constexpr float kWobbleFollow = 15;      // the visual child's catch-up rate, per second
constexpr float kWobbleFadeStep = 0.1f;  // fade-in of the wobble per frame
constexpr float kSequenceStep = 0.01f;   // between the last steps of the explosion

// Falls back on the player's own transform when `p.tr` is empty.
Vector3 PlayerPosition(const PlayerControl& p) {
  return p.tr ? p.tr->position() : p.transform()->position();
}
}  // namespace

// The offset is drawn once per object, so a relaunched missile wobbles toward the same side. Its z
// is 0: the child moves sideways and up, not ahead of or behind the missile.
void bulletTrailMisil::Start() {
  Offset = Vector3(engine::Random::Range(-1.0f, 0.5f), engine::Random::Range(1.0f, 2.0f), 0);
  if (!preloadExplosion) preloadExplosion.Load(kDefaultExplosion);
}

void bulletTrailMisil::Launch(const Vector3& point) {
  engine::Transform* t = transform();
  hitpoint = point;
  // Arrival is decided by this time alone, with no collision test on the way: 100 m at speed 200
  // takes 0.5 s. `speed` must not be zero, and changing it in flight would move the end away from
  // `hitpoint`.
  tiempoLlegada = Vector3::Distance(t->position(), point) / speed;
  tiempoActual = 0;
  stop = false;
  // A target at the missile's own position gives no direction to look in, so the facing is kept.
  if (point != t->position()) t->LookAt(point);
  if (engine::ParticleSystem* smoke = myparticles.get()) smoke->Play();
  isActivo = true;
  myscenecontroller = IMission::Current();
  if (HasTargetMark)
    if (TargettingScreen* hud = TargettingScreen::_instance) {
      hud->CreateTargetting(gameObject());
      // Records that a marker was really created, so that `ReleaseTargetMark` gives back only what
      // was taken.
      istargetting = true;
    }
  if (IMission* mission = myscenecontroller.get(); mission && affectPlayer)
    mission->UpdateMensajeCentral(LoadLanguage::gettext("ALERT MISIL"), kAlertSeconds,
                                  engine::Color::red(), true);
}

void bulletTrailMisil::StartMissile(const Vector3& pointobj) {
  hasTarget = false;
  // Clears the surface of an earlier launch, so that a reused missile does not mark it again.
  _target = StruckSurface{};
  leaveExplosionMark = true;
  Launch(pointobj);
}

void bulletTrailMisil::StartMissile(const engine::RaycastHit& target) {
  _target = StruckSurface{target.point, target.normal, target.collider};
  hasTarget = true;
  // A hit without a collider leaves no marks at all, since `boom` then skips `LeaveScorchMarks`.
  leaveExplosionMark =
      target.collider && ExplosionMarkLayers.Contains(target.collider->gameObject()->layer());
  Launch(target.point);
}

void bulletTrailMisil::Update() {
  if (!isActivo || stop) return;
  float dt = engine::Time::deltaTime();
  // The corrected `dt` feeds the movement, the flight clock and the wobble alike, so the missile
  // still arrives at `hitpoint`. The noise below is sampled by game time in either case.
  if (IgnoreTimeScale)
    if (TIMESCALING* scaler = TIMESCALING::_instance) dt *= scaler->InvFactorSlowMotion;
  engine::Transform* t = transform();
  t->setPosition(t->position() + t->forward() * (dt * speed));
  tiempoActual += dt;
  if (!particlesStarted)
    if (engine::ParticleSystem* smoke = myparticles.get()) {
      smoke->Play();
      particlesStarted = true;
    }
  // The cap comes before use because the step at the end of the frame can pass 1. Starting from 0,
  // the wobble is nil in the first frame, 0.1 in the second and full from the eleventh.
  countertemp = std::min(1.0f, countertemp);
  const float noise =
      engine::Mathf::PerlinNoise(static_cast<float>(engine::Time::time()) * xScale, 0);
  if (engine::Transform* visual = tr.get()) {
    // A flight of zero length counts as finished, which avoids dividing by zero and gives no
    // wobble. Halfway, r is 0.5 and 1 - 0.25 leaves 75% of the wobble.
    const float r = tiempoLlegada > 0 ? tiempoActual / tiempoLlegada : 1;
    const Vector3 target = Offset * ((1 - r * r) * countertemp) * (heightScale * noise);
    // The child closes part of the gap each frame: a quarter of it at 60 frames per second. The
    // cap at 1 keeps a frame longer than 1/15 s from overshooting the target.
    visual->setLocalPosition(
        Vector3::Lerp(visual->localPosition(), target, std::min(1.0f, dt * kWobbleFollow)));
  }
  // The object can pass the target by up to a frame's travel, about 3.3 m at speed 200 and 60
  // frames per second. This is why the blast is centred on `hitpoint`.
  if (tiempoActual > tiempoLlegada) {
    const GrenadeController* grenade = grenadelinked.get();
    if (affectPlayer && grenade && grenade->IsExploded())
      ReleaseTargetMark();  // cancelled: no blast, but the marker goes back to the pool
    else
      StartRoutine(boom());
    // `isActivo` stays true after arrival, so this flag is what keeps the next frame from starting
    // a second `boom`.
    stop = true;
  }
  countertemp += kWobbleFadeStep;
}

// May be called twice: the flag is cleared after the first release, even when the HUD is already
// gone.
void bulletTrailMisil::ReleaseTargetMark() {
  if (!HasTargetMark || !istargetting) return;
  if (TargettingScreen* hud = TargettingScreen::_instance) hud->DestroyTargetting(gameObject());
  istargetting = false;
}

engine::Routine<> bulletTrailMisil::boom() {
  ReleaseTargetMark();
  if (IMission* mission = myscenecontroller.get())
    if (Nadir_LookupFilter* filter = mission->mymegafilter())
      filter->StartShockWave(hitpoint, kShockWaveRadius, kShockWaveTime, kShockWaveAmplitude,
                             false);
  co_await engine::WaitSeconds(0.1f);
  co_await engine::EndOfFrame();

  // The mission is looked up again because it may have ended during the waits. The player's
  // position is also read only now, so a player who leaves the radius in that time escapes the
  // direct hit.
  IMission* mission = myscenecontroller.get();
  if (affectPlayer && mission)
    if (PlayerControl* player = mission->myplayercontrol()) {
      const Vector3 at = PlayerPosition(*player);
      if (Vector3::Distance(hitpoint, at) <= radioExpansion) {
        // The push is the unit direction away from the blast plus one unit up: a player straight
        // to the right at the same height gets (1, 1, 0).
        const Vector3 d = Vector3::up() + (at - hitpoint).normalized();
        player->ApplyDamage(DamageExplosion, d, d, d, gameObject(),
                            PlayerControl::origenDamage::explosion, gameObject());
      }
    }
  // The hits are gathered before the explosion effect is created, so its objects cannot be among
  // them. They are applied after the next wait.
  std::vector<HitData> myhits =
      ExplosionLogic::CalculateExplosionDamage(hitpoint, radioExpansion, DamageExplosion, LayerHit);
  engine::GameObject* explosion = nullptr;
  if (const engine::GameObject* tmpl = preloadExplosion.get())
    explosion = engine::Instantiate(tmpl, hitpoint, engine::Quaternion::identity());
  if (leaveExplosionMark) LeaveScorchMarks(explosion);
  co_await engine::WaitSeconds(kSequenceStep);

  ExplosionLogic::SortByPriority(myhits);
  co_await ExplosionLogic::ApplyExplosionDamage(std::move(myhits));

  mission = myscenecontroller.get();
  if (engine::Transform* visual = tr.get(); visual && mission)
    mission->AvisarOtherEnemiesPlayerDetected(visual->position());
  // The smoke must be detached before the missile is deactivated below, or a trail parented to it
  // would vanish at once.
  if (engine::ParticleSystem* smoke = myparticles.get()) LeaveSmokeBehind(*smoke);
  co_await engine::WaitSeconds(kSequenceStep);
  gameObject()->SetActive(false);
}

void bulletTrailMisil::LeaveScorchMarks(engine::GameObject* explosion) {
  engine::GameObject* decal = ScorchDecals::FindDecalObject(explosion);
  if (!decal) return;
  auto material = std::static_pointer_cast<engine::Material>(ExplosionMarkMaterial.holder());
  const engine::Collider* struck = nullptr;
  Vector3 center = hitpoint;
  if (hasTarget) {
    ScorchDecals::StruckSurfaceDecal(*decal, _target, material);
    struck = _target.collider.get();
    center = _target.point;
  }
  // The struck collider is passed along so that the search around the point can tell it from the
  // other boxes. The decal component is removed last because both marking passes take the decal
  // object as input.
  ScorchDecals::NearbyBoxDecals(center, DecalExplosionRadius, ExplosionMarkLayers, *decal,
                                gameObject()->name(), material, struck);
  ScorchDecals::RemoveDecalComponent(*decal);
}

void bulletTrailMisil::LeaveSmokeBehind(engine::ParticleSystem& smoke) {
  smoke.transform()->SetParent(nullptr, true);
  smoke.Stop(true, engine::ParticleSystemStopBehavior::StopEmitting);
  engine::Destroy(smoke.gameObject(), smoke.startLifetime);
}

// Unlike the end of `boom`, this also disables the component. Neither start enables it again, so
// an owner that reuses the missile must do so besides activating the object.
void bulletTrailMisil::hide() {
  gameObject()->SetActive(false);
  setEnabled(false);
}

void bulletTrailMisil::describe(engine::TypeBuilder<bulletTrailMisil>& t) {
  using M = bulletTrailMisil;
  t.field("speed", &M::speed)
      .field("tr", &M::tr)
      .field("heightScale", &M::heightScale)
      .field("xScale", &M::xScale)
      .field("myparticles", &M::myparticles)
      .field("LayerHit", &M::LayerHit)
      .field("radioExpansion", &M::radioExpansion)
      .field("DamageExplosion", &M::DamageExplosion)
      .field("affectPlayer", &M::affectPlayer)
      .field("grenadelinked", &M::grenadelinked)
      .field("HasTargetMark", &M::HasTargetMark)
      .field("preloadExplosion", &M::preloadExplosion)
      .field("leaveExplosionMark", &M::leaveExplosionMark)
      .field("DecalExplosionRadius", &M::DecalExplosionRadius)
      .field("ExplosionMarkLayers", &M::ExplosionMarkLayers)
      .field("ExplosionMarkMaterial", &M::ExplosionMarkMaterial)
      .field("IgnoreTimeScale", &M::IgnoreTimeScale)
      .method("hide", &M::hide);
}
ENGINE_TYPE(bulletTrailMisil);
