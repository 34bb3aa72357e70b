/*
 * Drives the spider tank's fight through events and timed routines. Start hooks the patch and part
 * events, then a routine holds the tank until play begins. While the railgun lives, each patch
 * entry is compared with RailgunPatchIndex for a shot and with spawnIndex for reinforcements; one
 * calculation picks both. The railgun's destruction unhooks the patch events and hands over to
 * delayed spawns and the spider's own senses. Broken legs are then counted until the second one
 * starts the death routine.
 */
#include "combat/special_enemies/bosses/spider_tank_events.h"

#include <string>

#include "combat/enemies/spawner.h"
#include "combat/player/player_control.h"
#include "combat/player/spawn_player_values.h"
#include "combat/special_enemies/bosses/boss_force_field.h"
#include "combat/special_enemies/bosses/spider_tank_patches.h"
#include "combat/special_enemies/spider_controller.h"
#include "combat/special_enemies/spiders/line_path.h"
#include "combat/special_enemies/spiders/spider_aim.h"
#include "combat/special_enemies/spiders/spider_leg_animator.h"
#include "combat/special_enemies/spiders/spider_locomotion.h"
#include "combat/special_enemies/spiders/spider_movement_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/registry/type_builder.h"
#include "missions/runtime/mission.h"

using engine::Vector3;
using State = SpiderMovementController::SpiderFSMState;

namespace {
const char* TrueFalse(bool v) {
  return v ? "True" : "False";
}
}  // namespace

// True only with a mission present, so code behind this test may use sceneController without a
// null check of its own.
bool SpiderTankEvents::playing() const {
  return sceneController && sceneController->isplayingmision();
}

void SpiderTankEvents::Start() {
  sceneController = IMission::Current();
  // An empty name, a missing object and an object without a Spawner all give null, and each later
  // use tests for that.
  auto spawnerNamed = [](const std::string& name) -> Spawner* {
    engine::GameObject* o = name.empty() ? nullptr : engine::GameObject::Find(name);
    return o ? o->GetComponent<Spawner>() : nullptr;
  };
  RailgunSpawner = spawnerNamed(RailgunSpawnerName);
  FrequencySpawner = spawnerNamed(FrequencySpawnerName);
  numLegsDestroyed = 0;
  // Runs parallel to ObservableLegsPieces: the same index serves both, so the list must keep its
  // size and order after this point.
  counted_.assign(ObservableLegsPieces.size(), false);

  // The legs cannot be hurt while the field stands.
  for (DestructibleLegPartObserver& piece : ObservableLegsPieces) {
    if (!piece.DestructiblePart) continue;
    piece.DestructiblePart->OnDestroyPart.AddListener(
        [this](SpiderDestructible* part) { OnPartDestroyed(part); });
    piece.DestructiblePart->DisablePart();
  }
  if (Movement) {
    railgunListener_ =
        Movement->OnPatch_Change.AddListener([this](LinePatch* p) { OnPatch_Change_railgun(p); });
    spawnListener_ =
        Movement->OnPatch_Change.AddListener([this](LinePatch* p) { OnPatch_Change_Spawn(p); });
  }
  if (RailGunPart) {
    RailGunPart->OnDestroyPart.AddListener(
        [this](SpiderDestructible* part) { OnRailGun_OnDestroyed(part); });
    // The railgun part is enabled while the leg pieces were just disabled, which makes it the one
    // target of the first stage.
    RailGunPart->EnablePart();
  }

  if (Spider) Spider->EnableAlert(false);
  if (Aim && Aim->LaserLine) Aim->LaserLine->gameObject()->SetActive(false);
  if (ForceField) ForceField->gameObject()->SetActive(true);

  if (Spider && Spider->Movement) Spider->Movement->IdleTime = 99999;  // never rests on patrol
  if (Spider) Spider->isBoss = true;
  railgunTimeReady = true;
  StartRoutine(waitUntilStart());
}

void SpiderTankEvents::OnDestroy() {
  unhookPatches();
}

// May be called twice, at the railgun's destruction and at the component's end: an id of -1 means
// not hooked, and resetting both ids turns the second call into a no-op.
void SpiderTankEvents::unhookPatches() {
  if (!Movement) return;
  if (railgunListener_ >= 0) Movement->OnPatch_Change.RemoveListener(railgunListener_);
  if (spawnListener_ >= 0) Movement->OnPatch_Change.RemoveListener(spawnListener_);
  railgunListener_ = spawnListener_ = -1;
}

