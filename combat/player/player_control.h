#pragma once
// The player's soldier in a mission: one component on the player object that the mission build
// instantiates from the selected character's template, reached through the mission controller's
// `myplayercontrol`. It carries the soldier's whole state, grouped by role below.
//
// Files: this header (the fields), player_control.cpp (creation, start, properties and small
// operations), player_control_character.cpp (the character start, the weapon model and its
// sounds), player_control_deferred.cpp (the deferred calls), player_control_cutscenes.cpp (the
// mission start and the cutscenes), player_cover_moves.cpp (the moves between cover points),
// player_camera.cpp (the camera step and the ground ray), waypoint_camara.cpp (the camera rail),
// player_update.cpp (the per-frame step), player_weapon_control.cpp (the player as its own weapon
// control: shots, reload, scope), player_apply_hits.cpp (a shot's records landing),
// player_damage.cpp (damage and death), player_mission_flow.cpp (the mission's pre-start).
//
// Every delay of the player runs on its own deferred calls (`waitForSeconds` and the routines
// built on it): frame time × TIMESCALING::InvFactorSlowMotion, so a wait keeps its real length in
// slow motion and stops in pause.

#include <list>
#include <memory>
#include <vector>

#include "combat/player/player_step_memos.h"
#include "combat/player/weapon/iweapon_control.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/curve.h"
#include "engine/math/layer_mask.h"
#include "engine/math/vector.h"
#include "missions/runtime/mission.h"

namespace engine {
class Animator;
class AudioClip;
class AudioSource;
class BoxCollider;
class Camera;
class Collider;
class CapsuleCollider;
class GameObject;
struct Quaternion;
class Renderer;
class Template;
class Transform;
}  // namespace engine
class AimIK;
class bulletTrailMisil;
class CameraPlayerLinks;
class DataCharacter;
class DataWeapon;
class DestructionSimple;
class EnemyController;
class FingerManager;
class GameControlsUI;
class GrenadeController;
class HandIK;
class InGameHUD;
class MirillaController;
class Nadir_LookupFilter;
class PlayerWeapon;
class PlayerWeaponHelper;
class ScreenFadeInOut;
class SpawnPlayerValues;
class TIMESCALING;
class WaypointCamara;
class dronPlayerController;

// A parameterless callback of a deferred call: a method of a live object. Two callbacks are
// equal when they name the same method of the same object. A callback whose object is gone
// does nothing.
class PlayerCallback {
 public:
  PlayerCallback() = default;
  template <auto Method, class T>
  static PlayerCallback Of(T* target) {
    PlayerCallback c;
    c.target_ = static_cast<engine::Object*>(target);
    c.thunk_ = &Thunk<Method, T>;
    return c;
  }
  void operator()() const {
    if (engine::Object* o = target_.get(); o && thunk_) thunk_(o);
  }
  bool operator==(const PlayerCallback& o) const {
    return target_.handle() == o.target_.handle() && thunk_ == o.thunk_;
  }

 private:
  template <auto Method, class T>
  static void Thunk(engine::Object* o) {
    (static_cast<T*>(o)->*Method)();
  }
  engine::Ref<engine::Object> target_;
  void (*thunk_)(engine::Object*) = nullptr;
};

class PlayerControl : public engine::Behaviour, public IWeaponControl {
 public:
  template <class T>
  using Ref = engine::Ref<T>;
  using Vector3 = engine::Vector3;

  // The source of a hit on the player.
  enum class origenDamage : int {
    enemigo = 0,
    torreta = 1,
    granada = 2,
    dron = 3,
    mech = 4,
    spider = 5,
    mina = 6,
    destruible = 7,
    explosion = 8,
    zombie = 9,
  };

  // One pending deferred call: its callback and whether it is still to be made.
  struct WaitAndInvokeRequest {
    PlayerCallback action;
    bool invoke = true;
  };

  // A destructible near the player and its distance, for the damage step.
  struct destdistances {
    Ref<DestructionSimple> destrucion;
    float distancesTo = 0;
  };

