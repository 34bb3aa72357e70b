#include "combat/vehicles/rail_path_system.h"

#include "engine/registry/type_builder.h"

void RailPathSystem::Starting2() {
  countertime = OffsetPathInitial + kStartLead;
  isActivo = true;
}

void RailPathSystem::describe(engine::TypeBuilder<RailPathSystem>& t) {
  using R = RailPathSystem;
  t.field("OffsetPathInitial", &R::OffsetPathInitial)
      .field("counterTotal", &R::counterTotal)
      .method("Starting2", &R::Starting2);
}
ENGINE_TYPE(RailPathSystem);
