#include "ui/menu_models/anim_character_menu.h"

#include "engine/registry/type_builder.h"

void AnimCharacterMenu::describe(engine::TypeBuilder<AnimCharacterMenu>& /*t*/) {}
ENGINE_TYPE(AnimCharacterMenu);
