// The image and bar widgets through the engine's frames: the carousel's cross-fade and its drift,
// the gallery's turn, the single picture, the fill animations and the bar of boxes.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/texture_sprite_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/resources/resources.h"
#include "engine/resources/text_asset.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/engine_fixture.h"
#include "ui/widgets/image_widgets.h"

namespace {

// Ten frames a second make the steps easy to read as time: Step(10) is one second and a single
// frame a tenth.
class ImageWidgetsTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    SetFrameRate(10);
    canvas = engine::RectTransform::Create("Canvas");
    canvas->gameObject()->AddComponent<engine::Canvas>();
  }
  // Each image becomes a child of the canvas, so the order of creation is the sibling order and
  // the canvas's child count shows whether a widget has added an image.
  engine::GameObject* ImageObject(const std::string& name) {
    engine::RectTransform* rect = engine::RectTransform::Create(name, canvas);
    rect->gameObject()->AddComponent<engine::Image>();
    return rect->gameObject();
  }
  // Pictures of the content: the chapters' backgrounds.
  static engine::AssetRef<engine::TextAsset> Picture(int chapter) {
    // EXPECT and not ASSERT, because a function that returns a value cannot use ASSERT; a failed
    // load is reported and the empty reference is returned.
    engine::AssetRef<engine::TextAsset> ref;
    EXPECT_TRUE(ref.Load("UI/Chapters/chapter" + std::to_string(chapter) + "_low"));
    return ref;
  }
  static const engine::Sprite* SpriteOf(const engine::Image* image) { return image->sprite.get(); }

  engine::RectTransform* canvas = nullptr;
};

// Four seconds pass, enough for two changes in a carousel of several pictures. The single child of
// the canvas and the empty second image show that no copy was made for a fade.
TEST_F(ImageWidgetsTest, ACarouselOfOnePictureShowsItAndNeverChanges) {
  engine::GameObject* go = ImageObject("Banner");
  auto* carousel = go->AddComponent<ImageCarrusel>();
  carousel->images_assets = {Picture(1)};
  Step(40);
  ASSERT_NE(carousel->image.get(), nullptr);
  EXPECT_NE(SpriteOf(carousel->image.get()), nullptr);
  EXPECT_EQ(carousel->second.get(), nullptr);
  EXPECT_EQ(canvas->childCount(), 1);
}

// The indices count from 0 and the chapters from 1, so index 2 is chapter 3. The next index wraps,
// (2 + 1) % 3 = 0, which is chapter 1. The index is set before the first Step, in which the
// carousel makes its copy, placed right after the original so that it is drawn over it.
TEST_F(ImageWidgetsTest, ACarouselStartingAtTheLastPictureCrossFadesToTheNextInTurn) {
  engine::GameObject* go = ImageObject("Banner");
  auto* carousel = go->AddComponent<ImageCarrusel>();
  carousel->images_assets = {Picture(1), Picture(2), Picture(3)};
  carousel->index_image = 2;
  Step();
  engine::Image* first = carousel->image.get();
  engine::Image* second = carousel->second.get();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->gameObject()->name(), "Banner_clone");
  EXPECT_EQ(second->transform()->GetSiblingIndex(), first->transform()->GetSiblingIndex() + 1);
  // Sprites are compared by address, which works because the manager gives the same sprite for the
  // same asset.
  const auto sprite = [](int chapter) -> const engine::Sprite* {
    const engine::AssetRef<engine::TextAsset> ref = Picture(chapter);
    // This shared pointer points at the asset but shares the ownership of the reference's holder,
    // so the asset stays alive as long as the pointer does.
    return TextureSpriteManager::GetSpriteFromAsset(
               std::shared_ptr<engine::TextAsset>(ref.holder(), ref.get()))
        .get();
  };
  // Picture 2 underneath, picture 0 prepared on top.
  EXPECT_EQ(SpriteOf(first), sprite(3));
  EXPECT_EQ(SpriteOf(second), sprite(1));
  Step(20);  // 2 s: picture 0 underneath, picture 1 fades in over 2 s
  EXPECT_EQ(SpriteOf(first), sprite(1));
  EXPECT_EQ(SpriteOf(second), sprite(2));
  Step(10);
  // One second into a fade of two: the upper picture has come halfway in and the lower one halfway
  // out. The tolerance is a little more than one frame's change, 0.1 / 2 = 0.05.
  EXPECT_NEAR(second->color.a, 0.5f, 0.06f);
  EXPECT_NEAR(first->color.a, 0.5f, 0.06f);
  Step(10);
  // At the end of the fade the picture that came in moves to the lower image and the next one is
  // prepared above it, so the pair is now indices 1 and 2.
  EXPECT_EQ(SpriteOf(first), sprite(2));
  EXPECT_EQ(SpriteOf(second), sprite(3));
}

