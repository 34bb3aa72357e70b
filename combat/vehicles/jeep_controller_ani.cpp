// The enemy vehicle's data, path, activation and clock; the body's motion is in jeep_body.cpp and
// the destruction in jeep_destruction.cpp.
#include "combat/vehicles/jeep_controller_ani.h"

#include <cmath>

#include "combat/effects/destruction_simple.h"
#include "combat/enemies/enemy_controller.h"
#include "combat/player/player_control.h"
#include "combat/vehicles/jeep_pos_data.h"
#include "combat/vehicles/vehicle_player_path_system.h"
#include "core/bezier.h"
#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/math/mathf.h"
#include "engine/particles/particle_system.h"
#include "engine/registry/type_builder.h"
#include "engine/resources/resources.h"
#include "missions/runtime/mission.h"
#include "platform/water/water_surface.h"
#include "ui/targetting_screen.h"

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

namespace {
constexpr const char* kPathsRoot = "JeepPaths/";
// ActivarStep2 looks for the path point nearest the player at s / 50 for s from 1 to 49, so
// neither end of the path is a candidate.
constexpr int kClosestSamples = 50;
// Seconds on the vehicle's own clock: the heading is aimed at the point this far ahead, and an
// open path counts as ending once this point passes 1.
constexpr float kLookAhead = 0.5f;
// Must equal the starting value of tiempoInerciaFrenada, because Update takes the difference of
// the two as the time already spent braking.
constexpr float kBrakingTime = 1.5f;
constexpr float kBounceSeconds = 2;

// An empty reference counts as dead, so a rider whose object is gone cannot keep the vehicle
// alive.
bool Dead(const engine::Ref<EnemyController>& r) {
  const EnemyController* e = r.get();
  return !e || e->isDead;
}
}  // namespace

// P1 and P2 are the end points, while P3 and P4 act as the tangents there. At t = 0 the weights
// are 1, 0, 0, 0 and at t = 1 they are 0, 1, 0, 0; at t = 0.5 they are 0.5, 0.5, 0.125 and -0.125.
Vector3 JeepControllerAni::InterpolatePosition(float t, const Vector3& P1, const Vector3& P2,
                                               const Vector3& P3, const Vector3& P4) {
  const float t2 = t * t, t3 = t2 * t;
  return P1 * (2 * t3 - 3 * t2 + 1) + P2 * (3 * t2 - 2 * t3) + P3 * (t3 - 2 * t2 + t) +
         P4 * (t3 - t2);
}

// Scaling both values keeps the ratio of current to full health. Calls add up: two calls with 2
// leave a part with four times its health.
void JeepControllerAni::UpdateInitialDamage(float MultiplierTargetDamage) {
  for (const auto& ref : mydestructionContainers) {
    if (DestructionSimple* part = ref.get()) {
      part->initialDamage *= MultiplierTargetDamage;
      part->actualDamage *= MultiplierTargetDamage;
    }
  }
}

Vector3 JeepControllerAni::CurvePoint(float t) const {
  return Bezier::GetPositionInternal(waypoints_bezier, normalizedtime, t);
}

