/*
 * Gives images their pictures and animates them: drifting, pulsing, cross-fading, filling and
 * lighting up bar boxes. ImageDrift::Step is the shared motion code, called from the Update of
 * ImageCarrusel and imageSimple, which must first store the resting position in startPosition. The
 * gallery and the two fill widgets with a PlayAnim or PlayAnimation method run as routines that
 * wait a frame between steps, while the other animations count time in Update. Image references
 * are tested before use, so a missing image skips the drawing. The describe functions at the end
 * register the types and their settings.
 */
#include "ui/widgets/image_widgets.h"

#include <algorithm>

#include "core/texture_sprite_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "engine/registry/type_builder.h"
#include "engine/resources/text_asset.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace {

// The pointer shares the holder's ownership, so the asset lives as long as the result is kept; an
// empty reference gives null.
std::shared_ptr<engine::TextAsset> Shared(const engine::AssetRef<engine::TextAsset>& ref) {
  return ref ? std::shared_ptr<engine::TextAsset>(ref.holder(), ref.get()) : nullptr;
}

void SetAlpha(engine::Image* image, float alpha) {
  if (!image) return;
  engine::Color c = image->color;
  c.a = alpha;
  image->color = c;
}

// Eases in and out, with the input clamped so the result stays within 0 and 1: 0.25 gives 0.156,
// 0.5 gives 0.5 and 0.75 gives 0.844.
float SmoothStep(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

float Dt() {
  return static_cast<float>(engine::Time::deltaTime());
}

}  // namespace

// --- drift and pulse ---

void ImageDrift::Step(float dt, engine::Transform* first, engine::Transform* second) {
  // A duration of 0 switches this channel off. With initial_Position 0 and target_Position x 10,
  // the first run goes from rest to 10 to the right; the next has direction -1, so v falls from 0
  // to -1 and the image returns.
  if (TimeAniPosition != 0 && first) {
    counterPosition += dt;
    const float p = counterPosition / TimeAniPosition;
    if (p < 1) {
      const float v = EaseFunction::EaseValue(_tipoEasePosition, p) * direction;
      const engine::Vector3 at = startPosition + initial_Position * (1 - v) + target_Position * v;
      first->setLocalPosition(at);
      // The second image gets the very same position, so the two pictures of a cross-fade stay on
      // top of each other.
      if (second) second->setLocalPosition(at);
    } else {
      // The next run is measured from where this one left the image, which is why the base is read
      // again before the direction turns.
      startPosition = first->localPosition();
      direction = -direction;
      counterPosition = 0;
    }
  }
  if (TimeAniScale != 0 && first) {
    counterScale += dt;
    const float p = counterScale / TimeAniScale;
    if (p < 1) {
      const float v = EaseFunction::EaseValue(_tipoEase, p);
      const engine::Vector3 scale = initial_scale * (1 - v) + target_scale * v;
      first->setLocalScale(scale);
      if (second) second->setLocalScale(scale);
    } else {
      // Swapping the ends makes the pulse run back: 1 to 1.2, then 1.2 to 1. The two fields
      // themselves change, so they hold the ends of the current run.
      std::swap(initial_scale, target_scale);
      counterScale = 0;
    }
  }
}

// --- ImageCarrusel ---

int ImageCarrusel::Wrapped(int index) const {
  // The size is made an int first so that negative indices work; % keeps the sign, hence the added
  // n. With 3 pictures, -1 gives 2 and 3 gives 0. An empty list gives 0, which UpdateImage then
  // rejects.
  const int n = static_cast<int>(images_assets.size());
  return n == 0 ? 0 : ((index % n) + n) % n;
}

void ImageCarrusel::UpdateImage(int indextexture, bool infirstimage) {
  engine::Image* target = infirstimage ? image.get() : second.get();
  if (!target || indextexture < 0 || indextexture >= static_cast<int>(images_assets.size())) return;
  target->setSprite(TextureSpriteManager::GetSpriteFromAsset(
      Shared(images_assets[static_cast<size_t>(indextexture)]), texture_width, texture_height));
}

// Replaces picture 0, or adds it to an empty list, and shows it on the first image. Other entries
// stay in the list.
void ImageCarrusel::UpdateSingleTexture(const engine::AssetRef<engine::TextAsset>& newimage) {
  if (images_assets.empty())
    images_assets.push_back(newimage);
  else
    images_assets[0] = newimage;
  UpdateImage(0, true);
}

