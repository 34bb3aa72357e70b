/*
 * Turns a slot's record into a running element and reports when that element is gone. SetData
 * comes first: it resolves the names in the record to scene objects and stores a copy. Spawn then
 * passes the element through InitElement, logs an error when it is of the wrong kind, registers it
 * with the mission and starts Watch, which activates it and polls it until notifyFree raises
 * OnSlot_Free. Soldier, civilian and spider slots follow this path with their own controllers,
 * while the drone, mutant and mech slots at the end only log.
 */
#include "combat/enemies/spawn_slot.h"

#include "combat/enemies/civilian_controller.h"
#include "combat/enemies/cobertura_enemy.h"
#include "combat/enemies/enemy_builders.h"
#include "combat/enemies/enemy_controller.h"
#include "combat/enemies/spawner.h"
#include "combat/player/player_control.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/registry/type_builder.h"
#include "missions/definitions/data_utils.h"
#include "missions/definitions/level_cache.h"
#include "missions/runtime/mission.h"

namespace {

// Looks the mission up again whenever the held reference is empty, so a slot that woke before the
// mission existed still finds it later. The result can be null, and callers have to allow for
// that.
IMission* MissionOf(MissionRef& scene) {
  if (!scene) scene = IMission::Current();
  return scene.get();
}

// The points named, in order, in the running mission: its level cache when it has one, else
// "CoberturasEnemies/" + name or the objects the build re-parented; names that find nothing are
// skipped.
std::vector<engine::Ref<engine::Transform>> ResolvePath(const std::vector<std::string>& names,
                                                        IMission* scene) {
  std::vector<engine::GameObject*> objects;
  // `reparented` only points at `objects`, so both must stay alive until PathFromNames has
  // returned. Null objects are copied too, which keeps the list in step with the mission's own.
  EnemyBuilders::Reparented reparented;
  const LevelCache* cache = nullptr;
  if (scene) {
    cache = scene->Cache();
    objects.reserve(scene->objetos_emparentados_obj().size());
    for (const auto& ref : scene->objetos_emparentados_obj()) objects.push_back(ref.get());
    reparented = {&scene->objetos_emparentados_string(), &objects};
  }
  std::vector<engine::Ref<engine::Transform>> out;
  for (engine::Transform* t : EnemyBuilders::PathFromNames(names, reparented, cache))
    out.emplace_back(t);
  return out;
}

// Clears the reference after destroying, so a second call on it does nothing.
void DestroyObject(engine::Ref<engine::GameObject>& ref) {
  if (engine::GameObject* go = ref.get()) engine::Destroy(go);
  ref = {};
}

}  // namespace

// --- SpawnSlot ---

void SpawnSlot::Spawn(engine::GameObject* elementToSpawn) {
  element = elementToSpawn;
}

void SpawnSlot::notifyFree() {
  if (OnSlot_Free.listenerCount() > 0) OnSlot_Free.Invoke(this);
}

// `owner` is only set by Spawner::Initialize; a slot used before that takes the name of a Spawner
// above it, or failing that its own.
std::string SpawnSlot::SpawnerName() const {
  if (Spawner* s = owner.get()) return s->gameObject()->name();
  if (auto* s = gameObject()->GetComponentInParent<Spawner>()) return s->gameObject()->name();
  return gameObject()->name();
}

void SpawnSlot::describe(engine::TypeBuilder<SpawnSlot>& /*t*/) {}
ENGINE_TYPE(SpawnSlot);

// --- soldiers ---

void EnemySpawnSlot::Awake() {
  scene = IMission::Current();
}

// Names are resolved once here, not at each spawn, so all soldiers that pass through the slot get
// the same walk and covers. Without a mission the lookups run with a null cache.
void EnemySpawnSlot::SetData(const EnemyData& record) {
  IMission* mission = MissionOf(scene);
  InitialPath = ResolvePath(record.inital_Path, mission);
  CoversPreferentes.clear();
  const LevelCache* cache = mission ? mission->Cache() : nullptr;
  for (CoberturaEnemy* cover :
       DataUtils::FindCovers<CoberturaEnemy>(record.Covers_Preferentes, cache))
    CoversPreferentes.emplace_back(cover);
  SpawnSlotOf<EnemyData>::SetData(record);
}

