/*
 * Lifts a grenade along a curved path to a given point, ties a beam to it shortly before the end
 * and then activates it. Spawn picks one of two routines: move advances evenly in time,
 * moveWithCurve follows authored curves when CurvePosition has keys. Both take their path from
 * SetUpRise and count the member t down in seconds, so only one may run at a time. The proximity
 * check is a separate routine with its own start, and stopping the rise does not stop it.
 */
#include "combat/special_enemies/bosses/psychic_grenade.h"

#include "combat/effects/grenade_controller.h"
#include "combat/effects/noise_motion.h"
#include "combat/effects/shot_effects.h"
#include "core/bezier.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/registry/type_builder.h"

using engine::Vector3;

void RotateTransform::Update() {
  engine::Transform* tr = transform();
  // Multiplying on the right turns the object about its own axes; Speed is in degrees per second
  // for each axis.
  tr->setLocalRotation(tr->localRotation() *
                       engine::Quaternion::Euler(Speed * engine::Time::deltaTime()));
}

void RotateTransform::describe(engine::TypeBuilder<RotateTransform>& t) {
  t.field("Speed", &RotateTransform::Speed);
}
ENGINE_TYPE(RotateTransform);

namespace {
// The spin factor of the plain rise along the parameter: 0.1 at both ends, 0.6 half-way.
float SpinProfile(float u) {
  return BezierUtils::GetPoint(engine::Vector2(0, 0.1f), engine::Vector2(0.5f, 1.1f),
                               engine::Vector2(1, 0.1f), u)
      .y;
}
}  // namespace

PsychicGrenade::Rise PsychicGrenade::SetUpRise(Vector3 dest) {
  engine::Transform* tr = transform();
  const Vector3 axis = engine::Random::insideUnitSphere();
  const float angle = static_cast<float>(engine::Random::Range(0, 360));
  // A zero vector gives no axis to turn about, so that draw leaves the rotation as it was.
  if (axis.sqrMagnitude() > 0)
    tr->setLocalRotation(tr->localRotation() * engine::Quaternion::AngleAxis(angle, axis));
  Rise r;
  r.from = tr->position();
  r.to = dest;
  const float dev = engine::Random::Range(MinDeviationFactor, MaxDeviationFactor);
  const float d = Vector3::Distance(dest, r.from);
  // The control point lies straight above the start, so the grenade leaves vertically before
  // bending towards its goal.
  r.control = r.from + Vector3::up() * d * dev;
  const float speed = engine::Random::Range(MinSpeed, MaxSpeed);
  // The path length is estimated as the distance plus the control point's height: distance 10,
  // factor 0.5 and speed 5 give 15 / 5 = 3 seconds. A speed of zero gives 0, which skips both
  // flight loops and puts the grenade at its goal at once.
  t = speed > 0 ? (d + d * dev) / speed : 0;
  r.length = t;
  return r;
}

void PsychicGrenade::AttachBeam() {
  if (MarkedForDestruction) return;
  ElectricBeam* beam = Beam.get();
  if (!beam) return;
  // The beam takes the connector as its parent and may thus leave the grenade's hierarchy, which
  // is why OnDestroy has to check where it hangs.
  beam->transform()->SetParent(BeamConnector.get(), false);
  beam->transform()->setLocalPosition(BeamConnectorOffset);
  beam->gameObject()->SetActive(true);
}

void PsychicGrenade::Arrive(const Rise& r) {
  // The flight loops stop with up to 0.01 seconds left, so the exact end point is set here.
  transform()->setPosition(BezierUtils::GetPoint(r.from, r.control, r.to, 1));
  if (GrenadeController* g = Grenade.get()) g->ActivationButDontExplode();
}

engine::Routine<> PsychicGrenade::move(Vector3 dest) {
  const Rise r = SetUpRise(dest);
  const float rot = engine::Random::Range(0.8f * RotationSpeed, 1.2f * RotationSpeed);
  const float T = r.length;
  // The captured locals live in the coroutine's frame, so the references stay valid across the
  // waits.
  auto step = [&] {
    const float u = 1 - engine::Mathf::Clamp01(T > 0 ? t / T : 0);
    const Vector3 p = BezierUtils::GetPoint(r.from, r.control, r.to, u);
    // A point slightly further along the curve gives the direction of travel, which becomes the
    // spin axis. With RotationSpeed 100, rot is 80 to 120, so the spin half-way is 48 to 72
    // degrees per second.
    const Vector3 next = BezierUtils::GetPoint(r.from, r.control, r.to, u + 0.01f);
    if (RotateTransform* spin = Rotation.get())
      spin->Speed = (next - p).normalized() * SpinProfile(u) * rot;
    transform()->setPosition(p);
    t -= engine::Time::deltaTime();
  };
  while (t > kArrivingTime) {
    step();
    co_await engine::NextFrame();
  }
  // Reached with kArrivingTime or less to go; a rise shorter than that gets its beam before its
  // first step.
  AttachBeam();
  while (t > 0.01f) {
    step();
    co_await engine::NextFrame();
  }
  // Keeps the last axis but slows to a gentle turn that goes on after arrival.
  if (RotateTransform* spin = Rotation.get())
    spin->Speed = spin->Speed.normalized() * engine::Random::Range(5.0f, 10.0f);
  Arrive(r);
}

