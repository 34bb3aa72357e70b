/*
 * Turns a turret's root in bearing, tilts its emitter, and runs the glow, beam, sounds and target
 * test that go with them. Calls mostly start routines that advance once per frame; the variants
 * ending in C return a handle the caller can wait on. currentRotatingSpeedAPS carries the turning
 * speed from one turn into the next, currentHeatFactor is where the next glow change starts, and
 * hit spaces out the calls to HitCallback. Turns and tilts are planned as times first, then played
 * out in steps that cannot pass their goal.
 */
#include "combat/special_enemies/lasers/laser_turret.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/math/color.h"
#include "engine/math/mathf.h"
#include "engine/math/random.h"
#include "engine/physics/physics.h"
#include "engine/registry/type_builder.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"

using engine::Quaternion;
using engine::Vector3;

namespace {

// Turns `from` along the shortest arc towards `to` by at most `maxDegrees`, landing on `to`
// exactly when it is within reach.
Quaternion StepTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
  // Braking in whole frames can bring the speed slightly below 0; such a step leaves the rotation
  // as it is instead of turning it back.
  if (maxDegrees <= 0) return from;
  if (Quaternion::Angle(from, to) <= maxDegrees) return to;
  return Quaternion::RotateTowards(from, to, maxDegrees);
}

float Dt() {
  return engine::Time::deltaTime();
}

}  // namespace

LaserTurret::LaserTurret() = default;
LaserTurret::~LaserTurret() = default;

void LaserTurret::Awake() {
  tr = transform();
  // A negative MAX_DECALS would become a huge size_t, hence this check and the std::max below.
  if (MAX_DECALS > 0) decals_.reserve(static_cast<size_t>(MAX_DECALS));
  if (engine::LineRenderer* line = LaserLineDecal.get())
    line->positions.reserve(static_cast<size_t>(std::max(MAX_DECALS, 0)));
}

// Dropping the callback releases whatever it captured.
void LaserTurret::OnDestroy() {
  HitCallback = nullptr;
}

// Falls back to the object's own transform, for instance when called before Awake has set tr.
engine::Transform* LaserTurret::emitter() const {
  if (engine::Transform* t = tr.get()) return t;
  return transform();
}

// Angles count up from straight down: 0 is down, 90 is level ahead and 120 is thirty degrees above
// level.
Quaternion LaserTurret::VerticalOrientation(float alphaDeg) {
  return Quaternion::LookRotation(Quaternion::AngleAxis(-alphaDeg, Vector3::right()) *
                                  Vector3::down());
}

// --- turns ---

void LaserTurret::RotateAngle(float angleDegrees) {
  RotateAngleC(angleDegrees);
}

// The angle is added to the root's present heading, so repeated calls add up.
engine::RoutineHandle LaserTurret::RotateAngleC(float angleDegrees) {
  engine::Transform* root = TurretRoot.get();
  Vector3 forward = root ? root->forward() : Vector3::forward();
  return StartRoutine(lookat_dir(Quaternion::AngleAxis(angleDegrees, Vector3::up()) * forward));
}

void LaserTurret::RotateTo(const Vector3& point) {
  engine::Transform* root = TurretRoot.get();
  if (!root) return;
  Vector3 p = root->InverseTransformPoint(point);
  // The height is dropped in the root's own space, so the root turns in bearing and does not tilt.
  p.y = 0;
  StartRoutine(lookat_dir(root->TransformDirection(p.normalized())));
}

void LaserTurret::RotateToDirection(const Vector3& dir) {
  RotateToDirectionC(dir);
}

engine::RoutineHandle LaserTurret::RotateToDirectionC(const Vector3& dir) {
  return StartRoutine(lookat_dir(dir));
}

void LaserTurret::RotateToDirectionLocal(const Vector3& dirLocal) {
  RotateToDirectionLocalC(dirLocal);
}

