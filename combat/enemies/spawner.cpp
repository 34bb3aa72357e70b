/*
 * Feeds slots with elements in timed batches. Initialize gathers the templates or fills the pool,
 * subscribes to the slots and builds the free queue; Activate then starts Periodic, which runs
 * Batch after Batch. A batch takes slots from the front of freeSlots_, and a slot's OnSlot_Free
 * event leads through FreeSlot back to the end of that queue. Initialize has to run before
 * Activate, since batches find an empty queue otherwise.
 */
#include "combat/enemies/spawner.h"

#include <exception>

#include "combat/enemies/spawn_slot.h"
#include "core/game_object_pool.h"
#include "core/misc_utils.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/registry/type_builder.h"
#include "missions/runtime/mission.h"

// Only prepares the spawner; no batch starts here.
void Spawner::Start() {
  sceneController = IMission::Current();
  IMission* scene = sceneController.get();
  if (!scene || scene->mission_name() != mission) {
    setEnabled(false);
    return;
  }
  if (IsActivo) Initialize();
}

void Spawner::OnDestroy() {
  Unsubscribe();
}

void Spawner::Initialize() {
  // A second run would subscribe and queue each slot twice: 3 slots would give 6 queue entries.
  if (initialized_) return;
  initialized_ = true;
  if (!sceneController) sceneController = IMission::Current();
  // A spawner marked as pooled but without a Pool uses templates instead. If filling the pool
  // throws, the error is logged and the slots are still set up.
  if (IsPooled && Pool) {
    try {
      Pool->CreateObjects();
    } catch (const std::exception& e) {
      engine::Debug::LogError("Spawner " + gameObject()->name() + ": " + e.what());
    }
  } else {
    MiscUtils::Shuffle(Prefabs);
    for (const auto& p : Prefabs)
      if (p) prefabs_.push_back(p);
    MiscUtils::Shuffle(PrefabsNames);
    for (const std::string& name : PrefabsNames) {
      engine::AssetRef<engine::GameObject> loaded;
      if (loaded.Load(name)) prefabs_.push_back(std::move(loaded));
    }
    if (prefabs_.empty()) engine::Debug::LogError("No prefabs to spawn");
  }
  if (Slots.empty())
    for (SpawnSlot* slot : GetComponentsInChildren<SpawnSlot>(true)) Slots.emplace_back(slot);
  // Shuffled before the queue is filled, because the queue copies this order.
  if (ShuffleSlots) MiscUtils::Shuffle(Slots);
  Subscribe();
  for (const auto& slot : Slots)
    if (slot) {
      slot->owner = this;
      freeSlots_.push_back(slot);
    }
  // With SpawnsAtTime 0 and 4 slots, the batch size becomes 4.
  if (SpawnsAtTime < 1) SpawnsAtTime = static_cast<int>(Slots.size());
}

void Spawner::Subscribe() {
  // The listener holds a reference instead of `this`, so an event raised after the spawner is
  // destroyed does nothing.
  engine::Ref<Spawner> self(this);
  for (const auto& ref : Slots) {
    SpawnSlot* slot = ref.get();
    if (!slot) continue;
    const int id = slot->OnSlot_Free.AddListener([self](SpawnSlot* freed) {
      if (Spawner* s = self.get()) s->FreeSlot(freed);
    });
    listeners_.emplace_back(ref, id);
  }
}

void Spawner::Unsubscribe() {
  for (auto& [ref, id] : listeners_)
    if (SpawnSlot* slot = ref.get()) slot->OnSlot_Free.RemoveListener(id);
  listeners_.clear();
}

void Spawner::Activate() {
  // StopSpawning leaves IsActivo true, so a stopped spawner is not restarted by this call.
  if (IsActivo) return;
  numSpawns = 0;
  IsActivo = true;
  StartSpawning();
}

void Spawner::StartSpawning() {
  if (Frequency <= 0) return;
  if (!gameObject()->activeInHierarchy()) {
    engine::Debug::LogError("Spawner " + gameObject()->name() + " is not in play; no batches");
    return;
  }
  // Set before the routine starts, so HasBatchesToCome already holds while Periodic waits for
  // CanSpawn.
  batchesRunning_ = true;
  StartRoutine(&Spawner::Periodic);
}

engine::Routine<> Spawner::Periodic() {
  while (!CanSpawn) co_await engine::NextFrame();
  // Compared with `!=` so that a negative MaxSpawns doesn't end the loop and 0 ends it at once.
  // With MaxSpawns 2 and Frequency 5 it runs batch, 5 s, batch, 5 s, and only then tells the
  // mission. A batch that placed nothing is counted too.
  while (numSpawns != MaxSpawns) {
    co_await Batch();
    ++numSpawns;
    co_await engine::WaitSeconds(Frequency);
  }
  batchesRunning_ = false;
  // The wave may have been waiting for these batches only.
  IMission* mission = sceneController ? sceneController.get() : IMission::Current();
  if (mission) mission->SpawnerDone(this);
}

