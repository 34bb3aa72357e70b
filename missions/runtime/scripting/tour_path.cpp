/*
 * Registers the route component and binds each field to a text name, which is separate from the
 * C++ identifier: renaming a member does not change the name it is registered under.
 */
#include "missions/runtime/scripting/tour_path.h"

#include "combat/enemies/cobertura_enemy.h"
#include "engine/core/transform.h"
#include "engine/registry/type_builder.h"

void TourPath::describe(engine::TypeBuilder<TourPath>& t) {
  t.field("positions", &TourPath::positions)
      .field("cover", &TourPath::cover)
      .field("teleport", &TourPath::teleport)
      .field("Damage", &TourPath::Damage)
      .field("OutPath", &TourPath::OutPath)
      .field("names", &TourPath::names)
      .field("covername", &TourPath::covername)
      .field("forceToReachCover", &TourPath::forceToReachCover);
}
ENGINE_TYPE(TourPath);