// dirLocal is relative to the root's heading at the time of the call; later turns do not change
// the goal.
engine::RoutineHandle LaserTurret::RotateToDirectionLocalC(const Vector3& dirLocal) {
  engine::Transform* root = TurretRoot.get();
  return StartRoutine(lookat_dir(root ? root->TransformDirection(dirLocal) : dirLocal));
}

void LaserTurret::RotateForTimeAtMaxSpeed(float time, bool clockwise) {
  RotateForTimeAtMaxSpeedC(time, clockwise);
}

// time covers only the stretch at full speed. The ramps up and down come on top of it.
engine::RoutineHandle LaserTurret::RotateForTimeAtMaxSpeedC(float time, bool clockwise) {
  return StartRoutine(rotate(RotatingSpeedAPS, time, clockwise));
}

// Plans a turn of d degrees from speed w: speed up to V, cruise, brake to 0. With d = 90, w = 0, V
// = 60 and A = 60, both ramps take 1 s and cover 30 degrees, and the remaining 30 take a cruise of
// 0.5 s. V and A must be above 0, which lookat_dir checks.
LaserTurret::TurnPlan LaserTurret::PlanTurn(float d, float w, float V, float A) {
  TurnPlan plan;
  plan.ta = (V - w) / A;
  plan.td = V / A;
  const float da = plan.ta * (V + w) / 2;
  const float dd = V * plan.td / 2;
  // The ramps alone would overrun the angle, so V is not reached. For d = 30 with the same speeds,
  // ta = sqrt(60 * 30) / 60, about 0.71 s, and braking takes as long; each half covers 15 degrees.
  if (da + dd > d) {
    plan.shortTurn = true;
    plan.ta = (std::sqrt(w * w + A * d) - w) / A;
    // Braking also has to shed the starting speed, which takes w / A longer than the speeding up.
    plan.td = plan.ta + w / A;
  } else {
    plan.tc = (d - da - dd) / V;
  }
  return plan;
}

// direction becomes the root's local rotation although callers pass it in world space, so the
// root's parent must not be rotated. Two turns at once would both drive the root and the shared
// speed; wait for one to end before starting the next.
engine::Routine<> LaserTurret::lookat_dir(Vector3 direction) {
  const float V = RotatingSpeedAPS;
  const float A = AngularAcc;
  if (!TurretRoot) co_return;
  if (V <= 0 || A <= 0) {
    // Neither a cruise nor a stop could ever end: the turn is refused rather than left hanging.
    if (!reportedNoSpeed_) {
      reportedNoSpeed_ = true;
      engine::Debug::LogError("[LaserTurret:lookat_local] " + gameObject()->name() +
                              ": no turn without a turning speed and an acceleration above 0");
    }
    co_return;
  }
  const Quaternion Q = Quaternion::LookRotation(direction);
  // The plan starts from the present speed, so a turn that follows an interrupted one does not
  // start from rest.
  const TurnPlan plan =
      PlanTurn(Quaternion::Angle(TurretRoot->localRotation(), Q), currentRotatingSpeedAPS, V, A);
  if (plan.shortTurn) engine::Debug::Log(kShortTurnLog);
  float ta = plan.ta;
  float tc = plan.tc;
  float td = plan.td;
  StartRoutine(playTurretMovementSound(ta, tc, td));
  // Each frame is spent on a single phase, in the order ta, tc, td. The speed changes before the
  // step, so the first frame already moves.
  for (;;) {
    engine::Transform* root = TurretRoot.get();
    if (!root) co_return;
    const float dt = Dt();
    if (ta > 0) {
      ta -= dt;
      currentRotatingSpeedAPS += A * dt;
    } else if (tc > 0) {
      tc -= dt;
    } else if (td > 0) {
      td -= dt;
      currentRotatingSpeedAPS -= A * dt;
    } else {
      // The profile was planned to arrive with the deceleration's end: the turn rests on Q.
      currentRotatingSpeedAPS = 0;
      root->setLocalRotation(Q);
      co_return;
    }
    root->setLocalRotation(StepTowards(root->localRotation(), Q, currentRotatingSpeedAPS * dt));
    co_await engine::NextFrame();
  }
}

