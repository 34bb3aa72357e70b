#include "missions/runtime/scripting/cover_change_smart_objects.h"

#include "combat/player/allies/support_player_tournament.h"

#include "combat/player/player_control.h"
#include "combat/player/spawn_player_values.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/registry/type_builder.h"
#include "missions/runtime/scene_controller.h"

namespace {
PlayerControl* PlayerOf(engine::GameObject* owner) {
  return owner ? owner->GetComponent<PlayerControl>() : nullptr;
}

// Sets the lock of every side the player's current cover links.
void SetLinkedLocks(PlayerControl& p, bool open) {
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
  if (!c || c->isfinalmision) return;
  c->ForzarSiguienteOleada();
}
}  // namespace

// --- DisableCoverChange ---

void DisableCoverChange::Arrive(engine::GameObject* newOwner) {
  owner = newOwner;
  player_ = PlayerOf(newOwner);
  StopRoutine(wait_);
  wait_ = StartRoutine(&DisableCoverChange::CloseAfterDelay);
}

engine::Routine<> DisableCoverChange::CloseAfterDelay() {
  co_await engine::WaitSeconds(delay);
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
  p->showChangeCoverMessage = false;
}

void EnableCoverChange::Leave() {
  owner = nullptr;
  StopRoutine(wait_);
  PlayerControl* p = player_.get();
  if (!DisableWhenLeaving || !p) return;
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
  if (!c || c->id_oleada_actual >= ValidWave) return;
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
    SceneController* c = SceneController::_instance;
    if (!c) co_return;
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