bool JeepControllerAni::ReadPath() {
  // Cleared first and set again only at the very end, so every early return leaves the path
  // unridable. Activar, ActivarStep2 and Update all test this flag before they ride.
  hasPath = false;
  waypoints_jeep.clear();
  efective_waypoints_jeep.clear();
  waypoints_bezier.clear();
  normalizedtime.clear();
  distanceBezier = 0;
  const std::string name = std::string(kPathsRoot) + jeepPath;
  // An empty jeepPath is not searched for, since the name would be the bare root; it ends in the
  // same error as a missing path.
  engine::GameObject* path = jeepPath.empty() ? nullptr : engine::GameObject::Find(name);
  if (!path) {
    engine::Debug::LogError("Enemy vehicle " + gameObject()->name() + ": no path '" + name + "'");
    return false;
  }
  waypoints_jeep = vehicles::HierarchyNodes(path->transform());
  if (waypoints_jeep.size() < 2) {
    engine::Debug::LogError("Enemy vehicle " + gameObject()->name() + ": path '" + name +
                            "' has fewer than two nodes");
    waypoints_jeep.clear();
    return false;
  }
  // The section values must be sound before anything rides the path.
  if (!vehicles::CalculateEfectiveNodes(waypoints_jeep, efective_waypoints_jeep)) {
    engine::Debug::LogError("Enemy vehicle " + gameObject()->name() + ": path '" + name +
                            "' has no length to ride");
    waypoints_jeep.clear();
    return false;
  }
  // The curve gets extra control points at its ends. For nodes A, B, C an open path gives A A A B
  // C C C, and a loop gives C A B C A A, which carries the curve from the last node back to the
  // first.
  std::vector<Vector3> control;
  control.reserve(waypoints_jeep.size() + 4);
  const Vector3 first = waypoints_jeep.front()->pos(), last = waypoints_jeep.back()->pos();
  if (isWayLoop) {
    control.push_back(last);
    for (const JeepPosData* n : waypoints_jeep) control.push_back(n->pos());
    control.push_back(first);
    control.push_back(first);
  } else {
    control.push_back(first);
    control.push_back(first);
    for (const JeepPosData* n : waypoints_jeep) control.push_back(n->pos());
    control.push_back(last);
    control.push_back(last);
  }
  const int c = static_cast<int>(control.size());
  // Five intervals per control point plus the closing sample. Three nodes on an open path make 7
  // control points, hence 35 intervals and 36 samples, with the parameter running from exactly 0
  // to exactly 1.
  waypoints_bezier.reserve(static_cast<size_t>(5 * c + 1));
  for (int i = 0; i <= 5 * c; ++i)
    waypoints_bezier.push_back(
        Bezier::GetPoint(control, static_cast<float>(i) / static_cast<float>(5 * c)));
  // This table belongs to the samples just made, and CurvePoint passes both together, so one must
  // not be rebuilt without the other.
  normalizedtime = Bezier::CalculateNormalizedTimes(waypoints_bezier, distanceBezier);
  hasPath = true;
  return true;
}

void JeepControllerAni::Start() {
  isActivo = false;
  mymissioncontroller = IMission::Find();
  // The flag has to be set before Start. If it is set later, playerVehicle stays empty and
  // ActivarStep2 leaves the clock as it was.
  if (isSincronizedToPlayer) playerVehicle = engine::FindObjectOfType<VehiclePlayerPathSystem>();
  ReadPath();
  if (engine::GameObject* shown = rootJeep.get()) shown->SetActive(false);
  if (isBoat) water = WaterSurface::Find();
}

// First half of the start: shows the model, begins the delay and puts the root at its starting
// point. The ride itself waits for ActivarStep2, which the routine calls.
void JeepControllerAni::Activar() {
  if (isActivo) return;
  // TimeCarPath divides the clock everywhere below. Written as a negated comparison, the test
  // turns away zero, negative values and NaN alike.
  if (!hasPath || !(TimeCarPath > 0)) {
    engine::Debug::LogError("Enemy vehicle " + gameObject()->name() +
                            (hasPath ? " has no positive path time" : " has no path to ride") +
                            ": not activated");
    return;
  }
  if (engine::GameObject* shown = rootJeep.get()) shown->SetActive(true);
  StartRoutine(&JeepControllerAni::ActivationRoutine);
  // Only a positive offset moves the clock forward; zero or a negative one starts it at 0. With
  // TimeCarPath 3 and an offset of 1.5 the vehicle waits at t = 0.5, half way along.
  runningTimeCar = TimeOffsetStart > 0 ? runningTimeCar + TimeOffsetStart : 0;
  vehicles::CalculateEfectiveNodes(waypoints_jeep, efective_waypoints_jeep);
  engine::Debug::LogWarning("Activar:" + gameObject()->name() +
                            "  runningTimeCar:" + std::to_string(runningTimeCar));
  const float t = runningTimeCar / TimeCarPath;
  const int i = vehicles::CalculateIdFirst(efective_waypoints_jeep, t + 0.1f);
  if (Transform* root = JeepRoot.get()) {
    const Vector3 at = CurvePoint(t);
    root->setPosition(at);
    const Vector3 dir =
        vehicles::GetPositionInternal(efective_waypoints_jeep, t, i, isWayLoop) - at;
    // A direction of almost no length has no heading, so the root then keeps the rotation it has.
    // The limit is on the squared length, so it means 0.0001 units.
    if (dir.sqrMagnitude() > 1e-8f) root->setRotation(Quaternion::LookRotation(dir));
  }
}