  // What a mission mode gives the player: its flags and the card collection's selected weapon.
  struct ModeSelection {
    bool hasfrancotirador = false;
    bool hasbazooka = false;
    bool hasdrone = false;
    const DataWeapon* weapon = nullptr;
  };
  // `mode` is a MissionConfigData::list_modes_player value: sniper 0, bazooka 1, submachine
  // gun 2, drone 3; every other mode (turrets, boss, jeep) behaves as the submachine gun and
  // sets no flag.
  static ModeSelection ModeOf(int mode);
  // Sets the three mode flags from the mission's mode.
  void SetMode(int mode);
  // The selected weapon of the player's own mode (sniper, bazooka, drone, else submachine gun).
  const DataWeapon* SelectedWeaponOfMode() const;

  // --- 1. scene links ---
  Ref<InGameHUD> Hud;
  Ref<GameControlsUI> ControlsUI;
  MissionRef myscenecontroller;  // set by the mission build
  Ref<TIMESCALING> mytimescaling;
  Ref<ScreenFadeInOut> myscreenfade;
  Ref<engine::Camera> CamaraPlayerCam;
  Ref<FingerManager> myfingermanager;  // the drag-to-aim input; found by the character start
  Ref<dronPlayerController> dronplayercontrol;     // set by the mission build in drone missions
  const DataCharacter* mydatacharacter = nullptr;  // set by the mission build
  int characterPlayerID = 0;                       // set by the mission build; selects the pose
  bool isLow = false;                              // the saved "LevelGraphics" is above 1

  // --- 2. mode and weapon model ---
  bool hasbazooka = false;
  bool hasfrancotirador = false;
  bool hasballesta = false;
  bool hasdrone = false;
  const DataWeapon* mydataweapon = nullptr;
  int indexof_offsetbyCharacter = -1;
  Ref<engine::Transform> weapon_spawn;  // the hand bone the weapon model hangs from
  Ref<engine::GameObject> weapon_object_primaria;
  Ref<engine::Transform> spawnweapon;    // the model's child "spawnweapon"
  Ref<engine::Transform> WeaponHandRef;  // the model's child "handref"
  Ref<HandIK> handIKSolver;
  Ref<AimIK> aimIK;
  Vector3 localPosWeapon{0, 0, 0};
  Vector3 localRotWeapon{0, 0, 0};
  Vector3 target_localPosWeapon{0, 0, 0};
  Vector3 target_localRotWeapon{0, 0, 0};
  Ref<engine::Transform> muzzle_spawn;
  Vector3 muzzle_pos{0, 0, 0};
  Vector3 last_muzzle_pos{0, 0, 0};
  Ref<engine::Renderer> muzzle_flash;
  Ref<engine::Renderer> current_muzzle_flash;
  Ref<engine::GameObject> newlookTarget;
  Ref<engine::GameObject> looktargetpersonaje;
  Ref<engine::Transform> targetLooking;
  Ref<engine::Transform> tr;
  Ref<engine::Animator> anim;

  // --- 3. life and damage ---
  float initial_life = 500;
  float actual_life = 500;
  float valorminLife = 0.1f;
  float temp_damageapoyo = 0;
  bool isDead = false;
  float counterPostDead = 0;
  bool isHitting = false;
  bool isDamageOnAimTop = true;
  bool show_message_duckandcover = false;
  float temp_damage_value = 0;
  float temp_damage_time = 0;
  origenDamage lastOrigenDamage = origenDamage::enemigo;
  Ref<engine::GameObject> last_enemy_toshoot_you_obj;
  Ref<engine::GameObject> last_enemy_alive;
  bool isRigidbodyActivated = false;
  Ref<engine::Transform> Hips, Spine2, Head, LeftArm, RightArm, LeftForeArm, RightForeArm,
      LeftUpLeg, RightUpLeg, LeftLeg, RightLeg;
  Ref<engine::Transform> hips;  // takes the death impulse
  Ref<engine::BoxCollider> col_Hips, col_Spine2, col_Head;
  Ref<engine::CapsuleCollider> col_LeftArm, col_RightArm;
  bool affectpisadas = true;

