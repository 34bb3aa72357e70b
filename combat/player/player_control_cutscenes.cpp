// The mission start and the plain cutscenes of the player.

#include "combat/player/player_control.h"
#include "core/centinelas.h"
#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "missions/runtime/mission_temp_data.h"
#include "platform/ik/ik_solver.h"
#include "ui/in_game_hud.h"

// Puts the player's flags and speeds in their starting state for a mission, then brackets plain
// cutscenes: StartCutscene raises franjas_activas and makes the HUD controls transparent, and
// EndCutscene, queued through waitAndInvoke, undoes both. A missing animator, solver or HUD skips
// only its own step.
void PlayerControl::StartMission() {
  isPlayingIntro = false;
  if (!forceNotShowingCanvasPlayer) isShowingCanvasPlayer = true;
  IntroTimeSpeed = 1;
  SlowMotionSpeed = 1;
  // The solver is switched on only when the animator already holds an aim pose; otherwise its
  // state is left alone.
  if (engine::Animator* a = anim.get())
    if (a->GetBool("IsAim") || a->GetBool("IsAimTop"))
      if (AimIK* aim = aimIK.get()) aim->SetSolverEnabled(true);
  if (Centinelas::MODE_DIOS)
    if (InGameHUD* hud = Hud.get(); hud && hud->GodModeObj) hud->GodModeObj->SetActive(true);
  MissionTempData::PlayerHealth = actual_life;
}

void PlayerControl::StartCutscene(float time) {
  franjas_activas = true;
  if (InGameHUD* hud = Hud.get(); hud && hud->ControlsUICanvasGroup)
    hud->ControlsUICanvasGroup->alpha = 0;
  StartRoutine(&PlayerControl::waitAndInvoke, time,
               PlayerCallback::Of<&PlayerControl::EndCutscene>(this));
}

void PlayerControl::EndCutscene() {
  franjas_activas = false;
  if (InGameHUD* hud = Hud.get(); hud && hud->ControlsUICanvasGroup)
    hud->ControlsUICanvasGroup->alpha = 1;
}
