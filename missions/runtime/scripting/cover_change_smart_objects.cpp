/*
 * Carries out cover changes, and the locks that permit them, for the player, the support ally and
 * a tournament boss. The delayed kinds share a path: an arrival or departure starts a routine,
 * which waits, looks its target up again and acts on the state it finds then. Targets are held as
 * refs or read from the scene controller after the wait, so one that has gone in the meantime ends
 * the routine quietly. Forced changes of the player pass through one guarded call, and a boss's
 * new routes are queued before it is told to move.
 */
#include "missions/runtime/scripting/cover_change_smart_objects.h"

#include "combat/enemies/enemy_controller.h"
#include "combat/player/allies/support_player_tournament.h"

#include "combat/player/player_control.h"
#include "combat/player/spawn_player_values.h"
#include "combat/special_enemies/boss_enemy_tournament.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/math/random.h"
#include "engine/registry/type_builder.h"
#include "missions/runtime/scene_controller.h"
#include "missions/runtime/scripting/tour_path.h"

namespace {
// Null for a missing owner as well as for one without a PlayerControl; callers store the result as
// it is and test it when they act.
PlayerControl* PlayerOf(engine::GameObject* owner) {
  return owner ? owner->GetComponent<PlayerControl>() : nullptr;
}

// Sets the lock of every side the player's current cover links.
void SetLinkedLocks(PlayerControl& p, bool open) {
  // The cover is read at the moment of the call, so after a delay the locks follow the cover held
  // then, not the one arrived at. Sides without a link keep the lock they had.
  SpawnPlayerValues* cover = p.myspawnplayer.get();
  if (!cover) return;
  if (cover->nextSpawnPlayerRight) p.CanMovingToRightSpawn(open);
  if (cover->nextSpawnPlayerLeft) p.CanMovingToLeftSpawn(open);
  if (cover->nextSpawnPlayerFwd) p.CanMovingToFwdSpawn(open);
  if (cover->nextSpawnPlayerBack) p.CanMovingToBackSpawn(open);
}

// Every forced cover change of the player goes through the next-wave call; nothing once the
// mission is decided.
void ForceNextWave() {
  SceneController* c = SceneController::_instance;
  // Tested here rather than where a wait starts, so a wait that outlives the decision of the
  // mission still ends without forcing a wave.
  if (!c || c->isfinalmision) return;
  c->ForzarSiguienteOleada();
}
}  // namespace

// --- DisableCoverChange ---

void DisableCoverChange::Arrive(engine::GameObject* newOwner) {
  owner = newOwner;
  player_ = PlayerOf(newOwner);
  // Restarts the delay instead of stacking a second one: with a delay of 1, arrivals at 0 and 0.6
  // s give a single close at 1.6 s.
  StopRoutine(wait_);
  wait_ = StartRoutine(&DisableCoverChange::CloseAfterDelay);
}

engine::Routine<> DisableCoverChange::CloseAfterDelay() {
  co_await engine::WaitSeconds(delay);
  // The ref is resolved only after the wait, because the player may have been destroyed while it
  // ran.
  if (PlayerControl* p = player_.get()) SetLinkedLocks(*p, false);
}

void DisableCoverChange::Leave() {
  owner = nullptr;
  StopRoutine(wait_);
}

void DisableCoverChange::describe(engine::TypeBuilder<DisableCoverChange>& t) {
  t.base<SmartObject>().field("delay", &DisableCoverChange::delay);
}
ENGINE_TYPE(DisableCoverChange);

// --- EnableCoverChange ---

void EnableCoverChange::Arrive(engine::GameObject* newOwner) {
  owner = newOwner;
  player_ = PlayerOf(newOwner);
  StopRoutine(wait_);
  wait_ = StartRoutine(&EnableCoverChange::OpenAfterDelay);
}

engine::Routine<> EnableCoverChange::OpenAfterDelay() {
  co_await engine::WaitSeconds(delay);
  PlayerControl* p = player_.get();
  if (!p) co_return;
  SetLinkedLocks(*p, true);
  // Must follow the lock calls: opening a side brings up the change-cover hint, and clearing it
  // first would leave it showing.
  p->showChangeCoverMessage = false;
}

