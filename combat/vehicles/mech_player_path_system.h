#pragma once
// The player's mech ride: in its one mission the player sits in a walking mech. An intro camera
// moves from outside the mech into the cockpit (the view switches to the cockpit at a set
// progress), a cockpit vision effect goes on the player's camera, and the mech walks from one
// shooting point to the next, one point per wave: at a point it turns to the point's firing
// direction and waits until that wave is passed, then walks on with a bobbing, swaying gait and
// footsteps. When the player dies the outside model plays its death.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/math/curve.h"
#include "engine/math/vector.h"
#include "engine/registry/asset_ref.h"
#include "missions/runtime/mission.h"

namespace engine {
class Animator;
class AudioClip;
class AudioSource;
class Camera;
class GameObject;
class Texture2D;
class Transform;
}  // namespace engine
class Nadir_MechVision;

// A shooting point of the mech ride (a direct child of the ride's path object).
class MechPlayerPosData : public engine::Behaviour {
 public:
  int ID = 0;                      // for the level designer
  bool isPointToShooting = false;  // for the level designer
  int IdOleada = 0;                // the wave fought from this point
  engine::Vector3 dirShooting;     // firing direction, Euler degrees relative to the point

  static void describe(engine::TypeBuilder<MechPlayerPosData>& t);
};

// The mech's animation event receiver; its footstep event has nothing to do.
class mechplayeranim : public engine::Behaviour {
 public:
  void pisada(int lado);
  static void describe(engine::TypeBuilder<mechplayeranim>& t);
};

// Marks a mech ride path for the level editor's drawing; nothing at run time.
class MechPlayerOnDraw : public engine::Behaviour {
 public:
  std::string TagToShowOnScene;
  static void describe(engine::TypeBuilder<MechPlayerOnDraw>& t);
};

class MechPlayerPathSystem : public engine::Behaviour {
 public:
  static constexpr const char* kFootsteps =
      "CentinelasPrefabs/AudioClips/Mech/sfx_bwk_mech_footsteps";
  static constexpr float kWaitAfterWave = 1;  // seconds between a passed wave and the walk

  bool isActivo = false;
  engine::Ref<engine::Transform> origenPath;  // the points are its direct children
  MissionRef myscenecontroller;
  std::string mission_to_activate;
  std::vector<engine::Ref<MechPlayerPosData>> waypoints_mech;
  int idMechPos = 0;
  engine::Ref<engine::Transform> MechPlayerTr;
  float countertime = 0;
  float Speed = 5;
  float waittimebetweenoleadas = 0;
  engine::Curve curvepisadas;     // vertical bob over the walk fraction
  engine::Curve curveOscilacion;  // sway over the walk fraction
  engine::Ref<engine::Animator> mechexternal_animator;
  engine::Ref<engine::GameObject> mechexternal_obj;
  engine::Ref<engine::GameObject> mechinternal_obj;
  float temp_percentage_cam = 0;
  float PorcentageToChangeCamera = 0.9f;
  engine::Ref<engine::Camera> CameraIntro, CameraCabinaOnly;
  engine::Ref<engine::Transform> initialTransPoint, finalTransPoint;
  engine::Curve aniCamPosCurve, aniCamRotCurve;
  float counterTimeCamera = 0;
  float TimeLengthCamera = 1;
  engine::Ref<Nadir_MechVision> mylookupfilter;
  engine::AssetRef<engine::Texture2D> shaderMask;
  engine::Color shaderColor{0.3921f, 0.8706f, 1, 1};
  engine::Ref<Nadir_MechVision> shaderinCam;
  engine::Ref<engine::AudioSource> myaudiosource;
  std::shared_ptr<engine::AudioClip> footstepAudioClip;

  void Start() override;
  void Update() override;

  void Activate() { isActivo = true; }
  // Starts the camera switch: the outside view until the intro reaches its percentage, then the
  // cockpit; once play starts the cockpit camera rides on the player's camera.
  void checkStarting();
  // A curve through the points (not walked).
  std::vector<engine::Vector3> GetBezierCurve(bool isLoop) const;

  // The camera switch's stage: 0 not started, 1 outside view, 2 cockpit waiting for play, 3 done.
  int cameraStage() const { return cameraStage_; }

  static void describe(engine::TypeBuilder<MechPlayerPathSystem>& t);

 private:
  void StepCameraSwitch();
  void Walk(float dt, bool playing);

  int cameraStage_ = 0;
};
