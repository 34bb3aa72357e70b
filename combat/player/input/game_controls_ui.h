#pragma once
// The combat controls panel of a mission, as the mission controller strips it while the HUD is
// hidden: the aim and fire button images and the perks panel.

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

class GameControlsUI : public engine::Behaviour {
 public:
  engine::Ref<engine::Image> btn_apuntar_image;
  engine::Ref<engine::Image> btn_disparar_image;
  engine::Ref<engine::GameObject> panelperks;

  static void describe(engine::TypeBuilder<GameControlsUI>& t);
};
