#pragma once
// The soldier and zombie enemy of a mission: its wave and turn, its health and the values the
// mission build and the difficulty modifiers write. Made by the build from the mission's enemy
// record (EnemyBuilders) or by a spawn slot, then set up once by PreStart.
//
// Health is kept as damage taken: `damage` grows from 0 with every accepted hit and the soldier
// dies when it reaches the full health `damage_objetive`. Every hit goes through ApplyDamage
// (enemy_controller_damage.cpp).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "combat/enemies/enemy.h"
#include "combat/enemies/soldier_view.h"
#include "combat/player/weapon/hit_data.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/grid_search.h"
#include "engine/math/layer_mask.h"
#include "engine/math/vector.h"
#include "missions/runtime/mission.h"

namespace engine {
class Animator;
class AudioClip;
class AudioSource;
class CanvasGroup;
class Collider;
class GameObject;
class Image;
class Rigidbody;
class SkinnedMeshRenderer;
class Text;
class Transform;
struct RaycastHit;
}  // namespace engine
class CoberturaEnemy;
class Corpse;
class CorpseSensor;
class DataWeapon;
class DestructibleShield;
class DrawContour;
class EnemyWeapon;
class GrenadeController;
class JeepControllerAni;
class PlayerControl;
class SmartObject;
class TorretaController;

class EnemyController : public engine::Behaviour, public Enemy, public SoldierView {
 public:
  enum EnemyWeaponType : int { SUBMACHINE = 0, SNIPER = 1, SHOTGUN = 2 };

  // Animator states by the hash of their full path.
  static const int HittingFullState;
  static const int HittingUpState;
  static const int CoverIdleAimState;
  static const int RifleIdleAimState;
  static const int MiniGunAimState;
  static const int TorretaIdleAimState;
  static const int ClimbingState;
  static const int CoverIdleAimHiRState;
  static const int CoverIdleAimHiLState;
  static const int CoverIdleAimHiR2State;
  static const int CoverIdleAimHiL2State;
  static const int CoverIdleAimLoFrontState;
  static const int LaunchGrenadeState;

  static constexpr const char* kWeaponsFolder = "CentinelasPrefabs/weapons/";
  static constexpr const char* kDefaultBullet = "Prefabs/bulletline_enemy";
  static constexpr int kBulletPoolSize = 25;
  static constexpr int kDeadLayer = 28;

  // --- links to the mission ---
  MissionRef myscenecontroller;
  engine::Ref<PlayerControl> myplayercontrol;
  engine::Ref<engine::Transform> objetivoPlayer;
  std::function<void()> PlayerDamagedCallback;
  engine::Ref<engine::Transform> tr;
  engine::Ref<engine::Transform> ObjetoPadre;  // the carrier it rides, may be empty

  // --- identity, wave and kind ---
  std::string weapon_prefab = "AK47_game";
  int OleadaAsignada = 0;    // the wave in which the soldier counts
  int OleadaNacimiento = 0;  // the wave in which it enters the scene
  int TurnoEnOleada = 0;
  int GrupoCobertura = 0;
  bool isBoss = false;
  bool IsSniper = false;
  bool IsBazooka = false;
  bool IsShotgun = false;
  bool isZombie = false;
  bool HasShield = false;
  engine::Ref<DestructibleShield> Shield;  // the shield it carries when HasShield
  bool showOnStart = false;
  bool hasTargetMark = false;
  bool AllowTargetMark = true;
  float retardoStart = 0;
  float ForceHideOnTime = 0;
  bool ActivateOnlyOnSceneDetected = false;
  bool canShootOnWalking = false;
  bool parentnullondie = false;
  bool ShowContour = false;
  bool LeaveCorpse = true;
  bool DetectCorpses = true;
  float FOV = 60;
  int CorpseLayer = 15;
  // The corpse sensor's own layer ("CorpseSensor"), which meets the corpse parts' layer alone: on
  // the corpse layer the soldiers' sensing spheres met one another (every pair of soldiers within
  // reach, each step) and stood in the way of one another's sight rays, which take that layer.
  static constexpr int kCorpseSensorLayer = 18;
  std::vector<engine::Ref<engine::Transform>> KeepLayerChildren;
  bool initialized = false;

