#pragma once
// An enemy vehicle (a jeep, a boat or a helicopter) that carries soldiers along a path under
// "JeepPaths/". The soldiers' builder makes one per path name of the mission document and copies
// the first record's vehicle values; its driver starts it once seated, it rides a sampled curve
// through the path's nodes on its own clock (in step with the player's vehicle or the player when
// asked), lets its riders off when it stops, and is destroyed in steps when one of its damageable
// parts breaks or its riders are dead. The mission cleans it away with the soldiers.
//
// The work is split by concern: jeep_controller_ani.cpp (data, path, activation, clock),
// jeep_body.cpp (wheels, body, bounce, boat hull, helicopter flight) and jeep_destruction.cpp.

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/layer_mask.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/registry/asset_ref.h"
#include "missions/runtime/mission.h"

namespace engine {
class AudioClip;
class AudioSource;
class GameObject;
class ParticleSystem;
class Transform;
}  // namespace engine
class DestructionSimple;
class EnemyController;
class JeepPosData;
class OnColliderDestructions;
class VehiclePlayerPathSystem;
class WaterSurface;

class JeepControllerAni : public engine::Behaviour {
 public:
  // Set by the builder from the record.
  std::string jeepPath;   // the path object under "JeepPaths/"
  float TimeCarPath = 3;  // seconds for the whole curve
  float TimeCarLag = 0;   // delay between activation and the start of the ride
  float TimeOffsetStart = 0;
  bool isWayLoop = false;
  bool isSincronizedToPlayer = false;     // start in step with the player's vehicle
  bool isSincronizedToPlayerPos = false;  // start next to the player and keep pace
  float isSincronizedToPlayerPos_offset = 0;
  bool isSincronizedToPlayerPos_instanciadesdeatras = false;  // start a little behind
  float boosterTime = 4.5f;
  bool JeepDestroyOnDieOnlyPassengers = false;
  bool JeepDesparentarEnemyOnDie = true;  // a rider that is killed leaves the vehicle at once
  bool JeepExplodeOnDieEnemies = true;
  bool hasTargetMark = false;
  bool JeepStopOnDieDriver = false;
  std::string JeepPrevioConvoy;  // scene name of the vehicle ahead in a convoy

  // Template: the kind.
  bool isBoat = false;
  bool isHelicopter = false;

  // Template: the damageable parts and the ramming trigger.
  std::vector<engine::Ref<DestructionSimple>> mydestructionContainers;
  engine::Ref<OnColliderDestructions> myoncolliderdest;
  // Template: shown at activation, hidden until then.
  engine::Ref<engine::GameObject> rootJeep;
  // Template: the object placed on the curve, riders are placed under it; its seats (0 the
  // driver's, 1 to 10).
  engine::Ref<engine::Transform> JeepRoot;
  std::vector<engine::Ref<engine::Transform>> posiciones_jeep;
  // Template: where the driver stands when it gets off.
  engine::Ref<engine::Transform> posicion_bajada_conductor;
  engine::Ref<engine::Transform> bodyCar;
  engine::Ref<engine::Transform> tr_redmark;  // anchor of the HUD target marker
  int idxFirstPoint = 1;  // section of the node rotation at the start of the ride
  float counterRotationStep = 10;
  engine::Ref<engine::AudioSource> audioSource;  // the engine loop

  // The riders, who seat themselves when they are activated.
  engine::Ref<EnemyController> conductor;
  std::vector<engine::Ref<EnemyController>> pasajeros;

  // Ride state.
  bool isActivo = false;      // riding
  bool isStopParado = false;  // stopped for good or stopping
  float tiempoInerciaFrenada = 1.5f;
  bool isInMovimiento = false;  // moved in its last frame
  float runningTimeCar = 0;     // the vehicle's clock, seconds
  bool isboosterTime = false;
  int counterUpdates = 0;
  float counterRotation = 0;
  engine::Ref<JeepControllerAni> JeepPrevioConvoyController;
  MissionRef mymissioncontroller;
  engine::Ref<VehiclePlayerPathSystem> playerVehicle;
  bool hasPath = false;  // the path was read and can be ridden
  std::vector<JeepPosData*> waypoints_jeep;
  std::vector<JeepPosData*> efective_waypoints_jeep;
  std::vector<engine::Vector3> waypoints_bezier;
  std::vector<float> normalizedtime;
  float distanceBezier = 0;
  float activationCounter = 0;  // unpaused time counted by the activation routine

