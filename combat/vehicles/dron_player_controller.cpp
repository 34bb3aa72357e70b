#include "combat/vehicles/dron_player_controller.h"

#include <vector>

#include "combat/player/player_control.h"
#include "combat/vehicles/path_nodes.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/registry/type_builder.h"
#include "missions/runtime/scene_controller.h"

void dronPlayerController::PosicionarDronePlayer() {
  engine::Debug::Log("posicionar DronePlayer");
  const std::vector<engine::Transform*> nodes = vehicles::PathNodes(kPathsRoot, dronePath);
  if (nodes.size() < 2) return;
  transform()->setPosition(nodes.front()->position());
}

void dronPlayerController::ActivarDrone() {
  isActivo = true;
}

void dronPlayerController::describe(engine::TypeBuilder<dronPlayerController>& t) {
  using D = dronPlayerController;
  t.field("Speed", &D::Speed).method("ActivarDrone", &D::ActivarDrone);
}
ENGINE_TYPE(dronPlayerController);