  // --- intro path and movement ---
  std::vector<engine::Ref<engine::Transform>> InitialPath;
  bool isinitialwalking = true;
  bool isinitialclimbing = true;
  bool isloopingway = false;
  int isloopingwayfirstPath = 0;
  float speed_interpoints = 0.5f;
  float speed_onalarm = 0.5f;
  std::vector<engine::Vector3> waypoints_bezier;
  float actualtime = 0;
  float totaltime = 1;
  int counterloopingWays = 0;
  bool AwarePostInitialWalking = false;
  std::vector<float> normalizedtime;
  float distanceBezier = 0;
  float Targetspeed = 0;
  float actualspeed = 0;
  engine::Ref<engine::Transform> actualtarget;
  engine::Vector3 waypointLastPos;
  engine::Vector3 Targetpos, actualpos, lastposition, initialPositionOffset;
  engine::Vector3 z_offset_path;

  // --- behaviour flags ---
  bool isActivo = false;
  bool isActivoToShooting = false;
  bool isDead = false;
  bool isRigidbodyActivated = false;  // the ragdoll is on: every further hit is ignored
  bool isAware = false;
  bool isAimingPlayer = false;
  bool ForceToMoveFinalPoint = false;
  bool isBossAlerted = false;
  bool waitToMovingToCover = false;
  bool isMovingToCover = false;
  bool isCover = false;
  bool isShooting = false;
  bool isWaitToDoAlarm = false;
  bool isRotatingToPlayerNearCover = false;
  bool isCoverUp = false;
  bool isCoverLowFront = false;
  bool ishitting = false;
  bool lookRandomlyOnAware = false;
  bool forceRotation = false;
  bool isLaunchGrenade = false;
  float lastTimeLaunchGrenade = 0;
  bool quickAction_pause = false;
  float quickAction_anim = 0;
  bool isquickactioning = false;
  bool save_anim_prespeed = false;
  float anim_prespeed = 0;
  bool MovingToCoverOnShoot = false;
  bool ChangeCoverOnDestroyed = false;

  // --- awareness and alarm ---
  float radioFrontAlerta = 10;
  float radioBackAlerta = 3;
  float radioPeligro = 0;
  float radioAlertaOtherEnemies = 20;
  float tiempoToAlarm = 0;
  engine::Vector3 firstLookpoint;
  float timeToNextCheckWhenPlayerShoot = 0;
  float suspiciousValue = 0;
  float TargetSpeedOnAware = 0;
  float tempidle = 0;
  float alarm_t_filled = 0;  // read by the alarm indicators
  float AproxAnguloY = 0;
  float AproxAnguloZ = 0;
  engine::Ref<engine::GameObject> looktargetpersonaje;  // the look pivot made by PreStart

  // --- shooting ---
  float frecuencyShootMin = 1.5f;
  float frecuencyShootMax = 3.5f;
  float frecuencyShootDurationMin = 1;
  float frecuencyShootDurationMax = 3;
  float idleID = 1;
  float AimIKThreshold = 0.5f;
  float dispersionShootY = 1;
  float dispersionShootCircle = 1;
  float timenextbullet = 0;
  int lastFireAudioClipCounter = 0;
  float WalkingShootingThreshold = 0.6f;
  float WeaponType = 0;  // an EnemyWeaponType value
  float MachinegunShootFrequency = 0.125f;
  float SniperShootFrequency = 2;
  float SniperPrecissionError = 2;
  float BazookaPrecissionError = 2;
  float ErrorDistanceThreshold = 10;
  float frecuenciaDisparo = 0.125f;  // seconds between bullets
  float potencia_damageToPlayer = 10;
  float probabilidad_damageToPlayer = 0.15f;
  engine::Ref<engine::Transform> muzzle_spawn;
  engine::Ref<engine::GameObject> muzzle_flash;
  engine::Ref<engine::Transform> weapon_spawn;  // the hand that holds the weapon
  engine::Ref<engine::GameObject> weapon_object;
  engine::Ref<engine::GameObject> laser_line_obj;
  float laser_line_delay = 4;
  float DistanceMaxRaycastShoot = 200;
  bool hasdifferentbullet = false;
  std::string differentbullet_resource;
  engine::Ref<engine::GameObject> poolBalasRoot;
  std::vector<engine::Ref<engine::GameObject>> poolBalas;
  engine::LayerMask shootingMask;
  std::vector<std::shared_ptr<engine::AudioClip>> fireAudioClips;