void EnableCoverChange::Leave() {
  owner = nullptr;
  // Stopped before the locks are closed, so a pending open cannot undo the closing afterwards.
  StopRoutine(wait_);
  PlayerControl* p = player_.get();
  if (!DisableWhenLeaving || !p) return;
  // Closes all four sides without asking the cover for its links, so the result does not depend on
  // which cover the player holds by now.
  p->CanMovingToRightSpawn(false);
  p->CanMovingToLeftSpawn(false);
  p->CanMovingToFwdSpawn(false);
  p->CanMovingToBackSpawn(false);
}

void EnableCoverChange::describe(engine::TypeBuilder<EnableCoverChange>& t) {
  t.base<SmartObject>()
      .field("delay", &EnableCoverChange::delay)
      .field("DisableWhenLeaving", &EnableCoverChange::DisableWhenLeaving);
}
ENGINE_TYPE(EnableCoverChange);

// --- EnableCoverChangeFromSupport ---

void EnableCoverChangeFromSupport::Arrive(engine::GameObject* newOwner) {
  owner = newOwner;
  SceneController* c = SceneController::_instance;
  // The player comes from the scene controller because the arriving owner is the ally, not the
  // player whose locks are opened.
  PlayerControl* p = c ? c->myplayercontrol.get() : nullptr;
  SpawnPlayerValues* cover = p ? p->myspawnplayer.get() : nullptr;
  if (!cover) return;
  if (cover->nextSpawnPlayerRight) p->CanMovingToRightSpawn(true);
  if (cover->nextSpawnPlayerLeft) p->CanMovingToLeftSpawn(true);
}

void EnableCoverChangeFromSupport::describe(engine::TypeBuilder<EnableCoverChangeFromSupport>& t) {
  t.base<SmartObject>();
}
ENGINE_TYPE(EnableCoverChangeFromSupport);

// --- the forcing rule ---

void ForcingSmartObject::Use() {
  SceneController* c = SceneController::_instance;
  // With ValidWave 3, wave indices 0 to 2 act and 3 onwards do nothing. The index is checked only
  // here, so a wait already started goes on even if the wave moves past the limit.
  if (!c || c->id_oleada_actual >= ValidWave) return;
  // A positive delay takes precedence over the kill count: with delay 1, WaitForKills set and
  // Kills 5, the wave is forced after one second whatever the kills. The delay must be 0 for kills
  // to count.
  if (delay > 0)
    StartRoutine(&ForcingSmartObject::ForceAfterDelay);
  else if (WaitForKills)
    StartRoutine(&ForcingSmartObject::ForceOnKills);
  else
    ForceNextWave();
}

engine::Routine<> ForcingSmartObject::ForceAfterDelay() {
  co_await engine::WaitSeconds(delay);
  ForceNextWave();
}

engine::Routine<> ForcingSmartObject::ForceOnKills() {
  for (;;) {
    // Read afresh on each pass, so the polling ends when the scene controller goes away.
    SceneController* c = SceneController::_instance;
    if (!c) co_return;
    // Tested before the first wait, so a count already reached, or Kills 0, forces the wave
    // without delay. A count reached just after a poll is noticed up to kKillsPoll later.
    if (c->EnemiesDiedCounter_enOleadaActual >= Kills) break;
    co_await engine::WaitSeconds(kKillsPoll);
  }
  ForceNextWave();
}

void ForcingSmartObject::describe(engine::TypeBuilder<ForcingSmartObject>& t) {
  using T = ForcingSmartObject;
  t.base<SmartObject>()
      .field("delay", &T::delay)
      .field("ValidWave", &T::ValidWave)
      .field("WaitForKills", &T::WaitForKills)
      .field("Kills", &T::Kills);
}
ENGINE_TYPE(ForcingSmartObject);

void ForceChangeCover::Arrive(engine::GameObject* newOwner) {
  owner = newOwner;
  Use();
}

void ForceChangeCover::describe(engine::TypeBuilder<ForceChangeCover>& t) {
  // The forcing fields are registered through the base, so a derived kind lists only what it adds.
  t.base<ForcingSmartObject>();
}
ENGINE_TYPE(ForceChangeCover);

void ForceChangeCoverFromSupport::Arrive(engine::GameObject* newOwner) {
  owner = newOwner;
  if (!UseOnLeave) Use();
}

