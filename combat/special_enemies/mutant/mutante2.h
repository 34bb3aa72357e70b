#pragma once
// A simple creature that walks straight at a target on level ground, and that scene scripts or
// animation events can turn into a ragdoll, frozen 4 s later and removed 3 s after that.

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"

namespace engine {
class Animation;
class Transform;
template <class C>
class TypeBuilder;
}  // namespace engine

class mutante2 : public engine::Behaviour {
 public:
  static constexpr float kPush = 20;  // impulse per unit of the killing force

  engine::Ref<engine::Animation> myani;
  engine::Ref<engine::Transform> centro, cadera1, cadera2, pierna1, pierna2, pecho, cuello, hombro1,
      hombro2;
  engine::Ref<engine::Transform> target;  // what it walks to
  float speed = 2;                        // units per second

  void Update() override;
  void cambiarspeed(float changedspeed) { speed = changedspeed; }
  // Once: the ragdoll, pushed by fuerza x 20 at punto on objeto's body (one of the bones).
  void activaBody(engine::Vector3 fuerza, engine::Transform* objeto, engine::Vector3 punto);
  void desactivaBody();  // every body of the creature asleep and kinematic
  void hidemutante();
  bool isDead() const { return isdead_; }

  static void describe(engine::TypeBuilder<mutante2>& t);

 private:
  bool bodyactivado_ = false;
  bool isdead_ = false;
};

// A collider of a zombie model: its body zone and the damage multiplier that zone takes.
class ZombieBodyParameter : public engine::Behaviour {
 public:
  float damage_multiplier = 1;
  int zone_body = 0;

  void Awake() override { damage_multiplier = MultiplierOf(zone_body); }
  // 1 the full damage, 3 three quarters, 4 less than a third, any other zone half.
  static float MultiplierOf(int zone);

  static void describe(engine::TypeBuilder<ZombieBodyParameter>& t);
};
