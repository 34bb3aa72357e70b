// Scorch marks: the quad laid on each face of a box (cut at the face's edges with its texture),
// the face chosen by a direction and by a position, the box mesh, the mark on a struck surface
// and the marks on the boxes around a blast.

#include <array>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/effects/draw_poly_from_box_collider.h"
#include "combat/effects/scorch_decals.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "platform/decals/decal_projector.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::Vector2;
using engine::Vector3;

// Slack for values that went through float sums, divisions or rotations. Where a result has to
// come out exact, as with the flat quad's constants or the whole-number corners of the box mesh,
// the tests use EXPECT_EQ instead.
constexpr float kEps = 1e-4f;

// Builders shared by the plain tests and by the parameterized face, direction and position suites,
// so all of them meet boxes and decal objects put together in the same way.
class ScorchDecalsTest : public coverline::testing::EngineTest {
 protected:
  // The size goes to the collider and the scale to the transform, and the two multiply in the
  // world: size 1 with scale 2 gives a box 2 wide that reaches 1 to each side of its centre.
  static engine::BoxCollider* Box(Vector3 at, Vector3 size, engine::Quaternion rotation = {},
                                  Vector3 scale = {1, 1, 1}, const char* name = "box") {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform()->SetPositionAndRotation(at, rotation);
    go->transform()->setLocalScale(scale);
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->setSize(size);
    return box;
  }
  // An explosion's decal object: scale = the mark's size, with the package's component.
  static engine::GameObject* DecalObject(Vector3 scale, float push) {
    engine::GameObject* go = engine::GameObject::Create("decal");
    go->transform()->setLocalScale(scale);
    go->AddComponent<engine::MeshRenderer>();
    go->AddComponent<engine::MeshFilter>();
    go->AddComponent<DecalProjector>()->pushDistance = push;
    return go;
  }
  // One distance covers all three components, so a wrong vector fails once and the label tells
  // which one it was.
  static void ExpectNear(const Vector3& a, const Vector3& b, const std::string& what) {
    EXPECT_LT(Vector3::Distance(a, b), kEps) << what;
  }
};

// --- the quad of each face, on a box of extent [-1, 1] with a mark of size (0.4, 0.6, 0.8) ---

struct FaceCase {
  const char* name;
  // Only the two size components that lie in the face count. With size (0.4, 0.6, 0.8) the forward
  // face takes x and y, so around x 0.1 and y 0.2 the mark runs from -0.1 to 0.3 and from -0.1 to
  // 0.5; the right face takes y and z instead.
  Vector3 point, normal, size;
  // The index CreateDecalPlane returns: 0 is +z, 1 is -z, 2 is +x, 3 is -x, 4 is +y and 5 is -y,
  // all in the box's own axes.
  int face;
  // The corner order is part of the expectation, because the uvs match the corners by position and
  // the triangles name them by index.
  std::array<Vector3, 4> vertices;
  std::array<Vector2, 4> uvs;
  std::array<int, 6> triangles;
};

class DecalFaceTest : public ScorchDecalsTest, public ::testing::WithParamInterface<FaceCase> {};

