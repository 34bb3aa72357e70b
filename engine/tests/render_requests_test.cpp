// Cameras rendering on request and with a replacement shader, the callbacks around a render
// (OnWillRenderObject per camera that sees an object, OnPostRender with the camera's target
// active), the renders record, reading a render target back into a texture, and the global
// matrices and render targets of shaders and materials.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/platform/screen.h"
#include "engine/registry/type_builder.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "engine/resources/texture.h"
#include "tests/support/engine_fixture.h"

namespace engine {
namespace {

// Counts the calls a camera's object and a drawn object get.
class RenderProbe : public Behaviour {
 public:
  int willRender = 0;
  int postRender = 0;
  int images = 0;
  // Null is both the starting value and the reading for a camera that draws to the screen, so it
  // says something only once postRender is above zero.
  RenderTexture* activeAtPostRender = nullptr;
  void OnWillRenderObject() override { ++willRender; }
  void OnPostRender() override {
    ++postRender;
    // Read inside the callback because the camera's target is active only during its render. After
    // a request active() is null again, so a later look would miss it.
    activeAtPostRender = RenderTexture::active();
  }
  void OnRenderImage(RenderTexture* src, RenderTexture* dst) override {
    ++images;
    // Passes the image on unchanged, so the probe counts the call and still fills the destination.
    Graphics::Blit(src, dst);
  }
  static void describe(TypeBuilder<RenderProbe>&) {}
};
ENGINE_TYPE(RenderProbe);

class RenderRequestTest : public coverline::testing::EngineTest {
 protected:
  // The camera keeps its default rotation and looks along +z: a box at z = 10 is in view, one at z
  // = -10 is behind it.
  static Camera* MakeCamera(const char* name, Vector3 pos = {0, 0, 0}) {
    GameObject* go = GameObject::Create(name);
    go->transform()->setPosition(pos);
    return go->AddComponent<Camera>();
  }
  // A box in front of the origin carrying a probe.
  static MeshRenderer* MakeBox(Vector3 pos, int layer = 0) {
    GameObject* go = GameObject::Create("Box");
    go->setLayer(layer);
    go->transform()->setPosition(pos);
    go->AddComponent<RenderProbe>();
    return go->AddComponent<MeshRenderer>();
  }
  // Picks out one camera's records by pointer and copies them, oldest first. A caller's vector
  // therefore stays as it was when more renders are recorded or the records are cleared.
  static std::vector<RenderRecord> RendersOf(const Camera* c) {
    std::vector<RenderRecord> out;
    for (const RenderRecord& r : Graphics::renders())
      if (r.camera == c) out.push_back(r);
    return out;
  }
};

TEST_F(RenderRequestTest, ADisabledCameraRendersOnlyWhenAskedWithItsReplacementShader) {
  Camera* cam = MakeCamera("Depth");
  auto* fx = cam->gameObject()->AddComponent<RenderProbe>();
  RenderTexture target(128, 128, 16);
  cam->setTargetTexture(&target);
  // The mask admits layer 9 alone, the layer the box is put on below, so the request has exactly
  // one object to notify.
  cam->cullingMask = LayerMask::FromLayers({9});
  cam->SetReplacementShader(Shader::Find("Custom/Outline"), "RenderType");
  // Switched off before the first frame, so the two steps below must leave no record and run no
  // effect; whatever is counted later comes from Render().
  cam->setEnabled(false);
  MeshRenderer* box = MakeBox({0, 0, 10}, 9);
  Step(2);
  EXPECT_TRUE(RendersOf(cam).empty());
  EXPECT_EQ(fx->images, 0);

  cam->Render();
  const std::vector<RenderRecord> renders = RendersOf(cam);
  // An assertion that stops the test, since the lines below index the first record.
  ASSERT_EQ(renders.size(), 1u);
  EXPECT_TRUE(renders[0].onRequest);
  EXPECT_EQ(renders[0].target, &target);
  EXPECT_EQ(renders[0].replacementShader, "Custom/Outline");
  EXPECT_EQ(renders[0].replacementTag, "RenderType");
  EXPECT_EQ(renders[0].cullingMask.value, LayerMask::FromLayers({9}).value);
  EXPECT_EQ(cam->renderCount(), 1);
  // Its object's effects run as in the pass, and the object it sees is told it will be drawn,
  // without the pass's visibility changing.
  EXPECT_EQ(fx->postRender, 1);
  EXPECT_EQ(fx->images, 1);
  EXPECT_EQ(fx->activeAtPostRender, &target);
  EXPECT_EQ(RenderTexture::active(), nullptr);
  EXPECT_EQ(box->GetComponent<RenderProbe>()->willRender, 1);
  EXPECT_FALSE(box->isVisible());
  // Rendering with an image effect must leave no temporary texture checked out once Render()
  // returns.
  EXPECT_EQ(RenderTexture::temporaryInUse(), 0);

  cam->ResetReplacementShader();
  // A disabled camera component still renders on request, but one on an inactive object does not:
  // the count stays at 1 until the object is active again.
  cam->gameObject()->SetActive(false);
  cam->Render();
  EXPECT_EQ(cam->renderCount(), 1);
  cam->gameObject()->SetActive(true);
  cam->Render();
  // The camera component is still disabled here. The refused request left no record, so the two
  // that ran make two.
  ASSERT_EQ(RendersOf(cam).size(), 2u);
  EXPECT_EQ(RendersOf(cam).back().replacementShader, "");
  EXPECT_EQ(RendersOf(cam).back().replacementTag, "");
  // A record keeps what its render was made with while the camera takes another tag.
  cam->SetReplacementShader(Shader::Find("Custom/Outline"), "Other");
  EXPECT_EQ(RendersOf(cam).front().replacementShader, "Custom/Outline");
  EXPECT_EQ(RendersOf(cam).front().replacementTag, "RenderType");
}

// Three frames give three records for each camera, marked as not requested and with a null target,
// which stands for the screen.
TEST_F(RenderRequestTest, TheCameraPassRecordsEachEnabledCameraOnceAFrame) {
  Camera* a = MakeCamera("A");
  Camera* b = MakeCamera("B");
  auto* fx = a->gameObject()->AddComponent<RenderProbe>();
  Step(3);
  EXPECT_EQ(RendersOf(a).size(), 3u);
  EXPECT_EQ(RendersOf(b).size(), 3u);
  EXPECT_FALSE(RendersOf(a).back().onRequest);
  EXPECT_EQ(RendersOf(a).back().target, nullptr);
  EXPECT_EQ(fx->postRender, 3);
  // postRender is 3 by now, so this null was read during a render and is not the field's initial
  // value.
  EXPECT_EQ(fx->activeAtPostRender, nullptr);
  b->setEnabled(false);
  Step();
  // The fourth frame adds nothing for the disabled camera, and its three earlier records remain.
  EXPECT_EQ(RendersOf(b).size(), 3u);
  Graphics::ClearRecords();
  EXPECT_TRUE(Graphics::renders().empty());
}

TEST_F(RenderRequestTest, AnObjectHearsItWillBeDrawnOncePerCameraThatSeesIt) {
  struct Case {
    const char* name;
    Vector3 box;
    bool secondCamera;
    bool listenerEnabled;
    // The test runs two frames and expects twice this number: two cameras seeing the box give 2 *
    // 2 = 4 calls.
    int calls;  // per frame
    // Visibility does not depend on anyone listening: with the probe switched off the box gets no
    // calls and is still visible.
    bool visible;
  };
  const Case cases[] = {
      {"seen by one camera", {0, 0, 10}, false, true, 1, true},
      {"seen by two cameras", {0, 0, 10}, true, true, 2, true},
      {"behind both cameras", {0, 0, -10}, true, true, 0, false},
      {"listener switched off", {0, 0, 10}, true, false, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the cameras and boxes of the case before; a camera left over would see the new box
    // too and add to its calls.
    Runtime::Reset();
    MakeCamera("A");
    // One unit to the side is little enough that this camera agrees with the first about both box
    // positions.
    if (c.secondCamera) MakeCamera("B", {1, 0, 0});
    MeshRenderer* box = MakeBox(c.box);
    auto* probe = box->GetComponent<RenderProbe>();
    probe->setEnabled(c.listenerEnabled);
    Step(2);
    EXPECT_EQ(probe->willRender, 2 * c.calls);
    EXPECT_EQ(box->isVisible(), c.visible);
  }
}

// The pass asks an object for listeners only when its components changed: one added to an
// object already drawn without any hears from the next frame, on a pass as on a request, and one
// removed hears no more.
TEST_F(RenderRequestTest, AListenerAddedToOrRemovedFromADrawnObjectIsHeardFromTheNextFrame) {
  Camera* cam = MakeCamera("A");
  GameObject* go = GameObject::Create("Plain");
  go->transform()->setPosition({0, 0, 10});
  MeshRenderer* box = go->AddComponent<MeshRenderer>();
  // The box is drawn for two frames with no listener, so the probe added next joins an object the
  // pass has already met without one.
  Step(2);
  ASSERT_TRUE(box->isVisible());
  auto* probe = go->AddComponent<RenderProbe>();
  Step(2);
  EXPECT_EQ(probe->willRender, 2);
  cam->Render();
  // Two calls from the two frames and one from the request make three.
  EXPECT_EQ(probe->willRender, 3);
  auto* second = go->AddComponent<RenderProbe>();
  Step();
  EXPECT_EQ(second->willRender, 1);
  // Only the second probe may be read from here on. It must go on hearing after its neighbour is
  // removed: one call before, two after the next frame.
  DestroyImmediate(probe);
  Step();
  EXPECT_EQ(second->willRender, 2);
  DestroyImmediate(second);
  // A frame with the last listener gone: the box is still drawn and stays visible.
  Step();
  EXPECT_TRUE(box->isVisible());
}

// A read succeeds only if the source rectangle lies within the active target or screen and its
// copy fits in the texture; otherwise ReadPixels returns false and counts nothing. Touching an
// edge is allowed: x from 150 to 200 of a 200 wide target is read, 150 + 60 = 210 is refused. So
// is a 200 wide rectangle placed at x = 10 in a 200 wide texture, and so is an empty one.
TEST_F(RenderRequestTest, ReadPixelsCopiesOnlyRectanglesInsideBothImages) {
  RenderTexture target(200, 100, 16);
  struct Case {
    const char* name;
    bool fromTarget;  // else the screen
    Rect source;
    int destX, destY;
    bool read;
  };
  const float sw = static_cast<float>(Screen::width()), sh = static_cast<float>(Screen::height());
  const Case cases[] = {
      {"the whole target", true, {0, 0, 200, 100}, 0, 0, true},
      {"a corner into the middle", true, {150, 50, 50, 50}, 100, 50, true},
      {"past the target's right edge", true, {150, 0, 60, 10}, 0, 0, false},
      {"below the origin", true, {0, -1, 10, 10}, 0, 0, false},
      {"too big for the texture", true, {0, 0, 200, 100}, 10, 0, false},
      {"empty", true, {0, 0, 0, 10}, 0, 0, false},
      {"the screen without an active target", false, {0, 0, sw, sh}, 0, 0, true},
      {"past the screen", false, {0, 0, sw + 1, sh}, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RenderTexture::setActive(c.fromTarget ? &target : nullptr);
    // The texture is as large as its source, so a full copy fits only at 0, 0.
    const int w = c.fromTarget ? 200 : Screen::width(), h = c.fromTarget ? 100 : Screen::height();
    // A new texture for each case, so its read count starts from zero.
    Texture2D copy(w, h, TextureFormat::RGBA32, false);
    EXPECT_EQ(copy.ReadPixels(c.source, c.destX, c.destY), c.read);
    EXPECT_EQ(copy.readCount(), c.read ? 1 : 0);
    if (c.read) {
      // A read from the screen is noted with a null source.
      EXPECT_EQ(copy.lastReadSource(), c.fromTarget ? &target : nullptr);
      EXPECT_EQ(copy.lastReadRect(), c.source);
    }
  }
  // The active target is a local of this test, so it is unset before it goes out of scope.
  RenderTexture::setActive(nullptr);
}

TEST_F(RenderRequestTest, ATextureReadFromARenderedTargetEncodesTheCamerasClearColour) {
  Camera* cam = MakeCamera("Photo");
  // Nothing else is in the scene, so the whole target takes this colour; the channels 1, 0, 0, 1
  // come out as the bytes 255, 0, 0, 255.
  cam->backgroundColor = Color(1, 0, 0, 1);
  RenderTexture target(8, 4, 24);
  cam->setTargetTexture(&target);
  Texture2D copy(8, 4, TextureFormat::RGBA32, false);
  // Nothing read yet: transparent black.
  EXPECT_EQ(copy.EncodeToPNG(), Texture2D::EncodeSolidPng(8, 4, {0, 0, 0, 0}));
  cam->Render();
  // ReadPixels takes its source from the active target and knows nothing of the camera, so the
  // target is made active for the read.
  RenderTexture::setActive(&target);
  ASSERT_TRUE(copy.ReadPixels({0, 0, 8, 4}, 0, 0));
  RenderTexture::setActive(nullptr);
  const std::string png = copy.EncodeToPNG();
  EXPECT_EQ(png, Texture2D::EncodeSolidPng(8, 4, {255, 0, 0, 255}));
  // The extra parentheses keep the macro from splitting its arguments at the comma inside the
  // braces.
  EXPECT_EQ(Texture2D::ReadImageSize(png), (std::pair{8, 4}));
  // A texture loaded from a PNG encodes as the file it came from.
  Texture2D loaded;
  const std::string file = Texture2D::EncodeSolidPng(3, 2, {1, 2, 3, 4});
  ASSERT_TRUE(loaded.LoadImage(file));
  EXPECT_EQ(loaded.EncodeToPNG(), file);
  // A texture that was given neither a size nor a file encodes to an empty string.
  EXPECT_TRUE(Texture2D().EncodeToPNG().empty());
  cam->setTargetTexture(nullptr);
}

// With mips the longer side is halved, rounding down, until it reaches 1, and each size counts as
// a level: 400, 200, 100, 50, 25, 12, 6, 3, 1 makes 9, and 64 down to 1 makes 7. Without mips
// there is one level whatever the size.
TEST_F(RenderRequestTest, TexturesMadeInCodeCountTheirMipLevels) {
  struct Case {
    int w, h;
    bool mips;
    int levels;
  };
  const Case cases[] = {{4, 4, false, 1},
                        {1, 1, true, 1},
                        {256, 256, true, 9},
                        {400, 300, true, 9},
                        {2, 64, true, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    Texture2D t(c.w, c.h, TextureFormat::ARGB32, c.mips);
    EXPECT_EQ(t.mipmapCount(), c.levels);
    EXPECT_EQ(t.format(), TextureFormat::ARGB32);
  }
}

TEST_F(RenderRequestTest, GlobalMatricesAndTextureSlotsHoldOneKindOfTexture) {
  // A matrix that was never set reads as identity, not as zeros.
  EXPECT_EQ(Shader::GetGlobalMatrix("_unset"), Matrix4x4::identity());
  const Matrix4x4 m = Matrix4x4::Translate({1, 2, 3});
  Shader::SetGlobalMatrix("_view", m);
  EXPECT_EQ(Shader::GetGlobalMatrix("_view"), m);

  auto rt = std::make_shared<RenderTexture>(64, 64, 16);
  auto tex = std::make_shared<Texture2D>(4, 4);
  Shader::SetGlobalRenderTexture("_shadow", rt);
  EXPECT_EQ(Shader::GetGlobalRenderTexture("_shadow"), rt);
  // A name holds either a texture or a render texture: setting one kind drops the other, checked
  // here in both directions.
  Shader::SetGlobalTexture("_shadow", tex);
  EXPECT_EQ(Shader::GetGlobalRenderTexture("_shadow"), nullptr);
  EXPECT_EQ(Shader::GetGlobalTexture("_shadow"), tex);
  Shader::SetGlobalRenderTexture("_shadow", rt);
  EXPECT_EQ(Shader::GetGlobalTexture("_shadow"), nullptr);

  Material mat(Shader::Find("Standard"));
  // Set before any texture, to show that the offset belongs to the property and survives a render
  // texture being put there.
  mat.SetTextureOffset("_MainTex", {0.5f, 0});
  mat.SetRenderTexture("_MainTex", rt);
  EXPECT_EQ(mat.GetRenderTexture("_MainTex"), rt);
  EXPECT_EQ(mat.GetTexture("_MainTex"), nullptr);
  EXPECT_EQ(mat.GetTextureOffset("_MainTex"), Vector2(0.5f, 0));
  mat.SetTexture("_MainTex", tex);
  EXPECT_EQ(mat.GetRenderTexture("_MainTex"), nullptr);
  EXPECT_EQ(mat.GetTexture("_MainTex"), tex);

  Runtime::Reset();
  // The test still holds rt, so the null comes from the reset clearing the slot and not from the
  // texture having died.
  EXPECT_EQ(Shader::GetGlobalRenderTexture("_shadow"), nullptr);
  EXPECT_EQ(Shader::GetGlobalMatrix("_view"), Matrix4x4::identity());
}

TEST_F(RenderRequestTest, UnsupportedTargetFormatsLastUntilReset) {
  EXPECT_TRUE(RenderTexture::SupportsFormat(RenderTextureFormat::ARGBHalf));
  RenderTexture::SetFormatSupported(RenderTextureFormat::ARGBHalf, false);
  // Marking the format twice is deliberate: a single call with true must undo both, so the marks
  // are not counted.
  RenderTexture::SetFormatSupported(RenderTextureFormat::ARGBHalf, false);
  EXPECT_FALSE(RenderTexture::SupportsFormat(RenderTextureFormat::ARGBHalf));
  EXPECT_TRUE(RenderTexture::SupportsFormat(RenderTextureFormat::ARGB32));
  RenderTexture::SetFormatSupported(RenderTextureFormat::ARGBHalf, true);
  EXPECT_TRUE(RenderTexture::SupportsFormat(RenderTextureFormat::ARGBHalf));
  // Left unsupported on purpose, so that only the reset can bring it back.
  RenderTexture::SetFormatSupported(RenderTextureFormat::Depth, false);
  Runtime::Reset();
  EXPECT_TRUE(RenderTexture::SupportsFormat(RenderTextureFormat::Depth));
}

}  // namespace
}  // namespace engine
