/*
 * Ties widgets, canvases and sprites to something else on the screen: a linked rectangle, the
 * canvas edges, the screen's shape or the camera's view. The components find their parts in Start
 * or Awake, keep them as references and test them before use, so a missing part skips its step.
 * Work that repeats starts again from values that do not change between runs, such as the first
 * offset, the first alpha or a scale of 1, so results do not pile up from frame to frame. The
 * describe functions at the end register the types, with their fields and callable methods under
 * string names.
 */
#include "ui/widgets/canvas_layout_helpers.h"

#include <algorithm>
#include <limits>

#include "combat/player/input/finger_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/math/bounds.h"
#include "engine/platform/screen.h"
#include "engine/registry/type_builder.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "ui/canvas_ui_inicio.h"

namespace {

// Changes only the alpha by copying the whole colour and storing it back; a null graphic is
// ignored, so callers pass their image or text unchecked.
void SetAlphaKeepingColour(engine::Graphic* g, float alpha) {
  if (!g) return;
  engine::Color c = g->color;
  c.a = alpha;
  g->color = c;
}

}  // namespace

// --- CanvasSetOrder ---

void CanvasSetOrder::Start() {
  rect_ = engine::RectTransform::Cast(transform());
  text_ = gameObject()->GetComponent<engine::Text>();
  if (isLinkVisible || isLinkToCanvasGroup) image_ = gameObject()->GetComponent<engine::Image>();
  // Read once, before any scaling, because LateUpdate multiplies this value on every frame. Image
  // and text share it; with both present the text's alpha, read last, is used.
  if (engine::Image* image = image_.get()) initialAlpha_ = image->color.a;
  if (engine::Text* text = text_.get()) initialAlpha_ = text->color.a;
  if (engine::RectTransform* rect = rect_.get()) {
    // Link minus widget, measured before the parent change. With the link at x 100 and the widget
    // at 30 the offset is 70; when the link moves to 150, LateUpdate puts the widget at 80.
    if (engine::RectTransform* link = vinculado.get())
      offset_ = link->position() - rect->position();
    if (engine::Transform* parent = newparent.get()) rect->SetParent(parent, true);
    // Taken after the parent change, so it is the index among the new parent's children.
    indexActual = rect->GetSiblingIndex();
  }
  if (ignoreCull)
    if (auto* renderer = gameObject()->GetComponent<engine::CanvasRenderer>())
      renderer->cull = false;
  // Lets LateUpdate tell an object that has since been destroyed from one that was never set; both
  // read as null there.
  linkedSeen_ = static_cast<bool>(objActiveLinked);
}

void CanvasSetOrder::LateUpdate() {
  engine::RectTransform* rect = rect_.get();
  engine::RectTransform* link = vinculado.get();
  if (isLinkPos && rect && link) rect->setPosition(link->position() - offset_);
  engine::Image* image = image_.get();
  // When both flags are set, the test on objActiveLinked below runs later and its result stands.
  if (isLinkVisible && image && link) image->setEnabled(link->gameObject()->activeSelf());
  if (isObjActive) {
    engine::GameObject* linked = objActiveLinked.get();
    if (image && linked) image->setEnabled(linked->activeSelf());
    // Needs the object to have been there at Start, so a widget with an empty link is not
    // destroyed. The return skips the alpha step for a widget on its way out.
    if (!linked && linkedSeen_ && DestroyIfObjActiveDestroy) {
      engine::Destroy(gameObject());
      return;
    }
  }
  if (isLinkToCanvasGroup)
    if (const engine::CanvasGroup* group = canvasgrouplinked.get()) {
      // Scales the first alpha, not the current one: 0.8 under a group at 0.5 gives 0.4 on every
      // frame, where scaling the current alpha would fade it towards 0.
      SetAlphaKeepingColour(image, initialAlpha_ * group->alpha);
      SetAlphaKeepingColour(text_.get(), initialAlpha_ * group->alpha);
    }
}

// --- HideCanvasScreen ---

void HideCanvasScreen::Start() {
  rect_ = engine::RectTransform::Cast(transform());
  // The search begins at the parent, so a canvas on the widget itself is not taken as the one to
  // compare with.
  const engine::Transform* parent = transform()->parent();
  const engine::Canvas* canvas =
      parent ? parent->gameObject()->GetComponentInParent<engine::Canvas>() : nullptr;
  if (canvas) canvasRect_ = engine::RectTransform::Cast(canvas->transform());
  group_ = gameObject()->GetComponent<engine::CanvasGroup>();
  // The image is only the fallback: with a canvas group present, hiding goes through the group's
  // alpha alone.
  if (!group_) image_ = gameObject()->GetComponent<engine::Image>();
  // Nothing is scheduled without a canvas to compare with or a part to hide. The string has to
  // match the method name registered in describe.
  if (canvasRect_ && (group_ || image_)) InvokeRepeating("CheckVisible", 0.1f, 0.1f);
}