// Spins for a time instead of towards a goal, so where the root stops depends on the speed and the
// frame times. Like lookat_dir it leaves the shared speed at 0 when it finishes.
engine::Routine<> LaserTurret::rotate(float angularSpeed, float time, bool clockwise) {
  const float A = AngularAcc;
  if (!TurretRoot) co_return;
  if (A <= 0) {
    engine::Debug::LogError("[LaserTurret:rotate] " + gameObject()->name() +
                            ": no spin without an acceleration above 0");
    co_return;
  }
  const Vector3 axis = clockwise ? Vector3::down() : Vector3::up();
  float td = angularSpeed / A;
  float ta = (angularSpeed - currentRotatingSpeedAPS) / A;
  float rate = A;
  // The turret is already faster than asked and has to slow down. At 90 with 60 wanted and an
  // acceleration of 30, ta is -1, which becomes 1 s at -30 per second.
  if (ta < 0) {
    ta = -ta;
    rate = -A;
  }
  StartRoutine(playTurretMovementSound(ta, time, td));
  for (;;) {
    engine::Transform* root = TurretRoot.get();
    if (!root) co_return;
    const float dt = Dt();
    if (ta > 0) {
      ta -= dt;
      currentRotatingSpeedAPS += rate * dt;
    } else if (time > 0) {
      time -= dt;
    } else if (td > 0) {
      td -= dt;
      currentRotatingSpeedAPS -= A * dt;
    } else {
      currentRotatingSpeedAPS = 0;
      co_return;
    }
    const float step = currentRotatingSpeedAPS * dt;
    // On the last braking frame the speed can fall below 0; without the check the root would
    // twitch backwards.
    if (step > 0) root->Rotate(axis, step, engine::Space::Self);
    co_await engine::NextFrame();
  }
}

// --- tilts ---

void LaserTurret::SweepVertical(float angle1Deg) {
  SweepVerticalC(angle1Deg);
}

engine::RoutineHandle LaserTurret::SweepVerticalC(float angle1Deg) {
  return StartRoutine(sweepRotation(VerticalOrientation(angle1Deg)));
}

void LaserTurret::SweepVertical(float angle1Deg, float angle2Deg, float time) {
  SweepVerticalC(angle1Deg, angle2Deg, time);
}

engine::RoutineHandle LaserTurret::SweepVerticalC(float angle1Deg, float angle2Deg, float time) {
  return StartRoutine(
      sweepRotation(VerticalOrientation(angle1Deg), VerticalOrientation(angle2Deg), time));
}

// The tilt speeds up evenly from rest, so a = A * t * t / 2 gives its time: 40 degrees at an
// acceleration of 20 take 2 s. There is no braking and RotatingSpeedAPS plays no part. With an
// acceleration of 0 or less the time is 0 and the emitter stays where it is.
engine::Routine<> LaserTurret::sweepRotation(Quaternion q1) {
  engine::Transform* e = emitter();
  const float a = Quaternion::Angle(e->localRotation(), q1);
  float t = AngularAcc > 0 ? std::sqrt(2 * a / AngularAcc) : 0;
  float s = 0;
  StartRoutine(PlayLaserMovementSound(t));
  while (t > 0) {
    const float dt = Dt();
    // Raising the speed before the step makes the steps add up to at least the whole angle, and
    // StepTowards then stops on q1.
    s += AngularAcc * dt;
    e = emitter();
    e->setLocalRotation(StepTowards(e->localRotation(), q1, s * dt));
    t -= dt;
    co_await engine::NextFrame();
  }
}

