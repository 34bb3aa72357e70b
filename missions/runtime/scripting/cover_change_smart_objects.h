#pragma once
// Smart objects that script a mission's cover changes. Placed on player cover points (and on the
// support ally's covers), they open and close the player's side-move locks, force the next wave
// (and with it the player's run to its Front cover) or send the ally on to its next cover.
//
// Waits run on the object's own component in scaled game time. Only DisableCoverChange and
// EnableCoverChange drop their wait when the owner leaves; the forcing kinds keep a started wait
// running, and a second arrival starts a second wait beside the first. A forced change whose wait
// ends once the mission is decided does nothing.

#include <vector>

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "missions/runtime/scripting/smart_object.h"

class BossEnemyTournament;
class EnemyController;
class PlayerControl;
class SceneController;
class TourPath;

// Closes, `delay` seconds after the player arrives, the side moves its cover then links.
class DisableCoverChange : public SmartObject {
 public:
  float delay = 1;

  void Arrive(engine::GameObject* owner) override;
  void Use() override {}
  void StopUse() override {}
  // A close still pending is dropped; locks already closed stay closed.
  void Leave() override;

  static void describe(engine::TypeBuilder<DisableCoverChange>& t);

 private:
  engine::Routine<> CloseAfterDelay();
  engine::Ref<PlayerControl> player_;
  engine::RoutineHandle wait_;
};

// Opens, `delay` seconds after the player arrives, the side moves its cover then links, without
// the change-cover hint; with DisableWhenLeaving all four locks close when the player leaves.
class EnableCoverChange : public SmartObject {
 public:
  float delay = 1;
  bool DisableWhenLeaving = true;

  void Arrive(engine::GameObject* owner) override;
  void Use() override {}
  void StopUse() override {}
  void Leave() override;

  static void describe(engine::TypeBuilder<EnableCoverChange>& t);

 private:
  engine::Routine<> OpenAfterDelay();
  engine::Ref<PlayerControl> player_;
  engine::RoutineHandle wait_;
};

// The ally's arrival opens the player's Right and Left moves that its cover links, at once and
// with the change-cover hint.
class EnableCoverChangeFromSupport : public SmartObject {
 public:
  void Arrive(engine::GameObject* owner) override;
  void Use() override {}
  void StopUse() override {}
  void Leave() override { owner = nullptr; }

  static void describe(engine::TypeBuilder<EnableCoverChangeFromSupport>& t);
};

// The forcing rule shared by the two forcing kinds: only while the current wave index is below
// ValidWave (so the default 0 never acts); after `delay` seconds, else once the wave's kills
// reach Kills (polled every second) when WaitForKills is set, else at once.
class ForcingSmartObject : public SmartObject {
 public:
  static constexpr float kKillsPoll = 1;

  float delay = 1;
  int ValidWave = 0;
  bool WaitForKills = false;
  int Kills = 0;

  void Use() override;
  void StopUse() override {}

  static void describe(engine::TypeBuilder<ForcingSmartObject>& t);

 protected:
  engine::Routine<> ForceAfterDelay();
  engine::Routine<> ForceOnKills();
};

// Forces the next wave, and with it the player's run to its Front cover, on arrival.
class ForceChangeCover : public ForcingSmartObject {
 public:
  void Arrive(engine::GameObject* owner) override;
  void Leave() override { owner = nullptr; }

  static void describe(engine::TypeBuilder<ForceChangeCover>& t);
};

// The same rule with the ally as owner, on arrival or, with UseOnLeave, when it leaves.
class ForceChangeCoverFromSupport : public ForcingSmartObject {
 public:
  bool UseOnLeave = false;

  void Arrive(engine::GameObject* owner) override;
  void Leave() override;

  static void describe(engine::TypeBuilder<ForceChangeCoverFromSupport>& t);
};

// Sends the mission's ally to the Front cover of its cover `delay` seconds after the owner
// arrives (or, with UseOnLeave, leaves).
class ForceCoverChangeSupport : public SmartObject {
 public:
  float delay = 1;
  bool UseOnLeave = false;

  void Arrive(engine::GameObject* owner) override;
  void Use() override;
  void StopUse() override {}
  void Leave() override;

  static void describe(engine::TypeBuilder<ForceCoverChangeSupport>& t);

 private:
  engine::Routine<> MoveAllyAfterDelay();
};

// Adds an entry (its wave and turn, shooting, not on alarm) to the schedule of the tournament
// ally that arrives; an owner without a schedule is not recorded.
class AddPlayerSupportCoverChange : public SmartObject {
 public:
  int wave = 0;
  int turn = 0;

  void Arrive(engine::GameObject* owner) override;
  void Use() override {}
  void StopUse() override {}
  void Leave() override;

  static void describe(engine::TypeBuilder<AddPlayerSupportCoverChange>& t);
};

// Makes the mission's tournament boss change cover, `Delay` seconds after an arrival, while it
// has made fewer changes than `IdMax` (checked at the arrival and again when the wait ends) and,
// with CheckAlarm, only while the scene is not alarmed. The boss is the first boss of the
// mission's soldiers, or the one found on an earlier arrival.
class ForceBossTournamentChangeCover : public SmartObject {
 public:
  int IdMax = 0;
  float Delay = 0;
  bool CheckAlarm = false;
  engine::Ref<SceneController> scene;
  bool ForceChange = true;

  void Arrive(engine::GameObject* owner) override;
  void Use() override {}
  void StopUse() override {}
  void Leave() override {}

  static void describe(engine::TypeBuilder<ForceBossTournamentChangeCover>& t);

 private:
  engine::Routine<> ChangeAfterDelay();
  engine::Ref<EnemyController> enemy;
  engine::Ref<BossEnemyTournament> boss;
};

// Gives the tournament boss that arrives its next route: one of `alternatives_paths` at random
// (and the route queued after it), then moves it at once or after a wait, holding its fire while
// it waits.
class AddTourPathSmartObject : public SmartObject {
 public:
  std::vector<engine::Ref<TourPath>> alternatives_paths;
  float DelayInChange = 0;
  float DelayInChangeMax = 0;
  bool RandomizeDelay = false;
  bool ChangeImmediatly = false;
  bool DisableShootingWhileWaiting = true;

  void Arrive(engine::GameObject* owner) override;
  void Use() override;
  void StopUse() override {}
  void Leave() override {}

  static void describe(engine::TypeBuilder<AddTourPathSmartObject>& t);

 private:
  engine::Routine<> ChangeAfterDelay(float wait);
  engine::Ref<BossEnemyTournament> _owner;
};
