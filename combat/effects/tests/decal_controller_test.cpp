// Shadow decals on a flat floor (its top at y = 0) with a sun object: the missing sun or
// references, the direct mode's length, fade and shift, ground out of reach, the per-vertex
// projection, the ground kept under a still foot, and each shadow keeping its own mesh buffers.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/effects/decal_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "tests/support/engine_fixture.h"

namespace {

using coverline::testing::EngineTest;
using engine::Vector3;

std::shared_ptr<engine::Mesh> Quad() {
  auto m = std::make_shared<engine::Mesh>();
  m->SetVertices({{-0.1f, 0, -0.1f}, {0.1f, 0, -0.1f}, {0.1f, 0, 0.3f}, {-0.1f, 0, 0.3f}});
  m->setTriangles({0, 2, 1, 0, 3, 2});
  return m;
}

class DecalControllerTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    floor = engine::GameObject::Create("floor");
    floor->transform()->setPosition({0, -0.5f, 0});
    floor->AddComponent<engine::BoxCollider>()->setSize({200, 1, 200});
    foot = engine::GameObject::Create("foot")->transform();
  }

  engine::Transform* Sun(Vector3 at, const char* name = "refSun") {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform()->setPosition(at);
    return go->transform();
  }

  // A shadow with its own mesh; its references are set before it starts, as the soldiers do.
  DecalController* Shadow(std::shared_ptr<engine::Mesh> mesh, bool perVertex) {
    engine::GameObject* go = engine::GameObject::Create("shadow");
    go->AddComponent<engine::MeshFilter>()->setMesh(std::move(mesh));
    DecalController* d = go->AddComponent<DecalController>();
    d->raycastLayers = engine::LayerMask::FromLayers({0});
    d->updateVertices = perVertex;
    d->refPie = foot;
    return d;
  }

  static engine::Mesh* MeshOf(DecalController* d) {
    return d->gameObject()->GetComponent<engine::MeshFilter>()->mesh();
  }

  engine::GameObject* floor = nullptr;
  engine::Transform* foot = nullptr;
};

TEST_F(DecalControllerTest, AShadowWithoutASunOrWithoutReferencesSwitchesItselfOff) {
  DecalController* sunless = Shadow(Quad(), false);
  Step(2);
  EXPECT_FALSE(sunless->gameObject()->activeSelf());
  Sun({0, 10, 20});
  DecalController* unbound = Shadow(Quad(), false);
  unbound->refPie = nullptr;
  Step(2);
  EXPECT_FALSE(unbound->gameObject()->activeSelf());
  EXPECT_FALSE(unbound->enabled());
}

TEST_F(DecalControllerTest, TheDirectShadowLengthensWithTheSunsHorizontalDistance) {
  struct {
    float sunDistance;
    float length;
  } const cases[] = {{0, 0.3f} /* straight above: no turn */, {4, 0.3f}, {6, 0.3f}, {10, 0.5f},
                     {20, 1}, {40, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sunDistance);
    engine::Transform* sun = Sun({0, 10, c.sunDistance});
    DecalController* d = Shadow(Quad(), false);
    d->refSun = sun;
    Step(3);
    EXPECT_NEAR(d->transform()->localScale().z, c.length, 1e-4f);
    EXPECT_NEAR(d->transform()->position().y, 0.05f, 1e-4f);  // on the ground, raised by offset
    EXPECT_NEAR(Vector3::Angle(d->transform()->forward(), Vector3::forward()), 0, 0.01f);
    engine::Destroy(d->gameObject());
    engine::Destroy(sun->gameObject());
    Step();
  }
}

TEST_F(DecalControllerTest, TheFootShadowFadesAsTheFootRisesAndShiftsAwayFromTheSun) {
  struct {
    const char* name;
    float footHeight;
    float multiplierYFoot;
    float alpha;
    float z;  // where the shadow settles along the sun direction
  } const cases[] = {{"OnTheGround", 0.05f, -3, 1, 0},
                     {"ThirdOfAMetreUp", 0.05f + 1 / 3.0f, 0, 0.5f, 0},
                     {"TwoThirdsOfAMetreUp", 0.05f + 0.67f, 0, 0, 0},
                     {"RaisedAQuarterShifts", 0.25f, -3, 1 - 1.5f * 0.2f * 3.1623f, -0.6f},
                     {"BelowTheShadowNoShift", -0.5f, -3, 1 - 1.5f * 0.55f, 0}};
  engine::Transform* sun = Sun({0, 10, 20});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    foot->setPosition({0, c.footHeight, 0});
    DecalController* d = Shadow(Quad(), false);
    d->multiplierYFoot = c.multiplierYFoot;
    Step(30);  // the shadow settles where its previous place leads it
    EXPECT_NEAR(d->transform()->position().z, c.z, 1e-3f);
    const engine::Mesh* mesh = MeshOf(d);
    ASSERT_EQ(mesh->colors().size(), 4u);
    for (const engine::Color& col : mesh->colors()) {
      EXPECT_EQ(col.r, 0);
      EXPECT_NEAR(col.a, c.alpha, 2e-3f);
    }
    engine::Destroy(d->gameObject());
    Step();
  }
  (void)sun;
}