// A soldier counts as used once it was initialised, even if it never died. Null, or an object with
// no EnemyController, counts as unused.
bool EnemySpawnSlot::HasLived(const engine::GameObject* pooled) const {
  const auto* e = pooled ? pooled->GetComponent<EnemyController>() : nullptr;
  return e && (e->initialized || e->isDead);
}

// Has to run before the pool rebuilds the soldier, because the references to these two objects are
// read from the old controller.
void EnemySpawnSlot::Retire(engine::GameObject* pooled) {
  if (auto* e = pooled ? pooled->GetComponent<EnemyController>() : nullptr) {
    DestroyObject(e->looktargetpersonaje);
    DestroyObject(e->poolBalasRoot);
  }
}

void EnemySpawnSlot::InitElement(engine::GameObject* elementToInit) {
  EnemyController* e = elementToInit ? elementToInit->GetComponent<EnemyController>() : nullptr;
  // Assigned even when null, so that Spawn and Watch can't go on with the soldier of an earlier
  // batch.
  enemy = e;
  if (!e) return;
  IMission* mission = MissionOf(scene);
  DataUtils::SetNotInSceneData(e, data);
  e->isActivo = false;
  e->InitialPath = InitialPath;
  e->coversPreferentes = CoversPreferentes;
  e->myscenecontroller = mission;
  e->myplayercontrol = mission ? mission->myplayercontrol() : nullptr;
  // Runs after the record, walk, covers and mission are in place, so the set-up can rely on them.
  // Shooting is enabled only after it.
  e->PreStart();
  e->isActivoToShooting = true;
}

void EnemySpawnSlot::Spawn(engine::GameObject* elementToSpawn) {
  InitElement(elementToSpawn);
  // Stored even when the element turns out not to be a soldier. In that case no Watch starts, so
  // OnSlot_Free is not raised and the slot does not return to the spawner's queue by itself.
  element = elementToSpawn;
  EnemyController* e = enemy.get();
  if (!e) {
    engine::Debug::LogError("Spawner " + SpawnerName() + ": the element of slot " +
                            gameObject()->name() + " is not a soldier");
    return;
  }
  if (IMission* mission = MissionOf(scene)) {
    mission->AddEnemy(e);
    mission->map_enemies_OleadaActual().emplace_back(e);
  }
  StartRoutine(&EnemySpawnSlot::Watch, Delay);
}

// The first death check comes only after activation has finished. After that a death is noticed at
// the next poll, so with pollFrequency 0.2 the slot is freed up to about 0.2 s late.
engine::Routine<> EnemySpawnSlot::Watch(float delay) {
  if (EnemyController* e = enemy.get()) co_await e->Activarenemy(delay);
  for (;;) {
    // Fetched again after each wait, since the soldier may have been destroyed meanwhile; a
    // vanished soldier frees the slot just as a dead one does.
    EnemyController* e = enemy.get();
    if (!e || e->isDead) break;
    co_await engine::WaitSeconds(pollFrequency);
  }
  notifyFree();
}

void EnemySpawnSlot::describe(engine::TypeBuilder<EnemySpawnSlot>& t) {
  using S = EnemySpawnSlot;
  t.base<SpawnSlot>().field("pollFrequency", &S::pollFrequency).field("Delay", &S::Delay);
}
ENGINE_TYPE(EnemySpawnSlot);

// --- civilians ---

void CivilSpawnerSlot::Awake() {
  scene = IMission::Current();
}

void CivilSpawnerSlot::SetData(const CivilData& record) {
  IMission* mission = MissionOf(scene);
  InitialPath = ResolvePath(record.inital_Path, mission);
  CaminoDeFuga01 = ResolvePath(record.CaminoFuga, mission);
  SpawnSlotOf<CivilData>::SetData(record);
}

