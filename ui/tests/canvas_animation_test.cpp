// The widget tween and the button looks: each channel's start, run and end, loops, delays,
// the finish order, the mission's pause, unscaled time, re-activation, the chained animation,
// the linked card, the eases through a channel, and buttonMode's three looks.

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "engine/math/vector.h"
#include "engine/registry/type_builder.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "missions/runtime/scene_controller.h"
#include "tests/support/engine_fixture.h"
#include "ui/widgets/button_mode.h"
#include "ui/widgets/canvas_animation.h"

namespace {

using engine::Vector3;
using Ease = CanvasAnimation::Ease;

// Stands in for the card linked to a rotation. It is a Behaviour so that it can be added to an
// object, and it counts the calls, so a repeated end (2) is told apart from a missing one (0).
class CardSpy : public engine::Behaviour, public IRotationEndListener {
 public:
  int ended = 0;
  void Card_EndAnimation() override { ++ended; }
};

class CanvasAnimationTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // One Step() is now 0.02 s, and the tests below count their times in such frames: Step(5) is
    // 0.1 s. A different rate would move the expected midpoints and the frame on which a channel
    // ends.
    SetFrameRate(50);
  }
  // A widget at rest at (30, 40) with an image and a canvas group; the animation is added with
  // its defaults and configured by `set` before its first frame.
  template <class F>
  CanvasAnimation* Make(F set, const char* name = "Widget") {
    engine::RectTransform* rect = engine::RectTransform::Create(name);
    // The rest position is set before the animation is added. Offset slides count from it: an
    // initial offset of (-100, 0, 0) starts at x = 30 - 100 = -70 and ends at x = 30.
    rect->setLocalPosition({30, 40, 0});
    rect->gameObject()->AddComponent<engine::Image>();
    rect->gameObject()->AddComponent<engine::CanvasGroup>();
    CanvasAnimation* a = rect->gameObject()->AddComponent<CanvasAnimation>();
    set(*a);
    return a;
  }
  // Reads the image's own colour, not the canvas group's alpha, so a fade sent to the group leaves
  // this value alone. It relies on the image that Make adds and would dereference null on a widget
  // without one.
  static float ImageAlpha(CanvasAnimation* a) {
    return a->gameObject()->GetComponent<engine::Image>()->color.a;
  }
  static Vector3 Pos(CanvasAnimation* a) { return a->rect()->localPosition(); }
};

// With no channel timed, the first frame goes straight to the finish. The linked objects are
// switched and the chained animation started before OnFinished runs, and isActive falls only after
// the listeners return.
TEST_F(CanvasAnimationTest, WithoutDurationsItFinishesOnItsFirstFrameOnce) {
  engine::GameObject* show = engine::GameObject::Create("Show");
  show->SetActive(false);
  engine::GameObject* hide = engine::GameObject::Create("Hide");
  // Created inactive, so that isActive turning true can only come from the other animation's
  // finish.
  CanvasAnimation* chained = Make([](CanvasAnimation& a) { a.isActive = false; }, "Chained");
  std::vector<std::string> order;
  CanvasAnimation* anim = Make([&](CanvasAnimation& a) {
    a.activateCanvasOnFinish = chained;
    a.activateObjectOnFinish = show;
    a.HideObjectOnFinish = hide;
  });
  anim->OnFinished.AddListener([&] {
    // One string records what the listener sees at the moment of the call. A step moved behind the
    // event would drop its word, for example "finished shown hidden" without "chained".
    order.push_back(std::string("finished") + (show->activeSelf() ? " shown" : "") +
                    (hide->activeSelf() ? "" : " hidden") + (chained->isActive ? " chained" : ""));
    EXPECT_TRUE(anim->isActive);
  });
  Step();
  EXPECT_EQ(order, std::vector<std::string>{"finished shown hidden chained"});
  EXPECT_FALSE(anim->isActive);
  // Ten more frames show that a finished animation does not raise the event again.
  Step(10);
  EXPECT_EQ(order.size(), 1u);
}

