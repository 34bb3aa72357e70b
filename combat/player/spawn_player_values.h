#pragma once
// A player cover point under "SpawnsPlayer": its links to the Front, Fwd, Back, Left and Right
// cover points with the control points of each run, the camera paths and timing of the Front
// run, the view, aiming and screen-effect settings while the player is here, an optional moving
// carrier (`ObjetoPadre`, which the mission build parents it to), and the destructible pieces that
// protect the player here (gathered by one sphere cast when the component starts).
// Every value comes with the level; the defaults below apply where the level leaves one unset.

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/math/curve.h"
#include "engine/math/vector.h"

namespace engine {
class Transform;
}
class CanvasCobertura;
class DestructionSimple;
class SmartObject;

class SpawnPlayerValues : public engine::Behaviour {
 public:
  using Points = std::vector<engine::Ref<engine::Transform>>;

  // --- view and aiming while at this cover ---
  std::string TagToShowOnScene;  // the mission whose tagged objects show at this cover
  float FoV = 0;                 // not 0: the player's zoom on arrival
  float OffsetFoVAim = 0;
  engine::Vector3 defaultOffsetPlayer;       // non-zero components replace the player's offsets
  engine::Vector3 defaultOffsetPlayerZ_Aim;  // its z while aiming, when not 0
  engine::Vector3 defaultOffsetCameraRoot;   // pivot offset, in the cover point's axes
  float OffsetLookDirection = 0;
  float yaw_min = -30;
  float yaw_max = 30;
  float pitch_min = 43;
  float pitch_max = 350;
  bool EnabledNightVision = false;

  // --- screen effect and camera clipping while at this cover ---
  float DepthLevel = 0;
  float DepthProfundidad = 0;
  float DepthFogEspesor = 0;
  bool ChangeFogColor = false;
  engine::Color FogColor;
  float FactorNearBlur = 0;
  float blurProfundidad = 0;
  float RadialBlur = 0;
  float DirtinessMultiplier = 1;
  float Camera_ClippingFarSky = 1000;
  float Camera_ClippingFar = 1000;
  float Camera_ClippingFarObjects = 1000;
  float SecondCamera_ClipNear = 20;

  // --- cover pose ---
  bool isCoverRight = false;
  int TypeIdleId = 0;  // the idle pose a character takes at this cover
  bool isCoverUp = false;
  bool forceStandUp = false;
  bool isTumbado = false;  // prone
  bool WalkAgachado = false;
  float RetardoShowHideManager = 0;

  // --- carrier ---
  engine::Ref<engine::Transform> ObjetoPadre;  // may be empty
  engine::Vector3 initialPosObjetoPadre;
  engine::Vector3 initialPosSpawn;

  // --- Front run ---
  bool DoInitialTransitionPlayerToCamera = true;
  bool AutoNextSpawn = false;
  float ForzarSiguienteOleadaEn = 0;
  bool isHanging = false;
  float HangingTimeOut = 0.7f;
  bool isSlowMotion = false;
  float PercentageInSlowMotion = 0.01f;
  float PercentageOutSlowMotion = 0.8f;
  bool canShootOnTransition = false;
  bool CameraFollowOnShootOnTransition = false;
  bool EntradaConRacheo = false;
  bool ShowButtonSkipIntro = false;
  float TimeCamera = 3;
  engine::Curve TimeCameraCurve;
  float TimeTargetCamera = 3;
  engine::Curve TimeTargetCameraCurve;
  engine::Curve ZoomCameraCurve;
  engine::Curve PlayerMovingCurve = engine::Curve::EaseInOut(0, 0, 1, 1);
  float multiplierSpeedTransitionRunningCentinela = 1;
  float timeRunningCentinela = 3;
  float TargetSpeedCentinela = 2;
  float PorcentajePararCentinela = 0.8f;
  bool jumping = false;
  float timeJump = 0;
  bool isvault = false;
  float timeVault = 0;
  engine::Ref<SpawnPlayerValues> nextSpawnPlayerFront;
  Points nextSpawnPlayerFront_interpoints;
  Points nextSpawnPlayerFront_CameraPoints;
  Points nextSpawnPlayerFront_CameraTargetPoints;
  bool issplitCameraTwo = false;
  int typesplitTwo = 0;
  engine::Curve WatchCameraTwo;
  Points nextSpawnPlayerFront_SecondCameraPoints;
  Points nextSpawnPlayerFront_SecondCameraTargetPoints;
  bool issplitCameraThree = false;
  int typesplitThree = 0;
  engine::Curve WatchCameraThree;
  Points nextSpawnPlayerFront_ThirdCameraPoints;
  Points nextSpawnPlayerFront_ThirdCameraTargetPoints;
  std::vector<engine::Ref<engine::Behaviour>> functionToActivateOnSpawnFrontal;

