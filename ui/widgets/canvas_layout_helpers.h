#pragma once
// Small components that screens put on widgets, canvases and sprites:
// - CanvasSetOrder: moves a widget under another parent (to be drawn elsewhere in the
//   hierarchy) and, after every frame's updates, keeps it at its first offset to `vinculado`,
//   shows its image only while `vinculado` or `objActiveLinked` is active (destroying itself
//   once that object is gone, when asked), and multiplies its alpha by a canvas group's;
// - HideCanvasScreen: every 0.1 s hides a widget (canvas group alpha 0, or its image disabled)
//   while it lies wholly outside its canvas; touching edges count as inside;
// - CanvasScalerAspectRatio: the canvas scaler matches the width at 3:2 or narrower, the height
//   at 2:1 or wider, linearly between;
// - BGStretch: a sprite scaled to cover the input camera's view;
// - MeshToCanvas: a mesh drawn inside a canvas (each triangle as a quad with its first corner
//   twice, around the mesh's centre, scaled), set while the widget is active;
// - GUIFix, CanvasIphoneX, suggestClick, slotClick, subtitleDetail: hold their settings and do
//   nothing (the engine has no immediate-mode interface pass for GUIFix to name a control in).

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"
#include "engine/registry/asset_ref.h"
#include "engine/ui/canvas_renderer.h"
#include "engine/ui/event_data.h"

namespace engine {
class Camera;
class CanvasGroup;
class CanvasScaler;
class GameObject;
class Image;
class Material;
class Mesh;
class RectTransform;
class Text;
template <class C>
class TypeBuilder;
}  // namespace engine
class CanvasUIInicio;

class CanvasSetOrder : public engine::Behaviour {
 public:
  engine::Ref<engine::RectTransform> vinculado;
  engine::Ref<engine::Transform> newparent;
  int indexActual = 0;
  bool isLinkPos = true;
  bool isLinkVisible = false;
  bool isObjActive = false;
  engine::Ref<engine::GameObject> objActiveLinked;
  bool DestroyIfObjActiveDestroy = false;
  bool isLinkToCanvasGroup = false;
  engine::Ref<engine::CanvasGroup> canvasgrouplinked;
  bool ignoreCull = false;

  void Start() override;
  void LateUpdate() override;

  static void describe(engine::TypeBuilder<CanvasSetOrder>& t);

 private:
  engine::Ref<engine::RectTransform> rect_;
  engine::Ref<engine::Image> image_;
  engine::Ref<engine::Text> text_;
  engine::Vector3 offset_{0, 0, 0};
  float initialAlpha_ = 1;
  bool linkedSeen_ = false;
};

class HideCanvasScreen : public engine::Behaviour {
 public:
  bool isVisible = true;

  void Start() override;
  void OnBecameVisible() override;
  void OnBecameInvisible() override;
  // The visibility test, scheduled every 0.1 s.
  void CheckVisible();
  // Whether the widget's rectangle overlaps the canvas's (world corners; edges count).
  static bool Overlaps(const std::array<engine::Vector3, 4>& widget,
                       const std::array<engine::Vector3, 4>& canvas);

  static void describe(engine::TypeBuilder<HideCanvasScreen>& t);

 private:
  engine::Ref<engine::RectTransform> rect_, canvasRect_;
  engine::Ref<engine::CanvasGroup> group_;
  engine::Ref<engine::Image> image_;
};

class CanvasScalerAspectRatio : public engine::Behaviour {
 public:
  engine::Ref<engine::CanvasScaler> canvasscaler;  // its own when not set

  void Start() override;
  // clamp((width / height - 1.5) x 2, 0, 1).
  static float MatchFor(float width, float height);

  static void describe(engine::TypeBuilder<CanvasScalerAspectRatio>& t);
};

class CanvasIphoneX : public engine::Behaviour {
 public:
  engine::Ref<engine::CanvasScaler> canvasscaler;
  float TargetScaler = 1;
  engine::Ref<engine::RectTransform> myrect;
  engine::Vector2 Offset{0, 0};

  static void describe(engine::TypeBuilder<CanvasIphoneX>& t);
};

class BGStretch : public engine::Behaviour {
 public:
  // The input camera is looked up once, when created.
  void Start() override;
  void Update() override { Stretch(); }
  void Stretch();

  static void describe(engine::TypeBuilder<BGStretch>& t);

 private:
  engine::Ref<engine::Camera> camera_;
};

class MeshToCanvas : public engine::Behaviour {
 public:
  engine::AssetRef<engine::Mesh> mesh;
  engine::AssetRef<engine::Material> material;
  float scale = 1;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void SetMesh();
  // Each triangle (a, b, c) as the quad (a, a, b, c), around the mesh's centre.
  static std::vector<engine::UIVertex> ConvertMesh(const engine::Mesh& mesh, float scale);

  static void describe(engine::TypeBuilder<MeshToCanvas>& t);

 private:
  engine::Ref<engine::CanvasRenderer> renderer_;
};

class GUIFix : public engine::Behaviour {
 public:
  static void describe(engine::TypeBuilder<GUIFix>& t);
};

// Clicks on the briefing's suggestion and slot areas: taken, and nothing done with them.
class suggestClick : public engine::Behaviour, public engine::IPointerClickHandler {
 public:
  engine::Ref<CanvasUIInicio> canvasinicio;
  void OnPointerClick(engine::PointerEventData&) override {}
  static void describe(engine::TypeBuilder<suggestClick>& t);
};

class slotClick : public engine::Behaviour, public engine::IPointerClickHandler {
 public:
  engine::Ref<CanvasUIInicio> canvasinicio;
  void OnPointerClick(engine::PointerEventData&) override {}
  static void describe(engine::TypeBuilder<slotClick>& t);
};

class subtitleDetail : public engine::Behaviour {
 public:
  std::string idtext;
  engine::Ref<engine::CanvasGroup> canvasgroup;
  engine::Ref<engine::RectTransform> rect;
  engine::Ref<engine::Text> text;

  static void describe(engine::TypeBuilder<subtitleDetail>& t);
};
