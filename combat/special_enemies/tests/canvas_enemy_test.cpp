// The special enemies' health panel: the texts of the percentage and value modes, when it opens
// and when it hides for good, its easing curves, and its show and hide animations frame by frame.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "combat/special_enemies/canvas_enemy.h"
#include "core/centinelas.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/engine_fixture.h"

namespace {

using Ease = CanvasEnemy::tipoEase;

// 47 frames a second: no animation of the default timing ends exactly on a frame.
constexpr double kFps = 47;

class CanvasEnemyTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    SetFrameRate(kFps);
  }
  // A panel with every widget, set up as a template sets it up; started.
  CanvasEnemy* Panel(bool percentage = true, Ease in = Ease::easeInBack,
                     Ease out = Ease::easeInBack) {
    engine::GameObject* go = engine::GameObject::Create("panel");
    go->SetActive(false);
    group_ = go->AddComponent<engine::CanvasGroup>();
    slide_ = engine::RectTransform::Create("slide", go->transform());
    slide_->setLocalPosition({0, 40, 0});
    box_ = engine::GameObject::Create("box")->transform();
    box_->SetParent(go->transform(), false);
    box_->setLocalScale({2, 1, 1});
    detail_ = engine::GameObject::Create("detail");
    label_ = engine::GameObject::Create("label")->AddComponent<engine::Text>();
    value_ = engine::GameObject::Create("value")->AddComponent<engine::Text>();
    auto* p = go->AddComponent<CanvasEnemy>();
    p->EaseModeIn = in;
    p->EaseModeOut = out;
    p->isPorcentaje = percentage;
    p->canvasgroup = group_;
    p->CanvasRect = slide_;
    p->bgbox = box_;
    p->showhidebgbox = detail_;
    p->damage_text = label_;
    p->damage_value_text = value_;
    go->SetActive(true);
    Step();
    return p;
  }
  // Frames until the running animation ends (at most `limit`).
  int FramesToEnd(const CanvasEnemy* p, int limit = 200) {
    int n = 0;
    while (p->isAction() && n < limit) {
      Step();
      ++n;
    }
    return n;
  }

  engine::CanvasGroup* group_ = nullptr;
  engine::RectTransform* slide_ = nullptr;
  engine::Transform* box_ = nullptr;
  engine::GameObject* detail_ = nullptr;
  engine::Text* label_ = nullptr;
  engine::Text* value_ = nullptr;
};

TEST_F(CanvasEnemyTest, StartsHiddenWithItsSlideAtTheOriginAndItsBoxFlat) {
  Panel();
  EXPECT_FLOAT_EQ(group_->alpha, 0);
  EXPECT_EQ(slide_->localPosition(), engine::Vector3(0, 0, 0));
  EXPECT_EQ(box_->localScale(), engine::Vector3(0, 1, 1));
  EXPECT_FALSE(detail_->activeSelf());
}

struct UpdateCase {
  const char* name;
  bool percentage;
  float damage;
  const char* text;
  bool destroyed;
};

void PrintTo(const UpdateCase& c, std::ostream* os) {
  *os << c.name;
}

class CanvasEnemyUpdateTest : public CanvasEnemyTest,
                              public ::testing::WithParamInterface<UpdateCase> {};

TEST_P(CanvasEnemyUpdateTest, WritesTheHealthAndOpensOrHidesForGood) {
  const UpdateCase& c = GetParam();
  CanvasEnemy* p = Panel(c.percentage);
  p->updateDamage(c.damage);
  EXPECT_EQ(value_->text, c.text);
  EXPECT_EQ(p->isDamaged(), c.destroyed);
  // A live target opens the panel; a destroyed one starts hiding instead.
  EXPECT_EQ(p->actionShow(), !c.destroyed);
  EXPECT_EQ(p->actionHide(), c.destroyed);
  RunFor(1);
  EXPECT_FLOAT_EQ(group_->alpha, c.destroyed ? 0 : 1);
  // Destroyed is for good: a later update of a live share writes nothing and keeps it hidden.
  p->updateDamage(0.1f);
  EXPECT_EQ(value_->text, c.destroyed ? c.text : c.percentage ? "90%" : "1");
}

INSTANTIATE_TEST_SUITE_P(
    Modes, CanvasEnemyUpdateTest,
    ::testing::Values(UpdateCase{"PercentIntact", true, 0, "100%", false},
                      UpdateCase{"PercentAlmostGone", true, 0.985f, "1%", false},
                      UpdateCase{"PercentAtTheDestroyedShare", true, 0.99f, "1%", true},
                      UpdateCase{"PercentOverOne", true, 1.2f, "0%", true},
                      UpdateCase{"ValueAFraction", false, 0.2f, "1", false},
                      UpdateCase{"ValueLarge", false, 250.4f, "251", false},
                      UpdateCase{"ValueZero", false, 0, "0", true},
                      UpdateCase{"ValueBelowZero", false, -3, "-3", true}),
    [](const ::testing::TestParamInfo<UpdateCase>& info) { return std::string(info.param.name); });

