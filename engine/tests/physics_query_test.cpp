// Physics queries: rays, sweeps and overlaps against colliders kept in step with the scene.

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_module.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh.h"
#include "tests/support/engine_fixture.h"

namespace engine {
namespace {

constexpr float kTol = 1e-3f;

void ExpectNear(const Vector3& a, const Vector3& b, float tol = kTol) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

GameObject* Place(const std::string& name, const Vector3& pos, int layer = 0,
                  const Quaternion& rot = Quaternion::identity()) {
  GameObject* go = GameObject::Create(name);
  go->setLayer(layer);
  go->transform()->SetPositionAndRotation(pos, rot);
  return go;
}

BoxCollider* MakeBox(const std::string& name, const Vector3& pos, const Vector3& size,
                     int layer = 0, bool trigger = false) {
  auto* box = Place(name, pos, layer)->AddComponent<BoxCollider>();
  box->setSize(size);
  box->setIsTrigger(trigger);
  return box;
}

SphereCollider* MakeSphere(const std::string& name, const Vector3& pos, float radius,
                           int layer = 0) {
  auto* s = Place(name, pos, layer)->AddComponent<SphereCollider>();
  s->setRadius(radius);
  return s;
}

// A flat square of two triangles in the xz plane, facing up, 2 units wide.
std::shared_ptr<Mesh> Quad() {
  auto m = std::make_shared<Mesh>();
  m->SetVertices({{-1, 0, -1}, {-1, 0, 1}, {1, 0, 1}, {1, 0, -1}});
  m->setTriangles({0, 1, 2, 0, 2, 3});
  return m;
}

// A unit cube mesh (corners at +-0.5).
std::shared_ptr<Mesh> Cube() {
  auto m = std::make_shared<Mesh>();
  std::vector<Vector3> v;
  for (int i = 0; i < 8; ++i)
    v.push_back({(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f});
  m->SetVertices(v);
  m->setTriangles({0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6, 0, 1, 5, 0, 5, 4,
                   2, 6, 7, 2, 7, 3, 0, 4, 6, 0, 6, 2, 1, 3, 7, 1, 7, 5});
  return m;
}

class PhysicsQueryTest : public coverline::testing::EngineTest {};

// ---------------------------------------------------------------- ray table

struct RayCase {
  const char* name;
  std::function<Collider*()> make;
  Vector3 origin, direction;
  Vector3 point, normal;
  float distance;
};

TEST_F(PhysicsQueryTest, RayHitsEachShapeAtItsExactSurface) {
  const Quaternion yaw90 = Quaternion::Euler(0, 90, 0);
  std::vector<RayCase> cases = {
      {"box face",
       [] {
         return MakeBox("b", {0, 0, 5}, {2, 2, 2});
       },
       {0, 0, 0},
       {0, 0, 1},
       {0, 0, 4},
       {0, 0, -1},
       4},
      {"box off-centre, scaled, turned",
       [&] {
         GameObject* go = Place("b", {0, 0, 10}, 0, yaw90);
         go->transform()->setLocalScale({2, 1, 1});
         auto* b = go->AddComponent<BoxCollider>();
         b->setCenter({0.5f, 0, 0});  // turned: the centre moves to z = 10 - 1
         return b;
       },
       {0, 0, 0},
       {0, 0, 1},
       {0, 0, 8},
       {0, 0, -1},
       8},
      {"box from above",
       [] {
         return MakeBox("b", {3, 0, 0}, {1, 4, 1});
       },
       {3, 10, 0},
       {0, -1, 0},
       {3, 2, 0},
       {0, 1, 0},
       8},
      {"sphere",
       [] {
         return MakeSphere("s", {0, 1, 6}, 1);
       },
       {0, 1, 0},
       {0, 0, 1},
       {0, 1, 5},
       {0, 0, -1},
       5},
      {"sphere grazing off-axis",
       [] {
         return MakeSphere("s", {0, 0, 6}, 1);
       },
       {0.6f, 0, 0},
       {0, 0, 1},
       {0.6f, 0, 6 - 0.8f},
       {0.6f, 0, -0.8f},
       5.2f},
      {"capsule side",
       [] {
         auto* c = Place("c", {0, 0, 5})->AddComponent<CapsuleCollider>();
         c->setRadius(0.5f);
         c->setHeight(3);
         return c;
       },
       {0, 0.8f, 0},
       {0, 0, 1},
       {0, 0.8f, 4.5f},
       {0, 0, -1},
       4.5f},
      {"capsule cap along x",
       [] {
         auto* c = Place("c", {0, 0, 0})->AddComponent<CapsuleCollider>();
         c->setRadius(0.5f);
         c->setHeight(4);
         c->setDirection(0);
         return c;
       },
       {10, 0, 0},
       {-1, 0, 0},
       {2, 0, 0},
       {1, 0, 0},
       8},
      {"triangle mesh from above",
       [] {
         GameObject* go = Place("m", {0, 2, 0});
         auto* mc = go->AddComponent<MeshCollider>();
         mc->setSharedMesh(AssetRef<Mesh>(Quad()));
         return mc;
       },
       {0.25f, 5, 0.25f},
       {0, -1, 0},
       {0.25f, 2, 0.25f},
       {0, 1, 0},
       3},
      {"convex mesh",
       [] {
         GameObject* go = Place("m", {0, 0, 4});
         go->transform()->setLocalScale({2, 2, 2});
         auto* mc = go->AddComponent<MeshCollider>();
         mc->setSharedMesh(AssetRef<Mesh>(Cube()));
         mc->setConvex(true);
         return mc;
       },
       {0, 0, 0},
       {0, 0, 1},
       {0, 0, 3},
       {0, 0, -1},
       3},
  };
  for (const RayCase& c : cases) {
    SCOPED_TRACE(c.name);
    Runtime::Reset();
    Collider* col = c.make();
    auto hit = Physics::Raycast(c.origin, c.direction);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, col);
    EXPECT_NEAR(hit->distance, c.distance, kTol);
    ExpectNear(hit->point, c.point);
    ExpectNear(hit->normal, c.normal, 1e-2f);
    EXPECT_EQ(hit->transform, col->transform());
    EXPECT_EQ(hit->rigidbody, nullptr);
  }
}

// ---------------------------------------------------------------- stack with layers

class RayStackTest : public PhysicsQueryTest {
 protected:
  void SetUp() override {
    PhysicsQueryTest::SetUp();
    // Made far to near, so creation order differs from distance order.
    trigger = MakeBox("trigger", {0, 0, 20}, {2, 2, 2}, 12, true);
    dead = MakeBox("dead", {0, 0, 15}, {2, 2, 2}, 28);
    wall = MakeBox("wall", {0, 0, 10}, {2, 2, 2}, 0);
    enemy = MakeBox("enemy", {0, 0, 5}, {2, 2, 2}, 8);
  }
  BoxCollider *trigger = nullptr, *dead = nullptr, *wall = nullptr, *enemy = nullptr;
};

TEST_F(RayStackTest, NearestHitOfTheMaskedLayersOnly) {
  struct Case {
    LayerMask mask;
    Collider* expected;
    float distance;
  } cases[] = {
      {Physics::AllLayers, enemy, 4},           {LayerMask::FromLayers({0, 28, 12}), wall, 9},
      {LayerMask::FromLayers({28}), dead, 14},  {LayerMask::FromLayers({12}), trigger, 19},
      {LayerMask::FromLayers({3}), nullptr, 0},
  };
  for (const Case& c : cases) {
    auto hit = Physics::Raycast({0, 0, 0}, {0, 0, 1}, Physics::kInfinity, c.mask);
    if (!c.expected) {
      EXPECT_FALSE(hit.has_value());
      continue;
    }
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, c.expected) << hit->collider->name();
    EXPECT_NEAR(hit->distance, c.distance, kTol);
    ExpectNear(hit->point, {0, 0, c.distance});
    ExpectNear(hit->normal, {0, 0, -1});
  }
}

TEST_F(RayStackTest, RaycastAllListsEveryColliderInCreationOrder) {
  auto all = Physics::RaycastAll({0, 0, 0}, {0, 0, 1});
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[0].collider, trigger);
  EXPECT_EQ(all[1].collider, dead);
  EXPECT_EQ(all[2].collider, wall);
  EXPECT_EQ(all[3].collider, enemy);
  EXPECT_NEAR(all[0].distance, 19, kTol);
  EXPECT_NEAR(all[3].distance, 4, kTol);

  // Shortened, masked and without triggers.
  auto some = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 16, Physics::AllLayers.without(8),
                                  QueryTriggerInteraction::Ignore);
  ASSERT_EQ(some.size(), 2u);
  EXPECT_EQ(some[0].collider, dead);
  EXPECT_EQ(some[1].collider, wall);
}

TEST_F(RayStackTest, LinecastStopsAtItsEnd) {
  EXPECT_EQ(Physics::Linecast({0, 0, 0}, {0, 0, 3.9f}), std::nullopt);
  auto hit = Physics::Linecast({0, 0, 30}, {0, 0, 0}, LayerMask::FromLayers({0}));
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider, wall);
  EXPECT_NEAR(hit->distance, 19, kTol);
}

// ---------------------------------------------------------------- filters

