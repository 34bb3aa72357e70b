// The boss force field on a bare object, stepped at 64 frames a second (a frame time exact in
// binary): the material chosen for the graphics level and depth buffer, shots that never
// damage, impact ripples and their fade, the texture scroll, and the drop, rise and destruction
// with their collider and shader sweeps.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "combat/special_enemies/bosses/boss_force_field.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/platform/system_info.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::Vector3;
using engine::Vector4;

// The two constants describe the same rate and must change together: kFps drives the engine and
// kDt appears in the expected values. The frame counts written out in the tests, such as 48, 65
// and 66, also assume 64 frames to a second.
constexpr double kFps = 64;
constexpr float kDt = 1.0f / 64;

// Holds one field with its collider and renderer. The pointers stay null until MakeField runs, so
// a test calls it before Mat or Prop, which go through the renderer.
class ForceFieldTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    SetFrameRate(kFps);
  }

  // A field whose mesh is its own object's, placed at (0, 2, 0). Awake runs at creation.
  SpiderTankForceField* MakeField() {
    engine::GameObject* o = engine::GameObject::Create("force_field");
    // The object stays inactive while its parts are added, so mesh and nodepth_mat are already set
    // when it is activated and stepped. No collider is handed to the field here; the field has to
    // find it by itself.
    o->SetActive(false);
    o->transform()->setPosition(Vector3(0, 2, 0));
    collider = o->AddComponent<engine::SphereCollider>();
    renderer = o->AddComponent<engine::MeshRenderer>();
    renderer->setSharedMaterial(depthMat);
    field = o->AddComponent<SpiderTankForceField>();
    field->mesh = renderer;
    field->nodepth_mat = engine::AssetRef<engine::Material>(noDepthMat);
    o->SetActive(true);
    Step();
    return field;
  }

  // Asks the renderer at each call instead of keeping a pointer, so a test sees the material in
  // use after the field has chosen one.
  engine::Material* Mat() { return renderer->material(); }
  float Prop(const char* name) { return Mat()->GetFloat(name); }

  std::shared_ptr<engine::Material> depthMat = std::make_shared<engine::Material>();
  // The name is what tells the two materials apart in the material test; depthMat is left without
  // one.
  std::shared_ptr<engine::Material> noDepthMat = [] {
    auto m = std::make_shared<engine::Material>();
    m->setName("nodepth");
    return m;
  }();
  engine::SphereCollider* collider = nullptr;
  engine::MeshRenderer* renderer = nullptr;
  SpiderTankForceField* field = nullptr;
};

// One row of the material choice. The expected noDepth is true when the depth buffer is reversed
// or the level is 1 or more; an unsaved level counts as 0.
struct MaterialCase {
  int graphics;  // -1: never saved
  bool reversedDepth;
  bool noDepth;
};

class ForceFieldMaterialTest : public ForceFieldTest,
                               public ::testing::WithParamInterface<MaterialCase> {};

TEST_P(ForceFieldMaterialTest, HighGraphicsOrReversedDepthTakeTheNoDepthMaterial) {
  const MaterialCase& c = GetParam();
  // Level and depth mode are both set before MakeField, because the test reads the choice straight
  // after it. For -1 nothing is saved, which exercises the default.
  if (c.graphics >= 0) SavedData::SaveInt("LevelGraphics", c.graphics);
  engine::SystemInfo::setUsesReversedZBuffer(c.reversedDepth);
  MakeField();
  EXPECT_EQ(Mat()->materialName() == "nodepth", c.noDepth);
  // The field writes its own copy, never the shared asset.
  field->applyLocalHit(Vector3(0, 1, 0));
  EXPECT_FALSE(noDepthMat->HasProperty("_Position"));
  EXPECT_FALSE(depthMat->HasProperty("_Position"));
}

INSTANTIATE_TEST_SUITE_P(
    Levels, ForceFieldMaterialTest,
    ::testing::Values(MaterialCase{-1, false, false}, MaterialCase{0, false, false},
                      MaterialCase{1, false, true}, MaterialCase{2, false, true},
                      MaterialCase{-1, true, true}, MaterialCase{0, true, true},
                      MaterialCase{1, true, true}, MaterialCase{2, true, true}),
    [](const ::testing::TestParamInfo<MaterialCase>& info) {
      const MaterialCase& c = info.param;
      // Builds names such as UnsavedForwardDepth or Level1ReversedDepth. A level of -1 gets a word
      // because test names may not contain a minus sign.
      return (c.graphics < 0 ? std::string("Unsaved") : "Level" + std::to_string(c.graphics)) +
             (c.reversedDepth ? "ReversedDepth" : "ForwardDepth");
    });

