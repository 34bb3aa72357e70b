#include "combat/player/spawn_player_values.h"

#include "engine/core/transform.h"
#include "engine/registry/type_builder.h"

void SpawnPlayerValues::Emparentar() {
  if (engine::Transform* parent = ObjetoPadre.get()) transform()->SetParent(parent, true);
}

void SpawnPlayerValues::CalculaPosPadreInitial() {
  initialPosSpawn = transform()->position();
  if (engine::Transform* parent = ObjetoPadre.get()) initialPosObjetoPadre = parent->position();
}

void SpawnPlayerValues::describe(engine::TypeBuilder<SpawnPlayerValues>& t) {
  t.field("ObjetoPadre", &SpawnPlayerValues::ObjetoPadre);
}
ENGINE_TYPE(SpawnPlayerValues);