  // Wheels (D front / T rear, D right / I left), their probe anchors and the body.
  engine::Ref<engine::Transform> ruedaDD_root, ruedaDI_root, ruedaTD_root, ruedaTI_root;
  engine::Ref<engine::Transform> ruedaDD, ruedaDI, ruedaTD, ruedaTI;
  engine::Ref<engine::Transform> ruedaDD_child, ruedaDI_child, ruedaTD_child, ruedaTI_child;
  engine::Vector3 initialLocalPosDD, initialLocalPosDI, initialLocalPosTD, initialLocalPosTI;
  engine::Vector3 offsetRuedaDD, offsetRuedaDI, offsetRuedaTD, offsetRuedaTI;
  engine::Vector3 offsetRuedaDD_target, offsetRuedaDI_target, offsetRuedaTD_target,
      offsetRuedaTI_target;
  engine::LayerMask layerGround;
  engine::Quaternion bodylocalCarRotation = engine::Quaternion::identity();
  engine::Vector3 initialbodyCarPos;
  float OffsetBodyLocalRotation = 0;
  float OffsetBodyLocalRotationZ = 0;
  bool hasRotationZ = false;
  engine::Vector3 RotationDefaultOffset;
  float bounceTime = 0;
  bool isBouncy = false;
  engine::Vector3 rotationSpeed;
  // Boat.
  WaterSurface* water = nullptr;
  bool waterWarned = false;
  float mag = 1;
  float speeddelta = 0.5f;
  float finalY = 0;
  engine::Vector3 offset;
  engine::Vector3 offset_rot;
  float speeddelta_rot = 0.5f;
  float forwardmul = 3;
  float animationcurve_frecuency = 1;
  float animationcurve_amplitude = 1;
  // Helicopter.
  float helicopterSpeed = 1, previousSpeed = 1, previousSpeed2 = 1;
  float angleX = 5, targetangleX = 5;
  bool helicopterCanShoot = true;  // the current section lets the passengers fire

  // Destruction.
  engine::Ref<engine::Transform> xplosionref;
  engine::AssetRef<engine::AudioClip> explosionfx;
  engine::Ref<engine::ParticleSystem> FireOnDestroyed;
  engine::Ref<engine::ParticleSystem> GroundSmokeOnDestroyed;
  std::vector<engine::Ref<engine::GameObject>> ParticlesHumoRuedas;
  std::vector<engine::Ref<engine::GameObject>> PartesOnDestroyed;
  std::vector<engine::Ref<engine::GameObject>> AdditionalChangeLayersOnDestroyed;
  bool destroyedOneTime = false;
  bool isDestroying = false;
  bool destruidoUnaVez = false;
  bool ishelicopterdestroyed = false;

  void Start() override;
  void Update() override;

  // Started by its driver, once.
  void Activar();
  void ActivarStep2();
  bool IsMoving() const { return isInMovimiento; }

  // Multiplies the full and the current health of every damageable part by the factor.
  void UpdateInitialDamage(float MultiplierTargetDamage);

  // Reads "JeepPaths/" + jeepPath into the nodes and the sampled curve; false (logged) when the
  // path is missing or cannot be ridden.
  bool ReadPath();
  // The curve point at normalised time t (first sample at t <= 0, last at t >= 1).
  engine::Vector3 CurvePoint(float t) const;

  // Destruction in steps (the first call acts).
  void destruyeJeep();
  void destruyeJeepStep2();
  void destruyeJeepStepFinal();
  void Hiding();
  void destruyePartesProgresive() {}

  // The unused cubic blend of four points.
  static engine::Vector3 InterpolatePosition(float t, const engine::Vector3& P1,
                                             const engine::Vector3& P2, const engine::Vector3& P3,
                                             const engine::Vector3& P4);

  static void describe(engine::TypeBuilder<JeepControllerAni>& t);

  // Per-frame pieces (jeep_body.cpp).
  void RecordRestPoses();
  void ProbeGround(float dt);
  void TiltBodyAndWheels(float t, float tAhead, float dt);
  void Bounce(float dt);
  void FollowWater(float dt);
  void FlyHelicopter(float dt);

 private:
  engine::Routine<> ActivationRoutine();
  engine::Routine<> HelicopterCrash();
  void StopByBraking(float dt, bool& frameEnds);
  void RidersOff();
};