TEST_F(PhysicsQueryTest, FilterTable) {
  BoxCollider* box = MakeBox("target", {0, 0, 5}, {2, 2, 2}, 8);
  struct Case {
    const char* name;
    std::function<void()> setup;
    float length;
    LayerMask mask;
    QueryTriggerInteraction q;
    bool hit;
  } cases[] = {
      {"layer in mask", [] {}, 100, LayerMask::FromLayers({8}), QueryTriggerInteraction::UseGlobal,
       true},
      {"found under a new layer that no collider was in", [&] { box->gameObject()->setLayer(29); },
       100, LayerMask::FromLayers({29}), QueryTriggerInteraction::UseGlobal, true},
      {"layer not in mask", [] {}, 100, LayerMask::FromLayers({28}),
       QueryTriggerInteraction::UseGlobal, false},
      {"too short", [] {}, 3.99f, Physics::AllLayers, QueryTriggerInteraction::UseGlobal, false},
      {"length 0", [] {}, 0, Physics::AllLayers, QueryTriggerInteraction::UseGlobal, false},
      {"trigger hit by default", [&] { box->setIsTrigger(true); }, 100, Physics::AllLayers,
       QueryTriggerInteraction::UseGlobal, true},
      {"trigger missed when asked", [&] { box->setIsTrigger(true); }, 100, Physics::AllLayers,
       QueryTriggerInteraction::Ignore, false},
      {"trigger missed with the project policy off",
       [&] {
         box->setIsTrigger(true);
         Physics::setQueriesHitTriggers(false);
       },
       100, Physics::AllLayers, QueryTriggerInteraction::UseGlobal, false},
      {"trigger hit when asked against the policy",
       [&] {
         box->setIsTrigger(true);
         Physics::setQueriesHitTriggers(false);
       },
       100, Physics::AllLayers, QueryTriggerInteraction::Collide, true},
      {"disabled collider", [&] { box->setEnabled(false); }, 100, Physics::AllLayers,
       QueryTriggerInteraction::UseGlobal, false},
      {"inactive object", [&] { box->gameObject()->SetActive(false); }, 100, Physics::AllLayers,
       QueryTriggerInteraction::UseGlobal, false},
      {"layer changed at run time", [&] { box->gameObject()->setLayer(28); }, 100,
       LayerMask::FromLayers({8}), QueryTriggerInteraction::UseGlobal, false},
      {"found under its new layer at once", [&] { box->gameObject()->setLayer(28); }, 100,
       LayerMask::FromLayers({28}), QueryTriggerInteraction::UseGlobal, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    box->gameObject()->SetActive(true);
    box->gameObject()->setLayer(8);
    box->setEnabled(true);
    box->setIsTrigger(false);
    Physics::setQueriesHitTriggers(true);
    c.setup();
    EXPECT_EQ(Physics::Raycast({0, 0, 0}, {0, 0, 1}, c.length, c.mask, c.q).has_value(), c.hit);
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, c.length, c.mask, c.q).size(),
              c.hit ? 1u : 0u);
  }
}

TEST_F(PhysicsQueryTest, RayFromInsideHitsTheTriggerButNotASolidShape) {
  BoxCollider* volume = MakeBox("volume", {0, 0, 0}, {4, 4, 4}, 0, true);
  BoxCollider* solid = MakeBox("solid", {0, 0, 0.5f}, {1, 1, 1});
  BoxCollider* far = MakeBox("far", {0, 0, 10}, {2, 2, 2});

  auto hit = Physics::Raycast({0, 0, 0.5f}, {0, 0, 1});
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider, volume);
  EXPECT_EQ(hit->distance, 0);
  ExpectNear(hit->point, {0, 0, 0.5f});

  // Without triggers the solid box it starts in is passed and the far one is hit.
  hit = Physics::Raycast({0, 0, 0.5f}, {0, 0, 1}, 100, Physics::AllLayers,
                         QueryTriggerInteraction::Ignore);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider, far);
  EXPECT_NEAR(hit->distance, 8.5f, kTol);
  (void)solid;
}

TEST_F(PhysicsQueryTest, OfTheTriggersARayStartsInTheFirstMadeAnswers) {
  // Nested volumes around the start on three layers, made in a shuffled order of sizes, and a
  // solid box ahead: whatever order the broad phase keeps them in, the first made is the answer.
  const float sizes[] = {3, 9, 1.5f, 6, 12, 2, 7, 4, 10, 5, 8, 11};
  std::vector<Collider*> made;
  for (size_t i = 0; i < std::size(sizes); ++i)
    made.push_back(MakeBox("volume" + std::to_string(i), {0.1f * static_cast<float>(i), 0, 0},
                           {sizes[i], sizes[i], sizes[i]}, static_cast<int>(i % 3), true));
  MakeBox("ahead", {0, 0, 0.5f}, {0.2f, 0.2f, 0.2f});
  Physics::SyncTransforms();
  auto hit = Physics::Raycast({0, 0, 0}, {0, 0, 1});
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider, made[0]) << hit->collider->name();
  EXPECT_EQ(hit->distance, 0);
  // Without the first one's layer, the first made of the others.
  hit = Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, LayerMask::FromLayers({1, 2}));
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider, made[1]) << hit->collider->name();
  // Every one is listed, at distance 0.
  auto all = Physics::RaycastAll({0, 0, 0}, {0, 0, 1});
  ASSERT_EQ(all.size(), made.size() + 1);
  for (size_t i = 0; i < made.size(); ++i) {
    EXPECT_EQ(all[i].collider, made[i]);
    EXPECT_EQ(all[i].distance, 0);
  }
}

TEST_F(PhysicsQueryTest, TheClosestHitInACrowdOfLayersIsTheNearestOfAllItsHits) {
  // Boxes, spheres, capsules and meshes on eight layers, some moved after they went in; rays with
  // random masks. The closest hit must be the nearest of the hits RaycastAll lists (creation order
  // breaking ties), however the walk cuts its way through the trees.
  Random::InitState(11);
  std::vector<Transform*> movable;
  for (int i = 0; i < 300; ++i) {
    const Vector3 at(Random::Range(-20.0f, 20.0f), Random::Range(-5.0f, 5.0f),
                     Random::Range(-20.0f, 20.0f));
    const int layer = Random::Range(0, 8);
    const bool trigger = Random::value() < 0.3f;
    Collider* c = nullptr;
    switch (i % 3) {
      case 0:
        c = MakeBox("box" + std::to_string(i), at,
                    {Random::Range(0.2f, 3.0f), Random::Range(0.2f, 3.0f), 1}, layer, trigger);
        break;
      case 1:
        c = MakeSphere("sphere" + std::to_string(i), at, Random::Range(0.1f, 2.0f), layer);
        break;
      default: {
        auto* capsule =
            Place("capsule" + std::to_string(i), at, layer)->AddComponent<CapsuleCollider>();
        capsule->setRadius(Random::Range(0.1f, 0.8f));
        capsule->setHeight(Random::Range(1.0f, 4.0f));
        c = capsule;
      }
    }
    if (i % 5 == 0) movable.push_back(c->transform());
  }
  // Closed meshes too, whose hits come from Bullet's narrow phase.
  for (int i = 0; i < 30; ++i) {
    GameObject* go = Place(
        "mesh" + std::to_string(i),
        {Random::Range(-20.0f, 20.0f), Random::Range(-5.0f, 5.0f), Random::Range(-20.0f, 20.0f)},
        Random::Range(0, 8));
    go->transform()->setLocalScale(
        {Random::Range(0.5f, 3.0f), Random::Range(0.5f, 3.0f), Random::Range(0.5f, 3.0f)});
    go->AddComponent<MeshCollider>()->setSharedMesh(AssetRef<Mesh>(Cube()));
  }
  Physics::SyncTransforms();
  for (Transform* t : movable)
    t->setPosition(t->position() + Vector3(Random::Range(-3.0f, 3.0f), 0, 0));
  int hits = 0;
  for (int r = 0; r < 400; ++r) {
    const Vector3 from(Random::Range(-25.0f, 25.0f), Random::Range(-6.0f, 6.0f),
                       Random::Range(-25.0f, 25.0f));
    const Vector3 toward(Random::Range(-15.0f, 15.0f), Random::Range(-4.0f, 4.0f),
                         Random::Range(-15.0f, 15.0f));
    const Vector3 dir = toward == from ? Vector3::forward() : (toward - from).normalized();
    const LayerMask mask(static_cast<uint32_t>(Random::Range(1, 256)));
    const float length = Random::Range(5.0f, 60.0f);
    const auto hit = Physics::Raycast(from, dir, length, mask);
    const auto all = Physics::RaycastAll(from, dir, length, mask);
    const RaycastHit* nearest = nullptr;
    for (const RaycastHit& h : all)  // in creation order: the first of equals stays
      if (!nearest || h.distance < nearest->distance) nearest = &h;
    SCOPED_TRACE(r);
    ASSERT_EQ(hit.has_value(), nearest != nullptr);
    if (!nearest) continue;
    ++hits;
    EXPECT_EQ(hit->collider, nearest->collider);
    EXPECT_EQ(hit->distance, nearest->distance);
  }
  EXPECT_GT(hits, 200);  // the scene is crowded enough to test the cut
}

// ---------------------------------------------------------------- sweeps

TEST_F(PhysicsQueryTest, SphereCastAllThroughThreeBoxesInCreationOrder) {
  BoxCollider* c = MakeBox("c", {0, 0, 30}, {2, 2, 2});
  BoxCollider* a = MakeBox("a", {0, 0, 10}, {2, 2, 2});
  BoxCollider* b = MakeBox("b", {0.5f, 0, 20}, {2, 2, 2});  // off-centre, still ahead
  MakeBox("beside", {5, 0, 20}, {2, 2, 2});                 // out of reach

  auto hits = Physics::SphereCastAll({0, 0, 0}, 0.5f, {0, 0, 1}, 100);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].collider, c);
  EXPECT_EQ(hits[1].collider, a);
  EXPECT_EQ(hits[2].collider, b);
  EXPECT_NEAR(hits[1].distance, 8.5f, 1e-2f);
  ExpectNear(hits[1].point, {0, 0, 9}, 2e-2f);
  ExpectNear(hits[1].normal, {0, 0, -1}, 1e-2f);
  EXPECT_NEAR(hits[0].distance, 28.5f, 1e-2f);
  EXPECT_NEAR(hits[2].distance, 18.5f, 1e-2f);

  auto nearest = Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, 100);
  ASSERT_TRUE(nearest.has_value());
  EXPECT_EQ(nearest->collider, a);
}