TEST_P(DecalFaceTest, TheQuadLiesOnTheFacePushedOutAndFacesAwayFromTheBox) {
  const FaceCase& c = GetParam();
  engine::BoxCollider* box = Box({0, 0, 0}, {2, 2, 2});
  DecalQuad quad;
  // A wrong face ends the test here, since comparing the corners of another face would only add
  // misleading failures. The push of 0.01 is why a face at 1 is expected at 1.01.
  ASSERT_EQ(ScorchDecals::CreateDecalPlane(c.point, c.normal, c.size, box, 0.01f, quad), c.face);
  for (size_t i = 0; i < 4; ++i) {
    ExpectNear(quad.vertices[i], c.vertices[i], "vertex " + std::to_string(i));
    EXPECT_NEAR(quad.uvs[i].x, c.uvs[i].x, kEps) << "u " << i;
    EXPECT_NEAR(quad.uvs[i].y, c.uvs[i].y, kEps) << "v " << i;
  }
  EXPECT_EQ(quad.triangles, c.triangles);
  // Front faces wind clockwise seen from outside: both triangles face along the face's normal.
  for (size_t t = 0; t < 6; t += 3) {
    // On the Forward face triangle 0, 2, 1 has the edges (0.4, 0, 0) and (0, 0.6, 0); their cross
    // product is (0, 0, 0.24), which points along the normal. Swapping two indices would flip its
    // sign.
    const Vector3& a = quad.vertices[static_cast<size_t>(quad.triangles[t])];
    const Vector3& b = quad.vertices[static_cast<size_t>(quad.triangles[t + 1])];
    const Vector3& d = quad.vertices[static_cast<size_t>(quad.triangles[t + 2])];
    EXPECT_GT(Vector3::Dot(Vector3::Cross(b - a, d - a), c.normal), 0) << "triangle " << t / 3;
  }
  // The face-index form builds the same quad.
  DecalQuad byIndex;
  EXPECT_EQ(ScorchDecals::CreateDecalPlane(c.point, c.face, c.size, *box, 0.01f, byIndex), c.face);
  EXPECT_EQ(byIndex.triangles, quad.triangles);
  for (size_t i = 0; i < 4; ++i) ExpectNear(byIndex.vertices[i], quad.vertices[i], "by index");
}