  // --- 4. cover point and cover moves ---
  Ref<SpawnPlayerValues> myspawnplayer;  // the current cover point
  Ref<engine::Transform> actualtarget;
  bool StartRunning = false;  // the first cover is reached running from 5 units behind it
  bool isActivo = false;
  Ref<engine::Transform> ObjetoPadre;
  Vector3 initialPosObjetoPadre{0, 0, 0};
  Ref<engine::Transform> ObjetoPadreBefore;
  Vector3 initialPosObjetoPadreBefore{0, 0, 0};
  std::vector<Ref<engine::Transform>> pre_waypoints;
  std::vector<Vector3> waypoints;
  float TargetSpeed = 0;
  float actualspeed = 0;
  float multiplier_speed_transform = 1;
  float multiplier_speed_spawnpoint = 1;
  float runningTimeCentinela = 0;
  float timeRunningCentinela = 0;
  float PorcentajePararCentinela = 0;
  bool parandoCentinela = false;
  bool updateRotationToPath = false;
  bool isMovingBetweenSpawns = false;  // a cover move (or the intro flight) is running
  bool isRotatingToSpawn = false;
  bool isHanging = false;
  float HangingTimeOut = 0;
  bool isHangingDown = false;
  bool isjumpOnTransition = false;
  float timeToJumpOnTransition = 0;
  bool isVaultOnTransition = false;
  float timeToVaultOnTransition = 0;
  bool isSlowMotion = false;
  float PercentageInSlowMotion = 0.01f;
  float PercentageOutSlowMotion = 0.8f;
  bool canShootOnTransition = false;
  bool activeShootOnTransition = false;
  bool CameraFollowOnShootOnTransition = false;
  bool entradaConRacheo = false;
  bool isTumbado = false;
  bool isFrontAssault = false;
  bool LevantadoForzado = false;
  bool istercerapersona = true;
  bool canMovingToNextSpawn = false;
  bool showChangeCoverMessage = true;
  float character_posY = 0;
  engine::LayerMask groundMask{};

  // Side-move locks. Opening the left or right one also tells the mission a cover change is
  // available and lets the hint show again; closing only closes.
  bool CanMovingToLeftSpawn() const { return canMovingToLeftSpawn; }
  void CanMovingToLeftSpawn(bool value);
  bool CanMovingToRightSpawn() const { return canMovingToRightSpawn; }
  void CanMovingToRightSpawn(bool value);
  bool CanMovingToFwdSpawn() const { return canMovingToFwdSpawn; }
  void CanMovingToFwdSpawn(bool value) { canMovingToFwdSpawn = value; }
  bool CanMovingToBackSpawn() const { return canMovingToBackSpawn; }
  void CanMovingToBackSpawn(bool value) { canMovingToBackSpawn = value; }

