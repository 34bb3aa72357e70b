#pragma once
// The soldier and zombie enemy of a mission: its wave and turn, its health and the values the
// mission build and the difficulty modifiers write. Made by the build from the mission's enemy
// record (EnemyBuilders) or by a spawn slot, then set up once by PreStart.

#include <string>
#include <vector>

#include "combat/enemies/enemy.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/vector.h"

namespace engine {
class Transform;
}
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
  float damage = 0;           // damage taken so far
  float damage_objetive = 0;  // full health: damage equal to it kills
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

  // The one-time set-up before activation: inactive until the wave activates it. A second call
  // does nothing.
  void PreStart();

  // --- what the mission flow calls (enemy_controller_flow.cpp) ---
  // Activates the soldier after the delay; nothing when it is already active or dead. The
  // detection-only mark is cleared at once.
  engine::Routine<> Activarenemy(float timeToActivate);
  // Shows the soldier after the delay without activating it.
  engine::Routine<> ShowbutnotActivate(float timeToShow);
  void AlertBoss();
  // The soldier's reaction to a player shot landing at a point.
  virtual void CheckWhenPlayerShoot(engine::Vector3 impactPoint);
  // The soldier's reaction, after `tiempoaviso` seconds, to another enemy's alarm at a position.
  virtual void checkAvisoPlayerDetectedOtherEnemy(engine::Vector3 posOtherEnemy, float tiempoaviso);
  bool isShown = false;

  float GetInitialHealth() const override { return damage_objetive; }
  float GetCurrentHealth() const override { return damage_objetive - damage; }
  bool IsBoss() const override { return isBoss; }
  bool IsActive() const override { return isActivo; }
  bool OnlyActiveOnSceneDetected() const override { return ActivateOnlyOnSceneDetected; }
  int GetWave() const override { return OleadaAsignada; }
  int GetTurn() const override { return TurnoEnOleada; }

  static void describe(engine::TypeBuilder<EnemyController>& t);
};
