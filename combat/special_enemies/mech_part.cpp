/*
 * Registers the part collider with the engine under two named fields, its mech and its part code.
 */
#include "combat/special_enemies/mech_part.h"

#include "combat/special_enemies/mech_controller.h"
#include "engine/registry/type_builder.h"

void mechPart::describe(engine::TypeBuilder<mechPart>& t) {
  t.field("mymechParent", &mechPart::mymechParent).field("tipoParteMech", &mechPart::tipoParteMech);
}
ENGINE_TYPE(mechPart);
