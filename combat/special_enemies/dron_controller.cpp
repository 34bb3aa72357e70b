// The drone's set-up, activation, flight along its path, hover, search pauses, reposition cycle,
// detection and the alert relay.

#include "combat/special_enemies/dron_controller.h"

#include <array>
#include <cmath>

#include "combat/player/player_control.h"
#include "combat/special_enemies/canvas_enemy.h"
#include "core/bezier.h"
#include "core/ease_function.h"
#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/math/mathf.h"
#include "engine/math/random.h"
#include "engine/particles/particle_system.h"
#include "engine/registry/type_builder.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "missions/runtime/mission.h"
#include "ui/targetting_screen.h"

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

namespace {
using Estado = IMission::EstadosEscena;

// A template already assigned is kept; the path is loaded only when the pointer is empty.
std::shared_ptr<engine::Template> LoadIfEmpty(std::shared_ptr<engine::Template> t,
                                              const char* path) {
  return t ? t : engine::Resources::Load<engine::Template>(path);
}

// A rotor turns a whole number of degrees from kRotorTurnMin up to (not including) kRotorTurnEnd
// each frame, drawn at random; the cannons 40 degrees while firing. Each of those turns is worked
// out once (the same quaternion Transform::Rotate would make) instead of at every frame.
constexpr int kRotorTurnMin = -95, kRotorTurnEnd = -79;
constexpr float kCannonTurn = 40;

// Degrees index the table from its lower end: -95 is entry 0 and -80 is entry 15, the last of 16.
// A value outside that range would read past the array, so the range drawn in Update and the table
// size must come from the same two constants.
const Quaternion& RotorTurn(int degrees) {
  static const auto turns = [] {
    std::array<Quaternion, kRotorTurnEnd - kRotorTurnMin> t;
    for (int i = 0; i < static_cast<int>(t.size()); ++i)
      t[static_cast<size_t>(i)] =
          Quaternion::AngleAxis(static_cast<float>(kRotorTurnMin + i), Vector3::up());
    return t;
  }();
  return turns[static_cast<size_t>(degrees - kRotorTurnMin)];
}

const Quaternion& CannonTurn() {
  static const Quaternion turn = Quaternion::AngleAxis(kCannonTurn, Vector3::forward());
  return turn;
}
}  // namespace

dronController::dronController() {
  damage_global = 100;
  damageToApply = 30;
}

void dronController::Start() {
  tr_ = transform();
  if (engine::GameObject* haze = humo_distort.get())
    humo_distort_system_ = haze->GetComponent<engine::ParticleSystem>();
}

// --- activation and set-up ---

engine::Routine<> dronController::Activar(float timeToActivate) {
  // The first guard ends the routine before any wait. activating_ covers the delay, while isActivo
  // is still false, so two calls in a row cannot set the drone up twice.
  if (activating_ || isActivo || isDamaged) co_return;
  activating_ = true;
  co_await engine::WaitSeconds(timeToActivate + retardoStart);
  // Detached with its world pose kept, the drone has local coordinates equal to world ones. The
  // flight code relies on this: it mixes world positions of path points with setLocalPosition and
  // localPosition.
  transform()->SetParent(nullptr, true);
  Starting();
  // This must follow Starting, which clears the flag. Until it is set, Update and CheckPlayer
  // return at once.
  isActivo = true;
  if (auto* player = engine::FindObjectOfType<PlayerControl>()) myplayercontroller = player;
  objetivoPlayer = AttackTarget(myplayercontroller.get());
  InvokeRepeating("CheckPlayer", 0.1f, 0.5f);
  // A drone that wakes after the alarm first flies its path at double pace and holds its fire;
  // FlyPath clears this flag when the path ends.
  isPlayerDetectedOnActivate = MissionDetected();
}