engine::Routine<> SpiderTankEvents::waitUntilStart() {
  // The briefing's pause, or play already running (missions without a briefing).
  while (!sceneController || !(sceneController->isPaused() || sceneController->isplayingmision())) {
    co_await engine::NextFrame();
    // Start may have found no mission yet, so it is asked for again each frame until there is one.
    if (!sceneController) sceneController = IMission::Current();
  }
  if (Movement) {
    // The patrol state is entered first and then paused, so the tank stands still through a
    // briefing and only has to be resumed when play starts.
    Movement->changeState(State::Patrolling);
    Movement->PauseMovement();
  }
  while (!playing()) co_await engine::NextFrame();
  if (Spider && Spider->Movement) Spider->Movement->ResumeMovement();
  engine::Debug::Log("Ready to shoot the railgun!");
  // The gun is ready at once, so the first shot does not depend on the timer started below.
  railgunTimeReady = true;
  calculateNextShootablePatch();
  StartRoutine(railgunReadyTimer(RailGunResumeTime + RailgunPatchTime));
}

void SpiderTankEvents::calculateNextShootablePatch() {
  engine::Debug::Log("Calculating next shotable patch...");
  LinePath* path = Movement ? Movement->CurrentPath() : nullptr;
  if (!path) {
    // With no path the index becomes -1, which no patch matches, and the next patch entry tries
    // again.
    RailgunPatchIndex = -1;
    return;
  }
  currentPath = path;
  const spider_tank::PathShape shape = spider_tank::ShapeOf(*path);
  const int best =
      spider_tank::NextShootablePatch(*path, Movement->patchData.index, RailGunInBetweenPatches);
  if (best >= 0) {
    if (shape.loop)
      engine::Debug::Log("calculateNextShootablePatch:  shootIdx= " + std::to_string(best));
    // The spawn patch is worked out from the old RailgunPatchIndex as well as the new one, so this
    // must come before the assignment below.
    spawnIndex = spider_tank::SpawnPatchFor(shape, best, RailgunPatchIndex);
    RailgunPatchIndex = best;
  } else {
    if (shape.loop) engine::Debug::Log("calculateNextShootablePatch: shootIdx Menor de CERO");
    // Without a shootable patch spawnIndex keeps its earlier value; only the railgun's index is
    // cleared.
    RailgunPatchIndex = -1;
  }
}

// Handles each patch entry in two steps: first it makes sure the chosen index belongs to the path
// walked now, then it fires if the entered patch is the chosen one.
void SpiderTankEvents::OnPatch_Change_railgun(LinePatch* p) {
  if (!p) {
    engine::Debug::Log("OnPatch_Change_railgun: LinePatch Null");
    return;
  }
  LinePath* path = Movement ? Movement->CurrentPath() : nullptr;
  // Reads the index anew at each call, so the same test serves before and after a recalculation.
  const auto inRange = [this, &path] {
    return path && RailgunPatchIndex >= 0 && RailgunPatchIndex < path->PatchesCount();
  };
  if (path != currentPath.get()) {
    engine::Debug::Log("Patch changed. Recalculating the shootable patch");
    calculateNextShootablePatch();
  } else if (!inRange()) {
    calculateNextShootablePatch();
  }
  // The recalculation may have found nothing and left -1, and GetPatch below needs a valid index.
  if (!inRange()) return;

  // Compares addresses, not contents: the event must pass the very patch object that the path
  // holds.
  const bool isRailgunPatch = p == &path->GetPatch(RailgunPatchIndex);
  engine::Debug::Log(std::string("Is current patch shootable? ") + TrueFalse(p->CanShoot));
  engine::Debug::Log(std::string("Can shoot railgun? ") + TrueFalse(CanShootRailGun()));
  engine::Debug::Log(std::string("p == Movement.CurrentPath.GetPatch (RailgunPatchIndex)? :") +
                     TrueFalse(isRailgunPatch));
  if (!isRailgunPatch || !p->CanShoot || !railgunTimeReady) return;
  if (playing() && Spider) {
    PlayerControl* player = sceneController->myplayercontrol();
    Spider->ShootRailGun(player ? player->tr.get() : nullptr, RailGunResumeTime);
    // The field stays down for the recover time plus the aim's railgun animation time, counted
    // from the moment it drops and not from the shot.
    StartRoutine(WaitAndBlipShield(0, RailGunResumeTime + (Aim ? Aim->RailGunAnimTime : 0)));
  }
  // The next patch is chosen even when play was not running and no shot was made. With the
  // defaults the gun is then ready again after 3 + 3 = 6 seconds.
  calculateNextShootablePatch();
  railgunTimeReady = false;
  StartRoutine(railgunReadyTimer(RailGunResumeTime + RailgunPatchTime));
}

engine::Routine<> SpiderTankEvents::railgunReadyTimer(float time) {
  engine::Debug::Log("railgunReadyTimer start!");
  co_await engine::WaitSeconds(time);
  engine::Debug::Log("railgunReadyTimer end!");
  railgunTimeReady = true;
}

