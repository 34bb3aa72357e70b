// Outline hints: the assault hint shown while the view rests on the enemy (with its restarts),
// the sniper hint's own rules, the repeating flash, forceDie and the players that get no hints.
// The main camera at the origin looks along +z; an enemy 10 ahead is centred, 8 to the side of
// it well away from the centre.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "combat/enemies/draw_contour.h"
#include "combat/player/player_control.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "missions/runtime/scene_controller.h"
#include "tests/support/engine_fixture.h"

namespace {

using coverline::testing::EngineTest;
using engine::Vector3;

const Vector3 kCentred{0, 0, 10};
const Vector3 kAway{8, 0, 10};

class DrawContourTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::GameObject* cam = engine::GameObject::Create("camera");
    cam->setTag("MainCamera");
    cam->AddComponent<engine::Camera>();
    engine::GameObject* missionGo = engine::GameObject::Create("mission");
    missionGo->SetActive(false);
    mission = missionGo->AddComponent<SceneController>();
    SceneController::_instance = mission;
    mission->isplayingmision = true;
    player = engine::GameObject::Create("player")->AddComponent<PlayerControl>();
    mission->myplayercontrol = player;
  }

  // An enemy with its hint, not started (the activation enables it).
  DrawContour* Enemy(Vector3 at = kCentred, bool showOnce = true) {
    engine::GameObject* go = engine::GameObject::Create("enemy");
    go->transform()->setPosition(at);
    auto* r = go->AddComponent<engine::MeshRenderer>();
    r->setMaterial(std::make_shared<engine::Material>());
    DrawContour* hint = go->AddComponent<DrawContour>();
    hint->_renderer = r;
    hint->ContourColor = engine::Color(1, 0.5f, 0, 1);
    hint->showOnce = showOnce;
    hint->setEnabled(false);
    return hint;
  }

  static void Start(DrawContour* h) { h->setEnabled(true); }
  static void MoveTo(DrawContour* h, Vector3 at) { h->transform()->setPosition(at); }

  void RunGameTime(double seconds) {
    const double end = engine::Time::timeAsDouble() + seconds;
    while (engine::Time::timeAsDouble() < end) Step();
  }

  SceneController* mission = nullptr;
  PlayerControl* player = nullptr;
};