engine::Routine<> PsychicGrenade::moveWithCurve(Vector3 dest) {
  const Rise r = SetUpRise(dest);
  const float rot = RotationSpeed;
  const float T = r.length;
  // The straight line to the goal serves as spin axis until the grenade has really moved.
  Vector3 direction = (r.to - r.from).normalized();
  auto step = [&] {
    const float a = 1 - engine::Mathf::Clamp01(T > 0 ? t / T : 0);
    // Time share a is mapped to path share u, so the curve may ease, pause or run back. The
    // direction is therefore taken from the actual movement, and a frame without movement keeps
    // the previous one.
    const float u = CurvePosition.Evaluate(a);
    const Vector3 p = BezierUtils::GetPoint(r.from, r.control, r.to, u);
    const Vector3 travel = p - transform()->position();
    if (travel.sqrMagnitude() > 0) direction = travel.normalized();
    if (RotateTransform* spin = Rotation.get())
      spin->Speed = direction * CurveRotation.Evaluate(a) * rot;
    transform()->setPosition(p);
    t -= engine::Time::deltaTime();
  };
  while (t > kArrivingTime) {
    step();
    co_await engine::NextFrame();
  }
  AttachBeam();
  while (t > 0.01f) {
    step();
    co_await engine::NextFrame();
  }
  // The curve's end value remains as the lasting spin; an end value of 0 stops it.
  if (RotateTransform* spin = Rotation.get())
    spin->Speed = direction * CurveRotation.Evaluate(1) * rot;
  Arrive(r);
}

void PsychicGrenade::Spawn(Vector3 to) {
  // The old rise must end first, or two routines would count down the same t and fight over the
  // position.
  StopRise();
  rise_ = CurvePosition.keys.empty() ? StartRoutine(&PsychicGrenade::move, to)
                                     : StartRoutine(&PsychicGrenade::moveWithCurve, to);
}

void PsychicGrenade::StopRise() {
  if (rise_.valid()) StopRoutine(rise_);
}

bool PsychicGrenade::Rising() const {
  return rise_.valid() && !rise_.done();
}

void PsychicGrenade::StartExplosionChecking(engine::Transform* target) {
  StartRoutine(&PsychicGrenade::checkExplosionTrigger, engine::Ref<engine::Transform>(target));
}

engine::Routine<> PsychicGrenade::checkExplosionTrigger(engine::Ref<engine::Transform> target) {
  for (;;) {
    GrenadeController* g = Grenade.get();
    if (!g || g->IsExploded()) co_return;
    co_await engine::WaitSeconds(0.1f);
    // Both references are read again because either object may have gone during the wait. A lost
    // or exploded grenade then ends the routine at the top of the loop.
    g = Grenade.get();
    engine::Transform* who = target.get();
    if (!g || g->IsExploded() || !who) continue;
    // The radius itself is compared with the squared distance.
    if (Vector3::SqrDistance(who->position(), transform()->position()) < ExplosionTriggerRadius)
      g->ExplosionNow();
  }
}

void PsychicGrenade::OnDestroy() {
  // A beam still under the grenade goes with it; one fixed to the boss is taken down here.
  ElectricBeam* beam = Beam.get();
  if (beam && !beam->transform()->IsChildOf(transform()) && !beam->gameObject()->isDestroying())
    engine::Destroy(beam->gameObject());
}

void PsychicGrenade::describe(engine::TypeBuilder<PsychicGrenade>& t) {
  using P = PsychicGrenade;
  t.field("MarkedForDestruction", &P::MarkedForDestruction)
      .field("FlyBehavior", &P::FlyBehavior)
      .field("Grenade", &P::Grenade)
      .field("Rotation", &P::Rotation)
      .field("GrenadeCollider", &P::GrenadeCollider)
      .field("RotationSpeed", &P::RotationSpeed)
      .field("MinSpeed", &P::MinSpeed)
      .field("MaxSpeed", &P::MaxSpeed)
      .field("MaxDeviationFactor", &P::MaxDeviationFactor)
      .field("MinDeviationFactor", &P::MinDeviationFactor)
      .field("ExplosionTriggerRadius", &P::ExplosionTriggerRadius)
      .field("CurvePosition", &P::CurvePosition)
      .field("CurveRotation", &P::CurveRotation)
      .field("Beam", &P::Beam)
      .field("BeamConnector", &P::BeamConnector)
      .field("BeamConnectorOffset", &P::BeamConnectorOffset)
      .field("t", &P::t);
}
ENGINE_TYPE(PsychicGrenade);
