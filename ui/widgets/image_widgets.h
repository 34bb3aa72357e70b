#pragma once
// Small components that screens put on images, configured in the screens' data and running by
// themselves on the main thread:
// - ImageCarrusel: a carousel of pictures: every TextureDuration the picture underneath takes
//   the one on top and the next one fades in over TimeBlending on a second image made beside it
//   ("<name>_clone"); with fewer than two pictures nothing changes;
// - imageSimple: one picture from an image asset or a delayed one (fully transparent without);
// - both may drift back and forth (TimeAniPosition) and pulse in scale (TimeAniScale);
// - ImageGallery: canvas groups shown in turn, blending from one to the next;
// - ImageFillClock: a filled image growing clockwise and shrinking counter-clockwise, for ever;
// - ImageFillAnim: a fill read from a curve over `time`, repeated while Loop is set;
// - canvasfillanimation: a fill and a colour read from curves over durationAnimation;
// - ProgressBar: boxes shown up to a value.
// Pictures are image assets made into cached sprites (TextureSpriteManager).

#include <memory>
#include <vector>

#include "core/delayed_asset.h"
#include "core/ease_function.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/color.h"
#include "engine/math/curve.h"
#include "engine/math/vector.h"
#include "engine/registry/asset_ref.h"

namespace engine {
class CanvasGroup;
class Image;
class TextAsset;
class Transform;
template <class C>
class TypeBuilder;
}  // namespace engine

// The back-and-forth drift and the scale pulse that ImageCarrusel and imageSimple share (their
// settings are fields of both components).
struct ImageDrift {
  float TimeAniPosition = 0;
  EaseFunction::tipoEase _tipoEasePosition = EaseFunction::tipoEase::linear;
  engine::Vector3 initial_Position{0, 0, 0}, target_Position{0, 0, 0};
  float TimeAniScale = 0;
  EaseFunction::tipoEase _tipoEase = EaseFunction::tipoEase::linear;
  engine::Vector3 initial_scale{1, 1, 1}, target_scale{1, 1, 1};

  float counterPosition = 0, counterScale = 0, direction = 1;
  engine::Vector3 startPosition{0, 0, 0};

  // Moves and scales the transforms (all of them alike) by one frame.
  void Step(float dt, engine::Transform* first, engine::Transform* second);
  template <class C>
  static void Describe(engine::TypeBuilder<C>& t);
};

class ImageCarrusel : public engine::Behaviour, public ImageDrift {
 public:
  std::vector<engine::AssetRef<engine::TextAsset>> images_assets;
  int index_image = 0;
  int texture_width = 0, texture_height = 0;
  float TextureDuration = 2, TimeBlending = 2;

  engine::Ref<engine::Image> image, second;
  float counterChange = 0, counterBlend = 0;

  void Start() override;
  void Update() override;

  // Shows picture `indextexture` in the first image, or in the second when there is one.
  void UpdateImage(int indextexture, bool infirstimage);
  // Replaces the first picture and shows it.
  void UpdateSingleTexture(const engine::AssetRef<engine::TextAsset>& newimage);

  static void describe(engine::TypeBuilder<ImageCarrusel>& t);

 private:
  int Wrapped(int index) const;
};

class imageSimple : public engine::Behaviour, public ImageDrift {
 public:
  engine::Ref<engine::Image> imagebg;  // its own image when not set
  engine::AssetRef<engine::TextAsset> images_asset;
  DelayedAsset image_delayedasset;
  bool isAnimate = false;

  void Awake() override;
  void Update() override;
  void UpdateImage();

  static void describe(engine::TypeBuilder<imageSimple>& t);
};

class ImageGallery : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::CanvasGroup>> Gallery;
  float ChangeTime = 2, BlendTime = 1;
  int StartIdx = 0;
  float Delay = 1;
  bool Randomize = false;
  int shown = 0;

  void Start() override;

  static void describe(engine::TypeBuilder<ImageGallery>& t);

 private:
  engine::Routine<> Run();
  engine::Routine<> Blend(int from, int to);
  void SetAlpha(int index, float alpha);
};

class ImageFillClock : public engine::Behaviour {
 public:
  float AnimTimeSeconds = 2;
  bool AnimOnEnable = true;
  engine::Ref<engine::Image> ImageToAnim;

  void Awake() override;
  void OnEnable() override;
  void PlayAnim();

  static void describe(engine::TypeBuilder<ImageFillClock>& t);

 private:
  engine::Routine<> Animate();
  engine::RoutineHandle running_;
};

class ImageFillAnim : public engine::Behaviour {
 public:
  float time = 1;
  bool ActiveOnEnabled = true;
  bool Loop = true;
  engine::Curve Values;
  engine::Ref<engine::Image> Img;

  void OnEnable() override;
  void OnDisable() override;
  void PlayAnimation();
  void Stop();

  static void describe(engine::TypeBuilder<ImageFillAnim>& t);

 private:
  engine::Routine<> Animate();
  engine::RoutineHandle running_;
};

class canvasfillanimation : public engine::Behaviour {
 public:
  float durationAnimation = 1;
  bool isLoop = false;
  engine::Curve AnimationFillValue;
  engine::Color initialColor, finalColor;
  engine::Curve AnimationColor;

  engine::Ref<engine::Image> image;
  bool isRunning = true;
  float elapsed = 0;

  void Awake() override;
  void Update() override;

  static void describe(engine::TypeBuilder<canvasfillanimation>& t);
};

class ProgressBar : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::Behaviour>> boxes, boxes_yellow;  // images or renderers
  int valor = 0, valor_yellow = 0;

  // Shows the boxes 0 .. newvalue.
  void updateBar(int newvalue);
  void updateBarYellow(int newvalue);

  static void describe(engine::TypeBuilder<ProgressBar>& t);
};
