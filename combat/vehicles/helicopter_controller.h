#pragma once
// The helicopter ride of a mission: the player's cover point rides it, so the player shoots from
// the flying helicopter. The mission build creates it from "CentinelasPrefabs/HelicopterPrefab",
// places it at the start of its path under "helicopterPaths/" and lets it fly; the flight along
// the path comes with the rides' own work.

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class AudioSource;
class Transform;
}  // namespace engine

class SpawnPlayerValues;

class HelicopterController : public engine::Behaviour {
 public:
  static constexpr const char* kPathsRoot = "helicopterPaths";

  bool isActivo = false;  // the helicopter flies
  std::string pathName;   // the path object under "helicopterPaths/"
  float Speed = 2;
  engine::Ref<SpawnPlayerValues> myspawnplayer;          // the cover point it carries
  std::vector<engine::Ref<engine::Transform>> spawnpos;  // template: places for that cover point
  engine::Ref<engine::AudioSource> myaudio;              // template: the engine sound

  // Logs "posicionar Helicoptero"; with a path of at least two nodes, puts the helicopter at the
  // first node's position with that node's world rotation as its local rotation.
  void PosicionarHelicoptero();
  void ActivarHelicoptero();
  // Stops the engine sound.
  void stop_helicopter();

  static void describe(engine::TypeBuilder<HelicopterController>& t);
};
