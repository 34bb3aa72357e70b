// Custom analytics events reach every sink in order and nothing after a sink is removed; the lens
// flares draw for the camera they were switched to, only while it is live and enabled.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/analytics/analytics.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "engine/render/lens_flare.h"
#include "tests/support/engine_fixture.h"

namespace engine {
namespace {

// Exercises Analytics through callbacks that record what reaches them, and a LensFlare through the
// camera handed to it and the state of that camera's object. The sinks are shared static state, so
// the counts expected here rely on a test starting with none registered. The two fixtures add
// nothing to the engine fixture they derive from.
class AnalyticsTest : public coverline::testing::EngineTest {};

TEST_F(AnalyticsTest, EventsReachEverySinkInOrderWithTheirParameters) {
  std::vector<std::string> seen;
  const int a = Analytics::AddSink([&](const Analytics::Event& e) {
    // Find gives null for a parameter the event lacks, which is how "b:other:-" comes about.
    const auto* mission = e.Find("mission");
    seen.push_back("a:" + e.name + ":" + (mission ? std::get<std::string>(*mission) : "-"));
  });
  Analytics::AddSink([&](const Analytics::Event& e) {
    const auto* played = e.Find("played_before");
    seen.push_back("b:" + e.name + ":" + (played ? std::to_string(std::get<int>(*played)) : "-"));
  });
  // A null callback is refused with id 0 and takes no place in the count.
  EXPECT_EQ(Analytics::AddSink(nullptr), 0);
  Analytics::CustomEvent("mission_Start", {{"mission", std::string("m1")}, {"played_before", 2}});
  Analytics::RemoveSink(a);
  Analytics::CustomEvent("other", {});
  EXPECT_EQ(seen,
            (std::vector<std::string>{"a:mission_Start:m1", "b:mission_Start:2", "b:other:-"}));
  EXPECT_EQ(Analytics::SinkCount(), 1u);
}

TEST_F(AnalyticsTest, ASinkMayRemoveItselfWhileAnEventRuns) {
  int calls = 0;
  // Captured by reference because the id is known once AddSink has returned, after the lambda was
  // made.
  int self = 0;
  self = Analytics::AddSink([&](const Analytics::Event&) {
    ++calls;
    Analytics::RemoveSink(self);
  });
  int later = 0;
  Analytics::AddSink([&](const Analytics::Event&) { ++later; });
  Analytics::CustomEvent("e", {});
  Analytics::CustomEvent("e", {});
  EXPECT_EQ(calls, 1);
  // The sink behind the removed one still gets the event during which the removal happened.
  EXPECT_EQ(later, 2);
}

TEST_F(AnalyticsTest, TheEngineResetDropsTheSinks) {
  Analytics::AddSink([](const Analytics::Event&) {});
  Runtime::Reset();
  EXPECT_EQ(Analytics::SinkCount(), 0u);
}

class LensFlareTest : public coverline::testing::EngineTest {};

TEST_F(LensFlareTest, DrawsForTheCameraItWasSwitchedTo) {
  auto* flare = GameObject::Create("Flares")->AddComponent<LensFlare>();
  auto* intro = GameObject::Create("IntroCam")->AddComponent<Camera>();
  auto* player = GameObject::Create("PlayerCam")->AddComponent<Camera>();
  EXPECT_FALSE(flare->IsDrawing());
  flare->SetCamera(intro);
  EXPECT_TRUE(flare->IsDrawing());
  flare->SetCamera(player);
  EXPECT_EQ(flare->camera(), player);
  // The flare still holds this camera, but an inactive object stops the drawing.
  player->gameObject()->SetActive(false);
  EXPECT_FALSE(flare->IsDrawing());
  player->gameObject()->SetActive(true);
  flare->setEnabled(false);
  EXPECT_FALSE(flare->IsDrawing());
  flare->setEnabled(true);
  Destroy(player->gameObject());
  // The step completes the destruction; the flare then reads a null camera, not a stale pointer.
  Step();
  EXPECT_EQ(flare->camera(), nullptr);
  EXPECT_FALSE(flare->IsDrawing());
}

}  // namespace
}  // namespace engine