TEST_F(CanvasEnemyTest, TheLabelIsTheLevelOfTheInitialHealth) {
  CanvasEnemy* p = Panel();
  for (float health : {40.0f, 1500.0f, 5000.0f}) {
    p->updateText(0.5f, CanvasEnemy::LevelLabel(health));
    EXPECT_EQ(label_->text, "Lv" + std::to_string(Centinelas::levelenemy(health))) << health;
  }
  EXPECT_EQ(CanvasEnemy::LevelLabel(40), "Lv1");
  EXPECT_EQ(value_->text, "50%");
}

struct CurveCase {
  const char* name;
  float (*curve)(float, float, float);
  float at0, atHalf, at1;  // from 0 to 1
};

void PrintTo(const CurveCase& c, std::ostream* os) {
  *os << c.name;
}

class CanvasEnemyCurveTest : public ::testing::TestWithParam<CurveCase> {};

TEST_P(CanvasEnemyCurveTest, FromZeroToOne) {
  const CurveCase& c = GetParam();
  EXPECT_NEAR(c.curve(0, 1, 0), c.at0, 1e-5f);
  EXPECT_NEAR(c.curve(0, 1, 0.5f), c.atHalf, 1e-5f);
  EXPECT_NEAR(c.curve(0, 1, 1), c.at1, 1e-5f);
  // Another start and end scale the same shape.
  EXPECT_NEAR(c.curve(2, 5, 0.5f), 2 + 3 * c.atHalf, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Curves, CanvasEnemyCurveTest,
    ::testing::Values(CurveCase{"easeInBack", &CanvasEnemy::easeInBack, 0, -0.0876975f, 1},
                      CurveCase{"easeOutBack", &CanvasEnemy::easeOutBack, 0, 1.0876975f, 1},
                      CurveCase{"spring", &CanvasEnemy::spring, 0, 1.0510158f, 1},
                      CurveCase{"easeOutCubic", &CanvasEnemy::easeOutCubic, 0, 0.875f, 1},
                      CurveCase{"easeOutSine", &CanvasEnemy::easeOutSine, 0, 0.7071068f, 1},
                      CurveCase{"easeOutBounce", &CanvasEnemy::easeOutBounce, 0, 0.765625f, 1},
                      CurveCase{"easeOutElastic", &CanvasEnemy::easeOutElastic, 0, 1.015625f, 1}),
    [](const ::testing::TestParamInfo<CurveCase>& info) { return std::string(info.param.name); });

TEST_F(CanvasEnemyTest, EaseValueRunsEachCurveToOnePlusTheOvershootAndAnUnknownOneLinearly) {
  CanvasEnemy* p = Panel();
  EXPECT_NEAR(p->EaseValue(Ease::easeInBack, 1), 1.2f, 1e-5f);
  EXPECT_NEAR(p->EaseValue(Ease::easOutBack, 0.5f), 1.2f * 1.0876975f, 1e-5f);
  EXPECT_NEAR(p->EaseValue(Ease::spring, 2), 1.2f, 1e-5f);  // clamped to its end
  EXPECT_NEAR(p->EaseValue(Ease::easeOutCubic, 0.5f), 1.2f * 0.875f, 1e-5f);
  EXPECT_NEAR(p->EaseValue(Ease::easeOutBounce, 0.5f), 1.2f * 0.765625f, 1e-5f);
  EXPECT_NEAR(p->EaseValue(Ease::easeOutElastic, 0), 0, 1e-6f);
  EXPECT_NEAR(p->EaseValue(static_cast<Ease>(9), 0.7f), 0.7f, 1e-6f);
  p->delayTimeBet = 0.5f;
  EXPECT_NEAR(p->EaseValue(Ease::easeOutCubic, 1), 1.5f, 1e-5f);
}

struct TimingCase {
  const char* name;
  Ease curve;
  int frames;  // frames of one animation at 47 frames a second
};

void PrintTo(const TimingCase& c, std::ostream* os) {
  *os << c.name;
}

class CanvasEnemyTimingTest : public CanvasEnemyTest,
                              public ::testing::WithParamInterface<TimingCase> {};

// An animation ends on the first frame its curve reaches 1 + the overshoot: at the end of its
// half second for the curves that only get there at the end, earlier for those that overshoot.
TEST_P(CanvasEnemyTimingTest, ShowAndHideEachLastUntilTheirCurveReachesTheEnd) {
  const TimingCase& c = GetParam();
  CanvasEnemy* p = Panel(true, c.curve, c.curve);
  p->ShowPanel();
  EXPECT_EQ(FramesToEnd(p), c.frames);
  EXPECT_TRUE(p->actionShow());
  p->hidePanel();
  EXPECT_EQ(FramesToEnd(p), c.frames);
  EXPECT_TRUE(p->actionHide());
  EXPECT_FLOAT_EQ(group_->alpha, 0);
}

INSTANTIATE_TEST_SUITE_P(Curves, CanvasEnemyTimingTest,
                         ::testing::Values(TimingCase{"easeInBack", Ease::easeInBack, 24},
                                           TimingCase{"easOutBack", Ease::easOutBack, 9},
                                           TimingCase{"spring", Ease::spring, 11},
                                           TimingCase{"easeOutCubic", Ease::easeOutCubic, 24},
                                           TimingCase{"easeOutBounce", Ease::easeOutBounce, 24},
                                           TimingCase{"easeOutElastic", Ease::easeOutElastic, 2},
                                           TimingCase{"unknownIsLinear", static_cast<Ease>(7), 29}),
                         [](const ::testing::TestParamInfo<TimingCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(CanvasEnemyTest, TheShowFadesInSlidesOutAndGrowsTheBoxThenTheDetailAppears) {
  CanvasEnemy* p = Panel();
  p->updateDamage(0.3f);
  // easeInBack dips below 0 first: nothing shows, and the slide lags by the overshoot.
  Step(3);
  EXPECT_FLOAT_EQ(group_->alpha, 0);
  EXPECT_EQ(slide_->localPosition(), engine::Vector3(0, 0, 0));
  EXPECT_EQ(box_->localScale(), engine::Vector3(0, 1, 1));
  // Frame 20: t = 20 / 23.5, v = 1.2 t² (2.70158 t − 1.70158) ≈ 0.4737.
  Step(17);
  const float t = 20 / 23.5f;
  const float v = 1.2f * t * t * (2.70158f * t - 1.70158f);
  EXPECT_NEAR(group_->alpha, v, 1e-4f);
  EXPECT_NEAR(slide_->localPosition().y, 40 * (v - 0.2f), 1e-3f);
  EXPECT_NEAR(box_->localScale().x, 2 * v, 1e-4f);
  EXPECT_FALSE(detail_->activeSelf());
  Step(4);
  EXPECT_FALSE(p->isAction());
  EXPECT_FLOAT_EQ(group_->alpha, 1);
  EXPECT_EQ(slide_->localPosition(), engine::Vector3(0, 40, 0));
  EXPECT_EQ(box_->localScale(), engine::Vector3(2, 1, 1));
  EXPECT_TRUE(detail_->activeSelf());
}

TEST_F(CanvasEnemyTest, AShownPanelHidesFiveSecondsAfterItsShowAndLaterHitsDoNotPostponeIt) {
  CanvasEnemy* p = Panel();
  p->updateDamage(0.2f);
  RunFor(3);
  // Neither a new hit nor a second show restarts it or moves the hide.
  p->updateDamage(0.5f);
  p->ShowPanel();
  EXPECT_FALSE(p->isAction());
  RunFor(1.95);
  EXPECT_TRUE(p->actionShow());
  int frames = 0;
  while (!p->actionHide() && frames < 10) {
    Step();
    ++frames;
  }
  EXPECT_LE(frames, 5);  // within 0.1 s of the five seconds
  // A hide asked for while hiding does not restart it: it still ends 24 frames after it began.
  Step(10);
  p->hidePanel();
  EXPECT_EQ(FramesToEnd(p), 24 - 10);
  EXPECT_FLOAT_EQ(group_->alpha, 0);
  EXPECT_EQ(slide_->localPosition(), engine::Vector3(0, 0, 0));
  EXPECT_FALSE(detail_->activeSelf());
  // A hit after the hide opens it again.
  p->updateDamage(0.625f);
  EXPECT_TRUE(p->actionShow());
  EXPECT_EQ(value_->text, "37%");
}

TEST_F(CanvasEnemyTest, ADestroyedTargetsPanelStaysTransparentWhileItsHideWouldFadeIt) {
  CanvasEnemy* p = Panel();
  p->updateDamage(0.5f);
  RunFor(1);
  p->updateDamage(1);
  Step(2);
  // The hide has only begun: easeInBack keeps the panel opaque for a while.
  EXPECT_FLOAT_EQ(group_->alpha, 1);
  p->updateDamage(1);
  EXPECT_FLOAT_EQ(group_->alpha, 0);
  EXPECT_TRUE(p->actionHide());
  RunFor(10);
  p->updateDamage(0);
  EXPECT_FLOAT_EQ(group_->alpha, 0);
  EXPECT_FALSE(p->actionShow());
}

TEST_F(CanvasEnemyTest, EveryWidgetIsOptional) {
  auto* p = engine::GameObject::Create("bare")->AddComponent<CanvasEnemy>();
  Step();
  p->updateText(0.4f, "Lv3");
  RunFor(6);
  EXPECT_TRUE(p->actionHide());
  p->updateDamage(1);
  RunFor(1);
  EXPECT_TRUE(p->isDamaged());
}

}  // namespace