// This batch runs beside the periodic ones and leaves numSpawns unchanged.
void Spawner::Spawn() {
  if (!gameObject()->activeInHierarchy()) return;
  StartRoutine(&Spawner::Batch);
}

engine::Routine<> Spawner::Batch() {
  int remaining = SpawnsAtTime;
  // Checked again after each 0.05 s pause, so a slot freed during the batch can still be filled
  // and the winning shot stops the rest. With SpawnsAtTime 3 and 2 free slots, two elements are
  // placed and the batch ends after about 0.1 s.
  while (!freeSlots_.empty() && remaining >= 1 && !WinningShotUnderWay()) {
    // Only looked at here and removed further down, once an element is at hand: when the pool is
    // exhausted the slot keeps its place for the next batch. A destroyed slot is dropped without
    // using up the count.
    engine::Ref<SpawnSlot> slot = freeSlots_.front();
    if (!slot) {
      freeSlots_.pop_front();
      continue;
    }
    engine::GameObject* element = nullptr;
    if (slot->HoldsElements()) {
      element = GetElement();
      if (!element) co_return;  // an exhausted pool or no template: the batch ends here
      if (IsPooled && Pool && slot->HasLived(element)) {
        slot->Retire(element);
        element = Pool->Renew(element);
      }
    }
    freeSlots_.pop_front();
    slot->Spawn(element);
    --remaining;
    co_await engine::WaitSeconds(kSpawnInterval);
  }
}

bool Spawner::WinningShotUnderWay() const {
  const IMission* mission = sceneController ? sceneController.get() : IMission::Current();
  return mission && mission->estadoescena() == IMission::EstadosEscena::prefinal;
}

engine::GameObject* Spawner::GetElement() {
  if (IsPooled && Pool) {
    try {
      return Pool->Request();
    } catch (const std::exception& e) {
      engine::Debug::LogError("Spawner " + gameObject()->name() + ": " + e.what());
      return nullptr;
    }
  }
  if (prefabs_.empty()) return nullptr;
  // Moves the front template to the back and copies it from there, so templates A, B, C yield A,
  // B, C, A.
  engine::AssetRef<engine::GameObject> next = std::move(prefabs_.front());
  prefabs_.pop_front();
  prefabs_.push_back(std::move(next));
  return engine::Instantiate(prefabs_.back().get());
}

void Spawner::FreeSlot(SpawnSlot* slot) {
  if (!slot) return;
  // The element goes to the pool before FreeElement runs, and the slot is queued last.
  if (IsPooled && Pool) Pool->Free(slot->Element());
  slot->FreeElement();
  freeSlots_.emplace_back(slot);
}

void Spawner::StopSpawning() {
  batchesRunning_ = false;
  // With Frequency 0 or less, a batch started by Spawn and the slots' watching carry on.
  if (Frequency > 0) {
    StopAllRoutines();
    for (const auto& ref : Slots)
      if (SpawnSlot* slot = ref.get()) slot->StopAllRoutines();
  }
  if (CleanWhenDisabled) Clean();
}

// What release means depends on the slot: a spider slot strikes its spider down, while soldier and
// civilian slots inherit the empty FreeElement and leave theirs in place.
void Spawner::Clean() {
  batchesRunning_ = false;
  StopAllRoutines();
  for (const auto& ref : Slots)
    if (SpawnSlot* slot = ref.get()) slot->FreeElement();
}

void Spawner::describe(engine::TypeBuilder<Spawner>& t) {
  using S = Spawner;
  t.field("mission", &S::mission)
      .field("Pool", &S::Pool)
      .field("ShuffleSlots", &S::ShuffleSlots)
      .field("Slots", &S::Slots)
      .field("Prefabs", &S::Prefabs)
      .field("IsActivo", &S::IsActivo)
      .field("HordeNumber", &S::HordeNumber)
      .field("IsPooled", &S::IsPooled)
      .field("PrefabsNames", &S::PrefabsNames)
      .field("Frequency", &S::Frequency)
      .field("MaxSpawns", &S::MaxSpawns)
      .field("DisableAfterHorde", &S::DisableAfterHorde)
      .field("CleanWhenDisabled", &S::CleanWhenDisabled)
      .field("SpawnsAtTime", &S::SpawnsAtTime)
      .method("Initialize", &S::Initialize)
      .method("Activate", &S::Activate)
      .method("Spawn", &S::Spawn)
      .method("StopSpawning", &S::StopSpawning)
      .method("Clean", &S::Clean);
}
ENGINE_TYPE(Spawner);

void SpawnableElement::describe(engine::TypeBuilder<SpawnableElement>& t) {
  t.field("OleadaAsignada", &SpawnableElement::OleadaAsignada)
      .field("TurnoEnOleada", &SpawnableElement::TurnoEnOleada);
}
ENGINE_TYPE(SpawnableElement);
