#pragma once
// The spider tank boss: a spider robot whose fight this component scripts in three stages.
//
// 1. Shielded patrol: the tank walks its path behind its force field. Entering the chosen
//    shootable patch with the railgun ready, it fires the railgun at the player; once the player
//    stands in the line of fire the field drops for a moment and the side covers open. Only the
//    railgun part can be hurt. Entering the patch before the railgun patch sends reinforcements.
// 2. Railgun destroyed: the field goes for good, the tank staggers, the alarm is raised, the next
//    wave is forced, the spider's own cannon and a periodic reinforcement spawner start 5 s later,
//    every (between + 1)th patch becomes shootable and the leg pieces become damageable.
// 3. Legs: each broken leg makes the tank stumble and walk on at a quarter of its speed; the
//    second kills it 2 s later. Each observed leg piece counts once, however often it reports.
//
// It waits for the briefing (or for play already running) before it walks. Its routines end with
// it; the death itself is the spider's.

#include <string>
#include <vector>

#include "combat/special_enemies/spider_part.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/vector.h"
#include "engine/registry/asset_ref.h"
#include "missions/runtime/mission.h"

namespace engine {
class GameObject;
}
class FootStepParticles;
class LinePath;
struct LinePatch;
class Spawner;
class SpiderAim;
class SpiderController;
class SpiderLocomotion;
class SpiderMovementController;
class SpiderTankForceField;

class SpiderTankEvents : public engine::Behaviour {
 public:
  std::vector<DestructibleLegPartObserver> ObservableLegsPieces;
  std::vector<engine::Ref<FootStepParticles>> LegsFootsteps;
  engine::Ref<SpiderDestructible> RailGunPart;
  engine::Ref<SpiderLocomotion> Locomotion;
  engine::Ref<SpiderMovementController> Movement;
  engine::Ref<SpiderController> Spider;
  engine::Ref<SpiderAim> Aim;  // "SpiderAim" in data
  engine::Ref<SpiderTankForceField> ForceField;
  float SpawnFrequency = 5;  // seconds between the reinforcements once the railgun is gone
  std::string RailgunSpawnerName;
  std::string FrequencySpawnerName;
  engine::Ref<Spawner> RailgunSpawner;    // found at start
  engine::Ref<Spawner> FrequencySpawner;  // found at start
  int spawnIndex = 0;  // the patch whose entry sends the railgun stage's reinforcements
  int numLegsDestroyed = 0;
  float WaitTimeWhenDestroyed = 3;  // pause at the end of a leg stagger
  int RailgunPatchIndex = -1;       // the patch the railgun fires from next; -1 none
  int RailGunInBetweenPatches = 3;  // least number of patches walked between two railgun patches
  float RailgunPatchTime = 3;       // added to the recover time for the ready timer
  bool railgunTimeReady = true;
  MissionRef sceneController;                               // found at start
  float RailGunResumeTime = 3;                              // recover time of the railgun shot
  engine::AssetRef<engine::GameObject> ExplosionLegPrefab;  // placed at a broken knee, optional
  engine::Ref<LinePath> currentPath;  // the path RailgunPatchIndex was found on

  bool CanShootRailGun() const { return railgunTimeReady; }
  void calculateNextShootablePatch();
  void OnPatch_Change_railgun(LinePatch* p);
  void OnPatch_Change_Spawn(LinePatch* p);
  void OnRailGun_OnDestroyed(SpiderDestructible* railgun);
  void OnPartDestroyed(SpiderDestructible* part);
  bool PeriodicSpawning() const { return !spawns_.done(); }

  void Start() override;
  void OnDestroy() override;

  static void describe(engine::TypeBuilder<SpiderTankEvents>& t);

 private:
  bool playing() const;
  void unhookPatches();
  void enableLegPieces(bool on);
  void enableFootsteps(bool on, const void* except = nullptr);
  engine::Routine<> waitUntilStart();
  engine::Routine<> railgunReadyTimer(float time);
  engine::Routine<> WaitAndBlipShield(float disableDelay, float enableDelay);
  engine::Routine<> waitSpawmAndEnableAlert(float time);
  engine::Routine<> periodicSpawns();
  engine::Routine<> waitSpawnAndSense(float time);
  engine::Routine<> waitAndDie(float time);
  // The stagger animations (spider_tank_stagger.cpp).
  engine::Routine<> bodyAlignAnim(float time, float positionOffsetFactor, engine::Vector3 up);
  engine::Routine<> RailgunDestroyedAnim();
  engine::Routine<> OnLegDestroyedAnim(size_t piece);

  engine::RoutineHandle spawns_;
  int railgunListener_ = -1, spawnListener_ = -1;
  std::vector<bool> counted_;  // observed pieces already counted as broken legs
};
