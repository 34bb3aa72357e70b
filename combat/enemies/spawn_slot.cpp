#include "combat/enemies/spawn_slot.h"

#include "engine/registry/type_builder.h"

void SpawnSlot::describe(engine::TypeBuilder<SpawnSlot>& /*t*/) {}
ENGINE_TYPE(SpawnSlot);

#define COVERLINE_SLOT(C)                       \
  void C::describe(engine::TypeBuilder<C>& t) { \
    t.base<SpawnSlot>();                        \
  }                                             \
  ENGINE_TYPE(C)

COVERLINE_SLOT(EnemySpawnSlot);
COVERLINE_SLOT(CivilSpawnSlot);
COVERLINE_SLOT(MechSpawnSlot);
COVERLINE_SLOT(DroneSpawnSlot);
COVERLINE_SLOT(MutantSpawnSlot);
COVERLINE_SLOT(SpiderSpawnSlot);

#undef COVERLINE_SLOT
