#pragma once
// An inset camera panel of the mission HUD: a second view of the action in a part of the screen.
// The panel's object is shown together with its linked camera object and slides in from an
// offset of its rest position; the slide-out moves it back to that offset and then hides the
// panel and its camera. Slides run on game time (slow motion slows them) with an ease each. The
// rest position is the panel's local position at its first activation and serves every later
// slide. A slide-in ends where its last frame below the end put the panel (no snap); a running
// slide-in goes before a pending slide-out, which shares its clock.
//
// The third-person camera's cover moves show and hide a panel through the mission controller
// and move and point its camera every frame (UpdateCam, UpdateLookCam); a death camera borrows a
// panel for one slide-in and slide-out (DeathCam).

#include "core/ease_function.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class SplitCamController : public engine::Behaviour {
 public:
  // --- level ---
  engine::Ref<engine::GameObject> CameraObjLinked;  // shown, hidden, moved and turned with it
  engine::Vector3 AnimationPosInitial;  // offset at the start of the slide-in, end of the slide-out
  engine::Vector3 AnimationPosTarget;   // offset at the end of the slide-in, start of the slide-out
  float TimeAnimationPosition = 0.5f;   // seconds of game time per slide
  EaseFunction::tipoEase _tipoEasePositionIn = EaseFunction::tipoEase::linear;
  EaseFunction::tipoEase _tipoEasePositionOut = EaseFunction::tipoEase::linear;

  // --- state ---
  bool isAnimationPosition_In = false;
  bool isAnimationPosition_Out = false;
  bool firsttime = true;
  engine::Vector3 initialPosition;  // the rest position
  float CounterTimePosition = 0;    // seconds since the current slide began
  engine::Ref<engine::Transform> tr;

  // Shows the panel and its camera and starts the slide-in.
  void Activar();
  // Starts the slide-out; the panel and its camera hide at its end.
  void Desactivar();
  // Moves the linked camera object to a world position; nothing without one.
  void UpdateCam(engine::Vector3 newpos);
  // Turns the linked camera object to look at a world position; nothing without one.
  void UpdateLookCam(engine::Vector3 newpos);
  // Kept for the panels' animation events; the slides run from the frame step.
  void AnimationPosition(float timeto);

  void Update() override;

  static void describe(engine::TypeBuilder<SplitCamController>& t);
};