  // --- damage and death ---
  float damage = 0;                     // damage taken so far
  float damage_objetive = 100;          // full health: damage equal to it kills
  DamageState accDamage;                // damage of shots fired but not yet landed
  std::function<void()> OnHitCallback;  // raised on every accepted hit
  float frecuenciaDisparosSeguidos = 0.75f;
  float tiempolastimpacto = 0;  // game time until which a hit follows the previous one
  int idlasthit = 0;            // the next hit animation, 1 to 3; 0 draws it
  engine::Ref<engine::Transform> Hips, Spine2, Head, LeftArm, RightArm, LeftForeArm, RightForeArm,
      LeftUpLeg, RightUpLeg, LeftLeg, RightLeg;
  engine::Ref<engine::Rigidbody> hipsbody, spine2Body, headbody, leftArmBody, rightArmBody,
      leftForeArmBody, rightForeArmBody, leftUpLegBody, rightUpLegBody, leftLegBody, rightLegBody;
  std::vector<engine::Ref<engine::Collider>> colliders;
  std::vector<std::shared_ptr<engine::AudioClip>> FleshImpactAudioClips;
  std::vector<std::shared_ptr<engine::AudioClip>> HeadShotImpactAudioClips;
  std::vector<std::shared_ptr<engine::AudioClip>> PainAudioClips;
  std::shared_ptr<engine::AudioClip> RewardDeadAudioClip;
  engine::Ref<Corpse> corpse;
  engine::Ref<CorpseSensor> corpseSensor;
  int reportedDeaths = 0;  // reports of its death to the mission controller: never more than 1

  // --- grid path-finding ---
  engine::LayerMask unwalkableMask;  // obstacles of the grid
  float nodeRadius = 0.5f;
  bool CalculateZPath = true;
  bool isallok = true;
  int vecesRecheckPath = 0;
  bool showPathToCover = true;
  std::vector<engine::Vector3> pathToCoverFinal;

  // --- covers ---
  std::vector<engine::Ref<CoberturaEnemy>> coversPreferentes;
  std::vector<engine::Ref<CoberturaEnemy>> covers;  // written by the wave refresh
  float SpeedBetweenCovers = 2;
  std::vector<engine::Ref<CoberturaEnemy>> covers_available;
  engine::Ref<CoberturaEnemy> cover_Actual;
  bool isCoversAvailable = false;
  float repathTime = 0.5f;
  bool canRepath = true;

  // --- zombie ---
  float isZombieActionDecisionFloat = 0.65f;
  float isZombieWeaponTimeTarget = 0;
  bool isZombieWeaponFall = true;
  int z_id_idle = 0;
  float z_id_idle_time = 0;
  int z_id_locomotion = 0;
  float z_id_attack = 0;  // rounded up to the attack action
  bool z_hasweapon = true;
  engine::Ref<engine::GameObject> zombieTrailRender;  // a trail, shown at the high graphics level
  bool isZombieAction = false;
  bool isZombieKnockBack = false;
  float isZombieWeaponTimeActual = 0;
  bool isidletoactionstep2 = false;
  engine::Vector3 ActionZombie_lastPos;
  engine::Vector3 ActionZombie_lastRot;

  // --- vehicles and turrets ---
  engine::Ref<JeepControllerAni> myjeep;  // the vehicle it rides, may be empty
  std::string JeepAction;                 // its seat: "conductor" drives, any other rides along
  bool JeepEnMarcha = false;
  bool hasbajadojeep = false;
  float jeepshootinglasttime = 0;
  float jeepshootingrandomduration = 0;
  float jeepshootingrandomfrecuency = 0;

  // --- presentation ---
  engine::Ref<engine::Animator> anim;
  engine::Ref<engine::SkinnedMeshRenderer> meshrenderer;
  engine::Ref<engine::AudioSource> myaudiosource;
  engine::Ref<engine::CanvasGroup> canvasgroup;
  engine::Ref<engine::Text> enemy_name;
  engine::Ref<engine::Image> damage_slider;
  engine::Ref<engine::Image> alert_standard_image;
  engine::Ref<engine::GameObject> shadowfootcircle, shadowfoot1, shadowfoot2;
  // Every shadow made at activation: the fields keep the last sun's, these the earlier ones too.
  std::vector<engine::Ref<engine::GameObject>> shadows;
  engine::Ref<engine::Transform> LeftFootShadowRef, RightFootShadowRef;
  float countertime_canvasgroup = 0;
  float actualCanvasGroupAlpha = 0;
  float targetCanvasGroupAlpha = 0;
  float durationCanvasGroupAlpha = 1;
  float countertimetargetting = 0;

