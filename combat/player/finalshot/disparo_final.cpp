/*
 * Plays a cinematic last shot: a bullet flies to the last collected hit while a camera chases it,
 * and the collected hits take effect as it reaches them. Start prepares camera, sound and
 * distances and schedules disparo, which triggers the weapon animation and then BalaInitialPos.
 * ActionChangeToBala opens the flight by setting isActionBala; Fly closes it by setting
 * isInTarget. Update runs flight, impacts and camera in that order, and they share the bullet's
 * position, the enemy counters and pararCamara. myhitsCollector has to be filled before Start,
 * with the bullet's end point last.
 */
#include "combat/player/finalshot/disparo_final.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "combat/effects/bullet_holes.h"
#include "combat/effects/destructible_shield.h"
#include "combat/effects/destruction_simple.h"
#include "combat/effects/nadir_lookup_filter.h"
#include "combat/enemies/enemy_body_parameter.h"
#include "combat/enemies/enemy_controller.h"
#include "combat/player/camera_player_links.h"
#include "combat/player/input/game_controls_ui.h"
#include "combat/player/player_control.h"
#include "combat/player/spawn_player_values.h"
#include "combat/special_enemies/custom_enemy.h"
#include "combat/special_enemies/dron_controller.h"
#include "combat/special_enemies/mech_controller.h"
#include "combat/special_enemies/mutant_controller.h"
#include "combat/special_enemies/spider_controller.h"
#include "combat/special_enemies/spider_hit.h"
#include "combat/special_enemies/spider_part.h"
#include "combat/vehicles/rail_path_system.h"
#include "core/audio_controller.h"
#include "core/ease_function.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/registry/type_builder.h"
#include "engine/render/camera.h"
#include "engine/render/lens_flare.h"
#include "engine/render/renderer.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "missions/runtime/mission.h"
#include "missions/runtime/mission_temp_data.h"
#include "missions/runtime/timescaling.h"

using engine::Quaternion;
using engine::Vector3;

namespace {

constexpr const char* kWhooshPath =
    "CentinelasPrefabs/AudioClips/disparofinal/sfx_bwk_disparofinal_whoosh";
constexpr const char* kBloodHeavy = "Prefabs/splatters/bloodsplatterHeavy";
constexpr float kWideFoV = 65;
constexpr float kBaseFoV = 30;
// Nearly stopped rather than stopped: the victims' animators keep running at a hundredth of their
// speed.
constexpr float kFrozenAnimator = 0.01f;
constexpr float kSpinDegreesPerSecond = 2000;
constexpr float kTrailJitter = 0.15f;
constexpr float kImpactVolume = 2;
constexpr int kImpactSound = 5;
constexpr int kMechImpactSound = 2;
constexpr float kRigidbodyImpulse = 5;
// Smaller than kExtraBulletStop, so a bullet closing in on a surface cannot step over the stop
// zone: from 0.6 away it moves to 0.4 and stops there.
constexpr float kExtraBulletStep = 0.2f;
constexpr float kExtraBulletRay = 5;
constexpr float kExtraBulletStop = 0.5f;
constexpr float kExtraBulletDamage = 100;
constexpr float kDestructibleAudio = 0.7f;

// The player's view direction: what pushes the targets the bullet strikes.
Vector3 PushDirection() {
  // Without a rig or its camera transform the push falls back to the world's forward axis, so
  // callers get a usable direction in either case.
  CameraPlayerLinks* rig = CameraPlayerLinks::_instance;
  if (rig && rig->CamaraPlayerLocal) return rig->CamaraPlayerLocal->forward();
  return Vector3::forward();
}

// A template without a curve eases linearly.
float Ease(float t, const engine::Curve& curve) {
  return EaseFunction::EaseValue(EaseFunction::tipoEase::custom, t,
                                 curve.length() ? &curve : nullptr);
}

// Climbs from the given transform to the root and returns the nearest match, so a collider on a
// child piece still finds the component on its parent. Null in gives null out.
DestructionSimple* DestructibleOf(engine::Transform* t) {
  for (; t; t = t->parent())
    if (auto* d = t->gameObject()->GetComponent<DestructionSimple>()) return d;
  return nullptr;
}

}  // namespace

