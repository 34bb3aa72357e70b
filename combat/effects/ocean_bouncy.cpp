/*
 * Keeps an object on the water at a followed transform. Start detaches it, finds the water and
 * takes a first height; Update samples the water at two points along the followed forward axis,
 * eases the height towards their mean and turns towards the slope. The horizontal position is
 * copied without easing.
 */
#include "combat/effects/ocean_bouncy.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/registry/type_builder.h"
#include "platform/water/water_surface.h"

using engine::Quaternion;
using engine::Vector3;

WaterSurface* ocean_bouncy::Water() {
  // water_ is a raw pointer, so it is handed out only while the component reference to the same
  // object still holds.
  return waterComponent_ ? water_ : nullptr;
}

void ocean_bouncy::Start() {
  transform()->SetParent(nullptr, true);
  water_ = WaterSurface::Find();
  waterComponent_ = dynamic_cast<engine::Component*>(water_);
  // Gives the easing a sensible start; otherwise the float would climb or sink from height 0.
  if (engine::Transform* f = followObj.get()) finalY_ = f->position().y;
}

void ocean_bouncy::Update() {
  engine::Transform* f = followObj.get();
  WaterSurface* water = Water();
  if (!f || !water) return;
  const float dt = engine::Time::deltaTime();
  const Vector3 F = f->position();
  const Vector3 fwd = f->forward();
  const Vector3 up = f->up();
  // With forwardmul at 3, A lies 6 units ahead and B exactly at the followed object.
  const Vector3 A = F + fwd * (9 - forwardmul);
  const Vector3 B = F + fwd * (3 - forwardmul);
  const float hA = mag * water->WaterHeight(A.x, A.z);
  const float hB = mag * water->WaterHeight(B.x, B.z);
  finalY_ = engine::Mathf::Lerp(finalY_, (hA + hB) / 2, dt * speeddelta);
  transform()->setPosition(Vector3(F.x, finalY_, F.z) + offset);
  // The back height is added like the front one: the float leans with the swell under it.
  const Vector3 look = ((A + up * hA) - B + up * hB) * mag_rot;
  const Quaternion target = Quaternion::LookRotation(look) * Quaternion::Euler(offset_rot);
  transform()->setRotation(Quaternion::Lerp(transform()->rotation(), target, dt * speeddelta_rot));
}

void ocean_bouncy::describe(engine::TypeBuilder<ocean_bouncy>& t) {
  t.field("followObj", &ocean_bouncy::followObj)
      .field("mag", &ocean_bouncy::mag)
      .field("speeddelta", &ocean_bouncy::speeddelta)
      .field("offset", &ocean_bouncy::offset)
      .field("offset_rot", &ocean_bouncy::offset_rot)
      .field("mag_rot", &ocean_bouncy::mag_rot)
      .field("speeddelta_rot", &ocean_bouncy::speeddelta_rot)
      .field("forwardmul", &ocean_bouncy::forwardmul);
}
ENGINE_TYPE(ocean_bouncy);