// Tilts to q1 with growing speed, then on to q2 at the steady RotatingSpeedAPS. time limits the
// second leg only.
engine::Routine<> LaserTurret::sweepRotation(Quaternion q1, Quaternion q2, float time) {
  engine::Transform* e = emitter();
  const float a1 = Quaternion::Angle(e->localRotation(), q1);
  const float a2 = Quaternion::Angle(q1, q2);
  float t = AngularAcc > 0 ? std::sqrt(2 * a1 / AngularAcc) : 0;
  float s = 0;
  StartRoutine(PlayLaserMovementSound(t));
  while (t > 0) {
    const float dt = Dt();
    s += AngularAcc * dt;
    e = emitter();
    e->setLocalRotation(StepTowards(e->localRotation(), q1, s * dt));
    t -= dt;
    co_await engine::NextFrame();
  }
  // t is 0 or below here: the first leg's overshoot lengthens the second.
  const float V = RotatingSpeedAPS;
  float T = time - t;
  // The leg ends once q2 can be reached: 60 degrees at 30 per second take 2 s even when time is 5.
  // When time is the shorter one, the emitter stops before q2.
  if (V > 0) T = std::min(T, a2 / V);
  s = V;
  StartRoutine(PlayLaserMovementSound(T));
  while (T > 0) {
    const float dt = Dt();
    e = emitter();
    e->setLocalRotation(StepTowards(e->localRotation(), q2, s * dt));
    T -= dt;
    co_await engine::NextFrame();
  }
}

// --- glow ---

void LaserTurret::setGlow(engine::Renderer* r, float value) const {
  if (!r) return;
  if (engine::Material* m = r->material()) m->SetFloat(kGlowValue, value);
}

void LaserTurret::Heat() {
  // The charge sound plays even when there is no heat hint to glow.
  if (engine::AudioSource* source = LaserBeamAudio.get(); source && LaserBeamChargeAudioClip)
    source->PlayOneShot(LaserBeamChargeAudioClip.get());
  if (HeatHint) StartRoutine(animate_heat(1, HeatTime));
}

void LaserTurret::Cooldown() {
  if (HeatHint) StartRoutine(animate_heat(0, CooldownTime));
}

void LaserTurret::Heat(float time) {
  HeatC(time);
}
// The handle lasts for the given time even without a heat hint, so a caller can still pace itself
// by it.
engine::RoutineHandle LaserTurret::HeatC(float time) {
  return StartRoutine(animate_heat(1, time));
}
void LaserTurret::Cooldown(float time) {
  CooldownC(time);
}
engine::RoutineHandle LaserTurret::CooldownC(float time) {
  return StartRoutine(animate_heat(0, time));
}

// Moves the glow in a straight line from currentHeatFactor to factor. currentHeatFactor changes
// only at the end, because each frame's value is worked out from it as the starting point.
engine::Routine<> LaserTurret::animate_heat(float factor, float time) {
  // Applies one glow value to the heat hint in its mode.
  auto apply = [](LaserTurret* self, engine::Color c, float value) {
    engine::Renderer* hint = self->HeatHint.get();
    if (!hint) return;
    engine::Material* m = hint->material();
    if (!m) return;
    if (self->UseHintColor) {
      c.a = value;
      m->setColor(c);
    } else {
      m->SetFloat(kGlowValue, value);
    }
  };
  // The colour is read once, so that apply changes its alpha and keeps the rest.
  engine::Color c = engine::Color::white();
  if (engine::Renderer* hint = HeatHint.get(); hint && UseHintColor) {
    if (engine::Material* m = hint->material()) c = m->color();
  }
  float r = time;
  while (r > 0) {
    // Lowering r first lets the last frame reach factor, and the clamp absorbs the overshoot. From
    // 0 to 1 over 2 s, the value with 0.5 s left is 0.75. A time of 0 skips the loop, so nothing
    // is divided by 0.
    r -= Dt();
    const float value = currentHeatFactor + (factor - currentHeatFactor) *
                                                (1 - engine::Mathf::Clamp(r / time, 0.0f, 1.0f));
    apply(this, c, value);
    co_await engine::NextFrame();
  }
  currentHeatFactor = factor;
  apply(this, c, factor);
}

