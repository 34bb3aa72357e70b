#pragma once
// The spawn slots of a spawner, one kind per entity. A slot holds the record of what it spawns
// (given by the spawner's record in slot order, SetData), takes an element from a batch
// (Spawn), prepares it from the record, registers and activates it, watches it until it dies and
// then raises OnSlot_Free. Soldier, civilian and spider slots hold elements; the drone, mutant
// and mech slots keep their record and place nothing (one error line naming the spawner, never
// an exception into the batch or into Clean).

#include <functional>
#include <string>
#include <vector>

#include "combat/enemies/enemy.h"
#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/vector.h"
#include "missions/definitions/enemy_data.h"
#include "missions/definitions/special_enemy_data.h"
#include "missions/runtime/mission.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class CoberturaEnemy;
class EnemyController;
class Spawner;
class civilianController;

class SpawnSlot : public engine::Behaviour {
 public:
  // The delegate of OnSlot_Free: the slot that became free.
  using FreeSlot = std::function<void(SpawnSlot*)>;
  engine::Event<SpawnSlot*> OnSlot_Free;

  // The scene object now in the slot (null when empty).
  virtual engine::GameObject* Element() const { return element.get(); }
  // Takes the element into the slot and starts it.
  virtual void Spawn(engine::GameObject* elementToSpawn);
  // Releases the element; what that means is the kind's choice.
  virtual void FreeElement() {}
  // False for the kinds that never hold an element: a batch makes none for them.
  virtual bool HoldsElements() const { return true; }
  // Whether a pooled element has lived in a slot before (it must be rebuilt before its next
  // life), and the clean-up of what such an element made outside its own tree.
  virtual bool HasLived(const engine::GameObject* /*pooled*/) const { return false; }
  virtual void Retire(engine::GameObject* /*pooled*/) {}
  // Raises OnSlot_Free with this slot.
  void notifyFree();

  // The spawner that initialised this slot (else its nearest Spawner above), for messages.
  std::string SpawnerName() const;
  engine::Ref<Spawner> owner;  // set by the spawner's Initialize

  static void describe(engine::TypeBuilder<SpawnSlot>& t);

 protected:
  engine::Ref<engine::GameObject> element;
};

template <class Record>
class SpawnSlotOf : public SpawnSlot {
 public:
  Record data;
  bool hasData = false;
  virtual void SetData(const Record& record) {
    data = record;
    hasData = true;
  }
};

// A soldier slot: the soldier of each batch is set up from the slot's record, counted by the
// mission controller, activated after Delay and watched until it dies.
class EnemySpawnSlot : public SpawnSlotOf<EnemyData> {
 public:
  std::vector<engine::Ref<engine::Transform>> InitialPath;
  std::vector<engine::Ref<CoberturaEnemy>> CoversPreferentes;
  engine::Ref<EnemyController> enemy;
  float pollFrequency = 0.2f;
  float Delay = 0.1f;
  MissionRef scene;

  void Awake() override;
  // The record, with its walk and preferred covers resolved in the running mission.
  void SetData(const EnemyData& record) override;
  void Spawn(engine::GameObject* elementToSpawn) override;
  bool HasLived(const engine::GameObject* pooled) const override;
  void Retire(engine::GameObject* pooled) override;
  // The record is copied into the soldier, its walk and covers given, and its one-time set-up
  // runs. (A pooled soldier that lived before comes here rebuilt from its template: HasLived.)
  void InitElement(engine::GameObject* elementToInit);

  static void describe(engine::TypeBuilder<EnemySpawnSlot>& t);

 private:
  engine::Routine<> Watch(float delay);
};

// A civilian slot: the civilian of each batch gets the slot's record, walk and escape path, is
// counted as an enemy when its record says so, activated after Delay and watched until it dies.
class CivilSpawnerSlot : public SpawnSlotOf<CivilData> {
 public:
  std::vector<engine::Ref<engine::Transform>> InitialPath;
  std::vector<engine::Ref<engine::Transform>> CaminoDeFuga01;
  engine::Ref<civilianController> civil;
  float pollFrequency = 0.2f;
  float Delay = 0.1f;
  MissionRef scene;

