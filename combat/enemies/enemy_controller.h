#pragma once
// The soldier and zombie enemy of a mission: its wave and turn, its health and the values the
// mission build and the difficulty modifiers write. Made by the build from the mission's enemy
// record (EnemyBuilders) or by a spawn slot, then set up once by PreStart.

#include <string>
#include <vector>

#include "combat/enemies/enemy.h"
#include "combat/player/weapon/hit_data.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class Transform;
struct Vector3;
}  // namespace engine
class CoberturaEnemy;
class JeepControllerAni;
class PlayerControl;
class SceneController;

class EnemyController : public engine::Behaviour, public Enemy {
 public:
  // Set by the mission build.
  engine::Ref<SceneController> myscenecontroller;
  engine::Ref<PlayerControl> myplayercontrol;
  std::vector<engine::Ref<CoberturaEnemy>> covers;  // written by the wave refresh
  bool isActivoToShooting = false;

  // Tuned by the difficulty modifiers.
  float potencia_damageToPlayer = 0;
  float probabilidad_damageToPlayer = 0;
  float damage = 0;             // damage taken so far
  float damage_objetive = 100;  // full health: damage equal to it kills
  float frecuencyShootMin = 0;
  float frecuencyShootMax = 0;
  float frecuencyShootDurationMin = 0;
  float frecuencyShootDurationMax = 0;
  float SniperShootFrequency = 0;
  float SniperPrecissionError = 0;

  // Copied from the record.
  std::string weapon_name;
  int OleadaAsignada = 0;    // the wave in which the soldier counts
  int OleadaNacimiento = 0;  // the wave in which it enters the scene
  int TurnoEnOleada = 0;
  int grupoCobertura = 0;
  bool isBoss = false;
  bool ActivateOnlyOnSceneDetected = false;
  bool showOnStart = false;
  float retardoStart = 0;
  std::vector<engine::Ref<engine::Transform>> InitialPath;
  std::vector<engine::Ref<CoberturaEnemy>> coversPreferentes;
  engine::Ref<JeepControllerAni> myjeep;  // the vehicle it rides, may be empty
  std::string JeepAction;                 // its seat: "conductor" drives, any other rides along

  // State.
  bool isActivo = false;
  bool isDead = false;
  bool isAware = false;
  bool isBossAlerted = false;
  bool initialized = false;
  bool isRigidbodyActivated = false;  // the ragdoll is on: every further hit is ignored
  DamageState accDamage;              // damage of shots fired but not yet landed

  // The one-time set-up before activation: inactive until the wave activates it. A second call
  // does nothing.
  void PreStart();

  // The one entry for every hit: the damage applied is damageShoot x multiplier. fuerza pushes
  // objetoToApplyForce at the world point punto; zonebody is the EnemyBodyParameter zone hit.
  void ApplyDamage(float damageShoot, float multiplier, const engine::Vector3& fuerza,
                   engine::Transform* objetoToApplyForce, const engine::Vector3& punto,
                   int zonebody, bool applyRotationForces);

  // The pending-damage ledger of shots that land after a delay.
  DamageState& GetCurrentAccumulatedDamage() { return accDamage; }
  // Books damage of a shot that will land later; nothing is booked on an inactive soldier or once
  // the booked damage kills.
  DamageState& AccumulateDamage(float damageShoot);
  // Runs just before a delayed hit is applied.
  void CleanAccumulatedDamage();
  // Whether a hit of damageShoot x multiplier kills, or the soldier is already dead.
  bool WillbeDied(float damageShoot, float multiplier) const;

  float GetInitialHealth() const override { return damage_objetive; }
  float GetCurrentHealth() const override { return damage_objetive - damage; }
  bool IsBoss() const override { return isBoss; }
  bool IsActive() const override { return isActivo; }
  bool OnlyActiveOnSceneDetected() const override { return ActivateOnlyOnSceneDetected; }
  int GetWave() const override { return OleadaAsignada; }
  int GetTurn() const override { return TurnoEnOleada; }

  static void describe(engine::TypeBuilder<EnemyController>& t);
};