// Time grows with distance between two limits, so a point-blank shot still lasts kMinFlight. Fly
// divides by this result.
float DisparoFinal::FlightDuration(float distance) {
  return std::clamp(distance * kFlightPerUnit, kMinFlight, kMaxFlight);
}

// The end point of the flight. With no hits it is this object's own position, which makes the
// total distance 0 and the flight the shortest allowed.
Vector3 DisparoFinal::LastHitPoint() const {
  return myhitsCollector.empty() ? transform()->position() : myhitsCollector.back().hit.point;
}

void DisparoFinal::Start() {
  timescale = TIMESCALING::_instance;
  myscenecontroller = IMission::Current();
  ControlsUI = engine::FindObjectOfType<GameControlsUI>();
  if (GameControlsUI* controls = ControlsUI.get()) {
    controls->EnableAimBtn(false);
    controls->EnableFireBtn(false);
  }
  // Finds the filter of the shot camera, which Update, Fly, Impacts and MoveCamera use later, each
  // after a null check.
  SetUpCamera();
  if (engine::LensFlare* flare = engine::FindObjectOfType<engine::LensFlare>())
    flare->SetCamera(MainCam.get());
  Invoke("disparo", 0.1f);

  // The bullet stays hidden until ActionChangeToBala shows it.
  if (bala) bala->gameObject()->SetActive(false);
  if (engine::Camera* cam = MainCam.get()) {
    // Jumps straight to the target; from here on Update only eases towards it.
    cam->fieldOfView = TargetFoV;
    cam->setEnabled(true);
  }

  // The victims freeze where they stand.
  for (const HitData& h : myhitsCollector) {
    EnemyController* enemy = h.myenemycontrol.get();
    if (!enemy) continue;
    if (engine::Animator* a = enemy->anim.get()) a->speed = kFrozenAnimator;
    ++CounterEnemigos;
  }

  engine::AudioSource* source = gameObject()->AddComponent<engine::AudioSource>();
  // Fly starts the sound, once the bullet is moving.
  source->playOnAwake = false;
  source->mixer = myaudiomixer;
  source->outputGroup = myaudiogroup;
  myaudiosource = source;
  // Clips that fail to load are left out, so the list may be shorter than kWhooshClips or empty;
  // then the source has no clip and Fly plays nothing.
  for (int i = 0; i < kWhooshClips; ++i)
    if (auto clip = engine::Resources::Load<engine::AudioClip>(kWhooshPath + std::to_string(i)))
      balawhooshclips.push_back(std::move(clip));
  if (!balawhooshclips.empty())
    source->setClip(
        balawhooshclips[engine::Random::Range(0, static_cast<int>(balawhooshclips.size()))]);

  // An empty reference list leaves the offset at the value it already had.
  if (!offsetFinalesReferences.empty())
    OffsetFinal = offsetFinalesReferences[engine::Random::Range(
        0, static_cast<int>(offsetFinalesReferences.size()))];
  if (!offsetFollowsReferences.empty())
    OffsetFollow = offsetFollowsReferences[engine::Random::Range(
        0, static_cast<int>(offsetFollowsReferences.size()))];
  // Has to come before the next line, which takes its sign from randFinalCam: an x of 0.6 stays
  // 0.6 on the right side and becomes -0.6 on the left.
  CalculaSideFinal();
  OffsetFinal.x = randFinalCam > 0 ? std::abs(OffsetFinal.x) : -std::abs(OffsetFinal.x);

  const Vector3 from = transform()->position();
  DistanceTotal = Vector3::Distance(from, LastHitPoint());
  duracionRecorrido = FlightDuration(DistanceTotal);
  engine::Debug::Log("Distance Bala To Final Hit:" + std::to_string(DistanceTotal) +
                     "   duracionRecorrido:" + std::to_string(duracionRecorrido));
  // These are straight distances from this object to each hit point; Impacts uses them up by the
  // length the bullet travels each frame.
  for (HitData& h : myhitsCollector) {
    h.DistanceLeftToImpact = Vector3::Distance(from, h.hit.point);
    const std::string name = h.hit.transform ? h.hit.transform->gameObject()->name() : "";
    engine::Debug::Log("Distance Bala To " + name + " : " + std::to_string(h.DistanceLeftToImpact));
  }
  if (RailPathSystem* rail = engine::FindObjectOfType<RailPathSystem>()) rail->isActivo = false;
  if (bala) lastpositionBala = bala->position();
}

