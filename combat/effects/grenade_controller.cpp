/*
 * Turns a throw into a list of predicted points, moves the grenade along that list and ends in a
 * single explosion. Every throw passes through Core, which fills trajectory_points; the soldier
 * and player variants then derive the flight time from the number of points, and Update reads both
 * while isLaunching is set. Update does nothing until isActive is set, so a player's throw needs
 * an activation besides LaunchingFromPlayer. Fuse, landing, delayed and direct requests all meet
 * in boom, where isExplotada lets only the first through. The mission reference is shared by
 * arming, aiming, pausing and the blast.
 */
#include "combat/effects/grenade_controller.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "combat/effects/explosion.h"
#include "combat/effects/grenade_explosion.h"
#include "combat/player/player_control.h"
#include "combat/player/weapon/team_factor.h"
#include "core/curver.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/math/quaternion.h"
#include "engine/math/random.h"
#include "engine/physics/physics.h"
#include "engine/registry/type_builder.h"
#include "engine/render/renderer.h"
#include "missions/runtime/mission.h"
#include "missions/runtime/mission_temp_data.h"
#include "ui/alarmsignui.h"
#include "ui/in_game_hud.h"
#include "ui/targetting_screen.h"

using engine::Vector3;

namespace {
constexpr float kStep = 0.05f;      // seconds of simulated flight per predicted point
constexpr float kGravity = 9.8f;    // of the prediction
constexpr int kMaxPointIndex = 99;  // the last point made has index 100: 101 points
// Points with index 0 to 4, the first 0.25 s of flight, are not tested for a bounce, so a surface
// close to the launch spot cannot end the arc at once.
constexpr int kFirstBouncePoint = 5;

// to_chars writes no terminating zero, so the string is built from the range up to the returned
// end.
std::string Num(float v) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : std::string("?");
}

float Between(float a, float b) {
  return engine::Random::Range(a, b);
}
}  // namespace

// Each point is computed from the start of its arc and not from the point before, so no
// integration error builds up. The bounce limit is checked after a point is stored: even with
// maxBounces 0 the list holds one point.
GrenadeController::Flight GrenadeController::PredictFlight(Vector3 start, Vector3 target,
                                                           float lift, engine::LayerMask bounceOn,
                                                           int maxBounces,
                                                           std::vector<Vector3>& points) {
  points.clear();
  Flight flight;
  flight.lastArcStart = start;
  // The lift is added after normalising, so dir is longer than 1 and a higher lift also makes the
  // throw faster. With lift 5 and a level target, dir is 1 forward and 2.5 up.
  Vector3 dir = (target - start).normalized() + Vector3(0, 0.5f * lift, 0);
  // Speed grows with distance but never drops below 6: a target 10 away gives 7, one 5 away would
  // give 5.5 and gets 6. In the first case, with lift 5, the first point lies 0.35 forward and
  // about 0.86 up.
  const float speed = std::max(6.0f, 0.3f * Vector3::Distance(start, target) + 4);
  Vector3 origin = start;
  Vector3 previous = start;
  int bounces = 0;
  int n = 0;
  for (int k = 0;; ++k) {
    ++n;
    const float tau = kStep * static_cast<float>(n);
    // Every bounce takes a fifth of the launch speed: 80% after one, 60% after two. The clamp
    // keeps the factor at 0 from the fifth bounce on, where it would otherwise turn negative and
    // send the arc backwards.
    const float arcSpeed = speed * std::max(0.0f, 1 - 0.2f * static_cast<float>(bounces));
    const Vector3 p = origin + dir * arcSpeed * tau - Vector3(0, 0.5f * kGravity * tau * tau, 0);
    const Vector3 s = p - previous;
    if (k >= kFirstBouncePoint) {
      const Vector3 u = s.normalized();
      // The ray starts half a unit before p and is one unit long, so it finds a surface just
      // crossed as well as one up to half a unit ahead.
      if (auto hit = engine::Physics::Raycast(p - u * 0.5f, u, 1, bounceOn)) {
        origin = hit->point;
        flight.lastArcStart = origin;
        // The step reflected off the surface, not normalised: the next arc starts with the
        // length of this step as its direction.
        dir = s - hit->normal * (2 * Vector3::Dot(s, hit->normal));
        // Example for the reflection: a step of (0.3, -0.4, 0) on level ground has a dot product
        // of -0.4 with the normal and becomes (0.3, 0.4, 0).
        ++bounces;
        // Time restarts with the arc, so the next point lies 0.05 s after the bounce, measured
        // from the new origin.
        n = 0;
      }
    }
    // On a bounce the stored point is still p, not the hit point; only the next arc starts from
    // the surface.
    points.push_back(p);
    if (k > kMaxPointIndex || bounces >= maxBounces) break;
    previous = p;
  }
  flight.speed = speed;
  flight.bounces = bounces;
  return flight;
}