// The slide starts 100 below rest, at y = -60, and ends at y = 40. The 31 frames make 0.62 s, past
// the 0.5 s duration, so the peak and the end are both seen. The last position is compared
// exactly: the end must put the widget on its rest, not on a rounded eased value.
TEST_F(CanvasAnimationTest, AnOffsetSlideOvershootsAndEndsExactlyAtRest) {
  CanvasAnimation* anim = Make([](CanvasAnimation& a) {
    a.TimeAniPosition = 0.5f;
    a.initial_Position = {0, -100, 0};
    a._tipoEasePosition = Ease::easeOutBack;
  });
  Step();
  float highest = Pos(anim).y;
  EXPECT_LT(highest, -40);  // one frame up from 100 below
  for (int i = 0; i < 30; ++i) {
    Step();
    highest = std::max(highest, Pos(anim).y);
  }
  EXPECT_GT(highest, 40.5f);  // the back ease passes the resting height
  EXPECT_EQ(Pos(anim), Vector3(30, 40, 0));
  EXPECT_FALSE(anim->isPositioning);
  EXPECT_FALSE(anim->isActive);
}

// Two ways to end. Without offsets the values are plain local positions, so x runs from 0 to 100
// and stays there. The loop keeps the default offsets, runs from x = 30 towards 130, and on its
// end returns to rest and waits its delay again.
TEST_F(CanvasAnimationTest, APositionOutsideOffsetsEndsOnItsTargetAndALoopJumpsBackToRest) {
  CanvasAnimation* plain = Make([](CanvasAnimation& a) {
    a.TimeAniPosition = 0.2f;
    a.isOffsetPosition = false;
    a.initial_Position = {0, 0, 0};
    a.target_Position = {100, 0, 0};
  });
  CanvasAnimation* loop = Make([](CanvasAnimation& a) {
    a.TimeAniPosition = 0.2f;
    // With the delay the leg ends at 0.29 s, between the frames at 0.28 and 0.30, so float
    // rounding cannot decide which frame ends it.
    a.DelayTimeAniPosition = 0.09f;
    a.isLoopPosition = true;
    a.initial_Position = {0, 0, 0};
    a.target_Position = {100, 0, 0};
  });
  Step(5);
  EXPECT_NEAR(Pos(plain).x, 50, 1e-3f);
  Step(10);  // 0.3 s: the loop reached its end and jumped back
  EXPECT_EQ(Pos(plain), Vector3(100, 0, 0));
  EXPECT_EQ(Pos(loop), Vector3(30, 40, 0));
  Step(4);  // within the next delay it stays at rest
  EXPECT_EQ(Pos(loop), Vector3(30, 40, 0));
  // Ten frames after the jump the loop's clock is at 0.2 s. Less the 0.09 s delay that is 0.11 s
  // of 0.2 s, or 0.55 of the way, hence 55 past rest.
  Step(6);
  EXPECT_NEAR(Pos(loop).x, 30 + 55, 1e-2f);
  EXPECT_TRUE(loop->isActive);
}

// With customValues each axis adds its own curve to the rest position. Halfway the curves give 5
// and -10, so the widget is at (35, 30); at the end they give 10 and -20, so it stays at (40, 20).
// The loop flag is set but has no effect in this mode, and the animation finishes.
TEST_F(CanvasAnimationTest, APerAxisCurvePositionNeverLoops) {
  CanvasAnimation* anim = Make([](CanvasAnimation& a) {
    a.TimeAniPosition = 0.2f;
    a.isLoopPosition = true;
    a._tipoEasePosition = Ease::customValues;
    a.customCurvePositionX = engine::Curve::Linear(0, 0, 1, 10);
    a.customCurvePositionY = engine::Curve::Linear(0, 0, 1, -20);
  });
  Step(5);
  EXPECT_NEAR(Pos(anim).x, 35, 1e-3f);
  EXPECT_NEAR(Pos(anim).y, 30, 1e-3f);
  Step(6);
  EXPECT_NEAR(Pos(anim).x, 40, 1e-4f);
  EXPECT_NEAR(Pos(anim).y, 20, 1e-4f);
  EXPECT_FALSE(anim->isActive);
}

