#pragma once
// The small hint widgets of the mission HUD:
// - targetObject: asks the target-marker layer for a marker on its own object while it is
//   enabled (when `HasTargetMark` is set), and gives it back when disabled.
// - CanvasPuntos: a floating points label in the world that faces the camera for 2 s, then
//   fades (0.05 a frame) and is free for reuse.
// - CanvasLookAt: keeps a world-space canvas turned away from the main camera, every second frame.
// - TargetUI: a hint canvas switched on and off.
// - DetectTouchCustom: a touch target that, on its first press, calls a method by name on the
//   first component of a class by name in the scene: only a method without parameters that the
//   class registers (its describe) can be called.

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/vector.h"
#include "engine/ui/event_data.h"

namespace engine {
class Camera;
class Canvas;
class CanvasGroup;
class Component;
class Image;
class Renderer;
class Text;
class Transform;
class TypeInfo;
struct Color;
struct MethodInfo;
}  // namespace engine

class targetObject : public engine::Behaviour {
 public:
  bool HasTargetMark = false;
  bool istargetting = false;  // a marker was asked for and not given back

  void OnEnable() override;
  void OnDisable() override;

  static void describe(engine::TypeBuilder<targetObject>& t);
};

class CanvasPuntos : public engine::Behaviour {
 public:
  static constexpr float kShowSeconds = 2;
  static constexpr float kFadePerFrame = 0.05f;

  engine::Ref<engine::Camera> camara;  // the main camera when not set
  engine::Ref<engine::Text> number;
  engine::Ref<engine::CanvasGroup> mycanvasgroup;
  bool isAvailable = true;  // free for reuse
  bool isHiding = false;

  // Shows `puntos` a tenth of the way from half a unit above `positionTo` toward the camera,
  // attached (keeping its place) to the parent of `parentTr`, or to it when it has none.
  void ActivaPuntos(const std::string& puntos, engine::Vector3 positionTo,
                    engine::Transform* parentTr);
  // Starts the fade-out, detached from its parent.
  void Hide();
  void Update() override;

  static void describe(engine::TypeBuilder<CanvasPuntos>& t);
};

class CanvasLookAt : public engine::Behaviour {
 public:
  engine::Ref<engine::Camera> camara;

  void Start() override;

  static void describe(engine::TypeBuilder<CanvasLookAt>& t);

 private:
  engine::Routine<> TurnEverySecondFrame();
};

class TargetUI : public engine::Behaviour {
 public:
  engine::Ref<engine::Canvas> HintCanvas;
  engine::Ref<engine::Image> Bg;
  engine::Ref<engine::Text> Hint;
  engine::Ref<engine::Renderer> Target;

  // The colour, text and offset are not used.
  void ShowHint(const engine::Color& c, const std::string& text, engine::Vector3 offset);
  void HideHint();

  static void describe(engine::TypeBuilder<TargetUI>& t);
};

class DetectTouchCustom : public engine::Behaviour, public engine::IPointerDownHandler {
 public:
  std::string objTargetType;  // the class of the component to call
  std::string objfunction;    // a registered method of that class without parameters
  bool isDown = false;        // the first touch was taken

  void Start() override;
  void OnPointerDown(engine::PointerEventData& e) override;
  // The class, its method and the component, looked up 0.1 s after the start.
  void ResolveTarget();

  static void describe(engine::TypeBuilder<DetectTouchCustom>& t);

 private:
  const engine::TypeInfo* type_ = nullptr;
  const engine::MethodInfo* method_ = nullptr;
  engine::Ref<engine::Component> target_;
};
