#pragma once
// The psychic boss: a soldier that fights with its mind. It glides between cover points without
// walking, carries no weapon, and raises grenades from the ground (PsychicGrenade) that hover
// around it until it hurls them at the player, one at a time or in volleys. Its shield can be
// shot away; while it is down the boss gives its grenades up and recovers.
//
// The component takes the soldier over once its wave activates it: the animator's controller,
// the entry path and the hit callback become the boss's, and the soldier's own behaviour stops.
// Four loops run on the component: movement, animator parameters, attacks and grenade spawning.
// A level script (PsychoSoldierBossEvents) may stop and restart them between phases.

#include <functional>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"
#include "engine/registry/asset_ref.h"
#include "missions/runtime/mission.h"

namespace engine {
class Animator;
class AnimatorController;
class GameObject;
class Transform;
template <class C>
class TypeBuilder;
}  // namespace engine
class CoberturaEnemy;
class DestructibleShield;
class EnemyController;
class PsychicGrenade;

class PsychoSoldier : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> Root;  // where the beams are fixed; the boss itself when unset
  engine::Ref<DestructibleShield> Shield;
  // Optional: shows each shield impact (damage, point, push), as a force field's ripple does.
  std::function<void(float, const engine::Vector3&, const engine::Vector3&)> ForceFieldImpact;
  engine::Ref<engine::Animator> Anim;
  engine::Ref<EnemyController> AssociatedEnemy;
  float ObjectsHeightOffset = 2;  // hover points above the boss or the covers' centre
  engine::AssetRef<engine::AnimatorController> PsychoController;
  float PsychicRadius = 5;  // half side of the square of hover points

  engine::Vector3 actualpos;
  std::vector<engine::Vector3> waypoints_bezier;  // a glide's samples; not empty while gliding
  std::vector<float> normalizedtime;
  float distance = 0;
  float actualspeed = 0;
  float actualdistance = 0;
  float actualtime = 0;
  float totaltime = 1;
  float Speed = 2;  // top speed on cover legs, and the soldier's path speed
  float Acc = 1;

  engine::AssetRef<engine::GameObject> GrenadePrefab;  // carries a PsychicGrenade
  // The fuse of the grenades raised from now on; below 0 the template's own. Kept here so that
  // the shared template stays as it was loaded.
  float GrenadeFuseTime = -1;
  int MaxGrenadesSpawns = 1;
  float MinSpawnGrenadeFrequency = 4, MaxSpawnGrenadeFrequency = 8;
  std::vector<engine::Ref<CoberturaEnemy>> CoversToSpawn;
  std::vector<engine::Ref<CoberturaEnemy>> CoversToMove;
  std::vector<engine::Ref<CoberturaEnemy>> movement_pattern;
  int cover_id = 0;
  float acc_t = 0.25f, decc_t = 0.75f;
  engine::Ref<CoberturaEnemy> CurrentCover;
  float frequencyAttackMin = 1.5f, frequencyAttackMax = 3.5f;
  int minAttacks1 = 2, maxAttacks1 = 3;  // upper bound excluded
  int attack_id = 0, attacks1 = 0;
  int HelpSpawn = 5;  // every this-many placements are centred on the covers
  int currentSpawn = 0;
  float Delay = 5;  // from the start of movement to the first attacks and spawns
  std::vector<engine::Ref<PsychicGrenade>> availableGrenades;
  std::vector<engine::Vector3> grenadesPositions;  // used from the end
  std::vector<engine::Ref<PsychicGrenade>> potentialGrenades;
  engine::Ref<engine::Transform> tr;
  MissionRef myscenecontroller;
  bool isAttacking = false;
  bool isBeingHit = false;
  bool spawn = true;
  int MovePatternMinCovers = 3, MovePatternMaxCovers = 6;  // upper bound excluded
  float hit_time = 0;

  bool canMove() const { return !isAttacking && !isBeingHit; }
  bool canSpawn() const { return spawn && !isAttacking && !isBeingHit; }
  // Bound to its soldier (the binding found covers for it).
  bool bound() const { return bound_; }

  void Start() override;

  // Starts movement and animator loops, waits Delay, then starts the attack and spawn loops.
  engine::Routine<> Activate();
  void ActivateMovement();
  // The hit reaction: movement and spawning pause for a moment.
  void OnHit();

  // A new visiting order of CoversToMove, never starting on the current cover.
  void generate_movement_pattern();
  // New hover points around the boss, or every HelpSpawn-th time around its covers' centre.
  void PlaceHoverPoints();
  // Raises one grenade towards the last hover point.
  void SpawnGrenade();
  // One attack decision: single throw or volley; false when no grenade was eligible.
  bool StartAttack();
  // The throw, called by the attack animations: 2 a volley, any other value a single throw.
  void OnAttack(int attack_type);
  void Grenade_OnExplode();
  // Stops every loop and timer of the boss and gives its grenades up.
  void Deactivate();
  void OnShieldDestroyed();
  void OnShieldHit(float damage, const engine::Vector3& impact, const engine::Vector3& dir);
  engine::Routine<> ActivateShield();
  engine::Routine<> waitAndRecover(float waitTime, float recovertime);

  static void describe(engine::TypeBuilder<PsychoSoldier>& t);

 private:
  engine::Routine<> Binding();
  engine::Routine<> MovementLoop();
  engine::Routine<> AnimatorLoop();
  engine::Routine<> AttackLoop();
  engine::Routine<> SpawnLoop();
  engine::Routine<> EndAttackAfter(float seconds);
  engine::Routine<> EnableSpawnAfter(float seconds);
  void StartFightLoops();
  void GiveGrenadesUp();
  void Launch(PsychicGrenade* g);
  void LookAtPlayer();
  bool Alive() const;
  void SetInput(float target, float factor);

  bool bound_ = false;
  int generation_ = 0;  // grows at each stop
};