// A looping alpha swaps its initial and target values at the end of a leg instead of jumping back.
// Each leg takes 0.11 s of delay and 0.2 s of fade, so it ends at 0.31 s, on its 16th frame.
// Eleven frames into a leg are 0.22 s, which is 0.11 / 0.2 = 0.55 of the fade.
TEST_F(CanvasAnimationTest, AnAlphaPingPongWaitsItsDelayOnEveryLeg) {
  CanvasAnimation* anim = Make([](CanvasAnimation& a) {
    a.TimeAniAlpha = 0.2f;
    a.DelayTimeAniAlpha = 0.11f;
    a.isLoopAlpha = true;
  });
  Step(5);  // 0.1 s: still in the delay
  EXPECT_EQ(ImageAlpha(anim), 0);
  Step(6);  // 0.22 s: halfway in
  EXPECT_NEAR(ImageAlpha(anim), 0.55f, 1e-3f);
  Step(5);  // 0.32 s: the leg ended; its ends swapped
  EXPECT_EQ(anim->initial_Alpha, 1);
  EXPECT_EQ(anim->target_Alpha, 0);
  // The frame that ends the leg only swaps the ends and draws nothing. The image keeps the alpha
  // of the frame before: 0.30 s less the delay is 0.19 s of 0.2 s, or 0.95.
  const float held = ImageAlpha(anim);
  EXPECT_NEAR(held, 0.95f, 1e-3f);
  Step(5);  // the second delay: nothing changes
  EXPECT_EQ(ImageAlpha(anim), held);
  Step(6);  // halfway down
  EXPECT_NEAR(ImageAlpha(anim), 0.45f, 1e-3f);
  // Five frames finish the second leg, which has already used 11 of its 16, and 11 more reach the
  // same point of the third.
  Step(5 + 11);  // the third leg, halfway up again
  EXPECT_NEAR(ImageAlpha(anim), 0.55f, 1e-3f);
  EXPECT_TRUE(anim->isActive);
}

// The group fade must leave the image's alpha at 1, since changing both would dim the widget
// twice. The curve case ends on the curve's value at time 1, which is 0.8, and not on
// target_Alpha.
TEST_F(CanvasAnimationTest, AnAlphaFadesTheCanvasGroupWhenAskedAndEndsOnItsCurve) {
  CanvasAnimation* group = Make([](CanvasAnimation& a) {
    a.TimeAniAlpha = 0.1f;
    a.AffectCanvasGroup = true;
    a.initial_Alpha = 1;
    a.target_Alpha = 0.5f;
  });
  CanvasAnimation* curve = Make([](CanvasAnimation& a) {
    a.TimeAniAlpha = 0.1f;
    a._tipoEaseAlpha = Ease::customValues;
    a.customCurveAlpha = engine::Curve::Linear(0, 0.2f, 1, 0.8f);
  });
  Step(10);
  EXPECT_EQ(group->gameObject()->GetComponent<engine::CanvasGroup>()->alpha, 0.5f);
  EXPECT_EQ(ImageAlpha(group), 1);
  EXPECT_NEAR(ImageAlpha(curve), 0.8f, 1e-6f);
}

// Starting is called directly on an inactive animation, so no frame is needed to see the durations
// it picks. The same seed must give the same pair again, which holds only while the deviation
// draws from engine::Random and in the same order.
TEST_F(CanvasAnimationTest, TheAlphaDeviationComesFromTheEngineRandomSource) {
  auto configure = [](CanvasAnimation& a) {
    a.isActive = false;
    a.TimeAniAlpha = 1;
    a.DelayTimeAniAlpha = 0.5f;
    a.DelayTimeAniAlpha_AmplitudDesviacion = 0.25f;
  };
  CanvasAnimation* anim = Make(configure);
  engine::Random::InitState(7);
  anim->Starting(0);
  const float duration = anim->TimeAniAlphaFinal, delay = anim->DelayTimeAniAlphaFinal;
  EXPECT_NE(duration, 1);
  EXPECT_NEAR(duration, 1, 0.25f);
  EXPECT_NEAR(delay, 0.5f, 0.25f);
  engine::Random::InitState(7);
  anim->Starting(0);
  EXPECT_EQ(anim->TimeAniAlphaFinal, duration);
  EXPECT_EQ(anim->DelayTimeAniAlphaFinal, delay);
}

