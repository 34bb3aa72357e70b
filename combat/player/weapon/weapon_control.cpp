/*
 * Registers a marker component with the engine and describes no fields.
 */
#include "combat/player/weapon/weapon_control.h"

#include "engine/registry/type_builder.h"

void WeaponControl::describe(engine::TypeBuilder<WeaponControl>&) {}
ENGINE_TYPE(WeaponControl);
