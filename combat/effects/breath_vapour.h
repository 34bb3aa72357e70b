#pragma once
// Breath vapour on soldiers in cold levels: the maker gives each soldier of the mission, as it
// stands when the maker starts, a copy of its vapour template at the head; each copy's control
// plays its particles while its soldier is active and goes away when the soldier dies.

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "missions/runtime/mission.h"

namespace engine {
class GameObject;
class ParticleSystem;
}  // namespace engine
class EnemyController;

class vaho_maker : public engine::Behaviour {
 public:
  MissionRef myscenecontrol;
  engine::Ref<engine::GameObject> vaho_template;  // carries a vaho_control; deactivated after

  void Start() override;

  static void describe(engine::TypeBuilder<vaho_maker>& t);
};

class vaho_control : public engine::Behaviour {
 public:
  engine::Ref<EnemyController> myenemy;
  engine::Ref<engine::ParticleSystem> particles;

  // Lengthens or shortens the particles' duration by up to a second, so breaths fall out of step.
  void Start() override;
  void Update() override;

  static void describe(engine::TypeBuilder<vaho_control>& t);
};