TEST_F(ForceFieldTest, StartsClearedAndTakesItsOwnCollider) {
  MakeField();
  EXPECT_EQ(field->associatedCollider.get(), collider);
  EXPECT_EQ(Mat()->GetVector("_Position"), Vector4(0, 0, 0, 0));
  EXPECT_FLOAT_EQ(Prop("_EffectTime"), 0);
  EXPECT_FLOAT_EQ(Prop("_BrightnessCollision"), 0);
  EXPECT_TRUE(field->ShieldEnabled());
  EXPECT_FALSE(field->IsDamaged());
}

// Each round goes through all the damage calls, so the result must also hold after
// CleanAccumulatedDamage. The address comparison checks that AccumulateDamage returns the field's
// own ledger and not a copy.
TEST_F(ForceFieldTest, ShotsNeverDamageAndTheLedgerStaysAlive) {
  MakeField();
  for (int i = 0; i < 3; ++i) {
    DamageState& ledger = field->AccumulateDamage(1e6f);
    EXPECT_EQ(&ledger, &field->GetCurrentAccumulatedDamage());
    EXPECT_TRUE(ledger.IsAlive);
    EXPECT_FLOAT_EQ(ledger.AccumulatedDamage, 0);
    field->ApplyDamage(1e6f, Vector3(0, 3, 0), Vector3(0, 0, 1));
    field->CleanAccumulatedDamage();
  }
  EXPECT_TRUE(field->GetCurrentAccumulatedDamage().IsAlive);
  EXPECT_FALSE(field->IsDamaged());
  EXPECT_TRUE(field->ShieldEnabled());
  EXPECT_TRUE(collider->enabled());
  EXPECT_TRUE(field->gameObject()->activeSelf());
}

TEST_F(ForceFieldTest, AWorldHitRipplesAtTheMeshLocalPoint) {
  MakeField();
  field->ApplyDamage(10, Vector3(1, 3, 0), Vector3(0, 0, 1));
  // The field stands at (0, 2, 0), so the world point (1, 3, 0) becomes (1, 1, 0) in the mesh's
  // space.
  EXPECT_EQ(Mat()->GetVector("_Position"), Vector4(1, 1, 0, 0));
  EXPECT_FLOAT_EQ(Prop("_BrightnessCollision"), 5);
  EXPECT_FLOAT_EQ(Prop("_RimPower"), 0);
  EXPECT_TRUE(field->hit);
}

TEST_F(ForceFieldTest, ASecondHitRestartsTheRippleAtItsOwnPoint) {
  MakeField();
  field->applyLocalHit(Vector3(1, 0, 0));
  Step(19);  // 0.297 s
  // After 19 frames the clock is at 1 - 19/64, about 0.70, which gives a brightness near 3.5. The
  // ripple has visibly faded before the second hit, so the return to 5 below proves a restart.
  EXPECT_LT(Prop("_BrightnessCollision"), 5 * 0.75f);
  field->applyLocalHit(Vector3(0, 0, 1));
  EXPECT_EQ(Mat()->GetVector("_Position"), Vector4(0, 0, 1, 0));
  EXPECT_FLOAT_EQ(Prop("_BrightnessCollision"), 5);
  EXPECT_FLOAT_EQ(field->mTime, 1);
  Step();
  // The shader values follow the ripple clock t, which falls from 1: the effect time is t, the
  // brightness 5t and the rim power 5(1 - t).
  EXPECT_FLOAT_EQ(Prop("_EffectTime"), 1 - kDt);
  EXPECT_FLOAT_EQ(Prop("_BrightnessCollision"), (1 - kDt) * 5);
  EXPECT_FLOAT_EQ(Prop("_RimPower"), kDt * 5);
}

// At speed 1 the clock reaches exactly 0 on frame 64, which does not yet end the ripple; it is
// negative on frame 65 and cleared on 66. At speed 2 the same steps fall on frames 32, 33 and 34.
struct FadeCase {
  const char* name;
  float fadingGlow;
  int frames;  // frames until the ripple is over and the rest look is back
};

class ForceFieldFadeTest : public ForceFieldTest, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(ForceFieldFadeTest, TheRippleFadesAtItsSpeedAndRestoresTheRim) {
  const FadeCase& c = GetParam();
  MakeField();
  field->fadingGlow = c.fadingGlow;
  field->applyLocalHit(Vector3(0, 1, 0));
  // The clock runs below 0 on the last counted frame; the next one clears the ripple.
  Step(c.frames - 1);
  EXPECT_TRUE(field->hit);
  Step();
  EXPECT_FALSE(field->hit);
  EXPECT_FLOAT_EQ(field->mTime, 0);
  EXPECT_FLOAT_EQ(Prop("_EffectTime"), 0);
  EXPECT_FLOAT_EQ(Prop("_BrightnessCollision"), 0);
  EXPECT_FLOAT_EQ(Prop("_RimPower"), 5);
}

