// The spider's turret: aiming, return to neutral, barrel spin, status lights and the laser sight.

#include "combat/special_enemies/spiders/spider_aim.h"

#include <cmath>

#include "combat/player/player_control.h"
#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/math/mathf.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/physics.h"
#include "engine/registry/type_builder.h"
#include "engine/render/renderer.h"
#include "missions/runtime/mission.h"

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

namespace {
constexpr float kNeutralTime = 2;      // seconds of the return to neutral
constexpr float kNeutralStep = 3;      // its largest turn per frame, degrees
constexpr float kRampRate = 3;         // spin ramp, per second
constexpr float kRampEpsilon = 0.01f;  // the ramp snaps to its target this close
constexpr float kUpEpsilon = 0.1f;     // degrees of up misalignment that the aim ignores

// The turn from `from` to `to`, as an angle (degrees, 0 .. 180) and an axis.
void TurnBetween(const Vector3& from, const Vector3& to, float& degrees, Vector3& axis) {
  // An angle above 180 is the long way round: 270 degrees about an axis becomes 90 about its
  // opposite.
  Quaternion::FromToRotation(from, to).ToAngleAxis(degrees, axis);
  if (degrees > 180) {
    degrees = 360 - degrees;
    axis = -axis;
  }
}

// Turns `t` locally toward the local direction `local`, by at most `maxDegrees` (below 0: all);
// a direction straight behind turns about `behindAxis`.
void TurnToward(Transform* t, const Vector3& local, float maxDegrees, const Vector3& behindAxis) {
  // A zero vector has no direction to turn to, for example when the target sits exactly on the
  // pivot.
  if (local.sqrMagnitude() <= 0) return;
  float degrees = 0;
  Vector3 axis;
  // The direction is in the transform's own space, where forward is its present facing, so the
  // angle found is the error still left to turn.
  TurnBetween(Vector3::forward(), local, degrees, axis);
  // For opposite directions any perpendicular axis fits, and an arbitrary one could roll the part
  // over; the caller's axis keeps the turn in its intended plane.
  if (degrees > 179.9f) axis = behindAxis;
  if (maxDegrees >= 0) degrees = engine::Mathf::Clamp(degrees, 0.0f, maxDegrees);
  if (degrees <= 0 || axis.sqrMagnitude() <= 0) return;
  // Multiplying on the right applies the turn in the transform's own axes, matching the space in
  // which the error was measured.
  t->setLocalRotation(t->localRotation() * Quaternion::AngleAxis(degrees, axis));
}

// Dropping y leaves a direction that needs only a turn about the up axis (the body); dropping x
// leaves one about the right axis (the mounts and the laser).
Vector3 Flat(Vector3 v, bool dropHeight) {
  if (dropHeight)
    v.y = 0;
  else
    v.x = 0;
  return v;
}
}  // namespace

Vector3 SpiderAim::Target::Position() const {
  // An object is read anew on each call, so a moving target is followed; the stored point serves
  // when there is no object to read.
  if (Transform* o = object.get()) return o->position();
  return point;
}

void SpiderAim::Awake() {
  if (!AimTransform) AimTransform = transform();
  if (!myscenecontroller) myscenecontroller = IMission::Current();
  // The rest rotations have to be captured before any aiming turns these transforms, because
  // Initialize and ReturnToNeutral restore them.
  aimTransformInitialRotation = AimTransform->localRotation();
  aimTransformInitialLook = aimTransformInitialRotation;
  if (Transform* m = AimCanon1.get()) canon1InitialRotation = m->localRotation();
  if (Transform* m = AimCanon2.get()) canon2InitialRotation = m->localRotation();
  woke_ = true;
}

void SpiderAim::Start() {
  Initialize();
}

engine::GameObject* SpiderAim::CurrentSpawn() const {
  return currentSpawn_.get();
}
Transform* SpiderAim::CurrentCanon() const {
  return currentCanon_.get();
}
engine::ParticleSystem* SpiderAim::CurrentSmoke() const {
  return currentSmoke_.get();
}