void LaserTurret::Hit() {
  if (!HitHint) return;
  // A new hit ends the running flash and starts it over; otherwise two routines would write the
  // same glow.
  hitFlash_.Stop();
  hitFlash_ = StartRoutine(hitAnimation(kHitFlashTime));
}

engine::Routine<> LaserTurret::hitAnimation(float t) {
  setGlow(HitHint.get(), 2);
  float tl = t;
  while (tl > 0) {
    // The glow climbs from 0 towards 2 as the time runs out, passing 1 halfway, and drops to 0
    // after the loop.
    setGlow(HitHint.get(), 2 * (1 - tl / t));
    tl -= Dt();
    co_await engine::NextFrame();
  }
  setGlow(HitHint.get(), 0);
}

// --- charge, beam and sounds ---

void LaserTurret::ChargeLaser() {
  if (engine::GameObject* charge = LaserCharge.get()) charge->SetActive(true);
  if (engine::AudioSource* source = LaserBeamAudio.get(); source && LaserBeamChargeAudioClip)
    source->PlayOneShot(LaserBeamChargeAudioClip.get());
}

void LaserTurret::StopChargeLaser() {
  if (engine::GameObject* charge = LaserCharge.get()) charge->SetActive(false);
}

void LaserTurret::ShowLaserLine(float time) {
  if (engine::AudioSource* source = LaserBeamAudio.get()) {
    source->loop = true;
    source->clip = LaserBeamAudioClip;
    source->Play();
  }
  if (engine::GameObject* beam = LaserBeam.get()) beam->SetActive(true);
  // HideLaserLine does not cancel this timer, so a caller that hides the beam early and may show
  // it again soon should stop the routines first, as the vertical sweep does.
  StartRoutine(waitAndCall(time, [this] { HideLaserLine(); }));
}

void LaserTurret::HideLaserLine() {
  if (engine::AudioSource* source = LaserBeamAudio.get()) source->Stop();
  if (engine::GameObject* beam = LaserBeam.get()) beam->SetActive(false);
  if (engine::GameObject* mark = LaserMark.get()) mark->SetActive(false);
  // The line of burn marks stays for another second after the beam is gone.
  StartRoutine(waitAndHideDecal(1));
}

void LaserTurret::PlayLaserAudio() {
  if (engine::AudioSource* source = LaserAudio.get()) {
    source->pitch = engine::Random::Range(0.8f, 1.1f);
    source->Play();
  }
}

void LaserTurret::StopLaserAudio() {
  if (engine::AudioSource* source = LaserAudio.get()) source->Stop();
}

// Ends by starting a routine, so call it after StopAllRoutines and not before, or the marks stay
// visible.
void LaserTurret::Clear() {
  if (engine::GameObject* mark = LaserMark.get()) mark->SetActive(false);
  setGlow(HitHint.get(), 0);
  if (engine::GameObject* charge = LaserCharge.get()) charge->SetActive(false);
  for (engine::AudioSource* source : {TurretAudio.get(), LaserBeamAudio.get(), LaserAudio.get()})
    if (source) source->Stop();
  StartRoutine(waitAndHideDecal(1));
}

// function is taken by value so that it lives in the routine across the wait.
engine::Routine<> LaserTurret::waitAndCall(float time, std::function<void()> function) {
  co_await engine::WaitSeconds(time);
  if (function) function();
}

engine::Routine<> LaserTurret::waitAndHideDecal(float time) {
  co_await engine::WaitSeconds(time);
  if (engine::LineRenderer* line = LaserLineDecal.get()) line->gameObject()->SetActive(false);
}

// Restarts the sound for each tilt and stops it after t1 seconds. All tilts share LaserAudio, so a
// tilt started early can have its sound ended by the timer of the one before.
engine::Routine<> LaserTurret::PlayLaserMovementSound(float t1) {
  engine::AudioSource* source = LaserAudio.get();
  if (!source) co_return;
  source->Stop();
  source->Play();
  co_await engine::WaitSeconds(t1);
  if (engine::AudioSource* again = LaserAudio.get()) again->Stop();
}

