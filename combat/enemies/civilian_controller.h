#pragma once
// A civilian of a mission: its wave and turn, its walk and escape paths, whether it counts as an
// enemy. Made by the mission build from the civilian record or by a spawn slot.

#include <vector>

#include "combat/enemies/enemy.h"
#include "combat/player/weapon/hit_data.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {
class Transform;
struct Vector3;
}  // namespace engine
class SceneController;

class civilianController : public engine::Behaviour, public Enemy {
 public:
  engine::Ref<SceneController> myscenecontroller;
  int OleadaAsignada = 0;
  int TurnoEnOleada = 0;
  bool IsEnemy = false;  // counted as an enemy
  std::vector<engine::Ref<engine::Transform>> InitialPath;
  std::vector<engine::Ref<engine::Transform>> CaminoDeFuga01;
  bool isToStartMission = false;
  bool isDelayTimeCompleted = false;
  bool isHuyendo = false;
  bool puedeHuir = true;
  bool isDead = false;
  bool isMoving = false;
  bool isalertZombie = false;
  bool PlayerNoDamage = false;  // the player's shots do not hurt it
  bool isActivo = false;

  // Copied from the record.
  float speed_interpoints = 0;
  bool isInitialRun = false;
  float DelayStart = 0;
  bool StartOnIntro = false;
  bool IsLoopingWay = false;
  bool isCanvasVisible = false;
  float damageobjetive = 0;  // full health
  float damage = 0;          // damage taken so far

  // --- what the mission flow calls (civilian_controller.cpp) ---
  // After the delay, starts the civilian's walk unless it is active or dead already.
  engine::Routine<> ActivarCivil(float tiempoToActivate);
  // Runs away after `tiempotohuir` seconds when it may flee, has an escape path, is in the
  // mission and not fleeing yet.
  virtual void Huir(float tiempotohuir);
  // Scares the civilian once.
  virtual void Alerta();
  bool isAlerted = false;

  void ApplyDifficultyFactorToInitialHealth(float) override {}
  void ApplyDifficultyFactorToHealth(float) override {}
  void ApplyDifficultyFactorToDamage(float) override {}
  void ApplyDifficultyFactorToDamageProbability(float) override {}

  DamageState accDamage;

  // A hit of damageShoot × multiplier: health down; at 0 the civilian dies, reported as a killed
  // civilian, or as an enemy when it counts as one. fuerza pushes objetoToApplyForce at punto.
  void ApplyDamage(float damageShoot, float multiplier, const engine::Vector3& fuerza,
                   engine::Transform* objetoToApplyForce, const engine::Vector3& punto,
                   int zonebody);
  // Booked damage 0; alive while not dead.
  void CleanAccumulatedDamage();

  float GetInitialHealth() const override { return damageobjetive; }
  float GetCurrentHealth() const override { return damageobjetive - damage; }
  float GetDamage() const override { return 0; }
  float GetDamageProbability() const override { return 0; }
  void SetInitialHealth(float health) override { damageobjetive = health; }
  void SetCurrentHealth(float health) override { damage = damageobjetive - health; }
  void SetDamage(float) override {}
  void SetDamageProbability(float) override {}
  bool IsBoss() const override { return false; }
  bool IsActive() const override { return isActivo; }
  bool OnlyActiveOnSceneDetected() const override { return false; }
  int GetWave() const override { return OleadaAsignada; }
  int GetTurn() const override { return TurnoEnOleada; }

  static void describe(engine::TypeBuilder<civilianController>& t);
};
