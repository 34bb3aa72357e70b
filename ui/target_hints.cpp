/*
 * Independent HUD widgets that share little beyond the camera-facing helper and the engine's
 * lookup of methods by name. Marker requests go straight to the current TargettingScreen, while
 * the points label runs on a timed call followed by a per-frame fade. The touch target works in
 * two steps: a delayed lookup stores the class, method and component, and the first press uses
 * them.
 */
#include "ui/target_hints.h"

#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/math/quaternion.h"
#include "engine/registry/type_builder.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "ui/targetting_screen.h"

namespace {
// Turns `tr` to look along the direction from the camera to itself.
void FaceAwayFrom(engine::Transform* tr, const engine::Camera* cam) {
  // With the widget exactly at the camera the direction is zero and gives nothing to look along,
  // so the old rotation stays.
  const engine::Vector3 dir = tr->position() - cam->transform()->position();
  if (dir.sqrMagnitude() > 0) tr->setRotation(engine::Quaternion::LookRotation(dir));
}
}  // namespace

// --- targetObject ----------------------------------------------------------------------------

void targetObject::OnEnable() {
  // The flag is set only when a screen exists, so an object enabled before the screen started asks
  // again the next time it is enabled.
  if (istargetting || !HasTargetMark) return;
  if (TargettingScreen* screen = TargettingScreen::_instance) {
    screen->CreateTargetting(gameObject());
    istargetting = true;
  }
}

void targetObject::OnDisable() {
  // An object being destroyed does not give its marker back here; the screen's LateUpdate finds
  // the dying target and frees the entry itself.
  if (!HasTargetMark || !istargetting || gameObject()->isDestroying()) return;
  if (TargettingScreen* screen = TargettingScreen::_instance) {
    screen->DestroyTargetting(gameObject());
    istargetting = false;
  }
}

void targetObject::describe(engine::TypeBuilder<targetObject>& t) {
  t.field("HasTargetMark", &targetObject::HasTargetMark);
}
ENGINE_TYPE(targetObject);

// --- CanvasPuntos ----------------------------------------------------------------------------

void CanvasPuntos::ActivaPuntos(const std::string& puntos, engine::Vector3 positionTo,
                                engine::Transform* parentTr) {
  if (!camara) camara = engine::Camera::main();
  engine::Transform* tr = transform();
  const engine::Vector3 camera = camara ? camara->transform()->position() : engine::Vector3();
  // For a point at (0, 0, 10) and a camera at the origin this gives (0, 0.45, 9). It must come
  // before the SetParent below, which keeps the world position set here.
  tr->setPosition((positionTo + engine::Vector3(0, 0.5f, 0)) * 0.9f + camera * 0.1f);
  isAvailable = false;
  isHiding = false;
  if (engine::CanvasGroup* group = mycanvasgroup.get()) group->alpha = 1;
  if (engine::Text* label = number.get()) label->text = puntos;
  if (parentTr) tr->SetParent(parentTr->parent() ? parentTr->parent() : parentTr, true);
  // A reused label may still have a Hide pending from its last use, which would cut the new two
  // seconds short.
  CancelInvoke("Hide");
  Invoke("Hide", kShowSeconds);
}

void CanvasPuntos::Hide() {
  isHiding = true;
  transform()->SetParent(nullptr, false);
}

void CanvasPuntos::Update() {
  // A free label is neither faded nor turned until ActivaPuntos takes it again.
  if (isAvailable) return;
  if (isHiding)
    if (engine::CanvasGroup* group = mycanvasgroup.get()) {
      // The step is per frame, not per second, so the fade lasts longer at a low frame rate. From
      // 1 it takes about 18 frames to reach 0.1, where the rest is cut to zero and the label
      // becomes free.
      group->alpha -= kFadePerFrame;
      if (group->alpha <= 0.1f) {
        group->alpha = 0;
        isAvailable = true;
      }
    }
  if (const engine::Camera* cam = engine::Camera::main()) FaceAwayFrom(transform(), cam);
}