void DisparoFinal::SetUpCamera() {
  engine::Camera* cam = MainCam.get();
  lookupfiltercam = cam ? cam->gameObject()->GetComponent<Nadir_LookupFilter>() : nullptr;
  CameraPlayerLinks* rig = CameraPlayerLinks::_instance;
  engine::Transform* playerCam = rig ? rig->CamaraPlayerLocal.get() : nullptr;
  Nadir_LookupFilter* mine = lookupfiltercam.get();
  // The filter was fetched from cam, so past this return cam is known to be non-null and is used
  // below without a check.
  if (!playerCam || !mine) return;
  // Copies the look of the player's camera so the picture matches after the switch. The depth, fog
  // and grey values at the end are set for this shot instead; Update then raises DepthProfundidad
  // from 0.08 towards 7.
  if (auto* theirs = playerCam->gameObject()->GetComponent<Nadir_LookupFilter>()) {
    mine->lookupTexture = theirs->lookupTexture;
    mine->DirtinessTexture = theirs->DirtinessTexture;
    mine->amount = theirs->amount;
    mine->Bloom_intensity = theirs->Bloom_intensity;
    mine->Bloom_threshold = theirs->Bloom_threshold;
    mine->redLuminance = theirs->redLuminance;
    mine->blueLuminance = theirs->blueLuminance;
    mine->greenLuminance = theirs->greenLuminance;
    mine->DepthLevel = theirs->DepthLevel;
    mine->FxTexture = theirs->FxTexture;
    mine->Fx_amount = theirs->Fx_amount;
    mine->SunTexture = theirs->SunTexture;
    mine->sunMask = theirs->sunMask;
    mine->positionRefSun = theirs->positionRefSun;
    mine->Grey_amount = 0;
    mine->DepthProfundidad = 0.08f;
    mine->DepthFog = 1;
    mine->fogColor = engine::Color(0, 0, 0, 1);
  }
  IMission* c = IMission::Current();
  PlayerControl* player = c ? c->myplayercontrol() : nullptr;
  SpawnPlayerValues* cover = player ? player->myspawnplayer.get() : nullptr;
  if (!cover || cover->Camera_ClippingFar == cam->farClipPlane) return;
  // The near layers end at the cover's own far range, the sky and props at theirs.
  cam->farClipPlane = cover->Camera_ClippingFarSky;
  std::array<float, 32> distances{};
  for (int layer : {0, 8, 11, 12, 22}) distances[layer] = cover->Camera_ClippingFar;
  distances[9] = cover->Camera_ClippingFarSky;
  for (int layer : {13, 16, 17, 27, 28}) distances[layer] = cover->Camera_ClippingFarObjects;
  cam->layerCullDistances = distances;
}

void DisparoFinal::disparo() {
  if (engine::Animator* a = animweapon.get()) a->SetTrigger("actiondispara");
  // The delay lets the weapon animation run a little before the bullet is released.
  Invoke("BalaInitialPos", 0.4f);
}

// Stores the start of the flight path and frees the bullet from its parent, keeping its world
// position, so further weapon movement does not drag it along. Fly blends from initialbalapos, so
// this has to run before the flight starts.
void DisparoFinal::BalaInitialPos() {
  if (!bala) return;
  initialbalapos = bala->position();
  bala->SetParent(nullptr, true);
}

// Starts the flight: the flying bullet replaces the one in the weapon, the clock goes to zero, the
// camera turns to the bullet and the weapon animation halts in its current pose.
void DisparoFinal::ActionChangeToBala() {
  if (bala) bala->gameObject()->SetActive(true);
  if (balaToHide) balaToHide->SetActive(false);
  isActionBala = true;
  runningTimeBala = 0;
  LookAtObj = bala;
  if (engine::Animator* a = animweapon.get()) a->speed = 0;
}

// Lasts only outside the flight, since Fly sets TargetFoV again every frame.
void DisparoFinal::ChangeTargetFovFinal() {
  TargetFoV = kWideFoV;
}

// Switches on one of three effect groups, numbered 1 to 3; another number does nothing. Entries
// that no longer exist are skipped.
void DisparoFinal::effectfx(int efectoid) {
  const std::vector<engine::Ref<engine::GameObject>>* group = efectoid == 1   ? &efectosfx1
                                                              : efectoid == 2 ? &efectosfx2
                                                              : efectoid == 3 ? &efectosfx3
                                                                              : nullptr;
  if (!group) return;
  for (const auto& o : *group)
    if (o) o->SetActive(true);
}