TEST_F(ImageWidgetsTest, TheDriftGoesToItsTargetAndBackAndTheScalePulses) {
  // Replaces the fixture's ten frames a second, whose tenths are not exact in binary.
  SetFrameRate(4);  // quarter seconds, exact in floats
  engine::GameObject* go = ImageObject("Banner");
  auto* carousel = go->AddComponent<ImageCarrusel>();
  carousel->images_assets = {Picture(1)};
  carousel->TimeAniPosition = 1;
  carousel->target_Position = engine::Vector3(10, 0, 0);
  carousel->TimeAniScale = 1;
  carousel->target_scale = engine::Vector3(2, 2, 1);
  std::vector<float> xs, scales;
  for (int i = 0; i < 9; ++i) {
    Step();
    xs.push_back(go->transform()->localPosition().x);
    scales.push_back(go->transform()->localScale().x);
  }
  // Out by a quarter a frame; at the end of the way the last place is where the way back
  // starts; back to the start, and out again.
  const size_t top = static_cast<size_t>(std::max_element(xs.begin(), xs.end()) - xs.begin());
  // The checks below read from top - 1 to top + 4, so both ends are verified first; top is
  // unsigned and would wrap below zero.
  ASSERT_GE(top, 1u);
  ASSERT_LE(top + 4, xs.size() - 1);
  // The highest place seen is 7.5 and not the target's 10. max_element gives the first of equal
  // values, so the way back is counted from the first frame at 7.5: two frames later x is 5, four
  // frames later 0.
  EXPECT_FLOAT_EQ(xs[top], 7.5f);
  EXPECT_FLOAT_EQ(xs[top - 1], 5);
  EXPECT_FLOAT_EQ(xs[top + 2], 5);
  EXPECT_FLOAT_EQ(xs[top + 4], 0);
  // Both movements take one second each way, so they share the index: halfway out, with x at 5,
  // the scale is halfway from 1 to 2.
  EXPECT_FLOAT_EQ(scales[top - 1], 1.5f);
  EXPECT_FLOAT_EQ(scales[top + 2], 1.75f);  // from 2 back toward 1
}

TEST_F(ImageWidgetsTest, ASinglePictureWithoutAnAssetIsTransparent) {
  struct Case {
    bool withAsset;
    float alpha;
  };
  for (const Case c : {Case{false, 0}, Case{true, 1}}) {
    engine::GameObject* go = ImageObject("Picture");
    // The picture is configured while inactive, so that the widget finds its asset, or none, when
    // it is activated.
    go->SetActive(false);
    auto* picture = go->AddComponent<imageSimple>();
    if (c.withAsset) picture->image_delayedasset = DelayedAsset("UI/Chapters/chapter2_low");
    go->SetActive(true);
    Step();
    const engine::Image* image = go->GetComponent<engine::Image>();
    EXPECT_FLOAT_EQ(image->color.a, c.alpha) << c.withAsset;
    EXPECT_EQ(SpriteOf(image) != nullptr, c.withAsset);
  }
}

// The gallery stays inactive until its list and start index are set. The change from 2 to 0 proves
// the wrap at the end, and five recorded values cover more than a full round.
TEST_F(ImageWidgetsTest, AGalleryOfThreeFromTheLastBlendsToTheFirstAndOnInTurn) {
  engine::GameObject* root = ImageObject("Gallery");
  root->SetActive(false);
  auto* gallery = root->AddComponent<ImageGallery>();
  for (int i = 0; i < 3; ++i) {
    engine::GameObject* picture = ImageObject("Picture" + std::to_string(i));
    gallery->Gallery.emplace_back(picture->AddComponent<engine::CanvasGroup>());
  }
  gallery->StartIdx = 2;
  gallery->Delay = 0;
  root->SetActive(true);
  const auto alphas = [&] {
    std::vector<float> a;
    for (const auto& g : gallery->Gallery) a.push_back(g->alpha);
    return a;
  };
  Step();
  EXPECT_EQ(alphas(), (std::vector<float>{0, 0, 1}));
  std::vector<int> shown = {gallery->shown};
  // Only changes of the shown index are recorded. The limit of 200 frames, 20 s, lets a gallery
  // that stands still fail the comparison instead of looping forever.
  for (int i = 0; i < 200 && shown.size() < 5; ++i) {
    Step();
    if (gallery->shown != shown.back()) shown.push_back(gallery->shown);
  }
  EXPECT_EQ(shown, (std::vector<int>{2, 0, 1, 2, 0}));
  // Read in the frame in which the index changed: the blend is then complete, with exact ones and
  // zeros, so the index moves at the end of a blend and not at its start.
  EXPECT_EQ(alphas(), (std::vector<float>{1, 0, 0}));
}

