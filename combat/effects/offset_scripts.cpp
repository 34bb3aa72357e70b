/*
 * Holds small per-frame motions of two kinds. Three components swing or shake around a pose
 * captured in Start, writing base plus offset each time so that errors do not add up. The other
 * three follow or face another transform and skip the frame when it is not there.
 */
#include "combat/effects/offset_scripts.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/euler_angle.h"
#include "engine/math/random.h"
#include "engine/registry/type_builder.h"

using engine::Quaternion;
using engine::Vector3;

// --- OffsetPositionSin ---

void OffsetPositionSin::Start() {
  basePosition = transform()->localPosition();
}

void OffsetPositionSin::Update() {
  // The phase comes from global game time, so the swing need not begin at the base. With frecuency
  // 2 the full offset is first reached after about 0.79 seconds.
  const float s = std::sin(engine::Time::time() * frecuency);
  transform()->setLocalPosition(basePosition + offset * s +
                                engine::Random::insideUnitSphere() * 0.025f);
}

void OffsetPositionSin::describe(engine::TypeBuilder<OffsetPositionSin>& t) {
  t.field("offset", &OffsetPositionSin::offset).field("frecuency", &OffsetPositionSin::frecuency);
}
ENGINE_TYPE(OffsetPositionSin);

// --- vibrateObject ---

void vibrateObject::Start() {
  if (!target) target = transform();
  basePosition = target->localPosition();
  baseRotation = target->localRotation();
}

void vibrateObject::LateUpdate() {
  engine::Transform* t = target.get();
  if (!t) return;
  // Both writes start from the captured pose, so any other change to the target's local position
  // or rotation is overwritten.
  t->setLocalPosition(basePosition + engine::Random::insideUnitSphere() * 0.02f);
  t->setLocalRotation(baseRotation * Quaternion::Euler(engine::Random::insideUnitSphere() * 0.1f));
}

void vibrateObject::describe(engine::TypeBuilder<vibrateObject>& t) {
  t.field("target", &vibrateObject::target);
}
ENGINE_TYPE(vibrateObject);

// --- wintermove ---

void wintermove::Start() {
  basePosition = transform()->position();
  // Separate random speeds keep copies out of step and the two axes from tracing one fixed line. A
  // full swing takes about 4.2 to 8.4 seconds.
  multiplicadorX = engine::Random::Range(0.75f, 1.5f);
  multiplicadorY = engine::Random::Range(0.75f, 1.5f);
}

void wintermove::Update() {
  const float t = engine::Time::timeSinceLevelLoad();
  transform()->setPosition(basePosition + Vector3(std::sin(t * multiplicadorX) * sesgo.x, 0,
                                                  std::sin(t * multiplicadorY) * sesgo.z));
}

ENGINE_TYPE_PLAIN(wintermove);

// --- rainfollow ---

void rainfollow::Update() {
  const engine::Transform* f = objToFollow.get();
  if (!f) return;
  const Vector3 at = f->position();
  // The object keeps its own height and copies only x and z.
  transform()->setPosition(Vector3(at.x, transform()->position().y, at.z));
  // Only the yaw is taken over, so pitch and roll of the followed object do not tilt this one.
  transform()->setRotation(Quaternion::Euler(0, engine::EulerYaw(f->rotation()), 0));
}

void rainfollow::describe(engine::TypeBuilder<rainfollow>& t) {
  t.field("objToFollow", &rainfollow::objToFollow);
}
ENGINE_TYPE(rainfollow);

// --- followToObj ---

void followToObj::Start() {
  if (const engine::Transform* f = objToFollow.get())
    initial_diference_pos = f->position() - transform()->position();
}

void followToObj::Update() {
  // Subtracting the starting gap restores the spacing: followed at 10 and self at 7 gives 3, so
  // moving to 12 puts this object at 9. Rotation is ignored.
  if (const engine::Transform* f = objToFollow.get())
    transform()->setPosition(f->position() - initial_diference_pos);
}

void followToObj::describe(engine::TypeBuilder<followToObj>& t) {
  t.field("objToFollow", &followToObj::objToFollow);
}
ENGINE_TYPE(followToObj);

// --- LookAt ---

void LookAt::LateUpdate() {
  if (const engine::Transform* c = cam.get()) transform()->LookAt(c->position());
}

void LookAt::describe(engine::TypeBuilder<LookAt>& t) {
  t.field("cam", &LookAt::cam);
}
ENGINE_TYPE(LookAt);
