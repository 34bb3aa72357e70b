/*
 * Drives idle motion from noise and random draws, with two shared helpers: Hover blends a pose
 * towards a rest pose plus weighted noise, and RandomWithin draws a point in a box. The hovering
 * components do nothing until Activate has captured their rest pose; the jitter components chase a
 * fresh random target each frame. RandomRangePos instead runs a routine that starts on enable and
 * is stopped on disable. A rest position is read from a live transform that may itself be moved,
 * so it has to be captured before the first move.
 */
#include "combat/effects/noise_motion.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/math/random.h"
#include "engine/registry/type_builder.h"

namespace {

using engine::Vector3;

// One frame of a hover: position (and, when asked, Euler angles) approach the rest pose plus
// the noise value times the weights.
void Hover(engine::Transform* t, float n, const Vector3& restPos, const Vector3& weights,
           float lerp, bool rotate, const Vector3& restRot, const Vector3& rotWeights,
           Vector3& rotation) {
  // The lerp factor is a share per frame, not scaled by frame time. With rest height 2, weight 1
  // and noise 0.5 the goal is 2.5, so a factor of 0.03 lifts the object from 2 to 2.015.
  t->setLocalPosition(Vector3::Lerp(t->localPosition(), restPos + weights * n, lerp));
  if (!rotate) return;
  // The angles are kept here, not read back: a rotation read back as angles may wrap.
  rotation = Vector3::Lerp(rotation, restRot + rotWeights * n, lerp);
  t->setLocalEulerAngles(rotation);
}

// Draws x, y and z in separate statements. Reordering them would change which offsets a given seed
// produces.
Vector3 RandomWithin(const Vector3& margin) {
  const float x = engine::Random::Range(-margin.x, margin.x);
  const float y = engine::Random::Range(-margin.y, margin.y);
  const float z = engine::Random::Range(-margin.z, margin.z);
  return {x, y, z};
}

}  // namespace

// ------------------------------------------------------------------ flyperlin

void flyperlin::Start() {
  if (automaticActivate) ActivateOn();
}

void flyperlin::ActivateOn() {
  // Invoke takes the method by its name as a string, so the compiler does not notice when Activate
  // is renamed.
  Invoke("Activate", activateTime);
}

// Every call takes the rest pose anew. Calling it during a hover makes the displaced pose the new
// centre.
void flyperlin::Activate() {
  originalpos_ = transform()->localPosition();
  originalrot_ = transform()->localEulerAngles();
  // The blend starts from the present angles; without this the first frames would turn from an old
  // or empty value.
  rotation_ = originalrot_;
  active_ = true;
}

void flyperlin::Update() {
  if (!active_) return;
  // Game time is the only input that varies, so all instances get the same noise value in a frame
  // and those with equal weights move in step.
  const float n = engine::Mathf::PerlinNoise(0.5f, engine::Time::time());
  Hover(transform(), n, originalpos_, FlyingNoiseWeights, LerpSpeed, enableflyRotation,
        originalrot_, FlyingNoiseWeightsRotation, rotation_);
}

void flyperlin::describe(engine::TypeBuilder<flyperlin>& t) {
  // Only the settings and the two activation methods are registered; the captured pose and active_
  // are run-time state.
  t.field("activateTime", &flyperlin::activateTime)
      .field("automaticActivate", &flyperlin::automaticActivate)
      .field("FlyingNoiseWeights", &flyperlin::FlyingNoiseWeights)
      .field("enableflyRotation", &flyperlin::enableflyRotation)
      .field("FlyingNoiseWeightsRotation", &flyperlin::FlyingNoiseWeightsRotation)
      .field("LerpSpeed", &flyperlin::LerpSpeed)
      .method("ActivateOn", &flyperlin::ActivateOn)
      .method("Activate", &flyperlin::Activate);
}
ENGINE_TYPE(flyperlin);

// ------------------------------------------------------------------ PerlinFloatingObject

engine::Transform* PerlinFloatingObject::Moved() {
  if (!tr) tr = transform();
  return tr.get();
}

void PerlinFloatingObject::Start() {
  if (automaticActivate) ActivateOn();
}

void PerlinFloatingObject::ActivateOn() {
  if (activateTime_ == 0)
    Activate();
  else
    Invoke("Activate", activateTime_);
}

void PerlinFloatingObject::Activate() {
  engine::Transform* t = Moved();
  if (!t) return;
  originalpos_ = t->localPosition();
  originalrot_ = t->localEulerAngles();
  rotation_ = originalrot_;
  // This time stamp is the zero point of the noise in Update, so it must be set together with the
  // rest pose.
  activateTime_ = engine::Time::time();
  active_ = true;
}

void PerlinFloatingObject::Update() {
  engine::Transform* t = Moved();
  if (!active_ || !t) return;
  const float n = engine::Mathf::PerlinNoise(0.5f, engine::Time::time() - activateTime_);
  Hover(t, n, originalpos_, FlyingNoiseWeights, LerpSpeed, enableflyRotation, originalrot_,
        FlyingNoiseWeightsRotation, rotation_);
}

