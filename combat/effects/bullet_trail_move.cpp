#include "combat/effects/bullet_trail_move.h"

#include <algorithm>

#include "combat/effects/bullet_holes.h"
#include "combat/effects/destruction_simple.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/math/random.h"
#include "engine/particles/particle_system.h"
#include "engine/registry/type_builder.h"
#include "engine/scene/template_asset.h"
#include "missions/runtime/scene_controller.h"
#include "missions/runtime/timescaling.h"

using engine::Vector3;

void bulletTrailMove::Awake() {
  if (ModifyScaleOnMove) initialScale = transform()->localScale();
}

void bulletTrailMove::StarMoving(const Vector3& target) {
  engine::Transform* t = transform();
  initialpoint = lastpos = t->position();
  targetpoint = target;
  t->LookAt(target);
  DistanceBet = Vector3::Distance(target, initialpoint);
  isActive = true;
  if (DistanceBet < kMinStreakDistance) return;
  if (engine::GameObject* streak = bulletline.get()) streak->SetActive(true);
  if (engine::ParticleSystem* particles = myparticles.get()) {
    particles->gameObject()->SetActive(true);
    particles->Play();
  }
}

void bulletTrailMove::Update() {
  if (!isActive) return;
  if (SceneController* mission = SceneController::_instance; mission && mission->isPaused) return;
  float dt = engine::Time::deltaTime();
  if (IgnoreTimeScale)
    if (TIMESCALING* scaler = TIMESCALING::_instance) dt *= scaler->InvFactorSlowMotion;
  engine::Transform* t = transform();
  lastpos = t->position();
  t->setPosition(lastpos + t->forward() * (dt * speed * static_cast<float>(counter)));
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

void bulletTrailMove::FollowWithLine() {
  if (!desparent_linerenderer) return;
  if (engine::GameObject* line = linerenderer.get()) {
    line->transform()->SetParent(nullptr, true);
    line->transform()->setPosition(transform()->position());
  }
}

void bulletTrailMove::Arrive() {
  if (flechaobj) flecha_clavada();
  hide();
  if (objimpact && GenerateBulletHole) bullethole();
}

void bulletTrailMove::bullethole() {
  engine::GameObject* hit = objimpact.get();
  if (!hit) return;
  auto tmpl = BulletHoles::createdbulletHole(hit->tag());
  if (!tmpl || !tmpl->root()) return;
  // Facing along the surface normal, rolled about it at random.
  const float roll = static_cast<float>(engine::Random::Range(-180, 180));
  engine::Quaternion rotation = engine::Quaternion::Euler(0, 0, roll);
  if (targetNormal.sqrMagnitude() > 0)
    rotation = engine::Quaternion::LookRotation(targetNormal) * rotation;
  engine::GameObject* hole = engine::Instantiate(tmpl->root(), targetpoint, rotation);
  // A hole on a destructible moves and goes with it.
  if (auto* piece = hit->GetComponentInParent<DestructionSimple>())
    hole->transform()->SetParent(piece->transform(), true);
}

void bulletTrailMove::flecha_clavada() {
  engine::GameObject* arrow = flechaobj.get();
  engine::GameObject* anchor = parentarrow.get();
  if (!arrow || !anchor) return;
  arrow->transform()->SetParent(anchor->transform(), true);
  arrow->transform()->setLocalPosition(Vector3(0, 0, 0));
}

void bulletTrailMove::hide() {
  isActive = false;
  if (engine::ParticleSystem* particles = myparticles.get()) particles->Stop();
  if (desparent_linerenderer)
    if (engine::GameObject* line = linerenderer.get()) line->transform()->SetParent(nullptr, true);
  if (engine::GameObject* streak = bulletline.get()) {
    streak->SetActive(false);
    Invoke("destroy", kRemoveAfter);
  } else {
    destroy();
  }
}

void bulletTrailMove::destroy() {
  if (DestroyAutomatically)
    engine::Destroy(gameObject());
  else
    gameObject()->SetActive(false);
}

void bulletTrailMove::describe(engine::TypeBuilder<bulletTrailMove>& t) {
  using B = bulletTrailMove;
  t.field("DestroyAutomatically", &B::DestroyAutomatically)
      .field("ActiveOnStart", &B::ActiveOnStart)
      .field("speed", &B::speed)
      .field("myparticles", &B::myparticles)
      .field("LayerHit", &B::LayerHit)
      .field("MaxDistance", &B::MaxDistance)
      .field("linerenderer", &B::linerenderer)
      .field("desparent_linerenderer", &B::desparent_linerenderer)
      .field("bulletline", &B::bulletline)
      .field("GenerateBulletHole", &B::GenerateBulletHole)
      .field("IgnoreTimeScale", &B::IgnoreTimeScale)
      .field("ModifyScaleOnMove", &B::ModifyScaleOnMove)
      .field("flechaobj", &B::flechaobj)
      .method("destroy", &B::destroy)
      .method("hide", &B::hide);
}
ENGINE_TYPE(bulletTrailMove);
