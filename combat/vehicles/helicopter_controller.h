#pragma once
// The helicopter ride of a mission: the player's cover point rides it, so the player shoots from
// the flying helicopter. It flies a smooth curve through the nodes of its path under
// "helicopterPaths/" and keeps circling it; after the first lap the nodes marked out of the loop
// drop out, so a lead-in approach is flown once. The mission build creates it from
// "CentinelasPrefabs/HelicopterPrefab", places it at the start of its path and starts it with
// the mission; the end of the mission stops its engine sound (it keeps flying).

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace engine {
class AudioSource;
class GameObject;
class Transform;
}  // namespace engine

class SpawnPlayerValues;

// One node of a helicopter path.
class HelicopterPosData : public engine::Behaviour {
 public:
  int ID = 0;  // node number for the level designer
  engine::Quaternion dirHelicopter = engine::Quaternion::identity();
  float offsetRotBody = 0;
  float ScaleSpeed = 1;                // time scale eased toward in the section ending here
  float tiempoSeccionNormalizada = 0;  // computed: normalised start time of the section
  float length = 0;                    // computed: length of the section
  bool IncludeInLoop = true;           // the node stays on the path after the first lap

  // The node object's world position.
  engine::Vector3 pos() const;

  static void describe(engine::TypeBuilder<HelicopterPosData>& t);
};

// Marks a helicopter path object for the level editor's drawing; nothing at run time.
class HelicopterPathOnDraw : public engine::Behaviour {
 public:
  std::string TagToShowOnScene;
  static void describe(engine::TypeBuilder<HelicopterPathOnDraw>& t);
};

class HelicopterController : public engine::Behaviour {
 public:
  static constexpr const char* kPathsRoot = "helicopterPaths";

  bool isActivo = false;                               // the helicopter flies
  std::string pathName;                                // the path object under "helicopterPaths/"
  float Speed = 2;                                     // curve length per second
  std::vector<HelicopterPosData*> HelicopterDataPath;  // the path's nodes, depth first
  std::vector<engine::Ref<engine::Transform>> InitialPath;  // their objects
  std::vector<engine::Vector3> waypoints_bezier;            // the sampled curve
  std::vector<float> normalizedtime;
  float distanceBezier = 0;
  float totaltime = 1;   // seconds of one lap
  float actualtime = 0;  // seconds into the lap
  int idxFirstPoint = 0;
  float multiplierSpeed = 1;  // current time scale
  engine::Vector3 actualTarget, finalTarget;
  int counterLoops = 0;
  engine::Ref<SpawnPlayerValues> myspawnplayer;          // the cover point it carries
  std::vector<engine::Ref<engine::Transform>> spawnpos;  // template: places for that cover point
  engine::Ref<engine::Transform> rotor_up;               // template: the main rotor
  engine::Ref<engine::AudioSource> myaudio;              // template: the engine sound
  engine::Ref<engine::GameObject> humillo;               // template: smoke hidden at game start

  // Logs "posicionar Helicoptero", reads the path and puts the helicopter at its first node. A
  // missing path or one that cannot be flown (fewer than two nodes, all in one place) is logged
  // as an error naming it; the helicopter then stays where it is and only turns its rotor.
  void PosicionarHelicoptero();
  // After the first lap: drops the nodes out of the loop and rebuilds the curve.
  void RecalcularPath();
  void ActivarHelicoptero();
  // Stops the engine sound.
  void stop_helicopter();
  // For animation events and level scripts.
  void start_audio();
  void pause_audio();
  void start_helicopter_game();
  void slowmotion_ON() {}
  void slowmotion_OFF() {}
  void audio_slowly_off() {}

  void Update() override;
  static void describe(engine::TypeBuilder<HelicopterController>& t);

 private:
  // Section values of the nodes and, with a flyable path, the curve. False when it cannot be
  // flown.
  bool buildPath();
};
