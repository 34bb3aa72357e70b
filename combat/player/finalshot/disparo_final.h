#pragma once
// The bullet camera of the shot that wins the mission. The player controller creates the
// template at the weapon and hands it the shot's records; the weapon animation fires, the camera
// rides behind the bullet along the line of fire, time slows at the first soldier struck, each
// record lands as the bullet reaches it, and the camera ends in a side view of the last victim.
// The soldiers the bullet kills count for the mission's multi-kill statistics.

#include <array>
#include <string>
#include <vector>

#include "combat/player/weapon/hit_data.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/curve.h"
#include "engine/math/layer_mask.h"
#include "engine/math/vector.h"
#include "engine/registry/asset_ref.h"
#include "missions/runtime/mission.h"

namespace engine {
class Animator;
class AudioClip;
class AudioMixer;
class AudioSource;
class Camera;
class GameObject;
class TrailRenderer;
class Transform;
}  // namespace engine
class EnemyController;
class GameControlsUI;
class Nadir_LookupFilter;
class TIMESCALING;

class DisparoFinal : public engine::Behaviour {
 public:
  static constexpr int kWhooshClips = 5;
  static constexpr float kMinFlight = 3, kMaxFlight = 6;  // seconds
  static constexpr float kFlightPerUnit = 0.1f;           // seconds per unit of distance
  static constexpr float kSideRay = 100;                  // room looked for beside the first hit
  static constexpr float kNoWall = 1000;                  // room when nothing is beside it

  // The flight's length for a last hit `distance` away.
  static float FlightDuration(float distance);

  MissionRef myscenecontroller;
  engine::Ref<engine::Transform> weaponTr;
  engine::Ref<engine::Camera> MainCam;
  engine::Ref<Nadir_LookupFilter> lookupfiltercam;
  float TargetFoV = 24;
  engine::Ref<engine::Transform> MainCamTr;  // the rig; MainCam is its child
  engine::Ref<engine::Transform> LookAtObj;
  engine::Ref<engine::Animator> animweapon;
  engine::Ref<engine::Transform> bala;
  engine::Ref<engine::Transform> balaobjtr;  // the bullet's spinning model
  engine::Ref<engine::Transform> trails;
  engine::Ref<engine::GameObject> balaToHide;  // the bullet inside the weapon
  std::vector<engine::Ref<engine::Transform>> morebalas;
  engine::Ref<EnemyController> enemyFinal;
  float DistanceTotal = 0;
  float duracionRecorrido = 4;
  engine::Curve customSpeedPositionCurve;
  engine::Vector3 initialbalapos{0, 0, 0};
  bool isActionBala = false;
  bool isInTarget = false;
  float runningTimeBala = 0;
  float t = 0;
  engine::Curve customCamOffsetFollowCurve;
  engine::Vector3 OffsetFollow{0, 0, 0};
  engine::Curve offsetFoVAnimation;  // added to 30
  int temp_muertesporcargador = 0;
  std::vector<engine::Vector3> offsetFollowsReferences{{1, 0.25f, 1}};
  engine::Curve customCamOffsetFinalCurve;
  engine::Vector3 OffsetFinal{0, 0, 0};
  std::vector<engine::Vector3> offsetFinalesReferences{{2, 0.2f, -5}};
  engine::Vector3 CamOffsetFinal{2, 0, 0};
  engine::Ref<TIMESCALING> timescale;
  std::vector<engine::Ref<engine::TrailRenderer>> Traile;
  std::vector<engine::Ref<engine::GameObject>> efectosfx1, efectosfx2, efectosfx3;
  engine::Vector3 direccionBala{0, 0, 1};
  std::vector<std::shared_ptr<engine::AudioClip>> balawhooshclips;
  engine::Ref<engine::AudioSource> myaudiosource;
  engine::AssetRef<engine::AudioMixer> myaudiomixer;  // with myaudiogroup: the whoosh's output
  std::string myaudiogroup;
  std::vector<HitData> myhitsCollector;
  int CounterEnemigos = 0;
  int CounterEnemigosDied = 0;
  int CounterEnemigosUnicosDied = 0;
  float lastTime = 0;
  engine::Ref<GameControlsUI> ControlsUI;
  engine::LayerMask hitCam;
  bool isFinalposGet = false;
  engine::Vector3 finalPosCamTr{0, 0, 0};
  engine::Vector3 finalPosCamLocalPos{0, 0, 0};
  bool pararCamara = false;
  engine::Vector3 lastpositionBala{0, 0, 0};
  bool primerImpactoEnemy = false;
  bool FogonazoApplied = false;
  std::vector<engine::Ref<EnemyController>> enemiesDied;
  float randFinalCam = 1;

  // The set-up: controls off, the player camera's effect and clipping copied, victims frozen,
  // whoosh, offsets and side chosen, flight length fixed, the rail ride stopped.
  void Start() override;
  void Update() override;

  // Called by name 0.1 s after the start: the weapon animation fires.
  void disparo();
  // Called by name 0.4 s after disparo: the bullet leaves the weapon's hierarchy.
  void BalaInitialPos();
  // Animation events of the weapon.
  void ActionChangeToBala();
  void ChangeTargetFovFinal();
  void effectfx(int efectoid);
  void effectAudio(int effectAudio);
  // Chooses the side of the final view with more room beside the first hit.
  void CalculaSideFinal();
  // Lands one record.
  void impactoHitCollector(HitData& hithit);
  // The multi-kill counters after a newly dead soldier.
  void CheckResultShoot();

  static void describe(engine::TypeBuilder<DisparoFinal>& t);

 private:
  void SetUpCamera();
  void Fly(float dt);
  void Impacts();
  void MoveCamera(float dt);
  void MoveExtraBullets();
  engine::Vector3 LastHitPoint() const;
};