  // --- set-up (enemy_controller.cpp) ---
  // The one-time set-up before activation: inactive until the wave activates it. A second call
  // does nothing.
  void PreStart();
  // The weapon of weapon_prefab in the hand and, for snipers and bazookas, the aiming laser.
  void createweaponmodels();
  // A tournament rival's own weapon, placed with that character's offsets; no model when the
  // weapon has none for the character.
  void createweaponmodel(int characterID, const DataWeapon& weapon);
  void loadAudioClips();
  // The inactive root "poolBalasEnemy" + own name with its bullet lines.
  void createPoolBalas();
  // Every collider of the body becomes a trigger (true) or solid (false).
  void ActivateColliders(bool isActivoCollider);
  void initializeShotgunLogic();
  // The corpse holder and the corpse sensor, once.
  void initializeCorpseLogic();
  // A kinematic body on each of the eleven bones, once.
  void createRagdoll();
  float GetPathCompletion() const { return actualtime / totaltime; }

  // --- what the mission flow calls (enemy_controller_activation.cpp,
  // enemy_controller_awareness.cpp) --- Activates the soldier after the delay; nothing when it is
  // already active or dead. The detection-only mark is cleared at once.
  engine::Routine<> Activarenemy(float timeToActivate);
  // Shows the soldier after the delay without activating it.
  engine::Routine<> ShowbutnotActivate(float timeToShow);
  void AlertBoss();
  // A player shot landing at a point, and another enemy's alarm from a position, reacting
  // `tiempoaviso` seconds on (enemy_controller_awareness.cpp).
  virtual void CheckWhenPlayerShoot(engine::Vector3 impactPoint);
  virtual void checkAvisoPlayerDetectedOtherEnemy(engine::Vector3 posOtherEnemy, float tiempoaviso);
  bool isShown = false;

  // --- activation, intro walk and per-frame step (enemy_controller_activation.cpp,
  // enemy_controller_update.cpp) ---
  // Freezes and thaws the soldier during the player's melee quick-time event.
  void quickAction_ON();
  void quickAction_OFF();
  // Animation event of the soldier's clips: the animator float "IsAimIK".
  void setIsAimIK(int tempInt);
  // Placement before activation: at path point 0 (two units behind it for a walker), else at
  // its first cover, else where it is.
  void CalculateInitialPositionAndRotation();
  // Boss scripts: rebuild the intro walk from the current path and walk it; back to a plain
  // walking state.
  void RecalculateInitialPath();
  void ResetToinitialParameters();
  // Hides an active soldier after ForceHideOnTime seconds of mission play.
  engine::Routine<> ForceHideOnTime_Action();
  float counterTimeForceHide = 0;
  // The target mark given before activation becomes visible one second after it.
  engine::Routine<> ShowTargetMarkOnActivate();
  // Waits `time` seconds, then calls `a` once.
  engine::Routine<> waitAndCall(float time, std::function<void()> a);
  // Scheduled by name 5 s after the last fade-in of a soldier that is not a boss.
  void desactivarCanvasGroup();
  // The support ally or the player, when there is none yet.
  void CheckObjetiveTarget();
  // Shooting from the current place: the pose for the weapon, then ActiveDisparar.
  void defaultShootingPose();
  void Update() override;
  void FixedUpdate() override;
  // The look pivot and the bullet-line pool are scene objects of their own: they go with it.
  void OnDestroy() override;
  // The end of the current walk: the next lap of a loop, the cover reached, the walk-out, the
  // zombie's action.
  void EndOfWalk();
  // After the approach lap: the loop over the remaining path points.
  void RebuildLoop();
  // The animator's state of the base layer (current and next) and of the shooting layer, read
  // once per frame; 0 when none.
  int currentBaseState = 0;
  int nextBaseState = 0;
  int currentShootingState = 0;
  bool baseInTransition = false;
  // Where bullets leave: the muzzle's position, refreshed every frame and physics step.
  engine::Vector3 muzzle_pos;
  // (end of activation and per-frame step)

