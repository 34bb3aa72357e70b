/*
 * Reads the scene's state once per arrival and, if it is the detected one, withdraws the linked
 * object's availability; nothing here restores it, and a later alarm has no effect until the next
 * arrival.
 */
#include "missions/runtime/scripting/disable_on_alarm.h"

#include "engine/registry/type_builder.h"
#include "missions/runtime/scene_controller.h"

void DisableOnAlarm::Arrive(engine::GameObject*) {
  const SceneController* scene = SceneController::_instance;
  if (!scene || scene->estadoescena != SceneController::EstadosEscena::detectado) return;
  if (SmartObject* so = SOToDisable.get()) so->setIsAvailable(false);
}

void DisableOnAlarm::describe(engine::TypeBuilder<DisableOnAlarm>& t) {
  t.base<SmartObject>().field("SOToDisable", &DisableOnAlarm::SOToDisable);
}
ENGINE_TYPE(DisableOnAlarm);