void SpiderAim::Initialize() {
  // Initialize can be called before Awake has run; without this it would restore rotations that
  // were never captured.
  if (!woke_) Awake();
  AimTransform->setLocalRotation(aimTransformInitialLook);
  if (Transform* m = AimCanon1.get()) m->setLocalRotation(canon1InitialRotation);
  if (Transform* m = AimCanon2.get()) m->setLocalRotation(canon2InitialRotation);
  HideFiringEffects();
  if (!fireAudioClip) fireAudioClip.Load(kFireLoopClip);
  // The first barrel is preferred as the current one. Barrel, spawn and smoke are set as a trio,
  // here and in UpdateShootingCanon, so the three getters describe the same barrel.
  if (canon1) {
    currentCanon_ = canon1;
    currentSpawn_ = spawnFire_canon1;
    currentSmoke_ = smoke_canon1;
  } else {
    currentCanon_ = canon2;
    currentSpawn_ = spawnFire_canon2;
    currentSmoke_ = smoke_canon2;
  }
}

// --- aiming ---

void SpiderAim::StartAim(Target target, bool mounts) {
  // An aim and a return to neutral both write the body's rotation, so both are stopped before the
  // new aim starts. Clearing return_ also lets a later StopAim act again.
  StopRoutine(aim_);
  StopRoutine(return_);
  aim_ = {};
  return_ = {};
  aim_ = StartRoutine(&SpiderAim::AimRoutine, std::move(target), mounts);
}

void SpiderAim::AimTo(Transform* target) {
  Target t;
  t.object = target;
  // The position at the time of the call is kept as the fallback for when the object can no longer
  // be read.
  if (target) t.point = target->position();
  StartAim(std::move(t), true);
}

void SpiderAim::AimTo(Vector3 point) {
  Target t;
  t.point = point;
  StartAim(std::move(t), true);
}

void SpiderAim::LookAt(Vector3 point) {
  Target t;
  t.point = point;
  // Passing false turns the body alone and leaves the barrel mounts as they are.
  StartAim(std::move(t), false);
}

engine::Routine<> SpiderAim::AimRoutine(Target target, bool mounts) {
  // Decided once at the start: mounts following an object pitch onto it in full each frame, while
  // for a fixed point they are held to AimMaxAngle per frame.
  const bool followsObject = static_cast<bool>(target.object);
  // The rail gun line is pointed once, when the aim starts, and is not updated in the loop.
  if (Transform* line = RailGunLine.get()) line->LookAt(target.Position());
  for (;;) {
    Transform* body = AimTransform.get();
    if (!body) co_return;
    // In the body's own space, the angle between its up and AimUp is the tilt to undo.
    const Vector3 upLocal = body->InverseTransformDirection(AimUp);
    float upAngle = 0;
    Vector3 upAxis;
    TurnBetween(Vector3::up(), upLocal, upAngle, upAxis);
    // Small tilts are ignored, as each correction spends a frame before the aim turn is made.
    if (correctAim && upAngle > kUpEpsilon && upAxis.sqrMagnitude() > 0) {
      const Quaternion correction = Quaternion::AngleAxis(upAngle, upAxis);
      const Vector3 e = correction.eulerAngles();
      engine::Debug::Log("Rotation correction: (" + std::to_string(e.x) + ", " +
                         std::to_string(e.y) + ", " + std::to_string(e.z) + ")");
      body->setLocalRotation(body->localRotation() * correction);
      co_await engine::NextFrame();
      // The transform may have gone during the frame's wait, so it is checked again before use.
      if (!AimTransform) co_return;
    }
    const Vector3 p = target.Position();
    // The body turns by at most AimMaxAngle per frame: with a limit of 3, a target 50 degrees to
    // the side is faced after 17 frames.
    TurnToward(body, Flat(body->InverseTransformPoint(p), true), AimMaxAngle, Vector3::up());
    if (mounts)
      for (Transform* m : {AimCanon1.get(), AimCanon2.get()})
        if (m)
          TurnToward(m, Flat(m->InverseTransformPoint(p), false), followsObject ? -1 : AimMaxAngle,
                     Vector3::right());
    co_await engine::NextFrame();
  }
}

void SpiderAim::StopAim(bool backToNeutral) {
  // While return_ is valid further calls change nothing, so a repeated stop does not restart the
  // return. StartAim clears the handle.
  if (return_.valid()) return;
  StopRoutine(aim_);
  aim_ = {};
  if (backToNeutral) return_ = StartRoutine(&SpiderAim::ReturnToNeutral);
}

// Steps by up to kNeutralStep per frame for kNeutralTime seconds, then sets the neutral rotation
// outright. At 10 frames per second that is about 20 steps, or 60 degrees; the final assignment
// closes whatever remains.
engine::Routine<> SpiderAim::StepToNeutral(Transform* t, Quaternion neutral) {
  float left = kNeutralTime;
  while (left > 0) {
    t->setLocalRotation(Quaternion::RotateTowards(t->localRotation(), neutral, kNeutralStep));
    left -= engine::Time::deltaTime();
    co_await engine::NextFrame();
  }
  t->setLocalRotation(neutral);
}

