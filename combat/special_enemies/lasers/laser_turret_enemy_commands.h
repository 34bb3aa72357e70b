#pragma once
// What every laser turret enemy shares: a first-in first-out queue of commands (0 move, 1 sweep)
// fed by two request loops and drained by one pump, which runs one command at a time in the order
// of the requests; the random turns of the moves, kept from drifting to one side by a counter;
// placement at the first point of the bridge's path; the wait for the mission to start playing.
//
// The enemy is a component beside its CustomEnemy bridge: the bridge owns its health, damage,
// wave and turn and reports its death; the loops end at their next test once the bridge is dead.
// Yaw angles are degrees about the turret root's up axis; a positive angle turns right.

#include <deque>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/vector.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class CustomEnemy;
class PlayerControl;

class LaserEnemyCommands : public engine::Behaviour {
 public:
  static constexpr int kMoveCommand = 0;
  static constexpr int kSweepCommand = 1;
  // The bridge's health at or below which a hit is the killing one.
  static constexpr float kDeathHealth = 0.001f;

  engine::Ref<CustomEnemy> EnemyBridge;  // level: the bridge through which it is an enemy
  int MaxMoveCommandsRequests = 5;       // most moves pending at once
  int MaxSweepCommandsRequests = 2;      // most sweeps pending at once
  int MaxTurnsOnOneSide = 3;             // upper bound of `orientations`; the lower one is -3
  float MoveCommandFrequency = 1;        // seconds between move requests
  engine::Ref<PlayerControl> player;     // taken at activation
  std::deque<int> commands;              // pending commands, taken from the front
  int moveCommandsRequested = 0;         // moves queued and not yet started
  int sweepCommandsRequested = 0;        // sweeps queued and not yet started
  float DelayCommands = 0;               // seconds between the mission's start and the loops
  int orientations = 0;                  // +1 for each left turn of a move, -1 for each right

  // A move request at once and then every MoveCommandFrequency seconds, while fewer than the
  // most are pending; ends when the bridge is dead.
  engine::Routine<> requestMoveCommand();
  // A sweep request after each random pause of the bridge's shooting frequencies, while fewer
  // than the most are pending; ends when the bridge is dead.
  engine::Routine<> requestAttackCommand();
  // Takes the commands one at a time and runs each to its end; ends when the bridge is dead.
  engine::Routine<> updateCommands();
  virtual engine::Routine<> move() = 0;
  virtual engine::Routine<> sweepAttack(engine::Ref<engine::Transform> target) = 0;

  bool BridgeDead() const;
  // The bridge's health is at the killing threshold.
  bool KillingHealth() const;

  static void describe(engine::TypeBuilder<LaserEnemyCommands>& t);

 protected:
  // Starts the pump and the two request loops, in this order.
  void startCommandLoops();
  // The turn of the next move, in degrees, with `orientations` updated: forced right at the
  // upper bound, forced left at -3, else a fair side and a magnitude of 60 to 180 degrees.
  float nextTurnAngle();
  // The pump took a sweep command: whether it runs (false: it is dropped).
  virtual bool sweepAllowed() { return true; }
  // Around each sweep command the pump runs.
  virtual void sweepCommandTaken() {}
  virtual void sweepCommandDone() {}
  // The pump ended because the bridge is dead.
  virtual void commandsEnded() {}
  // The player's object the sweeps aim at.
  engine::Transform* playerObject() const;
};

namespace laser_enemies {

// Places `self` at the first point of the bridge's path: as a child of it with no local offset
// when the point carries a FollowPArent (it then rides the point), else at its world pose once.
// A bridge without a path point leaves it where it stands (a warning names it).
void PlaceAtFirstPoint(engine::Transform* self, const CustomEnemy& bridge);
// The mission controller exists and plays.
bool MissionPlaying();
// The player from the mission controller, or none.
PlayerControl* MissionPlayer();
// The bridge's Damage to the player straight through cover, at its chest, along `direction`.
void DamagePlayer(PlayerControl* player, float damage, const engine::Vector3& direction);
// The explosion goes to `point`, leaves its parent and shows.
void ShowExplosion(engine::GameObject* explosion, const engine::Vector3& point);

// Where a target lies for a turret root: `local` is the direction in the root's frame with no
// height, normalised; `angle` the degrees between it and the root's forward axis; `side` -1 when
// it lies to the left of that axis, +1 otherwise.
struct Bearing {
  engine::Vector3 local;
  float angle = 0;
  int side = 1;
};
Bearing BearingOf(const engine::Transform& root, const engine::Vector3& worldDirection);
// +1 for a counter of 0 and above, -1 below.
inline int SideOf(int orientations) {
  return orientations >= 0 ? 1 : -1;
}

}  // namespace laser_enemies