void PerlinFloatingObject::describe(engine::TypeBuilder<PerlinFloatingObject>& t) {
  t.field("automaticActivate", &PerlinFloatingObject::automaticActivate)
      .field("FlyingNoiseWeights", &PerlinFloatingObject::FlyingNoiseWeights)
      .field("enableflyRotation", &PerlinFloatingObject::enableflyRotation)
      .field("FlyingNoiseWeightsRotation", &PerlinFloatingObject::FlyingNoiseWeightsRotation)
      .field("LerpSpeed", &PerlinFloatingObject::LerpSpeed)
      .field("tr", &PerlinFloatingObject::tr)
      .field("delay", &PerlinFloatingObject::delay)
      .method("ActivateOn", &PerlinFloatingObject::ActivateOn)
      .method("Activate", &PerlinFloatingObject::Activate);
}
ENGINE_TYPE(PerlinFloatingObject);

// ------------------------------------------------------------------ PerlinOffset

void PerlinOffset::Start() {
  // The two flags are tested separately and share one delay, so isHideOnTime has to be off for the
  // object to outlive TimeToHide.
  if (isHideOnTime) Invoke("HideOnTime", TimeToHide);
  if (isEnableOnTime) Invoke("DisableOnTime", TimeToHide);
}

void PerlinOffset::HideOnTime() {
  engine::Destroy(gameObject());
}
void PerlinOffset::DisableOnTime() {
  setEnabled(false);
}

void PerlinOffset::Update() {
  const float n = engine::Mathf::PerlinNoise(engine::Time::time() * Frecuency, 0);
  const Vector3 r = RandomWithin(RandomMargin);
  // There is no stored centre: the goal is the bare offset, hence the parent's origin. A draw of
  // 0.8 with noise 0.5 gives a goal of 0.4, and a frame of 0.02 s covers a tenth of the way, from
  // 0 to 0.04.
  transform()->setLocalPosition(
      Vector3::Lerp(transform()->localPosition(), r * n, engine::Time::deltaTime() * 5));
}

void PerlinOffset::describe(engine::TypeBuilder<PerlinOffset>& t) {
  t.field("Frecuency", &PerlinOffset::Frecuency)
      .field("RandomMargin", &PerlinOffset::RandomMargin)
      .field("isHideOnTime", &PerlinOffset::isHideOnTime)
      .field("isEnableOnTime", &PerlinOffset::isEnableOnTime)
      .field("TimeToHide", &PerlinOffset::TimeToHide)
      .method("HideOnTime", &PerlinOffset::HideOnTime)
      .method("DisableOnTime", &PerlinOffset::DisableOnTime);
}
ENGINE_TYPE(PerlinOffset);

// ------------------------------------------------------------------ PerlinRandOffset

void PerlinRandOffset::Start() {
  // Update adds its offsets to this stored position and not to the current one, so the jitter
  // cannot wander off.
  localpos_ = transform()->localPosition();
}

void PerlinRandOffset::Update() {
  const float n = engine::Mathf::PerlinNoise(engine::Time::time() * Frecuency, 0);
  const Vector3 r = RandomWithin(RandomMargin);
  transform()->setLocalPosition(Vector3::Lerp(transform()->localPosition(), localpos_ + r * n,
                                              engine::Time::deltaTime() * 5));
}

void PerlinRandOffset::describe(engine::TypeBuilder<PerlinRandOffset>& t) {
  t.field("Frecuency", &PerlinRandOffset::Frecuency)
      .field("RandomMargin", &PerlinRandOffset::RandomMargin);
}
ENGINE_TYPE(PerlinRandOffset);

// ------------------------------------------------------------------ RandomRangePos

void RandomRangePos::Awake() {
  if (!Target) Target = transform();
  // Read from the component's own transform even when Target is another one; the loop then writes
  // it as local coordinates under Target's parent.
  startPosition_ = transform()->localPosition();
}

void RandomRangePos::OnEnable() {
  // The handle lets OnDisable stop this loop. Without that stop, enabling again could leave two
  // loops moving the same target.
  loop_ = StartRoutine(&RandomRangePos::Loop);
}

void RandomRangePos::OnDisable() {
  StopRoutine(loop_);
  transform()->setLocalPosition(startPosition_);
}

engine::Routine<> RandomRangePos::Loop() {
  for (;;) {
    // Waiting comes first, so enabling causes no immediate jump. With the default times the pause
    // lasts 1 to 2.5 seconds, and the fields are read again each round.
    co_await engine::WaitSeconds(updateTime + engine::Random::Range(0.0f, maxRandomTime));
    const float x = engine::Random::Range(-range.x, range.x);
    const float y = engine::Random::Range(-range.y, range.y);
    const float z = engine::Random::Range(-range.z, range.z);
    // Target is fetched after the wait because it may have gone meanwhile; the round is then
    // skipped and the loop goes on. From start (0, 2, 0), draws of 0.4, -0.2 and 0.6 give (-0.4,
    // 1.8, -0.6); the mirrored x and z axes leave the symmetric box unchanged.
    if (engine::Transform* t = Target.get())
      t->setLocalPosition(startPosition_ + Vector3(-1, 0, 0) * x + Vector3(0, 1, 0) * y +
                          Vector3(0, 0, -1) * z);
  }
}

void RandomRangePos::describe(engine::TypeBuilder<RandomRangePos>& t) {
  t.field("Target", &RandomRangePos::Target)
      .field("updateTime", &RandomRangePos::updateTime)
      .field("maxRandomTime", &RandomRangePos::maxRandomTime)
      .field("range", &RandomRangePos::range);
}
ENGINE_TYPE(RandomRangePos);
