#pragma once
// The death camera of an enemy cover: a camera that looks at the cover's death spot, shown in an
// inset panel when the cover's soldier dies there (the cover asks for it once, by the name
// "ActivateDeathCam"). With a `Split` panel it lends the panel its camera for one slide-in and
// the slide-out that follows at once; the panel gets its own camera and slide time back as the
// slide-out starts, so the slide-out runs with the panel's time and hides the panel's camera,
// and the death camera's object stays active. Without a panel it hands its camera to a HUD panel
// animator (`SplitCanvas`), which shows both. The camera's object is hidden when this is made.

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine
class CanvasCAnimator;
class SplitCamController;

class DeathCam : public engine::Behaviour {
 public:
  // --- level ---
  engine::Ref<engine::Camera> DeathCamera;
  engine::Ref<SplitCamController> Split;     // the panel to borrow; none: SplitCanvas
  float TimeAnimation = 0.5f;                // slide time while the panel shows this camera
  engine::Ref<CanvasCAnimator> SplitCanvas;  // the panel animator used without a Split panel

  // --- state: the panel's own camera object and slide time during a loan ---
  engine::Ref<engine::GameObject> previousObjLinked;
  float previousTimeAnimation = 0;

  void Awake() override;
  void ActivateDeathCam();
  // Whether a loan's slide-in is still running.
  bool isLending() const { return !lend_.done(); }

  static void describe(engine::TypeBuilder<DeathCam>& t);

 private:
  engine::Routine<> Lend(engine::Ref<SplitCamController> panel);
  engine::RoutineHandle lend_;
};