  // --- 5. camera (settings the mission build writes, and the rig's rest angles) ---
  float pitch = 0;
  float yaw = 0;
  Vector3 oRotation{0, 0, 0};
  float posX = 0;
  float posY = 0;
  float move_sensibilidad = 2;
  float multiplicadorScreen_X = 0;
  float multiplicadorScreen_Y = 0;
  float multiplierDesplzamientoMission = 1;
  float FollowCamMultiplier = 1;
  float defaultOffsetPlayerX = 1;
  float defaultOffsetPlayerY = 2;
  float defaultOffsetPlayerZ = -10;
  bool InitialSoftTransitionLocalOffsetCamera = true;
  float VelocidadTransition = 2;
  Vector3 OffsetBetweenCamandPlayer{0, 0, 0};
  Vector3 Target_OffsetBetweenCamandPlayer{0, 0, 0};
  float rapidezRotationCameraToSpawn = 1;
  float actualtimeToRotatingToSpawn = 0;
  float totaltimeToRotatingToSpawn = 0.5f;
  float ZoomCam = 18;
  float ZoomCamOffset = 0;
  float ZoomToggleMultiplier = 1;
  float ZoomCamMultiplier = 0;
  float ZoomCamMultiplier2 = 1;
  bool isChangingZoomRueda = false;
  bool isTouching = false;
  bool is_scroll_zooming = false;
  bool MoveScreenByPlayer = true;
  engine::LayerMask LayerCamaraCollider{};
  bool isShakingCamera = false;
  bool isShownDamageOnCamera = false;
  float shakeEffectValue = 0;
  float shakeFiringEffectValue = 0;
  bool isDamagingToPlayer = false;
  float externalShakeEffectValue = 0;
  // The flight of a cover move or of the intro: camera path, look-target path, their clocks and
  // easing, and the optional second and third views (their watch curves read 2 and 3 while shown).
  std::vector<Vector3> waypointsCam;
  std::vector<Vector3> waypointsTargetCam;
  std::vector<Vector3> waypointsCamSecond;
  std::vector<Vector3> waypointsTargetCamSecond;
  std::vector<Vector3> waypointsCamThird;
  std::vector<Vector3> waypointsTargetCamThird;
  engine::Curve WatchCameraTwo;
  bool issplitCameraTwo = false;
  int typesplitTwo = 0;
  int lastevaluateCamTwoView = 0;
  engine::Curve WatchCameraThree;
  bool issplitCameraThree = false;
  int typesplitThree = 0;
  int lastevaluateCamThreeView = 0;
  float timeCamera = 0;
  engine::Curve timeCameraCurve;  // no keys: sine easing
  float runningTimeCam = 0;
  float timeTargetCamera = 0;
  engine::Curve timeTargetCameraCurve;
  float runningTimeTargetCam = 0;
  engine::Curve ZoomCameraCurve;
  // Aiming tremor and the shake offsets of this frame.
  float time_pulso = 0;
  engine::Vector2 actual_pulso{0, 0};
  engine::Vector2 target_pulso{0, 0};
  Vector3 stabilidad{0, 0, 0};
  Vector3 offsetShakeCamera{0, 0, 0};
  Vector3 offsetShakeCameraRotation{0, 0, 0};
  Vector3 externaloffsetShakeCamera{0, 0, 0};
  Vector3 offsetShakeShootingCameraRotation{0, 0, 0};
  float ZoomSlider = 0;  // the scope wheel's position
  // A rail of camera waypoints sampled with arc-length timing (waypoint_camara.cpp).
  std::vector<Ref<WaypointCamara>> waypointsCamara;
  std::vector<Ref<WaypointCamara>> efective_waypointsCamara;
  int idxFirstPoint = 1;
  float railWeightedLength = 0;  // computed with the rail's times

  // --- 6. aiming and shooting ---
  bool isAiming = false;
  bool is_changing_toAim = false;
  bool is_changing_toCover = false;
  float isAimIK = 0;  // aim solver weight
  bool isCharginWeapon = false;
  bool waitingTofiring = false;
  bool isfiring = false;
  float TimeHoldfiring = 0;
  bool is_reloading = false;
  float time_last_fire = 0;  // real time of the last shot
  engine::LayerMask HitLayers{};
  Vector3 LastHitPoint{0, 0, 0};
  bool hasTargetRed = false;
  bool hasTargetRed_enemy = false;
  Vector3 player_dispersion_disparo{0, 0, 0};
  float RatioDispersionWhenHit = 0.003f;
  int extension_zoom = 0;    // sniper zoom: 0 x2, 1 x4, 2 pressure zoom
  float forceTouchZoom = 0;  // the pressure value of the pressure zoom
  bool Scope_activated() const { return scope_activated; }
  PlayerWeapon* CurrentWeapon = nullptr;  // the player's own weapon or a turret station's
  // The player's own weapon: built from the mission's copy of the definition's parameters.
  std::shared_ptr<PlayerWeapon> myweapon;
  Ref<PlayerWeaponHelper> weapon_helper;  // the charge effect of the weapon model
  bool shootCommandAvailable = true;
  bool alternateCommandAvaible = true;
  int bullets_remain_secundaria = 0;
  float lastanimspeed = 0;

  // --- 7. sounds ---
  Ref<engine::AudioSource> myaudioSource;
  std::vector<std::shared_ptr<engine::AudioClip>> fireAudioClips;
  std::vector<std::shared_ptr<engine::AudioClip>> reloadAudioClips;
  std::shared_ptr<engine::AudioClip> chargeSFX;
  int lastFireAudioClipCounter = 0;
  std::shared_ptr<engine::Template> shell;  // the shell-casing template