float GrenadeController::BlinkInterval(float r) {
  if (r > 0 && r < 0.5f) return 0.5f;
  if (r < 0.75f) return 0.25f;
  if (r > 0.75f && r < 0.9f) return 0.1f;
  return 0.05f;
}

void GrenadeController::Awake() {
  tr = transform();
  myscenecontroller = IMission::Current();
  if (ACtivateTargetMarkOnStart && HasTargetMark)
    if (TargettingScreen* screen = TargettingScreen::_instance) {
      screen->CreateTargetting(gameObject());
      istargetting = true;
    }
}

// Drops whatever the callback has captured, so it cannot be reached through a destroyed grenade.
void GrenadeController::OnDestroy() {
  OnExplode_Callback = nullptr;
}

// OnInit runs right here, while OnActive comes with activation, so the behaviour has to be set
// before the grenade is activated to receive both. Passing null returns the grenade to its own
// blast.
void GrenadeController::SetControlledExplosion(Explosion* theExplosion) {
  explosion_ = theExplosion;
  // The raw pointer cannot tell when its object dies. The component reference can, so it is kept
  // beside it as the life check that ControlledExplosion makes before handing the pointer out.
  controlledExplosion_ = dynamic_cast<engine::Component*>(theExplosion);
  if (theExplosion) theExplosion->OnInit();
}

Explosion* GrenadeController::ControlledExplosion() const {
  return controlledExplosion_ ? explosion_ : nullptr;
}

void GrenadeController::Activation() {
  myscenecontroller = IMission::Current();
  if (Explosion* e = ControlledExplosion()) e->OnActive();
  if (IMission* mission = myscenecontroller.get()) {
    auto& active = mission->grenadesActivas();
    // Activation can be called more than once, so the list is searched first to keep a single
    // entry per grenade.
    if (std::find(active.begin(), active.end(), engine::Ref<GrenadeController>(this)) ==
        active.end())
      active.emplace_back(this);
  }
  inScene = true;
  isActive = true;
}

// isActive is left untouched, so Update keeps returning early for a grenade that was not armed
// before. The mission is the one found in Awake; it is not looked up again as in Activation.
void GrenadeController::ActivationButDontExplode() {
  if (Explosion* e = ControlledExplosion()) e->OnActive();
  if (IMission* mission = myscenecontroller.get()) {
    auto& active = mission->grenadesActivas();
    if (std::find(active.begin(), active.end(), engine::Ref<GrenadeController>(this)) ==
        active.end())
      active.emplace_back(this);
  }
  inScene = true;
}

// The position is stored together with the carrier because Update adds only the carrier's movement
// since this moment. Null ends the following, and the old position is then not read.
void GrenadeController::AssignObjectPadre(engine::Transform* newparent) {
  objetoPadre = newparent;
  if (newparent) initialPosPadre = newparent->position();
}

void GrenadeController::SetCarrier(engine::Transform* newparent) {
  AssignObjectPadre(newparent);
  if (newparent) transform()->SetParent(newparent, true);
}

// Without a mission or player the result is the grenade's own position. The callers evaluate it
// once when the throw starts, so the target does not follow a player who moves afterwards.
Vector3 GrenadeController::PlayerPoint() const {
  const IMission* mission = myscenecontroller.get();
  const PlayerControl* player = mission ? mission->myplayercontrol() : nullptr;
  if (!player) return transform()->position();
  const engine::Transform* t = player->tr ? player->tr.get() : player->transform();
  return t->position() + t->forward() * offset_targetposZ + t->right() * offset_targetposX;
}

void GrenadeController::Launching() {
  isActive = true;
  StartRoutine(&GrenadeController::LaunchingAction, PlayerPoint());
}

void GrenadeController::Launching(engine::Transform* newparent) {
  SetCarrier(newparent);
  StartRoutine(&GrenadeController::LaunchingAction, PlayerPoint());
}

void GrenadeController::Launching(engine::Transform* newparent, Vector3 target) {
  isActive = true;
  SetCarrier(newparent);
  StartRoutine(&GrenadeController::LaunchingAction, target);
}

void GrenadeController::Launching(Vector3 target) {
  isActive = true;
  StartRoutine(&GrenadeController::LaunchingAction, target);
}