engine::Routine<> SpiderTankEvents::WaitAndBlipShield(float disableDelay, float enableDelay) {
  // Looked up afresh at each use, because the player can change or vanish while the routine is
  // suspended.
  const auto player = [this]() -> PlayerControl* {
    return sceneController ? sceneController->myplayercontrol() : nullptr;
  };
  // This wait has no time limit; the two delays below start counting only once the player is in
  // the line of fire.
  while (!(Aim && player() && player()->tr && Aim->IsInLOF(player()->tr->position())))
    co_await engine::NextFrame();
  co_await engine::WaitSeconds(disableDelay);
  // The damage test is repeated after the second wait, since the railgun can be destroyed in
  // between and a damaged field must not be raised again.
  if (ForceField && !ForceField->IsDamaged()) ForceField->DisableForceField(Vector3(0, 0, 0));
  if (PlayerControl* p = player(); p && p->myspawnplayer) {
    // A side opens only if the player's present spawn point has a neighbour there. Raising the
    // field again does not close it.
    if (p->myspawnplayer->nextSpawnPlayerRight) p->CanMovingToRightSpawn(true);
    if (p->myspawnplayer->nextSpawnPlayerLeft) p->CanMovingToLeftSpawn(true);
  }
  co_await engine::WaitSeconds(enableDelay);
  if (ForceField && !ForceField->IsDamaged()) ForceField->EnableForceField(Vector3(0, 0, 0));
}

void SpiderTankEvents::OnPatch_Change_Spawn(LinePatch* p) {
  if (!p || !Movement || Movement->currentState != State::Patrolling || !playing()) return;
  LinePath* path = Movement->CurrentPath();
  // spawnIndex may have been chosen on another path, so it is checked against the length of the
  // present one.
  if (!path || spawnIndex < 0 || spawnIndex >= path->PatchesCount()) return;
  if (p == &path->GetPatch(spawnIndex) && RailgunSpawner) RailgunSpawner->Spawn();
}

void SpiderTankEvents::OnRailGun_OnDestroyed(SpiderDestructible* /*railgun*/) {
  // Unhooked before the spawner is cleaned, so that no later patch entry can fire the railgun or
  // fill that spawner again.
  unhookPatches();
  if (RailgunSpawner) RailgunSpawner->Clean();
  StartRoutine(RailgunDestroyedAnim());
  if (Spider) Spider->CancelRailGun();
  if (ForceField) ForceField->DestroyForceField();
  StartRoutine(waitSpawmAndEnableAlert(5));
  if (sceneController) {
    sceneController->PlayerDetected();
    sceneController->ForzarSiguienteOleada();
  }
  // From now on the spider's own attacks fire from every (between + 1)th patch.
  if (LinePath* path = Movement ? Movement->CurrentPath() : nullptr)
    spider_tank::RelabelShootable(*path, RailGunInBetweenPatches);
}

engine::Routine<> SpiderTankEvents::waitSpawmAndEnableAlert(float time) {
  co_await engine::WaitSeconds(time);
  // A spider already damaged gets no reinforcements, yet its alert and senses are still switched
  // on below. The handle is kept so that a broken leg can stop the loop.
  if (Spider && !Spider->isDamaged) spawns_ = StartRoutine(periodicSpawns());
  if (Spider) {
    Spider->EnableAlert(true);
    Spider->Sense();
  }
}

// Spawns first and waits afterwards. With the defaults, reinforcements come about 5, 10 and 15
// seconds after the railgun breaks, until the spider is damaged or gone.
engine::Routine<> SpiderTankEvents::periodicSpawns() {
  if (!playing()) co_await engine::NextFrame();
  while (Spider && !Spider->isDamaged) {
    if (FrequencySpawner) FrequencySpawner->Spawn();
    co_await engine::WaitSeconds(SpawnFrequency);
  }
}

// Finds the reporting part by its position in the observed list; a part that is not in the list is
// ignored.
void SpiderTankEvents::OnPartDestroyed(SpiderDestructible* part) {
  size_t i = 0;
  while (i < ObservableLegsPieces.size() && ObservableLegsPieces[i].DestructiblePart.get() != part)
    ++i;
  // A piece whose parent does not pool its children reports again when a child breaks later:
  // each leg counts once.
  if (i == ObservableLegsPieces.size() || counted_[i]) return;
  counted_[i] = true;
  const int leg = ObservableLegsPieces[i].LegIndex;
  std::string legName;
  // The name serves only the log line, so a leg index out of range leaves it empty and the break
  // still counts. The sign is tested before the cast, which would turn -1 into a huge index.
  if (Locomotion && leg >= 0 && static_cast<size_t>(leg) < Locomotion->MotorLegs.size() &&
      Locomotion->MotorLegs[static_cast<size_t>(leg)])
    legName = Locomotion->MotorLegs[static_cast<size_t>(leg)]->gameObject()->name();
  engine::Debug::Log("Part destroyed: " + legName);
  ++numLegsDestroyed;
  StopRoutine(spawns_);  // the periodic spawns do not resume
  if (Spider) Spider->StopAttack();
  // Passes the position in the observed list, not the leg index.
  StartRoutine(OnLegDestroyedAnim(i));
  // The first break gives 1 and only staggers the tank; the second gives 2 and also starts the
  // death routine, which runs alongside the stagger.
  if (numLegsDestroyed > 1) StartRoutine(waitAndDie(2));
}

