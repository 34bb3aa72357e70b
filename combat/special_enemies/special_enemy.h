#pragma once
// What the mechs, drones, spiders and mutants of a mission share: their wave and turn, the boss
// flag, their health (`damage_global`, 0 or below once the entity has reported its death), the
// values the mission build and the difficulty modifiers write, the Enemy answers that follow from
// them, the mission's alarm relay reaching a machine and a few small helpers of their code. Each
// kind keeps its own player reference and activity flag, under its own name.

#include <vector>

#include "combat/enemies/enemy.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"
#include "missions/runtime/mission.h"

namespace engine {
class GameObject;
class ParticleSystem;
class Transform;
template <class C>
class TypeBuilder;
}  // namespace engine
class PlayerControl;

class SpecialEnemy : public engine::Behaviour, public Enemy {
 public:
  int OleadaAsignada = 0;
  int TurnoEnOleada = 0;
  int GrupoCobertura = 0;
  bool isBoss = false;
  float damage_global = 0;          // remaining health
  float initial_damage_global = 0;  // the health it was built with
  MissionRef myscenecontroller;
  bool isActivoToShooting = false;
  // Tuned by the difficulty modifiers.
  float damageToApply = 0;
  float probabilidad_damageToPlayer = 0;
  float retardoStart = 0;
  std::vector<engine::Ref<engine::Transform>> InitialPath;

  void ApplyDifficultyFactorToInitialHealth(float factor) override {
    initial_damage_global *= factor;
  }
  void ApplyDifficultyFactorToHealth(float factor) override { damage_global *= factor; }
  void ApplyDifficultyFactorToDamage(float factor) override { damageToApply *= factor; }
  void ApplyDifficultyFactorToDamageProbability(float factor) override {
    probabilidad_damageToPlayer *= factor;
  }
  float GetInitialHealth() const override { return initial_damage_global; }
  float GetCurrentHealth() const override { return damage_global; }
  float GetDamage() const override { return damageToApply; }
  float GetDamageProbability() const override { return probabilidad_damageToPlayer; }
  void SetInitialHealth(float health) override { initial_damage_global = health; }
  void SetCurrentHealth(float health) override { damage_global = health; }
  void SetDamage(float d) override { damageToApply = d; }
  void SetDamageProbability(float prob) override { probabilidad_damageToPlayer = prob; }
  bool IsBoss() const override { return isBoss; }
  bool OnlyActiveOnSceneDetected() const override { return false; }
  int GetWave() const override { return OleadaAsignada; }
  int GetTurn() const override { return TurnoEnOleada; }

  // What the machine attacks: the mission's support ally when there is one, else the player.
  engine::Transform* AttackTarget(PlayerControl* player) const;

  // The mission is paused; its scene is detectado (both false without a mission).
  bool MissionPaused() const;
  bool MissionDetected() const;

  // The live points of a path, in order.
  static std::vector<engine::Transform*> Points(
      const std::vector<engine::Ref<engine::Transform>>& path);
  // Shows or hides an object that may be missing.
  static void SetShown(const engine::Ref<engine::GameObject>& object, bool shown);
  // A particle system that may be missing, stopped if it plays / played if it is stopped.
  static void StopIfPlaying(const engine::Ref<engine::ParticleSystem>& particles);
  static void StartIfStopped(const engine::Ref<engine::ParticleSystem>& particles);

  static void describe(engine::TypeBuilder<SpecialEnemy>& t);

 protected:
  // The lines the relay leaves in the log as it reaches a machine: the drone's and the mutant's
  // name the machine and its distance to the alarm (the mutant's distance line plainly, the
  // drone's as a warning; both say "Drone"); the spider's none.
  enum class RelayTrace { None, Plain, DistanceWarning };
  // The mission's alarm relay reaching this machine from an alarm at `alarm`: when the alarm lies
  // within `radius` of it (and not on it), the log says "PlayerDetected by " and the name, the
  // mission learns that the player is detected, and `step2` is called by name `delay` seconds
  // later. Whether the machine may join at all is its caller's test.
  void JoinAlarm(const engine::Vector3& alarm, float radius, float delay, const char* step2,
                 RelayTrace trace);
};
