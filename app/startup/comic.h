#pragma once
// Comic: the story told as animated pages in the scene "comic". The page animation pauses on
// each page (its event StopFromAnimator) and the scene's button plays on to the next one
// (next_page); at the last page (its event EndFromAnimator) the next scene, "room_Tren", starts
// loading in the background with its activation held, and the button then lets it in. Dragging
// (touches, or the mouse without one) tilts the pages by at most 5 degrees on each axis; with
// nothing touching they drift back. The comic's object is selected first, so the navigation keys'
// move events reach it (they, like the pointer's, are only logged).

#include <memory>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/vector.h"
#include "engine/ui/event_data.h"

namespace engine {
class Animator;
class SceneLoadOperation;
class Transform;
}  // namespace engine

class Comic : public engine::Behaviour,
              public engine::IMoveHandler,
              public engine::IPointerDownHandler,
              public engine::IPointerUpHandler {
 public:
  static constexpr const char* kNextScene = "room_Tren";
  static constexpr float kDragScale = 0.05f;
  static constexpr float kMaxDrag = 10;
  static constexpr float kMaxTilt = 5;
  static constexpr float kReturnRate = 3;

  engine::Ref<engine::Animator> animatorcomic;  // the object's own, taken at start
  engine::Ref<engine::Transform> cameratransform;
  engine::Ref<engine::Transform> origin;  // carries the pages
  bool isFinal = false;
  std::shared_ptr<engine::SceneLoadOperation> async;
  engine::Vector3 originalCamPos{0, 0, 0};
  engine::Vector3 initialmousepos{0, 0, 0};
  bool iniitalmousemove = false;

  void Start() override;
  void Update() override;

  void StopFromAnimator();
  void EndFromAnimator();
  void next_page();
  void loadmission();
  engine::Routine<> Load();

  void OnMove(engine::AxisEventData& e) override;
  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;

  // The x or y angle of a tilt (degrees, 0..360) held within 5 degrees of level.
  static float ClampTilt(float angle);

  static void describe(engine::TypeBuilder<Comic>& t);
};
