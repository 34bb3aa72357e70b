#include "combat/vehicles/vehicle_player_path_system.h"

#include "engine/audio/audio.h"
#include "engine/registry/type_builder.h"

void VehiclePlayerPathSystem::Starting2() {
  countertime = OffsetPathInitial;
  isActivo = true;
  if (engine::AudioSource* audio = myaudiosource.get()) audio->Play();
}

void VehiclePlayerPathSystem::HardStop() {
  isActivo = false;
  if (engine::AudioSource* audio = myaudiosource.get()) audio->Stop();
}

void VehiclePlayerPathSystem::Stopping() {
  HardStop();
}

void VehiclePlayerPathSystem::describe(engine::TypeBuilder<VehiclePlayerPathSystem>& t) {
  using V = VehiclePlayerPathSystem;
  t.field("pointsPathIdActivo", &V::pointsPathIdActivo)
      .field("counterTotal", &V::counterTotal)
      .field("isLoopingWay", &V::isLoopingWay)
      .field("OffsetPathInitial", &V::OffsetPathInitial)
      .field("myaudiosource", &V::myaudiosource)
      .method("Starting2", &V::Starting2)
      .method("HardStop", &V::HardStop)
      .method("Stopping", &V::Stopping);
}
ENGINE_TYPE(VehiclePlayerPathSystem);
