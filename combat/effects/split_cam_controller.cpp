#include "combat/effects/split_cam_controller.h"

#include "engine/core/game_object.h"
#include "engine/registry/type_builder.h"

void SplitCamController::Activar() {
  gameObject()->SetActive(true);
}
void SplitCamController::Desactivar() {
  gameObject()->SetActive(false);
}
void SplitCamController::UpdateCam(engine::Vector3 position) {
  transform()->setPosition(position);
}
void SplitCamController::UpdateLookCam(engine::Vector3 position) {
  transform()->LookAt(position);
}

void SplitCamController::describe(engine::TypeBuilder<SplitCamController>& t) {
  t.method("Activar", &SplitCamController::Activar)
      .method("Desactivar", &SplitCamController::Desactivar);
}
ENGINE_TYPE(SplitCamController);
