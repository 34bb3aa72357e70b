// The intro comic in its scene: the pages pause at each page and go on at the button, the last
// page loads "room_Tren" held until the button lets it in, and a drag tilts the pages by at most
// five degrees each way; the navigation keys' moves reach the comic, which logs them.

#include <string>

#include <gtest/gtest.h>

#include "app/startup/comic.h"
#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/platform/application.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "tests/support/engine_fixture.h"

namespace {

// Runs the comic in its real scene: SetUp loads it, steps one frame and finds the Comic component
// that the tests share. The tests then turn pages through next_page, drag with simulated touches
// or press keys, and let game time pass before reading the animator, the pages' rotation, the log
// or the active scene.
class ComicTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("comic"));
    Step();
    comic = engine::FindObjectOfType<Comic>();
    ASSERT_TRUE(comic);
  }
  // Gives an empty name when no scene is active, so a comparison fails instead of a null pointer
  // being read.
  static std::string Active() {
    const engine::Scene* s = engine::SceneManager::GetActiveScene();
    return s ? s->name() : std::string();
  }
  Comic* comic = nullptr;
};

TEST_F(ComicTest, TheButtonTurnsThePagesAndOnlyTheLastOneLetsTheNextSceneIn) {
  ASSERT_TRUE(comic->animatorcomic);
  RunFor(1.5);
  EXPECT_EQ(comic->animatorcomic->speed, 0) << "paused on the first page";
  int pages = 1;
  // The limit of 10 ends the loop if the final page is never reached; the assertion after it then
  // reports the failure.
  while (!comic->isFinal && pages < 10) {
    comic->next_page();
    EXPECT_EQ(comic->animatorcomic->speed, 1);
    RunFor(1.5);
    EXPECT_EQ(Active(), "comic") << "a page never switches scenes";
    ++pages;
  }
  ASSERT_TRUE(comic->isFinal);
  EXPECT_GT(pages, 1);
  ASSERT_TRUE(comic->async);
  EXPECT_EQ(engine::Application::backgroundLoadingPriority(), engine::ThreadPriority::Low)
      << "the next scene loads at low priority";
  RunFor(1);
  EXPECT_EQ(Active(), "comic") << "loaded, held";
  comic->next_page();
  RunFor(0.5);
  EXPECT_EQ(Active(), Comic::kNextScene);
}

TEST_F(ComicTest, ALongFastDragTiltsThePagesByFiveDegreesAtMost) {
  // Angles run from 0 to 360, so those above 180 stand for negative tilts: 357 means -3. The
  // values around 180 and 360 test the change of sign.
  for (const float angle : {0.0f, 3.0f, 5.0f, 40.0f, 180.0f, 181.0f, 300.0f, 357.0f, 360.0f}) {
    const float tilt = Comic::ClampTilt(angle);
    EXPECT_LE(tilt, 5.0f) << angle;
    EXPECT_GE(tilt, -5.0f) << angle;
  }
  EXPECT_FLOAT_EQ(Comic::ClampTilt(3), 3);
  EXPECT_FLOAT_EQ(Comic::ClampTilt(357), -3);
  engine::Transform* pages = comic->origin.get();
  ASSERT_TRUE(pages);
  TouchBegin(0, 100, 100);
  for (int i = 1; i <= 30; ++i) {
    TouchMove(0, 100 + 400.0f * i, 100 + 300.0f * i);
    Step();
    const engine::Vector3 e = pages->localEulerAngles();
    // Euler angles read back without a sign, so a tilt of -5 appears as 355; the extra 0.01 allows
    // for rounding.
    for (const float a : {e.x, e.y}) EXPECT_TRUE(a <= 5.01f || a >= 354.99f) << a;
    EXPECT_NEAR(e.z, 0, 0.01f);
  }
  const engine::Vector3 held = pages->localEulerAngles();
  EXPECT_TRUE(held.x > 0.5f || held.y > 0.5f) << "the page is tilted while touched";
  TouchEnd(0);
  RunFor(3);
  const engine::Vector3 back = pages->localEulerAngles();
  // Released pages settle at zero, which may read as just above 0 or just below 360.
  for (const float a : {back.x, back.y}) EXPECT_TRUE(a < 0.2f || a > 359.8f) << a;
}

TEST_F(ComicTest, TheNavigationKeysReachTheComicWhichOnlyLogsThem) {
  PressKey(engine::KeyCode::RightArrow);
  // One frame passes with the key down, so that the press is seen before the release.
  Step();
  ReleaseKey(engine::KeyCode::RightArrow);
  Step();
  EXPECT_TRUE(LogContains("[Comic] move right"));
  EXPECT_FALSE(comic->isFinal);
  EXPECT_EQ(Active(), "comic");
}

}  // namespace