// Meshes answer through Bullet's narrow phase, each along the same segment: a ray through a row
// of them, closed and open, convex and not, between primitives, meets every one where it lies,
// and the closest hit is the first of the row.
TEST_F(PhysicsQueryTest, ARayThroughARowOfMeshesMeetsEachWhereItLies) {
  auto mesh = [](const char* name, float z, bool convex, std::shared_ptr<Mesh> shape) {
    GameObject* go = Place(name, {0, 0, z});
    go->transform()->setLocalScale({2, 2, 2});
    auto* mc = go->AddComponent<MeshCollider>();
    mc->setSharedMesh(AssetRef<Mesh>(std::move(shape)));
    mc->setConvex(convex);
    return mc;
  };
  MeshCollider* far = mesh("far", 30, true, Cube());
  MakeBox("box", {0, 0, 25}, {2, 2, 2});
  MeshCollider* near = mesh("near", 10, false, Cube());
  GameObject* floorGo = Place("floor", {0, 0, 20}, 0, Quaternion::Euler(90, 0, 0));
  auto* floor = floorGo->AddComponent<MeshCollider>();
  floor->setSharedMesh(AssetRef<Mesh>(Quad()));
  struct Want {
    const Collider* collider;
    float distance;
  } const want[] = {{far, 29}, {near, 9}, {floor, 20}};
  auto all = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100);
  std::vector<RaycastHit> meshes;
  for (const RaycastHit& h : all)
    if (dynamic_cast<MeshCollider*>(h.collider)) meshes.push_back(h);
  ASSERT_EQ(meshes.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(meshes[i].collider, want[i].collider);
    EXPECT_NEAR(meshes[i].distance, want[i].distance, kTol);
    ExpectNear(meshes[i].point, {0, 0, want[i].distance});
  }
  auto nearest = Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100);
  ASSERT_TRUE(nearest.has_value());
  EXPECT_EQ(nearest->collider, near);
  // From beyond the first, the next along the way.
  nearest = Physics::Raycast({0, 0, 12}, {0, 0, 1}, 100);
  ASSERT_TRUE(nearest.has_value());
  EXPECT_EQ(nearest->collider, floor);
  EXPECT_NEAR(nearest->distance, 8, kTol);
}

// A closest-hit ray that meets a box and then a mesh a hair nearer takes the mesh, and one a hair
// further the box, whichever was made first: the box is turned so that the ray enters its box in
// the trees well before its face, and the mesh's narrow phase, asked after it, must still report
// a hit nearer than the box's.
TEST_F(PhysicsQueryTest, AMeshAHairNearerThanABoxMetFirstIsTheClosest) {
  const float x = 0.9f;                                  // where the ray runs
  const float boxHit = 5 - (std::sqrt(2.0f) - x);         // on the turned box's near face
  struct Case {
    const char* name;
    float meshFace;
    bool meshFirst;
    bool meshWins;
  } const cases[] = {
      {"a millimetre nearer, the box made first", boxHit - 1e-3f, false, true},
      {"a millimetre nearer, the mesh made first", boxHit - 1e-3f, true, true},
      {"a tenth of a millimetre nearer", boxHit - 1e-4f, false, true},
      {"a millimetre further, the box made first", boxHit + 1e-3f, false, false},
      {"a millimetre further, the mesh made first", boxHit + 1e-3f, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Runtime::Reset();
    auto mesh = [&] {
      GameObject* go = Place("mesh", {x, 0, c.meshFace + 0.5f});
      auto* mc = go->AddComponent<MeshCollider>();
      mc->setSharedMesh(AssetRef<Mesh>(Cube()));
      return mc;
    };
    MeshCollider* m = c.meshFirst ? mesh() : nullptr;
    auto* box = Place("box", {0, 0, 5}, 0, Quaternion::Euler(0, 45, 0))->AddComponent<BoxCollider>();
    box->setSize({2, 2, 2});
    if (!m) m = mesh();
    const auto hit = Physics::Raycast({x, 0, 0}, {0, 0, 1}, 100);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, c.meshWins ? static_cast<Collider*>(m) : box);
    EXPECT_NEAR(hit->distance, c.meshWins ? c.meshFace : boxHit, 2e-5f);
  }
}

TEST_F(PhysicsQueryTest, SweepStartingInsideOrTouchingReportsDistanceZeroAndClosestPoint) {
  BoxCollider* box = MakeBox("box", {0, 0, 0}, {2, 2, 2});
  SphereCollider* ball = MakeSphere("ball", {2.6f, 0.5f, 0}, 1);

  // Starts 0.3 outside the box's +x face, within the sphere's radius of both shapes.
  auto hits = Physics::SphereCastAll({1.3f, 0.7f, 0}, 0.5f, {0, 0, 1}, 10);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].collider, box);
  EXPECT_EQ(hits[0].distance, 0);
  EXPECT_EQ(hits[1].collider, ball);
  EXPECT_EQ(hits[1].distance, 0);
  ExpectNear(hits[0].point, {1, 0.7f, 0});
  // The ball's nearest surface point towards the start.
  Vector3 toStart = (Vector3(1.3f, 0.7f, 0) - Vector3(2.6f, 0.5f, 0)).normalized();
  ExpectNear(hits[1].point, Vector3(2.6f, 0.5f, 0) + toStart);

  // Wholly inside: the nearest face point.
  hits = Physics::SphereCastAll({0.2f, 0.7f, 0}, 0.1f, {1, 0, 0}, 0);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].distance, 0);
  ExpectNear(hits[0].point, {0.2f, 1, 0});
}

TEST_F(PhysicsQueryTest, SphereCastOfRadiusZeroIsRaycastAll) {
  MakeBox("a", {0, 0, 5}, {2, 2, 2});
  MakeSphere("b", {0, 0, 9}, 1);
  auto rays = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 50);
  auto sweeps = Physics::SphereCastAll({0, 0, 0}, 0, {0, 0, 1}, 50);
  ASSERT_EQ(rays.size(), sweeps.size());
  for (size_t i = 0; i < rays.size(); ++i) {
    EXPECT_EQ(rays[i].collider, sweeps[i].collider);
    EXPECT_EQ(rays[i].distance, sweeps[i].distance);
  }
}

// A soldier-like set of parts: body capsule, head sphere, limbs as boxes, one part a trigger.
class OverlapTest : public PhysicsQueryTest {
 protected:
  void SetUp() override {
    PhysicsQueryTest::SetUp();
    GameObject* root = Place("soldier", {0, 0, 0}, 8);
    auto part = [&](const std::string& name, const Vector3& local) {
      GameObject* go = Place(name, {}, 8);
      go->transform()->SetParent(root->transform(), false);
      go->transform()->setLocalPosition(local);
      return go;
    };
    auto* hips = part("Hips", {0, 1, 0})->AddComponent<CapsuleCollider>();
    hips->setRadius(0.3f);
    hips->setHeight(1);
    auto* head = part("Head", {0, 1.8f, 0})->AddComponent<SphereCollider>();
    head->setRadius(0.15f);
    auto* arm = part("LeftArm", {-0.5f, 1.4f, 0})->AddComponent<BoxCollider>();
    arm->setSize({0.5f, 0.15f, 0.15f});
    auto* leg = part("LeftLeg", {-0.15f, 0.4f, 0})->AddComponent<BoxCollider>();
    leg->setSize({0.15f, 0.8f, 0.15f});
    leg->setIsTrigger(true);
    parts = {hips, head, arm, leg};
    MakeBox("far crate", {6, 0, 0}, {1, 1, 1}, 0);
  }
  std::vector<Collider*> parts;
};

TEST_F(OverlapTest, ZeroLengthSweepAndOverlapSphereReportEveryPartInCreationOrder) {
  const Vector3 blast(0.5f, 1, 0.5f);
  std::vector<Collider*> overlap = Physics::OverlapSphere(blast, 2);
  EXPECT_EQ(overlap, parts);
  auto sweep = Physics::SphereCastAll(blast, 2, Vector3::up(), 0);
  ASSERT_EQ(sweep.size(), parts.size());
  for (size_t i = 0; i < parts.size(); ++i) {
    EXPECT_EQ(sweep[i].collider, parts[i]);
    EXPECT_EQ(sweep[i].distance, 0);
    // The reported point lies on the part and within the blast.
    EXPECT_LE(Vector3::Distance(sweep[i].point, blast), 2 + kTol);
    ExpectNear(parts[i]->ClosestPoint(sweep[i].point), sweep[i].point, 1e-2f);
  }
  // The same every time, and filtered like every query.
  EXPECT_EQ(Physics::OverlapSphere(blast, 2), overlap);
  EXPECT_EQ(
      Physics::OverlapSphere(blast, 2, Physics::AllLayers, QueryTriggerInteraction::Ignore).size(),
      3u);
  EXPECT_TRUE(Physics::OverlapSphere(blast, 2, LayerMask::FromLayers({0})).empty());
  // A small sphere reaches only the head.
  EXPECT_EQ(Physics::OverlapSphere({0, 2.1f, 0}, 0.2f), std::vector<Collider*>{parts[1]});
}

TEST_F(PhysicsQueryTest, CheckSphereOnAGridBlocksExactlyTheWallCells) {
  // A wall occupying x in [1.5, 2.5], every z.
  MakeBox("wall", {2, 0, 0}, {1, 4, 20});
  std::string row;
  for (int x = 0; x < 6; ++x)
    row += Physics::CheckSphere({static_cast<float>(x), 0, 0}, 0.4f) ? '#' : '.';
  EXPECT_EQ(row, "..#...");
  EXPECT_TRUE(Physics::CheckSphere({1, 0, 0}, 0.5f));  // touching counts
  EXPECT_FALSE(Physics::CheckSphere({1, 0, 0}, 0.49f));
}

// ---------------------------------------------------------------- closest points, bounds, sync

TEST_F(PhysicsQueryTest, ClosestPointsAndBoundsFollowPoseScaleAndCentre) {
  GameObject* go = Place("box", {1, 2, 3}, 0, Quaternion::Euler(0, 90, 0));
  go->transform()->setLocalScale({2, 1, 1});
  auto* box = go->AddComponent<BoxCollider>();
  box->setSize({1, 2, 4});
  // World extents: x from local z (4 / 2), y 1, z from local x (2 * 1 / 2).
  Bounds b = box->bounds();
  ExpectNear(b.center, {1, 2, 3});
  ExpectNear(b.extents, {2, 1, 1});
  ExpectNear(box->ClosestPoint({1, 2, 3}), {1, 2, 3});  // inside: the point itself
  ExpectNear(box->ClosestPoint({1, 10, 3}), {1, 3, 3});
  ExpectNear(box->ClosestPoint({10, 2, 3}), {3, 2, 3});
  ExpectNear(box->ClosestPointOnBounds({10, 10, 10}), {3, 3, 4});

  auto* cap = Place("cap", {0, 0, 0})->AddComponent<CapsuleCollider>();
  cap->setRadius(0.5f);
  cap->setHeight(3);
  ExpectNear(cap->ClosestPoint({0, 5, 0}), {0, 1.5f, 0});
  ExpectNear(cap->ClosestPoint({2, 0.5f, 0}), {0.5f, 0.5f, 0});
  ExpectNear(cap->bounds().extents, {0.5f, 1.5f, 0.5f});
}

