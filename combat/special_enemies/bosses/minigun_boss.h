#pragma once
// The minigun boss: an add-on of a boss soldier in a fight over several waves. The boss holds
// one cover per wave and moves on when its damage reaches the wave's share (it is held just
// below it), when the wave's other enemies are nearly all dead, or when a new wave begins. Once
// per wave, with its aim steady, it fires one long burst at a set piece of the level (a
// MinigunObjetive), which breaks apart in a chain of explosions. Its shield protects it until
// its head is marked as the wave's target.

#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class GameObject;
class Template;
class Transform;
template <class C>
class TypeBuilder;
}  // namespace engine
class AnimationBreakAir;
class CoberturaEnemy;
class CombineChildren;
class EnemyController;
class ObjectAnimation;

// A set piece the boss's long burst breaks: its animation starts, its merged meshes split, its
// props shake and fly off, explosions go off along its places and objects show one by one.
class MinigunObjetive : public engine::Behaviour {
 public:
  static constexpr float kFirstExplosion = 0.5f;
  static constexpr float kFirstShown = 0.35f;
  static constexpr float kChainStep = 0.15f;
  static constexpr const char* kExplosionTemplate = "Prefabs/splatters/explosionFX";

  int indexOleada = 0;  // first wave stage in which it can be the target
  engine::Ref<ObjectAnimation> myanimation;
  engine::Ref<CombineChildren> mycombine;
  std::vector<engine::Ref<AnimationBreakAir>> piecesToBreak;
  std::vector<engine::Ref<engine::Transform>> explosions_refs;  // in firing order
  std::vector<engine::Ref<engine::GameObject>> objsToShow;
  bool isAnimated = false;  // broken

  void Start() override;
  // Breaks the piece; only the first call acts.
  void StartAnimation();

  static void describe(engine::TypeBuilder<MinigunObjetive>& t);

 private:
  engine::Routine<> ExplosionChain();
  engine::Routine<> ShowChain();

  std::shared_ptr<engine::Template> explosion_;  // loaded at its start
};

class BossEnemyMinigun : public engine::Behaviour {
 public:
  static constexpr float kBurstTime = 3;   // length of a long burst
  static constexpr float kMarkDelay = 3;   // from the wave's start to the head marker
  static constexpr float kDamageHold = 5;  // damage given back per frame over the share
  static constexpr float kActivationDelay = 2.5f;

  engine::Ref<EnemyController> myenemy;
  bool isActivo = false;
  std::vector<float> timesToShootLongOnchangeCover;  // per stage, seconds after the change
  bool shootlongonetime = false;
  float countertime = 0;
  bool isShooting = false;
  float countertimeShooting = 0;
  engine::Ref<engine::Transform> lastobjetivePlayer;
  std::vector<engine::Ref<MinigunObjetive>> newobjetivoShoot;
  float lastProbabilidadAcierto = 0;
  int idUltimaOleada = 0;
  float countertimetargetMark = 0;
  bool hasTargetMarkCreated = false;
  engine::Ref<engine::GameObject> shield;
  std::vector<engine::Ref<CoberturaEnemy>> covers;
  int idcover = 0;

  void Start() override;
  void Update() override;
  void Activar();
  void ShootLong();
  void EndShootLong();
  void ChangeCover();

  static void describe(engine::TypeBuilder<BossEnemyMinigun>& t);

 private:
  void AdvanceStage();
  void SetShield(bool shown);
  void RemoveMarker();
};