  // --- 8. intro, cutscenes and the combat screen ---
  bool isPlayingIntro = false;
  bool IsFinishPlayingIntro() const { return isFinishPlayingIntro; }
  float IntroTimeSpeed = 1;
  float SlowMotionSpeed = 1;
  bool franjas_activas = false;  // cinema bars shown
  bool show_skipintro = false;
  bool isShowingCanvasPlayer = true;
  bool forceNotShowingCanvasPlayer = false;
  bool ForceNotShownUIPlayer = false;
  Vector3 offsetUIPanel{0, 0, 0};

  // --- 9. grenade and quick-time melee ---
  bool grenade_isready = false;
  bool grenade_istargetok = false;
  Vector3 grenadetargetpoint{0, 0, 0};
  bool isQuickAction = false;
  bool isQuickActionResult = false;
  float QuickAction_time = 0;
  float QuickAction_timetarget = 6;
  float QuickAction_value = 1;
  Ref<EnemyController> QuickAction_enemy;
  Vector3 quickAction_weapon_pos{0, 0, 0};
  Vector3 quickAction_weapon_rot{0, 0, 0};
  // A zombie that reached the player asks for the quick-time fight (player_quick_action.cpp).
  void show_quickAction(EnemyController* enemytoaction);

  // --- 10. shot bookkeeping ---
  int temp_muertesporcargador = 0;  // kills with the current clip
  std::vector<Ref<EnemyController>> temp_enemiesdied;
  bool lanzarbalafinal = false;  // the final-shot cutscene has been launched
  int NumPlayedOK_Previously = 0;
  int NumPlayedNoOK_Previously = 0;

  // --- 11. deferred calls ---
  std::list<WaitAndInvokeRequest> invokeRequests;
  // Nodes of finished requests, spliced back in for the next ones: a repeating call allocates
  // nothing once warm.
  std::list<WaitAndInvokeRequest> spareInvokeRequests_;

  // --- operations ---
  void Awake() override;
  void Start() override;

  // The first cover point of the mission.
  void SetInitialSpawn(SpawnPlayerValues* spawn);
  // Damage that reaches the player whatever the cover (player_damage.cpp).
  void ApplyDirectDamage(float damage, Vector3 direccionDamage, Vector3 puntoImpactoFinal,
                         origenDamage _origenDamage);
  void forceNoDamageOnAimTop() { isDamageOnAimTop = false; }
  void show_CanvasUIPlayer();
  void setIsAimIK(int tempInt);  // for the character's animation events
  // Depth rendering of the player camera by the mission's z-buffer setting of the current view.
  void CheckDepthSniper();

  // Character start: the mission build calls it right after SetInitialSpawn.
  void StartCharacter();
  engine::Routine<> StartCharacter_2();
  // The weapon model: definition, pose, model under the hand bone, hand solver, muzzle flash.
  void createweaponmodels();
  void initWeapon();
  void LoadWeaponSfxs();

  void StartMission();
  void StartCutscene(float time);
  void EndCutscene();

  // Deferred calls (routines; start them with StartRoutine(&PlayerControl::..., args)).
  engine::Routine<> waitForSeconds(float time);
  engine::Routine<> waitAndInvoke(float time, PlayerCallback action);
  // Skips every pending call of that callback; their routines still end.
  void cancelInvoke(const PlayerCallback& action);
  // Calls `action` after `delay`, then every `interval`, with no end of its own.
  engine::Routine<> invokeRepeating(float delay, float interval, PlayerCallback action);

