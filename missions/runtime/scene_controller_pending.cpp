// Temporary bodies of the mission flow's reports while it is being written in parallel; its owner
// deletes each line here when it defines the operation. This file must be gone before anything
// lands.

#include "missions/runtime/scene_controller.h"

void SceneController::playfastintro() {}