engine::Routine<> JeepControllerAni::ActivationRoutine() {
  engine::Ref<JeepControllerAni> self(this);
  // Counted in whole steps of 0.1 s of unpaused mission; the count must exceed the lag.
  activationCounter = 0;
  // Counting whole steps keeps rounding errors from piling up as they would in a running float
  // sum.
  for (int steps = 0;;) {
    co_await engine::WaitSeconds(0.1f);
    // The vehicle may be destroyed during a wait, so self is tested after each one, before any
    // member is touched.
    if (!self) co_return;
    const IMission* m = mymissioncontroller.get();
    // Without a mission the time counts as unpaused.
    if (!m || !m->isPaused()) ++steps;
    activationCounter = static_cast<float>(steps) * 0.1f;
    // The small margin covers the rounding of the float lag: 0.7f is slightly below 0.7, so seven
    // steps would otherwise already pass it. A lag of 0 ends after one step, a lag of 0.3 after
    // four.
    if (static_cast<double>(steps) * 0.1 > static_cast<double>(TimeCarLag) + 1e-6) break;
  }
  co_await engine::WaitSeconds(0.05f);
  if (!self) co_return;
  ActivarStep2();
}

// Second half of the start: chooses the clock value, places root and front wheels to match it, and
// only then lets Update ride. If both ways of synchronising are set and the player's vehicle is
// found, its clock replaces the one worked out from the player's position.
void JeepControllerAni::ActivarStep2() {
  if (isActivo || !hasPath) return;
  if (isSincronizedToPlayerPos) {
    const IMission* m = mymissioncontroller.get();
    const PlayerControl* player = m ? m->myplayercontrol() : nullptr;
    // With no player to be found, the nearest point is measured from the world origin.
    const Vector3 at = player ? player->transform()->position() : Vector3::zero();
    int k = -1;
    if (!waypoints_bezier.empty()) {
      float best = 0;
      for (int s = 1; s < kClosestSamples; ++s) {
        const float d = Vector3::Distance(at, CurvePoint(static_cast<float>(s) / kClosestSamples));
        // The k < 0 test accepts the first sample, so best needs no large starting value.
        if (k < 0 || d < best) {
          best = d;
          k = s;
        }
      }
      engine::Debug::Log("La distancia mas cercana del jeep es la :" + std::to_string(k));
    }
    if (isSincronizedToPlayerPos_instanciadesdeatras)
      k = isBoat ? std::max(0, k - 1) : std::max(0, k - 3);
    // Turns the sample number into seconds: with k = 17 and TimeCarPath 30 the clock starts at 17
    // * 30 / 50 = 10.2, plus the offset.
    runningTimeCar = isSincronizedToPlayerPos_offset +
                     static_cast<float>(k) * TimeCarPath / static_cast<float>(kClosestSamples);
  }
  if (isSincronizedToPlayer) {
    if (const VehiclePlayerPathSystem* ride = playerVehicle.get()) {
      runningTimeCar = ride->countertime + TimeOffsetStart;
      const EnemyController* driver = conductor.get();
      // Such a vehicle starts boosterTime seconds ahead of the player's clock, and Update hands
      // that lead back bit by bit.
      if (driver && (driver->OleadaAsignada > 0 || driver->TurnoEnOleada >= 1)) {
        isboosterTime = true;
        runningTimeCar += boosterTime;
      }
    }
  }
  // Called before the root and wheels are placed below, so it sees the poses from before the ride.
  RecordRestPoses();
  const float t = runningTimeCar / TimeCarPath;
  if (Transform* root = JeepRoot.get()) {
    if (!waypoints_bezier.empty()) root->setPosition(CurvePoint(t));
    root->setRotation(
        vehicles::GetRotationInternal(efective_waypoints_jeep, t, idxFirstPoint, isWayLoop));
  }
  if (!isBoat && !isHelicopter) {
    const int i = vehicles::CalculateIdFirst(efective_waypoints_jeep, t);
    // Only the two front wheels are turned to the path here; a missing one is skipped.
    for (Transform* wheel : {ruedaDD_child.get(), ruedaDI_child.get()})
      if (wheel)
        wheel->setRotation(vehicles::GetRotationWheels(
            efective_waypoints_jeep, t, true, i, counterRotation, counterRotationStep, isWayLoop));
  }
  // Set after the clock and poses are ready, because Update starts riding on this flag.
  isActivo = true;
  for (const auto& ref : ParticlesHumoRuedas)
    if (engine::GameObject* smoke = ref.get()) smoke->SetActive(true);
  if (hasTargetMark && TargettingScreen::_instance)
    if (Transform* mark = tr_redmark.get())
      TargettingScreen::_instance->CreateTargetting(mark->gameObject());
  if (!JeepPrevioConvoy.empty())
    if (engine::GameObject* ahead = engine::GameObject::Find(JeepPrevioConvoy))
      JeepPrevioConvoyController = ahead->GetComponent<JeepControllerAni>();
}

