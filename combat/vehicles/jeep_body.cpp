// The enemy vehicle's body in motion: a ground vehicle's wheels follow the ground, steer and spin
// and its body sits and tilts on them, then bounces once stopped; a boat's hull floats on the
// water; a helicopter pitches with its speed changes, drifts on noise and tells its passengers
// where they may fire.
#include <algorithm>
#include <cmath>

#include "combat/enemies/enemy_controller.h"
#include "combat/vehicles/jeep_controller_ani.h"
#include "combat/vehicles/jeep_pos_data.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/math/euler_angle.h"
#include "engine/math/mathf.h"
#include "engine/physics/physics.h"
#include "platform/water/water_surface.h"

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

namespace {
constexpr float kProbeSide = 0.25f;
constexpr float kProbeLift = 0.5f;
constexpr float kProbeLength = 10;
constexpr float kWheelRadius = 0.55f;
constexpr float kWheelReach = 2;
constexpr float kWheelFollow = 25.5f;

Vector3 LocalPos(const engine::Ref<Transform>& t) {
  const Transform* tr = t.get();
  return tr ? tr->localPosition() : Vector3::zero();
}
}  // namespace

// Has to run while the vehicle still stands in its untouched pose: the wheel, tilt and flight code
// adds its offsets to the values stored here, and a later call would take a moved pose for the
// rest pose.
void JeepControllerAni::RecordRestPoses() {
  if (Transform* body = bodyCar.get()) {
    bodylocalCarRotation = body->localRotation();
    initialbodyCarPos = body->localPosition();
  }
  if (isBoat || isHelicopter) return;
  Transform* dd = ruedaDD.get();
  // The front wheel ruedaDD decides for all four. If it has children, the part that turns is a
  // wheel's first child, and the wheel object itself is left to carry the height offset; a wheel
  // without children turns itself.
  const bool children = dd && dd->childCount() > 0;
  auto spinning = [children](const engine::Ref<Transform>& wheel) {
    Transform* w = wheel.get();
    return engine::Ref<Transform>(w && children && w->childCount() > 0 ? w->GetChild(0) : w);
  };
  ruedaDD_child = spinning(ruedaDD);
  ruedaDI_child = spinning(ruedaDI);
  ruedaTD_child = spinning(ruedaTD);
  ruedaTI_child = spinning(ruedaTI);
  initialLocalPosDD = LocalPos(ruedaDD);
  initialLocalPosDI = LocalPos(ruedaDI);
  initialLocalPosTD = LocalPos(ruedaTD);
  initialLocalPosTI = LocalPos(ruedaTI);
}

void JeepControllerAni::ProbeGround(float dt) {
  struct Wheel {
    engine::Ref<Transform>& anchor;
    engine::Ref<Transform>& wheel;
    const Vector3& rest;
    Vector3& offset;
    Vector3& target;
    float side;  // +1 right, -1 left
  };
  Wheel wheels[] = {
      {ruedaDD_root, ruedaDD, initialLocalPosDD, offsetRuedaDD, offsetRuedaDD_target, 1},
      {ruedaDI_root, ruedaDI, initialLocalPosDI, offsetRuedaDI, offsetRuedaDI_target, -1},
      {ruedaTD_root, ruedaTD, initialLocalPosTD, offsetRuedaTD, offsetRuedaTD_target, 1},
      {ruedaTI_root, ruedaTI, initialLocalPosTI, offsetRuedaTI, offsetRuedaTI_target, -1},
  };
  // Targets come from the anchors, not from the wheels this method moves. A missing anchor, or no
  // ground within reach of the ray, gives a zero target, which brings the wheel back to rest.
  for (Wheel& w : wheels) {
    const Transform* anchor = w.anchor.get();
    if (!anchor) {
      w.target = Vector3::zero();
      continue;
    }
    const Vector3 from =
        anchor->position() + anchor->right() * (kProbeSide * w.side) + Vector3(0, kProbeLift, 0);
    const auto hit = engine::Physics::Raycast(from, Vector3::down(), kProbeLength, layerGround);
    // Ground 0.55 below the anchor means no offset. With the anchor at height 1 and the hit at
    // 0.6, the wheel goes up by -0.4 + 0.55 = 0.15. The clamp keeps a cliff or a tall obstacle
    // from pulling a wheel more than 2 units away.
    w.target =
        hit ? Vector3(0,
                      engine::Mathf::Clamp(hit->point.y - anchor->position().y + kWheelRadius,
                                           -kWheelReach, kWheelReach),
                      0)
            : Vector3::zero();
  }
  Vector3 sum;
  for (Wheel& w : wheels) {
    // At 60 frames a second a wheel closes 25.5 / 60 = 0.425 of its remaining gap per frame.
    w.offset = Vector3::Lerp(w.offset, w.target, kWheelFollow * dt);
    if (Transform* wheel = w.wheel.get()) wheel->setLocalPosition(w.rest + w.offset);
    sum = sum + w.offset;
  }
  // The body rises by the mean of the four offsets: one wheel up by 0.4 alone lifts it by 0.1.
  if (Transform* body = bodyCar.get()) body->setLocalPosition(initialbodyCarPos + sum * 0.25f);
}

