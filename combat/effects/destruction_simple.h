#pragma once
// A destructible object of the level (a wall, a crate, a barrel, glass, a vehicle part): its
// health, the surface that picks its impact sound and mark, the damage stages at 30 % and 60 %,
// and what its destruction sets going in order: its collider made solid, physics, the broken
// version, layer changes, other objects falling, shown, hidden or destroyed after it, linked
// parents, a blast against the soldiers around it and the player, the enemy cover it forms, an
// explosion effect with a shock wave. Timed steps are calls by method name, so they end with the
// object.
//
// Health (`actualDamage`) may go below 0. A destroyed object (`isDamaged`) only takes pushes; an
// indestructible one never becomes destroyed and runs its destruction steps on every lethal hit.
//
// Also here: OnColliderDestructions, a trigger that destroys each destructible it meets once, and
// DisablePhysics, which freezes a piece of debris after a delay.

#include <string>
#include <vector>

#include "combat/player/weapon/hit_data.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/layer_mask.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/physics/rigidbody.h"
#include "missions/runtime/mission.h"

namespace engine {
class Canvas;
class Collider;
class GameObject;
class Transform;
}  // namespace engine
class CanvasCobertura;
class CanvasEnemy;
class CoberturaEnemy;
class CombineChildren;
class JeepControllerAni;

class DestructionSimple : public engine::Behaviour {
 public:
  enum class TipoSuperficie : int {
    concrete = 0,
    glass = 1,
    wood = 2,
    metal = 3,
    arena = 4,
    glass_mech = 5
  };
  enum class TipoExplosion : int { estandar = 0, grenade = 1, helium = 2, misil = 3, pantalla = 4 };
  // The layer destroyed objects move to.
  static constexpr int kDestroyedLayer = 28;

  // --- health and state ---
  float actualDamage = 50;  // health left: the damage still needed to destroy it
  float initialDamage = 0;  // health at start (taken from actualDamage when it starts)
  bool isDamaged = false;   // destroyed, for good
  bool isIndestructible = false;
  DamageState accDamage;
  bool afectaDisparoCertero = false;  // a hit on it counts as an accurate shot

  // --- mission gates, marker and hint ---
  std::string onlyDestruibleOnMission;  // when set: damaged only in that mission ...
  int onlyDestruibleDesdeOnOleada = 0;  // ... from this wave on
  bool hasTargettingMark = false;
  bool showHint = false;
  engine::Ref<engine::Canvas> HintCanvas;
  std::string missionActiveTargetting;  // the marker and hint show in this mission ...
  int oleadaActiveTargetting = 0;       // ... from this wave on
  bool PaintInRed = false;              // the player's crosshair shows it as a target

  // --- cover links ---
  engine::Ref<CanvasCobertura> canvasCoberturaEnemigo;  // the cover's integrity badge
  // An optional health panel of its own, fed the share of health lost by each hit.
  engine::Ref<CanvasEnemy> canvasCoberturaEnemigo_opcional;
  bool AfectaCoverCercano = false;          // in the main list of a nearby player cover
  bool AfectaRigidbodyPostDamaged = false;  // its debris still reacts to hits once destroyed
  // It forms part of an enemy cover: the cover that finds it in front of itself registers here
  // and counts its destruction.
  bool AfectaCoverEnemigos = false;
  engine::Ref<CoberturaEnemy> CoberturaEnemigoAsociada;

  // --- physics ---
  float Mass = 1;
  float Drag = 0;
  float AngularDrag = 0.05f;
  std::vector<int> rigidconstraints;  // engine::RigidbodyConstraints bits, OR-ed in
  bool addRigidbodyOnStart = false;
  bool ActivarRigibodyOnStart = false;
  bool addRigidbodyOnDamaged = true;
  bool detectCollisionsOnSleep = false;
  bool isTriggerColliderOnStart = true;
  float multiplierForceApplied = 1;
  engine::Vector3 AddForceOnDestroyed;
  engine::Vector3 AddRelativeForceOnDestroyed;
  bool AddForceRandom = false;
  bool AplicarFuerzaAlosHijos = false;  // hits push the bodies of the broken version too
  bool DesParentar = true;
  engine::Ref<engine::Transform> EmparentarAObj;
  bool checkOnCollisionEnter = false;
  float ApplyDamageOnCollision = 0;  // damage dealt to another destructible it bumps into