// A negative duration puts the nominal end at 0.09 - 0.05 = 0.04 s, before the delay is over. The
// alpha still waits: at 0.08 s it is 0, and at 0.12 s it has gone straight to its target. The
// channel then ends even though it was set to loop.
TEST_F(CanvasAnimationTest, AnAlphaLeftWithoutTimeEndsPastItsDelayOnItsFinalAlpha) {
  CanvasAnimation* anim = Make([](CanvasAnimation& a) {
    a.TimeAniAlpha = 0.1f;
    a.DelayTimeAniAlpha = 0.09f;
    a.isLoopAlpha = true;
  });
  Step();
  // Written after a first frame because Starting fills this field and would replace an earlier
  // value.
  anim->TimeAniAlphaFinal = -0.05f;  // as a large negative deviation leaves it
  Step(3);
  EXPECT_EQ(ImageAlpha(anim), 0);
  Step(2);
  EXPECT_EQ(ImageAlpha(anim), 1);
  EXPECT_FALSE(anim->isAlphing);
  EXPECT_FALSE(anim->isActive);
}

// Neither animation is handed the controller. The one that follows the pause is still placed at
// its start, x = -70, but its clock stands; the other covers 0.2 of the 100 units and reaches -50.
// After the pause the first needs the same ten frames to get there, so paused time is not caught
// up.
TEST_F(CanvasAnimationTest, APausedMissionFreezesOnlyTheAnimationsThatAskForIt) {
  SceneController* controller =
      engine::GameObject::Create("SceneController")->AddComponent<SceneController>();
  controller->isPaused = true;
  auto slide = [](CanvasAnimation& a) {
    a.TimeAniPosition = 1;
    a.initial_Position = {-100, 0, 0};
  };
  CanvasAnimation* follows = Make([&](CanvasAnimation& a) {
    slide(a);
    a.isPauseOnSceneControllerPaused = true;
  });
  CanvasAnimation* ignores = Make(slide);
  Step(10);
  EXPECT_EQ(Pos(follows).x, -70);
  EXPECT_NEAR(Pos(ignores).x, -50, 1e-3f);
  controller->isPaused = false;
  Step(10);
  EXPECT_NEAR(Pos(follows).x, -50, 1e-3f);
}

// With the time scale at 0 the unscaled slide covers 0.5 s of its 1 s, from -70 to -20. The scaled
// one is placed at its start and stays there exactly.
TEST_F(CanvasAnimationTest, UnscaledTimeRunsWhileTheGameStands) {
  auto slide = [](CanvasAnimation& a) {
    a.TimeAniPosition = 1;
    a.initial_Position = {-100, 0, 0};
  };
  CanvasAnimation* real = Make([&](CanvasAnimation& a) {
    slide(a);
    a.UseUnScaledTime = true;
  });
  CanvasAnimation* scaled = Make(slide);
  engine::Time::setTimeScale(0);
  Step(25);
  EXPECT_NEAR(Pos(real).x, -20, 1e-3f);
  EXPECT_EQ(Pos(scaled).x, -70);
  // The scale belongs to the whole engine and not to this scene, so it is put back.
  engine::Time::setTimeScale(1);
}

// Both slides are over after 0.4 s. No frame runs between the reactivation and the checks, so the
// replay must place the widget at its start while the object is being enabled; otherwise the
// widget would show at rest for a moment first.
TEST_F(CanvasAnimationTest, ReactivationReplaysOnlyWithIsActiveOnEnable) {
  auto slide = [](CanvasAnimation& a) {
    a.TimeAniPosition = 0.2f;
    a.initial_Position = {-100, 0, 0};
  };
  CanvasAnimation* replays = Make(slide);
  CanvasAnimation* keeps = Make([&](CanvasAnimation& a) {
    slide(a);
    a.isActiveOnEnable = false;
  });
  Step(20);
  for (CanvasAnimation* a : {replays, keeps}) {
    a->gameObject()->SetActive(false);
    a->gameObject()->SetActive(true);
  }
  EXPECT_EQ(Pos(replays), Vector3(-70, 40, 0));
  EXPECT_TRUE(replays->isActive);
  EXPECT_EQ(Pos(keeps), Vector3(30, 40, 0));
  EXPECT_FALSE(keeps->isActive);
}

