/*
 * Routes a press on a combat button to the player, its weapon control, the pause menu, the mission
 * controller or the zoom. OnPointerDown finds the player, applies the mission gate and lets Press
 * run one role; pause, skip intro and zoom are tested separately after that, so they can act in
 * the same press. isDown lasts from an accepted press to its release, and holdpressShoot marks
 * that the weapon took the shot. Update repeats the shot while both are set, and OnPointerUp
 * clears them.
 */
#include "combat/player/input/detect_touch.h"

#include "combat/player/player_control.h"
#include "engine/core/game_object.h"
#include "engine/log/debug.h"
#include "engine/registry/type_builder.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "missions/runtime/mission.h"
#include "ui/pause_menu.h"

void DetectTouch::Start() {
  if (ResetGame) pauseMenu = engine::FindObjectOfType<PauseMenu>();
  // Matches the initial indexZoom of 0, whose label in StepZoom is also x4.
  if (engine::Text* label = textoZoom.get()) label->text = "x4";
}

PlayerControl* DetectTouch::FindPlayer() {
  // The player found is kept in the field, so the search runs again only while the reference is
  // empty.
  if (!myplayer) myplayer = engine::FindObjectOfType<PlayerControl>();
  return myplayer.get();
}

void DetectTouch::OnPointerDown(engine::PointerEventData&) {
  PlayerControl* player = FindPlayer();
  if (!player) return;
  IMission* controller = player->myscenecontroller.get();
  // A missing controller blocks an ordinary button just as a mission that is not playing does. A
  // FastIntro button passes without one, which is why the controller is tested again before
  // playfastintro.
  if (!FastIntro && !(controller && controller->isplayingmision())) return;
  // Stops a second press before the release from running the role again. The zoom step below is
  // outside this guard and advances on each press that gets here.
  if (!isDown && !FastIntro) {
    isDown = true;
    Press(*player);
  }
  if (ResetGame) {
    if (PauseMenu* menu = pauseMenu.get()) menu->PauseGame();
  }
  if (FastIntro && !player->IsFinishPlayingIntro() && controller) controller->playfastintro();
  if (ischangeZoom) StepZoom(*player);
}

// The first role whose flag is set acts. A fire press whose command is not offered goes on down
// the list; in the other rows an unmet condition stops there.
void DetectTouch::Press(PlayerControl& player) {
  IWeaponControl* control = player.WeaponControl();
  if (Shoot && control && control->ShootCommandAvailable()) {
    control->SendShootCommand();
    // Set only once the command was sent; a refused press leaves it false, so holding the button
    // then does not start the repeat in Update.
    holdpressShoot = true;
  } else if (AlternateDownUp) {
    if (control && control->SecondaryActionAvailable()) control->ActionSecondary();
  } else if (isReload) {
    if (!player.isMovingBetweenSpawns) player.ActionReload();
  } else if (moveForward) {
    player.nextSpawnForward();
  } else if (moveBack) {
    player.nextSpawnBack();
  } else if (moveLeft) {
    engine::Debug::Log("press Left");
    player.nextSpawnLeft();
  } else if (moveRight) {
    player.nextSpawnRight();
  } else if (quickAction) {
    player.Press_QuickAction();
  }
}

void DetectTouch::StepZoom(PlayerControl& player) {
  // From index 0, three presses give x6 with 0.5, x2 with 2, then x4 with 1, which closes the
  // cycle. The last branch also brings back any other index to 0 and keeps this default label.
  const char* label = "x4";
  if (indexZoom == 0) {
    indexZoom = 1;
    player.ZoomToggleMultiplier = 0.5f;
    label = "x6";
  } else if (indexZoom == 1) {
    indexZoom = -1;
    player.ZoomToggleMultiplier = 2;
    label = "x2";
  } else {
    indexZoom = 0;
    player.ZoomToggleMultiplier = 1;
  }
  if (engine::Text* text = textoZoom.get()) text->text = label;
}

void DetectTouch::OnPointerUp(engine::PointerEventData&) {
  PlayerControl* player = FindPlayer();
  if (!player || !isDown) return;
  isDown = false;
  if (Shoot) {
    if (IWeaponControl* control = player->WeaponControl()) control->SendStopShootCommand();
    holdpressShoot = false;
  }
}

// The repeat goes to the player's own request, not to the weapon control.
void DetectTouch::Update() {
  if (!isDown || !holdpressShoot || !Shoot) return;
  // No search is needed here: holdpressShoot can be set only after OnPointerDown has filled
  // myplayer.
  if (PlayerControl* player = myplayer.get()) player->SendShootCommand();
}

void DetectTouch::describe(engine::TypeBuilder<DetectTouch>& t) {
  t.field("myplayer", &DetectTouch::myplayer)
      .field("AlternateDownUp", &DetectTouch::AlternateDownUp)
      .field("Shoot", &DetectTouch::Shoot)
      .field("isReload", &DetectTouch::isReload)
      .field("moveForward", &DetectTouch::moveForward)
      .field("moveBack", &DetectTouch::moveBack)
      .field("moveLeft", &DetectTouch::moveLeft)
      .field("moveRight", &DetectTouch::moveRight)
      .field("ischangeZoom", &DetectTouch::ischangeZoom)
      .field("sliderzoom", &DetectTouch::sliderzoom)
      .field("textoZoom", &DetectTouch::textoZoom)
      .field("quickAction", &DetectTouch::quickAction)
      .field("ResetGame", &DetectTouch::ResetGame)
      .field("FastIntro", &DetectTouch::FastIntro);
}
ENGINE_TYPE(DetectTouch);