void ImageCarrusel::Start() {
  image = gameObject()->GetComponent<engine::Image>();
  engine::Image* first = image.get();
  if (!first) return;
  UpdateImage(Wrapped(index_image), true);
  // Read before the early return below, because a single picture does not cross-fade but can still
  // drift.
  startPosition = first->transform()->localPosition();
  if (images_assets.size() < 2) return;
  // The second image, drawn right after the first.
  engine::Transform* own = first->transform();
  engine::RectTransform* rect =
      engine::RectTransform::Create(gameObject()->name() + "_clone", own->parent());
  if (const engine::RectTransform* from = engine::RectTransform::Cast(own)) {
    rect->setAnchorMin(from->anchorMin());
    rect->setAnchorMax(from->anchorMax());
    rect->setPivot(from->pivot());
    rect->setSizeDelta(from->sizeDelta());
  }
  rect->setPosition(own->position());
  rect->setLocalScale(own->localScale());
  rect->SetSiblingIndex(own->GetSiblingIndex() + 1);
  engine::Image* clone = rect->gameObject()->AddComponent<engine::Image>();
  clone->color = first->color;
  clone->raycastTarget = first->raycastTarget;
  second = clone;
  // Starts with the blend counted as over, so no fade runs until the first change of picture.
  counterBlend = TimeBlending;
  index_image = Wrapped(index_image + 1);
  UpdateImage(index_image, false);
}

void ImageCarrusel::Update() {
  const float dt = Dt();
  engine::Image* first = image.get();
  engine::Image* top = second.get();
  if (images_assets.size() >= 2 && first) {
    counterChange += dt;
    counterBlend += dt;
    if (counterChange >= TextureDuration) {
      counterChange = 0;
      counterBlend = 0;
      // The lower image takes over the picture the upper one was showing, then the upper one gets
      // the next. With 3 pictures and index_image 1, the lower shows 1 and the upper 2, and the
      // fade leads from 1 to 2.
      UpdateImage(index_image, true);
      index_image = Wrapped(index_image + 1);
      UpdateImage(index_image, false);
    }
    // Without a blending time the ratio is 1, which avoids dividing by 0 and leaves the alphas
    // alone. With 0.5 s, 0.1 s into the blend gives 0.2: the lower image has alpha 0.8, the upper
    // 0.2.
    const float b = TimeBlending > 0 ? counterBlend / TimeBlending : 1;
    if (b < 1) {
      SetAlpha(first, 1 - b);
      SetAlpha(top, b);
    }
  }
  Step(dt, first ? first->transform() : nullptr, top ? top->transform() : nullptr);
}

// --- imageSimple ---

void imageSimple::Awake() {
  UpdateImage();
}

void imageSimple::UpdateImage() {
  if (!imagebg) imagebg = gameObject()->GetComponent<engine::Image>();
  engine::Image* target = imagebg.get();
  if (!target) return;
  // The delayed asset comes first whenever it is set; images_asset is not tried if that load
  // yields nothing.
  std::shared_ptr<engine::TextAsset> asset = !image_delayedasset.isEmpty()
                                                 ? image_delayedasset.LoadAsset<engine::TextAsset>()
                                                 : Shared(images_asset);
  if (asset) {
    target->color = engine::Color(1, 1, 1, 1);
    target->setSprite(TextureSpriteManager::GetSpriteFromAsset(asset));
  } else {
    // Without a picture the image turns fully transparent, so neither an old sprite nor a plain
    // white box shows. The branch above makes it opaque again.
    target->color = engine::Color(1, 1, 1, 0);
  }
  // Step adds its offsets to this position, so it has to be known before the first Update; Awake
  // sees to that.
  if (isAnimate) startPosition = target->transform()->localPosition();
}

void imageSimple::Update() {
  if (!isAnimate) return;
  if (engine::Image* target = imagebg.get()) Step(Dt(), target->transform(), nullptr);
}

// --- ImageGallery ---

void ImageGallery::SetAlpha(int index, float alpha) {
  // Indices out of range and empty entries are ignored here, so the routines below pass theirs
  // unchecked.
  if (index < 0 || index >= static_cast<int>(Gallery.size())) return;
  if (engine::CanvasGroup* g = Gallery[static_cast<size_t>(index)].get()) g->alpha = alpha;
}

void ImageGallery::Start() {
  StartRoutine(&ImageGallery::Run);
}

engine::Routine<> ImageGallery::Run() {
  const int n = static_cast<int>(Gallery.size());
  // An empty gallery ends the routine, which also keeps the % n below from dividing by 0.
  if (n == 0) co_return;
  if (Randomize) StartIdx = engine::Random::Range(0, n);
  for (int i = 0; i < n; ++i) SetAlpha(i, 0);
  SetAlpha(StartIdx, 1);
  shown = StartIdx;
  // A random first wait of up to Delay, so galleries that start together need not change together.
  co_await engine::WaitSeconds(engine::Random::Range(0.0f, Delay));
  for (;;) {
    // The blend comes on top of this wait: ChangeTime 5 and BlendTime 1 give a change about every
    // 6 s.
    co_await engine::WaitSeconds(ChangeTime);
    const int next = (shown + 1) % n;
    co_await Blend(shown, next);
    shown = next;
  }
}

