/*
 * Switches two object lists between opposite states. Awake can apply the reversed state, and an
 * arrival starts a routine that waits out the delay and applies the final one; both go through
 * Apply.
 */
#include "missions/runtime/scripting/show_hide_objects.h"

#include "engine/core/game_object.h"
#include "engine/registry/type_builder.h"
#include "missions/runtime/scene_controller.h"
#include "missions/runtime/scripting/paused_delay.h"

void ShowHideObjects::Awake() {
  if (check_on_Awake) Apply(false);
}

void ShowHideObjects::Arrive(engine::GameObject*) {
  // Repeated arrivals each start a routine, but a further Apply(true) sets the same states again.
  StartRoutine(&ShowHideObjects::ShowAfterDelay);
}

engine::Routine<> ShowHideObjects::ShowAfterDelay() {
  co_await scripting::PausedDelay(scenecontroller, Delay);
  Apply(true);
}

// shown: the objects to show are active and those to hide inactive; otherwise the other way.
void ShowHideObjects::Apply(bool shown) {
  // Empty entries are skipped in both lists. The hide list is handled second, so an object in both
  // ends inactive when shown is true and active when it is false.
  for (const auto& o : objs_to_show)
    if (engine::GameObject* go = o.get()) go->SetActive(shown);
  for (const auto& o : objs_to_hide)
    if (engine::GameObject* go = o.get()) go->SetActive(!shown);
}

void ShowHideObjects::describe(engine::TypeBuilder<ShowHideObjects>& t) {
  using S = ShowHideObjects;
  t.base<SmartObject>()
      .field("scenecontroller", &S::scenecontroller)
      .field("check_on_Awake", &S::check_on_Awake)
      .field("objs_to_show", &S::objs_to_show)
      .field("objs_to_hide", &S::objs_to_hide)
      .field("Delay", &S::Delay);
}
ENGINE_TYPE(ShowHideObjects);