// Prepares everything the frame step reads: references, assets, the first curve, the starting pose
// and the search timer. It leaves the drone inactive, and Activar switches it on afterwards.
void dronController::Starting() {
  isActivo = false;
  tr_ = transform();
  if (!myscenecontroller) myscenecontroller = IMission::Current();
  BulletPrefab = LoadIfEmpty(BulletPrefab, kBulletLine);
  SplatterExplosionPrefab = LoadIfEmpty(SplatterExplosionPrefab, kSplatter);
  preloadExplosion = LoadIfEmpty(preloadExplosion, kExplosion);
  if (!myaudiosource_) myaudiosource_ = gameObject()->GetComponent<engine::AudioSource>();
  if (LoadAudioClipsFromResources) {
    averiadoAudioClip = engine::Resources::Load<engine::AudioClip>(kCrashClip);
    fireAudioClip = engine::Resources::Load<engine::AudioClip>(kFireLoopClip);
    flyingAudioClip = engine::Resources::Load<engine::AudioClip>(kEngineClip);
  }

  const std::vector<Transform*> points = Points(InitialPath);
  if (points.empty())
    engine::Debug::LogWarning("NO HAY PUNTOS PARA VOLAR" + gameObject()->name());
  else
    actualtarget = points.front();

  if (points.size() >= 2) {
    // With six points and an approach of 3, the first curve is open and ends at point 3; FlyPath
    // later drops points 0 to 2 and builds the loop from the rest. With 0 the curve runs to point
    // 5 at once and isloopingway decides whether it closes. Negative values count as 0.
    const size_t approach = static_cast<size_t>(std::max(isloopingwayfirstPath, 0));
    // An approach ending past the path is refused by the mission build; a template's own
    // path is held to its last point.
    if (approach != 0)
      BuildCurve(std::min(approach, points.size() - 1), false);
    else
      BuildCurve(points.size() - 1, isloopingway);
  }

  // The drone jumps to its first point, and the position is read back as local because Update
  // writes local positions. Without a point it stays where it stands.
  if (Transform* first = actualtarget.get()) {
    tr_->setPosition(first->position());
    actualTarget = tr_->localPosition();
    if (waypoints_bezier.size() >= 2)
      if (const Vector3 d = waypoints_bezier[0] - waypoints_bezier[1]; d.sqrMagnitude() > 0)
        tr_->setRotation(Quaternion::LookRotation(d));
  } else {
    actualTarget = tr_->localPosition();
  }
  // Equal start values keep the first frame from seeing a false movement and turning the drone
  // towards it.
  finalTarget = lastPosition = actualTarget;
  targetRotation = tr_->localRotation();

  Invoke("Searching", 7);
  SetShown(spawnFire_canonLeft1, false);
  SetShown(spawnFire_canonRight1, false);
  // The health at waking becomes the full value that GetInitialHealth reports from then on, so
  // changes to damage_global before this line count as part of it.
  initial_damage_global = damage_global;
  if (hasTargetMark)
    if (TargettingScreen* marks = TargettingScreen::_instance)
      marks->CreateTargetting(gameObject());
}

// Fewer than two points, or an end outside the list, leaves no curve and ends path flight, so
// Update falls through to Reposition.
void dronController::BuildCurve(size_t end, bool loop) {
  const std::vector<Transform*> points = Points(InitialPath);
  if (points.size() < 2 || end >= points.size()) {
    waypoints_bezier.clear();
    normalizedtime.clear();
    isFlyingLoop = false;
    return;
  }
  waypoints_bezier = Bezier::GetBezierCurve(points.front(), points, points[end], loop);
  normalizedtime = Bezier::CalculateNormalizedTimes(waypoints_bezier, distanceBezier);
  isFlyingLoop = true;
  // A curve 40 units long at Speed 4 takes 10 seconds. A zero speed or length gives 1 second,
  // which keeps the division in FlyPath defined.
  totaltime = Speed > 0 && distanceBezier > 0 ? distanceBezier / Speed : 1;
}

// --- the frame step ---