// Three different sizes, so a face that took its width or height from the wrong axis would get
// wrong corners.
const Vector3 kSize(0.4f, 0.6f, 0.8f);
// The cut rows follow from the overhang. At x 0.9 a mark 1 wide runs from 0.4 to 1.4 and is cut at
// 1, which leaves 0.6 of it; u falls from 1 as x grows on that face, so it stops at 0.4. A mark 3
// wide on a face 2 wide loses 0.5 on each side, a sixth of the texture, and keeps 1/6 to 5/6.
const FaceCase kFaceCases[] = {
    {"Forward",
     {0.1f, 0.2f, 1},
     {0, 0, 1},
     kSize,
     0,
     {{{-0.1f, -0.1f, 1.01f}, {-0.1f, 0.5f, 1.01f}, {0.3f, -0.1f, 1.01f}, {0.3f, 0.5f, 1.01f}}},
     {{{1, 0}, {1, 1}, {0, 0}, {0, 1}}},
     {0, 2, 1, 2, 3, 1}},
    {"Back",
     {0.1f, 0.2f, -1},
     {0, 0, -1},
     kSize,
     1,
     {{{-0.1f, -0.1f, -1.01f}, {-0.1f, 0.5f, -1.01f}, {0.3f, -0.1f, -1.01f}, {0.3f, 0.5f, -1.01f}}},
     {{{0, 0}, {0, 1}, {1, 0}, {1, 1}}},
     {0, 1, 2, 2, 1, 3}},
    {"Right",
     {1, 0.2f, 0.1f},
     {1, 0, 0},
     kSize,
     2,
     {{{1.01f, -0.1f, 0.5f}, {1.01f, 0.5f, 0.5f}, {1.01f, -0.1f, -0.3f}, {1.01f, 0.5f, -0.3f}}},
     {{{0, 0}, {0, 1}, {1, 0}, {1, 1}}},
     {0, 2, 1, 2, 3, 1}},
    {"Left",
     {-1, 0.2f, 0.1f},
     {-1, 0, 0},
     kSize,
     3,
     {{{-1.01f, -0.1f, 0.5f}, {-1.01f, 0.5f, 0.5f}, {-1.01f, -0.1f, -0.3f}, {-1.01f, 0.5f, -0.3f}}},
     {{{1, 0}, {1, 1}, {0, 0}, {0, 1}}},
     {0, 1, 2, 1, 3, 2}},
    {"Up",
     {0.1f, 1, 0.2f},
     {0, 1, 0},
     kSize,
     4,
     {{{-0.1f, 1.01f, 0.6f}, {-0.1f, 1.01f, -0.2f}, {0.3f, 1.01f, 0.6f}, {0.3f, 1.01f, -0.2f}}},
     {{{1, 0}, {1, 1}, {0, 0}, {0, 1}}},
     {0, 2, 1, 2, 3, 1}},
    {"Down",
     {0.1f, -1, 0.2f},
     {0, -1, 0},
     kSize,
     5,
     {{{-0.1f, -1.01f, 0.6f}, {-0.1f, -1.01f, -0.2f}, {0.3f, -1.01f, 0.6f}, {0.3f, -1.01f, -0.2f}}},
     {{{0, 1}, {0, 0}, {1, 1}, {1, 0}}},
     {0, 1, 2, 2, 1, 3}},
    // A mark larger than the face near its corner is cut at the edges, and so is its texture.
    {"ForwardCutAtTheCorner",
     {0.9f, 0.9f, 1},
     {0, 0, 1},
     {1, 1, 1},
     0,
     {{{0.4f, 0.4f, 1.01f}, {0.4f, 1, 1.01f}, {1, 0.4f, 1.01f}, {1, 1, 1.01f}}},
     {{{1, 0}, {1, 0.6f}, {0.4f, 0}, {0.4f, 0.6f}}},
     {0, 2, 1, 2, 3, 1}},
    {"UpCutOnBothSides",
     {0, 1, 0},
     {0, 1, 0},
     {3, 1, 3},
     4,
     {{{-1, 1.01f, 1}, {-1, 1.01f, -1}, {1, 1.01f, 1}, {1, 1.01f, -1}}},
     {{{5.0f / 6, 1.0f / 6}, {5.0f / 6, 5.0f / 6}, {1.0f / 6, 1.0f / 6}, {1.0f / 6, 5.0f / 6}}},
     {0, 2, 1, 2, 3, 1}},
};
// The case name becomes part of the test's name, so it must be unique in its table and made of
// letters and digits, without spaces.
INSTANTIATE_TEST_SUITE_P(Faces, DecalFaceTest, ::testing::ValuesIn(kFaceCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScorchDecalsTest, WithoutABoxTheQuadIsTheFlatTwoByTwoOne) {
  DecalQuad quad;
  // The point, the size and the push are deliberately unlike the result: none of them may reach
  // the quad when there is no box to lay it on.
  EXPECT_EQ(ScorchDecals::CreateDecalPlane({5, 5, 5}, {0, 0, 1}, {3, 3, 3}, nullptr, 0.1f, quad),
            ScorchDecals::kNoBox);
  // The quad lies in the xz plane. Its first triangle 0, 2, 1 has the edges (2, 0, 0) and (0, 0,
  // -2), whose cross product points along +y, so turning an object's up axis to a normal makes the
  // quad face along that normal.
  const std::array<Vector3, 4> vertices{Vector3(-1, 0, 1), Vector3(-1, 0, -1), Vector3(1, 0, 1),
                                        Vector3(1, 0, -1)};
  const std::array<Vector2, 4> uvs{Vector2(0, 1), Vector2(0, 0), Vector2(1, 1), Vector2(1, 0)};
  EXPECT_EQ(quad.vertices, vertices);
  EXPECT_EQ(quad.uvs, uvs);
  EXPECT_EQ(quad.triangles, (std::array<int, 6>{0, 2, 1, 2, 3, 1}));
}

TEST_F(ScorchDecalsTest, AFaceIndexOutsideTheBoxIsAnError) {
  engine::BoxCollider* box = Box({0, 0, 0}, {2, 2, 2});
  DecalQuad quad;
  // The two values just outside the valid range of 0 to 5.
  for (int face : {-1, 6}) {
    try {
      ScorchDecals::CreateDecalPlane({0, 0, 1}, face, {1, 1, 1}, *box, 0, quad);
      // Reached only when the call returns normally. An exception of another type is not caught
      // below and fails the test as well.
      ADD_FAILURE() << "face " << face << " accepted";
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ(e.what(), "Different quad...Cannot be!!!!");
    }
  }
}

// --- the face a direction picks, on an unturned box and on one turned a quarter right ---

struct DirectionCase {
  const char* name;
  // Degrees about the vertical axis.
  float yaw;
  // A world direction that need not have unit length; the zero vector is a case too.
  Vector3 normal;
  int face;
};

class DecalDirectionTest : public ScorchDecalsTest,
                           public ::testing::WithParamInterface<DirectionCase> {};

TEST_P(DecalDirectionTest, TheSmallestAngleWinsAndTiesKeepTheEarlierFace) {
  const DirectionCase& c = GetParam();
  engine::BoxCollider* box = Box({0, 0, 0}, {2, 2, 2}, engine::Quaternion::Euler(0, c.yaw, 0));
  DecalQuad quad;
  // The point at the box's centre and the missing push do not matter here, since only the returned
  // face is compared.
  EXPECT_EQ(ScorchDecals::CreateDecalPlane({0, 0, 0}, c.normal, {1, 1, 1}, box, 0, quad), c.face);
}

// In the tie rows the direction stands at 45 degrees to two faces, and the lower index wins: (1,
// 0, 1) lies between faces 0 and 2 and gives 0. A yaw of 90 carries the box's +z to world +x and
// its +x to world -z, so the last two rows fail if the direction is not brought into the box's own
// axes.
const DirectionCase kDirectionCases[] = {
    {"SlantedMostlyUp", 0, {0.2f, 1, -0.3f}, 4},
    {"ForwardAndRightTieOnForward", 0, {1, 0, 1}, 0},
    {"BackAndLeftTieOnBack", 0, {-1, 0, -1}, 1},
    {"RightAndUpTieOnRight", 0, {1, 1, 0}, 2},
    {"LeftAndDownTieOnLeft", 0, {-1, -1, 0}, 3},
    {"ZeroTiesEverythingOnForward", 0, {0, 0, 0}, 0},
    {"TurnedBoxForwardIsWorldRight", 90, {1, 0, 0}, 0},
    {"TurnedBoxRightIsWorldBack", 90, {0, 0, -1}, 2},
};
INSTANTIATE_TEST_SUITE_P(Directions, DecalDirectionTest, ::testing::ValuesIn(kDirectionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the face a position picks (closest point of the world bounds, in the box's space) ---

struct PositionCase {
  const char* name;
  // A world position, not an offset from the box, which stands at x 10.
  Vector3 point;
  int face;
};

class DecalPositionTest : public ScorchDecalsTest,
                          public ::testing::WithParamInterface<PositionCase> {};

// The point is first held to the bounds, then compared with the centre. For (15, 0.5, 0) the
// bounds point is (11, 0.5, 0), which lies (1, 0.5, 0) from the centre; x is the largest part and
// positive, so the face is 2.
TEST_P(DecalPositionTest, TheAxisTheBoundsPointLiesFarthestAlongPicksTheFace) {
  const PositionCase& c = GetParam();
  engine::BoxCollider* box = Box({10, 0, 0}, {2, 2, 2});
  EXPECT_EQ(ScorchDecals::closestNormalInBoundingBox(c.point, *box), c.face);
}

// The tie row ends at (11, 0, -1), an offset of (1, 0, -1), where z wins over x and its sign picks
// face 1. At the centre all offsets are zero and the answer is face 0.
const PositionCase kPositionCases[] = {
    {"Above", {10, 5, 0.5f}, 4},       {"Below", {10.5f, -5, 0}, 5},
    {"Right", {15, 0.5f, 0}, 2},       {"Left", {5, 0, 0.5f}, 3},
    {"Front", {10, 0.5f, 5}, 0},       {"Behind", {10, 0, -5}, 1},
    {"XZTieGoesToZ", {15, 0, -15}, 1}, {"InsideCentreIsForward", {10, 0, 0}, 0},
};
INSTANTIATE_TEST_SUITE_P(Positions, DecalPositionTest, ::testing::ValuesIn(kPositionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the box mesh ---

TEST_F(ScorchDecalsTest, TheBoxMeshHasTheEightCornersAndTwelveOutwardTriangles) {
  engine::BoxCollider* box = Box({0, 0, 0}, {2, 4, 6});
  // A centre away from the origin and three different sizes show up a corner that leaves out the
  // centre or mixes the axes. The half sizes are 1, 2 and 3.
  box->setCenter({1, 2, 3});
  std::array<Vector3, 8> v;
  std::array<int, 36> tris;
  ScorchDecals::buildPolyFromAAB(*box, v, tris);
  const Vector3 m(1, 2, 3);
  // Corners 0 and 3 are diagonal on the +z face, 4 and 7 on the -z face. All values are small
  // whole numbers, so exact comparison holds.
  EXPECT_EQ(v[0], m + Vector3(-1, -2, 3));
  EXPECT_EQ(v[3], m + Vector3(1, 2, 3));
  EXPECT_EQ(v[4], m + Vector3(-1, -2, -3));
  EXPECT_EQ(v[7], m + Vector3(1, 2, -3));
  std::array<int, 6> perFace{};  // outward axis of each triangle, counted per face
  for (size_t t = 0; t < 36; t += 3) {
    const Vector3 a = v[static_cast<size_t>(tris[t])], b = v[static_cast<size_t>(tris[t + 1])],
                  c = v[static_cast<size_t>(tris[t + 2])];
    const Vector3 n = Vector3::Cross(b - a, c - a).normalized();
    // From the box's centre to the middle of the triangle. The centre has to be taken off, or a
    // box away from the origin would give a direction that says nothing about inside and outside.
    const Vector3 out = ((a + b + c) * (1.0f / 3) - m);
    EXPECT_GT(Vector3::Dot(n, out), 0) << "triangle " << t / 3 << " faces inward";
    // The normal of a triangle on an unturned box has one component of 1 or -1 and the others near
    // 0, so 0.5 separates them clearly. The numbers are the same face indices as in the quad
    // tests.
    const int face = std::abs(n.x) > 0.5f   ? (n.x > 0 ? 2 : 3)
                     : std::abs(n.y) > 0.5f ? (n.y > 0 ? 4 : 5)
                                            : (n.z > 0 ? 0 : 1);
    ++perFace[static_cast<size_t>(face)];
  }
  EXPECT_EQ(perFace, (std::array<int, 6>{2, 2, 2, 2, 2, 2})) << "two triangles on every face";

  // The level's box display builds the same mesh at start, without shadows on it.
  auto* shown = Box({0, 0, 0}, {2, 4, 6});
  auto* draw = shown->gameObject()->AddComponent<DrawPolyFromBoxCollider>();
  // The display fills in its references and its mesh during this frame, so they can be checked
  // only afterwards.
  Step();
  ASSERT_TRUE(draw->_meshFilter);
  ASSERT_NE(draw->_meshFilter->mesh(), nullptr);
  // Eight vertices for twelve triangles means that neighbouring faces share their corners.
  EXPECT_EQ(draw->_meshFilter->mesh()->vertexCount(), 8);
  EXPECT_EQ(draw->_meshFilter->mesh()->triangleCount(), 12);
  EXPECT_FALSE(draw->_renderer->receiveShadows);
  EXPECT_EQ(draw->bc.get(), shown);
}

// --- the mark on a struck surface ---

TEST_F(ScorchDecalsTest, TheStruckBoxFaceGetsTheMarkInTheDecalObjectsSpace) {
  // A turned and stretched box: the mark follows its face, in its local units.
  engine::BoxCollider* box =
      Box({3, 0, 0}, {1, 1, 1}, engine::Quaternion::Euler(0, 90, 0), {2, 2, 2});
  engine::GameObject* decal = DecalObject({0.5f, 0.5f, 0.5f}, 0.05f);
  auto material = std::make_shared<engine::Material>();
  // The box's forward face looks along world +x; the hit is in its middle.
  StruckSurface hit{{4, 0, 0}, {1, 0, 0}, box};
  ScorchDecals::StruckSurfaceDecal(*decal, hit, material);
  auto* renderer = decal->GetComponent<engine::MeshRenderer>();
  EXPECT_EQ(renderer->shadowCastingMode, engine::ShadowCastingMode::Off);
  EXPECT_EQ(renderer->sharedMaterial(), material.get());
  EXPECT_TRUE(renderer->enabled());
  // The object stands exactly at the hit; on a box the push is in the mesh's vertices, not in the
  // object's position.
  EXPECT_EQ(decal->transform()->position(), Vector3(4, 0, 0));
  const engine::Mesh* mesh = decal->GetComponent<engine::MeshFilter>()->mesh();
  ASSERT_EQ(mesh->vertexCount(), 4);
  for (const Vector3& v : mesh->vertices()) {
    // The vertices are in the decal object's space, so they have to go through its transform,
    // scale included, before they can be compared with the world face at x 4.
    const Vector3 world = decal->transform()->TransformPoint(v);
    // Pushed 0.05 local units (0.1 m on a box twice as big) off the face; a mark 0.5 local units
    // wide is 1 m wide on it.
    EXPECT_NEAR(world.x, 4.1f, kEps);
    EXPECT_NEAR(std::abs(world.y), 0.5f, kEps);
    EXPECT_NEAR(std::abs(world.z), 0.5f, kEps);
  }
  EXPECT_EQ(mesh->triangleCount(), 2);
}

TEST_F(ScorchDecalsTest, AnyOtherStruckColliderGetsTheFlatQuadTurnedToTheHitNormal) {
  engine::GameObject* ball = engine::GameObject::Create("ball");
  auto* sphere = ball->AddComponent<engine::SphereCollider>();
  engine::GameObject* decal = DecalObject({1, 1, 1}, 0.02f);
  const Vector3 normal = Vector3(1, 1, 0).normalized();
  // The sphere has no flat faces to cut a quad to, so the whole object is turned and moved
  // instead. No material is given here.
  ScorchDecals::StruckSurfaceDecal(*decal, StruckSurface{{0.35f, 0.35f, 0}, normal, sphere}, {});
  EXPECT_LT(Vector3::Distance(decal->transform()->up(), normal), kEps);
  ExpectNear(decal->transform()->position(), Vector3(0.35f, 0.35f, 0) + normal * 0.02f,
             "stood off");
  const engine::Mesh* mesh = decal->GetComponent<engine::MeshFilter>()->mesh();
  ASSERT_EQ(mesh->vertexCount(), 4);
  // The mesh keeps the constant corners of the quad without a box, so the push shows only in the
  // object's position.
  EXPECT_EQ(mesh->vertices()[0], Vector3(-1, 0, 1));
}

// --- the marks on the boxes around a blast ---

TEST_F(ScorchDecalsTest, EveryBoxAroundTheBlastButTheLeftOutOneGetsAMarkThatGoesAfterFiveSeconds) {
  // One thick around z 1.2, the wall runs from 0.7 to 1.7, so a blast of radius 1 at the origin
  // reaches its near face.
  engine::BoxCollider* wall = Box({0, 0, 1.2f}, {4, 4, 1}, {}, {1, 1, 1}, "wall");   // index 0
  // Its top at y -0.5 is within the radius as well, so it goes unmarked only because it is passed
  // as the box to leave out.
  engine::BoxCollider* struck = Box({0, -1, 0}, {4, 1, 4}, {}, {1, 1, 1}, "floor");  // index 1
  // An object whose first collider is a sphere gets nothing, even with a box overlapping.
  engine::GameObject* mixed = engine::GameObject::Create("mixed");  // indexes 2 and 3
  mixed->transform()->setPosition({-1, 0, 0});
  mixed->AddComponent<engine::SphereCollider>();
  mixed->AddComponent<engine::BoxCollider>();
  Box({30, 0, 0}, {1, 1, 1});  // out of reach
  engine::GameObject* decal = DecalObject({0.5f, 0.5f, 0.5f}, 0.01f);
  auto material = std::make_shared<engine::Material>();
  ScorchDecals::NearbyBoxDecals({0, 0, 0}, 1, engine::LayerMask::Everything(), *decal, "misil",
                                material, struck);
  std::vector<engine::GameObject*> marks;
  // The decal object serves as the model and has a renderer of its own, so it is skipped; the
  // boxes have none and cannot be counted by mistake.
  for (auto* r : engine::FindObjectsOfType<engine::MeshRenderer>())
    if (r->gameObject() != decal) marks.push_back(r->gameObject());
  ASSERT_EQ(marks.size(), 1u);
  engine::GameObject* mark = marks[0];
  EXPECT_EQ(mark->name(), "misil_extra_decal_0");
  EXPECT_EQ(mark->GetComponent<engine::MeshRenderer>()->sharedMaterial(), material.get());
  EXPECT_EQ(mark->transform()->position(), Vector3(0, 0, 0));
  // On the wall's back face (world z = 0.7), pushed toward the blast, in world positions.
  const engine::Mesh* mesh = mark->GetComponent<engine::MeshFilter>()->mesh();
  ASSERT_EQ(mesh->vertexCount(), 4);
  for (const Vector3& v : mesh->vertices()) {
    // The face at 0.7 less the push of 0.01; the scale of 0.5 puts the corners 0.25 to each side.
    EXPECT_NEAR(v.z, 0.69f, kEps);
    EXPECT_NEAR(std::abs(v.x), 0.25f, kEps);
  }
  (void)wall;
  // The reference turns false once its object is destroyed, whereas the raw pointer must not be
  // used after that.
  engine::Ref<engine::GameObject> kept(mark);
  // The two runs end at 4.9 and 5.1 seconds and so enclose the five-second life.
  RunFor(4.9);
  EXPECT_TRUE(kept);
  RunFor(0.2);
  EXPECT_FALSE(kept);
}

TEST_F(ScorchDecalsTest, TheDecalObjectIsTheActiveCarrierOfThePackagesComponentUntilRemoved) {
  engine::GameObject* root = engine::GameObject::Create("explosion");
  engine::GameObject* hidden = DecalObject({1, 1, 1}, 0);
  hidden->transform()->SetParent(root->transform(), false);
  hidden->SetActive(false);
  EXPECT_EQ(ScorchDecals::FindDecalObject(root), nullptr) << "an inactive carrier does not count";
  // The inactive carrier stays under the same root, so the search has to pass over it to reach
  // this one.
  engine::GameObject* shown = DecalObject({1, 1, 1}, 0.03f);
  shown->transform()->SetParent(root->transform(), false);
  ASSERT_EQ(ScorchDecals::FindDecalObject(root), shown);
  EXPECT_FLOAT_EQ(ScorchDecals::PushDistanceOf(*shown), 0.03f);
  ScorchDecals::RemoveDecalComponent(*shown);
  // A frame runs before the check, so a removal that takes effect only at the end of a frame
  // counts too.
  Step();
  EXPECT_EQ(shown->GetComponent<DecalProjector>(), nullptr);
  EXPECT_NE(shown->GetComponent<engine::MeshRenderer>(), nullptr) << "the mark stays";
}

}  // namespace