  // --- destruction consequences ---
  engine::Ref<engine::GameObject> PrefabDestroyed;  // the broken version, inactive until then
  bool changeLayerOnDestroyed = false;
  std::vector<engine::Ref<engine::GameObject>> additionalObjectsToChangeLayerOnDestroyed;
  std::vector<engine::Ref<engine::GameObject>> HideObjOnDestroyed, ShowObjOnDestroyed;
  std::vector<engine::Ref<DestructionSimple>> ObjsToDestroy30;
  std::vector<engine::Ref<engine::GameObject>> ObjsToShow30;
  std::vector<engine::Ref<DestructionSimple>> ObjsToDestroy60;
  std::vector<engine::Ref<DestructionSimple>> ObjsToDestroyOnDestroyed;
  std::vector<engine::Ref<DestructionSimple>> ObjsToActivateRigidbodyOnDestroyed;
  // A parent is destroyed once every one of its listed children is.
  std::vector<engine::Ref<DestructionSimple>> ObjectosLinkablePadre, ObjectosLinkableHijos;
  engine::Ref<engine::GameObject> AddRigidbodyOtherObject;
  float MassOtherObject = 1;
  engine::Ref<engine::Behaviour> functionToActivateOnDestroyed;
  std::string functionToCall;                 // a method called by name on that component
  engine::Ref<JeepControllerAni> JeepLinked;  // the enemy vehicle it belongs to
  float StopOnTime = 3;                       // without a broken version: seconds until it freezes
  bool DestroyOnStop = false;                 // ... and then sinks and is deleted
  bool afectaEnemigosOnDestroyed = false;
  engine::LayerMask LayerEnemies;
  float radioExpansion = 2;
  float FuerzaExplosion = 5;
  bool afectaPlayerOnDestroyed = false;
  float radioExpansionPlayer = 2;
  float DamageToPlayer = 5;
  bool ExplosionOnDestroyed = false;
  TipoExplosion _tipoExplosion = TipoExplosion::estandar;

  // --- hits ---
  TipoSuperficie tiposuperficie = TipoSuperficie::concrete;
  bool ParticlesOnHit = false;  // hits leave an impact mark
  engine::Ref<engine::Transform> VincularParticulasOtherTransform;
  bool isTransformParent = true;
  float porcentageVisualizacionImpactos = 1;  // chance a passing trail leaves a hole on it
  int PrioridadEnLaExplosion = 1;  // blasts damage it after the targets of smaller priority
  // The combined static mesh it is part of (set by the combiner): taken apart before each hit.
  engine::Ref<CombineChildren> mycombinechildren;

  void Start() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

  // The full damage operation: the mission gate, then on an intact object the impact sound and
  // mark, the health drop, the badge, destruction at 0 or the damage stages, and the push of
  // `directionFuerza` at the impact point (`myforceMode`); a destroyed object is only pushed.
  void ApplyDamage(float damageToApply, engine::Vector3 puntoImpacto,
                   engine::Vector3 directionFuerza, engine::Quaternion anguloParticulas,
                   float audioTo, engine::ForceMode myforceMode);
  // Volume 0.7 and impulse pushes where not given.
  void ApplyDamage(float damageToApply, engine::Vector3 puntoImpacto,
                   engine::Vector3 directionFuerza, engine::Quaternion anguloParticulas);
  void ApplyDamage(float damageToApply, engine::Vector3 puntoImpacto,
                   engine::Vector3 directionFuerza, engine::Quaternion anguloParticulas,
                   engine::ForceMode myforceMode);
  void ApplyDamage(float damageToApply, engine::Vector3 puntoImpacto,
                   engine::Vector3 directionFuerza, engine::Quaternion anguloParticulas,
                   float audioTo);
  // A hit on the object's collider (or its children's first), made solid, at pointOrigin along
  // _directionTo. Nothing without a collider. camarapos and forceafectapuntos are not used.
  void ApplyDamageOnRamdomPoint(float damageToApply, engine::Vector3 pointOrigin,
                                engine::Vector3 camarapos, float forceafectapuntos, float AudioTo,
                                engine::Vector3 _directionTo, engine::Vector3 hitnormal);
  // Once per object: full and current health x the formation's cover shield factor.
  void ApplyTeamFactors();