void dronController::Update() {
  if (isDamaged || !isActivo || !tr_) return;
  if (IMission* sc = myscenecontroller.get()) {
    if (sc->estadoescena() == Estado::finalmision || sc->estadoescena() == Estado::prefinal) return;
    const engine::Ref<engine::ParticleSystem>* smokes[] = {&humo_canonLeft1, &humo_canonRight1,
                                                           &humo_distort_system_};
    // Only smoke that is playing gets paused, and only paused smoke is resumed, so effects that
    // were stopped before the pause stay stopped. The isPaused flag makes the resume run once.
    if (sc->isPaused()) {
      isPaused = true;
      for (const auto* s : smokes)
        if (engine::ParticleSystem* p = s->get(); p && p->isPlaying()) p->Pause();
      return;
    }
    if (isPaused) {
      isPaused = false;
      for (const auto* s : smokes)
        if (engine::ParticleSystem* p = s->get(); p && p->isPaused()) p->Play();
    }
  }
  const float dt = engine::Time::deltaTime();

  if (isFlyingLoop)
    FlyPath(dt);
  else
    Reposition(dt);

  // One noise value drives all three axes; with the default weights the bob is almost wholly
  // vertical. The offset is added only to the written position, never to actualTarget, so it
  // cannot build up from frame to frame.
  floatingOffsetPosition =
      Vector3::Scale(FlyingNoiseWeights,
                     Vector3(1, 1, 1) * engine::Mathf::PerlinNoise(0.5f, engine::Time::time()));
  tr_->setLocalPosition(actualTarget + floatingOffsetPosition);

  if (isPlayerDetected && !isMovingToAnotherPosition && !isPlayerDetectedOnActivate) {
    // Starting at time 10, the first shot is due at 11, the burst ends at 13 and the next schedule
    // cannot be set before 14, and then only when isFiring is false.
    if (!isFiring && timeNextRafaga <= engine::Time::time()) {
      const float now = engine::Time::time();
      timeNextFire = now + 1;
      timeEndRafaga = now + 3;
      timeNextRafaga = now + 4;
    }
    Firing();
    for (Transform* c : {canonLeft.get(), canonRight.get()})
      if (c) c->setLocalRotation(c->localRotation() * CannonTurn());
    // The turn closes a share of the remaining angle: at a frame of 0.02 seconds that is 5
    // percent. The length test keeps a zero vector, which has no direction, out of LookRotation.
    if (const Transform* target = objetivoPlayer.get())
      if (const Vector3 d = target->position() - tr_->position(); d.sqrMagnitude() > 0)
        targetRotation = Quaternion::Lerp(targetRotation, Quaternion::LookRotation(d), 2.5f * dt);
  }

  // This overwrites the rotation each frame, so code that turns the drone must store its result in
  // targetRotation or the turn is lost.
  tr_->setLocalRotation(targetRotation);

  // A visible muzzle flash outranks the engine sound, and a drone that merely hovers in place is
  // silent.
  const bool muzzleShown = (spawnFire_canonLeft1 && spawnFire_canonLeft1->activeSelf()) ||
                           (spawnFire_canonRight1 && spawnFire_canonRight1->activeSelf());
  if (muzzleShown)
    AudioStartFiring();
  else if (isFlyingLoop || isMovingToAnotherPosition)
    AudioStartFlying();
  else
    AudioStop();

  for (const auto& r : rotors)
    if (Transform* rotor = r.get())
      rotor->setLocalRotation(rotor->localRotation() *
                              RotorTurn(engine::Random::Range(kRotorTurnMin, kRotorTurnEnd)));
}

// Advances the path clock, samples the curve and lets actualTarget trail the sample, which rounds
// off the motion. At the end of the curve it decides whether to fly another lap, switch from
// approach to loop, or leave path flight.
void dronController::FlyPath(float dt) {
  // Once the player is found in mid-flight the clock stands still, unless the drone woke into the
  // alarm. A search slows it to a hundredth, so a 2 second search moves the path on by only 0.02
  // seconds.
  if (isPlayerDetected)
    actualtime += isPlayerDetectedOnActivate ? 2 * dt : 0;
  else
    actualtime += isSearching ? 0.01f * dt : dt;
  const float u = totaltime > 0 ? actualtime / totaltime : 1;
  lastPosition = finalTarget;
  finalTarget = Bezier::GetPositionInternal(waypoints_bezier, normalizedtime, u);
  actualTarget = Vector3::Lerp(actualTarget, finalTarget, 2 * dt);
  // The heading is left alone for the first 7 percent of the curve, 0.7 seconds of a 10 second
  // lap, and whenever the sample did not move, since a zero step has no direction.
  if (u > 0.07f && finalTarget != lastPosition)
    targetRotation = Quaternion::Lerp(
        tr_->localRotation(), Quaternion::LookRotation(finalTarget - lastPosition), 2.5f * dt);
  if (u < 1) return;

  // A drone that knows the player flies no further lap. Clearing the two flags below lets it open
  // fire and lets ChangeMovingToAnotherPosition start a real move.
  if (isPlayerDetected) isloopingway = false;
  isPlayerDetectedOnActivate = false;
  isMovingToAnotherPosition = false;
  actualtime = 0;
  ++counterloopingWays;
  // Runs after the first lap only. Dropping the approach points makes the point where the approach
  // ended the first of the loop, so the new curve starts where the old one stopped. Zeroing the
  // index also lets Searching begin.
  if (counterloopingWays == 1 && isloopingwayfirstPath != 0) {
    const size_t drop =
        std::min(static_cast<size_t>(std::max(isloopingwayfirstPath, 0)), InitialPath.size());
    InitialPath.erase(InitialPath.begin(), InitialPath.begin() + static_cast<ptrdiff_t>(drop));
    isloopingwayfirstPath = 0;
    const size_t left = Points(InitialPath).size();
    if (left >= 2) BuildCurve(left - 1, true);
  }
  // This comes after the rebuild, so without isloopingway even a freshly built loop is discarded
  // and the drone hovers from the next frame.
  if (!isloopingway) {
    waypoints_bezier.clear();
    normalizedtime.clear();
    isFlyingLoop = false;
  }
}

