// The dock yard's security booth in chapter 2 as its first mission loads it: the yard camera
// renders through its depth of field and analog-TV effects into a texture the booth's monitor
// shows, at the size the quality level asks, and the two broken monitors flicker together.

#include <string>

#include <gtest/gtest.h>

#include "combat/effects/render_helpers.h"
#include "combat/effects/vision_filters.h"
#include "core/centinelas.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_manager.h"
#include "platform/postfx/depth_of_field.h"
#include "tests/support/engine_fixture.h"

namespace {

// Loads the chapter scene, finds its objects by name and checks both their wiring and the work the
// renderer records for them. The saved quality level, screen size and mission are set before the
// scene loads, since the expected results depend on them. Render and blit counts come from the
// engine's shared records, which are cleared just before the one frame being measured.
class SecurityBoothTest : public coverline::testing::EngineTest {
 protected:
  void Load() {
    Centinelas::mission_load = "mission2_1";
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("chapter2"));
    Step(2);
  }
  static engine::GameObject* Find(const char* name) { return engine::GameObject::Find(name); }
  // Counts by exact shader name over everything recorded since the last clear, whichever camera
  // caused the blit.
  static int BlitsWith(const std::string& shader) {
    int n = 0;
    for (const engine::BlitRecord& b : engine::Graphics::blits()) n += b.shader == shader ? 1 : 0;
    return n;
  }
};

TEST_F(SecurityBoothTest, TheYardCameraFeedsTheMonitorThroughItsEffects) {
  struct Case {
    const char* name;
    int saved;  // -1: never saved
    int w, h;
    bool analogTV;
  };
  // Half of 1334 x 750 is 667 x 375. Size and effect don't fall together with the level: medium
  // halves the size and drops the analog-TV effect, low returns to full size without it, and a
  // first install has half size with it, matching none of the saved levels.
  const Case cases[] = {
      {"first install", -1, 667, 375, true},
      {"high", 0, 1334, 750, true},
      {"medium", 1, 667, 375, false},
      {"low", 2, 1334, 750, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Screen::setSize(1334, 750);
    // Removing the key first clears the previous row's value and leaves it truly absent for -1,
    // which is a different case from a saved 0.
    SavedData::RemoveData("LevelGraphics");
    if (c.saved >= 0) SavedData::SaveInt("LevelGraphics", c.saved);
    Load();
    engine::GameObject* yard = Find("YardSecurityCamera");
    ASSERT_NE(yard, nullptr);
    engine::Camera* cam = yard->GetComponent<engine::Camera>();
    auto* feed = yard->GetComponent<CreateRenderTexture>();
    ASSERT_NE(feed, nullptr);
    ASSERT_NE(feed->depthrendertexture, nullptr);
    EXPECT_EQ(feed->depthrendertexture->width, c.w);
    EXPECT_EQ(feed->depthrendertexture->height, c.h);
    EXPECT_EQ(cam->target(), feed->depthrendertexture.get());
    EXPECT_EQ(yard->GetComponent<CC_AnalogTV>()->enabled(), c.analogTV);
    // A mask test, so other depth texture flags may be set as well.
    EXPECT_NE(cam->depthTextureMode & engine::DepthTextureDepth, 0);

    // The monitor shows the feed.
    auto* monitor = Find("SecurityMonitor")->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(monitor->sharedMaterial(), nullptr);
    EXPECT_EQ(monitor->sharedMaterial()->GetRenderTexture("_MainTex"), feed->depthrendertexture);

    // Drops what the frames run by Load recorded, so the counts below belong to a single frame.
    engine::Graphics::ClearRecords();
    Step();
    int renders = 0;
    for (const engine::RenderRecord& r : engine::Graphics::renders())
      renders += r.camera == cam && r.target == feed->depthrendertexture.get() ? 1 : 0;
    EXPECT_EQ(renders, 1);
    // Six depth of field blits are expected in every row, whereas the analog-TV blit must vanish
    // when that effect is disabled.
    EXPECT_EQ(BlitsWith("Hidden/DepthOfField"), 6);
    EXPECT_EQ(BlitsWith("Hidden/AnalogTV"), c.analogTV ? 1 : 0);
    Centinelas::mission_load.clear();
  }
}

TEST_F(SecurityBoothTest, TheBrokenMonitorsFlickerTogether) {
  Load();
  auto* a = Find("SecurityMonitorBroken_A")->GetComponent<engine::MeshRenderer>();
  auto* b = Find("SecurityMonitorBroken_B")->GetComponent<engine::MeshRenderer>();
  ASSERT_NE(BrokenScreen::brokenMaterial, nullptr);
  // Both renderers must point at the one static material; its offset is shared, so moving it moves
  // both pictures at once.
  EXPECT_EQ(a->sharedMaterial(), BrokenScreen::brokenMaterial.get());
  EXPECT_EQ(b->sharedMaterial(), BrokenScreen::brokenMaterial.get());
  EXPECT_TRUE(a->isVisible());
  EXPECT_TRUE(b->isVisible());
  const float before = BrokenScreen::brokenMaterial->GetTextureOffset("_MainTex").x;
  // With one camera the least movement is 10 frames x 2 monitors x 1 = 20, the bound checked
  // below. More cameras only add to it, and the offset must accumulate without wrapping.
  Step(10);
  // Each drawn monitor moves the one material by 1 to 2 for each camera that sees it.
  EXPECT_GE(BrokenScreen::brokenMaterial->GetTextureOffset("_MainTex").x - before, 20);
  EXPECT_FLOAT_EQ(BrokenScreen::brokenMaterial->GetTextureScale("_MainTex").y, 4);
}

}  // namespace