  void Awake() override;
  void SetData(const CivilData& record) override;
  void Spawn(engine::GameObject* elementToSpawn) override;
  // (A pooled civilian's look pivot goes with it when the pool rebuilds it.)
  bool HasLived(const engine::GameObject* pooled) const override;
  void InitElement(engine::GameObject* elementToInit);

  static void describe(engine::TypeBuilder<CivilSpawnerSlot>& t);

 private:
  engine::Routine<> Watch(float delay);
};

// What a spider slot needs of a spider robot: the set-up operations of the spider controller.
// A spider component implements it next to its SpiderController base.
class SpawnableSpider {
 public:
  virtual ~SpawnableSpider() = default;
  // The spider's record before its set-up (wave, turn, health and the rest).
  virtual void SetSpawnRecord(const SpiderData& data) = 0;
  // Starting health `health` for the part named `name`, re-initialised; false when the spider
  // has no such destructible part.
  virtual bool ResetPart(const std::string& name, float health) = 0;
  virtual void SetIsActivo(bool active) = 0;
  virtual void SetSpawnPoint(engine::Transform* point) = 0;
  // The start route and the patrol route of its movement (line-path objects, may be null).
  virtual void SetRoutes(engine::Transform* initialRoute, engine::Transform* patrolRoute) = 0;
  virtual void Initialize() = 0;
  virtual engine::Routine<> Activate(float delay) = 0;
  virtual void Sense() = 0;
  virtual void SetDamageExplosion(float damage) = 0;
  virtual float GetDamageGlobal() const = 0;
  virtual void ApplyDamage(float damage, engine::Vector3 point, engine::Vector3 force) = 0;
  // The spider as an enemy of the mission, which counts it in its wave and its total as it does
  // a soldier a spawner brings in; empty for a stand-in that is no enemy.
  virtual EnemyRef AsEnemy() { return {}; }
};

// A spider slot: the spider of each batch is set up from the record, counted by the mission,
// activated after Delay, made to sense, and watched until its object is gone from the scene.
// Clean destroys it.
class SpiderSpawnSlot : public SpawnSlotOf<SpiderData> {
 public:
  engine::Ref<engine::Transform> InitialPath;  // the start route's line-path object
  engine::Ref<engine::Transform> Path;         // the patrol route's
  engine::Ref<engine::Transform> SpawnPoint;
  float Delay = 0;
  float pollFrequency = 0.2f;

  void SetData(const SpiderData& record) override;
  void Spawn(engine::GameObject* elementToSpawn) override;
  void InitElement(engine::GameObject* elementToInit);
  void FreeElement() override;
  SpawnableSpider* spider() const;

  static void describe(engine::TypeBuilder<SpiderSpawnSlot>& t);

 private:
  engine::Routine<> Watch();
  engine::Ref<engine::Component> spiderComponent_;
};

// Slots of kinds that hold no element: the record is kept, nothing is placed.
template <class Record>
class EmptySpawnSlotOf : public SpawnSlotOf<Record> {
 public:
  engine::GameObject* Element() const override { return nullptr; }
  // Logs one error line naming the spawner and places nothing.
  void Spawn(engine::GameObject* elementToSpawn) override;
  void FreeElement() override {}
  bool HoldsElements() const override { return false; }

 protected:
  virtual const char* kindName() const = 0;  // "drone", "mutant", "mech"
};

class DroneSpawnSlot : public EmptySpawnSlotOf<DroneData> {
 public:
  static void describe(engine::TypeBuilder<DroneSpawnSlot>& t);

 protected:
  const char* kindName() const override { return "drone"; }
};
class MutantSpawnSlot : public EmptySpawnSlotOf<MutantData> {
 public:
  static void describe(engine::TypeBuilder<MutantSpawnSlot>& t);

 protected:
  const char* kindName() const override { return "mutant"; }
};
class MechSpawnSlot : public EmptySpawnSlotOf<MechData> {
 public:
  static void describe(engine::TypeBuilder<MechSpawnSlot>& t);

 protected:
  const char* kindName() const override { return "mech"; }
};