void ForceChangeCoverFromSupport::Leave() {
  if (UseOnLeave) Use();
  owner = nullptr;
}

void ForceChangeCoverFromSupport::describe(engine::TypeBuilder<ForceChangeCoverFromSupport>& t) {
  t.base<ForcingSmartObject>().field("UseOnLeave", &ForceChangeCoverFromSupport::UseOnLeave);
}
ENGINE_TYPE(ForceChangeCoverFromSupport);

// --- ForceCoverChangeSupport ---

void ForceCoverChangeSupport::Arrive(engine::GameObject* newOwner) {
  owner = newOwner;
  if (!UseOnLeave) StartRoutine(&ForceCoverChangeSupport::MoveAllyAfterDelay);
}

void ForceCoverChangeSupport::Use() {
  // With UseOnLeave set, an explicit use does nothing either; only the departure sends the ally
  // on.
  if (!UseOnLeave) StartRoutine(&ForceCoverChangeSupport::MoveAllyAfterDelay);
}

void ForceCoverChangeSupport::Leave() {
  owner = nullptr;
  if (UseOnLeave) StartRoutine(&ForceCoverChangeSupport::MoveAllyAfterDelay);
}

engine::Routine<> ForceCoverChangeSupport::MoveAllyAfterDelay() {
  co_await engine::WaitSeconds(delay);
  SceneController* c = SceneController::_instance;
  if (!c) co_return;
  // The ally is reached through its object handle: its ChangeCover runs by name.
  auto* ally =
      dynamic_cast<engine::Component*>(engine::ObjectTable::Resolve(c->myPlayerApoyo.handle()));
  // Null when the handle resolves to nothing or to an object that is not a component, since
  // dynamic_cast passes a null pointer through.
  if (ally) ally->SendMessage("ChangeCover");
}

void ForceCoverChangeSupport::describe(engine::TypeBuilder<ForceCoverChangeSupport>& t) {
  t.base<SmartObject>()
      .field("delay", &ForceCoverChangeSupport::delay)
      .field("UseOnLeave", &ForceCoverChangeSupport::UseOnLeave);
}
ENGINE_TYPE(ForceCoverChangeSupport);

void AddPlayerSupportCoverChange::Arrive(engine::GameObject* who) {
  auto* schedule = who ? who->GetComponent<SupportPlayerTournament>() : nullptr;
  if (!schedule) return;
  owner = who;
  SupportPlayerTournament::tourpathtr entry;
  entry.wave = wave;
  entry.turn = turn;
  entry.shoot = true;
  entry.shootOnAlarm = false;
  // Each arrival adds another entry, and leaving does not take it back, so coming twice schedules
  // the same wave and turn twice.
  schedule->AddCoverChange(entry);
}

void AddPlayerSupportCoverChange::Leave() {
  owner = nullptr;
}

void AddPlayerSupportCoverChange::describe(engine::TypeBuilder<AddPlayerSupportCoverChange>& t) {
  t.base<SmartObject>()
      .field("wave", &AddPlayerSupportCoverChange::wave)
      .field("turn", &AddPlayerSupportCoverChange::turn);
}
ENGINE_TYPE(AddPlayerSupportCoverChange);

void ForceBossTournamentChangeCover::Arrive(engine::GameObject*) {
  // The search stops at the first boss and skips empty refs. Without a scene or a boss in its
  // list, the enemy remembered earlier stays in place.
  if (SceneController* c = scene.get()) {
    for (const auto& ref : c->map_enemies) {
      EnemyController* e = ref.get();
      if (e && e->isBoss) {
        enemy = e;
        break;
      }
    }
  }
  EnemyController* e = enemy.get();
  if (!e) return;
  boss = e->gameObject()->GetComponent<BossEnemyTournament>();
  const BossEnemyTournament* b = boss.get();
  // With IdMax 2, a boss at change 1 starts the wait and one at 2 does not.
  if (b && b->Id_last_change() < IdMax)
    StartRoutine(&ForceBossTournamentChangeCover::ChangeAfterDelay);
}