// Prepares the throw and only then sets isLaunching, which lets Update move the grenade. While the
// prediction is being shown, actionlauch turns a second throw away. The target is taken by value
// because the routine can outlive the call that started it.
engine::Routine<> GrenadeController::LaunchingAction(Vector3 target) {
  if (actionlauch) co_return;
  actionlauch = true;
  // Already flying: this grenade refuses every later throw.
  if (isLaunching) co_return;
  // The spin is drawn before the trajectory is shown because DibujaTrayectoria turns each dot by
  // it.
  RotationGrenade = Vector3(Between(RotationVariationsMin.x, RotationVariationsMax.x),
                            Between(RotationVariationsMin.y, RotationVariationsMax.y),
                            Between(RotationVariationsMin.z, RotationVariationsMax.z));
  CalculoTrayectoria(target);
  if (DrawTrajectory) {
    DibujaTrayectoria();
    co_await engine::WaitSeconds(0.2f);
    HideTrayectoria();
  }
  counterDown = 0;
  isLaunching = true;
  actionlauch = false;
  if (IMission* mission = myscenecontroller.get())
    if (InGameHUD* hud = mission->Hud())
      if (alarmsignuiController* signs = hud->GrenadesSign_Controller.get()) signs->newAlarm(this);
  // Skipped when Awake has already created the marker, so the grenade does not get two.
  if (!istargetting && HasTargetMark)
    if (TargettingScreen* screen = TargettingScreen::_instance) {
      screen->CreateTargetting(gameObject());
      istargetting = true;
    }
}

// Makes no prediction of its own: UpdateTargetandShow must have filled trajectory_points and
// TimeParabole before. A null parent keeps the carrier assigned earlier, and isActive is not set
// here.
void GrenadeController::LaunchingFromPlayer(engine::Transform* newparent, Vector3) {
  if (actionlauch) return;
  if (newparent) AssignObjectPadre(newparent);
  RotationGrenade = Vector3(Between(RotationVariationsMin.x, RotationVariationsMax.x),
                            Between(RotationVariationsMin.y, RotationVariationsMax.y),
                            Between(RotationVariationsMin.z, RotationVariationsMax.z));
  counterDown = 0;
  isLaunching = true;
}

void GrenadeController::UpdateTargetandShow(Vector3 target, float _alturaParabola,
                                            float _tiempoToExplode) {
  CalculoTrayectoriaPlayer(target, _alturaParabola, _tiempoToExplode);
  DibujaTrayectoria();
}

// Clears the old points before the mission check, so without a mission the list stays empty
// instead of keeping an earlier throw. The random error is part of TargetPosition, so the shown
// prediction and the flight share the same miss.
void GrenadeController::Core(Vector3 target) {
  trajectory_points.clear();
  if (!myscenecontroller) return;
  const Vector3 error(Between(-TargetErrorRange.x, TargetErrorRange.x),
                      Between(-TargetErrorRange.y, TargetErrorRange.y),
                      Between(-TargetErrorRange.z, TargetErrorRange.z));
  TargetPosition = target + error;
  const Flight flight = PredictFlight(transform()->position(), TargetPosition, alturaParabola,
                                      ColliderHit, LimitMaxRebotes, trajectory_points);
  initialPosition = flight.lastArcStart;
  lastSpeed_ = flight.speed;
}

void GrenadeController::CalculoTrayectoria(Vector3 target) {
  alturaParabola =
      (alturaParabola + offset_alturaParabola) * Between(heightVariationMin, heightVariationMax);
  Core(target);
  if (myscenecontroller) engine::Debug::Log("Bombona DistanceToTarget: " + Num(lastSpeed_));
  // With both multipliers at 1, 40 points give 3.2 s of flight, although they stand for 2 s of
  // simulated time; the player's 0.06 gives 2.4 s for the same list.
  TimeParabole = 0.08f * static_cast<float>(trajectory_points.size()) *
                 MissionTempData::EnemiesGrenadesSlowTimeMultiplier *
                 TeamFactor::TeamFactorGrenadeReaction;
  // The test keeps the fuse as it is at factor 1, where the 1.5 would otherwise lengthen it. A
  // factor of 0.5 leaves 75% of the fuse.
  if (TeamFactor::TeamFactorGrenadeReaction != 1)
    tiempoToExplode *= TeamFactor::TeamFactorGrenadeReaction * 1.5f;
}

void GrenadeController::CalculoTrayectoriaPlayer(Vector3 target, float _alturaParabola,
                                                 float _tiempoToExplode) {
  alturaParabola = _alturaParabola;
  Core(target);
  counterDown = 0;
  tiempoToExplode = _tiempoToExplode;
  TimeParabole = 0.06f * static_cast<float>(trajectory_points.size());
}

