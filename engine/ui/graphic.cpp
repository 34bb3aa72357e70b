/*
 * Gives UI graphics their sizing, alpha and canvas lookup, and registers them, with their masks,
 * for loading and saving by field name. Each `describe` binds serialized names to members, and the
 * ENGINE_TYPE after it registers the type; text, images and raw images pull in the shared graphic
 * fields through `base<Graphic>()`. Image sizing runs from the active sprite through the
 * pixels-per-unit ratio, which depends on the nearest enabled canvas, to the preferred size and
 * then the rectangle. The same sprite choice feeds the aspect-preserving drawing rectangle.
 */
#include "engine/ui/graphic.h"

#include <algorithm>
#include <sstream>

#include "engine/core/game_object.h"
#include "engine/registry/codec.h"
#include "engine/registry/type_builder.h"
#include "engine/resources/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {

// Must be declared before `Image::describe` binds `fillAmount_`, since a specialization has to
// precede the first use that would instantiate it.
template <>
struct FieldCodec<ui_detail::UnitFloat> {
  // Of a nlohmann value or a JsonNode alike.
  template <class J>
  static void read(ui_detail::UnitFloat& v, const J& j, LoadContext& ctx) {
    const float f = detail::ReadFloat(j, ctx);
    // Written as a negated range test so that NaN, for which both comparisons are false, is
    // reported too. 0 and 1 themselves pass.
    if (!(f >= 0.0f && f <= 1.0f)) {
      std::ostringstream s;
      s << "expected a value in 0..1, found " << f;
      ctx.Fail(s.str());
    }
    v.v = f;
  }
  static void write(const ui_detail::UnitFloat& v, ordered_json& out, SaveContext&) {
    out = detail::ShortestFloat(v.v);
  }
  static void copy(const ui_detail::UnitFloat& s, ui_detail::UnitFloat& d, CloneContext&) { d = s; }
};

// ------------------------------------------------------------------ Graphic

RectTransform* Graphic::rectTransform() const { return RectTransform::Cast(transform()); }

// Walks up from the graphic's own object and skips disabled canvases, so a graphic under a
// disabled nested canvas resolves to the next enabled one above it. Null when there is none, which
// callers must check.
Canvas* Graphic::canvas() const {
  for (Transform* t = transform(); t; t = t->parent())
    if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) return c;
  return nullptr;
}

// The three factors multiply: colour alpha 0.5, renderer alpha 0.5 and a group alpha of 0.8 give
// 0.2. A zero in one of them hides the graphic.
float Graphic::effectiveAlpha() const {
  return color.a * rendererAlpha_ * CanvasGroup::EffectiveAlpha(gameObject());
}

void Graphic::OnEnable() {
  if (RectTransform* rt = rectTransform()) rt->EnsureLayout();
}

void Graphic::describe(TypeBuilder<Graphic>& t) {
  t.field("color", &Graphic::color)
      .field("raycastTarget", &Graphic::raycastTarget)
      .method("SetRaycastTarget", &Graphic::SetRaycastTarget);
}
ENGINE_TYPE(Graphic);

// ------------------------------------------------------------------ Text

void Text::describe(TypeBuilder<Text>& t) {
  enum_names<FontStyle>({{"Normal", 0}, {"Bold", 1}, {"Italic", 2}, {"BoldAndItalic", 3}});
  // Numbered row by row, three columns each: MiddleRight is 1 * 3 + 2 = 5. The numbers must stay
  // in step with the enum's own values.
  enum_names<TextAnchor>({{"UpperLeft", 0}, {"UpperCenter", 1}, {"UpperRight", 2},
                          {"MiddleLeft", 3}, {"MiddleCenter", 4}, {"MiddleRight", 5},
                          {"LowerLeft", 6}, {"LowerCenter", 7}, {"LowerRight", 8}});
  t.base<Graphic>()
      .field("text", &Text::text)
      .field("font", &Text::font)
      .field("fontSize", &Text::fontSize)
      .field("fontStyle", &Text::fontStyle)
      .field("alignment", &Text::alignment)
      .field("supportRichText", &Text::supportRichText)
      .field("lineSpacing", &Text::lineSpacing)
      .field("resizeTextForBestFit", &Text::resizeTextForBestFit)
      .field("resizeTextMinSize", &Text::resizeTextMinSize)
      .field("resizeTextMaxSize", &Text::resizeTextMaxSize)
      .method("SetText", &Text::SetText);
}
ENGINE_TYPE(Text);

// ------------------------------------------------------------------ Image

void Image::setFillAmount(float v) { fillAmount_.v = std::clamp(v, 0.0f, 1.0f); }

// A null pointer clears the reference. `overrideSprite` is left alone, so while one is set it
// stays the active sprite.
void Image::setSprite(std::shared_ptr<Sprite> s) {
  if (s)
    sprite = AssetRef<Sprite>(std::move(s));
  else
    sprite.reset();
}

Sprite* Image::activeSprite() const { return overrideSprite ? overrideSprite.get() : sprite.get(); }

