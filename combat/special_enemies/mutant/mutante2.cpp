/*
 * Moves a creature toward its target until activaBody turns it into a ragdoll, and maps body zones
 * to damage multipliers. activaBody sets isdead_, which ends the walk in Update, and starts a
 * chain of delayed calls: desactivaBody freezes the bodies and then schedules hidemutante, which
 * destroys the object. The zone class shares no state with the creature; its Awake takes the
 * multiplier from MultiplierOf.
 */
#include "combat/special_enemies/mutant/mutante2.h"

#include <array>

#include "engine/animation/animation.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/joints.h"
#include "engine/physics/rigidbody.h"
#include "engine/registry/type_builder.h"

using engine::Transform;
using engine::Vector3;

namespace {
// Reuses a body the bone already has, so the calls from activaBody and from Join end with one body
// per bone.
engine::Rigidbody* BodyOn(Transform* bone) {
  engine::GameObject* go = bone->gameObject();
  engine::Rigidbody* rb = go->GetComponent<engine::Rigidbody>();
  return rb ? rb : go->AddComponent<engine::Rigidbody>();
}

void Join(Transform* bone, Transform* up) {
  if (!bone || !up) return;
  auto* joint = bone->gameObject()->AddComponent<engine::CharacterJoint>();
  joint->connectedBody = BodyOn(up);
}
}  // namespace

void mutante2::Update() {
  const Transform* goal = target.get();
  if (!goal || isdead_) return;
  Transform* t = transform();
  const Vector3 me = t->position();
  // The goal is taken at the creature's own height, so a target 5 units up does not lift it.
  const Vector3 to(goal->position().x, me.y, goal->position().z);
  t->setPosition(Vector3::MoveTowards(me, to, speed * engine::Time::deltaTime()));
  // At the goal the direction is zero and the old facing is kept.
  if ((to - t->position()).sqrMagnitude() > 0) t->LookAt(to);
}

void mutante2::activaBody(Vector3 fuerza, Transform* objeto, Vector3 punto) {
  if (bodyactivado_) return;
  bodyactivado_ = true;
  // Bodies come before the joints and the push, which act on them; bones left unset are skipped.
  for (Transform* bone : {centro.get(), cadera1.get(), cadera2.get(), pierna1.get(), pierna2.get(),
                          pecho.get(), cuello.get(), hombro1.get(), hombro2.get()})
    if (bone) BodyOn(bone);
  for (Transform* bone : {cadera1.get(), cadera2.get(), pecho.get(), hombro1.get(), hombro2.get()})
    Join(bone, centro.get());
  Join(pierna1.get(), cadera1.get());
  Join(pierna2.get(), cadera2.get());
  Join(cuello.get(), pecho.get());
  if (objeto)
    if (auto* rb = objeto->gameObject()->GetComponent<engine::Rigidbody>())
      rb->AddForceAtPosition(fuerza * kPush, punto, engine::ForceMode::Impulse);
  if (engine::Animation* a = myani.get()) a->Stop();
  isdead_ = true;
  Invoke("desactivaBody", 4);
}

void mutante2::desactivaBody() {
  for (engine::Rigidbody* rb : gameObject()->GetComponentsInChildren<engine::Rigidbody>(true)) {
    // A kinematic body is no longer moved by forces or joints, so the pose stays as it fell.
    rb->Sleep();
    rb->isKinematic = true;
  }
  Invoke("hidemutante", 3);
}

void mutante2::hidemutante() {
  engine::Destroy(gameObject());
}

void mutante2::describe(engine::TypeBuilder<mutante2>& t) {
  using M = mutante2;
  t.field("myani", &M::myani)
      .field("centro", &M::centro)
      .field("cadera1", &M::cadera1)
      .field("cadera2", &M::cadera2)
      .field("pierna1", &M::pierna1)
      .field("pierna2", &M::pierna2)
      .field("pecho", &M::pecho)
      .field("cuello", &M::cuello)
      .field("hombro1", &M::hombro1)
      .field("hombro2", &M::hombro2)
      .field("target", &M::target)
      .field("speed", &M::speed)
      .method("cambiarspeed", &M::cambiarspeed)
      .method("desactivaBody", &M::desactivaBody)
      .method("hidemutante", &M::hidemutante);
}
ENGINE_TYPE(mutante2);

float ZombieBodyParameter::MultiplierOf(int zone) {
  switch (zone) {
    case 1:
      return 1;
    case 3:
      return 0.75f;
    case 4:
      return 0.3f;
    // Zone 0, the default of zone_body, also ends here.
    default:
      return 0.5f;
  }
}

void ZombieBodyParameter::describe(engine::TypeBuilder<ZombieBodyParameter>& t) {
  t.field("damage_multiplier", &ZombieBodyParameter::damage_multiplier)
      .field("zone_body", &ZombieBodyParameter::zone_body);
}
ENGINE_TYPE(ZombieBodyParameter);