TEST_F(PhysicsQueryTest, QueriesSeeTransformAndShapeChangesAtOnce) {
  BoxCollider* box = MakeBox("box", {0, 0, 5}, {2, 2, 2});
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}).has_value());
  box->transform()->setPosition({0, 10, 5});
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}).has_value());
  EXPECT_TRUE(Physics::Raycast({0, 10, 0}, {0, 0, 1}).has_value());
  box->setSize({2, 30, 2});
  auto hit = Physics::Raycast({0, 0, 0}, {0, 0, 1});
  ASSERT_TRUE(hit.has_value());
  EXPECT_NEAR(hit->distance, 4, kTol);
  // A parent moved carries its child collider along.
  GameObject* parent = Place("parent", {0, 0, 0});
  box->transform()->SetParent(parent->transform(), true);
  parent->transform()->setPosition({100, 0, 0});
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}).has_value());
  EXPECT_TRUE(Physics::Raycast({100, 0, 0}, {0, 0, 1}).has_value());
  // Destroyed at the end of the frame.
  Destroy(box->gameObject());
  Step();
  EXPECT_FALSE(Physics::Raycast({100, 0, 0}, {0, 0, 1}).has_value());
}

TEST_F(PhysicsQueryTest, HitsOnABodyNameItAndItsTransform) {
  GameObject* crate = Place("crate", {0, 0, 5});
  auto* rb = crate->AddComponent<Rigidbody>();
  rb->useGravity = false;
  GameObject* lid = Place("lid", {0, 0, 0});
  lid->transform()->SetParent(crate->transform(), false);
  lid->transform()->setLocalPosition({0, 1, 0});
  auto* box = lid->AddComponent<BoxCollider>();
  auto hit = Physics::Raycast({0, 1, 0}, {0, 0, 1});
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider, box);
  EXPECT_EQ(hit->rigidbody, rb);
  EXPECT_EQ(box->attachedRigidbody(), rb);
  EXPECT_EQ(hit->transform, crate->transform());
}

// ---------------------------------------------------------------- bad input

TEST_F(PhysicsQueryTest, NonFiniteInputIsRefusedWithALoggedError) {
  MakeBox("box", {0, 0, 5}, {2, 2, 2});
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* name;
    std::function<bool()> query;  // true when something came back
  } cases[] = {
      {"Raycast",
       [&] {
         return Physics::Raycast({nan, 0, 0}, {0, 0, 1}).has_value();
       }},
      {"RaycastAll",
       [&] {
         return !Physics::RaycastAll({0, 0, 0}, {0, inf, 1}).empty();
       }},
      {"Linecast",
       [&] {
         return Physics::Linecast({0, 0, 0}, {0, 0, nan}).has_value();
       }},
      {"SphereCast",
       [&] {
         return !Physics::SphereCastAll({0, 0, 0}, nan, {0, 0, 1}).empty();
       }},
      {"SphereCast",
       [&] {
         return !Physics::SphereCastAll({0, 0, 0}, 1, {0, 0, 1}, nan).empty();
       }},
      {"OverlapSphere",
       [&] {
         return !Physics::OverlapSphere({0, 0, 5}, inf).empty();
       }},
      {"CheckSphere",
       [&] {
         return Physics::CheckSphere({inf, 0, 5}, 1);
       }},
      {"Raycast",
       [&] {
         return Physics::Raycast({0, 0, 0}, {0, 0, 1}, -1).has_value();
       }},
      {"CheckSphere",
       [&] {
         return Physics::CheckSphere({0, 0, 5}, -0.5f);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearLog();
    EXPECT_FALSE(c.query());
    EXPECT_TRUE(LogContains(std::string("Physics.") + c.name, LogLevel::Error));
    EXPECT_TRUE(LogContains("not finite", LogLevel::Error) ||
                LogContains("must be", LogLevel::Error));
  }
  // The world itself is untouched.
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}).has_value());
}

TEST_F(PhysicsQueryTest, AColliderMovedToNaNKeepsItsLastPose) {
  BoxCollider* box = MakeBox("box", {0, 0, 5}, {2, 2, 2});
  box->transform()->setPosition({std::numeric_limits<float>::quiet_NaN(), 0, 5});
  auto hit = Physics::Raycast({0, 0, 0}, {0, 0, 1});
  EXPECT_TRUE(LogContains("non-finite", LogLevel::Error));
  ASSERT_TRUE(hit.has_value());
  EXPECT_NEAR(hit->distance, 4, kTol);
  EXPECT_TRUE(std::isfinite(hit->point.x));
  box->transform()->setPosition({0, 0, 7});
  hit = Physics::Raycast({0, 0, 0}, {0, 0, 1});
  ASSERT_TRUE(hit.has_value());
  EXPECT_NEAR(hit->distance, 6, kTol);
}

// Whichever part of a pose turns non-finite (the position or the scale, of the collider's own
// object or of one above it; a rotation is made a unit one when set), the collider keeps its last
// finite pose, and one made at such a pose stays out of the world until it has a finite one.
TEST_F(PhysicsQueryTest, EveryNonFinitePartOfAPoseKeepsTheLastFiniteOne) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* name;
    void (*spoil)(Transform* t, float bad);
  } const cases[] = {
      {"Position",
       [](Transform* t, float bad) {
         t->setPosition({0, bad, 5});
       }},
      {"Scale",
       [](Transform* t, float bad) {
         t->setLocalScale({1, 1, bad});
       }},
      {"Parent",
       [](Transform* t, float bad) {
         t->parent()->setLocalScale({bad, 1, 1});
       }},
  };
  int n = 0;
  for (const Case& c : cases)
    for (const float bad : {nan, inf}) {
      SCOPED_TRACE(std::string(c.name) + (std::isnan(bad) ? " NaN" : " infinite"));
      const float x = 10.0f * static_cast<float>(++n);  // each case on a lane of its own
      GameObject* parent = Place("parent", {x, 0, 0});
      BoxCollider* kept = MakeBox("kept", {x, 0, 5}, {2, 2, 2});
      kept->transform()->setParent(parent->transform());
      ASSERT_TRUE(Physics::Raycast({x, 0, 0}, {0, 0, 1}).has_value());
      GameObject* late = Place("late", {x, 3, 5});
      late->transform()->setParent(parent->transform());
      c.spoil(late->transform(), bad);
      late->AddComponent<BoxCollider>()->setSize({2, 2, 2});
      ClearLog();
      c.spoil(kept->transform(), bad);
      auto hit = Physics::Raycast({x, 0, 0}, {0, 0, 1});
      EXPECT_TRUE(LogContains("non-finite", LogLevel::Error));
      ASSERT_TRUE(hit.has_value());
      EXPECT_EQ(hit->collider, kept);
      EXPECT_NEAR(hit->distance, 4, kTol);
      // The late one, never finite, is met by no query.
      EXPECT_FALSE(Physics::Raycast({x, 3, 0}, {0, 0, 1}).has_value());
      EXPECT_TRUE(Physics::OverlapSphere({x, 3, 5}, 0.5f).empty());
      parent->transform()->setLocalScale({1, 1, 1});
      for (Transform* t : {kept->transform(), late->transform()}) t->setLocalScale({1, 1, 1});
      kept->transform()->setPosition({x, 0, 7});
      late->transform()->setPosition({x, 3, 5});
      hit = Physics::Raycast({x, 0, 0}, {0, 0, 1});
      ASSERT_TRUE(hit.has_value());
      EXPECT_NEAR(hit->distance, 6, kTol);
      hit = Physics::Raycast({x, 3, 0}, {0, 0, 1});
      ASSERT_TRUE(hit.has_value());
      EXPECT_EQ(hit->collider->gameObject(), late);
      EXPECT_NEAR(hit->distance, 4, kTol);
    }
}

// Every way a pose changes reaches the next query, also when the pose changes again before it
// is read and when game code clears the transform's hasChanged flag in between.
struct PoseChangeCase {
  const char* name;
  void (*move)(Transform* box, Transform* parent, Transform* grandparent);
};

class PoseChangeTest : public PhysicsQueryTest,
                       public ::testing::WithParamInterface<PoseChangeCase> {};

TEST_P(PoseChangeTest, TheNextQuerySeesTheNewPose) {
  // The box sits at (0, 0, 5) under two parents at the origin; each case moves it to x = 20.
  GameObject* grandparent = Place("grandparent", {0, 0, 0});
  GameObject* parent = Place("parent", {0, 0, 0});
  parent->transform()->SetParent(grandparent->transform(), false);
  BoxCollider* box = MakeBox("box", {0, 0, 5}, {2, 2, 2});
  box->transform()->SetParent(parent->transform(), true);
  MakeBox("other", {-30, 0, 5}, {2, 2, 2});
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}).has_value());  // the world is in step

  GetParam().move(box->transform(), parent->transform(), grandparent->transform());
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}).has_value());
  auto hit = Physics::Raycast({20, 0, 0}, {0, 0, 1});
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider, box);
  EXPECT_NEAR(hit->distance, 4, kTol);
}

// A ray that starts inside a trigger answers it at distance 0 only where the trigger now is: a
// ray from its old place meets nothing there.
TEST_P(PoseChangeTest, ARayStartingInsideTheMovedTriggerAnswersIt) {
  GameObject* grandparent = Place("grandparent", {0, 0, 0});
  GameObject* parent = Place("parent", {0, 0, 0});
  parent->transform()->SetParent(grandparent->transform(), false);
  BoxCollider* box = MakeBox("box", {0, 0, 5}, {2, 2, 2}, 0, true);
  box->transform()->SetParent(parent->transform(), true);
  MakeBox("other", {-30, 0, 5}, {2, 2, 2});
  ASSERT_TRUE(Physics::Raycast({0, 0, 5}, {1, 0, 0}).has_value());  // the world is in step

  GetParam().move(box->transform(), parent->transform(), grandparent->transform());
  EXPECT_FALSE(Physics::Raycast({0, 0, 5}, {1, 0, 0}, 10).has_value());
  for (const Vector3& from : {Vector3(20, 0, 5), Vector3(20.9f, 0.9f, 4.1f)}) {
    auto hit = Physics::Raycast(from, {1, 0, 0}, 10);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, box);
    EXPECT_EQ(hit->distance, 0);
  }
  // Just outside a face the ray leaves the trigger behind, or meets it on that face.
  EXPECT_FALSE(Physics::Raycast({21.01f, 0, 5}, {1, 0, 0}, 10).has_value());
  auto hit = Physics::Raycast({21.01f, 0, 5}, {-1, 0, 0}, 10);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider, box);
  EXPECT_NEAR(hit->distance, 0.01f, kTol);
}