// Three widgets one after another. Five frames are half a second, so a linear curve over one
// second stands at 0.5, and the 0.11 tolerance allows for one frame more or less.
TEST_F(ImageWidgetsTest, TheFillsFollowTheirCurvesAndALoopClearedDoesNotAnimate) {
  engine::GameObject* go = ImageObject("Fill");
  go->SetActive(false);
  auto* anim = go->AddComponent<ImageFillAnim>();
  anim->Img = go->GetComponent<engine::Image>();
  anim->Values = engine::Curve::Linear(0, 0, 1, 1);
  anim->Loop = false;
  go->SetActive(true);
  Step(5);
  EXPECT_FLOAT_EQ(anim->Img->fillAmount(), 1);  // as made: nothing ran

  anim->Loop = true;
  // Setting Loop after the activation starts nothing by itself; the animation has to be played.
  anim->PlayAnimation();
  Step(5);
  EXPECT_NEAR(anim->Img->fillAmount(), 0.5f, 0.11f);

  engine::GameObject* clockObject = ImageObject("Clock");
  auto* clock = clockObject->AddComponent<ImageFillClock>();
  clock->AnimTimeSeconds = 1;
  Step(5);
  const engine::Image* dial = clockObject->GetComponent<engine::Image>();
  EXPECT_EQ(dial->type, engine::ImageType::Filled);
  EXPECT_TRUE(dial->fillClockwise);
  // Half of the time gives 3 * 0.25 - 2 * 0.125 = 0.5, so the eased fill meets the linear one at
  // this point.
  EXPECT_NEAR(dial->fillAmount(), 0.5f, 0.1f);  // smooth step at the half
  Step(10);
  // At 1.5 s the first turn is over and the dial runs the other way round.
  EXPECT_FALSE(dial->fillClockwise);
  EXPECT_LT(dial->fillAmount(), 0.6f);

  engine::GameObject* tinted = ImageObject("Tinted");
  tinted->SetActive(false);
  auto* colour = tinted->AddComponent<canvasfillanimation>();
  colour->durationAnimation = 1;
  colour->AnimationFillValue = engine::Curve::Linear(0, 0, 1, 1);
  colour->AnimationColor = engine::Curve::Linear(0, 0, 1, 1);
  colour->initialColor = engine::Color(1, 0, 0, 1);
  colour->finalColor = engine::Color(0, 0, 1, 1);
  tinted->SetActive(true);
  Step(5);
  const engine::Image* bar = tinted->GetComponent<engine::Image>();
  EXPECT_NEAR(bar->fillAmount(), 0.5f, 0.11f);
  // Blue goes from 0 in the first colour to 1 in the last, so this channel directly shows how far
  // the colour curve has come.
  EXPECT_NEAR(bar->color.b, 0.5f, 0.11f);
  Step(10);
  EXPECT_FALSE(colour->isRunning);  // no loop: the last values stay
  // The last value may be that of the frame before the end, about 0.9, so a full 1 is not
  // required.
  EXPECT_GT(bar->fillAmount(), 0.85f);
}

// A value is the index of the last box shown, so value + 1 boxes are on, kept between none and all
// five: 3 gives 4, -1 gives 0 and 9 gives 5. The same bar takes all the values in turn, up and
// down, so it must switch boxes off as well as on.
TEST_F(ImageWidgetsTest, TheBarShowsTheBoxesUpToItsValue) {
  engine::GameObject* go = ImageObject("Bar");
  auto* bar = go->AddComponent<ProgressBar>();
  for (int i = 0; i < 5; ++i)
    bar->boxes.emplace_back(ImageObject("Box" + std::to_string(i))->GetComponent<engine::Image>());
  // Counts the enabled images; the boxes' objects are not looked at.
  const auto shown = [&] {
    int n = 0;
    for (const auto& b : bar->boxes) n += b->enabled() ? 1 : 0;
    return n;
  };
  struct Case {
    int value, boxes;
  };
  for (const Case c : {Case{0, 1}, Case{3, 4}, Case{-1, 0}, Case{9, 5}}) {
    bar->updateBar(c.value);
    EXPECT_EQ(shown(), c.boxes) << c.value;
  }
}

}  // namespace
