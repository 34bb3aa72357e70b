#pragma once
// The player's vehicle on a path of the level: a jeep with four wheels, a body and a driver,
// moved along a smooth curve through the nodes of one of its path groups by a ride clock. The
// wheels find the ground with rays and follow it, the body rises and tilts with them, the front
// wheels steer and all four spin. A level may hold several; the mission build chooses one, sets
// its path group and clock and starts it, deactivates the others, and stops it at the end.

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/layer_mask.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace engine {
class AudioSource;
class GameObject;
class Transform;
}  // namespace engine
class JeepPosData;

class VehiclePlayerPathSystem : public engine::Behaviour {
 public:
  static constexpr const char* kDriver = "CentinelasPrefabs/Players/Player_Girl";

  bool isActivo = false;        // the ride moves only while set
  float OffsetPathInitial = 0;  // start value of the clock
  int pointsPathIdActivo = 1;   // 1-based path group of `pointsPath`
  // The path groups: the direct children of a group are its waypoints, in child order.
  std::vector<engine::Ref<engine::Transform>> pointsPath;
  std::vector<JeepPosData*> waypoints_jeep;           // the active group's node records
  std::vector<JeepPosData*> efective_waypoints_jeep;  // first + all + last
  engine::Ref<engine::Transform> vehiclePlayer;       // the whole vehicle
  bool isLoopingWay = false;
  engine::LayerMask layerGround;           // what the wheel rays hit
  engine::Ref<engine::Transform> bodyCar;  // raised and tilted by the wheels
  bool AdjustLerpPosBodylocal = false;     // slow wheel following (rate 4, else 25.5)
  // Probe origins of the wheels: front right, front left, rear right, rear left.
  engine::Ref<engine::Transform> ruedaDD_root, ruedaDI_root, ruedaTD_root, ruedaTI_root;
  // The wheels, moved up and down by their offsets; their first child steers and spins.
  engine::Ref<engine::Transform> ruedaDD, ruedaDI, ruedaTD, ruedaTI;
  engine::Vector3 offsetRuedaDD, offsetRuedaDI, offsetRuedaTD, offsetRuedaTI;
  engine::Vector3 offsetRuedaDD_target, offsetRuedaDI_target, offsetRuedaTD_target,
      offsetRuedaTI_target;
  std::vector<engine::Vector3> waypoints_bezier;  // the sampled curve
  std::vector<float> normalizedtime;
  float distanceBezier = 0;
  engine::Ref<engine::Transform> spawnConductorref;  // the driver's seat
  engine::Ref<engine::AudioSource> myaudiosource;    // optional: the engine sound
  float masterSpeed = 1;                             // factor on the clock's advance
  float countertime = 0;                             // the ride clock
  float counterTotal = 40;                           // clock value at the end of the curve
  engine::Vector3 rotationSpeed;                     // accumulated wheel spin, degrees
  float counterRotation = 0;
  float counterRotationStep = 10;
  engine::Vector3 initialbodyCarPos;
  float OffsetBodyLocalRotation = 0;          // current body pitch, degrees
  float OffsetBodyLocalRotationZ = 0;         // current body roll, degrees
  engine::Ref<engine::GameObject> conductor;  // the seated driver

  // Starts a ride on the active group. A group that is missing or cannot be ridden (fewer than
  // two nodes or waypoints, no positive weighted length, no positive clock total) is logged as
  // an error naming it, and the vehicle stays where and as it is.
  void Starting2();
  // Starting2 after `tiempo` seconds.
  void Starting(float tiempo);
  // Both stop the vehicle and its engine sound at once; the clock is kept.
  void Stopping();
  void HardStop();
  // Slows the clock to a stop: masterSpeed falls by 0.1 every 0.05 s, then the ride ends.
  engine::Routine<> actionStopping();
  // Seats a copy of the driver resource at `spawnConductorref`, driven by the support ally's
  // driver pose instead of the player's controls.
  void CreaConductor();

  int calculateIdFirst(float t) const;
  engine::Vector3 GetPositionInternal(float t, int idxFirstPoint) const;
  engine::Quaternion GetRotationInternal(float t, int idxFirstPoint) const;
  engine::Quaternion GetRotationWheels(float t, bool isRuedaDelantera, int idxFirstPoint);
  float GetRotationBody(float t, int idxFirstPoint) const;

  void Update() override;
  static void describe(engine::TypeBuilder<VehiclePlayerPathSystem>& t);

 private:
  bool loadGroup();
  void probeWheel(engine::Transform* root, bool right, engine::Vector3& target) const;
  engine::Ref<engine::Transform> wheelMesh_[4];  // DD, DI, TD, TI
  // The body's last tilt turn and the pitch and roll (their bits) it was made of: on level or
  // evenly sloped ground they hold from frame to frame.
  bool tiltKept_ = false;
  float tiltPitch_ = 0, tiltRoll_ = 0;
  engine::Quaternion tilt_;
};