  // The pending-damage ledger of shots that land after a delay.
  DamageState& GetCurrentAccumulatedDamage() { return accDamage; }
  // Books damage while the component is enabled; not alive once the booked damage reaches the
  // current health.
  DamageState& AccumulateDamage(float damage);
  // Booked damage 0; alive while not destroyed.
  void CleanAccumulatedDamage();

  // While health is left: destroyed `timeto` seconds from now by a hit of twice its health at
  // `puntohit` (no impact marks from now on).
  void AutoDestruction(engine::Vector3 puntohit, float timeto);
  void AutoDestructionStep2();
  // Level events: Destruction after StopOnTime seconds; a relative torque on its body.
  void ManualDestruction();
  void ApplyManualTorque(engine::Vector3 DirectionTorque);
  // Without DestroyOnStop the body freezes; with it, it also sinks for 15 s and is deleted.
  void Destruction();
  void ActionHiding();
  void Destruction_Step2();
  // The body dynamic (falling, colliding) or kinematic and still; nothing without a body.
  void enablePhysics();
  void disablePhysics();
  bool physicsEnabled() const { return PhysicsEnabled; }
  // Shows the target marker and the hint in their mission and wave.
  void CheckActivateTargetting();

  static void describe(engine::TypeBuilder<DestructionSimple>& t);

 private:
  void RunDestructionSteps(const engine::Vector3& puntoImpacto);
  void DamageStages();
  void BlastAgainstSoldiers();
  void Push(const engine::Vector3& puntoImpacto, const engine::Vector3& directionFuerza,
            engine::ForceMode mode);
  bool BlockedByMissionGate() const;
  // 1 - health / full health: the share of the object lost.
  float LostShare() const;
  engine::Rigidbody* AddConfiguredBody();
  IMission* Mission() const;

  MissionRef myscenecontroller_;
  engine::Ref<engine::Collider> collider_;
  engine::Ref<engine::Rigidbody> body_;
  bool PhysicsEnabled = false;
  bool applyteamfactor = false;
  bool ObjsToDestroy30Activated = false;
  bool ObjsToShow30Activated = false;
  bool ObjsToDestroy60Activated = false;
  engine::Vector3 temp_puntohit;
};

// On the trigger of a moving object (an enemy vehicle): every destructible it meets is destroyed
// once, with a push away from it. DeactivateOnTime > 0: only for that many seconds of real time.
class OnColliderDestructions : public engine::Behaviour {
 public:
  float DeactivateOnTime = 0;
  std::vector<engine::Ref<DestructionSimple>> objsDestruidos;

  void Start() override;
  void OnTriggerEnter(engine::Collider* other) override;

  static void describe(engine::TypeBuilder<OnColliderDestructions>& t);

 private:
  float timeToActivate = 0;
};

// TimeToDisable seconds after it starts, its body turns kinematic without collisions or gravity
// and its collider is switched off.
class DisablePhysics : public engine::Behaviour {
 public:
  float TimeToDisable = 3;

  void Start() override;
  void DisableNow();

  static void describe(engine::TypeBuilder<DisablePhysics>& t);
};
