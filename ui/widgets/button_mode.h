#pragma once
// buttonMode: the three looks of a menu button. Enabled: interactable, opaque, its marker object
// shown and its enabled animation played. Disabled: still interactable but dimmed to 0.35, the
// marker hidden and the disabled animation played. Hidden: not interactable and transparent,
// the marker left as it is. Missing parts are skipped.

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class CanvasGroup;
class GameObject;
}  // namespace engine
class CanvasAnimation;

class buttonMode : public engine::Behaviour {
 public:
  static constexpr float kDisabledAlpha = 0.35f;

  engine::Ref<engine::CanvasGroup> canvas;
  engine::Ref<engine::GameObject> objactive;
  engine::Ref<CanvasAnimation> animatorIn;
  engine::Ref<CanvasAnimation> animatorInDisble;

  void Activar();
  void Desactivar();
  void Ocultar();

  static void describe(engine::TypeBuilder<buttonMode>& t);
};
