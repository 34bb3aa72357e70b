#include "combat/vehicles/jeep_controller_ani.h"

#include "combat/effects/destruction_simple.h"
#include "combat/enemies/enemy_controller.h"
#include "engine/core/transform.h"
#include "engine/registry/type_builder.h"

void JeepControllerAni::UpdateInitialDamage(float MultiplierTargetDamage) {
  for (const auto& ref : mydestructionContainers) {
    if (DestructionSimple* part = ref.get()) {
      part->initialDamage *= MultiplierTargetDamage;
      part->actualDamage *= MultiplierTargetDamage;
    }
  }
}

void JeepControllerAni::describe(engine::TypeBuilder<JeepControllerAni>& t) {
  using J = JeepControllerAni;
  t.field("TimeCarPath", &J::TimeCarPath)
      .field("boosterTime", &J::boosterTime)
      .field("JeepExplodeOnDieEnemies", &J::JeepExplodeOnDieEnemies)
      .field("mydestructionContainers", &J::mydestructionContainers)
      .field("JeepRoot", &J::JeepRoot)
      .field("posiciones_jeep", &J::posiciones_jeep)
      .field("posicion_bajada_conductor", &J::posicion_bajada_conductor)
      .method("Activar", &J::Activar);
}
ENGINE_TYPE(JeepControllerAni);
