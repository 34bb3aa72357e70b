/*
 * Plays a door explosion as one timed routine begun in Start: first the effect, then the swap of
 * the intact door for the destroyed one, then the Posteffects one by one. An empty door or effect
 * reference is logged by name and the sequence goes on.
 */
#include "missions/runtime/scripting/anim_explode_door_lab.h"

#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/log/debug.h"
#include "engine/registry/type_builder.h"

namespace {
void SetActive(const engine::Ref<engine::GameObject>& o, bool active, const std::string& who,
               const char* field) {
  if (engine::GameObject* go = o.get())
    go->SetActive(active);
  else
    engine::Debug::LogError("AnimExplodeDoorLab '" + who + "' has no " + field);
}
}  // namespace

void AnimExplodeDoorLab::Start() {
  StartRoutine(&AnimExplodeDoorLab::Explode);
}

engine::Routine<> AnimExplodeDoorLab::Explode() {
  // With ExplosionOnTime at 2 the effect shows at 2.0 seconds, the doors swap at 2.1 and the
  // Posteffects follow from 2.2.
  co_await engine::WaitSeconds(ExplosionOnTime);
  SetActive(explosionfx, true, name(), "explosionfx");
  co_await engine::WaitSeconds(0.1f);
  SetActive(puerta_original, false, name(), "puerta_original");
  SetActive(puerta_destroyed, true, name(), "puerta_destroyed");
  co_await engine::WaitSeconds(0.1f);
  for (size_t i = 0; i < Posteffects.size(); ++i) {
    // An empty entry is skipped without a log but still takes its 0.05 seconds.
    if (engine::GameObject* go = Posteffects[i].get()) go->SetActive(true);
    co_await engine::WaitSeconds(0.05f);
  }
}

void AnimExplodeDoorLab::describe(engine::TypeBuilder<AnimExplodeDoorLab>& t) {
  using A = AnimExplodeDoorLab;
  t.field("puerta_original", &A::puerta_original)
      .field("puerta_destroyed", &A::puerta_destroyed)
      .field("explosionfx", &A::explosionfx)
      .field("Posteffects", &A::Posteffects)
      .field("ExplosionOnTime", &A::ExplosionOnTime);
}
ENGINE_TYPE(AnimExplodeDoorLab);