void DisparoFinal::effectAudio(int id) {
  engine::Debug::Log("audio:" + std::to_string(id));
}

// Chooses the side of the first hit with more free space for the closing camera, by casting a ray
// each way from 1 unit above the hit point. A wall 3 units to the right and one 1.5 to the left
// give 1, the right side; a tie also goes right. With no hits randFinalCam keeps its value.
void DisparoFinal::CalculaSideFinal() {
  if (myhitsCollector.empty()) return;
  const Vector3 origin = myhitsCollector.front().hit.point + Vector3(0, 1, 0);
  engine::Camera* cam = MainCam.get();
  const Vector3 right = cam ? cam->transform()->right() : transform()->right();
  auto room = [&](const Vector3& dir, const char* label) {
    // A ray that meets nothing reports kNoWall, so an open side can be compared like any other
    // distance.
    float d = kNoWall;
    std::string what;
    if (auto hit = engine::Physics::Raycast(origin, dir, kSideRay, hitCam)) {
      d = hit->distance;
      if (hit->transform) what = hit->transform->gameObject()->name();
    }
    engine::Debug::Log(std::string(label) + std::to_string(d) + " " + what);
    return d;
  };
  const float r = room(right, "Distancia Right: ");
  const float l = room(-right, "Distancia Left: ");
  randFinalCam = r >= l ? 1.0f : -1.0f;
}

void DisparoFinal::Update() {
  const float dt = engine::Time::deltaTime();
  // Aims the weapon only until the flight begins. From then on direccionBala is fixed, and Fly
  // uses it to keep the camera behind the bullet.
  if (!isActionBala && !isInTarget && !myhitsCollector.empty() && weaponTr) {
    weaponTr->LookAt(LastHitPoint());
    direccionBala = weaponTr->forward();
  }
  if (engine::Camera* cam = MainCam.get())
    cam->fieldOfView = engine::Mathf::Lerp(cam->fieldOfView, TargetFoV, dt * 3);
  if (Nadir_LookupFilter* f = lookupfiltercam.get())
    f->DepthProfundidad = engine::Mathf::Lerp(f->DepthProfundidad, 7, dt * 0.15f);
  // The order matters. Fly moves the bullet, Impacts measures that move against lastpositionBala,
  // and only afterwards is lastpositionBala brought up to date; updating it earlier would make
  // every step 0 and no distance would shrink.
  if (isActionBala && !isInTarget) Fly(dt);
  // Also runs after landing, when hits still open are applied whatever distance they have left.
  if (isActionBala || isInTarget) Impacts();
  MoveCamera(dt);
  if (bala) lastpositionBala = bala->position();
  MoveExtraBullets();
}

