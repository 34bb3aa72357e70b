#pragma once
// What drives a weapon: the combat buttons and the player's per-frame step talk to the current
// weapon control, which is the player's soldier itself or, while the player mans one, a turret
// station. The operations are listed in the order the controls rely on.

struct WeaponShootResult;

class IWeaponControl {
 public:
  virtual ~IWeaponControl() = default;

  // Per-frame step of the control, before a shot is tried.
  virtual void UpdateWeaponControl() = 0;
  // Fires one shot now.
  virtual WeaponShootResult ActionShoot() = 0;
  // Starts a reload.
  virtual void ActionReload() = 0;
  // The secondary action (for the player: raise or lower the weapon).
  virtual void ActionSecondary() = 0;
  // Forgets a pending shot; called when the control becomes the current one.
  virtual void ClearState() = 0;
  // The fire button may send fire requests.
  virtual bool ShootCommandAvailable() = 0;
  virtual void EnableShootCommand(bool enabled) = 0;
  virtual void EnableAlternateCommand(bool enabled) = 0;
  // Fire request: the button is pressed or held.
  virtual void SendShootCommand() = 0;
  // The fire button is released.
  virtual void SendStopShootCommand() = 0;
  virtual void SendAlternateCommand() = 0;
  // The weapon may fire in this frame.
  virtual bool CanShoot() = 0;
  // A shot is pending.
  virtual bool IsReadyToShoot() = 0;
  // The clip must be reloaded.
  virtual bool NeedReloading() = 0;
  // The secondary action is offered.
  virtual bool SecondaryActionAvailable() = 0;
};