  // --- awareness and alarm (enemy_controller_awareness.cpp) ---
  // Leaves the suspicious state.
  void DesactiveAware();
  // The outline hint (used when ShowContour) and the widgets of the suspicion and alarm sign.
  engine::Ref<DrawContour> ContourHint;
  engine::Ref<engine::Image> suspicious_sliderfill;  // the bar: yellow suspicion, red alarm
  engine::Ref<engine::Image> alert_suspicious_image;
  engine::Ref<engine::Image> alert_detectado_image;
  engine::Ref<engine::Image> alert_yellow_image;  // may be absent
  // The sight routine, started by the activation: CheckPlayer every 0.25 s, 0.1 s while aware,
  // until the soldier is inactive or dead.
  engine::Routine<> SightRoutine();
  // Starts the sight routine on the soldier (the activation calls it by name).
  void StartSight();
  void CheckPlayer();
  // MovingToCover when MovingToCoverOnShoot, else ActiveDisparar.
  void TakeCoverAndShoot();
  // Scheduled every 0.1 s while suspicious: the yellow bar empties in 5 s.
  void check_suspicious();
  // Scheduled every 0.05 s after the suspicion: the idle variant fades to 0.
  void IdleToZero();
  void hideAwareSign();
  void ShowAwareSign();
  void DesactivarFirstLook();
  // Takes the free turret of the current cover, else aims with IK.
  void buscaTorretaCercana();
  // After MissionTempData::EnemiesDelayAlarm + 0.5 s, ActivarAlerta unless dead.
  engine::Routine<> DelayedAlert();
  // The alarm countdown (unless the scene is detectado), then PlayerDetected.
  engine::Routine<> ActivarAlerta();
  // The alarm countdown after `tiempoaviso` s: tiempoToAlarm x TeamFactorAlertTime seconds of red
  // bar, then the scene is detectado and the soldier fights.
  engine::Routine<> ActionDarAlarma(float tiempoaviso);
  // End of a warning or countdown: fights, unless an alerted boss.
  void checkAvisoPlayerDetectedOtherEnemy_step2();
  // Active, alive, scene normal or alerta and not counting down: a corpse seen may raise the
  // alarm.
  bool CanSetAlarm() const;
  // A corpse was seen: aware at once and the countdown starts.
  void SetAlarm();
  // A soldier runs one of each at a time: further requests while one runs are dropped.
  engine::RoutineHandle delayedAlertRoutine, activarAlertaRoutine, alarmCountdownRoutine;
  // (end of awareness and alarm)

  // --- covers and grid path-finding (enemy_controller_covers.cpp,
  // enemy_controller_pathfinding.cpp) ---
  // Chooses the candidate covers and plans the path to the nearest free one.
  void MovingToCover_step1();
  // Leaves a destroyed cover for a new one when allowed.
  void buscarNuevaCobertura();
  // Setting off for a cover in earnest: the suspicion sign gives way to the detected one (which a
  // tournament mission's boss never shows).
  void ShowDetectedSign();

  // One cell of the search grid. Costs are not reset between searches: each search re-costs
  // every cell it reaches from its start cell.
  class Node {
   public:
    Node() = default;
    Node(bool walkable_, engine::Vector3 world, int x, int y)
        : walkable(walkable_), worldPosition(world), gridX(x), gridY(y) {}
    Node(bool walkable_, engine::Vector3 world, engine::Vector3 local, int x, int y)
        : walkable(walkable_), worldPosition(world), localPosition(local), gridX(x), gridY(y) {}
    int fCost() const { return gCost + hCost; }

    bool walkable = false;
    engine::Vector3 worldPosition;
    // World grids: the cell's lower corner; the carrier-frame grid: its centre in that frame.
    engine::Vector3 localPosition;
    int gridX = 0, gridY = 0;  // along world X and world Z
    int gCost = 0, hCost = 0;
    Node* parent = nullptr;
    engine::GridSearchMarks marks;  // the open and closed sets of the search
  };

  // Grid of the current move, rebuilt for every move and repath.
  engine::LayerMask RaycastYMask;  // ground layers the path points are put on
  float margenMinX = 0, margenMaxX = 0, margenMinY = 0, margenMaxY = 0, margenMinZ = 0,
        margenMaxZ = 0;
  engine::Vector3 PuntoCentralPath;
  engine::Vector3 gridWorldSize;  // x: extent along world X, y: along world Z
  engine::Vector2 gridHeight;     // lowest and highest height of the region
  engine::Vector3 gws;            // half extents, carrier-frame bounds only
  float nodeDiameter = 1;
  int gridSizeX = 0, gridSizeY = 0;
  std::vector<Node> grid;  // [x * gridSizeY + y]; empty after a failed build
  bool GridActivo = false;
  std::vector<Node*> path;  // a retrace not towards a cover; cleared with the grid
  float Longitudpath = 0;
  static constexpr int kMaxGridCells = 500;
  static constexpr float kCoverBoundsRadii = 2 * 15.811388f;  // in cell radii