  // --- side moves: Left, Right, Fwd, Back ---
  engine::Vector3 LeftOffset{0, 1, 0};
  float timeRunningCentinelaLeft = 3;
  float PorcentajePararCentinelaLeft = 0.8f;
  engine::Ref<SpawnPlayerValues> nextSpawnPlayerLeft;
  Points nextSpawnPlayerLeft_interpoints;

  engine::Vector3 RightOffset{0, 1, 0};
  float timeRunningCentinelaRight = 3;
  float PorcentajePararCentinelaRight = 0.8f;
  engine::Ref<SpawnPlayerValues> nextSpawnPlayerRight;
  Points nextSpawnPlayerRight_interpoints;

  engine::Vector3 ForwardOffset{0, 1, 0};
  float timeRunningCentinelaFwd = 3;
  float PorcentajePararCentinelaFwd = 0.8f;
  engine::Ref<SpawnPlayerValues> nextSpawnPlayerFwd;
  Points nextSpawnPlayerFwd_interpoints;

  engine::Vector3 BackOffset{0, 1, 0};
  float timeRunningCentinelaBack = 3;
  float PorcentajePararCentinelaBack = 0.8f;
  engine::Ref<SpawnPlayerValues> nextSpawnPlayerBack;
  Points nextSpawnPlayerBack_interpoints;

  // --- protection ---
  float radioInfluencia = 2;  // radius and length of the protection sphere cast
  std::vector<engine::Ref<DestructionSimple>> objs_destruibles;             // rebuilt at start
  std::vector<engine::Ref<DestructionSimple>> objs_destruibles_opcionales;  // rebuilt at start
  std::vector<engine::Ref<DestructionSimple>> objs_destruibles_adicionales_manual;
  engine::Ref<CanvasCobertura> coberturaCanvasLinked;
  engine::Ref<engine::Transform> ref_AutomaticCover;  // where an automatic badge goes

  // --- scripting ---
  // What the player takes on arrival and leaves on departure; when the level lists none, every
  // smart object on this cover point's own object (gathered at start).
  std::vector<engine::Ref<SmartObject>> SmartObjects;

  static constexpr const char* kCanvasCoverTemplate = "CentinelasPrefabs/CanvasCover";

  // Gathers its smart objects and its protection (one sphere cast) and places the automatic
  // badge.
  void Start() override;
  // When the level lists no smart objects: every smart object on this object (once filled, the
  // list stays).
  void GatherSmartObjects();

  // Parents the cover point to its carrier, keeping its world pose (nothing without one).
  void Emparentar();
  // Records the cover point's world position and, with a carrier, the carrier's.
  void CalculaPosPadreInitial();
  // With no linked badge and a place for one: the badge template, placed at `ref_AutomaticCover`
  // (under its parent) and linked.
  void CreateAutomaticCanvas();
  // Rebuilds `objs_destruibles` (pieces marked `AfectaCoverCercano`) and
  // `objs_destruibles_opcionales` (the others, then the manual ones) from a sphere cast of radius
  // and length `radioInfluencia` along the cover's facing, in the cast's order.
  void FindProtection();

  // The uniform Catmull-Rom point at t (0..1 over the whole list; t = 1 gives the second-to-last
  // point). Fewer than four points: the straight polyline through them (one point: that point;
  // none: zero).
  static engine::Vector3 GetPoint(const std::vector<engine::Vector3>& gizmoPoints, float t);
  // Open: the first waypoint three times, the inner ones, the last three times; looped: the last,
  // all, the first. A control list of m points gives 3 m + 1 samples of GetPoint; empty for none.
  static std::vector<engine::Vector3> GetBezierCurve(const std::vector<engine::Vector3>& waypoints,
                                                     bool isLoop);

  static void describe(engine::TypeBuilder<SpawnPlayerValues>& t);
};