engine::Routine<> SpiderAim::ReturnToNeutral() {
  // Each mount steps back in its own routine, so the mounts and the body return side by side
  // instead of one after another.
  if (Transform* m = AimCanon1.get())
    StartRoutine(&SpiderAim::StepToNeutral, m, canon1InitialRotation);
  if (Transform* m = AimCanon2.get())
    StartRoutine(&SpiderAim::StepToNeutral, m, canon2InitialRotation);
  if (Transform* body = AimTransform.get())
    co_await StepToNeutral(body, aimTransformInitialRotation);
}

bool SpiderAim::IsInLOF(Vector3 point) const {
  const Transform* body = AimTransform.get();
  if (!body) return false;
  const Vector3 flat = Flat(body->InverseTransformPoint(point), true).normalized();
  // The dot product of two unit vectors is the cosine of the angle between them, so
  // InLineThreshold is a cosine: 0.5 would accept points within 60 degrees to either side. Height
  // is ignored, and neither range nor obstacles are tested.
  return Vector3::Dot(flat, Vector3::forward()) >= InLineThreshold;
}

// --- barrels ---

void SpiderAim::UpdateShootingCanon() {
  // Each branch also requires the other barrel to exist, so a turret with one barrel keeps using
  // it.
  if (currentCanon_.get() == canon1.get() && canon2) {
    currentCanon_ = canon2;
    currentSpawn_ = spawnFire_canon2;
    currentSmoke_ = smoke_canon2;
  } else if (currentCanon_.get() == canon2.get() && canon1) {
    currentCanon_ = canon1;
    currentSpawn_ = spawnFire_canon1;
    currentSmoke_ = smoke_canon1;
  }
}

int SpiderAim::SpinRoutines() const {
  return !spin_[0].done() + !spin_[1].done();
}

void SpiderAim::StartRotatingCanons() {
  if (isRotating) return;
  isRotating = true;
  // A new ramp replaces the running one (two ramps would pull the factor both ways), and a
  // barrel still spinning down keeps its one spin routine.
  StopRoutine(ramp_);
  ramp_ = StartRoutine(&SpiderAim::SpinRamp, 1.0f);
  const Transform* barrels[2] = {canon1.get(), canon2.get()};
  // The barrels share one speed factor but each has its own spin routine, started only if the
  // previous one has ended.
  for (int i = 0; i < 2; ++i)
    if (barrels[i] && spin_[i].done()) spin_[i] = StartRoutine(&SpiderAim::Spin, i);
}

void SpiderAim::StopRotatingCanons() {
  if (!isRotating) return;
  isRotating = false;
  StopRoutine(ramp_);
  // Stopping only ramps the factor down; the spin routines keep turning the barrels and end by
  // themselves when it reaches 0.
  ramp_ = StartRoutine(&SpiderAim::SpinRamp, 0.0f);
}

engine::Routine<> SpiderAim::SpinRamp(float target) {
  // Each step covers a share of the remaining gap, so the factor slows as it nears the target:
  // with 0.1 second frames it goes 0, 0.3, 0.51. It would approach without arriving, hence the
  // tolerance.
  while (std::fabs(target - actualSpeedRotating) > kRampEpsilon) {
    actualSpeedRotating =
        engine::Mathf::Lerp(actualSpeedRotating, target, engine::Time::deltaTime() * kRampRate);
    co_await engine::NextFrame();
  }
  // The exact value matters on the way down, because Spin runs for as long as the factor is above
  // 0.
  actualSpeedRotating = target;
  isRotating = actualSpeedRotating > 0;
}

engine::Routine<> SpiderAim::Spin(int barrel) {
  // A ramp from rest begins at 0, so testing the factor before the ramp's first step would end the
  // spin at once.
  co_await engine::NextFrame();
  while (actualSpeedRotating > 0) {
    Transform* t = barrel == 0 ? canon1.get() : canon2.get();
    if (!t) co_return;
    // No frame time enters here, so AngularSpeed is in degrees per frame at full factor: 20 at
    // factor 0.5 turns the barrel 10 degrees each frame.
    t->setLocalRotation(
        t->localRotation() *
        Quaternion::AngleAxis(AngularSpeed * actualSpeedRotating, Vector3::forward()));
    co_await engine::NextFrame();
  }
}