// Starting does place the widget at x = -70 and arm it again, but isActive is cleared after the
// listeners return, so the new run never advances. A restart has to come after the finish, not
// from inside this event.
TEST_F(CanvasAnimationTest, ARestartFromOnFinishedIsUndoneByTheFinish) {
  CanvasAnimation* anim = Make([](CanvasAnimation& a) {
    a.TimeAniPosition = 0.1f;
    a.initial_Position = {-100, 0, 0};
  });
  int finished = 0;
  anim->OnFinished.AddListener([&] {
    ++finished;
    anim->Starting(0);
  });
  Step(10);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(anim->isActive);
  EXPECT_EQ(Pos(anim), Vector3(-70, 40, 0));  // placed at the start, frozen there
  Step(10);
  EXPECT_EQ(Pos(anim), Vector3(-70, 40, 0));
  EXPECT_EQ(finished, 1);
}

// Play is no resume after Pause. It activates the object and sets the position duration to 0, so
// the next frame finishes where the widget stands, at x = -50, without going back to the start or
// on to rest. The configured duration is lost.
TEST_F(CanvasAnimationTest, PauseFreezesAndPlayShowsAndFinishesWithoutATween) {
  CanvasAnimation* anim = Make([](CanvasAnimation& a) {
    a.TimeAniPosition = 1;
    a.initial_Position = {-100, 0, 0};
  });
  Step(10);
  anim->Pause();
  const Vector3 frozen = Pos(anim);
  Step(10);
  EXPECT_EQ(Pos(anim), frozen);
  int finished = 0;
  anim->OnFinished.AddListener([&] { ++finished; });
  anim->gameObject()->SetActive(false);
  anim->Play();
  EXPECT_TRUE(anim->gameObject()->activeSelf());
  EXPECT_EQ(anim->TimeAniPosition, 0);
  Step();
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(Pos(anim), frozen);
}

// The channels run side by side on their own clocks. At 0.3 s the scale has been over since 0.2 s,
// while the rotation is 0.2 s into its 0.4 s, at 45 degrees. The card hears nothing from the
// scale's end, and the animation stays active until the rotation ends at 0.5 s.
TEST_F(CanvasAnimationTest, ScaleAndRotationEndOnTheirTargetsAndTellTheCard) {
  CardSpy* card = engine::GameObject::Create("Card")->AddComponent<CardSpy>();
  CanvasAnimation* anim = Make([&](CanvasAnimation& a) {
    a.TimeAniScale = 0.2f;
    a.initial_scale = {0, 0, 0};
    a.target_scale = {2, 2, 2};
    a.TimeAniRotating = 0.4f;
    a.DelayTimeAniRotating = 0.1f;
    a.initial_rotation = {0, 0, 0};
    a.target_rotation = {0, 0, 90};
    a.cartavinculada_onEndRotation = card;
  });
  Step(5);
  EXPECT_NEAR(anim->transform()->localScale().x, 1, 1e-3f);
  Step(10);  // 0.3 s
  EXPECT_EQ(anim->transform()->localScale(), Vector3(2, 2, 2));
  EXPECT_NEAR(anim->transform()->eulerAngles().z, 45, 1e-2f);
  EXPECT_EQ(card->ended, 0);
  Step(11);
  EXPECT_NEAR(anim->transform()->localEulerAngles().z, 90, 1e-3f);
  EXPECT_EQ(card->ended, 1);
  EXPECT_FALSE(anim->isActive);
}

struct EaseCase {
  const char* name;
  Ease ease;
  float atHalf;
};
// GoogleTest prints a parameter through this operator; without it a failure would show the struct
// as raw bytes.
std::ostream& operator<<(std::ostream& os, const EaseCase& c) {
  return os << c.name;
}
class CanvasAnimationEaseTest : public CanvasAnimationTest,
                                public ::testing::WithParamInterface<EaseCase> {};

