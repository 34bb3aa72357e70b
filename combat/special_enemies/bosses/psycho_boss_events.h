#pragma once
// The psychic boss fight's level script: the introduction (the shield blown off, then raised
// again), the start of the fight with the mission, and three phases split by the boss's health.
// At each phase change the boss stops, loses its shield, glides along the phase's path to a new
// group of covers and takes the phase's grenade timings; the wave's other enemies die.

#include <array>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
template <class C>
class TypeBuilder;
}
class EnemyController;
class PsychoSoldier;

class PsychoSoldierBossEvents : public engine::Behaviour {
 public:
  static constexpr int kPhases = 3;
  using PerPhase = std::array<float, kPhases>;

  engine::Ref<PsychoSoldier> PS;
  engine::Ref<EnemyController> Enemy;
  float Delay = 1;                    // before the introduction
  float IntroTime1 = 5;               // the introduction without shield
  PerPhase CoverChangesPercentage{};  // health share below which the phase ends
  PerPhase GrenadesTimesPerWave{};    // the phase's fuse time
  PerPhase GrenadesSpawnMinFreqPerWave{}, GrenadesSpawnMaxFreqPerWave{};
  PerPhase GrenadesAttackMinFreqPerWave{}, GrenadesAttackMaxFreqPerWave{};
  std::array<int, kPhases> GrenadesMinAttacks1{}, GrenadesMaxAttacks1{};
  std::vector<std::string> path1, path2, path3;  // glide paths of the phases
  std::vector<std::string> covers2, covers3;     // covers of phases 1 and 2
  int currentCover = 0;

  void Start() override;
  // Hooked as the soldier's hit callback; runs before the hit's damage is counted.
  void OnHit();
  void changeCover(int cover);

  static void describe(engine::TypeBuilder<PsychoSoldierBossEvents>& t);

 private:
  engine::Routine<> Introduction();
  engine::Routine<> RestartAfter(float seconds);
  engine::Routine<> KillOthersAfter(float seconds);
  engine::Routine<> RunShield();
  engine::Routine<> RunActivate();
};