TEST_F(DrawContourTest, TheAssaultHintShowsOnceTheViewHasRestedHalfASecond) {
  struct {
    const char* name;
    double restFor;
    bool shown;
  } const cases[] = {
      {"ForAFifthOfASecond", 0.2, false}, {"ForFourTenths", 0.4, false}, {"ForASecond", 1.3, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DrawContour* h = Enemy(kCentred);
    Start(h);
    Step();  // it starts
    RunGameTime(c.restFor);
    MoveTo(h, kAway);
    EXPECT_EQ(h->hinting, c.shown);
    if (c.shown) {
      EXPECT_FLOAT_EQ(h->OutlineAlpha(), 0.5f);
      EXPECT_EQ(h->_renderer->material()->GetColor("_OutlineColor"),
                engine::Color(1, 0.5f, 0, 0.5f));  // the colour kept, its alpha driven
    }
    RunGameTime(1);  // away: the outline fades out
    EXPECT_FALSE(h->hinting);
    EXPECT_FLOAT_EQ(h->OutlineAlpha(), 0);
    engine::Destroy(h->gameObject());
  }
}

TEST_F(DrawContourTest, MovingBetweenCoversRestartsTheAssaultCountdownAndLeavingThirdPersonHides) {
  DrawContour* h = Enemy(kCentred);
  player->isMovingBetweenSpawns = true;
  Start(h);
  RunGameTime(1.5);
  EXPECT_FALSE(h->hinting);
  player->isMovingBetweenSpawns = false;
  RunGameTime(0.3);
  EXPECT_FALSE(h->showhint);  // counting again from the start
  RunGameTime(0.9);
  ASSERT_TRUE(h->hinting);
  player->istercerapersona = false;  // still centred: the shown outline fades out
  const double start = engine::Time::timeAsDouble();
  while (h->hinting && engine::Time::timeAsDouble() - start < 1) Step();
  EXPECT_FALSE(h->hinting);
  EXPECT_FLOAT_EQ(h->OutlineAlpha(), 0);
  EXPECT_NEAR(engine::Time::timeAsDouble() - start, 0.55, 0.1);
}

TEST_F(DrawContourTest, TheSniperHintCountsOnlyWhileThePlayerCanShoot) {
  player->hasfrancotirador = true;
  DrawContour* h = Enemy(kCentred);
  Start(h);
  RunGameTime(1.5);
  EXPECT_FALSE(h->hinting);  // not aiming
  // Shooting while it moves between covers: the sniper's countdown runs then.
  player->isMovingBetweenSpawns = true;
  player->canShootOnTransition = true;
  RunGameTime(1.2);
  EXPECT_TRUE(h->hinting);
  player->istercerapersona = false;  // the scope view keeps it
  RunGameTime(0.8);
  EXPECT_TRUE(h->hinting);
  MoveTo(h, kAway);
  RunGameTime(0.8);
  EXPECT_FALSE(h->hinting);
}

TEST_F(DrawContourTest, TheRepeatingHintFlashesEachTimeTheEnemyComesBackNearTheCentre) {
  DrawContour* h = Enemy(kCentred, false);
  Start(h);
  RunGameTime(1.5);
  EXPECT_FALSE(h->hinting);  // never away yet
  MoveTo(h, {4, 0, 10});     // squared distance about 0.04: still near
  RunGameTime(0.5);
  EXPECT_FALSE(h->showhint);
  MoveTo(h, kAway);
  RunGameTime(0.3);
  EXPECT_TRUE(h->showhint);
  MoveTo(h, kCentred);
  RunGameTime(1.2);
  EXPECT_TRUE(h->hinting);
  EXPECT_FLOAT_EQ(h->OutlineAlpha(), 0.5f);
  RunGameTime(2.3);  // 2 s shown, then the fade
  EXPECT_FALSE(h->hinting);
  EXPECT_FLOAT_EQ(h->OutlineAlpha(), 0);
  RunGameTime(3);
  EXPECT_FALSE(h->hinting);  // still centred: no second flash
}

TEST_F(DrawContourTest, ForceDieDuringAFadeLeavesNoOutlineForGood) {
  DrawContour* h = Enemy(kCentred);
  Start(h);
  RunGameTime(0.8);  // fading in
  ASSERT_TRUE(h->hinting);
  ASSERT_GT(h->OutlineAlpha(), 0);
  h->forceDie();
  EXPECT_FLOAT_EQ(h->OutlineAlpha(), 0);
  EXPECT_FALSE(h->enabled());
  h->setEnabled(true);
  MoveTo(h, kAway);
  RunGameTime(0.5);
  MoveTo(h, kCentred);
  RunGameTime(2);
  EXPECT_FLOAT_EQ(h->OutlineAlpha(), 0);
}

TEST_F(DrawContourTest, NoHintsForADroneOrABazookaNorBeforeTheMissionPlays) {
  struct {
    const char* name;
    bool drone, bazooka, playing;
  } const cases[] = {{"Drone", true, false, true},
                     {"Bazooka", false, true, true},
                     {"NotPlayingYet", false, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    player->hasdrone = c.drone;
    player->hasbazooka = c.bazooka;
    mission->isplayingmision = c.playing;
    DrawContour* h = Enemy(kCentred);
    Start(h);
    RunGameTime(2);
    EXPECT_FALSE(h->hinting);
    EXPECT_FLOAT_EQ(h->OutlineAlpha(), 0);
    engine::Destroy(h->gameObject());
  }
}

}  // namespace