  // Region around waypointLastPos (in world space through the carrier), or around a centre.
  void UpdatePathGrid();
  void UpdatePathGrid(engine::Vector3 centre);
  void CalculateMarginsPath(engine::Vector3 centre);
  void CalculateMarginsPathLocal();
  // nodeDiameter and the cell counts from gridWorldSize.
  void CalculateGridCellCounts();
  // Builds the world grid only; false when it needed more than 500 cells.
  bool createGridFast();
  // Builds the world grid, reserves the nearest cover by path and starts the walk there.
  void CreateGridFast();
  void CreateGridFastLocal();
  // The world grid one column per step, then the same choice of cover.
  engine::Routine<> CreateGrid();
  // A* from the cell of startPos to the cell of targetPos; true when reached. Towards a cover
  // the path goes to pathToCoverFinal, else to `path`.
  bool FindPath(engine::Vector3 startPos, engine::Vector3 targetPos, bool toCoverFinal,
                bool localCoords);
  std::vector<Node*> GetNeighbours(const Node* node);
  // The cell of a position; outside the grid, the nearest edge cell. Null without a grid.
  Node* NodeFromWorldPoint(engine::Vector3 worldPosition);
  void RetracePath(Node* startNode, Node* endNode, engine::Vector3 targetPos, bool ToCoverFinal);
  void RetracePathLocal(Node* startNode, Node* endNode, engine::Vector3 targetPos,
                        bool ToCoverFinal);
  // Octile cost: 14 per diagonal step, 10 per straight one.
  int GetDistance(const Node* nodeA, const Node* nodeB) const;
  static engine::Vector2 ManhattanDistance(engine::Vector3 p1, engine::Vector3 p2);
  // Reserves the available cover with the shortest path from `start`.
  void CalculaPathToCoverMasCercano(engine::Vector3 start);
  void CalculaPathToCoverMasCercanoLocal(engine::Vector3 start);
  // pathToCoverFinal into the walk along waypoints_bezier.
  void MovingToCover_step2();

  // Moves between covers.
  void repath();
  void enableRepath();
  void accelerateCurrentPath();
  void selectCoversAvailables();
  CoberturaEnemy* closestAvailableCover() const;
  // Reserves the cover and takes its pose; a cover held before is released first, so a soldier
  // never holds two.
  void ReserveCover(CoberturaEnemy* cover);
  void shootFromHere();
  bool pathInCarrierFrame = false;  // pathToCoverFinal holds carrier-frame points
  // Kept between calls so that searches allocate nothing once warm.
  engine::GridSearch<Node> gridSearch;
  // (end of covers and grid path-finding)

  // --- shooting and riders (enemy_controller_shooting.cpp, enemy_controller_riders.cpp) ---
  // Starts a burst; ends it and schedules the next.
  void Shooting();
  void Stop_Shooting();
  // Fires one automatic bullet when due.
  void bulletshooting();
  // Points the aiming line; true when its ray hits. A soldier without a line casts no ray (false).
  bool RaycastShootLine();
  // Aims one bullet: true and the hit when the ray hits.
  bool RaycastShootLine(engine::RaycastHit& hit);
  void DisableShooting();
  void EnableShooting();
  // Rides a moving cover.
  void ChangeParent();

  // A shot's hit kept across the waits of its bullet: the object hit is held by reference, so a
  // bullet whose target went meanwhile lands all the same.
  struct ShotHit {
    engine::Vector3 point;
    engine::Vector3 normal;
    float distance = 0;
    engine::Ref<engine::GameObject> object;  // the hit collider's object
  };
  static ShotHit KeepHit(const engine::RaycastHit& hit);

  engine::Ref<engine::GameObject> bulletline;          // the line of the last shot
  engine::Ref<SmartObject> smartObject;                // used in place of a burst when a WEAPON
  engine::Ref<TorretaController> mytorreta;            // the turret it mans, may be empty
  engine::Ref<GrenadeController> mygrenadecontroller;  // the grenade in its hand
  float RaycastposY = 0;                               // ground height measured by rayYaxis