TEST_F(DecalControllerTest, WithoutGroundBelowTheShadowStaysWhereItWas) {
  Sun({0, 10, 20});
  DecalController* d = Shadow(Quad(), false);
  Step(2);
  const Vector3 settled = d->transform()->position();
  foot->setPosition({0, -150, 0});  // below the floor, nothing within 100 m
  Step(2);
  EXPECT_EQ(d->transform()->position(), settled);
}

TEST_F(DecalControllerTest, AStillFootKeepsWhatItsGroundRayFoundUntilAQuarterSecondPasses) {
  // The floor's top rises to 0.5 under the foot; the shadow lies 0.05 above the ground it read.
  struct {
    const char* name;
    float floorTopBefore;  // -200: nothing within the ray's reach
    Vector3 footMove;
    float heightBefore, heightNextFrame;
  } const cases[] = {{"StandingStill", 0, {0, 0, 0}, 0.05f, 0.05f},
                     {"StillWithinAMillimetre", 0, {0.001f, 0, 0}, 0.05f, 0.05f},
                     {"MovedTwoCentimetres", 0, {0.02f, 0, 0}, 0.05f, 0.55f},
                     {"StandingStillOverNothing", -200, {0, 0, 0}, 0, 0},
                     {"MovedOverNothing", -200, {0.02f, 0, 0}, 0, 0.55f}};
  Sun({0, 10, 20});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    floor->transform()->setPosition({0, c.floorTopBefore - 0.5f, 0});
    foot->setPosition({0, 0.05f, 0});
    DecalController* d = Shadow(Quad(), false);
    Step(2);
    ASSERT_NEAR(d->transform()->position().y, c.heightBefore, 1e-4f);
    floor->transform()->setPosition({0, 0, 0});
    foot->setPosition(foot->position() + c.footMove);
    Step();
    EXPECT_NEAR(d->transform()->position().y, c.heightNextFrame, 1e-4f);
    Step(15);  // a quarter of a second since the ground was read
    EXPECT_NEAR(d->transform()->position().y, 0.55f, 1e-4f);
    engine::Destroy(d->gameObject());
    Step();
  }
}

TEST_F(DecalControllerTest, PerVertexShadowsProjectTheirVerticesAndKeepTheirOwnBuffers) {
  Sun({0, 10, 20});
  auto circleTmpl = engine::Resources::Load<engine::Template>("CentinelasPrefabs/ShadowFootCircle");
  ASSERT_TRUE(circleTmpl);
  engine::Transform* waist = engine::GameObject::Create("hips")->transform();
  waist->setPosition({3, 1, 0});
  engine::GameObject* circleGo =
      engine::Instantiate(circleTmpl->root(), Vector3(3, 1, 0), engine::Quaternion::identity());
  DecalController* circle = circleGo->GetComponent<DecalController>();
  ASSERT_TRUE(circle && circle->updateVertices);
  circle->refCintura = waist;
  foot->setPosition({0, -0.5f, 0});
  DecalController* quad = Shadow(Quad(), true);  // a foot below its shadow
  Step(3);
  const engine::Mesh* quadMesh = MeshOf(quad);
  const engine::Mesh* circleMesh = MeshOf(circle);
  ASSERT_EQ(quadMesh->vertexCount(), 4);
  EXPECT_EQ(circleMesh->vertexCount(), 9);
  EXPECT_EQ(quad->bufVertices.size(), 4u);
  EXPECT_EQ(circle->bufVertices.size(), 9u);
  EXPECT_TRUE(circle->bufColors.empty());  // a waist shadow has no fade
  // The length factor of the per-vertex mode: clamp(0.25 x 20, 0.3, 1).
  EXPECT_NEAR(quad->transform()->localScale().z, 1, 1e-4f);
  // Every vertex lies on the floor, raised by the offset and, for the foot below its shadow,
  // pushed towards the sun by 3 x 0.5.
  for (int i = 0; i < 4; ++i) {
    const Vector3 w = quad->transform()->TransformPoint(quadMesh->vertices()[i]);
    EXPECT_NEAR(w.y, 0.05f, 1e-3f);
    EXPECT_NEAR(w.z - quad->bufVertices[i].z, 1.5f, 1e-3f);
  }
  for (const Vector3& v : circleMesh->vertices())
    EXPECT_NEAR(circle->transform()->TransformPoint(v).y, 0.05f, 1e-3f);
}

TEST_F(DecalControllerTest, TheShadowTemplatesCarryTheirDecal) {
  for (const char* path : {"CentinelasPrefabs/ShadowFoot", "CentinelasPrefabs/ShadowFootCircle"}) {
    SCOPED_TRACE(path);
    auto tmpl = engine::Resources::Load<engine::Template>(path);
    ASSERT_TRUE(tmpl && tmpl->root());
    const DecalController* d = tmpl->root()->GetComponent<DecalController>();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->raycastLayers.Contains(0));
    EXPECT_NE(tmpl->root()->GetComponent<engine::MeshFilter>(), nullptr);
  }
}

}  // namespace
