#pragma once
// A spawner of the level: it brings soldiers, civilians or spiders into a running mission in
// batches. Each batch takes one new element per free slot (a copy of the next template in turn,
// or an object of its pool), at most SpawnsAtTime of them, one every 0.05 s, and hands each to
// the slot at the front of the free queue; a slot whose element died goes back at the end of the
// queue. Batches repeat every Frequency seconds once play has started (CanSpawn) until MaxSpawns
// batches ran (0: none, negative: no limit) or the spawner is stopped. While the mission's winning
// shot is under way, a batch places nothing.
//
// The mission controller fills the spawner from its record (DataUtils::SetSpawnerData and its
// kind forms), initialises it, activates it when its wave (HordeNumber) begins and stops it
// when a later wave begins and DisableAfterHorde is set. A spawner whose `mission` names the
// running mission may initialise itself when it starts; Initialize runs once either way.

#include <deque>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/registry/asset_ref.h"
#include "missions/runtime/mission.h"

namespace engine {
class GameObject;
}
class GameObjectPool;
class SpawnSlot;

class Spawner : public engine::Behaviour {
 public:
  static constexpr float kSpawnInterval = 0.05f;  // seconds between two elements of a batch

  // --- set on the level object ---
  std::string mission;  // the mission of a spawner that initialises itself
  engine::Ref<GameObjectPool> Pool;
  bool ShuffleSlots = false;
  // The slots; when none are set, the SpawnSlot components below the spawner in hierarchy order.
  std::vector<engine::Ref<SpawnSlot>> Slots;
  std::vector<engine::AssetRef<engine::GameObject>> Prefabs;
  // False for a spawner the mission controller switches on with its wave.
  bool IsActivo = true;

  // --- from the record ---
  int HordeNumber = 0;  // its wave
  bool IsPooled = false;
  std::vector<std::string> PrefabsNames;  // template resource paths
  float Frequency = 5;                    // seconds between batches; 0 or less: no batches
  int MaxSpawns = 0;
  bool DisableAfterHorde = true;
  bool CleanWhenDisabled = false;
  int SpawnsAtTime = 1;  // below 1: every slot

  // --- state ---
  bool CanSpawn = false;  // set when play starts
  int numSpawns = 0;      // batches completed since activation
  MissionRef sceneController;

  // Binds the spawner to the mission controller; a spawner of another mission disables itself,
  // one of this mission that is switched on initialises itself.
  void Start() override;
  void OnDestroy() override;

  // Templates or pool, slot order, free queue and batch size; once per spawner (a second call
  // does nothing). Without any template the error "No prefabs to spawn" is logged and the
  // spawner places nothing.
  void Initialize();
  // Switches the spawner on and starts its batches; nothing when it is on already.
  void Activate();
  // Starts the periodic batches when Frequency > 0.
  void StartSpawning();
  // One batch now.
  void Spawn();
  // Stops the batches and the slots' watching (their slots are not freed again), and cleans
  // when CleanWhenDisabled. The spawner stays marked on.
  void StopSpawning();
  // Stops the batches and releases every slot's element; the slots stay out of the free queue.
  void Clean();
  // A slot's element is gone: a pooled element goes back to the pool, the slot to the queue.
  void FreeSlot(SpawnSlot* slot);
  // The next element: a pooled object, or a copy of the next template in turn; null when the
  // pool is exhausted (logged) or there is no template.
  engine::GameObject* GetElement();

  bool isInitialized() const { return initialized_; }
  const std::vector<engine::Ref<SpawnSlot>>& slots() const { return Slots; }
  const std::deque<engine::Ref<SpawnSlot>>& freeSlots() const { return freeSlots_; }
  // Whether batches of a limited spawner are still to come: its wave cannot be cleared before.
  bool HasBatchesToCome() const {
    return batchesRunning_ && MaxSpawns > 0 && numSpawns < MaxSpawns;
  }
  size_t templateCount() const { return prefabs_.size(); }

  static void describe(engine::TypeBuilder<Spawner>& t);

 private:
  engine::Routine<> Periodic();
  engine::Routine<> Batch();
  // The mission's winning shot is under way: a batch places nothing then, since the soldiers it
  // brought would stand frozen and keep the won mission from ending.
  bool WinningShotUnderWay() const;
  void Subscribe();
  void Unsubscribe();

  std::deque<engine::Ref<SpawnSlot>> freeSlots_;
  std::deque<engine::AssetRef<engine::GameObject>> prefabs_;
  std::vector<std::pair<engine::Ref<SpawnSlot>, int>> listeners_;  // slot, listener id
  bool initialized_ = false;
  bool batchesRunning_ = false;  // the periodic batches run
};

// An element that spawners fill: the wave and turn it counts in.
class SpawnableElement : public engine::Behaviour {
 public:
  int OleadaAsignada = 0;
  int TurnoEnOleada = 0;
  static void describe(engine::TypeBuilder<SpawnableElement>& t);
};