  // One automatic bullet, in steps 0.05 s apart: line and flash, sound, then the hit test.
  engine::Routine<> sm_bullet_logic(ShotHit hit);
  // One single shot: sound and line, and 0.1 s later the hit test.
  engine::Routine<> pistol_bullet_logic(ShotHit hit);
  // Shot events of the pistol and shotgun animations: one single shot each.
  void Pistol_OnShoot();
  void Shotgun_OnShoot();
  // The visible line of a shot (a bazooka's missile), flying to the hit.
  void spawn_bulletline(const ShotHit& hit);
  void hide_muzzleFlash();
  // The aiming line, each only for its kind and only when the soldier has one.
  void ShowSniperLine();
  void ShowBazookaLine();
  void HideBazookaLine();
  // (end of bazooka missile)
  // The grenade decision, made every frame while the soldier shoots from an aiming pose: true
  // when it set the throw ("LaunchGrenade"). A decision that fails its draw still restarts the
  // cover's grenade interval.
  bool CheckLaunchGrenade();
  // Events of the throw animation: the grenade in the hand, its release, the end.
  void GetGrenade();
  void SoltarGrenade();
  void FinishLaunchGrenade();
  // (end of grenade throw)

  // --- riders (enemy_controller_riders.cpp) ---
  // A passenger's fire, every frame while it aims: bullets during a burst of 1 to 3 s, a burst
  // every 3 to 5 s.
  void jeepShooting();
  // A soldier starting to shoot in a cover takes the cover's free, intact turret; without one
  // its animator float "IsAimIK" becomes 1. True when it mans the turret.
  bool takeTorreta();
  // The vehicle stopped with this passenger.
  void JeepParado();
  // The driver gets off, once.
  void bajarJeep();
  // The manned turret was destroyed.
  void soltarTorreta();
  // Measures the ground height under the soldier into RaycastposY.
  void rayYaxis();
  // (end of shooting and riders)

  // --- zombie actions (enemy_controller_zombie.cpp) ---
  // Jumps 1 unit before the player and, 0.5 s later, asks for the quick-time fight.
  engine::Routine<> ActionZombieToPlayer();
  // Strikes until dead: the attack clip's strikes in windows of 1.25 to 3 s.
  engine::Routine<> ActionZombieDamageToPlayer();
  // Bites (5 % of its full health per 0.1 s) or fights (1 %) the last civilian of the mission
  // closer than 2 units, until one of them dies, the civilian goes or the mission ends.
  engine::Routine<> ActionZombieToCivilian(bool haslucha);
  // The action of a z_id_attack value: the value rounded up (values in (-1, 0] give 0). 0 jumps
  // at the player, 1 strikes it, 3 bites and 4 fights a civilian; any other value only plays
  // the attack. Values beyond +-1000 (and NaN) give -1.
  static int ZombieActionNumber(float zIdAttack);
  // The end of the approach walk: isZombieAction, the animator float "z_id_attack" and the action
  // of ZombieActionNumber(z_id_attack).
  void StartZombieAction();
  // The player won the quick-time fight: the death animation, whose event kills the zombie.
  engine::Routine<> ActionZombieKilled();
  // The player lost it: the zombie bites in front of the player and then dies, unless the player
  // lost with an empty meter (porceDamageCharacter 1 or more).
  engine::Routine<> ActionZombieMordisco(float porceDamageCharacter);
  // Pushed back to where it jumped from, walks back, then slowly forward again.
  engine::Routine<> ActionZombieKnockBack(bool isKilled);
  // Animation events: the end of the idle-to-action clip lets the walk start; a strike of the
  // attack clip hurts the player (never for action 4); the death clip kills the zombie.
  void ZombieToActionStep2();
  void ActionZombieDamageToPlayerStep2();
  void ActionZombieKilled_step2();
  engine::Ref<class civilianController> civilian;  // the civilian being bitten
  // (end of zombie actions)

  // --- damage and death (enemy_controller_damage.cpp) ---
  // The one entry for every hit: the damage applied is damageShoot x multiplier. fuerza pushes
  // objetoToApplyForce at the world point punto; zonebody is the EnemyBodyParameter zone hit.
  void ApplyDamage(float damageShoot, float multiplier, const engine::Vector3& fuerza,
                   engine::Transform* objetoToApplyForce, const engine::Vector3& punto,
                   int zonebody, bool applyRotationForces);
  // Kills an active soldier at once, never as a headshot; an inactive one is reported dead once
  // and hides itself soon after a later activation.
  void KillEnemy();

