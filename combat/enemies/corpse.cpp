/*
 * Gives a soldier's body a second set of trigger colliders that stand for its corpse, and lets
 * other soldiers notice them. CreateCorpse picks the body colliders and CreateCorpseFrom builds
 * the copies switched off; after that, SetPartsEnabled just toggles them. On the sensor side both
 * trigger callbacks lead to Sense, which runs its cheap tests first (tag, alarm state, angle) and
 * casts a ray last. The two classes meet only through the tag kTag and the physics contacts.
 */
#include "combat/enemies/corpse.h"

#include <algorithm>
#include <string>

#include "combat/enemies/enemy_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/registry/type_builder.h"

namespace {
// A collider of the same kind and shape on `go`.
engine::Collider* CopyShape(const engine::Collider& from, engine::GameObject* go) {
  // Just the shape is copied; whether the copy is a trigger or enabled is left to the caller. A
  // kind not listed here yields null, and the caller then discards the part it made for it.
  if (auto* box = dynamic_cast<const engine::BoxCollider*>(&from)) {
    auto* c = go->AddComponent<engine::BoxCollider>();
    c->setCenter(box->center());
    c->setSize(box->size());
    return c;
  }
  if (auto* sphere = dynamic_cast<const engine::SphereCollider*>(&from)) {
    auto* c = go->AddComponent<engine::SphereCollider>();
    c->setCenter(sphere->center());
    c->setRadius(sphere->radius());
    return c;
  }
  if (auto* capsule = dynamic_cast<const engine::CapsuleCollider*>(&from)) {
    auto* c = go->AddComponent<engine::CapsuleCollider>();
    c->setCenter(capsule->center());
    c->setRadius(capsule->radius());
    c->setHeight(capsule->height());
    c->setDirection(capsule->direction());
    return c;
  }
  if (auto* mesh = dynamic_cast<const engine::MeshCollider*>(&from)) {
    auto* c = go->AddComponent<engine::MeshCollider>();
    c->setSharedMesh(mesh->sharedMesh());
    c->setConvex(mesh->convex());
    return c;
  }
  return nullptr;
}
}  // namespace

// The copies carry the collider alone: the bone's other parts (hit zone, ragdoll body, joint)
// and its child bones stay with the living body.
void Corpse::CreateCorpse() {
  EnemyController* enemy = Enemy.get();
  if (!enemy) return;
  engine::GameObject* body = enemy->gameObject();
  std::vector<engine::Collider*> found;
  // Colliders on other layers are left out, so what is attached to the body for other purposes
  // gets no corpse part.
  for (engine::Collider* c : body->GetComponentsInChildren<engine::Collider>(true))
    if (c->gameObject()->layer() == body->layer()) found.push_back(c);
  CreateCorpseFrom(found);
}

void Corpse::CreateCorpseFrom(const std::vector<engine::Collider*>& bodyColliders) {
  if (!Enemy) return;
  const int layer = gameObject()->layer();
  for (engine::Collider* c : bodyColliders) {
    engine::GameObject* bone = c->gameObject();
    // Made inactive: the copy joins the physics world only once the corpse is enabled.
    engine::GameObject* part =
        engine::GameObject::Create(bone->name() + "_corpsepart", bone->transform(), false);
    // With an identity local pose the part shares the bone's space, so the copied centre and size
    // fit unchanged, and the part follows the bone wherever the body falls.
    part->transform()->setLocalPosition(engine::Vector3::zero());
    part->transform()->setLocalRotation(engine::Quaternion::identity());
    part->transform()->setLocalScale(engine::Vector3::one());
    part->setTag(kTag);
    part->setLayer(layer);
    engine::Collider* copy = CopyShape(*c, part);
    if (!copy) {
      engine::Destroy(part);
      continue;
    }
    // The order matters: the copy becomes a trigger and is disabled before the part is activated,
    // so activation does not make a living soldier's corpse detectable.
    copy->setIsTrigger(true);
    copy->setEnabled(false);
    part->SetActive(true);
    corpseParts.emplace_back(copy);
  }
}

void Corpse::SetPartsEnabled(bool on) {
  // The flag follows the request even when there are no parts, and a part whose collider is gone
  // is skipped.
  isCorpseEnabled = on;
  for (const auto& ref : corpseParts)
    if (engine::Collider* c = ref.get()) c->setEnabled(on);
}

void Corpse::EnableCorpse() {
  SetPartsEnabled(true);
}
void Corpse::DisableCorpse() {
  SetPartsEnabled(false);
}