void CanvasPuntos::describe(engine::TypeBuilder<CanvasPuntos>& t) {
  // Hide is registered under the same string that ActivaPuntos passes to Invoke and CancelInvoke;
  // renaming it means changing all of them.
  t.field("camara", &CanvasPuntos::camara)
      .field("number", &CanvasPuntos::number)
      .field("mycanvasgroup", &CanvasPuntos::mycanvasgroup)
      .method("Hide", &CanvasPuntos::Hide);
}
ENGINE_TYPE(CanvasPuntos);

// --- CanvasLookAt ----------------------------------------------------------------------------

void CanvasLookAt::Start() {
  camara = engine::Camera::main();
  StartRoutine(&CanvasLookAt::TurnEverySecondFrame);
}

engine::Routine<> CanvasLookAt::TurnEverySecondFrame() {
  // The first pass turns at once, then every other one. The wait stands outside the condition
  // because a skipped pass must yield too, or the loop would never hand back control. The main
  // camera is asked for on each turn, so a change of camera is followed.
  for (bool turn = true;; turn = !turn) {
    if (turn)
      if (const engine::Camera* cam = engine::Camera::main()) FaceAwayFrom(transform(), cam);
    co_await engine::NextFrame();
  }
}

void CanvasLookAt::describe(engine::TypeBuilder<CanvasLookAt>& /*t*/) {}
ENGINE_TYPE(CanvasLookAt);

// --- TargetUI --------------------------------------------------------------------------------

void TargetUI::ShowHint(const engine::Color& /*c*/, const std::string& /*text*/,
                        engine::Vector3 /*offset*/) {
  if (engine::Canvas* canvas = HintCanvas.get()) canvas->gameObject()->SetActive(true);
}

void TargetUI::HideHint() {
  if (engine::Canvas* canvas = HintCanvas.get()) canvas->gameObject()->SetActive(false);
}

void TargetUI::describe(engine::TypeBuilder<TargetUI>& t) {
  t.field("HintCanvas", &TargetUI::HintCanvas)
      .field("Bg", &TargetUI::Bg)
      .field("Hint", &TargetUI::Hint)
      .field("Target", &TargetUI::Target)
      .method("HideHint", &TargetUI::HideHint);
}
ENGINE_TYPE(TargetUI);

// --- DetectTouchCustom -----------------------------------------------------------------------

void DetectTouchCustom::Start() {
  // The lookup runs once, so the component has to be in the scene by then; one created later is
  // not found.
  Invoke("ResolveTarget", 0.1f);
}

void DetectTouchCustom::ResolveTarget() {
  type_ = engine::Registry::instance().Find(objTargetType);
  if (!type_ || !type_->isComponent) {
    type_ = nullptr;
    return;
  }
  // Only what the class registered, and only without parameters.
  const engine::MethodInfo* method = type_->FindMethod(objfunction);
  // A missing method, or one with parameters, leaves this null, and the press then ends in the
  // warning.
  method_ = method && method->arity == 0 ? method : nullptr;
  // IsA also accepts classes derived from the named one, and the first match in the engine's order
  // wins.
  for (engine::Component* c : engine::FindObjectsOfType<engine::Component>())
    if (c->typeInfo() && c->typeInfo()->IsA(type_)) {
      target_ = c;
      break;
    }
}

void DetectTouchCustom::OnPointerDown(engine::PointerEventData& /*e*/) {
  if (isDown) return;
  // Taken before the checks, so a press that only logs the warning counts as the first one too.
  // Nothing in this class clears it again.
  isDown = true;
  engine::Component* target = target_.get();
  // The component may have gone since the lookup, so it is tested again at the press.
  if (method_ && target && !target->isDestroying()) {
    engine::Registry::Call(type_, type_->fromComponent(target), objfunction);
    return;
  }
  engine::Debug::LogWarning("Metodo o function no coincide con lo puesto:" + objfunction);
}

void DetectTouchCustom::describe(engine::TypeBuilder<DetectTouchCustom>& t) {
  t.field("objTargetType", &DetectTouchCustom::objTargetType)
      .field("objfunction", &DetectTouchCustom::objfunction)
      .method("ResolveTarget", &DetectTouchCustom::ResolveTarget);
}
ENGINE_TYPE(DetectTouchCustom);
