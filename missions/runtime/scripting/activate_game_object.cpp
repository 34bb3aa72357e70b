/*
 * Switches on the game object in GO when an owner arrives or the smart object is used; with GO
 * empty both do nothing.
 */
#include "missions/runtime/scripting/activate_game_object.h"

#include "engine/core/game_object.h"
#include "engine/registry/type_builder.h"

void ActivateGameObject::Arrive(engine::GameObject*) {
  Use();
}

void ActivateGameObject::Use() {
  if (engine::GameObject* go = GO.get()) go->SetActive(true);
}

void ActivateGameObject::describe(engine::TypeBuilder<ActivateGameObject>& t) {
  t.base<SmartObject>().field("GO", &ActivateGameObject::GO);
}
ENGINE_TYPE(ActivateGameObject);