void DisparoFinal::Fly(float dt) {
  // Once the first enemy is struck the flight clock runs at a fifth: a 0.02 s frame adds only
  // 0.004 s.
  runningTimeBala += primerImpactoEnemy ? dt / 5 : dt;
  // The fraction of the flight done; it can pass 1 on the last frame.
  t = runningTimeBala / duracionRecorrido;
  // The curve holds an offset on the base angle: a value of 5 gives a target of 35 degrees.
  TargetFoV = offsetFoVAnimation.Evaluate(t) + kBaseFoV;
  if (bala) {
    // The eased weight of the end point: 0 leaves the bullet at its start, 1 puts it on the last
    // hit.
    const float v = Ease(t, customSpeedPositionCurve);
    bala->setPosition(LastHitPoint() * v + initialbalapos * (1 - v));
  }
  if (balaobjtr) balaobjtr->Rotate(Vector3(kSpinDegreesPerSecond * dt, 0, 0));
  engine::Camera* cam = MainCam.get();
  if (!pararCamara && bala && MainCamTr) {
    // Two positions are blended with weights that add up to 1: a lagging chase and the exact spot
    // half a unit behind the bullet. At t = 0.1 that is 0.6 chase and 0.4 exact; from t = 0.25 on
    // the camera rig sits exactly behind.
    const Vector3 behind = bala->position() - direccionBala * 0.5f;
    const Vector3 chase = Vector3::Lerp(MainCamTr->position(), behind, dt * 2);
    const float ride = std::min(1.0f, 4 * t);
    MainCamTr->setPosition(chase * std::max(0.0f, 1 - 4 * t) + behind * ride);
    if (cam) {
      engine::Transform* ct = cam->transform();
      // The camera's local offset is drawn first towards OffsetFollow, then towards OffsetFinal,
      // each by its own curve. Both start from the current offset, so the pulls build up from
      // frame to frame.
      const Vector3 follow =
          Vector3::Slerp(ct->localPosition(), OffsetFollow, Ease(t, customCamOffsetFollowCurve));
      ct->setLocalPosition(Vector3::Slerp(follow, OffsetFinal, Ease(t, customCamOffsetFinalCurve)));
    }
  }
  for (const auto& trail : Traile)
    if (engine::TrailRenderer* tr = trail.get())
      tr->transform()->Translate(Vector3(engine::Random::Range(-kTrailJitter, kTrailJitter) * dt,
                                         engine::Random::Range(-kTrailJitter, kTrailJitter) * dt,
                                         0));
  // Starts the sound on the first flight frame and again if it ends before the bullet lands.
  if (engine::AudioSource* s = myaudiosource.get())
    if (!s->isPlaying() && s->clipPtr()) s->Play();
  // Stops the chase just short of the target, so MoveCamera can begin its closing move.
  // DistanceTotal drops below 0 when the bullet has travelled further than the distance measured
  // in Start, which also ends the flight.
  if (t >= 0.95f || DistanceTotal < 0) {
    pararCamara = true;
    if (!FogonazoApplied) {
      FogonazoApplied = true;
      if (Nadir_LookupFilter* f = lookupfiltercam.get()) {
        // Impacts runs after Fly, so this sees the hits of earlier frames only. The stronger flash
        // with bloom is for a shot with no enemy left to strike, which includes one with no
        // enemies at all (0 < 0 is false).
        if (CounterEnemigosDied < CounterEnemigos) {
          f->Fogonazo(0.5f, 0.6f);
        } else {
          f->Fogonazo(0.85f, 1.5f);
          f->FogonazoBloom(0.85f, 1.05f);
        }
      }
    }
  }
  if (t >= 1 || DistanceTotal < 0) {
    isActionBala = false;
    isInTarget = true;
    // Detached before the bullet is hidden; trails still under it would vanish with it.
    if (trails) trails->SetParent(nullptr, true);
    if (bala) bala->gameObject()->SetActive(false);
    pararCamara = true;
  }
}

// Takes the bullet's last step off each open hit and applies those it has reached. With 3 units
// left, a step of 1.2 leaves 1.8, which widens the view for an enemy; a further step of 2 leaves
// -0.2 and the hit is applied.
void DisparoFinal::Impacts() {
  const float step = bala ? Vector3::Distance(bala->position(), lastpositionBala) : 0;
  DistanceTotal -= step;
  for (HitData& h : myhitsCollector) {
    // An applied hit is skipped from then on, so each record takes effect once.
    if (h.isDamagedApplied) continue;
    h.DistanceLeftToImpact -= step;
    const bool enemy = h.myenemycontrol.get() != nullptr;
    if (h.DistanceLeftToImpact <= 2 && enemy) TargetFoV = kWideFoV;
    if (h.DistanceLeftToImpact > 0 && !isInTarget) continue;
    impactoHitCollector(h);
    // What follows, from halting the chase to slowing time, is for enemies only; other targets are
    // struck without interrupting the flight.
    if (!enemy) continue;
    pararCamara = true;
    ++CounterEnemigosDied;
    lastTime = engine::Time::realtimeSinceStartup();
    if (CounterEnemigosDied < CounterEnemigos)
      if (Nadir_LookupFilter* f = lookupfiltercam.get()) f->Fogonazo(0.5f, 0.6f);
    if (IMission* c = myscenecontroller.get())
      if (AudioController* audio = c->myaudiocontroller())
        audio->PlayGenericImpactoAudio(kImpactSound, kImpactVolume);
    // The camera now watches the struck target instead of the bullet.
    LookAtObj = h.hit.transform;
    // The slowdown happens on the first enemy only. The flag is set only when a time scaler
    // exists, so without one Fly keeps its normal pace too.
    if (TIMESCALING* ts = timescale.get(); ts && !primerImpactoEnemy) {
      primerImpactoEnemy = true;
      ts->ChangeTimeOn(0.1f, 0.1f, 1.2f);
    }
  }
}

