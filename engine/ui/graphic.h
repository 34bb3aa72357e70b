#pragma once
// Graphics of the UI: what would be drawn is kept as plain values (colour, sprite, fill, text);
// rectangles, native sizes and aspect-fitted drawing areas are computed. A graphic with
// raycastTarget set is what pointers hit.

#include <memory>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/registry/asset_ref.h"

namespace engine {

class Canvas;
class RectTransform;
class Sprite;
class Texture2D;

namespace ui_detail {
// A value in 0..1; data outside that range is a load error.
struct UnitFloat {
  float v = 0.0f;
};
}  // namespace ui_detail

class Graphic : public Behaviour {
 public:
  Color color = Color::white();
  bool raycastTarget = true;

  RectTransform* rectTransform() const;
  // The nearest canvas above (or on) this graphic's object.
  Canvas* canvas() const;
  // Drawing alpha of the canvas renderer (fades of toggles and tweens); 1 by default.
  float canvasRendererAlpha() const { return rendererAlpha_; }
  void setCanvasRendererAlpha(float a) { rendererAlpha_ = a; }
  // colour alpha x canvas renderer alpha x the alphas of the canvas groups above.
  float effectiveAlpha() const;

  void SetColor(const Color& c) { color = c; }
  void SetRaycastTarget(bool v) { raycastTarget = v; }

  void OnEnable() override;

  static void describe(TypeBuilder<Graphic>& t);

 protected:
  Graphic() = default;

 private:
  float rendererAlpha_ = 1.0f;
};

enum class TextAnchor {
  UpperLeft = 0, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight
};
enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

// A label. The text is kept exactly as given, rich-text tags included.
class Text : public Graphic {
 public:
  std::string text;
  std::string font = "Arial";
  int fontSize = 14;
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool supportRichText = true;
  float lineSpacing = 1.0f;
  bool resizeTextForBestFit = false;
  // The font sizes a best-fit label may take (with resizeTextForBestFit).
  int resizeTextMinSize = 10;
  int resizeTextMaxSize = 40;

  void SetText(const std::string& s) { text = s; }

  static void describe(TypeBuilder<Text>& t);
};

enum class ImageType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

class Image : public Graphic {
 public:
  AssetRef<Sprite> sprite;
  ImageType type = ImageType::Simple;
  bool preserveAspect = false;
  bool fillCenter = true;
  FillMethod fillMethod = FillMethod::Radial360;
  // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: the corner or edge the fill
  // starts from (0 bottom ... 3 left, as laid out per method).
  int fillOrigin = 0;
  bool fillClockwise = true;

  float fillAmount() const { return fillAmount_.v; }
  void setFillAmount(float v);  // clamped to 0..1
  void SetFillAmount(float v) { setFillAmount(v); }

  void setSprite(std::shared_ptr<Sprite> s);
  // A sprite shown instead of `sprite` without changing it (null: none).
  std::shared_ptr<Sprite> overrideSprite;
  Sprite* activeSprite() const;

  // Pixels of the sprite per canvas unit (sprite pixels per unit / canvas reference).
  float pixelsPerUnit() const;
  // The sprite's size in canvas units (0 without a sprite).
  float preferredWidth() const;
  float preferredHeight() const;
  // Sizes the rectangle to the sprite (anchors collapsed onto anchorMin).
  void SetNativeSize();
  // Where the sprite is drawn in local space: the rectangle, or with preserveAspect the largest
  // part of it with the sprite's aspect, placed by the pivot.
  Rect GetDrawingRect() const;

  static void describe(TypeBuilder<Image>& t);

 private:
  ui_detail::UnitFloat fillAmount_{1.0f};
};

class RawImage : public Graphic {
 public:
  AssetRef<Texture2D> texture;
  Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};

  void setTexture(std::shared_ptr<Texture2D> t);
  // Sizes the rectangle to the texture's pixels times the uv rectangle.
  void SetNativeSize();

  static void describe(TypeBuilder<RawImage>& t);
};

// Clips its children to its rectangle: pointers outside it do not hit them.
class Mask : public Behaviour {
 public:
  bool showMaskGraphic = true;
  static void describe(TypeBuilder<Mask>& t);
};

// The same clipping without a graphic of its own.
class RectMask2D : public Behaviour {
 public:
  static void describe(TypeBuilder<RectMask2D>& t);
};

}  // namespace engine
