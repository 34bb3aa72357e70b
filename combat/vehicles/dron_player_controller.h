#pragma once
// The player's drone in drone missions, created by the mission build from
// "CentinelasPrefabs/drones/dronPlayer" and handed to the player. The build places it at the start
// of its path under "dronePlayerPaths/" and starts it; when the mission starts the view flies from
// the player's camera into the drone (2 s), the drone-vision look comes on (the enemies' materials
// too), and the drone follows a curve through the path's nodes, again and again, without the
// introductory nodes after the first pass. The player's aim turns the drone camera within limits
// and its shots leave from the two cannons in turn.

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/registry/asset_ref.h"
#include "missions/runtime/mission.h"

namespace engine {
class Camera;
class GameObject;
class Material;
class Renderer;
class Transform;
}  // namespace engine
class Nadir_DroneVision;
class Nadir_LookupFilter;
class PlayerControl;

// A node of a drone path.
class dronePlayerPosData : public engine::Behaviour {
 public:
  int ID = 0;                                                    // for the level designer
  engine::Quaternion dirDrone = engine::Quaternion::identity();  // for the level designer
  float offsetRotBody = 0;                                       // for the level designer
  float ScaleSpeed = 1;  // speed factor approached while flying the section ending here
  float tiempoSeccionNormalizada = 0;  // computed: normalised start time of the section
  float length = 0;                    // computed: length of the section starting here
  bool IncludeInLoop = true;           // kept in the path after the first pass

  engine::Vector3 pos() const;

  static void describe(engine::TypeBuilder<dronePlayerPosData>& t);
};

// Marks a drone path object for the level editor's drawing; nothing at run time.
class dronePlayerPathOnDraw : public engine::Behaviour {
 public:
  std::string TagToShowOnScene;
  static void describe(engine::TypeBuilder<dronePlayerPathOnDraw>& t);
};

class dronPlayerController : public engine::Behaviour {
 public:
  static constexpr const char* kPathsRoot = "dronePlayerPaths";
  static constexpr const char* kDroneVisionKeyword = "DRONEVISION_ON";
  static constexpr const char* kBulletLine = "Prefabs/bulletline_DronePlayer";
  static constexpr float kMuzzleTime = 0.05f;  // a muzzle flash shows this long
  static constexpr float kFlyInTime = 2;       // seconds of the camera's fly-in

  bool isActivo = false;  // the drone runs only while set
  bool isCamInFinalPos = false;
  engine::Ref<engine::Camera> CameraPlayer;  // the drone camera
  // Aim angles of the drone camera, written by the player's drag and clamped by the drone.
  float pitch = 0;
  float yaw = 0;
  float pitch_min = -10, pitch_max = 60;
  float yaw_min = -45, yaw_max = 45;
  engine::Ref<Nadir_LookupFilter> lookupfiltercam;
  engine::Ref<Nadir_DroneVision> dronevision;
  engine::Ref<engine::Transform> refposCam;  // where the camera ends its fly-in
  engine::Ref<engine::Transform> weapontr;   // the gun mount, turned with the camera
  engine::Ref<engine::Transform> weaponCanonLeft, weaponCanonRight;
  engine::Ref<engine::Renderer> MuzzleLeft, MuzzleRight;
  engine::Ref<engine::Transform> weaponFireLeft, weaponFireRight;

  std::string dronePath;  // the path object under "dronePlayerPaths/"
  MissionRef myscenecontroller;
  engine::Ref<PlayerControl> myplayercontrol;

  // Built from the path.
  std::vector<engine::Ref<dronePlayerPosData>> dronePlayerDataPath;
  std::vector<engine::Ref<engine::Transform>> InitialPath;
  std::vector<engine::Vector3> waypoints_bezier;
  std::vector<float> normalizedtime;
  float distanceBezier = 0;
  float totaltime = 1;   // seconds of one pass
  float actualtime = 0;  // clock of the fly-in, then of the pass
  float Speed = 2;
  int idxFirstPoint = 0;
  engine::Vector3 finalTarget, actualTarget;
  int counterLoops = 0;
  float multiplierSpeed = 1;
  // The enemy materials switched to drone vision, held so that they outlive their renderers.
  std::vector<engine::AssetRef<engine::Material>> enemieShader;
  float rotationFiring = 0;
  int alternatefire = 1;
  engine::Vector3 localpos;  // where the camera starts its fly-in

  void Start() override;
  void Update() override;
  void OnDisable() override;

  // Logs "posicionar DronePlayer"; reads the path and, with two nodes or more, builds the curve
  // and puts the drone at the first node.
  void PosicionarDronePlayer();
  void ActivarDrone();
  void ActivarCamaraDrone();
  void DesactivarCamaraDrone();
  // Copies the player camera's screen-effect settings onto the drone camera's.
  void UpdateLookupfilter();
  // The fire point of the next shot, the cannons in turn (the right one first).
  engine::Vector3 pointOfFire();
  void hide_muzzleleft();
  void hide_muzzleright();
  void ActionDispara(engine::Vector3 pointToTarget, engine::GameObject* objtoTarget);
  // The path of the later passes: the nodes not included in the loop are dropped.
  void RecalcularPath();
  void CalculateEfectiveNodes();
  void calculateIdFirst(float t);

  static void describe(engine::TypeBuilder<dronPlayerController>& t);

 private:
  void BuildCurve();
  void CollectEnemyMaterials();
  void SetDroneVision(bool on);

  engine::Vector3 restLeft_, restRight_;
};