// Compares the left and right edges, then the top and bottom ones, which assumes rectangles that
// are not rotated. With a canvas from x 0 to 1920, a widget whose left edge is at 1920 still
// overlaps; at 1921 it does not.
bool HideCanvasScreen::Overlaps(const std::array<engine::Vector3, 4>& w,
                                const std::array<engine::Vector3, 4>& c) {
  // Corners: bottom-left, top-left, top-right, bottom-right.
  return w[0].x <= c[2].x && w[2].x >= c[0].x && w[1].y >= c[0].y && w[0].y <= c[1].y;
}

void HideCanvasScreen::CheckVisible() {
  engine::RectTransform* rect = rect_.get();
  engine::RectTransform* canvas = canvasRect_.get();
  if (!rect || !canvas) return;
  std::array<engine::Vector3, 4> w{}, c{};
  rect->GetWorldCorners(w);
  canvas->GetWorldCorners(c);
  isVisible = Overlaps(w, c);
  // Writes 1 or 0 at every check, so another alpha given to this group lasts only until the next
  // one.
  if (engine::CanvasGroup* group = group_.get()) group->alpha = isVisible ? 1.0f : 0.0f;
  if (engine::Image* image = image_.get()) image->setEnabled(isVisible);
}

void HideCanvasScreen::OnBecameVisible() {
  engine::Debug::Log("is visible:" + gameObject()->name());
}

void HideCanvasScreen::OnBecameInvisible() {
  engine::Debug::Log("is NOT visible:" + gameObject()->name());
}

// --- CanvasScalerAspectRatio ---

float CanvasScalerAspectRatio::MatchFor(float width, float height) {
  // A 1920 x 1080 screen has ratio 1.778 and gives about 0.56; 4:3 gives a negative number,
  // clamped to 0.
  return std::clamp((width / height - 1.5f) * 2, 0.0f, 1.0f);
}

void CanvasScalerAspectRatio::Start() {
  if (!canvasscaler) canvasscaler = gameObject()->GetComponent<engine::CanvasScaler>();
  engine::CanvasScaler* scaler = canvasscaler.get();
  if (!scaler) return;
  // Converted before dividing, since whole-number division would turn 16:9 into 1.
  const float w = static_cast<float>(engine::Screen::width());
  const float h = static_cast<float>(engine::Screen::height());
  engine::Debug::LogWarning("Aspecto Ratio:" + std::to_string(w / h));
  scaler->matchWidthOrHeight = MatchFor(w, h);
}

// --- BGStretch ---

void BGStretch::Start() {
  // The scene's input camera: the touch input's, else the main one.
  const FingerManager* input = engine::FindObjectOfType<FingerManager>();
  camera_ = input ? input->gameObject()->GetComponent<engine::Camera>() : nullptr;
  if (!camera_) camera_ = engine::Camera::main();
  Stretch();
}

void BGStretch::Stretch() {
  auto* sprite = gameObject()->GetComponent<engine::SpriteRenderer>();
  const engine::Camera* camera = camera_.get();
  if (!sprite || !camera) return;
  // The bounds include the current scale, so it goes back to 1 before measuring; otherwise each
  // frame would measure the sprite already stretched.
  transform()->setLocalScale(engine::Vector3(1, 1, 1));
  const engine::Vector3 size = sprite->bounds().extents * 2.0f;
  if (size.x <= 0 || size.y <= 0) return;
  const float h = 2 * camera->orthographicSize;
  const float screen =
      static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
  // Each axis has its own factor, so the sprite's proportions may change. With orthographicSize 5,
  // a 1920 x 1080 screen and a 4 x 5 sprite, the view is 17.78 x 10 and the scale 4.44 x 2.
  transform()->setLocalScale(engine::Vector3(h * screen / size.x, h / size.y, 1));
}

// --- MeshToCanvas ---

void MeshToCanvas::Awake() {
  renderer_ = gameObject()->GetComponent<engine::CanvasRenderer>();
}

void MeshToCanvas::OnEnable() {
  SetMesh();
}

void MeshToCanvas::OnDisable() {
  if (engine::CanvasRenderer* r = renderer_.get()) r->Clear();
}