// Unlike the soldier's test this looks at isActivo, which InitElement sets to false: a civilian
// that was set up but never activated still counts as unused.
bool CivilSpawnerSlot::HasLived(const engine::GameObject* pooled) const {
  const auto* c = pooled ? pooled->GetComponent<civilianController>() : nullptr;
  return c && (c->isActivo || c->isDead);
}

void CivilSpawnerSlot::InitElement(engine::GameObject* elementToInit) {
  civilianController* c =
      elementToInit ? elementToInit->GetComponent<civilianController>() : nullptr;
  civil = c;
  if (!c) return;
  DataUtils::SetNotInSceneData(c, data);
  c->isActivo = false;
  c->InitialPath = InitialPath;
  c->CaminoDeFuga01 = CaminoDeFuga01;
  c->myscenecontroller = MissionOf(scene);
}

void CivilSpawnerSlot::Spawn(engine::GameObject* elementToSpawn) {
  // Must come before the IsEnemy test below, because the record is applied to the civilian here.
  InitElement(elementToSpawn);
  element = elementToSpawn;
  civilianController* c = civil.get();
  if (!c) {
    engine::Debug::LogError("Spawner " + SpawnerName() + ": the element of slot " +
                            gameObject()->name() + " is not a civilian");
    return;
  }
  if (c->IsEnemy)
    if (IMission* mission = MissionOf(scene)) mission->AddEnemy(c);
  StartRoutine(&CivilSpawnerSlot::Watch, Delay);
}

// Same scheme as the soldier's Watch: activate, then poll until the civilian is dead or its
// reference is empty.
engine::Routine<> CivilSpawnerSlot::Watch(float delay) {
  if (civilianController* c = civil.get()) co_await c->ActivarCivil(delay);
  for (;;) {
    civilianController* c = civil.get();
    if (!c || c->isDead) break;
    co_await engine::WaitSeconds(pollFrequency);
  }
  notifyFree();
}

void CivilSpawnerSlot::describe(engine::TypeBuilder<CivilSpawnerSlot>& t) {
  using S = CivilSpawnerSlot;
  t.base<SpawnSlot>().field("pollFrequency", &S::pollFrequency).field("Delay", &S::Delay);
}
ENGINE_TYPE(CivilSpawnerSlot);

// --- spiders ---

namespace {
// The empty name is caught first, since it would otherwise search for the covers root followed by
// a bare slash. A null result means the spider has no such route.
engine::Transform* LinePathObject(const std::string& name) {
  if (name.empty()) return nullptr;
  engine::GameObject* go =
      engine::GameObject::Find(std::string(LevelCache::kCoversRoot) + "/" + name);
  return go ? go->transform() : nullptr;
}
}  // namespace

void SpiderSpawnSlot::SetData(const SpiderData& record) {
  // Found as the mission build finds a spider's: among the level's path points first.
  const IMission* mission = IMission::Current();
  SpawnPoint =
      EnemyBuilders::SpawnPointFromName(record.Spawn, mission ? mission->Cache() : nullptr);
  InitialPath = LinePathObject(record.InitalPath);
  Path = LinePathObject(record.PatrolPath);
  SpawnSlotOf<SpiderData>::SetData(record);
}

// SpawnableSpider is not a Component, so the slot holds a component reference and casts across on
// each call. Once that component is destroyed this returns null, which makes it the check to
// repeat after a wait.
SpawnableSpider* SpiderSpawnSlot::spider() const {
  return dynamic_cast<SpawnableSpider*>(spiderComponent_.get());
}

void SpiderSpawnSlot::InitElement(engine::GameObject* elementToInit) {
  // Cleared first so that an early return leaves no spider of an earlier batch behind. The first
  // component that implements SpawnableSpider is then taken.
  spiderComponent_ = {};
  if (!elementToInit) return;
  for (engine::Component* c : elementToInit->GetComponents<engine::Component>())
    if (dynamic_cast<SpawnableSpider*>(c)) {
      spiderComponent_ = c;
      break;
    }
  SpawnableSpider* s = spider();
  if (!s) return;
  if (hasData) {
    s->SetSpawnRecord(data);
    // ResetPart's result is ignored: a part name the spider doesn't have is passed over and the
    // remaining parts are still set.
    for (const SpiderPartData& part : data.Parts) s->ResetPart(part.Name, part.Health);
  }
  s->SetIsActivo(false);
  s->SetSpawnPoint(SpawnPoint.get());
  s->SetRoutes(InitialPath.get(), Path.get());
  // Comes last, once record, part health, spawn point and routes have been handed over.
  s->Initialize();
}

