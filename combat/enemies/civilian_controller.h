#pragma once
// A civilian of a mission: walks its path, stops now and then, is startled by shooting, flees
// along its escape path when the alarm spreads, and can be hurt and killed by the player, blasts
// and zombies. Killing one counts as a killed civilian, or as an enemy's death when IsEnemy.
// Made by the mission build from the civilian record or by a civilian spawn slot; activated by
// ActivarCivil. A civilian that is not active ignores hits.
//
// Health is kept as damage taken: `damage` grows from 0 up to the full health `damageobjetive`.

#include <vector>

#include "combat/enemies/enemy.h"
#include "combat/player/weapon/hit_data.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/vector.h"
#include "missions/runtime/mission.h"

namespace engine {
class Animator;
class Collider;
class GameObject;
class Image;
class Transform;
}  // namespace engine

class civilianController : public engine::Behaviour, public Enemy {
 public:
  static constexpr float kFleeSpeed = 2;
  static constexpr float kReachedSqr = 0.1f;  // squared distance at which a point is reached
  static constexpr float kAlertaSeconds = 3;

  MissionRef myscenecontroller;
  engine::Ref<engine::Transform> tr;
  engine::Ref<engine::Animator> anim;
  int OleadaAsignada = 0;
  int TurnoEnOleada = 0;
  bool IsEnemy = false;  // counted as an enemy
  std::vector<engine::Ref<engine::Transform>> InitialPath;
  std::vector<engine::Ref<engine::Transform>> CaminoDeFuga01;
  std::vector<engine::Vector3> waypoints_bezier;  // the curve being walked
  int waypoints_bezier_id = 0;                    // the point of it walked to
  engine::Ref<engine::Transform> actualtarget;
  engine::Ref<engine::Transform> ObjetoPadre;  // a carrier it stands on, left at death
  bool isToStartMission = false;
  bool isDelayTimeCompleted = false;
  bool isHuyendo = false;
  bool puedeHuir = true;
  bool isDead = false;
  bool isRigidbodyActivated = false;
  bool isMoving = false;
  bool isAlerta = false;
  bool temporalStopping = false;
  bool isalertZombie = false;   // zombie bait: no random stops, stays startled, delayed start
  bool PlayerNoDamage = false;  // the player's shots do not hurt it
  bool isActivo = false;
  float Targetspeed = 0;
  float actualspeed = 0;
  engine::Ref<engine::GameObject> looktargetpersonaje;  // made at activation
  bool save_anim_prespeed = false;
  float anim_prespeed = 0;

  // Copied from the record.
  float speed_interpoints = 0.5f;
  bool isInitialRun = false;
  float DelayStart = 0;
  bool StartOnIntro = false;
  bool IsLoopingWay = true;
  bool isCanvasVisible = false;
  float damageobjetive = 10;  // full health
  float damage = 0;           // damage taken so far

  // Set on the template.
  engine::Ref<engine::Transform> Hips, Spine2, Head, LeftArm, RightArm, LeftForeArm, RightForeArm,
      LeftUpLeg, RightUpLeg, LeftLeg, RightLeg;
  engine::Ref<engine::GameObject> canvasobj;
  engine::Ref<engine::Image> damage_slider;
  engine::Ref<engine::GameObject> help_obj;
  engine::Ref<engine::GameObject> objectosujetando;  // held, dropped at death
  std::vector<engine::Ref<engine::Collider>> colliders;

  DamageState accDamage;

  // After the delay, starts the walk unless it is active or dead already; without walk points
  // it logs "NO HAY PUNTOS PARA ANDAR" + its name and stays inactive. Zombie bait counts its
  // DelayStart first.
  engine::Routine<> ActivarCivil(float tiempoToActivate);
  // Runs away `tiempotohuir` seconds later when it may flee, has an escape path and play has
  // started for it; its routines stop in any case once it may flee along a path.
  virtual void Huir(float tiempotohuir);
  // Startled for 3 s: stands still, random stops end for good.
  virtual void Alerta();
  void end_alerta();
  void Huir_step2();
  void RandomStop();
  // Animator off and object deactivated.
  void Ocultar();
  void ActivateColliders(bool isActivoCollider);
  // From `delay` on, every `frequencySeconds`: a civilian of an earlier wave or turn that missed
  // the alarm of a detected scene registers itself with the mission controller and stops.
  engine::Routine<> checkAlert(float delay, float frequencySeconds);
  // After a zombie that fought it died: terrified again, help sign hidden.
  void ResetPostFight();

  void Update() override;
  // The look pivot made at activation goes with the civilian.
  void OnDestroy() override;

  // A hit of damageShoot × multiplier (the zone is ignored); nothing on an inactive or dead
  // civilian. At full health taken it dies: reported as an enemy's death when IsEnemy, else as
  // a killed civilian; ragdoll on, the struck body pushed by 35 × fuerza at punto, held object
  // dropped.
  void ApplyDamage(float damageShoot, float multiplier, const engine::Vector3& fuerza,
                   engine::Transform* objetoToApplyForce, const engine::Vector3& punto,
                   int zonebody);
  // Books damage of a shot that lands later; nothing on an inactive civilian.
  DamageState& AccumulateDamage(float damageToBook);
  // Booked damage 0; alive while not dead.
  void CleanAccumulatedDamage();

  void ApplyDifficultyFactorToInitialHealth(float) override {}
  void ApplyDifficultyFactorToHealth(float) override {}
  void ApplyDifficultyFactorToDamage(float) override {}
  void ApplyDifficultyFactorToDamageProbability(float) override {}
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

 private:
  IMission* Mission();
  void Die(const engine::Vector3& fuerza, engine::Transform* objetoToApplyForce,
           const engine::Vector3& punto);
  void MakeRagdoll();
};
