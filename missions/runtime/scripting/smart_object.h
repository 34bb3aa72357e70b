#pragma once
// Smart objects: level scripting components placed on player cover points, enemy covers, soldiers,
// turret stations, destructible switches and other scene objects. An owner (the player, the
// support ally or a soldier) arrives at the place that holds one, works it, and leaves it; each
// concrete kind says what happens then. The order in which owners make these calls lives in
// smart_object_owners.h.
//
// `ownerType` is compared for equality: a smart object is taken only by the one owner kind it
// names, so a combined value such as PLAYER | ENEMY is taken by nobody. `StopUse` is declared by
// every kind and called by no owner.
//
// A condition (SmartObjectCondition) switches the availability of other smart objects when it is
// evaluated. Its lists are level data; an empty entry is skipped with an error naming the
// condition's object.

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class GameObject;
}

enum class SmartObjectType : int { WEAPON = 0, OTHER = 1 };

enum class OwnerType : int { PLAYER = 1, ENEMY = 2, SUPPORT = 4 };

class ISmartObject {
 public:
  virtual ~ISmartObject() = default;
  virtual SmartObjectType SOType() const = 0;
  virtual OwnerType OwnerT() const = 0;
  virtual engine::GameObject* Owner() const = 0;
  virtual bool IsAvailable() const = 0;
  virtual void setIsAvailable(bool value) = 0;
  virtual void Arrive(engine::GameObject* owner) = 0;
  virtual void Use() = 0;
  virtual void Leave() = 0;
};

class SmartObject : public engine::Behaviour, public ISmartObject {
 public:
  SmartObjectType type = SmartObjectType::WEAPON;  // level
  OwnerType ownerType = OwnerType{};               // level

  SmartObjectType SOType() const override { return type; }
  OwnerType OwnerT() const override { return ownerType; }
  // The owner that holds it; null for kinds that record no owner, and once it has left.
  engine::GameObject* Owner() const override;
  bool IsAvailable() const override { return isAvailable; }
  // Only sets the flag.
  void setIsAvailable(bool value) override { isAvailable = value; }

  void Arrive(engine::GameObject* owner) override = 0;
  void Use() override = 0;
  virtual void StopUse() = 0;
  void Leave() override = 0;

  static void describe(engine::TypeBuilder<SmartObject>& t);

 protected:
  engine::Ref<engine::GameObject> owner;

 private:
  bool isAvailable = true;
};

// A smart object that evaluates a condition and switches others: met, the "OnTrue" lists; not
// met, the "OnFalse" lists. Entries to enable are made available before those to disable are
// made unavailable.
class SmartObjectCondition : public SmartObject {
 public:
  std::vector<engine::Ref<SmartObject>> SOsToEnableOnTrue;    // level
  std::vector<engine::Ref<SmartObject>> SOsToDisableOnTrue;   // level
  std::vector<engine::Ref<SmartObject>> SOsToEnableOnFalse;   // level
  std::vector<engine::Ref<SmartObject>> SOsToDisableOnFalse;  // level

  // Evaluates, switches through OnConditionMet or OnConditionFailed, and returns the result.
  virtual bool CheckCondition() = 0;
  void OnConditionMet();
  void OnConditionFailed();

  static void describe(engine::TypeBuilder<SmartObjectCondition>& t);

 private:
  void SetAvailability(const std::vector<engine::Ref<SmartObject>>& list, const char* listName,
                       bool available);
};