engine::Routine<> ImageGallery::Blend(int from, int to) {
  float remaining = BlendTime;
  while (remaining > 0) {
    const float i = remaining / BlendTime;
    SetAlpha(from, i);
    SetAlpha(to, 1 - i);
    remaining -= Dt();
    co_await engine::NextFrame();
  }
  // The loop stops short of the exact ends, so they are set here. The new entry comes last: in a
  // gallery of one, both indices are the same and the entry must end visible.
  SetAlpha(from, 0);
  SetAlpha(to, 1);
}

// --- ImageFillClock ---

void ImageFillClock::Awake() {
  if (!ImageToAnim) ImageToAnim = gameObject()->GetComponent<engine::Image>();
  if (engine::Image* i = ImageToAnim.get()) i->type = engine::ImageType::Filled;
}

void ImageFillClock::OnEnable() {
  if (AnimOnEnable) PlayAnim();
}

void ImageFillClock::PlayAnim() {
  // Stops the earlier run first; two at once would both write the fill amount.
  StopRoutine(running_);
  running_ = StartRoutine(&ImageFillClock::Animate);
}

engine::Routine<> ImageFillClock::Animate() {
  for (;;) {
    for (const bool growing : {true, false}) {
      // The direction turns while the image is full, so the turn is not seen, and the gap then
      // opens the same way round as the filling went.
      if (engine::Image* i = ImageToAnim.get()) i->fillClockwise = growing;
      for (float t = 0; t < AnimTimeSeconds; t += Dt()) {
        // With AnimTimeSeconds 2 and t 0.5 the eased value is 0.156: the fill is 0.156 while
        // growing and 0.844 while shrinking.
        const float s = SmoothStep(t / AnimTimeSeconds);
        if (engine::Image* i = ImageToAnim.get()) i->setFillAmount(growing ? s : 1 - s);
        co_await engine::NextFrame();
      }
      if (engine::Image* i = ImageToAnim.get()) i->setFillAmount(growing ? 1.0f : 0.0f);
    }
  }
}

// --- ImageFillAnim ---

void ImageFillAnim::OnEnable() {
  if (ActiveOnEnabled) PlayAnimation();
}

void ImageFillAnim::OnDisable() {
  // Stops only what OnEnable manages; with ActiveOnEnabled off, a run begun through PlayAnimation
  // is left to its caller.
  if (ActiveOnEnabled) Stop();
}

void ImageFillAnim::PlayAnimation() {
  StopRoutine(running_);
  running_ = StartRoutine(&ImageFillAnim::Animate);
}

void ImageFillAnim::Stop() {
  StopRoutine(running_);
}

engine::Routine<> ImageFillAnim::Animate() {
  // Loop is read between passes, so clearing it lets the current pass run to its end, while Stop
  // ends it at once.
  while (Loop) {
    for (float t = time; t > 0; t -= Dt()) {
      // t counts down but the curve is read forwards: with time 4 and t 3, it is read at 0.25.
      if (engine::Image* i = Img.get()) i->setFillAmount(Values.Evaluate(1 - t / time));
      co_await engine::NextFrame();
    }
  }
}

// --- canvasfillanimation ---

void canvasfillanimation::Awake() {
  image = gameObject()->GetComponent<engine::Image>();
}

void canvasfillanimation::Update() {
  if (!isRunning) return;
  elapsed += Dt();
  // A duration of 0 or less gives 2, which goes straight to the end branch without dividing.
  const float p = durationAnimation > 0 ? elapsed / durationAnimation : 2;
  if (p <= 1) {
    if (engine::Image* i = image.get()) {
      i->setFillAmount(AnimationFillValue.Evaluate(p));
      // The curve's value is the weight between the two colours, so it is clamped to 0 to 1; the
      // fill curve's value is passed on as it is.
      i->color = engine::Color::Lerp(initialColor, finalColor,
                                     std::clamp(AnimationColor.Evaluate(p), 0.0f, 1.0f));
    }
    return;
  }
  if (isLoop)
    elapsed = 0;
  else
    isRunning = false;
}

// --- ProgressBar ---

namespace {
// n is the index of the last box shown, not a count: 2 shows boxes 0, 1 and 2, and -1 hides them
// all. The index is compared as an int because an unsigned comparison would turn -1 into a huge
// number.
void ShowUpTo(const std::vector<engine::Ref<engine::Behaviour>>& boxes, int n) {
  for (size_t i = 0; i < boxes.size(); ++i)
    if (engine::Behaviour* b = boxes[i].get()) b->setEnabled(static_cast<int>(i) <= n);
}
}  // namespace