// Reads the wheel offsets that ProbeGround leaves behind, so it needs that call first to react to
// the current ground.
void JeepControllerAni::TiltBodyAndWheels(float t, float tAhead, float dt) {
  Transform* body = bodyCar.get();
  Transform* dd = ruedaDD.get();
  Transform* di = ruedaDI.get();
  Transform* td = ruedaTD.get();
  Transform* ti = ruedaTI.get();
  if (body) {
    // Each raised or lowered wheel nudges the body about a diagonal axis through that wheel.
    // Scaling by the time scale makes the nudges vanish while the game is paused; the easing at
    // the end of this block pulls the body back toward its target.
    const float scale = engine::Time::timeScale();
    if (dd)
      body->RotateAround(dd->position(), -dd->forward() - dd->right(), offsetRuedaDD.y * scale);
    if (di)
      body->RotateAround(di->position(), di->forward() - di->right(), offsetRuedaDI.y * scale);
    if (td)
      body->RotateAround(td->position(), -td->forward() + td->right(), offsetRuedaTD.y * scale);
    if (ti)
      body->RotateAround(ti->position(), ti->forward() + ti->right(), offsetRuedaTI.y * scale);
    if (dd && td) {
      const Vector3 dir = dd->position() - td->position();
      // Coinciding wheels give no direction to look along, so the last slope is kept.
      if (dir.sqrMagnitude() > 1e-8f)
        OffsetBodyLocalRotation = engine::EulerPitch(Quaternion::LookRotation(dir));
    }
    Quaternion target;
    // With hasRotationZ the front-to-rear slope turns the body about x and the right-to-left slope
    // about z. Without it the front-to-rear slope goes on z and there is no sideways tilt.
    if (hasRotationZ) {
      if (dd && di) {
        const Vector3 dir = dd->position() - di->position();
        if (dir.sqrMagnitude() > 1e-8f)
          OffsetBodyLocalRotationZ = engine::EulerPitch(Quaternion::LookRotation(dir));
      }
      target = bodylocalCarRotation *
               Quaternion::Euler(RotationDefaultOffset +
                                 Vector3(OffsetBodyLocalRotation, 0, OffsetBodyLocalRotationZ));
    } else {
      target = bodylocalCarRotation * Quaternion::Euler(0, 0, OffsetBodyLocalRotation);
    }
    body->setLocalRotation(Quaternion::Lerp(body->localRotation(), target, 3 * dt));
  }
  const float speed = TimeCarPath > 0 ? distanceBezier / TimeCarPath : 0;
  // The roll angle builds up per call by the square of the average path speed: 50 units in 10
  // seconds is 5, so 25 is added.
  rotationSpeed = rotationSpeed + Vector3(speed * speed, 0, 0);
  const Vector3 dir = CurvePoint(tAhead) - CurvePoint(t);
  // The two front wheels steer by the same turn and the two rear ones spin by the same turn,
  // each worked out once for the pair.
  const bool steer = dir.sqrMagnitude() > 1e-8f;
  const Quaternion steering = steer ? Quaternion::LookRotation(dir) : Quaternion::identity();
  for (Transform* front : {ruedaDD_child.get(), ruedaDI_child.get()}) {
    if (!front) continue;
    // Replaces the whole rotation, roll included, so steering has to come before the roll below.
    // On a one-way path the wheels are set straight from 0.95 onward, ready for the stop.
    if (steer) front->setRotation(steering);
    if (!isWayLoop && tAhead >= 0.95f) front->setLocalRotation(Quaternion::identity());
  }
  if (isWayLoop || tAhead < 1) {
    vehicles::WheelRoll roll;
    for (Transform* front : {ruedaDD_child.get(), ruedaDI_child.get()})
      if (front) roll.Roll(*front, rotationSpeed);
    const Quaternion spin = Quaternion::Euler(rotationSpeed);
    for (Transform* rear : {ruedaTD_child.get(), ruedaTI_child.get()})
      if (rear) rear->setLocalRotation(spin);
  }
}