  // --- mission flow (player_mission_flow.cpp, player_damage.cpp) ---
  // The end of the intro flight: the global time scale back, the lens flares to the player's
  // camera, then play at once (tournaments, card-less starts) or the start canvas and a pause.
  engine::Routine<> PreStartMission();
  // A mission whose first cover has no intro run, opened by the menus: nothing else opens it,
  // so its pre-start follows the mission's first wave refresh (0.2 s after the build), unless
  // it already plays.
  static constexpr float kPreStartWithoutIntro = 0.25f;
  engine::Routine<> PreStartWithoutIntro();
  // Damage the cover can stop: while the player hides the cover's pieces take it, while the
  // player aims out of cover (or the cover is gone) life drops. `objcreater` fired the hit,
  // `obj_origen` is the attacker (either may be null).
  void ApplyDamage(float damage, Vector3 direccionDamage, Vector3 puntoImpactoFinal,
                   Vector3 direccionHitNormal, engine::GameObject* objcreater,
                   origenDamage _origenDamage, engine::GameObject* obj_origen);
  // The death sequence, once: ragdoll pushed at `punto`, then the mission ends as lost 1 s later.
  void ActivarMuerte(Vector3 fuerza, engine::Transform* objetoToApplyForce, Vector3 punto);
  void endHitting() { isHitting = false; }
  // The modifiers of the player's life and weapon: life += n (the HUD bar follows); the clip
  // size and the secondary reserve raised by their fractions (rounded up, the clip refilled);
  // both dispersion bounds and the time between shots lowered by a fraction.
  void Modify_Life(int aumentolife);
  void Modify_Capacidad(float aumentoCapPrimaria, float aumentoCapSecundaria);
  void Modify_Dispersion(float aumentodispersion);
  void Modify_VelocidadDisparo(float aumentovelocidad);

  // --- cover moves (player_cover_moves.cpp) ---
  // Set-up of a move: paths, clocks and flags; the cover point switches at once. The run and the
  // flight are the per-frame step's and the camera's. None tests the side locks.
  void nextSpawnFront();
  void nextSpawnLeft();
  void nextSpawnRight();
  void nextSpawnForward();
  void nextSpawnBack();
  // The Front run after 1 s (or `delay`), on the player's deferred calls.
  void AutomaticNextSpawnFront();
  void AutomaticNextSpawnFront(float delay);
  // Waits out a reload in 0.1 s polls, then the front-assault overlay and message.
  engine::Routine<> ActivarFrontAssault();
  // The cover bar: the current cover's pieces' health over their full health, or a value.
  void updateSliderCover();
  void updateSliderCover(float manualvalue);
  // The cover pose bools cleared; a low right-hand cover takes "IsLoR" again.
  void ResetCoverBooleans();

  // --- camera (player_camera.cpp) ---
  void moveCam();
  // The ground height under the body (`character_posY`): a ray from 1 unit above it straight down,
  // 100 long, against `groundMask`; a miss keeps the last height. Repeated every 0.1 s from the
  // character start on.
  void rayYaxis();
  // The camera rail (waypoint_camara.cpp): section lengths and normalised times, the section of
  // a normalised time, and the rail's position and rotation there.
  void CalculateEfectiveCamara();
  void calculateIdFirst(float t);
  Vector3 GetPositionInternal(float t) const;
  static Vector3 InterpolatePosition(float t, Vector3 P1, Vector3 P2, Vector3 P3, Vector3 P4);
  engine::Quaternion GetRotationInternal(float t) const;

