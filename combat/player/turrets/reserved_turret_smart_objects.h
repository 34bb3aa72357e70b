#pragma once
// Turret smart objects reserved for a turret served by the support ally or by an enemy. They have
// no behaviour: a level that places one gets one error line per object, on its first Arrive, Use
// or Leave, and its owner's protocol goes on as if the object were not there.

#include "missions/runtime/scripting/smart_object.h"

class ReservedTurretSmartObject : public SmartObject {
 public:
  void Arrive(engine::GameObject*) override { NotImplemented(); }
  void Use() override { NotImplemented(); }
  void Leave() override { NotImplemented(); }

  // The error line has been written.
  bool reported() const { return reported_; }

 protected:
  void NotImplemented();

 private:
  bool reported_ = false;
};

class TurretSupportSmartObject : public ReservedTurretSmartObject {
 public:
  void StopUse() override {}
  static void describe(engine::TypeBuilder<TurretSupportSmartObject>& t);
};

class EnemyTurrentSmartObject : public ReservedTurretSmartObject {
 public:
  void StopUse() override { NotImplemented(); }
  static void describe(engine::TypeBuilder<EnemyTurrentSmartObject>& t);
};