// A scale channel from 0 to 1 over 1 s shows the eased value itself, overshoot included.
TEST_P(CanvasAnimationEaseTest, AScaleChannelFollowsItsEaseUnclamped) {
  CanvasAnimation* anim = Make([](CanvasAnimation& a) {
    a.TimeAniScale = 1;
    a.initial_scale = {0, 0, 0};
    a._tipoEase = GetParam().ease;
  });
  // The first frame starts the animation; a clock value set before it would be lost. After that
  // each frame adds 0.02 s to the clock before easing, so the values below are set one frame
  // early: 0.48 gives t = 0.5.
  Step();
  anim->countertimeScale = -0.02f;  // the next frame is t = 0
  Step();
  EXPECT_NEAR(anim->transform()->localScale().x, 0, 1e-5f);
  anim->countertimeScale = 0.48f;
  Step();
  EXPECT_NEAR(anim->transform()->localScale().x, GetParam().atHalf, 1e-4f);
  // The next frame is at 1.02 s, past the end, so the target scale itself is written and the
  // comparison can be exact for each ease.
  anim->countertimeScale = 1;
  Step();
  EXPECT_EQ(anim->transform()->localScale(), Vector3(1, 1, 1));
}

// The two custom rows set no curve, so their 0.5 shows that the default curves are straight at
// halfway. The last argument turns the name into the test's suffix, so names must be unique and
// hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Eases, CanvasAnimationEaseTest,
                         ::testing::Values(EaseCase{"Linear", Ease::linear, 0.5f},
                                           EaseCase{"InBack", Ease::easeInBack, -0.0876975f},
                                           EaseCase{"OutBack", Ease::easeOutBack, 1.0876975f},
                                           EaseCase{"Spring", Ease::spring, 1.0510158f},
                                           EaseCase{"InCubic", Ease::easeInCubic, 0.125f},
                                           EaseCase{"OutCubic", Ease::easeOutCubic, 0.875f},
                                           EaseCase{"InBounce", Ease::easeInBounce, 0.234375f},
                                           EaseCase{"OutBounce", Ease::easeOutBounce, 0.765625f},
                                           EaseCase{"OutElastic", Ease::easeOutElastic, 1.015625f},
                                           EaseCase{"OutSine", Ease::easeOutSine, 0.7071068f},
                                           EaseCase{"InOutBack", Ease::easeInOutBack, 0.5f},
                                           EaseCase{"Custom", Ease::custom, 0.5f},
                                           EaseCase{"CustomValues", Ease::customValues, 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

// The two animations begin inactive on hidden objects, so finding one shown and running means the
// button started it. A disabled button is dimmed but still interactable.
TEST_F(CanvasAnimationTest, AButtonTakesItsThreeLooks) {
  engine::GameObject* button = engine::GameObject::Create("Button");
  auto* group = button->AddComponent<engine::CanvasGroup>();
  engine::GameObject* marker = engine::GameObject::Create("Marker");
  CanvasAnimation* in = Make([](CanvasAnimation& a) { a.isActive = false; }, "In");
  CanvasAnimation* dim = Make([](CanvasAnimation& a) { a.isActive = false; }, "Dim");
  in->gameObject()->SetActive(false);
  dim->gameObject()->SetActive(false);
  auto* mode = button->AddComponent<buttonMode>();
  mode->canvas = group;
  mode->objactive = marker;
  mode->animatorIn = in;
  mode->animatorInDisble = dim;

  mode->Desactivar();
  EXPECT_TRUE(group->interactable);
  EXPECT_EQ(group->alpha, buttonMode::kDisabledAlpha);
  EXPECT_FALSE(marker->activeSelf());
  EXPECT_TRUE(dim->gameObject()->activeSelf() && dim->isActive);
  EXPECT_FALSE(in->gameObject()->activeSelf());

  mode->Activar();
  EXPECT_EQ(group->alpha, 1);
  EXPECT_TRUE(marker->activeSelf());
  EXPECT_TRUE(in->gameObject()->activeSelf() && in->isActive);

  // Hiding goes through the canvas group alone: it takes no input and is transparent, while the
  // marker keeps the state that Activar left.
  mode->Ocultar();
  EXPECT_FALSE(group->interactable);
  EXPECT_EQ(group->alpha, 0);
  EXPECT_TRUE(marker->activeSelf());
}

}  // namespace