// Works in two stages. While pararCamara is false it only turns the camera towards LookAtObj,
// since Fly does the moving; afterwards it eases the rig and the camera's local offset to their
// closing places.
void DisparoFinal::MoveCamera(float dt) {
  engine::Camera* cam = MainCam.get();
  engine::Transform* ct = cam ? cam->transform() : nullptr;
  engine::Transform* look = LookAtObj.get();
  if (!ct) return;
  if (!pararCamara) {
    if (look) ct->LookAt(*look);
    return;
  }
  if (Nadir_LookupFilter* f = lookupfiltercam.get())
    f->bubblemultiplier = engine::Mathf::Lerp(f->bubblemultiplier, 0, dt * 3);
  engine::Transform* rig = MainCamTr.get();
  // The closing place is worked out once, from the rig's position at that moment. Worked out every
  // frame it would move along with the rig and never be reached. randFinalCam mirrors the sideways
  // part to the side with more room.
  if (!isFinalposGet && rig) {
    isFinalposGet = true;
    finalPosCamTr = rig->position() + rig->forward() * CamOffsetFinal.z +
                    rig->right() * (randFinalCam * CamOffsetFinal.x) + rig->up() * CamOffsetFinal.y;
    finalPosCamLocalPos = ct->localPosition();
  }
  if (rig) rig->setPosition(Vector3::Lerp(rig->position(), finalPosCamTr, dt * 2));
  if (look) {
    // While enemies are still to be struck the camera snaps to each target; after the last one it
    // turns there smoothly.
    if (CounterEnemigosDied < CounterEnemigos) {
      ct->LookAt(*look);
    } else {
      const Vector3 to = look->position() - ct->position();
      // A zero vector gives no direction to turn to, so the rotation is left as it is.
      if (to.sqrMagnitude() > 0)
        ct->setRotation(Quaternion::Slerp(ct->rotation(), Quaternion::LookRotation(to), dt * 4));
    }
  }
  if (engine::Physics::Raycast(ct->position(), -ct->forward(), 2, hitCam))
    finalPosCamLocalPos = ct->localPosition() + ct->forward();
  ct->setLocalPosition(Vector3::Lerp(ct->localPosition(), finalPosCamLocalPos, dt * 2.1f));
}

// Moves the additional bullets. Until pararCamara is set they sway along their local z axis; then
// they leave their parent, fly straight ahead, and are switched off at the first surface closer
// than kExtraBulletStop, leaving a hole there.
void DisparoFinal::MoveExtraBullets() {
  for (const auto& ref : morebalas) {
    engine::Transform* b = ref.get();
    if (!b) continue;
    if (!pararCamara) {
      b->setLocalPosition(b->localPosition() +
                          Vector3(0, 0, std::sin(engine::Time::time()) * 0.1f));
      continue;
    }
    if (b->parent()) b->SetParent(nullptr, true);
    // A bullet that has struck was deactivated below, so this keeps it from striking again.
    if (!b->gameObject()->activeSelf()) continue;
    b->setPosition(b->position() + b->forward() * kExtraBulletStep);
    auto hit = engine::Physics::Raycast(b->position(), b->forward(), kExtraBulletRay, hitCam);
    if (!hit || hit->distance >= kExtraBulletStop) continue;
    engine::Transform* what = hit->transform;
    const Quaternion facing = Quaternion::LookRotation(hit->normal);
    if (auto hole = BulletHoles::createdbulletHole(what ? what->gameObject()->tag() : ""))
      if (hole->root()) engine::Instantiate(hole->root(), hit->point, facing);
    b->gameObject()->SetActive(false);
    // The search starts at the collider's own transform, as hit->transform may be a parent
    // carrying the body. Only destructible objects are damaged by these bullets.
    engine::Transform* from = hit->collider ? hit->collider->transform() : what;
    if (DestructionSimple* d = DestructibleOf(from))
      d->ApplyDamage(kExtraBulletDamage, hit->point, PushDirection(),
                     Quaternion::LookRotation(hit->normal, Vector3::down()), kDestructibleAudio,
                     engine::ForceMode::Impulse);
  }
}

