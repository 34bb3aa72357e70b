#pragma once
// A spawner of the level, named by the mission's spawner record: its wave, its settings and its
// slots (the SpawnSlot components under it, in hierarchy order).

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

class SpawnSlot;

class Spawner : public engine::Behaviour {
 public:
  int HordeNumber = 0;  // its wave
  bool DisableAfterHorde = false;
  bool CanSpawn = false;  // set at the mission start
  bool CleanWhenDisabled = false;
  bool IsPooled = false;
  int SpawnsAtTime = 1;
  float Frequency = 0;
  int MaxSpawns = 0;
  std::vector<std::string> PrefabsNames;

  // Gathers the slots; the spawner is then ready to be activated with its wave.
  void Initialize();
  bool isInitialized() const { return initialized_; }
  const std::vector<engine::Ref<SpawnSlot>>& slots() const { return slots_; }

  static void describe(engine::TypeBuilder<Spawner>& t);

 private:
  std::vector<engine::Ref<SpawnSlot>> slots_;
  bool initialized_ = false;
};

// An element that spawners fill: the wave and turn it counts in.
class SpawnableElement : public engine::Behaviour {
 public:
  int OleadaAsignada = 0;
  int TurnoEnOleada = 0;
  static void describe(engine::TypeBuilder<SpawnableElement>& t);
};