  // --- weapon control (player_weapon_control.cpp) ---
  // The current weapon control: the player itself or the turret station it mans.
  IWeaponControl* WeaponControl() const;
  void UpdateWeaponControl() override;
  WeaponShootResult ActionShoot() override;
  void ActionReload() override;
  void ActionSecondary() override;
  void ClearState() override;
  bool ShootCommandAvailable() override;
  void EnableShootCommand(bool enabled) override;
  void EnableAlternateCommand(bool enabled) override;
  void SendShootCommand() override;
  void SendStopShootCommand() override;
  void SendAlternateCommand() override;
  bool CanShoot() override;
  bool IsReadyToShoot() override;
  bool NeedReloading() override;
  bool SecondaryActionAvailable() override;
  void DesactivarScope();
  void Action_Francotirador_Zoom_x2();
  void Action_Francotirador_Zoom_x4();
  void Action_Francotirador_No_Zoom();
  // The weapon in use (the player's own or a turret station's): its clip on the HUD.
  void ChangeWeapon(PlayerWeapon* weapon);
  void ChangeWeaponControl(IWeaponControl* wcontrol);
  // The HUD shows the current weapon's clip and clip size.
  void ShowClip();
  // Start and end of a fire request; the shot's computation.
  void disparar();
  void end_disparar();
  WeaponShootResult ActionDispara();
  // The charge of a charged weapon.
  void chargeWeapon();
  void setWaitToFire();
  // The reload cycle; Animation_OnReload(step) is reached from the reload animation's events.
  void accion_recarga();
  void end_accion_recarga();
  void Animation_OnReload(int step);
  // The record of the most soldiers killed with one clip.
  void UpdateDeathsByClips();
  // Raising and lowering the weapon.
  void levantarse();
  void end_levantarse();
  void Action_AlternateLevantarse();
  void activaBtnLevantarse();
  // The sniper scope and its zoom levels (x2, x4, pressure zoom).
  void ActivarScope();
  void RestoreScope();
  void Action_Francotirador_Zoom(float PorcentageZoom);
  void forceStandUpSniper();
  // Effects of a shot.
  void FireSound(float volumesound);
  void StopSound();
  void Casquillo();
  Vector3 getMuzzlePosition() const;
  void show_muzzleFlash();
  void hide_muzzleFlash();
  engine::Routine<> wait_and_show_projectile(float time);
  void StartShowProjectile(float time) {
    StartRoutine(&PlayerControl::wait_and_show_projectile, time);
  }
  // The bazooka's own missile, "Prefabs/bulletlineMisil", launched from the muzzle with its
  // rotation and turned to `target`, for a shot whose weapon shows no projectile of its own; null
  // when the template does not load or carries no missile.
  bulletTrailMisil* createbulletline(Vector3 target);
  // An ordinary shot once computed: flash, sound, its records landing, its visual; an automatic
  // weapon keeps the next shot pending, any other ends the burst.
  void PlayShot(Vector3 start, Vector3 direction, Vector3 muzzle, const WeaponShootResult& result);
  // Kinds of the weapon in use.
  bool IsProjectileWeapon() const { return hasbazooka || hasballesta; }
  bool IsBlastWeapon() const;

  // --- applying hits (player_apply_hits.cpp) ---
  // Lands a shot's records front to back, each at its own delay after the shot (after
  // `delayStart`), leaves a mark at every hit and then counts the soldiers the bullet killed.
  void ApplyHits(const WeaponShootResult& result, float delayStart);
  engine::Routine<> applyHits(WeaponShootResult result, float delayStart);
  void CheckResultShoot(const WeaponShootResult& result);
  // The mark of one hit; `tipo` is the layer of the hit object.
  void bullethole(engine::Transform* obj, Vector3 objpositionOnImpact, Vector3 point,
                  engine::Quaternion rot, int tipo, bool hasparentChild);

  // --- character start, final shot and restart (player_control_character.cpp) ---
  // A shot that completes the main objective: the bullet camera flies it when the mode and the
  // mission allow, else it plays as an ordinary shot.
  void PlayFinalCutscene(Vector3 shootPoint, Vector3 shootDirection,
                         const WeaponShootResult& result);
  // After the death sequence: the mission controller takes over.
  void reiniciar();
  // The combat controls hidden: fully transparent and not interactable.
  void hide_CanvasUIPlayer();
  // Every collider under the player on or off; switched on they turn solid on layer 12.
  void ActivateBoxColliders(bool isActivo);

  // The weapon-control operations that the animator's events and the controls reach by name.
  static void describeWeaponControl(engine::TypeBuilder<PlayerControl>& t);

  // --- per-frame step (player_update.cpp) ---
  // The last hit of the aim ray.
  struct AimHit {
    bool hit = false;
    Vector3 point{0, 0, 0};
    float distance = 0;
    Ref<engine::Collider> collider;
  };
  Ref<MirillaController> AimUI;  // the crosshair, found at start
  AimHit LookHitInfo;
  engine::Curve PlayerMoveCurve;  // the run's easing; none (no keys): smoothstep

  // Pause and activity gate, controls, camera and weapon pose, aim ray and crosshair, the run
  // along a cover move's path and its arrival, body placement, the weapon control's shot, life
  // and its recovery, the cover point's screen effect and the camera's far clipping.
  void Update() override;
  // Which move buttons show; a grenade within 3 units opens the side moves that exist.
  void check_UI();
  // Fades of the combat HUD: bullet counter, cinema bars, skip-intro button, controls.
  void updatePanel3DPlayer();
  // The weapon model's pose in the hands, blended toward the cover or aiming pose.
  void UpdateLocalPosRotWeapon();