void dronController::TurnTowards(const Vector3& point, float dt) {
  const Vector3 d = point - tr_->position();
  if (d.sqrMagnitude() <= 0) return;
  tr_->setLocalRotation(
      Quaternion::Lerp(tr_->localRotation(), Quaternion::LookRotation(d), 2.5f * dt));
  // Stored back because Update ends by writing targetRotation over the current rotation.
  targetRotation = tr_->localRotation();
}

// Runs while no curve is flown: looks around during a search and carries out the move set up by
// ChangeMovingToAnotherPosition.
void dronController::Reposition(float dt) {
  if (isSearching) TurnTowards(searchTarget, dt);
  if (!isMovingToAnotherPosition) return;
  counterTimeInterPositions += dt;
  // The factor 0.25 stretches the easing over 4 seconds. This curve swings below 0 and above 1, so
  // the position uses a clamped value, and the move ends as soon as the curve first reaches 1,
  // which is before the 4 seconds are up.
  const float v = EaseFunction::EaseValue(EaseFunction::tipoEase::easeInOutBack,
                                          counterTimeInterPositions * 0.25f);
  actualTarget = Vector3::Lerp(initialRandomPosition, finalTarget, std::clamp(v, 0.0f, 1.0f));
  if (v >= 1) isMovingToAnotherPosition = false;
  // The drone faces its destination for most of the move and turns to the player once the eased
  // value passes 0.8.
  if (v <= 0.8f)
    TurnTowards(finalTarget, dt);
  else if (const Transform* target = objetivoPlayer.get())
    TurnTowards(target->position(), dt);
}

// --- searching, detection and repositioning ---

void dronController::Searching() {
  if (isPlayerDetected) return;
  if (isloopingwayfirstPath != 0) {
    Invoke("Searching", 4);
    return;
  }
  isSearching = true;
  const Transform* t = transform();
  // The point lies 3.5 to 5 units ahead and up to 3 to either side. Only Reposition turns towards
  // it; on a curve the search merely slows the clock.
  searchTarget = t->localPosition() + t->forward() * engine::Random::Range(3.5f, 5.0f) +
                 t->right() * engine::Random::Range(-3.0f, 3.0f);
  Invoke("EndSearching", 2);
}

void dronController::EndSearching() {
  isSearching = false;
  Invoke("Searching", 4);
}

// Polled every half second. Detection is latched: once isPlayerDetected is set, here or by another
// enemy's warning, a later negative answer from the mission does not clear it here.
void dronController::CheckPlayer() {
  if (!isActivo || isDamaged) return;
  if (MissionDetected())
    isPlayerDetected = true;
  else if (!isPlayerDetected)
    return;
  // ChangeMovingToAnotherPosition schedules itself again, so starting it at every poll would pile
  // up parallel chains.
  if (checkStarted_) return;
  checkStarted_ = true;
  activeMovingToAnotherPosition = true;
  ChangeMovingToAnotherPosition();
}

int dronController::NextRandomPositionIndex(int count) {
  if (lastrandoposid != 0 || count <= 1) return 0;
  // The early return guarantees at least two positions here, so redrawing until the index is not 0
  // can end.
  int id = 0;
  while (id == 0) id = engine::Random::Range(0, count);
  return id;
}