const PoseChangeCase kPoseChanges[] = {
    {"OwnPosition",
     [](Transform* box, Transform*, Transform*) {
       box->setPosition({20, 0, 5});
     }},
    {"ParentMoved",
     [](Transform*, Transform* parent, Transform*) {
       parent->setPosition({20, 0, 0});
     }},
    {"GrandparentMovedTwiceBeforeAnyRead",
     [](Transform*, Transform*, Transform* grandparent) {
       grandparent->setPosition({7, 0, 0});
       grandparent->setPosition({20, 0, 0});
     }},
    {"ParentMovedAfterTheChildWasRead",
     [](Transform* box, Transform* parent, Transform*) {
       parent->setPosition({7, 0, 0});
       (void)box->position();
       parent->setPosition({20, 0, 0});
     }},
    {"ReparentedKeepingLocalValues",
     [](Transform* box, Transform*, Transform*) {
       GameObject* elsewhere = Place("elsewhere", {20, 0, 0});
       box->SetParent(elsewhere->transform(), false);
     }},
    {"HasChangedClearedByGameCode",
     [](Transform* box, Transform* parent, Transform*) {
       parent->setPosition({20, 0, 0});
       (void)box->position();
       box->setHasChanged(false);
       parent->setHasChanged(false);
     }},
};

INSTANTIATE_TEST_SUITE_P(Moves, PoseChangeTest, ::testing::ValuesIn(kPoseChanges),
                         [](const ::testing::TestParamInfo<PoseChangeCase>& info) {
                           return std::string(info.param.name);
                         });

// A query after a few moves among many colliders reads only what moved since the last one, and
// must still see every collider whose world pose changed. The scene: under an empty holder at the
// origin, an object at (0, 0, 5) with a 2 m box and a sphere of radius 0.5 centred 3 m behind it;
// a kinematic body at (40, 0, 0) with a 2 m box on its child "limb" at local (0, 0, 5); thirty
// boxes far below. Rays run along +z at x = 0, 10, 20 and 40; each lists what it meets, in
// creation order, as name@distance.
struct PartialSyncCase {
  const char* name;
  void (*change)(Transform* holder, GameObject* box, Transform* body);
  const char* rays[4];
};

void PrintTo(const PartialSyncCase& c, std::ostream* os) {
  *os << c.name;
}

class PartialSyncTest : public PhysicsQueryTest,
                        public ::testing::WithParamInterface<PartialSyncCase> {};

std::string RayList(float x) {
  std::string out;
  for (const RaycastHit& h : Physics::RaycastAll({x, 0, 0}, {0, 0, 1}, 50)) {
    if (!out.empty()) out += ' ';
    char d[16];
    std::snprintf(d, sizeof d, "%.1f", h.distance);
    out += h.collider->gameObject()->name() + "@" + d;
  }
  return out;
}

TEST_P(PartialSyncTest, TheNextQuerySeesEveryMovedCollider) {
  for (int i = 0; i < 30; ++i)
    MakeBox("filler", {static_cast<float>(i) * 4 - 60, -50, 0}, {1, 1, 1});
  GameObject* holder = Place("holder", {0, 0, 0});
  BoxCollider* box = MakeBox("box", {0, 0, 5}, {2, 2, 2});
  box->transform()->SetParent(holder->transform(), true);
  auto* sphere = box->gameObject()->AddComponent<SphereCollider>();
  sphere->setRadius(0.5f);
  sphere->setCenter({0, 0, -3});
  GameObject* body = Place("body", {40, 0, 0});
  auto* rb = body->AddComponent<Rigidbody>();
  rb->isKinematic = true;
  rb->useGravity = false;
  BoxCollider* limb = MakeBox("limb", {40, 0, 5}, {2, 2, 2});
  limb->transform()->SetParent(body->transform(), true);
  ASSERT_EQ(RayList(0), "box@4.0 box@1.5");  // the world is in step
  ASSERT_EQ(RayList(40), "limb@4.0");

  GetParam().change(holder->transform(), box->gameObject(), body->transform());
  const float xs[4] = {0, 10, 20, 40};
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(RayList(xs[i]), GetParam().rays[i]) << "ray at x = " << xs[i];
}

const PartialSyncCase kPartialSyncs[] = {
    {"ChildMovedByItsParent",
     [](Transform* holder, GameObject*, Transform*) {
       holder->setPosition({20, 0, 0});
     },
     {"", "", "box@4.0 box@1.5", "limb@4.0"}},
    {"ChildScaledByItsParent",
     [](Transform* holder, GameObject*, Transform*) {
       holder->setLocalScale({2, 2, 2});
     },
     {"box@8.0 box@3.0", "", "", "limb@4.0"}},
    {"MovedTwiceBetweenQueries",
     [](Transform*, GameObject* box, Transform*) {
       box->transform()->setPosition({10, 0, 5});
       box->transform()->setPosition({20, 0, 5});
     },
     {"", "", "box@4.0 box@1.5", "limb@4.0"}},
    {"ParentMovedAgainAfterAQuery",
     [](Transform* holder, GameObject*, Transform*) {
       holder->setPosition({10, 0, 0});
       EXPECT_EQ(RayList(10), "box@4.0 box@1.5");
       holder->setPosition({20, 0, 0});
     },
     {"", "", "box@4.0 box@1.5", "limb@4.0"}},
    // The world values come out as they were: the sync keeps what it read, and a move after it
    // is still seen.
    {"SetToItsOwnPoseThenMovedAfterAQuery",
     [](Transform*, GameObject* box, Transform*) {
       box->transform()->setLocalPosition(box->transform()->localPosition());
       EXPECT_EQ(RayList(0), "box@4.0 box@1.5");
       box->transform()->setLocalPosition({20, 0, 5});
     },
     {"", "", "box@4.0 box@1.5", "limb@4.0"}},
    {"ParentMovedAndBackBeforeAQuery",
     [](Transform* holder, GameObject*, Transform* body) {
       holder->setLocalPosition({20, 0, 0});
       holder->setLocalPosition({0, 0, 0});
       body->setLocalScale({3, 3, 3});
       body->setLocalScale({1, 1, 1});
     },
     {"box@4.0 box@1.5", "", "", "limb@4.0"}},
    {"ParentMovedAwayAndBackAcrossAQuery",
     [](Transform* holder, GameObject*, Transform*) {
       holder->setLocalPosition({20, 0, 0});
       EXPECT_EQ(RayList(20), "box@4.0 box@1.5");
       holder->setLocalPosition({0, 0, 0});
     },
     {"box@4.0 box@1.5", "", "", "limb@4.0"}},
    // A centre moved to the origin or away from it (the shape then lies at its object's position
    // or off it), and the object moved after a query that read the new centre.
    {"CentreMovedToTheOriginThenMoved",
     [](Transform*, GameObject* box, Transform*) {
       box->GetComponent<SphereCollider>()->setCenter({0, 0, 0});
       EXPECT_EQ(RayList(0), "box@4.0 box@4.5");
       box->transform()->setPosition({20, 0, 5});
     },
     {"", "", "box@4.0 box@4.5", "limb@4.0"}},
    {"CentreMovedOffTheOriginThenMoved",
     [](Transform*, GameObject* box, Transform*) {
       box->GetComponent<BoxCollider>()->setCenter({0, 0, 2});
       EXPECT_EQ(RayList(0), "box@6.0 box@1.5");
       box->transform()->setPosition({20, 0, 5});
     },
     {"", "", "box@6.0 box@1.5", "limb@4.0"}},
    {"MovedThenDestroyed",
     [](Transform*, GameObject* box, Transform*) {
       box->transform()->setPosition({20, 0, 5});
       DestroyImmediate(box);
     },
     {"", "", "", "limb@4.0"}},
    {"MovedThenItsCollidersRemovedThenMovedAgain",
     [](Transform*, GameObject* box, Transform*) {
       box->transform()->setPosition({20, 0, 5});
       DestroyImmediate(box->GetComponent<SphereCollider>());
       DestroyImmediate(box->GetComponent<BoxCollider>());
       box->transform()->setPosition({10, 0, 5});
     },
     {"", "", "", "limb@4.0"}},
    {"MovedWhileDisabled",
     [](Transform*, GameObject* box, Transform*) {
       box->SetActive(false);
       box->transform()->setPosition({20, 0, 5});
       box->SetActive(true);
     },
     {"", "", "box@4.0 box@1.5", "limb@4.0"}},
    // Between some of the queries only an object without colliders moves (a camera): the world
    // has nothing to read then, and what moves after it is still seen.
    {"AnEmptyObjectMovedBetweenQueriesThenTheBox",
     [](Transform*, GameObject* box, Transform*) {
       Transform* marker = Place("marker", {5, 5, 5})->transform();
       EXPECT_EQ(RayList(0), "box@4.0 box@1.5");
       marker->setPosition({6, 5, 5});
       EXPECT_EQ(RayList(0), "box@4.0 box@1.5");
       marker->setPosition({7, 5, 5});
       box->transform()->setPosition({20, 0, 5});
     },
     {"", "", "box@4.0 box@1.5", "limb@4.0"}},
    {"AnEmptyObjectMovedThenTheHolderPutUnderTheMovingBody",
     [](Transform* holder, GameObject*, Transform* body) {
       Transform* marker = Place("marker", {5, 5, 5})->transform();
       marker->setPosition({6, 5, 5});
       EXPECT_EQ(RayList(0), "box@4.0 box@1.5");
       holder->SetParent(body, true);
       marker->setPosition({7, 5, 5});
       EXPECT_EQ(RayList(0), "box@4.0 box@1.5");
       body->setPosition({60, 0, 0});
     },
     {"", "", "box@4.0 box@1.5", ""}},
    {"BodyMovedWithTheColliderBelowIt",
     [](Transform*, GameObject*, Transform* body) {
       body->setPosition({20, 0, 0});
     },
     {"box@4.0 box@1.5", "", "limb@4.0", ""}},
    {"BodyAndHolderMovedPastEachOther",
     [](Transform* holder, GameObject*, Transform* body) {
       body->setPosition({0, 0, 0});
       holder->setPosition({40, 0, 0});
     },
     {"limb@4.0", "", "", "box@4.0 box@1.5"}},
};