// Reuses the dots it already has and copies the light only for points beyond them. All dots are
// switched off first, so when 30 dots meet 20 points the last 10 stay hidden.
void GrenadeController::DibujaTrayectoria() {
  if (trajectory_points.empty()) return;
  for (const auto& dot : trayectorypoinsrenderers)
    if (engine::Renderer* r = dot.get()) r->gameObject()->SetActive(false);
  engine::Renderer* light = grenadeAdd_renderer.get();
  engine::Transform* carrier = objetoPadre.get();
  for (size_t i = 0; i < trajectory_points.size(); ++i) {
    if (i < trayectorypoinsrenderers.size()) {
      if (engine::Renderer* r = trayectorypoinsrenderers[i].get()) {
        r->gameObject()->SetActive(true);
        r->transform()->setPosition(trajectory_points[i]);
      }
      continue;
    }
    if (!light) return;
    const float fi = static_cast<float>(i);
    // The i-th dot is turned by i times the spin, so the row shows the grenade tumbling.
    engine::GameObject* copy = engine::Instantiate(light->gameObject(), trajectory_points[i],
                                                   engine::Quaternion::Euler(RotationGrenade * fi));
    auto* r = copy->GetComponent<engine::Renderer>();
    // The light blinks, so the copy may have been taken while its renderer was off.
    if (r) r->setEnabled(true);
    // Stored even when null, so that the index of a dot keeps matching the index of its point.
    trayectorypoinsrenderers.emplace_back(r);
    if (carrier) copy->transform()->SetParent(carrier, true);
  }
}

void GrenadeController::HideTrayectoria() {
  if (trajectory_points.empty() || trayectorypoinsrenderers.empty()) return;
  for (const auto& dot : trayectorypoinsrenderers)
    if (engine::Renderer* r = dot.get()) engine::Destroy(r->gameObject());
}

// Order matters: pause first, then the armed check, then flight, then blinking and fuse. The fuse
// keeps counting during flight, so a grenade can explode in the air.
void GrenadeController::Update() {
  IMission* mission = myscenecontroller.get();
  if (mission && mission->isPaused()) {
    isPaused = true;
    return;
  }
  isPaused = false;
  if (isExplotada || !isActive) return;
  const float dt = engine::Time::deltaTime();
  engine::Transform* self = tr ? tr.get() : transform();
  if (isLaunching) {
    counterParabola += dt;
    // An empty list gives a flight time of 0; the quotient is then not below 1, so the grenade
    // counts as landed and Curver is not asked for a point of an empty list.
    const float t = counterParabola / TimeParabole;
    if (t < 1) {
      Vector3 at = Curver::GetPointAt(trajectory_points, t);
      if (const engine::Transform* carrier = objetoPadre.get())
        at += carrier->position() - initialPosPadre;
      self->setPosition(at);
      self->Rotate(RotationGrenade, engine::Space::Self);
    } else {
      isLaunching = false;
      if (HasTargetMark && istargetting)
        if (TargettingScreen* screen = TargettingScreen::_instance)
          screen->DestroyTargetting(gameObject());
      if (explodeOnFirstHit) {
        // Cancelling first leaves at most one explosion scheduled.
        CancelInvoke("ExplosionNow");
        Invoke("ExplosionNow", 0.02f);
      }
    }
  }
  counterDown += dt;
  _frecuencia -= dt;
  if (_frecuencia < 0) {
    _frecuencia = frecuenciaParpadeo;
    if (engine::Renderer* light = grenadeAdd_renderer.get()) light->setEnabled(!light->enabled());
  }
  const float r = counterDown / tiempoToExplode;
  if (r >= 1) {
    boom(false);
    return;
  }
  // Takes effect at the next toggle, since the running countdown was loaded with the previous
  // interval.
  frecuenciaParpadeo = BlinkInterval(r);
}

// The player's mark is set before the delay, so ExplodedByPlayer already answers for a grenade
// that is still waiting. If the fuse ends first, boom(false) replaces the mark and stops the
// waiting routine.
void GrenadeController::Explode(float delay, bool explotadaporplayer) {
  if (isExplotada) {
    boom(explotadaporplayer);  // only takes the marker away
    return;
  }
  explodedByPlayer_ = explotadaporplayer;
  if (delay <= 0) {
    boom(explotadaporplayer);
    return;
  }
  StartRoutine(&GrenadeController::ExplodeAfter, delay, explotadaporplayer);
}

engine::Routine<> GrenadeController::ExplodeAfter(float delay, bool explotadaporplayer) {
  co_await engine::WaitSeconds(delay);
  boom(explotadaporplayer);
}

