// The morph effect: the vertex blend of two shapes, shapes that do not match, and its cycle of
// wait, morph, hold and reset over frames.

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/special_enemies/mutant/morph_geometry.h"
#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::Vector3;

std::shared_ptr<engine::Mesh> MeshOf(std::vector<Vector3> v) {
  auto m = std::make_shared<engine::Mesh>();
  m->SetVertices(std::move(v));
  return m;
}

// Each vertex moves along an axis of its own, by 2 in x, 4 in y and -6 in z, so a blend that mixed
// up vertices or axes would show.
const std::vector<Vector3> kFrom = {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 2, 0)};
const std::vector<Vector3> kTo = {Vector3(2, 0, 0), Vector3(1, 4, 0), Vector3(0, 2, -6)};

struct BlendCase {
  std::string name;
  float w;
  std::vector<Vector3> expected;
};
std::ostream& operator<<(std::ostream& o, const BlendCase& c) {
  return o << c.name;
}

class MorphBlendTest : public ::testing::TestWithParam<BlendCase> {};

TEST_P(MorphBlendTest, BlendsVertexByVertex) {
  const BlendCase& c = GetParam();
  std::vector<Vector3> out;
  ASSERT_TRUE(MorphGeometry::Blend(kFrom, kTo, c.w, out));
  ASSERT_EQ(out.size(), c.expected.size());
  for (size_t i = 0; i < out.size(); ++i)
    EXPECT_LT(Vector3::Distance(out[i], c.expected[i]), 1e-5f) << i;
}

// Weights 1.4 and -0.5 lie outside 0 to 1 and must give the end shapes, which holds Blend to its
// clamp. At 0.5 the third vertex is halfway from z 0 to z -6, so -3.
INSTANTIATE_TEST_SUITE_P(
    Morph, MorphBlendTest,
    ::testing::Values(BlendCase{"Start", 0, kFrom},
                      BlendCase{
                          "Half", 0.5f, {Vector3(1, 0, 0), Vector3(1, 2, 0), Vector3(0, 2, -3)}},
                      BlendCase{"End", 1, kTo}, BlendCase{"PastTheEndIsTheEnd", 1.4f, kTo},
                      BlendCase{"BeforeTheStartIsTheStart", -0.5f, kFrom}),
    [](const auto& info) { return info.param.name; });

class MorphGeometryTest : public coverline::testing::EngineTest {
 protected:
  // The meshes and the renderer are set before the first RunFor, so Start finds them when frames
  // begin. Each MeshOf call makes a separate mesh, so the shown one and mesh01 are equal but not
  // shared.
  MorphGeometry* Build(std::vector<Vector3> to) {
    engine::GameObject* go = engine::GameObject::Create("zombie");
    auto* r = go->AddComponent<engine::SkinnedMeshRenderer>();
    r->sharedMesh = engine::AssetRef<engine::Mesh>(MeshOf(kFrom));
    auto* m = go->AddComponent<MorphGeometry>();
    m->meshRenderer = r;
    m->mesh01 = engine::AssetRef<engine::Mesh>(MeshOf(kFrom));
    m->mesh02 = engine::AssetRef<engine::Mesh>(MeshOf(std::move(to)));
    return m;
  }
};

TEST_F(MorphGeometryTest, UnequalShapesLogTheErrorAndLeaveTheMeshAlone) {
  // One vertex against the three of mesh01. Four seconds cover the 3 s wait and about 1 s of
  // refused morph steps.
  MorphGeometry* m = Build({Vector3(9, 9, 9)});
  RunFor(4.0);
  EXPECT_TRUE(LogContains(MorphGeometry::kUnequalCounts, engine::LogLevel::Error));
  const engine::Mesh* shown = m->shownMesh();
  ASSERT_NE(shown, nullptr);
  ASSERT_EQ(shown->vertexCount(), 3);
  for (size_t i = 0; i < kFrom.size(); ++i) EXPECT_EQ(shown->vertices()[i], kFrom[i]);
}

TEST_F(MorphGeometryTest, CycleWaitsMorphsHoldsAndResets) {
  MorphGeometry* m = Build(kTo);
  m->EscalaAdicionalFinal = 1;
  // The morph opens at 3 s: 2.9 s is just before and 3.1 s just after.
  RunFor(2.9);
  EXPECT_FALSE(m->isActivo);
  EXPECT_EQ(m->transform()->localScale(), Vector3(1, 1, 1));
  RunFor(0.2);
  EXPECT_TRUE(m->isActivo);
  RunFor(2.0);  // the morph takes 2 s
  EXPECT_FALSE(m->isActivo);
  // Full scale is 1 + 1 = 2; the tolerance allows for the last step passing the end by part of a
  // frame.
  EXPECT_NEAR(m->transform()->localScale().x, 2, 0.05f);
  const engine::Mesh* shown = m->shownMesh();
  ASSERT_NE(shown, nullptr);
  EXPECT_LT(Vector3::Distance(shown->vertices()[2], kTo[2]), 0.2f);
  EXPECT_EQ(m->meshRenderer->sharedMesh.get(), shown);
  // Held 5 s, reset, and 3 s later the next morph starts from the first shape.
  RunFor(7.8);
  // The clock is at 12.9 s here: the morph ended near 5 s, the reset came near 10 s and the next
  // morph is due near 13 s.
  EXPECT_FALSE(m->isActivo);
  RunFor(0.3);
  EXPECT_TRUE(m->isActivo);
  // About 0.2 s into a 2 s morph the scale is near 1.1.
  EXPECT_LT(m->transform()->localScale().x, 1.2f);
}

TEST_F(MorphGeometryTest, NoExtraScaleKeepsTheModelsSize) {
  MorphGeometry* m = Build(kTo);
  m->EscalaAdicionalFinal = 0;
  RunFor(4.0);
  EXPECT_EQ(m->transform()->localScale(), Vector3(1, 1, 1));
}

}  // namespace
