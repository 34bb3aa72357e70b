/*
 * Two separate flows share this component. Update turns touch or mouse movement into a tilt of the
 * pages and eases them back when the input ends. The animation's events and the button drive the
 * story: they stop and restart the animator through its speed, and isFinal switches next_page from
 * playing on to letting the loaded scene in.
 */
#include "app/startup/comic.h"

#include <algorithm>
#include <string>

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/log/debug.h"
#include "engine/math/quaternion.h"
#include "engine/platform/application.h"
#include "engine/registry/type_builder.h"
#include "engine/scene/scene_manager.h"

void Comic::Start() {
  animatorcomic = GetComponent<engine::Animator>();
  if (engine::Transform* cam = cameratransform.get()) originalCamPos = cam->localPosition();
}

// Euler angles come back as 0 to 360, so a small negative tilt reads as a large angle: 357 becomes
// -3 and is kept, 350 becomes -10 and is held at -5.
float Comic::ClampTilt(float angle) {
  if (angle >= 0 && angle <= 180) return std::min(angle, kMaxTilt);
  if (angle > 180 && angle <= 360) return std::max(angle - 360, -kMaxTilt);
  return std::clamp(angle, -kMaxTilt, kMaxTilt);
}

void Comic::Update() {
  engine::Transform* pages = origin.get();
  if (!pages) return;
  engine::Vector2 drag{0, 0};
  const int touches = engine::Input::touchCount();
  // The movements of all fingers add up; the clamp further down limits the sum.
  for (int i = 0; i < touches; ++i) {
    drag.x += engine::Input::GetTouch(i).deltaPosition.x * kDragScale;
    drag.y += engine::Input::GetTouch(i).deltaPosition.y * kDragScale;
  }
  if (touches == 0) {
    if (engine::Input::GetMouseButtonDown(0)) {
      initialmousepos = engine::Input::mousePosition();
      iniitalmousemove = true;
    }
    if (engine::Input::GetMouseButtonUp(0)) iniitalmousemove = false;
    // A drag counts only if its press was seen here and the button is still down; otherwise the
    // pages ease towards level by a share of the remaining tilt.
    if (!iniitalmousemove || !engine::Input::GetMouseButton(0)) {
      pages->setLocalRotation(engine::Quaternion::Lerp(pages->localRotation(),
                                                       engine::Quaternion::identity(),
                                                       kReturnRate * engine::Time::deltaTime()));
      return;
    }
    const engine::Vector3 mouse = engine::Input::mousePosition();
    drag.x = (mouse.x - initialmousepos.x) * kDragScale;
    drag.y = (mouse.y - initialmousepos.y) * kDragScale;
    // Moves the reference point on, so the next frame measures just its own movement, as a touch
    // delta does.
    initialmousepos = mouse;
  }
  drag.x = std::clamp(drag.x, -kMaxDrag, kMaxDrag);
  drag.y = std::clamp(drag.y, -kMaxDrag, kMaxDrag);
  const engine::Quaternion turned =
      pages->localRotation() * engine::Quaternion::Euler(-drag.y, drag.x, 0);
  const engine::Vector3 e = turned.eulerAngles();
  // Rebuilt from the clamped angles with z at 0, so the roll that combined turns build up is
  // dropped each frame.
  pages->setLocalRotation(engine::Quaternion::Euler(ClampTilt(e.x), ClampTilt(e.y), 0));
}

void Comic::StopFromAnimator() {
  if (engine::Animator* a = animatorcomic.get()) a->speed = 0;
}

void Comic::EndFromAnimator() {
  // The load has to start before isFinal is set, because next_page then acts on `async` instead of
  // the animator.
  loadmission();
  if (engine::Animator* a = animatorcomic.get()) a->speed = 0;
  isFinal = true;
}

void Comic::next_page() {
  if (!isFinal) {
    if (engine::Animator* a = animatorcomic.get()) a->speed = 1;
    return;
  }
  if (async) async->setAllowSceneActivation(true);
}

void Comic::loadmission() {
  // The pages keep playing smoothly while the next scene builds over more frames.
  engine::Application::setBackgroundLoadingPriority(engine::ThreadPriority::Low);
  async = engine::SceneManager::LoadSceneAsync(kNextScene);
  // Keeps the loaded scene waiting until next_page allows it in.
  if (async) async->setAllowSceneActivation(false);
}

engine::Routine<> Comic::Load() {
  while (async && !async->isDone()) co_await engine::NextFrame();
}

void Comic::OnMove(engine::AxisEventData& e) {
  // Indexed directly by moveDir, so the names must stay in the order of that enum's values.
  static constexpr const char* kNames[] = {"left", "up", "right", "down", "none"};
  engine::Debug::Log(std::string("[Comic] move ") + kNames[static_cast<int>(e.moveDir)]);
}

void Comic::OnPointerDown(engine::PointerEventData&) {
  engine::Debug::Log("[Comic] pointer down");
}

void Comic::OnPointerUp(engine::PointerEventData&) {
  engine::Debug::Log("[Comic] pointer up");
}

void Comic::describe(engine::TypeBuilder<Comic>& t) {
  // The animation's events and the button reach these methods by their registered names, so a
  // rename must be matched there.
  t.field("cameratransform", &Comic::cameratransform)
      .field("origin", &Comic::origin)
      .method("StopFromAnimator", &Comic::StopFromAnimator)
      .method("EndFromAnimator", &Comic::EndFromAnimator)
      .method("next_page", &Comic::next_page);
}
ENGINE_TYPE(Comic);