// Delivers one collected hit to its target according to its type. The targets are held by
// reference and may be gone by the time the bullet arrives, so each case checks its own before
// using it.
void DisparoFinal::impactoHitCollector(HitData& hithit) {
  // Set before anything else, so a hit whose target no longer exists is used up as well and not
  // tried again every frame.
  hithit.isDamagedApplied = true;
  const Vector3 direction = PushDirection();
  const Vector3 point = hithit.hit.point;
  const float damage = hithit.DamageToApply;
  IMission* c = myscenecontroller.get();
  AudioController* audio = c ? c->myaudiocontroller() : nullptr;
  switch (hithit.Type) {
    case HitData::HitType::ENEMY: {
      EnemyController* enemy = hithit.myenemycontrol.get();
      if (!enemy) break;
      engine::Debug::Log("enemigo alcanzado:" + enemy->gameObject()->name());
      enemy->CleanAccumulatedDamage();
      engine::Collider* collider = hithit.hit.collider;
      // The push goes to the exact part that was struck; the hit's transform stands in when no
      // collider was recorded.
      engine::Transform* forceObj = collider ? collider->transform() : hithit.hit.transform;
      const EnemyBodyParameter* body = hithit.myenemybody.get();
      // Without a recorded body zone the hit counts as pecho.
      enemy->ApplyDamage(damage, 1, direction, forceObj, point,
                         body ? body->zone_body : EnemyBodyParameter::pecho, true);
      if (auto blood = engine::Resources::Load<engine::Template>(kBloodHeavy))
        if (blood->root())
          engine::Instantiate(blood->root(), point, Quaternion::Euler(-direccionBala));
      if (audio) audio->PlayGenericImpactoAudio(kImpactSound);
      // An enemy may appear in several records, so it is looked up in enemiesDied before it is
      // counted. isDead is read after the damage above, so this hit's own kill is included.
      const bool counted = std::any_of(enemiesDied.begin(), enemiesDied.end(),
                                       [enemy](const auto& e) { return e.get() == enemy; });
      if (enemy->isDead && !counted) {
        enemiesDied.emplace_back(enemy);
        ++CounterEnemigosUnicosDied;
        CheckResultShoot();
      }
      break;
    }
    case HitData::HitType::MECH:
      if (MechController* mech = hithit.mymechcontrol.get()) {
        mech->CleanAccumulatedDamage();
        mech->ApplyDamage(damage, hithit.parteToDamage, point, direction);
        if (audio) audio->PlayGenericImpactoAudio(kMechImpactSound);
      }
      break;
    case HitData::HitType::DRON:
      if (dronController* drone = hithit.mydroncontrol.get()) {
        drone->CleanAccumulatedDamage();
        drone->ApplyDamage(damage, point, direction);
      }
      break;
    // The spider keeps only its ledger here; the damage it takes on landing comes with its own
    // damage step, as for an ordinary shot.
    case HitData::HitType::SPIDER:
      if (SpiderHit* spider = hithit.spiderhit.get())
        if (SpiderController* root = spider->myspidercontrol.get()) {
          root->CleanAccumulatedDamage();
          root->ApplyDamage(damage, spider->part.get(), point, direction);
        }
      break;
    case HitData::HitType::MUTANT:
      if (MutantController* mutant = hithit.mymutantcontrol.get()) {
        mutant->CleanAccumulatedDamage();
        engine::Collider* collider = hithit.hit.collider;
        mutant->ApplyDamage(damage, 1, direction,
                            collider ? collider->transform() : hithit.hit.transform, point);
      }
      break;
    case HitData::HitType::CUSTOM_ENEMY:
      if (CustomEnemy* custom = hithit.customenemy.get()) {
        custom->CleanAccumulatedDamage();
        custom->ApplyDamage(hithit.hit.transform, damage, direction, point);
      }
      break;
    case HitData::HitType::DESTRUCTIBLE:
      if (DestructionSimple* d = hithit.mydestructioncontrol.get()) {
        d->CleanAccumulatedDamage();
        d->ApplyDamage(damage, point, direction,
                       Quaternion::LookRotation(hithit.hit.normal, Vector3::down()),
                       kDestructibleAudio, engine::ForceMode::Impulse);
      }
      break;
    case HitData::HitType::RIGIDBODY:
      // Loose bodies take no damage, only a push of fixed strength at the point of impact.
      if (engine::Rigidbody* body = hithit.myrigidbody.get())
        body->AddForceAtPosition(direction * kRigidbodyImpulse, point, engine::ForceMode::Impulse);
      break;
    case HitData::HitType::SHIELD:
      if (DestructibleShield* shield = hithit.shield.get())
        shield->ApplyDamage(damage, point, direction);
      break;
    default:
      break;
  }
}

