// The small effects of the rank-up overlay: the coins' flight and the label's dots.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/vector.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/engine_fixture.h"
#include "ui/rank/anim_text_points.h"
#include "ui/rank/coinsfollow.h"

namespace {

using engine::Vector3;

// Compares frame-timed effects with values worked out by hand. At 50 frames per second one Step is
// 0.02 s, so a number of steps is a time. The tests fill in a component's fields before the first
// frame, because it starts from them, and then sample positions, active flags or text at chosen
// moments.
class RankEffectsTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    SetFrameRate(50);
  }
};

TEST_F(RankEffectsTest, CoinsLeaveOneByOneFlyStraightAndHideOnArrival) {
  engine::GameObject* panel = engine::GameObject::Create("Panel");
  engine::GameObject* coin = engine::GameObject::Create("Coin", panel->transform(), true);
  // A scale other than 1 and a parent panel show that the copies take both over from the prefab
  // object.
  coin->transform()->setLocalScale({2, 2, 2});
  auto* flight = engine::GameObject::Create("Coins")->AddComponent<coinsfollow>();
  flight->coinprefab = coin;
  flight->countercoins = 4;
  flight->initial_point = {0, 0, 0};
  flight->target_point = {100, 0, 0};
  Step();  // starts, with the first frame's 0.02 s
  ASSERT_EQ(flight->coins().size(), 4u);
  EXPECT_FALSE(coin->activeSelf());
  for (const auto& c : flight->coins()) {
    EXPECT_EQ(c->transform()->parent(), panel->transform());
    EXPECT_EQ(c->transform()->localScale(), Vector3(2, 2, 2));
  }
  Step(29);  // 0.6 s
  // Coin i leaves at i x 0.25 s and covers the 100 units in 1 s. At 0.6 s the first three have
  // flown 0.6, 0.35 and 0.1 s, giving 60, 35 and 10; the fourth leaves at 0.75 s and is still
  // hidden.
  const std::vector<float> atSixTenths = {60, 35, 10};
  for (size_t i = 0; i < 4; ++i) {
    engine::GameObject* c = flight->coins()[i].get();
    if (i < atSixTenths.size()) {
      EXPECT_TRUE(c->activeSelf()) << i;
      EXPECT_NEAR(c->transform()->position().x, atSixTenths[i], 1e-2f) << i;
    } else {
      EXPECT_FALSE(c->activeSelf()) << i;
    }
  }
  Step(60);  // 1.8 s: the fourth is at t = 1.05, arrived like the others
  for (const auto& c : flight->coins()) EXPECT_FALSE(c->activeSelf());
}

TEST_F(RankEffectsTest, ALosingCoinTurnsAtTheTargetHalfway) {
  engine::GameObject* coin = engine::GameObject::Create("Coin");
  auto* flight = engine::GameObject::Create("Coins")->AddComponent<coinsfollow>();
  flight->coinprefab = coin;
  flight->countercoins = 1;
  flight->islose = true;
  flight->target_point = {100, 0, 0};
  // Each leg takes 0.5 s. After 0.4 s the coin is at 0.4 / 0.5 x 100 = 80 on x; after 0.7 s it is
  // 0.2 s into the second leg, so y is 0.2 / 0.5 x -50 = -20.
  flight->lose_point = {100, -50, 0};
  Step(20);  // 0.4 s
  EXPECT_NEAR(flight->coins()[0]->transform()->position().x, 80, 1e-2f);
  Step(15);  // 0.7 s
  EXPECT_NEAR(flight->coins()[0]->transform()->position().y, -20, 1e-2f);
}

TEST_F(RankEffectsTest, TheDotsChangeEverySecondAfterAFirstSecondUnchanged) {
  engine::GameObject* go = engine::RectTransform::Create("Label")->gameObject();
  auto* text = go->AddComponent<engine::Text>();
  text->text = "Connecting";
  auto* dots = go->AddComponent<AnimTextPoints>();
  dots->TextToAnim = text;
  std::vector<std::string> seen;
  for (int second = 0; second < 6; ++second) {
    // Starting with half a second puts the samples at 0.5, 1.5, 2.5 s and so on, midway between
    // two changes.
    RunFor(second == 0 ? 0.5 : 1.0);
    seen.push_back(text->text);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"Connecting", "Connecting.", "Connecting..",
                                            "Connecting...", "Connecting", "Connecting."}));
  go->SetActive(false);
  go->SetActive(true);  // started again: a first second unchanged
  RunFor(0.5);
  EXPECT_EQ(text->text, "Connecting.");
  RunFor(1);
  // The restarted cycle begins again at one dot on the original "Connecting". Had the label's
  // current text become the new base, two dots would show here.
  EXPECT_EQ(text->text, "Connecting.");
  RunFor(1);
  EXPECT_EQ(text->text, "Connecting..");
}

}  // namespace