// Sprite pixels per canvas unit. A sprite at 200 with a canvas reference of 100 gives 2, so 64
// pixels prefer 32 units. Both sides fall back to 100 without a sprite or canvas, and a reference
// of zero or less gives 1 instead of a division by it.
float Image::pixelsPerUnit() const {
  const Sprite* s = activeSprite();
  float spritePpu = s ? s->pixelsPerUnit() : 100.0f;
  float reference = 100.0f;
  if (Canvas* c = canvas()) reference = c->referencePixelsPerUnit();
  return reference > 0 ? spritePpu / reference : 1.0f;
}

float Image::preferredWidth() const {
  const Sprite* s = activeSprite();
  return s ? s->rect().width / pixelsPerUnit() : 0.0f;
}

float Image::preferredHeight() const {
  const Sprite* s = activeSprite();
  return s ? s->rect().height / pixelsPerUnit() : 0.0f;
}

void Image::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (!activeSprite() || !rt) return;
  // Bringing the anchors together first makes the size delta the whole size; with stretched
  // anchors it would be added to the area between them.
  rt->setAnchorMax(rt->anchorMin());
  rt->setSizeDelta(Vector2(preferredWidth(), preferredHeight()));
}

// Shrinks one side of the rectangle to the sprite's ratio and shares out the spare space by the
// pivot, so the pivot point keeps its place.
Rect Image::GetDrawingRect() const {
  RectTransform* rt = rectTransform();
  if (!rt) return {};
  Rect r = rt->rect();
  const Sprite* s = activeSprite();
  // The height checks also protect the two ratio divisions below.
  if (!preserveAspect || !s || s->rect().height <= 0 || r.height == 0) return r;
  const float spriteRatio = s->rect().width / s->rect().height;
  const float rectRatio = r.width / r.height;
  const Vector2 pivot = rt->pivot();
  // Sprite relatively wider: keep the width. A 2:1 sprite in 100 x 100 gets height 50, and pivot y
  // 0.5 moves it up by 25.
  if (spriteRatio > rectRatio) {
    const float h = r.width / spriteRatio;
    r.y += (r.height - h) * pivot.y;
    r.height = h;
  } else {
    // Otherwise keep the height. A square sprite in 200 x 100 gets width 100, and pivot x 0.5
    // moves it right by 50.
    const float w = r.height * spriteRatio;
    r.x += (r.width - w) * pivot.x;
    r.width = w;
  }
  return r;
}

void Image::describe(TypeBuilder<Image>& t) {
  enum_names<ImageType>({{"Simple", 0}, {"Sliced", 1}, {"Tiled", 2}, {"Filled", 3}});
  enum_names<FillMethod>({{"Horizontal", 0}, {"Vertical", 1}, {"Radial90", 2}, {"Radial180", 3},
                          {"Radial360", 4}});
  // `fillAmount` binds to the stored member, so loaded values go through the 0..1 check of the
  // codec above, whereas `setFillAmount` clamps.
  t.base<Graphic>()
      .field("sprite", &Image::sprite)
      .field("type", &Image::type)
      .field("preserveAspect", &Image::preserveAspect)
      .field("fillCenter", &Image::fillCenter)
      .field("fillMethod", &Image::fillMethod)
      .field("fillAmount", &Image::fillAmount_)
      .field("fillOrigin", &Image::fillOrigin)
      .field("fillClockwise", &Image::fillClockwise)
      .method("SetNativeSize", &Image::SetNativeSize)
      .method("SetFillAmount", &Image::SetFillAmount);
}
ENGINE_TYPE(Image);

// ------------------------------------------------------------------ RawImage

void RawImage::setTexture(std::shared_ptr<Texture2D> t) {
  if (t)
    texture = AssetRef<Texture2D>(std::move(t));
  else
    texture.reset();
}

// Sized in texture pixels scaled by the shown part, with no pixels-per-unit step: a 256 x 128
// texture with a `uvRect` of 0.5 x 1 becomes 128 x 128. Without a texture the rectangle is
// unchanged.
void RawImage::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (!texture || !rt) return;
  rt->setAnchorMax(rt->anchorMin());
  rt->setSizeDelta(Vector2(static_cast<float>(texture->width()) * uvRect.width,
                           static_cast<float>(texture->height()) * uvRect.height));
}

void RawImage::describe(TypeBuilder<RawImage>& t) {
  t.base<Graphic>()
      .field("texture", &RawImage::texture)
      .field("uvRect", &RawImage::uvRect)
      .method("SetNativeSize", &RawImage::SetNativeSize);
}
ENGINE_TYPE(RawImage);

// ------------------------------------------------------------------ masks

void Mask::describe(TypeBuilder<Mask>& t) { t.field("showMaskGraphic", &Mask::showMaskGraphic); }
ENGINE_TYPE(Mask);

// Registers no fields, so the component is described by its type alone.
void RectMask2D::describe(TypeBuilder<RectMask2D>&) {}
ENGINE_TYPE(RectMask2D);

}  // namespace engine
