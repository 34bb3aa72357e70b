#pragma once
// A barrier that warns the approaching player and strikes a player who comes close while firing:
// "DUCK AND COVER!" once within DistanceAviso, then one blow of DamageToApply within
// DistanceMinGolpe while the player fires, through the player's normal damage intake.

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

class SceneController;

class barreraGolpe : public engine::Behaviour {
 public:
  engine::Ref<SceneController> myscenecontroller;  // level
  float DistanceAviso = 25;
  float DistanceMinGolpe = 5;
  float DamageToApply = 100;

  bool HasStruck() const { return activationOnce_; }
  bool HasWarned() const { return avisoOnce_; }

  void Update() override;

  static void describe(engine::TypeBuilder<barreraGolpe>& t);

 private:
  bool activationOnce_ = false;
  bool avisoOnce_ = false;
};
