// Physics: our queries against a scene of 500 colliders beside the same queries made straight on
// a Bullet world built the same way, and one solver step with 200 active bodies.

#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_module.h"
#include "engine/physics/rigidbody.h"

namespace {

using engine::Vector3;

constexpr int kColliders = 500;
constexpr int kQueries = 10000;
constexpr float kLength = 60;
constexpr float kRadius = 0.3f;

// A small deterministic generator, the same for both worlds.
struct Lcg {
  uint32_t s = 12345;
  float Next() {
    s = s * 1664525u + 1013904223u;
    return static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
  }
  float Range(float a, float b) { return a + (b - a) * Next(); }
};

struct Item {
  int kind;  // 0 box, 1 sphere, 2 capsule
  Vector3 pos, size;
  float yaw;
};

struct Query {
  Vector3 origin, dir;
};

struct Scene {
  std::vector<Item> items;
  std::vector<Query> queries;
  Scene() {
    Lcg r;
    for (int i = 0; i < kColliders; ++i) {
      Item it;
      it.kind = i % 3;
      it.pos = {r.Range(-50, 50), r.Range(0, 6), r.Range(-50, 50)};
      it.size = {r.Range(0.5f, 3), r.Range(0.5f, 3), r.Range(0.5f, 3)};
      it.yaw = r.Range(0, 360);
      items.push_back(it);
    }
    for (int i = 0; i < kQueries; ++i) {
      Query q;
      q.origin = {r.Range(-50, 50), r.Range(0.5f, 5), r.Range(-50, 50)};
      q.dir = Vector3(r.Range(-1, 1), r.Range(-0.2f, 0.2f), r.Range(-1, 1)).normalized();
      if (q.dir == Vector3()) q.dir = Vector3::forward();
      queries.push_back(q);
    }
  }
};

const Scene& TheScene() {
  static const Scene s;
  return s;
}

btQuaternion Yaw(float degrees) {
  const engine::Quaternion q = engine::Quaternion::Euler(0, degrees, 0);
  return btQuaternion(q.x, q.y, q.z, q.w);
}

// --- our world

void BuildOurs() {
  engine::Runtime::Reset();
  for (const Item& it : TheScene().items) {
    engine::GameObject* go = engine::GameObject::Create("c");
    go->transform()->SetPositionAndRotation(it.pos, engine::Quaternion::Euler(0, it.yaw, 0));
    if (it.kind == 0) {
      go->AddComponent<engine::BoxCollider>()->setSize(it.size);
    } else if (it.kind == 1) {
      go->AddComponent<engine::SphereCollider>()->setRadius(it.size.x * 0.5f);
    } else {
      auto* c = go->AddComponent<engine::CapsuleCollider>();
      c->setRadius(it.size.x * 0.25f);
      c->setHeight(it.size.y + it.size.x * 0.5f);
    }
  }
  engine::Physics::SyncTransforms();
}

// --- the raw Bullet world

struct Raw {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  Raw() {
    for (const Item& it : TheScene().items) {
      std::unique_ptr<btCollisionShape> s;
      if (it.kind == 0) {
        s = std::make_unique<btBoxShape>(btVector3(it.size.x, it.size.y, it.size.z) * 0.5f);
      } else if (it.kind == 1) {
        s = std::make_unique<btSphereShape>(it.size.x * 0.5f);
      } else {
        const float r = it.size.x * 0.25f;
        s = std::make_unique<btCapsuleShape>(r, it.size.y + it.size.x * 0.5f - 2 * r);
      }
      auto o = std::make_unique<btCollisionObject>();
      o->setCollisionShape(s.get());
      o->setWorldTransform(btTransform(Yaw(it.yaw), btVector3(it.pos.x, it.pos.y, it.pos.z)));
      world.addCollisionObject(o.get());
      shapes.push_back(std::move(s));
      objects.push_back(std::move(o));
    }
  }
  ~Raw() {
    for (auto& o : objects) world.removeCollisionObject(o.get());
  }
};

btVector3 Bt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }

// Seconds per query, shown with an SI prefix.
void SetRate(benchmark::State& state) {
  state.counters["per_query"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kQueries,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Raycast10k_Ours(benchmark::State& state) {
  BuildOurs();
  const auto& qs = TheScene().queries;
  int hits = 0;
  for (auto _ : state) {
    for (const Query& q : qs) hits += engine::Physics::Raycast(q.origin, q.dir, kLength).has_value();
    benchmark::DoNotOptimize(hits);
  }
  state.counters["hits"] = hits / static_cast<double>(state.iterations());
  SetRate(state);
}
BENCHMARK(BM_Raycast10k_Ours)->Unit(benchmark::kMillisecond);

void BM_Raycast10k_Bullet(benchmark::State& state) {
  Raw raw;
  const auto& qs = TheScene().queries;
  int hits = 0;
  for (auto _ : state) {
    for (const Query& q : qs) {
      const btVector3 from = Bt(q.origin), to = Bt(q.origin + q.dir * kLength);
      btCollisionWorld::ClosestRayResultCallback cb(from, to);
      raw.world.rayTest(from, to, cb);
      hits += cb.hasHit();
    }
    benchmark::DoNotOptimize(hits);
  }
  state.counters["hits"] = hits / static_cast<double>(state.iterations());
  SetRate(state);
}
BENCHMARK(BM_Raycast10k_Bullet)->Unit(benchmark::kMillisecond);

void BM_SphereCast10k_Ours(benchmark::State& state) {
  BuildOurs();
  const auto& qs = TheScene().queries;
  int hits = 0;
  for (auto _ : state) {
    for (const Query& q : qs)
      hits += engine::Physics::SphereCast(q.origin, kRadius, q.dir, kLength).has_value();
    benchmark::DoNotOptimize(hits);
  }
  state.counters["hits"] = hits / static_cast<double>(state.iterations());
  SetRate(state);
}
BENCHMARK(BM_SphereCast10k_Ours)->Unit(benchmark::kMillisecond);

void BM_SphereCast10k_Bullet(benchmark::State& state) {
  Raw raw;
  btSphereShape sphere(kRadius);
  const auto& qs = TheScene().queries;
  int hits = 0;
  for (auto _ : state) {
    for (const Query& q : qs) {
      const btVector3 from = Bt(q.origin), to = Bt(q.origin + q.dir * kLength);
      btCollisionWorld::ClosestConvexResultCallback cb(from, to);
      btTransform a, b;
      a.setIdentity();
      b.setIdentity();
      a.setOrigin(from);
      b.setOrigin(to);
      raw.world.convexSweepTest(&sphere, a, b, cb);
      hits += cb.hasHit();
    }
    benchmark::DoNotOptimize(hits);
  }
  state.counters["hits"] = hits / static_cast<double>(state.iterations());
  SetRate(state);
}
BENCHMARK(BM_SphereCast10k_Bullet)->Unit(benchmark::kMillisecond);

// 200 boxes resting on a floor in a grid, kept awake so every step solves them all.
void BM_PhysicsStep200Bodies(benchmark::State& state) {
  engine::Runtime::Reset();
  engine::GameObject* floor = engine::GameObject::Create("floor");
  floor->transform()->setPosition({0, -0.5f, 0});
  floor->AddComponent<engine::BoxCollider>()->setSize({100, 1, 100});
  std::vector<engine::Rigidbody*> bodies;
  for (int i = 0; i < 200; ++i) {
    engine::GameObject* go = engine::GameObject::Create("crate");
    go->transform()->setPosition(
        {static_cast<float>(i % 20) * 1.5f - 15, 0.5f + static_cast<float>(i / 100) * 1.01f,
         static_cast<float>((i / 20) % 5) * 1.5f - 4});
    go->AddComponent<engine::BoxCollider>();
    bodies.push_back(go->AddComponent<engine::Rigidbody>());
  }
  auto* m = engine::Runtime::GetModule<engine::PhysicsModule>();
  for (int i = 0; i < 50; ++i) m->PhysicsStep(0.02f);
  for (auto _ : state) {
    for (engine::Rigidbody* rb : bodies) rb->WakeUp();
    m->PhysicsStep(0.02f);
  }
  state.counters["per_step"] =
      benchmark::Counter(static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PhysicsStep200Bodies)->Unit(benchmark::kMicrosecond);

}  // namespace
