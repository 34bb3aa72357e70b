// The pressure gauge's colours after each frame, by the gauge's fill: the fire marks past 82 %,
// the glow's red rising from 65 %, and the zoom marks repainted white only once when the fill
// drops back to 35 % or less.

#include <gtest/gtest.h>

#include "combat/player/input/ui3dtouch.h"
#include "core/centinelas.h"
#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"
#include "tests/support/engine_fixture.h"

namespace {

using Colour = Centinelas::enumcolores;

// Wires all six graphics to the gauge. Tests set the fill through Frame, which runs one frame so
// that LateUpdate paints, and then compare colours with the palette.
class Ui3dTouchTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    gauge_ = engine::GameObject::Create("Gauge")->AddComponent<ui3dtouch>();
    gauge_->fillimage = Add<engine::Image>("Fill");
    gauge_->ZoomText1 = Add<engine::Text>("ZoomText");
    gauge_->ZoomLine = Add<engine::Image>("ZoomLine");
    gauge_->FireLine = Add<engine::Image>("FireLine");
    gauge_->FireText = Add<engine::Text>("FireText");
    gauge_->fxadd = Add<engine::Image>("Glow");
    Step();
  }
  template <class T>
  static T* Add(const char* name) {
    return engine::GameObject::Create(name)->AddComponent<T>();
  }
  // Reduces the stored float colour to 8 bits a channel, so it can be compared exactly with a
  // palette entry.
  static engine::Color32 Of(const engine::Graphic& g) { return engine::Color32(g.color); }
  static engine::Color32 Palette(Colour c, int alpha) { return Centinelas::_color(c, alpha); }
  void Frame(float fill) {
    gauge_->fillimage->setFillAmount(fill);
    Step();
  }
  ui3dtouch* gauge_ = nullptr;
};

// The three fills cover each stretch of the glow: orange past 0.82, the red ramp between 0.65 and
// 0.82, and below 0.65, where the ramp would be negative (0.5 gives -191) and is held at 0.
TEST_F(Ui3dTouchTest, TheFireMarksAndGlowFollowTheFill) {
  struct Case {
    float fill;
    Colour text;
    int textAlpha;
    Colour line;
    int fillAlpha;
    Colour glow;
    int glowAlpha;
  };
  const Case cases[] = {
      {0.9f, Colour::negro, 255, Colour::negro, 230, Colour::naranja, 255},
      {0.8f, Colour::blanco, 120, Colour::blanco, 200, Colour::rojo,
       191},  // (0.8 - 0.65) × 5 × 255
      {0.5f, Colour::blanco, 120, Colour::blanco, 200, Colour::rojo, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fill);
    Frame(c.fill);
    EXPECT_EQ(Of(*gauge_->FireText), Palette(c.text, c.textAlpha));
    // The line's alpha is 120 on both sides of the threshold, so the cases carry only its colour.
    EXPECT_EQ(Of(*gauge_->FireLine), Palette(c.line, 120));
    EXPECT_EQ(Of(*gauge_->fillimage), Palette(Colour::naranja, c.fillAlpha));
    EXPECT_EQ(Of(*gauge_->fxadd), Palette(c.glow, c.glowAlpha));
  }
}

TEST_F(Ui3dTouchTest, TheZoomMarksDarkenPast35PercentAndTurnWhiteOnceBelow) {
  Frame(0.2f);  // the first frame paints them white
  EXPECT_EQ(Of(*gauge_->ZoomText1), Palette(Colour::blanco, 120));
  EXPECT_FALSE(gauge_->changedColor1);
  gauge_->ZoomLine->color = engine::Color::green();  // left alone while nothing changes
  // The gauge never paints this line green, so green surviving the frame proves that the white
  // repaint was skipped.
  Frame(0.3f);
  EXPECT_EQ(gauge_->ZoomLine->color, engine::Color::green());
  Frame(0.5f);
  EXPECT_EQ(Of(*gauge_->ZoomText1), Palette(Colour::negro, 120));
  EXPECT_EQ(Of(*gauge_->ZoomLine), Palette(Colour::negro, 120));
  // Exactly 0.35 counts as below, because the marks darken only above it.
  Frame(0.35f);
  EXPECT_EQ(Of(*gauge_->ZoomLine), Palette(Colour::blanco, 120));

  // Disabled, it paints nothing.
  gauge_->setEnabled(false);
  // A fill of 0.9 would turn the line black if the component still painted.
  Frame(0.9f);
  EXPECT_EQ(Of(*gauge_->ZoomLine), Palette(Colour::blanco, 120));
}

}  // namespace