// Walks the index list, so a vertex shared by triangles is written once for each use. Two
// triangles have 6 indices and give 8 vertices. The centre is subtracted before scaling, so the
// mesh grows around its middle.
std::vector<engine::UIVertex> MeshToCanvas::ConvertMesh(const engine::Mesh& m, float scale) {
  const std::vector<engine::Vector3>& vertices = m.vertices();
  const std::vector<engine::Vector3>& normals = m.normals();
  const std::vector<engine::Vector2>& uv = m.uv();
  const engine::Vector3 centre = m.bounds().center;
  const std::vector<int> triangles = m.triangles();
  std::vector<engine::UIVertex> out;
  out.reserve(triangles.size() / 3 * 4);
  for (size_t i = 0; i < triangles.size(); ++i) {
    const size_t v = static_cast<size_t>(triangles[i]);
    engine::UIVertex vertex;
    vertex.position = (vertices[v] - centre) * scale;
    // A mesh may have fewer normals or texture coordinates than vertices; the vertex then keeps
    // its default value.
    if (v < normals.size()) vertex.normal = normals[v];
    if (v < uv.size()) vertex.uv0 = uv[v];
    out.push_back(vertex);
    if (i % 3 == 0) out.push_back(vertex);
  }
  return out;
}

void MeshToCanvas::SetMesh() {
  engine::CanvasRenderer* r = renderer_.get();
  if (!r) return;
  // Cleared before the checks, so a missing mesh or material leaves nothing drawn instead of the
  // previous mesh.
  r->Clear();
  if (!mesh) {
    engine::Debug::LogWarning("Mesh is null.");
    return;
  }
  if (!material) {
    engine::Debug::LogWarning("Material is null.");
    return;
  }
  // Shares ownership with the asset's holder while pointing at the material, so no second owner is
  // made.
  r->SetMaterial(std::shared_ptr<engine::Material>(material.holder(), material.get()));
  r->SetVertices(ConvertMesh(*mesh, scale));
}

// --- registration ---

void CanvasSetOrder::describe(engine::TypeBuilder<CanvasSetOrder>& t) {
  using C = CanvasSetOrder;
  t.field("vinculado", &C::vinculado)
      .field("newparent", &C::newparent)
      .field("indexActual", &C::indexActual)
      .field("isLinkPos", &C::isLinkPos)
      .field("isLinkVisible", &C::isLinkVisible)
      .field("isObjActive", &C::isObjActive)
      .field("objActiveLinked", &C::objActiveLinked)
      .field("DestroyIfObjActiveDestroy", &C::DestroyIfObjActiveDestroy)
      .field("isLinkToCanvasGroup", &C::isLinkToCanvasGroup)
      .field("canvasgrouplinked", &C::canvasgrouplinked)
      .field("ignoreCull", &C::ignoreCull);
}
ENGINE_TYPE(CanvasSetOrder);

void HideCanvasScreen::describe(engine::TypeBuilder<HideCanvasScreen>& t) {
  // InvokeRepeating in Start uses this same method name; change both together.
  t.field("isVisible", &HideCanvasScreen::isVisible)
      .method("CheckVisible", &HideCanvasScreen::CheckVisible);
}
ENGINE_TYPE(HideCanvasScreen);

void CanvasScalerAspectRatio::describe(engine::TypeBuilder<CanvasScalerAspectRatio>& t) {
  t.field("canvasscaler", &CanvasScalerAspectRatio::canvasscaler);
}
ENGINE_TYPE(CanvasScalerAspectRatio);

void CanvasIphoneX::describe(engine::TypeBuilder<CanvasIphoneX>& t) {
  t.field("canvasscaler", &CanvasIphoneX::canvasscaler)
      .field("TargetScaler", &CanvasIphoneX::TargetScaler)
      .field("myrect", &CanvasIphoneX::myrect)
      .field("Offset", &CanvasIphoneX::Offset);
}
ENGINE_TYPE(CanvasIphoneX);

void BGStretch::describe(engine::TypeBuilder<BGStretch>&) {}
ENGINE_TYPE(BGStretch);

void MeshToCanvas::describe(engine::TypeBuilder<MeshToCanvas>& t) {
  t.field("mesh", &MeshToCanvas::mesh)
      .field("material", &MeshToCanvas::material)
      .field("scale", &MeshToCanvas::scale)
      .method("SetMesh", &MeshToCanvas::SetMesh);
}
ENGINE_TYPE(MeshToCanvas);

void GUIFix::describe(engine::TypeBuilder<GUIFix>&) {}
ENGINE_TYPE(GUIFix);

void suggestClick::describe(engine::TypeBuilder<suggestClick>& t) {
  t.field("canvasinicio", &suggestClick::canvasinicio);
}
ENGINE_TYPE(suggestClick);

void slotClick::describe(engine::TypeBuilder<slotClick>& t) {
  t.field("canvasinicio", &slotClick::canvasinicio);
}
ENGINE_TYPE(slotClick);

void subtitleDetail::describe(engine::TypeBuilder<subtitleDetail>& t) {
  t.field("idtext", &subtitleDetail::idtext)
      .field("canvasgroup", &subtitleDetail::canvasgroup)
      .field("rect", &subtitleDetail::rect)
      .field("text", &subtitleDetail::text);
}
ENGINE_TYPE(subtitleDetail);