// Runs after each newly counted kill and updates the mission's records, where n is the number of
// different enemies this shot has killed so far.
void DisparoFinal::CheckResultShoot() {
  const int n = CounterEnemigosUnicosDied;
  engine::Debug::Log("DISPARO FINAL MUERTOS:" + std::to_string(n));
  // Keeps the higher of the stored record and the current count less temp_muertesporcargador: with
  // 5 in enemiesDied and 2 taken off, the candidate is 3, and a stored 4 stays.
  MissionTempData::num_muertos_por_cargador =
      std::max(MissionTempData::num_muertos_por_cargador,
               static_cast<int>(enemiesDied.size()) - temp_muertesporcargador);
  if (n > 1) {
    engine::Debug::Log("double kill");
    ++MissionTempData::num_dosmuertosUnaBala;
    if (n > 2) {
      engine::Debug::Log("triple kill");
      ++MissionTempData::num_tresmuertosUnaBala;
    }
  }
  // Keeps the best shot so far: a stored 3 is not lowered by a later shot that kills 1.
  MissionTempData::num_maxmuertosUnaBala = std::max(MissionTempData::num_maxmuertosUnaBala, n);
}

void DisparoFinal::describe(engine::TypeBuilder<DisparoFinal>& t) {
  // The names registered for disparo and BalaInitialPos are the strings handed to Invoke above, so
  // a rename has to change both places.
  t.field("weaponTr", &DisparoFinal::weaponTr)
      .field("MainCam", &DisparoFinal::MainCam)
      .field("TargetFoV", &DisparoFinal::TargetFoV)
      .field("MainCamTr", &DisparoFinal::MainCamTr)
      .field("LookAtObj", &DisparoFinal::LookAtObj)
      .field("animweapon", &DisparoFinal::animweapon)
      .field("bala", &DisparoFinal::bala)
      .field("balaobjtr", &DisparoFinal::balaobjtr)
      .field("trails", &DisparoFinal::trails)
      .field("balaToHide", &DisparoFinal::balaToHide)
      .field("morebalas", &DisparoFinal::morebalas)
      .field("duracionRecorrido", &DisparoFinal::duracionRecorrido)
      .field("customSpeedPositionCurve", &DisparoFinal::customSpeedPositionCurve)
      .field("customCamOffsetFollowCurve", &DisparoFinal::customCamOffsetFollowCurve)
      .field("offsetFoVAnimation", &DisparoFinal::offsetFoVAnimation)
      .field("offsetFollowsReferences", &DisparoFinal::offsetFollowsReferences)
      .field("customCamOffsetFinalCurve", &DisparoFinal::customCamOffsetFinalCurve)
      .field("offsetFinalesReferences", &DisparoFinal::offsetFinalesReferences)
      .field("CamOffsetFinal", &DisparoFinal::CamOffsetFinal)
      .field("Traile", &DisparoFinal::Traile)
      .field("efectosfx1", &DisparoFinal::efectosfx1)
      .field("efectosfx2", &DisparoFinal::efectosfx2)
      .field("efectosfx3", &DisparoFinal::efectosfx3)
      .field("myaudiomixer", &DisparoFinal::myaudiomixer)
      .field("myaudiogroup", &DisparoFinal::myaudiogroup)
      .field("hitCam", &DisparoFinal::hitCam)
      .method("disparo", &DisparoFinal::disparo)
      .method("BalaInitialPos", &DisparoFinal::BalaInitialPos)
      .method("ActionChangeToBala", &DisparoFinal::ActionChangeToBala)
      .method("ChangeTargetFovFinal", &DisparoFinal::ChangeTargetFovFinal)
      .method("effectfx", &DisparoFinal::effectfx)
      .method("effectAudio", &DisparoFinal::effectAudio);
}
ENGINE_TYPE(DisparoFinal);
