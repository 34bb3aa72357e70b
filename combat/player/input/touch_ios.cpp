/*
 * Turns the strongest touch pressure into fire, stop and rifle commands. Update first passes a row
 * of gates (pause, option, player, mission, settling, device support), then smooths the pressure
 * into actualForce, feeds the panel and sends the commands. Ordinary shots go to the player's
 * current weapon control, while sniper shots go to the player itself.
 */
#include "combat/player/input/touch_ios.h"

#include <algorithm>

#include "combat/player/input/game_controls_ui.h"
#include "combat/player/player_control.h"
#include "core/centinelas.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/math/mathf.h"
#include "engine/registry/type_builder.h"
#include "missions/runtime/mission.h"

namespace {
// Caps only the decaying value, so a release falls from at most 3.1 however hard the press was; a
// live touch can still lift actualForce above it.
constexpr float kMaxForce = 3.1f;
constexpr float kSettleSeconds = 1;
}  // namespace

void TouchiOS::Start() {
  if (!ControlsUI) ControlsUI = engine::FindObjectOfType<GameControlsUI>();
  Centinelas::setForceTouchActivated(false);
  setEnabled(false);
}

void TouchiOS::ForceTouchCheck() {
  if (!Centinelas::ForceTouchAvailable()) Centinelas::setForceTouchActivated(false);
}

void TouchiOS::LowerRifle(PlayerControl& player) {
  player.Action_Francotirador_No_Zoom();
  isLevantarse = false;
}

void TouchiOS::Update() {
  IMission* controller = IMission::Current();
  if ((controller && controller->isPaused()) || !Centinelas::ForceTouchActivated()) return;
  PlayerControl* player = myplayercontrol.get();
  if (!player) {
    myplayercontrol = engine::FindObjectOfType<PlayerControl>();
    return;
  }
  // Leaving play restarts the settling second, while a pause returns earlier and keeps the time
  // already counted.
  if (!(controller && controller->isplayingmision())) {
    isLevantarse = false;
    isShoot = false;
    firstPlaying = 0;
    return;
  }
  float dt = engine::Time::deltaTime();
  if (firstPlaying < kSettleSeconds) {
    firstPlaying += dt;
    return;
  }
  if (!engine::Input::touchPressureSupported()) return;

  const auto& touches = engine::Input::touches();
  TargetForce = 0;
  for (const engine::Touch& touch : touches) TargetForce = std::max(TargetForce, touch.pressure);
  // With frames of 0.125 s, a held press loses an eighth per frame (2.5 to 2.1875) and a lifted
  // one three eighths (3 to 1.875).
  float k = TargetForce == 0 ? 3.0f : 1.0f;
  actualForce = std::min(kMaxForce, engine::Mathf::Lerp(actualForce, 0, dt * k));
  if (TargetForce > actualForce) actualForce = TargetForce;
  // Zero force skips the command block below, so with a finger still down a reload neither fires
  // nor lowers the rifle.
  if (player->is_reloading) actualForce = TargetForce = 0;

  float limit = player->hasfrancotirador ? FrancolimitePresion3 : limitePresion;
  // The gauge is full half a unit past the firing limit: with a limit of 2.05 it reads 2.05 /
  // 2.55, about 0.80, when firing starts.
  if (GameControlsUI* ui = ControlsUI.get())
    ui->UpdateForceTouchControl(std::min(limit + 0.5f, actualForce) / (limit + 0.5f));

  float now = engine::Time::realtimeSinceStartup();
  IWeaponControl* control = player->WeaponControl();
  if (actualForce > 0) {
    // Needs a real touch, because actualForce can stay above the limit for some frames after the
    // finger has left.
    if (!touches.empty() && !player->hasfrancotirador) {
      if (actualForce >= limitePresion) {
        if (control && control->ShootCommandAvailable() && !enablefortutorial)
          control->SendShootCommand();
      } else if (control) {
        control->SendStopShootCommand();
      }
    }
    if (player->hasfrancotirador) {
      if (actualForce >= FrancolimitePresion1) {
        lasttimePress = now;
        if (player->istercerapersona && !isLevantarse) {
          isLevantarse = true;
          // Starts the shot timer at the raise, so the first shot also waits
          // tiempoparaNextFrancoShoot.
          lastFrancoShoot = now;
          player->Action_Francotirador_Zoom_x2();
        }
      } else if (now - lasttimePress > tiempoparaSalirZoom && isLevantarse &&
                 !player->is_reloading) {
        LowerRifle(*player);
      }
      if (actualForce < FrancolimitePresion3) {
        if (control) control->SendStopShootCommand();
      } else if (now - lastFrancoShoot > tiempoparaNextFrancoShoot) {
        lastFrancoShoot = now;
        player->SendShootCommand();
      }
    }
  }
  // Stands outside the force check so that it also runs at zero force, when the block above can no
  // longer lower the rifle.
  if (touches.empty()) {
    TargetForce = 0;
    if (now - lasttimePress > tiempoparaSalirZoom && isLevantarse) LowerRifle(*player);
    if (control) control->SendStopShootCommand();
  }
}

void TouchiOS::describe(engine::TypeBuilder<TouchiOS>& t) {
  t.field("myplayercontrol", &TouchiOS::myplayercontrol)
      .field("ControlsUI", &TouchiOS::ControlsUI)
      .field("enablefortutorial", &TouchiOS::enablefortutorial)
      .field("tiempoparaSalirZoom", &TouchiOS::tiempoparaSalirZoom)
      .field("limitePresion", &TouchiOS::limitePresion)
      .field("FrancolimitePresion1", &TouchiOS::FrancolimitePresion1)
      .field("FrancolimitePresion2", &TouchiOS::FrancolimitePresion2)
      .field("FrancolimitePresion3", &TouchiOS::FrancolimitePresion3)
      .field("tiempoparaNextFrancoShoot", &TouchiOS::tiempoparaNextFrancoShoot);
}
ENGINE_TYPE(TouchiOS);
