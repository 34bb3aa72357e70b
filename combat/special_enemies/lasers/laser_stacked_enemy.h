#pragma once
// The stacked laser enemy: one enemy made of several laser members (emitters stacked on a tower,
// say), each a laser movement pattern with its own collider, laser, damage stages and explosion,
// behind one bridge whose health is shared out equally among them. In sequence (the default)
// only the active member can be hurt, and when it is destroyed the next one starts DelayCommands
// seconds later; the stack dies with its last member. Otherwise all members fight at once and
// each keeps its own share from hit to hit. Hits on anything but a member that may be hurt are
// given back to the bridge, so shots at the structure around the members do nothing.
//
// The members run their own commands and hurt the player through their own laser hits; the
// stack activates them, routes the damage and keeps the shares.

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/vector.h"

namespace engine {
class Transform;
}
class CustomEnemy;
class LaserMovementBehavior;
class PlayerControl;

class LaserStackedEnemy : public engine::Behaviour {
 public:
  bool InSequence = true;                                  // members fight one after another
  engine::Ref<CustomEnemy> EnemyBridge;                    // level: the bridge of the whole stack
  std::vector<engine::Ref<LaserMovementBehavior>> Lasers;  // level: members, activation order
  engine::Ref<PlayerControl> player;                       // taken at activation
  float DelayCommands = 0;  // after the mission's start, and between a destruction and the next
  int current_index = 0;    // the active member in sequence
  std::vector<float> LasersHealth;  // each member's remaining share
  float laser_health = 0;           // one member's full share

  // Hooks into the bridge; every member is bound to it.
  void Awake() override;

  void OnBeforeActivate();
  void OnActive();
  void OnDamageReceived(engine::Transform* t, float dmg, const engine::Vector3& direction,
                        const engine::Vector3& point);

  engine::Routine<> waitForStartMission();
  engine::Routine<> waitAndActivateNext(float time);

  static void describe(engine::TypeBuilder<LaserStackedEnemy>& t);

 private:
  // The member whose collider's object is `t` and which may be hurt now, or -1.
  int memberHit(const engine::Transform* t) const;
  void startMember(int index);
};