void dronController::ChangeMovingToAnotherPosition() {
  const std::vector<Transform*> points = Points(RandomDetectedPositions);
  // With no positions the cycle ends here, as nothing schedules the next call.
  if (points.empty()) return;
  if (isPlayerDetected && !isMovingToAnotherPosition) {
    isMovingToAnotherPosition = true;
    // A drone woken into the alarm stays on its curve. FlyPath then replaces the finalTarget set
    // below, and the moving flag holds off further moves until the curve ends.
    if (!isPlayerDetectedOnActivate) isFlyingLoop = false;
    lastrandoposid = NextRandomPositionIndex(static_cast<int>(points.size()));
    finalTarget = points[static_cast<size_t>(lastrandoposid)]->position();
    counterTimeInterPositions = 0;
    // The move starts from the position without the bob, so the noise offset is not counted twice.
    initialRandomPosition = actualTarget;
  }
  Invoke("ChangeMovingToAnotherPosition", engine::Random::Range(5.0f, 7.0f));
}

// --- the alarm ---

void dronController::checkAvisoPlayerDetectedOtherEnemy(Vector3 posOtherEnemy, float tiempoaviso) {
  // The step2 method is passed by name and must match its entry in describe.
  if (!isActivo || !isActivoToShooting || isDamaged) return;
  JoinAlarm(posOtherEnemy, radioAlertaOtherEnemies, tiempoaviso,
            "checkAvisoPlayerDetectedOtherEnemy_step2", RelayTrace::DistanceWarning);
}

// Sets only the flag; the next CheckPlayer poll sees it and starts the reposition cycle.
void dronController::checkAvisoPlayerDetectedOtherEnemy_step2() {
  engine::Debug::Log("checkAvisoPlayerDetectedOtherEnemy_step2:" + gameObject()->name());
  if (!isDamaged) isPlayerDetected = true;
}

// Tells the mission alone; the drone's own flag is left for CheckPlayer to set.
void dronController::ActivarAlerta() {
  if (!isActivo || isDamaged) return;
  if (IMission* sc = myscenecontroller.get()) sc->PlayerDetected();
}

void dronController::describe(engine::TypeBuilder<dronController>& t) {
  using D = dronController;
  // The method names below are the strings that Invoke and InvokeRepeating use, so renaming one
  // means changing both places.
  t.base<SpecialEnemy>();
  t.field("hasTargetMark", &D::hasTargetMark)
      .field("isloopingway", &D::isloopingway)
      .field("isloopingwayfirstPath", &D::isloopingwayfirstPath)
      .field("Speed", &D::Speed)
      .field("radioAlertaOtherEnemies", &D::radioAlertaOtherEnemies)
      .field("RandomDetectedPositions", &D::RandomDetectedPositions)
      .field("mycanvasEnemy", &D::mycanvasEnemy)
      .field("canonLeft", &D::canonLeft)
      .field("canonRight", &D::canonRight)
      .field("rotors", &D::rotors)
      .field("spawnFire_canonLeft1", &D::spawnFire_canonLeft1)
      .field("spawnFire_canonRight1", &D::spawnFire_canonRight1)
      .field("humo_canonLeft1", &D::humo_canonLeft1)
      .field("humo_canonRight1", &D::humo_canonRight1)
      .field("humo_distort", &D::humo_distort)
      .field("ParticlesDamaged", &D::ParticlesDamaged)
      .field("LoadAudioClipsFromResources", &D::LoadAudioClipsFromResources)
      .field("FlyingNoiseWeights", &D::FlyingNoiseWeights)
      .field("LayerHit", &D::LayerHit)
      .field("DamageExplosion", &D::DamageExplosion)
      .field("radioExpansion", &D::radioExpansion)
      .method("CheckPlayer", &D::CheckPlayer)
      .method("ChangeMovingToAnotherPosition", &D::ChangeMovingToAnotherPosition)
      .method("Searching", &D::Searching)
      .method("EndSearching", &D::EndSearching)
      .method("ActivarAlerta", &D::ActivarAlerta)
      .method("checkAvisoPlayerDetectedOtherEnemy_step2",
              &D::checkAvisoPlayerDetectedOtherEnemy_step2)
      .method("Firing", &D::Firing)
      .method("hideFiring", &D::hideFiring);
}
ENGINE_TYPE(dronController);