void GrenadeController::ExplosionNow() {
  boom(false);
}

// Clearing istargetting makes a second call harmless, and it is cleared even when the screen no
// longer exists.
void GrenadeController::RemoveMarker() {
  if (!HasTargetMark || !istargetting) return;
  if (TargettingScreen* screen = TargettingScreen::_instance)
    screen->DestroyTargetting(gameObject());
  istargetting = false;
}

// The marker goes before the guard, so a late call on an exploded grenade still removes it.
// isExplotada is set before the explosion and the callback run, so a call back into boom from
// either returns at the guard.
void GrenadeController::boom(bool explotadaporplayer) {
  RemoveMarker();
  if (isExplotada) return;
  HideTrayectoria();
  DrawTrajectory = false;
  isExplotada = true;
  isActive = false;
  explodedByPlayer_ = explotadaporplayer;
  CancelInvoke("ExplosionNow");
  // Must come before the blast is started below, which is itself a routine of this behaviour and
  // would be stopped with the others.
  StopAllRoutines();
  const Vector3 at = (tr ? tr.get() : transform())->position();
  if (Explosion* e = ControlledExplosion()) {
    e->OnExplode(at, explotadaporplayer);
  } else if (gameObject()->activeInHierarchy()) {
    StartRoutine(&GrenadeController::grenadeExplosionLogic, at, explotadaporplayer);
  }
  if (OnExplode_Callback) OnExplode_Callback();
}

// Fills a GrenadeBlast from the grenade's fields and awaits it, so the blast runs inside this
// behaviour's routine. The position was captured in boom and does not follow later movement.
engine::Routine<> GrenadeController::grenadeExplosionLogic(Vector3 position,
                                                           bool explodedByPlayer) {
  GrenadeBlast blast;
  blast.mission = myscenecontroller;
  blast.position = position;
  blast.explodedByPlayer = explodedByPlayer;
  blast.controller = this;
  blast.source = gameObject();
  blast.deactivate = gameObject();
  blast.radius = radioExpansion;
  blast.damage = DamageExplosion;
  blast.layers = LayerHit;
  // The wave's size and time are fixed here and do not grow with radioExpansion.
  blast.waveRadius = 1.8f;
  blast.waveTime = 1;
  blast.effect = preloadExplosionPrefab;
  blast.sceneStateAndLog = false;
  co_await GrenadeBlast::Run(std::move(blast));
}

// Update and boom schedule and cancel ExplosionNow by this same string, so renaming it means
// changing all of these places; the compiler does not catch a mismatch.
void GrenadeController::describe(engine::TypeBuilder<GrenadeController>& t) {
  using G = GrenadeController;
  t.field("DamageExplosion", &G::DamageExplosion)
      .field("radioExpansion", &G::radioExpansion)
      .field("HasTargetMark", &G::HasTargetMark)
      .field("ACtivateTargetMarkOnStart", &G::ACtivateTargetMarkOnStart)
      .field("tiempoToExplode", &G::tiempoToExplode)
      .field("LayerHit", &G::LayerHit)
      .field("ColliderHit", &G::ColliderHit)
      .field("DrawTrajectory", &G::DrawTrajectory)
      .field("grenadeAdd_renderer", &G::grenadeAdd_renderer)
      .field("preloadExplosionPrefab", &G::preloadExplosionPrefab)
      .field("frecuenciaParpadeo", &G::frecuenciaParpadeo)
      .field("TimeParabole", &G::TimeParabole)
      .field("alturaParabola", &G::alturaParabola)
      .field("offset_alturaParabola", &G::offset_alturaParabola)
      .field("offset_targetposZ", &G::offset_targetposZ)
      .field("offset_targetposX", &G::offset_targetposX)
      .field("heightVariationMin", &G::heightVariationMin)
      .field("heightVariationMax", &G::heightVariationMax)
      .field("RotationVariationsMin", &G::RotationVariationsMin)
      .field("RotationVariationsMax", &G::RotationVariationsMax)
      .field("TargetErrorRange", &G::TargetErrorRange)
      .field("LimitMaxRebotes", &G::LimitMaxRebotes)
      .field("explodeOnFirstHit", &G::explodeOnFirstHit)
      .method("Activation", &G::Activation)
      .method("ActivationButDontExplode", &G::ActivationButDontExplode)
      .method("ExplosionNow", &G::ExplosionNow)
      .method("DibujaTrayectoria", &G::DibujaTrayectoria)
      .method("HideTrayectoria", &G::HideTrayectoria);
}
ENGINE_TYPE(GrenadeController);