INSTANTIATE_TEST_SUITE_P(Moves, PartialSyncTest, ::testing::ValuesIn(kPartialSyncs),
                         [](const ::testing::TestParamInfo<PartialSyncCase>& info) {
                           return std::string(info.param.name);
                         });

// The sync after each step reads what the step wrote back: whichever dynamic bodies were awake,
// the same ones as at the step before or others as many, and a body the game moved after the
// step. Three boxes on dynamic bodies without gravity start at x = 0, 10 and 20 (z = 5); at each
// step the bodies named ("a" is the first) are pushed up at 150 m/s (3 m a step, past a box's
// height) and the others put to sleep. After each step a ray along +z from 5 m before each body's
// object meets that body's box 4 m on; once `moved` is set, the first body's object is put 5 m
// higher after the first step, and the next step carries it on from there.
struct StepSyncCase {
  const char* name;
  std::vector<const char*> pushed;
  bool moved = false;
};

void PrintTo(const StepSyncCase& c, std::ostream* os) {
  *os << c.name;
}

class StepSyncTest : public PhysicsQueryTest,
                     public ::testing::WithParamInterface<StepSyncCase> {};

TEST_P(StepSyncTest, TheQueryAfterAStepSeesEveryBodyItWroteBack) {
  auto* m = Runtime::GetModule<PhysicsModule>();
  std::vector<BoxCollider*> boxes;
  std::vector<Rigidbody*> bodies;
  for (int i = 0; i < 3; ++i) {
    boxes.push_back(MakeBox(std::string(1, static_cast<char>('a' + i)),
                            {10.0f * static_cast<float>(i), 0, 5}, {2, 2, 2}));
    bodies.push_back(boxes.back()->gameObject()->AddComponent<Rigidbody>());
    bodies.back()->useGravity = false;
  }
  const StepSyncCase& c = GetParam();
  for (size_t step = 0; step < c.pushed.size(); ++step) {
    const std::string pushed = c.pushed[step];
    for (size_t i = 0; i < bodies.size(); ++i) {
      if (pushed.find(static_cast<char>('a' + i)) != std::string::npos)
        bodies[i]->setVelocity({0, 150, 0});
      else
        bodies[i]->Sleep();
    }
    Transform* first = boxes[0]->transform();
    const Vector3 from = first->position();
    m->PhysicsStep(0.02f);
    if (pushed.find('a') != std::string::npos)
      ExpectNear(first->position(), from + Vector3(0, 3, 0));
    for (size_t i = 0; i < boxes.size(); ++i) {
      const Vector3 at = boxes[i]->transform()->position();
      const auto hit = Physics::Raycast(at - Vector3(0, 0, 5), {0, 0, 1}, 10);
      ASSERT_TRUE(hit) << "box " << i << " after step " << step;
      EXPECT_EQ(hit->collider, boxes[i]) << "after step " << step;
      EXPECT_NEAR(hit->distance, 4, kTol) << "box " << i << " after step " << step;
    }
    if (c.moved && step == 0) first->setPosition(first->position() + Vector3(0, 5, 0));
  }
}

const StepSyncCase kStepSyncs[] = {
    {"TheSameBodyAtEachStep", {"a", "a", "a"}},
    {"AnotherBodyAtEachStep", {"a", "b", "c", "a"}},
    {"AnotherPairAtEachStep", {"ab", "bc", "ac"}},
    {"MoreThenFewer", {"a", "abc", "c", "", "b"}},
    {"MovedByTheGameAfterTheStep", {"a", "a"}, true},
    {"MovedByTheGameThenAsleep", {"ab", "b"}, true},
};

INSTANTIATE_TEST_SUITE_P(Steps, StepSyncTest, ::testing::ValuesIn(kStepSyncs),
                         [](const ::testing::TestParamInfo<StepSyncCase>& info) {
                           return std::string(info.param.name);
                         });

// A moved collider of each kind of shape, alone or on a kinematic body (on the body's own object
// or on a child of it), is met where it went and no longer where it was: the sync hands the
// broad phase and the queries' trees the box of a box, sphere or capsule itself and leaves a
// mesh's to Bullet. The collider's object starts at (0, 0, 5), its holder (alone, an empty
// object; else the body's object, the collider's own or its parent) moves by 20 m along x; rays
// run along +z from x = 0 and x = 20, and a sphere overlap looks at the near face of each place
// (a concave mesh has no inside).
struct MovedShapeCase {
  const char* name;
  Collider* (*make)(GameObject* on);
  float distance;  // of the ray's hit
};

enum class Holder { Alone, BodyItself, BodyAbove };

class MovedShapeTest : public PhysicsQueryTest,
                       public ::testing::WithParamInterface<std::tuple<MovedShapeCase, Holder>> {};

void PrintTo(const std::tuple<MovedShapeCase, Holder>& c, std::ostream* os) {
  *os << std::get<0>(c).name << "/" << static_cast<int>(std::get<1>(c));
}

Collider* MakeMeshOn(GameObject* on, bool convex) {
  on->transform()->setLocalScale({2, 2, 2});
  auto* mc = on->AddComponent<MeshCollider>();
  mc->setSharedMesh(AssetRef<Mesh>(Cube()));
  mc->setConvex(convex);
  return mc;
}

const MovedShapeCase kMovedShapes[] = {
    {"Box",
     [](GameObject* on) -> Collider* {
       auto* b = on->AddComponent<BoxCollider>();
       b->setSize({2, 2, 2});
       return b;
     },
     4},
    {"Sphere",
     [](GameObject* on) -> Collider* {
       auto* sphere = on->AddComponent<SphereCollider>();
       sphere->setRadius(1);
       return sphere;
     },
     4},
    {"CapsuleAlongZ",
     [](GameObject* on) -> Collider* {
       auto* c = on->AddComponent<CapsuleCollider>();
       c->setRadius(0.5f);
       c->setHeight(3);
       c->setDirection(2);
       return c;
     },
     3.5f},
    {"ConvexMesh", [](GameObject* on) { return MakeMeshOn(on, true); }, 4},
    {"ConcaveMesh", [](GameObject* on) { return MakeMeshOn(on, false); }, 4},
};

TEST_P(MovedShapeTest, IsMetWhereItWentAndNoLongerWhereItWas) {
  const MovedShapeCase& shape = std::get<0>(GetParam());
  const Holder holder = std::get<1>(GetParam());
  GameObject* moved = nullptr;
  GameObject* on = nullptr;
  switch (holder) {
    case Holder::Alone:
      moved = Place("holder", {0, 0, 0});
      on = Place("shape", {0, 0, 5});
      on->transform()->SetParent(moved->transform(), true);
      break;
    case Holder::BodyItself:
      moved = on = Place("shape", {0, 0, 5});
      break;
    case Holder::BodyAbove:
      moved = Place("body", {0, 0, 0});
      on = Place("shape", {0, 0, 5});
      on->transform()->SetParent(moved->transform(), true);
      break;
  }
  if (holder != Holder::Alone) {
    auto* rb = moved->AddComponent<Rigidbody>();
    rb->isKinematic = true;
    rb->useGravity = false;
  }
  Collider* c = shape.make(on);
  auto met = [c](float x) {
    auto hit = Physics::Raycast({x, 0, 0}, {0, 0, 1}, 50);
    const bool overlaps = !Physics::OverlapSphere({x, 0, 4}, 0.25f).empty();
    EXPECT_EQ(overlaps, hit.has_value()) << "x = " << x;
    if (!hit) return -1.0f;
    EXPECT_EQ(hit->collider, c);
    return hit->distance;
  };
  EXPECT_NEAR(met(0), shape.distance, kTol);
  EXPECT_EQ(met(20), -1.0f);
  // Moved twice, with a query and a step between (a step reads the world as it stands).
  moved->transform()->setPosition(moved->transform()->position() + Vector3(10, 0, 0));
  EXPECT_EQ(met(20), -1.0f);
  Runtime::GetModule<PhysicsModule>()->PhysicsStep(0.02f);
  moved->transform()->setPosition(moved->transform()->position() + Vector3(10, 0, 0));
  EXPECT_EQ(met(0), -1.0f);
  EXPECT_NEAR(met(20), shape.distance, kTol);
}

