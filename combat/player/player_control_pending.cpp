// Temporary bodies of operations whose files are being written in parallel; each owner deletes
// its lines here when it defines them. This file must be gone before anything lands.

#include "combat/player/player_control.h"
#include "combat/player/weapon/weapon_shoot_result.h"

// weapon control
IWeaponControl* PlayerControl::WeaponControl() const { return const_cast<PlayerControl*>(this); }
void PlayerControl::UpdateWeaponControl() {}
WeaponShootResult PlayerControl::ActionShoot() { return {}; }
void PlayerControl::ActionReload() {}
void PlayerControl::ActionSecondary() {}
void PlayerControl::ClearState() { waitingTofiring = false; }
bool PlayerControl::ShootCommandAvailable() { return shootCommandAvailable; }
void PlayerControl::EnableShootCommand(bool enabled) { shootCommandAvailable = enabled; }
void PlayerControl::EnableAlternateCommand(bool enabled) { alternateCommandAvaible = enabled; }
void PlayerControl::SendShootCommand() {}
void PlayerControl::SendStopShootCommand() {}
void PlayerControl::SendAlternateCommand() {}
bool PlayerControl::CanShoot() { return false; }
bool PlayerControl::IsReadyToShoot() { return waitingTofiring; }
bool PlayerControl::NeedReloading() { return false; }
bool PlayerControl::SecondaryActionAvailable() { return false; }
void PlayerControl::DesactivarScope() {}
void PlayerControl::Action_Francotirador_Zoom_x2() {}
void PlayerControl::Action_Francotirador_Zoom_x4() {}
void PlayerControl::Action_Francotirador_No_Zoom() {}
