#pragma once
// A HUD panel that slides in from a screen edge and out to an edge, with an optional linked panel
// that slides by the same offset and an optional camera object shown and hidden with it (an inset
// view). The resting positions are taken at the first slide-in. Slides run on game time; the
// eased value is not clamped, and a slide ends once its time reaches the duration, where its last
// frame left the panel. A slide-out deactivates the panel, the linked panel and the camera object.

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

class CanvasCAnimator : public engine::Behaviour {
 public:
  enum class TipoMovement {
    ninguno = 0,
    fromLeftToLeft = 1,
    fromLeftToRight = 2,
    fromRightToLeft = 3,
    fromRightToRight = 4,
    fromDownToDown = 5,
    fromDownToUp = 6,
    fromDownToRight = 7,
    fromDownToLeft = 8,
    fromUpToUp = 9,
    fromUpToDown = 10,
  };
  enum class TipoEase {
    linear = 0,
    easeInBack = 1,
    easeOutBack = 2,
    spring = 3,
    easeOutCubic = 4,
    easeOutBounce = 5,
  };

  // --- screen data ---
  engine::Ref<engine::RectTransform> myrect;  // the panel that slides
  engine::Ref<engine::GameObject> CamaraAsociada;
  engine::Ref<engine::RectTransform> myrect_vinculado;
  TipoMovement _movimiento = TipoMovement::ninguno;
  float countertimeTotal = 0.5f;
  TipoEase _tipoEaseIn = TipoEase::linear;
  TipoEase _tipoEaseOut = TipoEase::linear;

  // --- state ---
  bool firstTimeActive = true;
  bool isActivo = false;
  bool isShowing = false;
  bool isHiding = false;
  float countertime = 0;

  void Activar();     // slide in
  void Desactivar();  // slide out
  void UpdateCam(engine::Vector3 newpos);
  void UpdateLookCam(engine::Vector3 newpos);

  void Update() override;
  void OnDisable() override;
  void OnBecameVisible() override;
  void OnBecameInvisible() override;

  // The ease of the slides: t is not clamped (spring clamps its own input).
  static float Ease(TipoEase type, float t);

  static void describe(engine::TypeBuilder<CanvasCAnimator>& t);

 private:
  engine::Vector3 original_pos, original_pos_vinculado;
  engine::Vector3 start_localpos, target_localpos;
  engine::Vector3 start_localpos_vinculado, target_localpos_vinculado;
};
