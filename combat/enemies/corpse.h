#pragma once
// A dead soldier's corpse, which other soldiers can find, and the sensor with which a living
// soldier will look for corpses. Each soldier makes both once at set-up (initializeCorpseLogic):
// the corpse stays off until the soldier dies; the sensor holds its view and stays off, as
// finding corpses comes with the soldiers' awareness.

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/layer_mask.h"

class EnemyController;

class Corpse : public engine::Behaviour {
 public:
  engine::Ref<EnemyController> Enemy;  // the soldier it belongs to
  bool isCorpseEnabled = false;        // the corpse can be found

  void EnableCorpse();
  void DisableCorpse();

  static void describe(engine::TypeBuilder<Corpse>& t);
};

class CorpseSensor : public engine::Behaviour {
 public:
  float AngleThresholdDegXZ = 60;  // half-angle of its view
  engine::Ref<EnemyController> Enemy;
  engine::LayerMask RaycastLayer;  // what its sight rays hit

  static void describe(engine::TypeBuilder<CorpseSensor>& t);
};