void SpiderAim::StopFire() {
  // Starts the smoke on both barrels, whichever is current; a system that is not stopped is left
  // alone, so running smoke does not restart.
  for (engine::ParticleSystem* s : {smoke_canon1.get(), smoke_canon2.get()})
    if (s && s->isStopped()) s->Play();
}

void SpiderAim::HideFiringEffects() {
  for (engine::GameObject* f : {spawnFire_canon1.get(), spawnFire_canon2.get()})
    if (f) f->SetActive(false);
}

void SpiderAim::ShowFiringEffect() {
  for (engine::GameObject* f : {spawnFire_canon1.get(), spawnFire_canon2.get()})
    if (f) f->SetActive(true);
}

void SpiderAim::AudioStartFiring() {
  engine::AudioSource* source = Canon1AudioSource.get();
  if (!source) return;
  // The clip is assigned only when it differs, and Play is called only on a silent source, so
  // repeated calls during a burst leave the running sound uninterrupted.
  if (fireAudioClip && source->clipPtr() != fireAudioClip.get())
    source->setClip(std::static_pointer_cast<engine::AudioClip>(fireAudioClip.holder()));
  if (!source->isPlaying()) source->Play();
}

void SpiderAim::AudioStop() {
  if (engine::AudioSource* source = Canon1AudioSource.get(); source && source->isPlaying())
    source->Stop();
}

// --- lights ---

void SpiderAim::SetLeds(engine::Color c) {
  for (const auto& ref : leds)
    if (engine::SpriteRenderer* led = ref.get()) led->color = c;
}

void SpiderAim::EnableLeds(bool enable) {
  if (leds.empty()) return;
  if (enable) {
    // A pulse already running keeps its phase. Pulse and TurnDown both write the LED colours, so
    // each is stopped before the other starts.
    if (!pulse_.done()) return;
    StopRoutine(turnDown_);
    turnDown_ = {};
    pulse_ = StartRoutine(&SpiderAim::Pulse, ledsAnimTime);
  } else {
    // The handle is kept until the LEDs are enabled again, so repeated disabling does not restart
    // the fade.
    if (turnDown_.valid()) return;
    StopRoutine(pulse_);
    pulse_ = {};
    turnDown_ = StartRoutine(&SpiderAim::TurnDown, ledsAnimTime);
  }
}

// One full cycle lasts 2 * T: T seconds from LedColor1 to LedColor2 and T back. It loops until
// EnableLeds(false) stops it.
engine::Routine<> SpiderAim::Pulse(float T) {
  for (;;) {
    for (int half = 0; half < 2; ++half) {
      const engine::Color from = half == 0 ? LedColor1 : LedColor2;
      const engine::Color to = half == 0 ? LedColor2 : LedColor1;
      for (float left = T; left > 0; left -= engine::Time::deltaTime()) {
        SetLeds(engine::Color::Lerp(from, to, T > 0 ? 1 - left / T : 1));
        co_await engine::NextFrame();
      }
      // The last blended step falls short of the end colour, so that colour is set exactly before
      // the direction reverses.
      SetLeds(to);
    }
    // With T at 0 the inner loops never wait, and without this pause the routine would loop
    // forever inside one frame.
    if (T <= 0) co_await engine::NextFrame();
  }
}

engine::Routine<> SpiderAim::TurnDown(float T) {
  const engine::SpriteRenderer* first = leds.empty() ? nullptr : leds[0].get();
  // The first LED stands for all of them, since SetLeds gives them one common colour.
  const engine::Color c = first ? first->color : LedColor1;
  auto sq = [](const engine::Color& k) { return k.r * k.r + k.g * k.g + k.b * k.b + k.a * k.a; };
  const float span = sq(LedColor2 - LedColor1);
  // The fade time depends on how far the LED is from LedColor1: at LedColor2 it is the whole T, at
  // LedColor1 nothing. The distances are squared, so halfway between gives a quarter of T. Equal
  // colours make span 0, which skips the division.
  float left = T * (span > 0 ? engine::Mathf::Clamp01(sq(c - LedColor1) / span) : 0);
  while (left > 0) {
    SetLeds(engine::Color::Lerp(LedColor2, LedColor1, 1 - left / T));
    left -= engine::Time::deltaTime();
    co_await engine::NextFrame();
  }
  SetLeds(LedColor1);
}

// --- pause and laser sight ---

