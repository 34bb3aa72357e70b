#include "combat/effects/auto_destruction.h"

#include "engine/core/game_object.h"
#include "engine/registry/type_builder.h"

// PLACEHOLDER: the alternative lifetime and the fade over the last second come with the effect
// scripts' own work; so far the object is removed on time.

void AutoDestruction::Start() {
  Invoke("destruction", timetodestroy);
}

void AutoDestruction::destruction() {
  engine::Destroy(gameObject());
}

void AutoDestruction::describe(engine::TypeBuilder<AutoDestruction>& t) {
  t.field("timetodestroy", &AutoDestruction::timetodestroy)
      .method("destruction", &AutoDestruction::destruction);
}
ENGINE_TYPE(AutoDestruction);