void SpiderSpawnSlot::Spawn(engine::GameObject* elementToSpawn) {
  InitElement(elementToSpawn);
  element = elementToSpawn;
  if (!spider()) {
    engine::Debug::LogError("Spawner " + SpawnerName() + ": the element of slot " +
                            gameObject()->name() + " is not a spider robot");
    return;
  }
  // Counted as a spawned soldier is: its kill raises the mission's kill count, so the mission
  // must count it too, or killing it could clear a wave or the kill-all objective early.
  if (EnemyRef e = spider()->AsEnemy())
    if (IMission* mission = IMission::Current()) mission->AddEnemy(e);
  StartRoutine(&SpiderSpawnSlot::Watch);
}

// Watches the object, not a death flag: the slot becomes free when the spider is destroyed or
// inactive in the hierarchy. The spider is fetched again before Sense because it may vanish during
// activation.
engine::Routine<> SpiderSpawnSlot::Watch() {
  if (SpawnableSpider* s = spider()) co_await s->Activate(Delay);
  if (SpawnableSpider* s = spider()) s->Sense();
  for (;;) {
    engine::GameObject* go = element.get();
    if (!go || !go->activeInHierarchy()) break;
    co_await engine::WaitSeconds(pollFrequency);
  }
  notifyFree();
}

// Brings the spider down by its own damage path, with a hit as large as GetDamageGlobal and the
// explosion damage set to 0 beforehand. Spawner::FreeSlot calls this too, but by then the object
// is normally gone or inactive and the guard returns.
void SpiderSpawnSlot::FreeElement() {
  engine::GameObject* go = element.get();
  SpawnableSpider* s = spider();
  if (!go || !go->activeInHierarchy() || !s) return;
  s->SetDamageExplosion(0);
  s->ApplyDamage(s->GetDamageGlobal(), engine::Vector3(0, 0, 0), engine::Vector3(0, 0, 0));
}

void SpiderSpawnSlot::describe(engine::TypeBuilder<SpiderSpawnSlot>& t) {
  using S = SpiderSpawnSlot;
  t.base<SpawnSlot>()
      .field("Delay", &S::Delay)
      .field("pollFrequency", &S::pollFrequency)
      .field("SpawnPoint", &S::SpawnPoint);
}
ENGINE_TYPE(SpiderSpawnSlot);

// --- kinds that hold nothing ---

template <class Record>
void EmptySpawnSlotOf<Record>::Spawn(engine::GameObject* /*elementToSpawn*/) {
  // Reached with a null element, as HoldsElements is false. The batch has already taken the slot
  // off the queue and nothing frees it again, so periodic batches log this once per slot, not once
  // per batch.
  engine::Debug::LogError("Spawner " + this->SpawnerName() + ": " + kindName() +
                          " slots place nothing");
}

#define COVERLINE_EMPTY_SLOT(C)                 \
  void C::describe(engine::TypeBuilder<C>& t) { \
    t.base<SpawnSlot>();                        \
  }                                             \
  ENGINE_TYPE(C)

// The body of Spawn is visible only in this file, so it is instantiated here for each record type.
// A new empty kind needs its own line here and one below.
template class EmptySpawnSlotOf<DroneData>;
template class EmptySpawnSlotOf<MutantData>;
template class EmptySpawnSlotOf<MechData>;
COVERLINE_EMPTY_SLOT(DroneSpawnSlot);
COVERLINE_EMPTY_SLOT(MutantSpawnSlot);
COVERLINE_EMPTY_SLOT(MechSpawnSlot);

#undef COVERLINE_EMPTY_SLOT