void JeepControllerAni::RidersOff() {
  if (EnemyController* driver = conductor.get()) driver->bajarJeep();
}

// Called every frame while a reason to stop lasts. Once the time has run below zero, each further
// call tells the driver to get off and ends the frame, so the vehicle stays where it is although
// isActivo may still be true.
void JeepControllerAni::StopByBraking(float dt, bool& frameEnds) {
  isStopParado = true;
  tiempoInerciaFrenada -= dt;
  if (tiempoInerciaFrenada < 0) {
    RidersOff();
    frameEnds = true;
  }
}

// Deaths and braking are handled before the pause test, movement after it. Within the movement the
// clock comes first, since position, heading and the end of the path all follow from it.
void JeepControllerAni::Update() {
  // From here on HelicopterCrash moves the root.
  if (ishelicopterdestroyed) return;
  const float dt = engine::Time::deltaTime();
  // isStopParado keeps the checks going after the ride, so a parked vehicle still blows up when
  // its riders die.
  if (isActivo || isStopParado) {
    bool alive = false;
    // When only passengers count, a living driver does not save the vehicle. The test for an empty
    // passenger list below then keeps a vehicle that carries just a driver from exploding at once.
    if (conductor && !conductor->isDead && !JeepDestroyOnDieOnlyPassengers) alive = true;
    for (const auto& p : pasajeros)
      if (!Dead(p)) alive = true;
    if (JeepExplodeOnDieEnemies && !alive &&
        (!JeepDestroyOnDieOnlyPassengers || !pasajeros.empty()))
      destruyeJeep();
    bool frameEnds = false;
    if (JeepStopOnDieDriver && conductor && conductor->isDead) StopByBraking(dt, frameEnds);
    if (frameEnds) return;
    const JeepControllerAni* ahead = JeepPrevioConvoyController.get();
    // Braking sets this vehicle's own isStopParado, so a stop passes down the convoy from one
    // vehicle to the next.
    if (ahead && ahead->isStopParado) StopByBraking(dt, frameEnds);
    if (frameEnds) return;
  }
  if (const IMission* m = mymissioncontroller.get(); m && m->isPaused()) return;
  if (!isActivo) {
    // Reached after the ride: isBouncy is set at the end of an open path.
    if (!isBoat && !isHelicopter && isBouncy) Bounce(dt);
    return;
  }
  if (!hasPath) return;
  const bool ground = !isBoat && !isHelicopter;
  if (isBoat) FollowWater(dt);
  if (ground) ProbeGround(dt);

  // The clock.
  if (isHelicopter) {
    FlyHelicopter(dt);
    // The helicopter's clock runs at its own speed; the braking, end-of-path and booster rules
    // below are for the others.
    runningTimeCar += dt * helicopterSpeed;
  } else {
    float step = dt;
    // On the first braking frame the time spent equals dt, so the step is already 0. The body
    // still eases towards its curve point until the braking time is over.
    if (isStopParado) step = std::max(0.0f, dt - (kBrakingTime - tiempoInerciaFrenada));
    // The last half second of an open path runs at half speed: with TimeCarPath 10, the stretch
    // from 9.5 to 10 takes about one second.
    if (!isWayLoop && (runningTimeCar + kLookAhead) / TimeCarPath > 1) step = dt * 0.5f;
    runningTimeCar += step;
    // Takes back half of each frame's time until the lead is used up. A boosterTime of 4.5 lasts 9
    // seconds, and the clock has then lost exactly the 4.5 it was given.
    if (isboosterTime) {
      runningTimeCar -= dt * 0.5f;
      boosterTime -= dt * 0.5f;
      if (boosterTime <= 0) isboosterTime = false;
    }
  }
  float a = runningTimeCar;
  if (isSincronizedToPlayerPos) {
    const IMission* m = mymissioncontroller.get();
    const PlayerControl* player = m ? m->myplayercontrol() : nullptr;
    if (player) {
      const Vector3 at = player->transform()->position();
      const float d0 = Vector3::Distance(at, CurvePoint(runningTimeCar / TimeCarPath));
      const float d1 = Vector3::Distance(at, CurvePoint((runningTimeCar + 1) / TimeCarPath));
      // If the point one second ahead is nearer to the player, the vehicle gains an extra dt,
      // otherwise it loses half of one. On a normal step that means double or half speed, never
      // backwards.
      runningTimeCar += d1 < d0 ? dt : -dt * 0.5f;
    }
    // The offset goes into this frame's value only, so it does not pile up in the clock.
    a = runningTimeCar + isSincronizedToPlayerPos_offset;
  }
  const float t = a / TimeCarPath;
  float tAhead = (a + kLookAhead) / TimeCarPath;
  // On a loop 1.02 wraps to 0.02. On an open path the value stops at 1, which the rotation code
  // below reads as the end being near.
  if (tAhead > 1) tAhead = isWayLoop ? tAhead - 1 : 1;

  Transform* root = JeepRoot.get();
  if (counterUpdates < 100) ++counterUpdates;
  if (root) {
    const Vector3 target = CurvePoint(t);
    // The first four riding frames sit exactly on the curve, then the root closes part of the gap
    // each frame: 10% at dt = 0.02.
    Vector3 at = counterUpdates < 5 ? target : Vector3::Lerp(root->position(), target, 5 * dt);
    if (isDestroying)
      at = at + root->right() * (0.2f * std::sin(engine::Time::timeSinceLevelLoad()));
    // The height follows the wheels.
    float wheels = 0;
    int count = 0;
    for (const Transform* w : {ruedaDD.get(), ruedaDI.get(), ruedaTD.get(), ruedaTI.get()})
      if (w) {
        wheels += w->position().y;
        ++count;
      }
    // Eases towards the mean height of the wheels that exist. With none, the count test avoids a
    // division by zero and the height stays that of the curve.
    if (count > 0) at.y = engine::Mathf::Lerp(at.y, wheels / static_cast<float>(count), 2 * dt);
    root->setPosition(at);
    if (!isBoat) {
      Quaternion to = root->rotation();
      float factor = 1;
      // Near the end the point ahead and the present one run together and give no heading, so the
      // last node's rotation takes over, at twice the turning rate.
      if (!isWayLoop && tAhead >= 1) {
        to = waypoints_jeep.back()->transform()->rotation();
        factor = 2;
      } else {
        const Vector3 dir = CurvePoint(tAhead) - CurvePoint(t);
        if (dir.sqrMagnitude() > 1e-8f) to = Quaternion::LookRotation(dir);
      }
      root->setRotation(Quaternion::Lerp(root->rotation(), to, factor * 1.5f * dt));
    }
  }
  if (ground) TiltBodyAndWheels(t, tAhead, dt);

  if (t >= 1) {
    // A loop starts again from 0. An open path ends the ride: isActivo stops the movement, while
    // isStopParado keeps the death check running and makes a follower in the convoy brake.
    if (isWayLoop) {
      runningTimeCar = 0;
    } else {
      if (OnColliderDestructions* ram = myoncolliderdest.get()) ram->setEnabled(false);
      bounceTime = kBounceSeconds;
      isBouncy = true;
      isInMovimiento = false;
      isActivo = false;
      isStopParado = true;
      RidersOff();
      for (const auto& p : pasajeros)
        if (EnemyController* e = p.get()) e->JeepParado();
      if (engine::AudioSource* engineAudio = audioSource.get()) engineAudio->Stop();
    }
  } else {
    // The final destruction step reads this to count the vehicle as destroyed while moving.
    isInMovimiento = true;
    if (engine::AudioSource* engineAudio = audioSource.get())
      if (!engineAudio->isPlaying()) engineAudio->Play();
  }
}

