/*
 * Marks the component's game object on Awake so that scene loads do not destroy it.
 */
#include "app/utils/singleton.h"

#include "engine/registry/type_builder.h"

namespace NorvikGames::Utils {

void Persistent::Awake() {
  engine::DontDestroyOnLoad(gameObject());
}

void Persistent::describe(engine::TypeBuilder<Persistent>&) {}
ENGINE_TYPE(Persistent);

}  // namespace NorvikGames::Utils
