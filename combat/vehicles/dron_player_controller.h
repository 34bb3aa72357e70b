#pragma once
// The player's drone sequence in drone missions, created by the mission build from
// "CentinelasPrefabs/drones/dronPlayer" and handed to the player. The build places it at the start
// of its path under "dronePlayerPaths/" and starts it; the flight, the drone camera and the
// cannons come with the rides' own work.

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

class PlayerControl;
class SceneController;

class dronPlayerController : public engine::Behaviour {
 public:
  static constexpr const char* kPathsRoot = "dronePlayerPaths";

  bool isActivo = false;  // the drone runs only while set
  std::string dronePath;  // the path object under "dronePlayerPaths/"
  engine::Ref<SceneController> myscenecontroller;
  float Speed = 2;
  engine::Ref<PlayerControl> myplayercontrol;
  // Aim angles of the drone camera, written by the player's drag.
  float pitch = 0;
  float yaw = 0;

  // Logs "posicionar DronePlayer"; with a path of at least two nodes, puts the drone at the first
  // node.
  void PosicionarDronePlayer();
  void ActivarDrone();

  static void describe(engine::TypeBuilder<dronPlayerController>& t);
};