void JeepControllerAni::describe(engine::TypeBuilder<JeepControllerAni>& t) {
  using J = JeepControllerAni;
  // Names are bound as strings, and jeep_destruction.cpp passes some of the same method names to
  // Invoke, so a rename must be made in both places. Ride state such as conductor, runningTimeCar
  // and isActivo is not registered.
  t.field("jeepPath", &J::jeepPath)
      .field("TimeCarPath", &J::TimeCarPath)
      .field("TimeCarLag", &J::TimeCarLag)
      .field("TimeOffsetStart", &J::TimeOffsetStart)
      .field("isWayLoop", &J::isWayLoop)
      .field("boosterTime", &J::boosterTime)
      .field("JeepDesparentarEnemyOnDie", &J::JeepDesparentarEnemyOnDie)
      .field("JeepExplodeOnDieEnemies", &J::JeepExplodeOnDieEnemies)
      .field("isBoat", &J::isBoat)
      .field("isHelicopter", &J::isHelicopter)
      .field("mydestructionContainers", &J::mydestructionContainers)
      .field("myoncolliderdest", &J::myoncolliderdest)
      .field("rootJeep", &J::rootJeep)
      .field("JeepRoot", &J::JeepRoot)
      .field("posiciones_jeep", &J::posiciones_jeep)
      .field("posicion_bajada_conductor", &J::posicion_bajada_conductor)
      .field("bodyCar", &J::bodyCar)
      .field("tr_redmark", &J::tr_redmark)
      .field("idxFirstPoint", &J::idxFirstPoint)
      .field("counterRotationStep", &J::counterRotationStep)
      .field("audioSource", &J::audioSource)
      .field("ruedaDD_root", &J::ruedaDD_root)
      .field("ruedaDI_root", &J::ruedaDI_root)
      .field("ruedaTD_root", &J::ruedaTD_root)
      .field("ruedaTI_root", &J::ruedaTI_root)
      .field("ruedaDD", &J::ruedaDD)
      .field("ruedaDI", &J::ruedaDI)
      .field("ruedaTD", &J::ruedaTD)
      .field("ruedaTI", &J::ruedaTI)
      .field("layerGround", &J::layerGround)
      .field("hasRotationZ", &J::hasRotationZ)
      .field("RotationDefaultOffset", &J::RotationDefaultOffset)
      .field("mag", &J::mag)
      .field("speeddelta", &J::speeddelta)
      .field("offset", &J::offset)
      .field("offset_rot", &J::offset_rot)
      .field("speeddelta_rot", &J::speeddelta_rot)
      .field("forwardmul", &J::forwardmul)
      .field("animationcurve_frecuency", &J::animationcurve_frecuency)
      .field("animationcurve_amplitude", &J::animationcurve_amplitude)
      .field("xplosionref", &J::xplosionref)
      .field("explosionfx", &J::explosionfx)
      .field("FireOnDestroyed", &J::FireOnDestroyed)
      .field("GroundSmokeOnDestroyed", &J::GroundSmokeOnDestroyed)
      .field("ParticlesHumoRuedas", &J::ParticlesHumoRuedas)
      .field("PartesOnDestroyed", &J::PartesOnDestroyed)
      .field("AdditionalChangeLayersOnDestroyed", &J::AdditionalChangeLayersOnDestroyed)
      .method("Activar", &J::Activar)
      .method("ActivarStep2", &J::ActivarStep2)
      .method("destruyeJeep", &J::destruyeJeep)
      .method("destruyeJeepStep2", &J::destruyeJeepStep2)
      .method("destruyeJeepStepFinal", &J::destruyeJeepStepFinal)
      .method("Hiding", &J::Hiding)
      .method("destruyePartesProgresive", &J::destruyePartesProgresive);
}
ENGINE_TYPE(JeepControllerAni);