void ProgressBar::updateBar(int newvalue) {
  // Storing the value does not redraw by itself; code that writes valor directly leaves the boxes
  // as they were.
  valor = newvalue;
  ShowUpTo(boxes, valor);
}

void ProgressBar::updateBarYellow(int newvalue) {
  valor_yellow = newvalue;
  ShowUpTo(boxes_yellow, valor_yellow);
}

// --- registration ---

template <class C>
void ImageDrift::Describe(engine::TypeBuilder<C>& t) {
  using E = EaseFunction::tipoEase;
  // A pointer to an inherited member has the base class's type, so each is cast to the component's
  // own type C for its builder. The counters, direction and startPosition are running state and
  // are not registered.
  t.field("TimeAniPosition", static_cast<float C::*>(&C::TimeAniPosition))
      .field("_tipoEasePosition", static_cast<E C::*>(&C::_tipoEasePosition))
      .field("initial_Position", static_cast<engine::Vector3 C::*>(&C::initial_Position))
      .field("target_Position", static_cast<engine::Vector3 C::*>(&C::target_Position))
      .field("TimeAniScale", static_cast<float C::*>(&C::TimeAniScale))
      .field("_tipoEase", static_cast<E C::*>(&C::_tipoEase))
      .field("initial_scale", static_cast<engine::Vector3 C::*>(&C::initial_scale))
      .field("target_scale", static_cast<engine::Vector3 C::*>(&C::target_scale));
}

void ImageCarrusel::describe(engine::TypeBuilder<ImageCarrusel>& t) {
  using C = ImageCarrusel;
  // The two image references are left out because Start fills them in.
  t.field("images_assets", &C::images_assets)
      .field("index_image", &C::index_image)
      .field("texture_width", &C::texture_width)
      .field("texture_height", &C::texture_height)
      .field("TextureDuration", &C::TextureDuration)
      .field("TimeBlending", &C::TimeBlending);
  ImageDrift::Describe(t);
}
ENGINE_TYPE(ImageCarrusel);

void imageSimple::describe(engine::TypeBuilder<imageSimple>& t) {
  using C = imageSimple;
  t.field("imagebg", &C::imagebg)
      .field("images_asset", &C::images_asset)
      .field("image_delayedasset", &C::image_delayedasset)
      .field("isAnimate", &C::isAnimate)
      .method("UpdateImage", &C::UpdateImage);
  ImageDrift::Describe(t);
}
ENGINE_TYPE(imageSimple);

void ImageGallery::describe(engine::TypeBuilder<ImageGallery>& t) {
  using C = ImageGallery;
  t.field("Gallery", &C::Gallery)
      .field("ChangeTime", &C::ChangeTime)
      .field("BlendTime", &C::BlendTime)
      .field("StartIdx", &C::StartIdx)
      .field("Delay", &C::Delay)
      .field("Randomize", &C::Randomize);
}
ENGINE_TYPE(ImageGallery);

void ImageFillClock::describe(engine::TypeBuilder<ImageFillClock>& t) {
  using C = ImageFillClock;
  t.field("AnimTimeSeconds", &C::AnimTimeSeconds)
      .field("AnimOnEnable", &C::AnimOnEnable)
      .field("ImageToAnim", &C::ImageToAnim)
      .method("PlayAnim", &C::PlayAnim);
}
ENGINE_TYPE(ImageFillClock);

void ImageFillAnim::describe(engine::TypeBuilder<ImageFillAnim>& t) {
  using C = ImageFillAnim;
  t.field("time", &C::time)
      .field("ActiveOnEnabled", &C::ActiveOnEnabled)
      .field("Loop", &C::Loop)
      .field("Values", &C::Values)
      .field("Img", &C::Img)
      .method("PlayAnimation", &C::PlayAnimation)
      .method("Stop", &C::Stop);
}
ENGINE_TYPE(ImageFillAnim);

void canvasfillanimation::describe(engine::TypeBuilder<canvasfillanimation>& t) {
  using C = canvasfillanimation;
  t.field("durationAnimation", &C::durationAnimation)
      .field("isLoop", &C::isLoop)
      .field("AnimationFillValue", &C::AnimationFillValue)
      .field("initialColor", &C::initialColor)
      .field("finalColor", &C::finalColor)
      .field("AnimationColor", &C::AnimationColor);
}
ENGINE_TYPE(canvasfillanimation);

void ProgressBar::describe(engine::TypeBuilder<ProgressBar>& t) {
  using C = ProgressBar;
  t.field("boxes", &C::boxes)
      .field("boxes_yellow", &C::boxes_yellow)
      .field("valor", &C::valor)
      .field("valor_yellow", &C::valor_yellow)
      .method("updateBar", &C::updateBar)
      .method("updateBarYellow", &C::updateBarYellow);
}
ENGINE_TYPE(ProgressBar);