engine::Routine<> ForceBossTournamentChangeCover::ChangeAfterDelay() {
  co_await engine::WaitSeconds(Delay);
  BossEnemyTournament* b = boss.get();
  // The limit is tested again because another change may have happened during the wait; a boss
  // that went from 1 to 2 meanwhile is left alone when IdMax is 2.
  if (!b || b->Id_last_change() >= IdMax) co_return;
  const SceneController* c = scene.get();
  // The alarm is looked at only now, so one raised during the wait cancels the change. Without a
  // scene the check is passed over.
  if (CheckAlarm && c && c->estadoescena == SceneController::EstadosEscena::detectado) co_return;
  b->ChangeCover(ForceChange);
}

void ForceBossTournamentChangeCover::describe(
    engine::TypeBuilder<ForceBossTournamentChangeCover>& t) {
  using F = ForceBossTournamentChangeCover;
  t.base<SmartObject>()
      .field("IdMax", &F::IdMax)
      .field("Delay", &F::Delay)
      .field("CheckAlarm", &F::CheckAlarm)
      .field("scene", &F::scene)
      .field("ForceChange", &F::ForceChange);
}
ENGINE_TYPE(ForceBossTournamentChangeCover);

namespace {
// Copies a level path into the record the boss's queue takes; route fields not set here keep their
// defaults.
BossEnemyTournament::tourpathtr RouteOf(const TourPath& path) {
  BossEnemyTournament::tourpathtr route;
  route.cover = path.cover;
  route.pathtr = path.positions;
  route.Damage = path.Damage;
  route.TeleportToFirstPoint = path.teleport;
  return route;
}
}  // namespace

void AddTourPathSmartObject::Arrive(engine::GameObject* who) {
  // An arrival without the boss component clears the ref, so a later Use does nothing until a boss
  // arrives. Leaving does not clear it.
  _owner = who ? who->GetComponent<BossEnemyTournament>() : nullptr;
  if (_owner) Use();
}

void AddTourPathSmartObject::Use() {
  BossEnemyTournament* b = _owner.get();
  if (!b || alternatives_paths.empty()) return;
  // The pick indexes the list directly, so the upper bound has to be exclusive: three paths give
  // 0, 1 or 2.
  const int pick = engine::Random::Range(0, static_cast<int>(alternatives_paths.size()));
  const TourPath* chosen = alternatives_paths[static_cast<size_t>(pick)].get();
  // An empty slot that gets picked ends the use with nothing queued and no second draw.
  if (!chosen) return;
  b->AddCoverChange(RouteOf(*chosen));
  // Queued after the chosen route so that it follows it. Only this one link is taken; an OutPath
  // of the out path is not followed.
  if (const TourPath* out = chosen->OutPath.get()) b->AddCoverChange(RouteOf(*out));
  // DelayInChange decides whether there is a wait at all: at 0 the boss moves at once, even with
  // RandomizeDelay set and a larger DelayInChangeMax. With 2 and 5 and RandomizeDelay, the wait is
  // drawn between those bounds.
  if (!ChangeImmediatly && DelayInChange > 0) {
    if (DisableShootingWhileWaiting)
      if (EnemyController* soldier = b->myenemy.get()) soldier->DisableShooting();
    const float wait =
        RandomizeDelay ? engine::Random::Range(DelayInChange, DelayInChangeMax) : DelayInChange;
    StartRoutine(&AddTourPathSmartObject::ChangeAfterDelay, wait);
  } else {
    b->ChangeCover(true);
  }
}

engine::Routine<> AddTourPathSmartObject::ChangeAfterDelay(float wait) {
  co_await engine::WaitSeconds(wait);
  BossEnemyTournament* b = _owner.get();
  if (!b) co_return;
  if (EnemyController* soldier = b->myenemy.get()) soldier->EnableShooting();
  b->ChangeCover(true);
}

void AddTourPathSmartObject::describe(engine::TypeBuilder<AddTourPathSmartObject>& t) {
  using A = AddTourPathSmartObject;
  t.base<SmartObject>()
      .field("alternatives_paths", &A::alternatives_paths)
      .field("DelayInChange", &A::DelayInChange)
      .field("DelayInChangeMax", &A::DelayInChangeMax)
      .field("RandomizeDelay", &A::RandomizeDelay)
      .field("ChangeImmediatly", &A::ChangeImmediatly)
      .field("DisableShootingWhileWaiting", &A::DisableShootingWhileWaiting);
}
ENGINE_TYPE(AddTourPathSmartObject);