// Fits the three movement clips to the planned phases of a turn. The times are cut down to what
// the clips can fill, while total keeps the length of the whole movement.
engine::Routine<> LaserTurret::playTurretMovementSound(float accTime, float loopTime,
                                                       float deccTime) {
  if (!TurretAudio) co_return;
  engine::AudioClip* accClip = TurretAccAudio.get();
  engine::AudioClip* loopClip = TurretLoopAudio.get();
  engine::AudioClip* deccClip = TurretDeccAudio.get();
  const float total = accTime + loopTime + deccTime;
  // spill gathers the parts of the ramps that outlast their clips, and the loop is lengthened by
  // it. Ramps of 3 s around a cruise of 2 s, with ramp clips of 1 s, give a spill of 4: 1 s, then
  // 6 s of loop, then 1 s, again 8 s in all.
  float spill = 0;
  if (!accClip) {
    accTime = 0;
  } else if (accTime > accClip->length) {
    spill += accTime - accClip->length;
    accTime = accClip->length;
  }
  if (!loopClip) loopTime = 0;
  if (!deccClip) {
    deccTime = 0;
  } else if (deccTime > deccClip->length) {
    spill += deccTime - deccClip->length;
    deccTime = deccClip->length;
  }
  auto playLoop = [](LaserTurret* self) {
    if (engine::AudioSource* s = self->TurretAudio.get()) {
      s->clip = self->TurretLoopAudio;
      s->loop = true;
      s->Play();
    }
  };
  auto oneShot = [](LaserTurret* self, engine::AudioClip* clip) {
    if (engine::AudioSource* s = self->TurretAudio.get()) s->PlayOneShot(clip);
  };
  auto stop = [](LaserTurret* self) {
    if (engine::AudioSource* s = self->TurretAudio.get()) s->Stop();
  };
  auto newPitch = [](LaserTurret* self) {
    if (engine::AudioSource* s = self->TurretAudio.get())
      s->pitch = engine::Random::Range(0.9f, 1.0f);
  };

  if (accTime > 0) {
    newPitch(this);
    oneShot(this, accClip);
    co_await engine::WaitSeconds(accTime);
    const float left = total - accTime;
    // What remains is no longer than the acceleration clip itself, so the turn ends without a loop
    // or a braking sound.
    if (left <= accClip->length) {
      stop(this);
    } else if (deccTime == 0) {
      if (loopTime > 0) {
        playLoop(this);
        co_await engine::WaitSeconds(loopTime + spill);
        stop(this);
      }
    } else if (deccClip->length < left) {
      if (loopTime > 0) {
        playLoop(this);
        co_await engine::WaitSeconds(loopTime + spill);
        // The loop would go on under the braking clip if it were not stopped first.
        stop(this);
        oneShot(this, deccClip);
      } else {
        // Without a loop the wait places the braking clip at the end: with 5 s left and a clip of
        // 2 s it starts after 3 s.
        co_await engine::WaitSeconds(left - deccClip->length);
        oneShot(this, deccClip);
      }
    }
  } else if (loopTime > 0) {
    playLoop(this);
    if (deccTime == 0) {
      // With no ramp clip to play, the loop covers the whole movement rather than only the cruise.
      co_await engine::WaitSeconds(total);
      stop(this);
    } else {
      co_await engine::WaitSeconds(loopTime + spill);
      if (total > deccClip->length) {
        newPitch(this);
        stop(this);
        oneShot(this, deccClip);
      } else {
        stop(this);
      }
    }
  } else if (deccTime > 0) {
    newPitch(this);
    oneShot(this, deccClip);
    co_await engine::WaitSeconds(deccTime);
    stop(this);
  }
}

// --- target test and ray ---