void Corpse::Start() {
  // Parts made earlier through CreateCorpseFrom are kept; building again would double every shape.
  if (Enemy && corpseParts.empty()) CreateCorpse();
}

void Corpse::describe(engine::TypeBuilder<Corpse>& t) {
  t.field("Enemy", &Corpse::Enemy)
      .field("corpseParts", &Corpse::corpseParts)
      .method("CreateCorpse", &Corpse::CreateCorpse)
      .method("EnableCorpse", &Corpse::EnableCorpse)
      .method("DisableCorpse", &Corpse::DisableCorpse);
}
ENGINE_TYPE(Corpse);

void CorpseSensor::Start() {
  tr = transform();
  EnemyController* enemy = Enemy.get();
  if (!enemy) return;
  auto* sphere = gameObject()->GetComponent<engine::SphereCollider>();
  if (!sphere) sphere = gameObject()->AddComponent<engine::SphereCollider>();
  sphere->setIsTrigger(true);
  sphere->setRadius(enemy->radioFrontAlerta);
  // OnEnable and OnDisable do nothing until `sensor` is set, so the component's present state has
  // to be taken over here.
  sphere->setEnabled(enabled());
  sensor = sphere;
}

void CorpseSensor::OnEnable() {
  if (engine::SphereCollider* s = sensor.get()) s->setEnabled(true);
}

void CorpseSensor::OnDisable() {
  if (engine::SphereCollider* s = sensor.get()) s->setEnabled(false);
}

void CorpseSensor::OnTriggerEnter(engine::Collider* other) {
  Sense(other);
}
void CorpseSensor::OnTriggerStay(engine::Collider* other) {
  // Testing on every stay matters as well: a corpse may enter the sphere behind the soldier's back
  // or behind a wall and come into view only when he turns or moves.
  Sense(other);
}

bool CorpseSensor::HearsContactsNow() const {
  const EnemyController* enemy = Enemy.get();
  return enemy && enemy->CanSetAlarm();
}

void CorpseSensor::Sense(engine::Collider* other) {
  if (!other || !other->gameObject()->CompareTag(Corpse::kTag)) return;
  // A soldier that cannot raise the alarm (already alarmed, dead, inactive) has nothing to look
  // for (HearsContactsNow): a contact may still reach it from a step that began before that.
  EnemyController* enemy = Enemy.get();
  if (!enemy || !enemy->CanSetAlarm()) return;
  engine::Transform* self = tr ? tr.get() : transform();
  const engine::Vector3 from = self->position();
  const engine::Vector3 d = other->transform()->position() - from;
  // Height is dropped for the angle test. A part at offset (1, -2, 1) flattens to (1, 0, 1), which
  // is 45 degrees from a forward of (0, 0, 1) and passes the default limit of 60.
  const engine::Vector3 flat(d.x, 0, d.z);
  // A part straight above or below has no horizontal direction and is ignored. This also keeps the
  // later division by `length` away from zero.
  if (flat.sqrMagnitude() == 0) return;
  if (engine::Vector3::Angle(self->forward(), flat.normalized()) >= AngleThresholdDegXZ) return;
  const float length = d.magnitude();
  // The first shape met from outside: triggers the ray starts in (the sensor's own sphere, the
  // spheres of soldiers nearby) do not stand in the way.
  auto hits = engine::Physics::RaycastAll(from, d / length, length, RaycastLayer,
                                          engine::QueryTriggerInteraction::Collide);
  // The nearest hit is searched for, so the order of the results does not matter. A solid collider
  // at distance 0 is not skipped and blocks the view.
  const engine::RaycastHit* first = nullptr;
  for (const auto& h : hits) {
    if (h.distance <= 0 && h.collider->isTrigger()) continue;
    if (!first || h.distance < first->distance) first = &h;
  }
  // The nearest hit must be this very contact. A wall in front fails the test, and so does another
  // part of the same corpse, which is judged on its own contact.
  if (first && first->collider == other) enemy->SetAlarm();
}

void CorpseSensor::describe(engine::TypeBuilder<CorpseSensor>& t) {
  t.field("AngleThresholdDegXZ", &CorpseSensor::AngleThresholdDegXZ)
      .field("Enemy", &CorpseSensor::Enemy)
      .field("RaycastLayer", &CorpseSensor::RaycastLayer);
}
ENGINE_TYPE(CorpseSensor);