void JeepControllerAni::Bounce(float dt) {
  bounceTime -= dt;
  if (bounceTime <= 0) {
    isBouncy = false;
    return;
  }
  // The swing fades because the remaining time is also its amplitude: with 1 second left it is 5 *
  // sin(10), about -2.7, and with 0.2 left 1 * sin(2), about 0.9.
  OffsetBodyLocalRotation = bounceTime * 5 * std::sin(bounceTime * 10);
  if (Transform* body = bodyCar.get())
    body->setLocalRotation(Quaternion::Lerp(
        body->localRotation(), Quaternion::Euler(0, 0, OffsetBodyLocalRotation), 10 * dt));
}

void JeepControllerAni::FollowWater(float dt) {
  const Transform* root = JeepRoot.get();
  Transform* body = bodyCar.get();
  if (!root || !body) return;
  if (!water) {
    // Without water the boat rides at its path's height.
    if (!waterWarned) {
      engine::Debug::LogWarning("Boat " + gameObject()->name() +
                                ": no water surface in the scene, riding at the path's height");
      waterWarned = true;
    }
    return;
  }
  // The two sampling points stay 6 units apart; forwardmul shifts both along the hull.
  const Vector3 front = root->position() + root->forward() * (9 - forwardmul);
  const Vector3 rear = root->position() + root->forward() * (3 - forwardmul);
  const float hF = mag * water->WaterHeight(front.x, front.z);
  const float hR = mag * water->WaterHeight(rear.x, rear.z);
  const float level = std::max(-1.0f, (hF + hR) * 0.5f);
  if (level != 0) {
    // A falling level is chased at double depth, so the hull drops faster than it rises: from
    // finalY 0 and level -0.5 the target is -1.
    finalY = engine::Mathf::Lerp(finalY, level < finalY ? 2 * level : level, dt * speeddelta);
    const Vector3 local = body->localPosition();
    body->setLocalPosition(Vector3(local.x, finalY, local.z) + offset);
  }
  const Vector3 dir = (front + root->up() * hF) - rear + root->up() * hR;
  if (dir.sqrMagnitude() <= 1e-8f) return;
  const float sway = animationcurve_amplitude *
                     std::sin(engine::Time::realtimeSinceStartup() * animationcurve_frecuency);
  const Quaternion to =
      Quaternion::LookRotation(dir) * Quaternion::Euler(offset_rot) * Quaternion::Euler(sway, 0, 0);
  body->setRotation(Quaternion::Lerp(body->rotation(), to, dt * speeddelta_rot));
}

void JeepControllerAni::FlyHelicopter(float dt) {
  // Keeps the speed from two calls back, so d below spans two steps of easing. From speed 1 toward
  // 2 at 60 frames a second d is about -0.017, which is speeding up and pitches to 15; slowing
  // down gives -10 and steady flight 5.
  previousSpeed2 = previousSpeed;
  previousSpeed = helicopterSpeed;
  float target = 1;
  bool canShoot = true;
  const float t = runningTimeCar / TimeCarPath;
  // The last section already begun wins, which relies on ascending start times. The final node
  // begins no section and is not asked; if none has begun, speed 1 and permission to fire apply.
  for (size_t i = 0; i + 1 < efective_waypoints_jeep.size(); ++i) {
    const JeepPosData* n = efective_waypoints_jeep[i];
    if (n->tiempoSeccionNormalizada <= t) {
      target = n->HelicopterSpeed;
      canShoot = n->HelicopterCanShoot;
    }
  }
  helicopterCanShoot = canShoot;
  helicopterSpeed = engine::Mathf::Lerp(helicopterSpeed, target, 0.5f * dt);
  const float d = previousSpeed2 - helicopterSpeed;
  targetangleX = d > 0.0015f ? -10.0f : (d < -0.0015f ? 15.0f : 5.0f);
  angleX = engine::Mathf::Lerp(angleX, targetangleX, 2 * dt);
  if (Transform* body = bodyCar.get()) {
    body->setLocalRotation(Quaternion::Lerp(
        body->localRotation(),
        bodylocalCarRotation * Quaternion::AngleAxis(angleX, Vector3::right()), 2 * dt));
    const float s = engine::Time::timeSinceLevelLoad();
    // Three different second coordinates give the axes unrelated drift; with a shared one they
    // would move in step.
    const Vector3 drift(3 * engine::Mathf::PerlinNoise(s, 0.1f),
                        15 * engine::Mathf::PerlinNoise(s, 0),
                        3 * engine::Mathf::PerlinNoise(s, 0.2f));
    body->setLocalPosition(
        Vector3::Lerp(body->localPosition(), initialbodyCarPos + drift, 0.25f * dt));
  }
  for (const auto& ref : pasajeros) {
    EnemyController* e = ref.get();
    if (!e) continue;
    // Written on every call, so a value set elsewhere lasts only until the next one.
    e->isActivoToShooting = canShoot;
    if (!canShoot && e->IsBazooka) e->HideBazookaLine();
  }
}
