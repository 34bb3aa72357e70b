/*
 * Borrows an inset panel in two steps: ActivateDeathCam saves the panel's settings and writes its
 * own, then the Lend routine slides the panel in, starts it out again and puts the saved settings
 * back. With no panel set, the HUD animator gets the camera and nothing is restored.
 */
#include "combat/effects/death_cam.h"

#include "combat/effects/split_cam_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/registry/type_builder.h"
#include "engine/render/camera.h"
#include "ui/canvas_c_animator.h"

void DeathCam::Awake() {
  if (engine::Camera* cam = DeathCamera.get()) cam->gameObject()->SetActive(false);
}

void DeathCam::ActivateDeathCam() {
  engine::Camera* cam = DeathCamera.get();
  if (SplitCamController* panel = Split.get()) {
    // Both values must be read before the writes below, since Lend restores the panel from them.
    previousObjLinked = panel->CameraObjLinked;
    previousTimeAnimation = panel->TimeAnimationPosition;
    panel->CameraObjLinked = cam ? cam->gameObject() : nullptr;
    panel->TimeAnimationPosition = TimeAnimation;
    lend_ = StartRoutine(Lend(Split));
    return;
  }
  if (CanvasCAnimator* canvas = SplitCanvas.get()) {
    canvas->CamaraAsociada = cam ? cam->gameObject() : nullptr;
    canvas->Activar();
  }
}

engine::Routine<> DeathCam::Lend(engine::Ref<SplitCamController> panel) {
  if (SplitCamController* p = panel.get()) p->Activar();
  while (panel && panel->isAnimationPosition_In) co_await engine::NextFrame();
  // The panel can be destroyed while it slides, so it is looked up again after the wait; if gone,
  // nothing is left to restore.
  SplitCamController* p = panel.get();
  if (!p) co_return;
  p->Desactivar();
  p->CameraObjLinked = previousObjLinked;
  p->TimeAnimationPosition = previousTimeAnimation;
}

void DeathCam::describe(engine::TypeBuilder<DeathCam>& t) {
  t.field("DeathCamera", &DeathCam::DeathCamera)
      .field("Split", &DeathCam::Split)
      .field("TimeAnimation", &DeathCam::TimeAnimation)
      .field("SplitCanvas", &DeathCam::SplitCanvas)
      .method("ActivateDeathCam", &DeathCam::ActivateDeathCam);
}
ENGINE_TYPE(DeathCam);