void SpiderAim::Update() {
  const IMission* sc = myscenecontroller.get();
  if (!sc) return;
  engine::ParticleSystem* smokes[3] = {smoke_canon1.get(), smoke_canon2.get(), RailGunSmoke.get()};
  // isPaused is set only if a playing system was actually paused here, so the branch below has
  // work to do exactly once after such a pause. Smoke that was stopped beforehand is not started
  // by resuming.
  if (sc->isPaused()) {
    for (engine::ParticleSystem* s : smokes)
      if (s && s->isPlaying()) {
        s->Pause();
        isPaused = true;
      }
  } else if (isPaused) {
    isPaused = false;
    for (engine::ParticleSystem* s : smokes)
      if (s && s->isPaused()) s->Play();
  }
}

engine::RoutineHandle SpiderAim::aimLaser(Vector3 target, Transform* laser) {
  Target t;
  t.point = target;
  // The handle goes to the caller and is not kept here, so StopAim does not end the laser routine.
  return StartRoutine(&SpiderAim::LaserRoutine, std::move(t), laser);
}

engine::RoutineHandle SpiderAim::aimLaser(Transform* target, Transform* laser) {
  Target t;
  t.object = target;
  if (target) t.point = target->position();
  return StartRoutine(&SpiderAim::LaserRoutine, std::move(t), laser);
}

engine::Routine<> SpiderAim::LaserRoutine(Target target, Transform* laserTransform) {
  // Held as a reference rather than the raw pointer because the routine outlives the call; it is
  // looked up each frame and the routine ends when the laser is gone.
  engine::Ref<Transform> laser = laserTransform;
  for (;;) {
    Transform* l = laser.get();
    if (!l) co_return;
    TurnToward(l, Flat(l->InverseTransformPoint(target.Position()), false), AimMaxAngle,
               Vector3::right());
    // Used as the beam length when the ray hits nothing.
    float d = LaserMaxDistance;
    if (auto hit =
            engine::Physics::Raycast(l->position(), l->forward(), LaserMaxDistance, LaserMask))
      d = hit->distance;
    // The divisor is the constant, not the LaserMaxDistance field: a hit at half of
    // LASER_MAX_DISTANCE gives a z scale of 0.5, so the beam ends at the hit if it is that long at
    // scale 1.
    l->setLocalScale(Vector3(1, 1, d / LASER_MAX_DISTANCE));
    co_await engine::NextFrame();
  }
}

void SpiderAim::describe(engine::TypeBuilder<SpiderAim>& t) {
  using A = SpiderAim;
  // The captured rest rotations and the routine handles are not registered; Awake takes the
  // rotations from the transforms themselves.
  t.field("canon1", &A::canon1)
      .field("spawnFire_canon1", &A::spawnFire_canon1)
      .field("smoke_canon1", &A::smoke_canon1)
      .field("canon2", &A::canon2)
      .field("spawnFire_canon2", &A::spawnFire_canon2)
      .field("smoke_canon2", &A::smoke_canon2)
      .field("fireAudioClip", &A::fireAudioClip)
      .field("Root", &A::Root)
      .field("AimTransform", &A::AimTransform)
      .field("AimCanon1", &A::AimCanon1)
      .field("AimCanon2", &A::AimCanon2)
      .field("myplayercontroller", &A::myplayercontroller)
      .field("Canon1AudioSource", &A::Canon1AudioSource)
      .field("Canon2AudioSource", &A::Canon2AudioSource)
      .field("AngularSpeed", &A::AngularSpeed)
      .field("RPMToFire", &A::RPMToFire)
      .field("actualSpeedRotating", &A::actualSpeedRotating)
      .field("leds", &A::leds)
      .field("LedColor1", &A::LedColor1)
      .field("LedColor2", &A::LedColor2)
      .field("ledsAnimTime", &A::ledsAnimTime)
      .field("AimMaxAngle", &A::AimMaxAngle)
      .field("LaserLine", &A::LaserLine)
      .field("LaserMaxDistance", &A::LaserMaxDistance)
      .field("LaserMask", &A::LaserMask)
      .field("InLineThreshold", &A::InLineThreshold)
      .field("RailGunSmoke", &A::RailGunSmoke)
      .field("RailgunSpawn", &A::RailgunSpawn)
      .field("RailGunLine", &A::RailGunLine)
      .field("RailGunAnimTime", &A::RailGunAnimTime)
      .field("correctAim", &A::correctAim)
      .field("AimUp", &A::AimUp);
}
ENGINE_TYPE(SpiderAim);
