#pragma once
// The order in which owners call the smart objects of the places they reach, for the owners to
// call at their arrivals, departures, bursts and destructions:
// - the player (PLAYER) and the support ally (SUPPORT) at a cover point: on arrival, Arrive on
//   each entry of the cover point's list, first to last, whose OwnerT is their kind and that is
//   available when its turn comes (an earlier condition may switch a later entry within the same
//   arrival); on departure, before the cover point is replaced, Leave on each entry they hold;
// - a soldier at an enemy cover: Arrive on the associated smart object (when set), then on the
//   listed ones, each when available and of kind ENEMY; when the cover is freed while the
//   soldier lives, Leave on those it holds; a dead soldier's cover calls nothing;
// - a soldier's burst of fire: Use on its own WEAPON smart object when it mans no turret;
// - a turret destroyed while unmanned: Leave on its station smart object when that one is held;
// - a destructible switch destroyed: Use on each of its available smart objects, in order.
// Availability gates arrivals and the switch's Use only. The lists are level data: an empty
// entry is skipped with an error naming the list's object and the owner.

#include <vector>

#include "engine/core/ref.h"
#include "missions/runtime/scripting/smart_object.h"

namespace engine {
class GameObject;
}

class SmartObjectOwners {
 public:
  using List = std::vector<engine::Ref<SmartObject>>;

  // `holder` is the object whose list is walked (the cover point), for error lines.
  static void ArriveAtCoverPoint(const List& smartObjects, OwnerType kind,
                                 engine::GameObject* owner, const engine::GameObject* holder);
  static void LeaveCoverPoint(const List& smartObjects, engine::GameObject* owner,
                              const engine::GameObject* holder);

  static void ArriveAtEnemyCover(SmartObject* associated, const List& smartObjects,
                                 engine::GameObject* soldier, const engine::GameObject* cover);
  static void LeaveEnemyCover(SmartObject* associated, const List& smartObjects,
                              engine::GameObject* soldier, bool soldierAlive,
                              const engine::GameObject* cover);

  // True when the burst was handed to the soldier's smart object, which then ends it instead of
  // the soldier's own timing.
  static bool UseSoldierSmartObject(SmartObject* smartObject, bool mansTurret);

  static void LeaveTurretStation(SmartObject* station, bool manned);

  static void UseSwitchSmartObjects(const List& useSOs, const engine::GameObject* holder);
};