  // The pending-damage ledger of shots that land after a delay.
  DamageState& GetCurrentAccumulatedDamage() { return accDamage; }
  // Books damage of a shot that will land later; nothing is booked on an inactive or untouchable
  // soldier or once the booked damage kills.
  DamageState& AccumulateDamage(float damageShoot);
  // A tournament boss walking its route to its next cover takes no damage.
  bool IsUntouchable() const;
  // Runs just before a delayed hit is applied.
  void CleanAccumulatedDamage();
  // Whether a hit of damageShoot x multiplier kills, or the soldier is already dead.
  bool WillbeDied(float damageShoot, float multiplier) const;

  // Stops every stepwise routine and scheduled call and disables the component.
  void DisableEnemy();
  // Drops the weapon model, which sinks and is gone 2 s later.
  void WeaponFall();
  void HitToFalse();
  void DestroyShadows();
  void CheckImpactosSeguidos();
  // Switches the body off: the object is deactivated and the ragdoll joints removed.
  void DisableBody();
  void HideSniperLine();
  // Shows the floating health canvas.
  void activarCanvasGroup();
  // Called every frame while a sniper rifle aims at the soldier: after 1 s of such frames, a
  // target mark on its head, once, when its marks are allowed.
  void ActivarTargetMark();
  // Reactions a hit schedules by name.
  void ActiveAware();
  void ActiveDisparar();
  void MovingToCover();
  engine::Routine<> AvisarOtherEnemiesWhenDamaged();
  engine::Routine<> DesparentarConVelocity(engine::Ref<engine::Rigidbody> bodytoApply);
  engine::Routine<> setDead(float time);

  // --- Enemy ---
  void ApplyDifficultyFactorToInitialHealth(float factor) override { damage_objetive *= factor; }
  void ApplyDifficultyFactorToHealth(float factor) override { damage *= factor; }
  void ApplyDifficultyFactorToDamage(float factor) override { potencia_damageToPlayer *= factor; }
  void ApplyDifficultyFactorToDamageProbability(float factor) override {
    probabilidad_damageToPlayer *= factor;
  }
  float GetInitialHealth() const override { return damage_objetive; }
  float GetCurrentHealth() const override { return damage_objetive - damage; }
  float GetDamage() const override { return potencia_damageToPlayer; }
  float GetDamageProbability() const override { return probabilidad_damageToPlayer; }
  void SetInitialHealth(float health) override { damage_objetive = health; }
  void SetCurrentHealth(float health) override { damage = damage_objetive - health; }
  void SetDamage(float d) override { potencia_damageToPlayer = d; }
  void SetDamageProbability(float prob) override { probabilidad_damageToPlayer = prob; }
  int GetWave() const override { return OleadaAsignada; }
  int GetTurn() const override { return TurnoEnOleada; }
  bool IsBoss() const override { return isBoss; }
  bool IsActive() const override { return isActivo; }

  // --- what the HUD reads (SoldierView) ---
  bool IsDead() const override { return isDead; }
  float AlarmFilled() const override { return alarm_t_filled; }
  const engine::Transform* AlarmPoint() const override;
  IMission* Mission() const override { return myscenecontroller.get(); }
  bool OnlyActiveOnSceneDetected() const override { return ActivateOnlyOnSceneDetected; }

  static void describe(engine::TypeBuilder<EnemyController>& t);
  // The fields and methods of each concern, listed by its own file.
  static void describeActivation(engine::TypeBuilder<EnemyController>& t);
  static void describeAwareness(engine::TypeBuilder<EnemyController>& t);
  static void describeCovers(engine::TypeBuilder<EnemyController>& t);
  static void describeShooting(engine::TypeBuilder<EnemyController>& t);
  static void describeZombie(engine::TypeBuilder<EnemyController>& t);

 private:
  void DeathSequence(const engine::Vector3& fuerza, engine::Transform* objetoToApplyForce,
                     const engine::Vector3& punto, int zonebody, bool applyRotationForces);
  void PlayClip(const std::vector<std::shared_ptr<engine::AudioClip>>& clips, float volume);
  // A hit stops the barrels of the turret the soldier mans.
  void StopTurretBarrels();
  // The corpse sensor off and the corpse on.
  void LeaveTheCorpse();
  // Reports the death to the mission controller, once.
  void ReportDead(bool headshot);
};