void LaserTurret::CheckForTarget(float time, engine::Transform* t) {
  StartRoutine(checkTarget(time, engine::Ref<engine::Transform>(t)));
  if (AnimateLaser) StartRoutine(animateLaser(time));
}

void LaserTurret::raiseDownFlag() {
  hit = false;
}

// Tests bearing and elevation separately in the emitter's space, each against its own window.
// H_FOV and V_FOV are half-angles. Neither LaserDistance nor anything standing in between is taken
// into account.
engine::Routine<> LaserTurret::checkTarget(float time, engine::Ref<engine::Transform> t) {
  // A flag left up by an earlier run would otherwise block the first hit of this one.
  hit = false;
  const float hth = std::cos(H_FOV * engine::Mathf::Deg2Rad);
  const float vth = std::cos(V_FOV * engine::Mathf::Deg2Rad);
  while (time > 0) {
    engine::Transform* target = t.get();
    if (target) {
      engine::Transform* e = emitter();
      const Vector3 p = e->InverseTransformPoint(target->position());
      const Vector3 h = Vector3(p.x, 0, p.z).normalized();
      // For a unit vector z is the cosine of its angle to the beam, so a larger z means closer. A
      // target at (1, 0, 10) has h.z of about 0.995: inside a window of 10 degrees (0.985) but
      // outside one of 5 (0.996).
      if (h.z >= hth) {
        // Folding x into z leaves the elevation alone, so a sideways offset does not count twice.
        const Vector3 v = Vector3(0, p.y, std::sqrt(p.x * p.x + p.z * p.z)).normalized();
        if (v.z >= vth && !hit) {
          // Raised before the callback runs. It stays up for HitRatioTime, so a target that
          // remains in the beam for 2 s with a ratio of 0.5 is hit about four times.
          hit = true;
          if (HitCallback) {
            // The callback may stop this routine (a killing hit): copy it first.
            auto callback = HitCallback;
            callback(target->position(), e->forward());
          }
          Invoke("raiseDownFlag", HitRatioTime);
        }
      }
    }
    time -= Dt();
    co_await engine::NextFrame();
  }
}

// Leaves a mark at a struck point, using at most MAX_DECALS copies of the template.
void LaserTurret::placeDecal(const Vector3& point, const Vector3& normal) {
  // With no copies allowed the code for a full ring would index an empty vector and divide by its
  // size of 0.
  if (MAX_DECALS <= 0) return;
  const engine::GameObject* tmpl = LaserDecal.get();
  // The small offset along the normal lifts the mark off the surface, which would otherwise
  // flicker through it.
  const Vector3 at = point + normal * 0.01f;
  const Quaternion facing = Quaternion::LookRotation(-normal);
  engine::GameObject* copy = nullptr;
  if (decals_.size() < static_cast<size_t>(MAX_DECALS)) {
    copy = engine::Instantiate(tmpl, at, facing);
    decals_.emplace_back(copy);
  } else {
    // The ring is full: the oldest copy moves to the new mark (a copy gone meanwhile is made
    // again in its slot).
    engine::Ref<engine::GameObject>& slot = decals_[nextDecal_];
    // The slots are used in turn: with three copies, slot 2 is followed by slot 0.
    nextDecal_ = (nextDecal_ + 1) % decals_.size();
    copy = slot.get();
    if (copy) {
      copy->transform()->SetPositionAndRotation(at, facing);
    } else {
      copy = engine::Instantiate(tmpl, at, facing);
      slot = copy;
    }
  }
  // A failed copy still occupies its slot, and is tried again when the ring comes round to it.
  if (!copy) return;
  copy->transform()->setLocalScale(Vector3(0.1f, 0.1f, 0.1f));
  copy->SetActive(true);
}

