/*
 * Moves a trail from its launch point toward a target and hands over to the derived trail at
 * arrival. StarMoving sets up the flight, Update advances it and counts DistanceBet down, and the
 * step that brings it to zero or below calls Arrive. From there hide ends the flight and leads to
 * destroy, directly or by a delayed call. MakeArrowAnchor and PlaceArrow serve trails that leave
 * an arrow behind, and the second needs the anchor made by the first.
 */
#include "combat/effects/bullet_trail_flight.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/registry/type_builder.h"
#include "missions/runtime/mission.h"
#include "missions/runtime/timescaling.h"

using engine::Vector3;

void BulletTrailFlight::Awake() {
  if (ModifyScaleOnMove) initialScale = transform()->localScale();
}

void BulletTrailFlight::StarMoving(const Vector3& target) {
  engine::Transform* t = transform();
  initialpoint = lastpos = t->position();
  targetpoint = target;
  t->LookAt(target);
  DistanceBet = Vector3::Distance(target, initialpoint);
  isActive = true;
  // isActive is already set, so a near target still gets its flight, only without the streak.
  if (DistanceBet < kMinStreakDistance) return;
  if (engine::GameObject* streak = bulletline.get()) streak->SetActive(true);
  if (engine::ParticleSystem* particles = myparticles.get()) {
    particles->gameObject()->SetActive(true);
    particles->Play();
  }
}

void BulletTrailFlight::Update() {
  if (!isActive) return;
  if (IMission* mission = IMission::Current(); mission && mission->isPaused()) return;
  float dt = engine::Time::deltaTime();
  if (IgnoreTimeScale)
    if (TIMESCALING* scaler = TIMESCALING::_instance) dt *= scaler->InvFactorSlowMotion;
  engine::Transform* t = transform();
  lastpos = t->position();
  // At the default speed a 0.02 s frame moves 4 m, so a target 10 m away leaves 6, 2 and then -2
  // m, and the trail arrives 2 m past it.
  t->setPosition(lastpos + t->forward() * (dt * speed * static_cast<float>(counter)));
  // The factor is 0 in the first frame and 0.5 later, applied to initialScale rather than the
  // current scale so that the shrinking does not build up.
  if (ModifyScaleOnMove)
    t->setLocalScale(initialScale * std::clamp(static_cast<float>(counter) * 0.5f, 0.0f, 1.0f));
  FollowWithLine();
  DistanceBet -= Vector3::Distance(lastpos, t->position());
  if (!particlesStarted)
    if (engine::ParticleSystem* particles = myparticles.get()) {
      particlesStarted = true;
      particles->Play();
    }
  if (DistanceBet <= 0) Arrive();
  counter = 1;
}

void BulletTrailFlight::FollowWithLine() {
  if (!desparent_linerenderer) return;
  if (engine::GameObject* line = linerenderer.get()) {
    line->transform()->SetParent(nullptr, true);
    // Once detached, the line no longer moves with the trail and has to be placed each frame.
    line->transform()->setPosition(transform()->position());
  }
}

bool BulletTrailFlight::MakeArrowAnchor(const engine::RaycastHit& hit) {
  parentarrow = nullptr;  // an anchor of an earlier shot is not this shot's
  engine::Transform* struck = hit.collider ? hit.collider->transform() : hit.transform;
  if (!struck) return false;
  engine::GameObject* anchor = engine::GameObject::Create(gameObject()->name() + "_arrow");
  anchor->transform()->SetParent(struck, true);
  anchor->transform()->setPosition(hit.point);
  parentarrow = anchor;
  return true;
}

bool BulletTrailFlight::PlaceArrow() {
  engine::GameObject* arrow = flechaobj.get();
  engine::GameObject* anchor = parentarrow.get();
  if (!arrow || !anchor) return false;
  arrow->transform()->SetParent(anchor->transform(), true);
  // Only the position is reset; the world rotation the arrow had before the change of parent
  // stays.
  arrow->transform()->setLocalPosition(Vector3(0, 0, 0));
  return true;
}

void BulletTrailFlight::hide() {
  isActive = false;
  if (engine::ParticleSystem* particles = myparticles.get()) particles->Stop();
  if (desparent_linerenderer)
    if (engine::GameObject* line = linerenderer.get()) line->transform()->SetParent(nullptr, true);
  // Having a streak object is what decides the delay, even if the target was too near for it to be
  // shown.
  if (engine::GameObject* streak = bulletline.get()) {
    streak->SetActive(false);
    Invoke("destroy", kRemoveAfter);
  } else {
    destroy();
  }
}

void BulletTrailFlight::describe(engine::TypeBuilder<BulletTrailFlight>& t) {
  using B = BulletTrailFlight;
  t.field("speed", &B::speed)
      .field("myparticles", &B::myparticles)
      .field("LayerHit", &B::LayerHit)
      .field("linerenderer", &B::linerenderer)
      .field("desparent_linerenderer", &B::desparent_linerenderer)
      .field("bulletline", &B::bulletline)
      .field("IgnoreTimeScale", &B::IgnoreTimeScale)
      .field("ModifyScaleOnMove", &B::ModifyScaleOnMove)
      .field("flechaobj", &B::flechaobj)
      .method("destroy", &B::destroy)
      .method("hide", &B::hide);
}
ENGINE_TYPE(BulletTrailFlight);
