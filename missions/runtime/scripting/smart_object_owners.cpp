/*
 * Turns the arrivals, departures, bursts and destructions of owners into Arrive, Leave and Use
 * calls on the smart objects of a place. No record of who holds what is kept here: a departure
 * finds its objects by comparing each one's Owner() with the departing owner. Cover points and
 * enemy covers share the same two list walks, and an enemy cover handles its associated object
 * before the list.
 */
#include "missions/runtime/scripting/smart_object_owners.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/log/debug.h"

namespace {

std::string NameOf(const engine::GameObject* o) {
  return o ? "'" + o->name() + "'" : std::string("(none)");
}

// The entry, or null with an error line when the level left it empty.
SmartObject* Entry(const SmartObjectOwners::List& list, size_t i, const char* step,
                   const engine::GameObject* holder, const engine::GameObject* owner) {
  SmartObject* so = list[i].get();
  if (!so) {
    std::string line = "smart objects of " + NameOf(holder) + ": entry " + std::to_string(i) +
                       " is empty, skipped at the " + step;
    if (owner) line += " of " + NameOf(owner);
    engine::Debug::LogError(line);
  }
  return so;
}

void ArriveAll(const SmartObjectOwners::List& list, OwnerType kind, engine::GameObject* owner,
               const engine::GameObject* holder) {
  // The availability of each entry is read only when its turn comes.
  for (size_t i = 0; i < list.size(); ++i) {
    SmartObject* so = Entry(list, i, "arrival", holder, owner);
    // If entry 0's Arrive makes entry 1 unavailable, entry 1 is passed over in this same walk;
    // with the two swapped, both would arrive.
    if (so && so->OwnerT() == kind && so->IsAvailable()) so->Arrive(owner);
  }
}

void LeaveHeld(const SmartObjectOwners::List& list, engine::GameObject* owner,
               const engine::GameObject* holder) {
  // Objects held by nobody return null from Owner(), so a null owner would match every one of them
  // below.
  if (!owner) return;
  for (size_t i = 0; i < list.size(); ++i) {
    SmartObject* so = Entry(list, i, "departure", holder, owner);
    // Availability is not asked: an object switched off while held must still be released.
    if (so && so->Owner() == owner) so->Leave();
  }
}

}  // namespace

void SmartObjectOwners::ArriveAtCoverPoint(const List& smartObjects, OwnerType kind,
                                           engine::GameObject* owner,
                                           const engine::GameObject* holder) {
  ArriveAll(smartObjects, kind, owner, holder);
}

void SmartObjectOwners::LeaveCoverPoint(const List& smartObjects, engine::GameObject* owner,
                                        const engine::GameObject* holder) {
  LeaveHeld(smartObjects, owner, holder);
}

void SmartObjectOwners::ArriveAtEnemyCover(SmartObject* associated, const List& smartObjects,
                                           engine::GameObject* soldier,
                                           const engine::GameObject* cover) {
  if (associated && associated->IsAvailable() && associated->OwnerT() == OwnerType::ENEMY)
    associated->Arrive(soldier);
  ArriveAll(smartObjects, OwnerType::ENEMY, soldier, cover);
}

void SmartObjectOwners::LeaveEnemyCover(SmartObject* associated, const List& smartObjects,
                                        engine::GameObject* soldier, bool soldierAlive,
                                        const engine::GameObject* cover) {
  if (!soldierAlive || !soldier) return;
  // The null test on the soldier above matters here too, since an unheld object's null owner would
  // equal a null soldier.
  if (associated && associated->Owner() == soldier) associated->Leave();
  LeaveHeld(smartObjects, soldier, cover);
}

bool SmartObjectOwners::UseSoldierSmartObject(SmartObject* smartObject, bool mansTurret) {
  if (mansTurret || !smartObject || smartObject->SOType() != SmartObjectType::WEAPON) return false;
  smartObject->Use();
  return true;
}

void SmartObjectOwners::LeaveTurretStation(SmartObject* station, bool manned) {
  // No particular owner is compared; being held by anyone is enough.
  if (!manned && station && station->Owner()) station->Leave();
}

void SmartObjectOwners::UseSwitchSmartObjects(const List& useSOs,
                                              const engine::GameObject* holder) {
  for (size_t i = 0; i < useSOs.size(); ++i) {
    // With no owner to name, an error line for an empty entry ends at the step.
    SmartObject* so = Entry(useSOs, i, "destruction", holder, nullptr);
    if (so && so->IsAvailable()) so->Use();
  }
}