INSTANTIATE_TEST_SUITE_P(Speeds, ForceFieldFadeTest,
                         ::testing::Values(FadeCase{"Normal", 1, 66}, FadeCase{"Double", 2, 34}),
                         [](const ::testing::TestParamInfo<FadeCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(ForceFieldTest, TheTextureScrollsByItsSpeed) {
  MakeField();
  field->speedOffset = engine::Vector2(0.5f, -1);
  // MakeField has already run a frame, so the scroll is measured from here and not from zero. The
  // 64 frames make one second, so the offset moves by exactly the speed, and a full unit in y
  // shows that it is not wrapped.
  const engine::Vector2 before = field->offset;
  Step(64);
  EXPECT_NEAR(field->offset.x - before.x, 0.5f, 1e-4f);
  EXPECT_NEAR(field->offset.y - before.y, -1, 1e-4f);
  EXPECT_EQ(Mat()->GetTextureOffset("_MainTex"), field->offset);
}

TEST_F(ForceFieldTest, ADropRipplesThenSweepsTheHeightAndSwitchesTheColliderOff) {
  MakeField();
  field->DisableForceField(Vector3(0, 0, 0));
  EXPECT_TRUE(field->hit);  // the first of three ripples at once
  Step(48);                 // 0.75 s of ripples
  EXPECT_TRUE(field->ShieldEnabled());
  EXPECT_TRUE(collider->enabled());
  Step(32);  // half the sweep: the offset has reached its end, the height is at half
  // The tolerance is a little over one frame of the sweep, 1/64 or about 0.016.
  EXPECT_NEAR(Prop("_MaxHeight"), 0.5f, 0.02f);
  EXPECT_FLOAT_EQ(Prop("_MeshOffset"), 0.5f);
  // The drop takes 113 frames in all: 48 of ripples, then 65 for the one-second sweep, whose
  // closing frame sets the end state.
  Step(33);
  EXPECT_FALSE(field->ShieldEnabled());
  EXPECT_FALSE(collider->enabled());
  EXPECT_FLOAT_EQ(Prop("_MaxHeight"), 0);
  // Dropping an open field again does nothing.
  field->DisableForceField(Vector3(0, 0, 0));
  // No routine was started, so the second call returned before doing any work.
  EXPECT_EQ(field->runningRoutineCount(), 0u);
}

TEST_F(ForceFieldTest, ARiseSwitchesTheColliderOnFirstAndEndsUp) {
  MakeField();
  field->DisableForceField(Vector3(0, 0, 0));
  // Two seconds cover the whole drop, about 1.77 s, so the rise starts from a field that is fully
  // down.
  RunFor(2);
  ASSERT_FALSE(field->ShieldEnabled());
  field->EnableForceField(Vector3(0, 0, 0));
  // Checked without a step in between: the call itself switches the collider on and puts the mesh
  // offset at its start, -0.15.
  EXPECT_TRUE(collider->enabled());
  EXPECT_FLOAT_EQ(Prop("_MeshOffset"), -0.15f);
  Step(65);
  EXPECT_FLOAT_EQ(Prop("_MaxHeight"), 1 - kDt);  // the sweep's last frame
  EXPECT_FLOAT_EQ(Prop("_MeshOffset"), 0.15f);
  EXPECT_FALSE(field->ShieldEnabled());  // ripples and the return still to come
  RunFor(1);
  EXPECT_TRUE(field->ShieldEnabled());
  EXPECT_FLOAT_EQ(Prop("_MeshOffset"), 0);
  EXPECT_TRUE(collider->enabled());
}

TEST_F(ForceFieldTest, ARiseAskedForDuringADropLeavesTheFieldDown) {
  MakeField();
  field->DisableForceField(Vector3(0, 0, 0));
  // 40 frames fall within the 48 of ripples, so the drop has not begun its sweep when the rise is
  // asked for. The drop still runs to its end, and the rise is not kept for later.
  Step(40);
  field->EnableForceField(Vector3(0, 0, 0));
  RunFor(3);
  EXPECT_FALSE(field->ShieldEnabled());
  EXPECT_FALSE(collider->enabled());
  EXPECT_FLOAT_EQ(Prop("_MaxHeight"), 0);
}

TEST_F(ForceFieldTest, DestroyingDuringADropEndsItWhereItStands) {
  MakeField();
  field->DisableForceField(Vector3(0, 0, 0));
  // 48 frames of ripples and 32 of the sweep leave the height near one half, clear of both ends as
  // the two assertions require.
  Step(80);
  const float height = Prop("_MaxHeight");
  ASSERT_GT(height, 0);
  ASSERT_LT(height, 1);
  field->DestroyForceField();
  // Far longer than the 33 frames the sweep still needed, so an unchanged height shows that the
  // drop stopped and was not merely slow.
  RunFor(2);
  EXPECT_TRUE(field->IsDamaged());
  EXPECT_FALSE(collider->enabled());
  EXPECT_FALSE(field->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(Prop("_MaxHeight"), height);
  EXPECT_TRUE(field->ShieldEnabled());  // the drop never reached its end
}

}  // namespace