void SpiderTankEvents::enableLegPieces(bool on) {
  for (DestructibleLegPartObserver& piece : ObservableLegsPieces) {
    if (!piece.DestructiblePart) continue;
    if (on)
      piece.DestructiblePart->EnablePart();
    else
      piece.DestructiblePart->DisablePart();
  }
}

// The exception is matched by address and never dereferenced; null means that every footstep
// emitter is switched.
void SpiderTankEvents::enableFootsteps(bool on, const void* except) {
  for (const engine::Ref<FootStepParticles>& f : LegsFootsteps)
    if (f && (!except || f->leg.get() != except)) f->setEnabled(on);
}

// Spawns a single time, unlike the periodic loop, and then lets the spider sense again.
engine::Routine<> SpiderTankEvents::waitSpawnAndSense(float time) {
  co_await engine::WaitSeconds(time);
  if (FrequencySpawner) FrequencySpawner->Spawn();
  if (Spider) Spider->Sense();
}

// Reinforcements are cleared at once, while the collapse itself waits for the given time.
engine::Routine<> SpiderTankEvents::waitAndDie(float time) {
  if (FrequencySpawner) FrequencySpawner->Clean();
  co_await engine::WaitSeconds(time);
  if (Locomotion) Locomotion->StopAllLegs();
  for (DestructibleLegPartObserver& piece : ObservableLegsPieces) {
    SpiderDestructible* part = piece.DestructiblePart.get();
    if (!part) continue;
    // Swaps colliders: the piece's own goes on and its first child's goes off.
    if (engine::Collider* c = part->AssociatedCollider()) c->setEnabled(true);
    // A piece without child parts has no child collider to switch off.
    if (!part->Children.empty() && part->Children.front())
      if (engine::Collider* c = part->Children.front()->AssociatedCollider()) c->setEnabled(false);
  }
  if (Locomotion)
    for (const engine::Ref<SpiderLegAnimator>& leg : Locomotion->MotorLegs)
      if (leg && leg->NeutralPosition) leg->SolveIK(leg->NeutralPosition->position());
  // The death goes through the spider's normal damage call, with its own damage_global as the
  // amount.
  if (Spider) Spider->ApplyDamage(Spider->damage_global, Vector3(0, 0, 0), Vector3(0, 0, 0));
}

void SpiderTankEvents::describe(engine::TypeBuilder<SpiderTankEvents>& t) {
  // Spawner references, the leg count and the ready flag are left out because Start sets them.
  // RailgunPatchIndex is registered, but its value is replaced when play starts.
  t.field("ObservableLegsPieces", &SpiderTankEvents::ObservableLegsPieces)
      .field("LegsFootsteps", &SpiderTankEvents::LegsFootsteps)
      .field("RailGunPart", &SpiderTankEvents::RailGunPart)
      .field("Locomotion", &SpiderTankEvents::Locomotion)
      .field("Movement", &SpiderTankEvents::Movement)
      .field("Spider", &SpiderTankEvents::Spider)
      .field("SpiderAim", &SpiderTankEvents::Aim)
      .field("ForceField", &SpiderTankEvents::ForceField)
      .field("SpawnFrequency", &SpiderTankEvents::SpawnFrequency)
      .field("RailgunSpawnerName", &SpiderTankEvents::RailgunSpawnerName)
      .field("FrequencySpawnerName", &SpiderTankEvents::FrequencySpawnerName)
      .field("spawnIndex", &SpiderTankEvents::spawnIndex)
      .field("WaitTimeWhenDestroyed", &SpiderTankEvents::WaitTimeWhenDestroyed)
      .field("RailgunPatchIndex", &SpiderTankEvents::RailgunPatchIndex)
      .field("RailGunInBetweenPatches", &SpiderTankEvents::RailGunInBetweenPatches)
      .field("RailgunPatchTime", &SpiderTankEvents::RailgunPatchTime)
      .field("RailGunResumeTime", &SpiderTankEvents::RailGunResumeTime)
      .field("ExplosionLegPrefab", &SpiderTankEvents::ExplosionLegPrefab);
}
ENGINE_TYPE(SpiderTankEvents);