  // --- grenades and the quick-time duel (player_grenades.cpp, player_quick_action.cpp) ---
  Ref<GrenadeController> mygrenadecontroller;  // the grenade in hand or in the throw
  // Takes a grenade in hand, unless one is ready or still held, and raises the "Grenade" layer.
  void Action_Grenade();
  // "Prefabs/Grenade" armed in the left hand, then the aim preview runs.
  void SetGrenade();
  // Throws the held grenade once the preview has found a target and it has not gone off.
  void StartGrenade();
  // The aim preview: a ray along the camera every 0.15 s of game time while the grenade is ready.
  engine::Routine<> UpdateGrenadeTrayectory();
  // The throw: the launch animation, 0.25 s, the last aim (a carrier re-aims), 0.1 s, release.
  engine::Routine<> LanzarGrenade();
  // Events of the throw animation: the hand solver paused, resumed with the layer down, nothing.
  void GetGrenade();
  void FinishLaunchGrenade();
  void SoltarGrenade();
  // One tap of the fight button: the gauge up by 0.05.
  void Press_QuickAction();
  // The fight: 6 s in 0.05 s steps with a decaying gauge, then the zombie dies or bites.
  engine::Routine<> quickActionRunning();
  static void describeGrenadesAndDuel(engine::TypeBuilder<PlayerControl>& t);
  // (end of grenades and the quick-time duel)

  // --- final-shot bullet camera (finalshot/) ---
  // Makes the bullet camera `path` at the weapon and hands it the shot; null when the template
  // or its DisparoFinal is missing (nothing is left in the scene then).
  class DisparoFinal* LaunchFinalShot(const char* path, const WeaponShootResult& result);
  // (end of final-shot bullet camera)

  // --- turret stations (turrets/) ---
  // (end of turret stations)

  static void describe(engine::TypeBuilder<PlayerControl>& t);

 private:
  // A side move: 0 Left, 1 Right, 2 Fwd, 3 Back.
  void sideMove(int direction);
  // The locks, offsets, field of view and cover bar every move ends its set-up with.
  void arriveSettings(const SpawnPlayerValues& next);
  // Leaves cover point C (its smart objects, and its carrier when `carrier`) for N, whose carrier
  // then takes the body along.
  void SwitchCoverPoint(SpawnPlayerValues* C, SpawnPlayerValues* N, engine::Transform* body,
                        bool carrier);
  // Camera helpers: the view limits of the cover, the 3D scope's pose, what the death camera
  // looks at first (the support ally, else the hips), and the end of a flight's stand-up.
  void ClampToCover(const SpawnPlayerValues& cover);
  void PlaceScope(CameraPlayerLinks& rig, const engine::Transform& cover,
                  const engine::Transform& pivot);
  Vector3 DeathLookBase() const;
  void StandUpOrCover();

  bool canMovingToLeftSpawn = false;
  bool canMovingToRightSpawn = false;
  bool canMovingToFwdSpawn = false;
  bool canMovingToBackSpawn = false;
  bool isFinishPlayingIntro = false;
  bool scope_activated = false;
  IWeaponControl* weaponControl = this;  // the player itself, or the turret station it mans

  // Steps of the per-frame step (player_update.cpp).
  void UpdateAimRay(float dt);
  void UpdateRun(float dt);
  void RunStep(float H);
  void ArriveAtCover();
  void UpdateWeaponStep();
  void UpdateLife(float dt, Nadir_LookupFilter* filter);
  void UpdateScreenEffect(float dt, const SpawnPlayerValues& sp, Nadir_LookupFilter& f);
  void FollowMuzzle();  // the muzzle flash at the weapon's muzzle point
  // The run's path as last smoothed from its control points (the transforms' positions) and
  // the smoothing factor: the same points give the same path without smoothing it again.
  std::vector<engine::Vector3> runPathControl_;
  std::vector<engine::Vector3> runPathScratch_;
  std::vector<engine::Vector3> runPathCurve_;
  float runPathSmooth_ = 0;
  player_pose::StepMemos stepMemos_;  // what a still step finds from the last frame
};
