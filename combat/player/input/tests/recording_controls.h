#pragma once
// Test doubles for the touch controls: a weapon control that records what it is asked, installed
// as the player's current control, and a player that records its own fire requests and reloads
// (the requests that go to the player rather than to the current control).

#include <vector>

#include "combat/player/player_control.h"
#include "combat/player/weapon/iweapon_control.h"
#include "combat/player/weapon/weapon_shoot_result.h"
#include "engine/core/time.h"

namespace coverline::testing {

class RecordingWeaponControl : public IWeaponControl {
 public:
  bool shootAvailable = true;
  bool secondaryAvailable = true;
  std::vector<int> shootFrames;  // frame of every fire request
  int stops = 0;
  int secondaries = 0;

  void UpdateWeaponControl() override {}
  WeaponShootResult ActionShoot() override { return {}; }
  void ActionReload() override {}
  void ActionSecondary() override { ++secondaries; }
  void ClearState() override {}
  bool ShootCommandAvailable() override { return shootAvailable; }
  void EnableShootCommand(bool) override {}
  void EnableAlternateCommand(bool) override {}
  void SendShootCommand() override { shootFrames.push_back(engine::Time::frameCount()); }
  void SendStopShootCommand() override { ++stops; }
  void SendAlternateCommand() override {}
  bool CanShoot() override { return false; }
  bool IsReadyToShoot() override { return false; }
  bool NeedReloading() override { return false; }
  bool SecondaryActionAvailable() override { return secondaryAvailable; }
};

class RecordingPlayer : public PlayerControl {
 public:
  std::vector<int> ownShotFrames;   // frame of every fire request made to the player itself
  std::vector<float> ownShotTimes;  // and its real time
  int reloads = 0;

  void SendShootCommand() override {
    ownShotFrames.push_back(engine::Time::frameCount());
    ownShotTimes.push_back(engine::Time::realtimeSinceStartup());
  }
  void ActionReload() override { ++reloads; }
};

}  // namespace coverline::testing
