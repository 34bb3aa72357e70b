#pragma once
// A dead soldier's corpse, which other soldiers can find, and the sensor with which a living
// soldier looks for corpses. Each soldier makes both once at set-up (initializeCorpseLogic).
//
// Corpse: invisible trigger copies of the soldier's body colliders ("<bone>_corpsepart", tagged
// "corpse", on the holder's layer), off while the soldier lives and on from its death until its
// body is switched off.
// CorpseSensor: a sphere trigger of the soldier's front alert radius on its head. A corpse part
// inside it, within the horizontal view cone and first on the line of sight, makes the soldier
// raise the alarm (EnemyController::SetAlarm). It hears its contacts only while the soldier can
// raise the alarm.

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/layer_mask.h"

namespace engine {
class Collider;
class SphereCollider;
class Transform;
}  // namespace engine
class EnemyController;

class Corpse : public engine::Behaviour {
 public:
  static constexpr const char* kTag = "corpse";

  engine::Ref<EnemyController> Enemy;  // the soldier it belongs to
  std::vector<engine::Ref<engine::Collider>> corpseParts;
  bool isCorpseEnabled = false;  // the corpse can be found

  // One disabled trigger copy under each body collider of the soldier's layer.
  void CreateCorpse();
  // The same for the soldier's body colliders already found (those of its layer, in hierarchy
  // order).
  void CreateCorpseFrom(const std::vector<engine::Collider*>& bodyColliders);
  void EnableCorpse();
  void DisableCorpse();
  void Start() override;

  static void describe(engine::TypeBuilder<Corpse>& t);

 private:
  void SetPartsEnabled(bool on);
};

class CorpseSensor : public engine::Behaviour {
 public:
  float AngleThresholdDegXZ = 60;  // half-angle of its view, in the horizontal plane
  engine::Ref<EnemyController> Enemy;
  engine::LayerMask RaycastLayer;  // what its sight rays hit
  engine::Ref<engine::SphereCollider> sensor;
  engine::Ref<engine::Transform> tr;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnTriggerEnter(engine::Collider* other) override;
  void OnTriggerStay(engine::Collider* other) override;
  // Only while its soldier can raise the alarm: a sensor has nothing to look for otherwise, and
  // its pairs with the corpses around it go untested.
  bool HearsContactsNow() const override;
  // The test of one contact: a corpse part in the cone and in sight raises the alarm.
  void Sense(engine::Collider* other);

  static void describe(engine::TypeBuilder<CorpseSensor>& t);
};