engine::Routine<> LaserTurret::animateLaser(float time) {
  if (engine::GameObject* mark = LaserMark.get()) mark->SetActive(true);
  if (engine::LineRenderer* line = LaserLineDecal.get()) {
    line->gameObject()->SetActive(true);
    // Points of the previous beam would otherwise be joined to the new ones.
    line->positions.clear();
  }
  while (time > 0) {
    engine::Transform* e = emitter();
    const Vector3 origin = e->position();
    const Vector3 forward = e->forward();
    engine::GameObject* mark = LaserMark.get();
    // The ray is cast again each frame with the current LaserDistance, so a change of length takes
    // effect during the beam.
    if (auto ray = engine::Physics::Raycast(origin, forward, LaserDistance, RaycastLayerMask)) {
      if (mark) mark->transform()->setPosition(ray->point);
      // A decal template takes precedence over the line. Decals recycle their oldest copy, whereas
      // the line simply stops growing at MAX_DECALS points.
      if (LaserDecal) {
        placeDecal(ray->point, ray->normal);
      } else if (engine::LineRenderer* line = LaserLineDecal.get();
                 line && line->positionCount() < MAX_DECALS) {
        line->positions.push_back(ray->point);
      }
    } else if (mark) {
      // Nothing was struck, so the mark sits at the far end of the beam.
      mark->transform()->setPosition(origin + forward * LaserDistance);
    }
    time -= Dt();
    co_await engine::NextFrame();
  }
  StartRoutine(waitAndHideDecal(1));
  if (engine::GameObject* mark = LaserMark.get()) mark->SetActive(false);
}

void LaserTurret::describe(engine::TypeBuilder<LaserTurret>& t) {
  using C = LaserTurret;
  // checkTarget invokes raiseDownFlag by its registered name, so the two strings must stay equal.
  // Heat and Cooldown are overloaded, and the casts pick the versions without arguments.
  t.field("LaserBeamAudio", &C::LaserBeamAudio)
      .field("LaserBeamAudioClip", &C::LaserBeamAudioClip)
      .field("LaserBeamChargeAudioClip", &C::LaserBeamChargeAudioClip)
      .field("LaserAudio", &C::LaserAudio)
      .field("TurretAudio", &C::TurretAudio)
      .field("TurretAccAudio", &C::TurretAccAudio)
      .field("TurretDeccAudio", &C::TurretDeccAudio)
      .field("TurretLoopAudio", &C::TurretLoopAudio)
      .field("LaserBeam", &C::LaserBeam)
      .field("HeatHint", &C::HeatHint)
      .field("HitHint", &C::HitHint)
      .field("LaserCharge", &C::LaserCharge)
      .field("UseHintColor", &C::UseHintColor)
      .field("HeatTime", &C::HeatTime)
      .field("CooldownTime", &C::CooldownTime)
      .field("TurretRoot", &C::TurretRoot)
      .field("HitRatioTime", &C::HitRatioTime)
      .field("RotatingSpeedAPS", &C::RotatingSpeedAPS)
      .field("AngularAcc", &C::AngularAcc)
      .field("H_FOV", &C::H_FOV)
      .field("V_FOV", &C::V_FOV)
      .field("LaserDistance", &C::LaserDistance)
      .field("AnimateLaser", &C::AnimateLaser)
      .field("RaycastLayerMask", &C::RaycastLayerMask)
      .field("LaserMark", &C::LaserMark)
      .field("LaserDecal", &C::LaserDecal)
      .field("LaserLineDecal", &C::LaserLineDecal)
      .field("MAX_DECALS", &C::MAX_DECALS)
      .method("raiseDownFlag", &C::raiseDownFlag)
      .method("Heat", static_cast<void (C::*)()>(&C::Heat))
      .method("Cooldown", static_cast<void (C::*)()>(&C::Cooldown))
      .method("ChargeLaser", &C::ChargeLaser)
      .method("StopChargeLaser", &C::StopChargeLaser)
      .method("HideLaserLine", &C::HideLaserLine)
      .method("Hit", &C::Hit)
      .method("Clear", &C::Clear);
}
ENGINE_TYPE(LaserTurret);
