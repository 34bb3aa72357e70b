#include "combat/enemies/spawner.h"

#include "combat/enemies/spawn_slot.h"
#include "engine/core/game_object.h"
#include "engine/registry/type_builder.h"

void Spawner::Initialize() {
  slots_.clear();
  for (SpawnSlot* slot : GetComponentsInChildren<SpawnSlot>(true)) slots_.emplace_back(slot);
  initialized_ = true;
}

void Spawner::describe(engine::TypeBuilder<Spawner>& t) {
  using S = Spawner;
  t.field("HordeNumber", &S::HordeNumber)
      .field("DisableAfterHorde", &S::DisableAfterHorde)
      .field("CleanWhenDisabled", &S::CleanWhenDisabled)
      .field("IsPooled", &S::IsPooled)
      .field("SpawnsAtTime", &S::SpawnsAtTime)
      .field("Frequency", &S::Frequency)
      .field("MaxSpawns", &S::MaxSpawns)
      .field("PrefabsNames", &S::PrefabsNames);
}
ENGINE_TYPE(Spawner);

void SpawnableElement::describe(engine::TypeBuilder<SpawnableElement>& t) {
  t.field("OleadaAsignada", &SpawnableElement::OleadaAsignada)
      .field("TurnoEnOleada", &SpawnableElement::TurnoEnOleada);
}
ENGINE_TYPE(SpawnableElement);