std::string MovedShapeName(const ::testing::TestParamInfo<MovedShapeTest::ParamType>& info) {
  static const char* const kHolders[] = {"Alone", "BodyItself", "BodyAbove"};
  return std::string(std::get<0>(info.param).name) + "_" +
         kHolders[static_cast<int>(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(Shapes, MovedShapeTest,
                         ::testing::Combine(::testing::ValuesIn(kMovedShapes),
                                            ::testing::Values(Holder::Alone, Holder::BodyItself,
                                                              Holder::BodyAbove)),
                         MovedShapeName);

// Answers far from the origin and at a box's edge are the shapes' own, not Bullet's rounded ones.
TEST_F(PhysicsQueryTest, GlancingRaysFarAwayAndSweepsPastABoxEdgeMeetTheExactSurface) {
  SphereCollider* ball = MakeSphere("ball", {0, 0, 48}, 0.5f);
  // Passes 0.49 from the centre: the surface is 0.0995 before the closest approach.
  auto hit = Physics::Raycast({0.49f, 0, 0}, {0, 0, 1}, 100);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider, ball);
  EXPECT_NEAR(hit->distance, 48 - std::sqrt(0.5f * 0.5f - 0.49f * 0.49f), 2e-4f);

  ball->transform()->setPosition({0, 100, 0});
  // A sphere of radius 0.5 swept along z past the box's edge at (1, 1): it first touches the edge
  // when its centre is 0.5 from it.
  BoxCollider* box = MakeBox("box", {0, 0, 10}, {2, 2, 2});
  const float off = 0.3f;  // the sweep's centre line runs 0.3 beyond both faces
  auto swept = Physics::SphereCast({1 + off, 1 + off, 0}, 0.5f, {0, 0, 1}, 20);
  ASSERT_TRUE(swept.has_value());
  EXPECT_EQ(swept->collider, box);
  EXPECT_NEAR(swept->distance, 9 - std::sqrt(0.5f * 0.5f - 2 * off * off), 1e-3f);
}

// The world's box cuts a ray's reach before its walk: rays from far outside it, along an axis (the
// other two held, inside or outside the box) or across them, meet what they meet as ever.
TEST_F(PhysicsQueryTest, ARayFromFarOutsideTheWorldMeetsWhatLiesAlongIt) {
  MakeBox("box", {0, 0, 5}, {2, 2, 2});
  GameObject* floor = Place("floor", {0, -3, 10});
  floor->AddComponent<MeshCollider>()->setSharedMesh(AssetRef<Mesh>(Quad()));
  const Vector3 slant(1, 0.5f, 0.25f);
  const Vector3 across = slant.normalized();
  struct Case {
    const char* name;
    Vector3 origin, direction;
    float maxDistance;
    float distance;  // < 0: a miss
  } const cases[] = {
      {"along +z", {0, 0, -1000}, {0, 0, 1}, 2000, 1000 + 4},
      {"along -z", {0.5f, 0.5f, 900}, {0, 0, -1}, 2000, 900 - 6},
      {"along +x", {-700, 0, 5}, {1, 0, 0}, 1000, 700 - 1},
      {"along -y onto the mesh", {0.5f, 800, 10.25f}, {0, -1, 0}, 1000, 800 + 3},
      {"along -y onto the box first", {0, 800, 5}, {0, -1, 0}, 1000, 800 - 1},
      {"along +x above everything", {-700, 50, 5}, {1, 0, 0}, 1000, -1},
      {"along +x beside everything", {-700, 0, 60}, {1, 0, 0}, 1000, -1},
      {"along +z, ending short of the world", {0, 0, -1000}, {0, 0, 1}, 990, -1},
      {"along +z, ending just past the face", {0, 0, -1000}, {0, 0, 1}, 1004.25f, 1004},
      {"along +z, pointing away", {0, 0, -1000}, {0, 0, -1}, 2000, -1},
      {"across from afar", Vector3(0, 0, 5) - across * 600, across, 1000, 600 - slant.magnitude()},
      {"across, from beyond", Vector3(0, 0, 5) + across * 600, across, 1000, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto hit = Physics::Raycast(c.origin, c.direction, c.maxDistance);
    if (c.distance < 0) {
      EXPECT_FALSE(hit.has_value());
      continue;
    }
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->distance, c.distance, 2e-3f * (1 + c.distance / 100));
  }
}

float BoxAxis(const Vector3& v, int i) {
  return i == 0 ? v.x : (i == 1 ? v.y : v.z);
}
Vector3 BoxUnit(int i) {
  return i == 0 ? Vector3(1, 0, 0) : (i == 1 ? Vector3(0, 1, 0) : Vector3(0, 0, 1));
}
// A box's ray in the scalar form of the quaternion and vector operators.
bool ScalarBoxRay(const physics_detail::WorldShape& ws, const Vector3& o, const Vector3& d,
                  float maxDistance, float& t, Vector3& normal) {
  const Quaternion inv = Quaternion::Inverse(ws.rotation);
  const Vector3 lo = inv * (o - ws.position), ld = inv * d;
  float tmin = -std::numeric_limits<float>::infinity();
  float tmax = std::numeric_limits<float>::infinity();
  int along = -1;
  float sign = 0;
  for (int i = 0; i < 3; ++i) {
    const float oi = BoxAxis(lo, i), di = BoxAxis(ld, i), hi = BoxAxis(ws.halfExtents, i);
    if (std::fabs(di) < 1e-12f) {
      if (std::fabs(oi) > hi) return false;
      continue;
    }
    float t1 = (-hi - oi) / di, t2 = (hi - oi) / di, s = -1;
    if (t1 > t2) {
      std::swap(t1, t2);
      s = 1;
    }
    if (t1 > tmin) {
      tmin = t1;
      along = i;
      sign = s;
    }
    tmax = std::min(tmax, t2);
    if (tmin > tmax) return false;
  }
  if (along < 0 || tmin < 0 || tmin > maxDistance) return false;
  t = tmin;
  normal = ws.rotation * (BoxUnit(along) * sign);
  return true;
}

// A box's ray and inside test, worked out in lanes, answer to the bit as the scalar forms of the
// quaternion and vector operators do: on random boxes, rays from outside at the centre or past
// it, along the faces' planes, in the plane of a face, from inside, of length 0, and a box of no
// rotation at all.
TEST(BoxShapeRayTest, EveryRayMeetsTheBoxAsTheScalarFormDoes) {
  using physics_detail::WorldShape;
  auto inside = [&](const WorldShape& ws, const Vector3& p) {
    const Vector3 l = Quaternion::Inverse(ws.rotation) * (p - ws.position);
    return std::fabs(l.x) <= ws.halfExtents.x && std::fabs(l.y) <= ws.halfExtents.y &&
           std::fabs(l.z) <= ws.halfExtents.z;
  };
  auto bits = [](float f) { return std::bit_cast<uint32_t>(f); };
  struct Case {
    const char* name;
    // The ray for the box: its origin, direction and reach.
    std::function<void(const WorldShape&, Vector3&, Vector3&, float&)> aim;
  };
  const Case cases[] = {
      {"at the centre from outside",
       [](const WorldShape& ws, Vector3& o, Vector3& d, float& reach) {
         d = Random::onUnitSphere();
         o = ws.position - d * Random::Range(6.0f, 60.0f);
         reach = 100;
       }},
      {"anywhere near",
       [](const WorldShape& ws, Vector3& o, Vector3& d, float& reach) {
         o = ws.position + Random::insideUnitSphere() * 12.0f;
         d = Random::onUnitSphere();
         reach = Random::Range(0.5f, 30.0f);
       }},
      {"along a face's plane",
       [&](const WorldShape& ws, Vector3& o, Vector3& d, float& reach) {
         const int i = Random::Range(0, 3);
         d = ws.rotation * BoxUnit(i);
         o = ws.position + ws.rotation * (Random::insideUnitSphere() * 6.0f) - d * 20.0f;
         reach = 60;
       }},
      {"in the plane of a face",
       [&](const WorldShape& ws, Vector3& o, Vector3& d, float& reach) {
         const int i = Random::Range(0, 3);
         Vector3 local = Random::insideUnitSphere() * 3.0f;
         (i == 0 ? local.x : (i == 1 ? local.y : local.z)) = BoxAxis(ws.halfExtents, i);
         d = ws.rotation * BoxUnit((i + 1) % 3);
         o = ws.position + ws.rotation * local - d * 10.0f;
         reach = 30;
       }},
      {"from inside",
       [](const WorldShape& ws, Vector3& o, Vector3& d, float& reach) {
         o = ws.position + Random::insideUnitSphere() * 0.05f;
         d = Random::onUnitSphere();
         reach = 10;
       }},
      {"of length 0",
       [](const WorldShape& ws, Vector3& o, Vector3& d, float& reach) {
         d = Random::onUnitSphere();
         o = ws.position - d * 3.0f;
         reach = 0;
       }},
  };
  Random::InitState(23);
  for (const Case& c : cases)
    for (int n = 0; n < 300; ++n) {
      WorldShape ws;
      ws.kind = physics_detail::ShapeDesc::Kind::Box;
      ws.position = Random::insideUnitSphere() * 40.0f;
      ws.rotation = n == 0 ? Quaternion(0, 0, 0, 0) : Random::rotation();
      ws.halfExtents = {Random::Range(0.05f, 5.0f), Random::Range(0.05f, 5.0f),
                        Random::Range(0.05f, 5.0f)};
      Vector3 o, d;
      float reach = 0;
      c.aim(ws, o, d, reach);
      SCOPED_TRACE(std::string(c.name) + " #" + std::to_string(n));
      float t = -1, expectedT = -1;
      Vector3 normal, expectedNormal;
      const bool hit = ws.RayPrimitive(o, d, reach, t, normal);
      ASSERT_EQ(hit, ScalarBoxRay(ws, o, d, reach, expectedT, expectedNormal));
      EXPECT_EQ(ws.Contains(o), inside(ws, o));
      if (!hit) continue;
      EXPECT_EQ(bits(t), bits(expectedT));
      EXPECT_EQ(bits(normal.x), bits(expectedNormal.x));
      EXPECT_EQ(bits(normal.y), bits(expectedNormal.y));
      EXPECT_EQ(bits(normal.z), bits(expectedNormal.z));
    }
}

// An unturned box (a rotation of the very bits 0, 0, 0, 1, which the lanes take a shorter way)
// meets every ray as the scalar form does, to the bit of its distance and normal: rays along the
// axes and across them, from starts on the box's middle planes (a part of the start exactly the
// box's own), from inside, and boxes of no extent on an axis; a rotation with a zero of the other
// sign is held to the same.
TEST(BoxShapeRayTest, AnUnturnedBoxMeetsEveryRayAsTheScalarFormDoes) {
  using physics_detail::WorldShape;
  auto bits = [](float f) { return std::bit_cast<uint32_t>(f); };
  int hits = 0, misses = 0;
  auto expectAsScalar = [&](const Vector3& position, const Quaternion& r, const Vector3& half,
                            const Vector3& o, const Vector3& d) {
    WorldShape ws;
    ws.kind = physics_detail::ShapeDesc::Kind::Box;
    ws.position = position;
    ws.rotation = r;
    ws.halfExtents = half;
    float t = -1, expectedT = -1;
    Vector3 normal, expectedNormal;
    const bool hit = ws.RayPrimitive(o, d, 20, t, normal);
    SCOPED_TRACE(::testing::Message() << "box at " << position.x << ", " << position.y << ", "
                                      << position.z << " from " << o.x << ", " << o.y << ", " << o.z
                                      << " along " << d.x << ", " << d.y << ", " << d.z);
    ASSERT_EQ(hit, ScalarBoxRay(ws, o, d, 20, expectedT, expectedNormal));
    (hit ? hits : misses)++;
    if (!hit) return;
    EXPECT_EQ(bits(t), bits(expectedT));
    EXPECT_EQ(bits(normal.x), bits(expectedNormal.x));
    EXPECT_EQ(bits(normal.y), bits(expectedNormal.y));
    EXPECT_EQ(bits(normal.z), bits(expectedNormal.z));
  };
  const Quaternion rotations[] = {Quaternion(0, 0, 0, 1), Quaternion(-0.0f, 0, -0.0f, 1)};
  struct Box {
    Vector3 position, half;
  };
  const Box boxes[] = {
      {{3, -2, 5}, {1, 2, 0.5f}},
      {{0, 0, 0}, {1, 1, 1}},
      {{-4, 1, 2}, {1, 0, 0.5f}},  // no extent on y
  };
  // Starts taken from the box's centre.
  const Vector3 starts[] = {{-6, 0, 0},         {0, 0, -7},   {-5, 0.5f, 0}, {0, 4, 0},
                            {0.2f, 0.3f, 0.1f}, {-4, -3, -2}, {-6, 2, 0},    {0, 0, 0}};
  const Vector3 directions[] = {{1, 0, 0},
                                {-1, 0, 0},
                                {0, -1, 0},
                                {0, 0, 1},
                                {-0.0f, 0, 1},
                                Vector3(1, 1, 1).normalized(),
                                Vector3(1, 0.5f, 0).normalized(),
                                Vector3(0.3f, -0.8f, 0.5f).normalized()};
  for (const Quaternion& r : rotations)
    for (const Box& b : boxes)
      for (const Vector3& start : starts)
        for (const Vector3& d : directions)
          expectAsScalar(b.position, r, b.half, b.position + start, d);
  // Starts on the plane of a box of no extent there, a zero of either sign: the ray meets it
  // where it starts.
  struct OnPlane {
    Vector3 half, start, direction;
  };
  const OnPlane onPlanes[] = {
      {{1, 0, 1}, {0.5f, -0.0f, 0.25f}, {0, 1, 0}},
      {{1, 0, 1}, {0.5f, -0.0f, 0.25f}, {0, -1, 0}},
      {{1, 0, 1}, {0.5f, 0, 0.25f}, {0, -1, 0}},
      {{1, 1, 0}, {-0.0f, 0.5f, -0.0f}, {0, 0, 1}},
      {{1, 1, 0}, {-0.0f, 0.5f, -0.0f}, {0, 0, -1}},
  };
  for (const Quaternion& r : rotations)
    for (const OnPlane& p : onPlanes) expectAsScalar({0, 0, 0}, r, p.half, p.start, p.direction);
  EXPECT_GT(hits, 40);
  EXPECT_GT(misses, 40);
}

// A ray grazing a round shape, from near or far, meets it, and one passing just wide misses it:
// the shapes' quick miss of a ray clearly wide of their reach takes none that the solve meets
// (a capsule's reach runs past its radius, to the tips of its caps).
TEST(RoundShapeRayTest, AGrazingRayMeetsTheShapeAndOneJustWideMissesIt) {
  using physics_detail::WorldShape;
  const float r = 0.4f, h = 0.9f;  // radius; the capsule's half segment
  const Vector3 c(3, 1, -2);
  WorldShape sphere;
  sphere.kind = physics_detail::ShapeDesc::Kind::Sphere;
  sphere.position = c;
  sphere.radius = r;
  WorldShape capsule = sphere;
  capsule.kind = physics_detail::ShapeDesc::Kind::Capsule;
  capsule.a = c - Vector3(0, h, 0);
  capsule.b = c + Vector3(0, h, 0);
  struct Case {
    const char* name;
    const WorldShape* shape;
    Vector3 pass;  // where the ray, along +z, passes the shape's centre's plane, from the centre
    float away;    // how far before that plane it starts
    float off;     // the ray's distance from what it grazes (< r: a hit)
  } const cases[] = {
      {"sphere grazed from afar", &sphere, {0.999f * r, 0, 0}, 60, 0.999f * r},
      {"sphere grazed from near", &sphere, {0, -0.999f * r, 0}, r + 0.05f, 0.999f * r},
      {"sphere passed just wide", &sphere, {1.001f * r, 0, 0}, 60, 1.001f * r},
      {"capsule's cap grazed from afar", &capsule, {0, h + 0.999f * r, 0}, 40, 0.999f * r},
      {"capsule's cap grazed from near", &capsule, {0, -h - 0.999f * r, 0}, r + 0.05f, 0.999f * r},
      {"capsule's side grazed", &capsule, {0.999f * r, 0.5f * h, 0}, 25, 0.999f * r},
      {"capsule's cap passed just wide", &capsule, {0, h + 1.001f * r, 0}, 40, 1.001f * r},
      {"capsule passed wide of its reach", &capsule, {0, h + r + 0.01f, 0}, 40, r + 0.01f},
      {"capsule passed far wide", &capsule, {3 * (h + r), 0, 0}, 40, 3 * (h + r)},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const Vector3 o = c + k.pass - Vector3(0, 0, k.away);
    float t = -1;
    Vector3 n;
    const bool hit = k.shape->RayPrimitive(o, {0, 0, 1}, 200, t, n);
    if (k.off >= r) {
      EXPECT_FALSE(hit);
      continue;
    }
    ASSERT_TRUE(hit);
    EXPECT_NEAR(t, k.away - std::sqrt(r * r - k.off * k.off), 2e-4f * (1 + k.away / 10));
  }
}

// A ray aimed straight at a round shape's centre, from near or far and from any side, meets its
// surface: the solve starts from a point just before the shape, which rounding can put a hair
// inside it.
TEST(RoundShapeRayTest, ARayAtTheCentreMeetsTheSurface) {
  using physics_detail::WorldShape;
  struct Case {
    const char* name;
    physics_detail::ShapeDesc::Kind kind;
    float radius, halfLength;  // halfLength: of the capsule's segment
  };
  const Case cases[] = {
      {"small sphere", physics_detail::ShapeDesc::Kind::Sphere, 0.1f, 0},
      {"sphere", physics_detail::ShapeDesc::Kind::Sphere, 0.5f, 0},
      {"large sphere", physics_detail::ShapeDesc::Kind::Sphere, 7.3f, 0},
      {"capsule", physics_detail::ShapeDesc::Kind::Capsule, 0.3f, 0.6f},
      {"long capsule", physics_detail::ShapeDesc::Kind::Capsule, 0.15f, 2.5f},
  };
  Random::InitState(11);
  for (const Case& c : cases) {
    int misses = 0;
    for (int i = 0; i < 400; ++i) {
      WorldShape ws;
      ws.kind = c.kind;
      ws.radius = c.radius;
      ws.position = Random::insideUnitSphere() * 50.0f;
      const Vector3 axis = Random::onUnitSphere();
      ws.a = ws.position - axis * c.halfLength;
      ws.b = ws.position + axis * c.halfLength;
      const Vector3 d = Random::onUnitSphere();
      const float away = c.radius + c.halfLength + Random::Range(0.01f, 80.0f);
      const Vector3 o = ws.position - d * away;
      float t = -1;
      Vector3 n;
      if (!ws.RayPrimitive(o, d, 200, t, n)) {
        ++misses;
        continue;
      }
      // The centre lies on the ray: the surface is one radius before it, or, for a capsule, the
      // body's surface around the segment, no nearer than a radius plus a half-length before it.
      EXPECT_LE(t, away - c.radius + 1e-3f) << c.name;
      EXPECT_GE(t, away - c.radius - c.halfLength - 1e-3f) << c.name;
    }
    EXPECT_EQ(misses, 0) << c.name;
  }
}

// A collider's world shape lies where its centre, scaled and turned, puts it from its object's
// position, to the bit, and its ends and sizes are those the general form makes: a centre at the
// origin leaves the position as it is, but for a part of it that is -0, which the centre's turned
// zeros make 0 (a place read back from a transform can hold one).
TEST(WorldShapeTest, TheShapeLiesWhereItsCentreTurnedIntoThePosePutsIt) {
  using physics_detail::MakeFiniteWorldShape;
  using physics_detail::MakeWorldShape;
  using physics_detail::ShapeDesc;
  auto str = [](const Vector3& v) {
    char text[96];
    std::snprintf(text, sizeof text, "(%g, %g, %g)", v.x, v.y, v.z);
    return std::string(text);
  };
  auto same = [](const Vector3& a, const Vector3& b) {
    return std::bit_cast<std::array<uint32_t, 3>>(a) == std::bit_cast<std::array<uint32_t, 3>>(b);
  };
  const Vector3 positions[] = {
      {1.5f, -2.25f, 3}, {-0.0f, 5, 0}, {0, -0.0f, -0.0f}, {-0.0f, -0.0f, -0.0f}};
  const Vector3 centres[] = {{0, 0, 0}, {-0.0f, 0, -0.0f}, {0.25f, -0.5f, 0}};
  const Quaternion turns[] = {Quaternion::identity(), Quaternion::Euler(30, -45, 110),
                              Quaternion(-0.5f, -0.5f, -0.5f, 0.5f)};
  const Vector3 scales[] = {{1, 1, 1}, {2, -0.5f, 1}};
  const Vector3 axes[] = {Vector3::right(), Vector3::up(), Vector3::forward()};
  for (const ShapeDesc::Kind kind :
       {ShapeDesc::Kind::Box, ShapeDesc::Kind::Sphere, ShapeDesc::Kind::Capsule})
    for (const Vector3& c : centres)
      for (const Vector3& p : positions)
        for (const Quaternion& q : turns)
          for (const Vector3& s : scales)
            for (int direction = 0; direction < 3; ++direction) {
              ShapeDesc d;
              d.kind = kind;
              d.center = c;
              d.size = {1, 2, 3};
              d.radius = 0.25f;
              d.height = 2;
              d.direction = direction;
              const physics_detail::WorldShape w = MakeFiniteWorldShape(d, p, q, s),
                                               general = MakeWorldShape(d, p, q, s);
              SCOPED_TRACE(::testing::Message()
                           << "kind " << static_cast<int>(kind) << " centre " << str(c) << " at "
                           << str(p) << " turn " << q.x << ' ' << q.y << ' ' << q.z << ' ' << q.w
                           << " scale " << str(s));
              EXPECT_TRUE(same(w.position, p + q * Vector3::Scale(c, s))) << str(w.position);
              EXPECT_TRUE(same(w.a, general.a) && same(w.b, general.b));
              EXPECT_TRUE(same(w.halfExtents, general.halfExtents));
              EXPECT_EQ(std::bit_cast<uint32_t>(w.radius), std::bit_cast<uint32_t>(general.radius));
              if (kind == ShapeDesc::Kind::Capsule) {
                // The ends lie each side of the centre along the turned axis, a half-length (the
                // scaled height's half less the radius) away, as the vector operations put them.
                const float along = std::fabs(direction == 0 ? s.x : direction == 1 ? s.y : s.z);
                const float half = std::max(0.0f, d.height * along * 0.5f - w.radius);
                const Vector3 u = q * axes[direction];
                EXPECT_TRUE(same(w.a, w.position - u * half)) << "a " << str(w.a);
                EXPECT_TRUE(same(w.b, w.position + u * half)) << "b " << str(w.b);
              }
            }
}

}  // namespace
}  // namespace engine
