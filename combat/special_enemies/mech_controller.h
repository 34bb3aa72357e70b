#pragma once
// A mech of a mission: a walking, armoured enemy made from the mission's mech record.
// Its health is `damage_global`: 0 or below once it has reported its death.

#include <vector>

#include "combat/enemies/enemy.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class Transform;
}
class PlayerControl;
class SceneController;

class MechController : public engine::Behaviour, public Enemy {
 public:
  int OleadaAsignada = 0;
  int TurnoEnOleada = 0;
  int GrupoCobertura = 0;
  bool isBoss = false;
  float damage_global = 0;          // remaining health
  float initial_damage_global = 0;  // the health it was built with
  engine::Ref<SceneController> myscenecontroller;
  engine::Ref<PlayerControl> myplayercontroller;
  bool isActivoToShooting = false;
  // Tuned by the difficulty modifiers.
  float damageToApply = 0;
  float probabilidad_damageToPlayer = 0;
  float retardoStart = 0;
  bool isActivo = false;
  std::vector<engine::Ref<engine::Transform>> InitialPath;

  float GetInitialHealth() const override { return initial_damage_global; }
  float GetCurrentHealth() const override { return damage_global; }
  bool IsBoss() const override { return isBoss; }
  bool IsActive() const override { return isActivo; }
  bool OnlyActiveOnSceneDetected() const override { return false; }
  int GetWave() const override { return OleadaAsignada; }
  int GetTurn() const override { return TurnoEnOleada; }

  static void describe(engine::TypeBuilder<MechController>& t);
};
