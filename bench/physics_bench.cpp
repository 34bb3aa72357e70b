// Physics: our queries against a scene of 500 colliders beside the same queries made straight on
// a Bullet world built the same way, and one solver step with 200 active bodies beside Bullet
// stepping the same scene. Both sides of a query pair must give the same answers (checked before
// timing), so that the ratio compares the same work: rays agree with an exact intersection, and
// sphere casts count a sphere that starts touching a shape as a hit at distance 0 on both sides.
// Also a ray cast right after one transform among the 500 colliders moved, and one step of eight
// ragdolls lying on a floor: the solver is about half of it, the joints' set-up a fifth of that.

#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "engine/physics/joints.h"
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

// --- exact answers, in double precision, for checking both sides

struct D3 {
  double x = 0, y = 0, z = 0;
};
D3 Sub(const D3& a, const D3& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
double Dot(const D3& a, const D3& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
D3 D(const Vector3& v) {
  return {v.x, v.y, v.z};
}

constexpr double kNone = std::numeric_limits<double>::infinity();

// First entry of the ray into a sphere; kNone when it misses or starts inside.
double EnterSphere(const D3& o, const D3& d, const D3& c, double r) {
  const D3 m = Sub(o, c);
  const double b = Dot(m, d), cc = Dot(m, m) - r * r;
  if (cc <= 0) return kNone;
  const double disc = b * b - cc;
  if (b > 0 || disc < 0) return kNone;
  return -b - std::sqrt(disc);
}

// The shapes of an item grown by `grow` (negative shrinks), in the item's frame: boxes keep
// their corners sharp, so a grown box is the box grown face by face plus an edge capsule per edge.
struct Exact {
  const Item* item;
  double grow;
  double c, s;  // of the yaw

  Exact(const Item* it, double g)
      : item(it),
        grow(g),
        c(std::cos(it->yaw * 3.14159265358979323846 / 180.0)),
        s(std::sin(it->yaw * 3.14159265358979323846 / 180.0)) {}

  // The item's frame: turned by its yaw about y (the inverse of x' = c x + s z, z' = c z - s x).
  D3 Local(const D3& p) const { return {c * p.x - s * p.z, p.y, s * p.x + c * p.z}; }
  double CapsuleHalf() const {
    return std::max(0.0, (item->size.y + item->size.x * 0.5) * 0.5 - Radius());
  }
  double Radius() const { return item->size.x * 0.25; }

  static double EnterBox(const D3& o, const D3& d, const D3& h) {
    double tmin = 0, tmax = kNone;
    bool inside = true;
    const double oo[3] = {o.x, o.y, o.z}, dd[3] = {d.x, d.y, d.z}, hh[3] = {h.x, h.y, h.z};
    for (int i = 0; i < 3; ++i) {
      if (std::fabs(oo[i]) > hh[i]) inside = false;
      if (std::fabs(dd[i]) < 1e-15) {
        if (std::fabs(oo[i]) > hh[i]) return kNone;
        continue;
      }
      double t1 = (-hh[i] - oo[i]) / dd[i], t2 = (hh[i] - oo[i]) / dd[i];
      if (t1 > t2) std::swap(t1, t2);
      tmin = std::max(tmin, t1);
      tmax = std::min(tmax, t2);
      if (tmin > tmax) return kNone;
    }
    return inside ? kNone : tmin;
  }
  static double EnterCapsule(const D3& o, const D3& d, const D3& a, const D3& b, double r) {
    double best = std::min(EnterSphere(o, d, a, r), EnterSphere(o, d, b, r));
    const D3 ab = Sub(b, a);
    const double len2 = Dot(ab, ab);
    if (len2 <= 0) return best;
    const D3 m = Sub(o, a);
    const double md = Dot(m, ab), nd = Dot(d, ab), mn = Dot(m, d);
    const double aa = len2 - nd * nd, k = Dot(m, m) - r * r;
    const double bb = len2 * mn - nd * md, cc = len2 * k - md * md;
    if (std::fabs(aa) < 1e-15 || cc <= 0) return best;
    const double disc = bb * bb - aa * cc;
    if (disc < 0) return best;
    const double t = (-bb - std::sqrt(disc)) / aa;
    const double along = md + t * nd;
    if (t >= 0 && along >= 0 && along <= len2) best = std::min(best, t);
    return best;
  }
  bool Contains(const D3& wp) const {
    const D3 p = Local(Sub(wp, D(item->pos)));
    const double g = grow;
    if (item->kind == 0) {
      const double h[3] = {item->size.x * 0.5, item->size.y * 0.5, item->size.z * 0.5};
      const double q[3] = {std::max(0.0, std::fabs(p.x) - h[0]),
                           std::max(0.0, std::fabs(p.y) - h[1]),
                           std::max(0.0, std::fabs(p.z) - h[2])};
      const double out = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2]);
      const double in =
          std::min({h[0] - std::fabs(p.x), h[1] - std::fabs(p.y), h[2] - std::fabs(p.z)});
      return out > 0 ? out <= g : -in <= g;
    }
    if (item->kind == 1) return Dot(p, p) <= std::pow(item->size.x * 0.5 + g, 2);
    const double y = std::clamp(p.y, -CapsuleHalf(), CapsuleHalf());
    return p.x * p.x + (p.y - y) * (p.y - y) + p.z * p.z <= std::pow(Radius() + g, 2);
  }
  // Distance along the unit direction to the first entry; kNone when it misses or starts inside.
  double Enter(const D3& wo, const D3& wd) const {
    if (Contains(wo)) return kNone;
    const D3 o = Local(Sub(wo, D(item->pos))), d = Local(wd);
    const double g = grow;
    if (item->kind == 1) return EnterSphere(o, d, {}, item->size.x * 0.5 + g);
    if (item->kind == 2)
      return EnterCapsule(o, d, {0, -CapsuleHalf(), 0}, {0, CapsuleHalf(), 0}, Radius() + g);
    const D3 h{item->size.x * 0.5, item->size.y * 0.5, item->size.z * 0.5};
    if (g <= 0) return EnterBox(o, d, {h.x + g, h.y + g, h.z + g});
    double best =
        std::min({EnterBox(o, d, {h.x + g, h.y, h.z}), EnterBox(o, d, {h.x, h.y + g, h.z}),
                  EnterBox(o, d, {h.x, h.y, h.z + g})});
    for (int axis = 0; axis < 3; ++axis)
      for (int s1 = -1; s1 <= 1; s1 += 2)
        for (int s2 = -1; s2 <= 1; s2 += 2) {
          D3 a = h, b = h;
          if (axis == 0) {
            a = {-h.x, s1 * h.y, s2 * h.z};
            b = {h.x, s1 * h.y, s2 * h.z};
          } else if (axis == 1) {
            a = {s1 * h.x, -h.y, s2 * h.z};
            b = {s1 * h.x, h.y, s2 * h.z};
          } else {
            a = {s1 * h.x, s2 * h.y, -h.z};
            b = {s1 * h.x, s2 * h.y, h.z};
          }
          best = std::min(best, EnterCapsule(o, d, a, b, g));
        }
    return best;
  }
};

struct Answer {
  int index = -1;  // the item hit first, -1 for none
  double distance = kNone;
  bool startsInside = false;
};

// Radius of a ball around the item's centre holding its shape.
double BoundOf(const Item& it) {
  if (it.kind == 0) return 0.5 * std::sqrt(Dot(D(it.size), D(it.size)));
  if (it.kind == 1) return it.size.x * 0.5;
  return (it.size.y + it.size.x * 0.5) * 0.5;
}

// Brute force over every item: the first one the ray enters within kLength. Shapes grown by a
// sphere's radius make this the answer of a sphere cast.
Answer ExactRay(const std::vector<Item>& items, const Query& q, double grow) {
  Answer a;
  const D3 o = D(q.origin), d = D(q.dir);
  for (size_t i = 0; i < items.size(); ++i) {
    // Items the segment passes far from are skipped.
    const D3 m = Sub(D(items[i].pos), o);
    const double along = std::clamp(Dot(m, d), 0.0, static_cast<double>(kLength));
    const D3 gap{m.x - d.x * along, m.y - d.y * along, m.z - d.z * along};
    const double bound = BoundOf(items[i]) + std::max(grow, 0.0) + 1e-6;
    if (Dot(gap, gap) > bound * bound) continue;
    const Exact e(&items[i], grow);
    if (e.Contains(o)) {
      a.startsInside = true;
      continue;
    }
    const double t = e.Enter(o, d);
    if (t <= kLength && t < a.distance) {
      a.distance = t;
      a.index = static_cast<int>(i);
    }
  }
  return a;
}

// How far the shapes may be off before a ray's answer changes: rays decided by less are left out,
// since any floating-point method may answer them either way.
constexpr double kDecided = 1e-3;

struct Scene {
  std::vector<Item> items;
  std::vector<Query> queries;
  // Exact answers of the rays and of the sphere casts, with the first hit's distance when the
  // shapes are grown (lo) and shrunk (hi) by kDecided.
  std::vector<Answer> rays, casts;
  std::vector<double> rayLo, rayHi, castLo, castHi;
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
    while (queries.size() < static_cast<size_t>(kQueries)) {
      Query q;
      q.origin = {r.Range(-50, 50), r.Range(0.5f, 5), r.Range(-50, 50)};
      q.dir = Vector3(r.Range(-1, 1), r.Range(-0.2f, 0.2f), r.Range(-1, 1)).normalized();
      if (q.dir == Vector3()) continue;
      // Rays start outside every shape (solid shapes are hit only from outside, which bare
      // Bullet does not know) and are decided by more than kDecided.
      const Answer exact = ExactRay(items, q, 0);
      const Answer grown = ExactRay(items, q, kDecided);
      const Answer shrunk = ExactRay(items, q, -kDecided);
      if (grown.startsInside || grown.index != exact.index || shrunk.index != exact.index) continue;
      // Sphere casts may start touching a shape, but not within kDecided of touching.
      const Answer cast = ExactRay(items, q, kRadius);
      const Answer castGrown = ExactRay(items, q, kRadius + kDecided);
      const Answer castShrunk = ExactRay(items, q, kRadius - kDecided);
      if (castGrown.startsInside != castShrunk.startsInside) continue;
      if (!cast.startsInside && (castGrown.index != cast.index || castShrunk.index != cast.index))
        continue;
      queries.push_back(q);
      rays.push_back(exact);
      rayLo.push_back(grown.distance);
      rayHi.push_back(shrunk.distance);
      casts.push_back(cast);
      castLo.push_back(castGrown.distance);
      castHi.push_back(castShrunk.distance);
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

// The colliders in item order.
std::vector<engine::Collider*> BuildOurs() {
  engine::Runtime::Reset();
  std::vector<engine::Collider*> out;
  for (const Item& it : TheScene().items) {
    engine::GameObject* go = engine::GameObject::Create("c");
    go->transform()->SetPositionAndRotation(it.pos, engine::Quaternion::Euler(0, it.yaw, 0));
    if (it.kind == 0) {
      auto* c = go->AddComponent<engine::BoxCollider>();
      c->setSize(it.size);
      out.push_back(c);
    } else if (it.kind == 1) {
      auto* c = go->AddComponent<engine::SphereCollider>();
      c->setRadius(it.size.x * 0.5f);
      out.push_back(c);
    } else {
      auto* c = go->AddComponent<engine::CapsuleCollider>();
      c->setRadius(it.size.x * 0.25f);
      c->setHeight(it.size.y + it.size.x * 0.5f);
      out.push_back(c);
    }
  }
  engine::Physics::SyncTransforms();
  return out;
}

// --- the raw Bullet world

// Boxes without a collision margin: Bullet rounds a box's edges by its margin, and the exact box is
// what both sides are checked against.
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
        s->setMargin(0);
      } else if (it.kind == 1) {
        s = std::make_unique<btSphereShape>(it.size.x * 0.5f);
      } else {
        const float r = it.size.x * 0.25f;
        s = std::make_unique<btCapsuleShape>(r, it.size.y + it.size.x * 0.5f - 2 * r);
      }
      auto o = std::make_unique<btCollisionObject>();
      o->setCollisionShape(s.get());
      o->setWorldTransform(btTransform(Yaw(it.yaw), btVector3(it.pos.x, it.pos.y, it.pos.z)));
      o->setUserIndex(static_cast<int>(objects.size()));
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

// Seconds per physics step, shown with an SI prefix.
void SetStepRate(benchmark::State& state) {
  state.counters["per_step"] =
      benchmark::Counter(static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Lets the world settle for `settle` steps, then times steps with every body kept awake.
void StepKeptAwake(benchmark::State& state, const std::vector<engine::Rigidbody*>& bodies,
                   int settle) {
  auto* m = engine::Runtime::GetModule<engine::PhysicsModule>();
  for (int i = 0; i < settle; ++i) m->PhysicsStep(0.02f);
  for (auto _ : state) {
    for (engine::Rigidbody* rb : bodies) rb->WakeUp();
    m->PhysicsStep(0.02f);
  }
  SetStepRate(state);
}

// Distances may differ from the exact ones by float rounding over the ray's length.
constexpr double kRounding = 1e-4;

// One side's answer to query i against the exact one; empty when they agree.
std::string Disagreement(const char* what, size_t i, const Answer& exact, double lo, double hi,
                         int index, double distance) {
  const bool startTouch = exact.startsInside;
  bool ok;
  if (startTouch)
    ok = index >= 0 && distance == 0;
  else if (exact.index < 0)
    ok = index < 0;
  else
    ok = index == exact.index && distance >= lo - kRounding && distance <= hi + kRounding;
  if (ok) return {};
  return std::string(what) + " " + std::to_string(i) + ": answered item " + std::to_string(index) +
         " at " + std::to_string(distance) + ", exact item " + std::to_string(exact.index) +
         " at " + std::to_string(exact.distance) + (startTouch ? " (touching at the start)" : "");
}

int ExpectedHits(const std::vector<Answer>& answers) {
  int n = 0;
  for (const Answer& a : answers) n += a.startsInside || a.index >= 0;
  return n;
}

int IndexOf(const std::vector<engine::Collider*>& colliders, const engine::Collider* c) {
  auto it = std::find(colliders.begin(), colliders.end(), c);
  return it == colliders.end() ? -1 : static_cast<int>(it - colliders.begin());
}

void BM_Raycast10k_Ours(benchmark::State& state) {
  const std::vector<engine::Collider*> colliders = BuildOurs();
  const Scene& sc = TheScene();
  const auto& qs = sc.queries;
  for (size_t i = 0; i < qs.size(); ++i) {
    auto h = engine::Physics::Raycast(qs[i].origin, qs[i].dir, kLength);
    const std::string why =
        Disagreement("ray", i, sc.rays[i], sc.rayLo[i], sc.rayHi[i],
                     h ? IndexOf(colliders, h->collider) : -1, h ? h->distance : kNone);
    if (!why.empty()) {
      state.SkipWithError(why.c_str());
      return;
    }
  }
  int hits = 0;
  for (auto _ : state) {
    for (const Query& q : qs) hits += engine::Physics::Raycast(q.origin, q.dir, kLength).has_value();
    benchmark::DoNotOptimize(hits);
  }
  state.counters["hits"] = hits / static_cast<double>(state.iterations());
  if (hits != ExpectedHits(sc.rays) * static_cast<int>(state.iterations()))
    state.SkipWithError("hits changed");
  SetRate(state);
}
BENCHMARK(BM_Raycast10k_Ours)->Unit(benchmark::kMillisecond);

// Bullet's own ray answer is off by up to a centimetre on spheres and capsules (its convex cast
// stops within a tolerance) and misses or shifts on boxes; like our queries, the Bullet side takes
// the candidates of Bullet's broad phase and meets each shape exactly.
struct ExactRayCallback : btCollisionWorld::RayResultCallback {
  const std::vector<Exact>* shapes = nullptr;
  D3 o, d;
  mutable int index = -1;
  mutable double best = kLength;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const int i = static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserIndex();
    const double t = (*shapes)[static_cast<size_t>(i)].Enter(o, d);
    if (t < best || (t == best && i < index)) {
      best = t;
      index = i;
    }
    return false;
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult&, bool) override { return 1; }
};

std::vector<Exact> ExactShapes() {
  std::vector<Exact> out;
  for (const Item& it : TheScene().items) out.emplace_back(&it, 0);
  return out;
}

std::optional<Answer> BulletRay(Raw& raw, const std::vector<Exact>& shapes, const Query& q) {
  const btVector3 from = Bt(q.origin), to = Bt(q.origin + q.dir * kLength);
  ExactRayCallback cb;
  cb.shapes = &shapes;
  cb.o = D(q.origin);
  cb.d = D(q.dir);
  raw.world.rayTest(from, to, cb);
  if (cb.index < 0) return std::nullopt;
  return Answer{cb.index, cb.best, false};
}

void BM_Raycast10k_Bullet(benchmark::State& state) {
  Raw raw;
  const std::vector<Exact> shapes = ExactShapes();
  const Scene& sc = TheScene();
  const auto& qs = sc.queries;
  for (size_t i = 0; i < qs.size(); ++i) {
    const std::optional<Answer> h = BulletRay(raw, shapes, qs[i]);
    const std::string why = Disagreement("ray", i, sc.rays[i], sc.rayLo[i], sc.rayHi[i],
                                         h ? h->index : -1, h ? h->distance : kNone);
    if (!why.empty()) {
      state.SkipWithError(why.c_str());
      return;
    }
  }
  int hits = 0;
  for (auto _ : state) {
    for (const Query& q : qs) hits += BulletRay(raw, shapes, q).has_value();
    benchmark::DoNotOptimize(hits);
  }
  state.counters["hits"] = hits / static_cast<double>(state.iterations());
  if (hits != ExpectedHits(sc.rays) * static_cast<int>(state.iterations()))
    state.SkipWithError("hits changed");
  SetRate(state);
}
BENCHMARK(BM_Raycast10k_Bullet)->Unit(benchmark::kMillisecond);

void BM_SphereCast10k_Ours(benchmark::State& state) {
  const std::vector<engine::Collider*> colliders = BuildOurs();
  const Scene& sc = TheScene();
  const auto& qs = sc.queries;
  for (size_t i = 0; i < qs.size(); ++i) {
    auto h = engine::Physics::SphereCast(qs[i].origin, kRadius, qs[i].dir, kLength);
    const std::string why =
        Disagreement("sphere cast", i, sc.casts[i], sc.castLo[i], sc.castHi[i],
                     h ? IndexOf(colliders, h->collider) : -1, h ? h->distance : kNone);
    if (!why.empty()) {
      state.SkipWithError(why.c_str());
      return;
    }
  }
  int hits = 0;
  for (auto _ : state) {
    for (const Query& q : qs)
      hits += engine::Physics::SphereCast(q.origin, kRadius, q.dir, kLength).has_value();
    benchmark::DoNotOptimize(hits);
  }
  state.counters["hits"] = hits / static_cast<double>(state.iterations());
  if (hits != ExpectedHits(sc.casts) * static_cast<int>(state.iterations()))
    state.SkipWithError("hits changed");
  SetRate(state);
}
BENCHMARK(BM_SphereCast10k_Ours)->Unit(benchmark::kMillisecond);

// Bare Bullet's sweep leaves out shapes the sphere touches at its start; a contact test first
// counts those as hits at distance 0, as our casts do.
struct StartTouch : btCollisionWorld::ContactResultCallback {
  int index = -1;
  btScalar addSingleResult(btManifoldPoint& pt, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper* b, int, int) override {
    if (pt.getDistance() <= 0) {
      const int other = a->getCollisionObject()->getUserIndex() >= 0
                            ? a->getCollisionObject()->getUserIndex()
                            : b->getCollisionObject()->getUserIndex();
      if (index < 0 || other < index) index = other;
    }
    return 0;
  }
};

struct BulletCaster {
  Raw raw;
  btSphereShape sphere{kRadius};
  btCollisionObject probe;
  BulletCaster() {
    probe.setCollisionShape(&sphere);
    probe.setUserIndex(-1);
  }
  std::optional<Answer> Cast(const Query& q) {
    const btVector3 from = Bt(q.origin), to = Bt(q.origin + q.dir * kLength);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), from));
    StartTouch touch;
    raw.world.contactTest(&probe, touch);
    if (touch.index >= 0) return Answer{touch.index, 0, true};
    btCollisionWorld::ClosestConvexResultCallback cb(from, to);
    const btTransform a(btQuaternion::getIdentity(), from), b(btQuaternion::getIdentity(), to);
    raw.world.convexSweepTest(&sphere, a, b, cb);
    if (!cb.hasHit()) return std::nullopt;
    return Answer{cb.m_hitCollisionObject->getUserIndex(), cb.m_closestHitFraction * kLength,
                  false};
  }
};

void BM_SphereCast10k_Bullet(benchmark::State& state) {
  BulletCaster caster;
  const Scene& sc = TheScene();
  const auto& qs = sc.queries;
  for (size_t i = 0; i < qs.size(); ++i) {
    const std::optional<Answer> h = caster.Cast(qs[i]);
    const std::string why = Disagreement("sphere cast", i, sc.casts[i], sc.castLo[i], sc.castHi[i],
                                         h ? h->index : -1, h ? h->distance : kNone);
    if (!why.empty()) {
      state.SkipWithError(why.c_str());
      return;
    }
  }
  int hits = 0;
  for (auto _ : state) {
    for (const Query& q : qs) hits += caster.Cast(q).has_value();
    benchmark::DoNotOptimize(hits);
  }
  state.counters["hits"] = hits / static_cast<double>(state.iterations());
  if (hits != ExpectedHits(sc.casts) * static_cast<int>(state.iterations()))
    state.SkipWithError("hits changed");
  SetRate(state);
}
BENCHMARK(BM_SphereCast10k_Bullet)->Unit(benchmark::kMillisecond);

// A frame's pattern among the 500 colliders: one transform moves, then a ray is cast. The moved
// transform holds a box the ray meets on every other move, or holds no collider (a camera).
// Both cases check the ray's answers to every move, before and while timing.
void RayAfterMoving(benchmark::State& state, bool moveTheBox) {
  BuildOurs();
  engine::GameObject* mover = engine::GameObject::Create("mover");
  mover->AddComponent<engine::BoxCollider>()->setSize({2, 2, 2});
  engine::GameObject* camera = engine::GameObject::Create("camera");
  // Above every item of the scene, so that only the mover can be in the ray's way.
  const Vector3 on(0, 10, 0), off(3, 10, 0), origin(0, 10, -60), dir(0, 0, 1);
  mover->transform()->setPosition(on);
  int64_t i = 0, hits = 0;
  auto move = [&] {
    ++i;
    if (moveTheBox)
      mover->transform()->setPosition(i % 2 ? off : on);
    else
      camera->transform()->setPosition(Vector3(static_cast<float>(i % 2), 2, -10));
  };
  auto expected = [&](int64_t n) { return moveTheBox ? n / 2 : n; };
  for (int k = 0; k < 4; ++k) {
    move();
    hits += engine::Physics::Raycast(origin, dir, 120).has_value();
  }
  if (hits != expected(4)) {
    state.SkipWithError("the ray does not follow the mover");
    return;
  }
  for (auto _ : state) {
    move();
    auto hit = engine::Physics::Raycast(origin, dir, 120);
    hits += hit.has_value();
    benchmark::DoNotOptimize(hit);
  }
  if (hits != expected(i)) state.SkipWithError("the ray does not follow the mover");
}
void BM_RayAfterMovingOneOf500_Collider(benchmark::State& state) {
  RayAfterMoving(state, true);
}
void BM_RayAfterMovingOneOf500_Camera(benchmark::State& state) {
  RayAfterMoving(state, false);
}
BENCHMARK(BM_RayAfterMovingOneOf500_Collider)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RayAfterMovingOneOf500_Camera)->Unit(benchmark::kMicrosecond);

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
  StepKeptAwake(state, bodies, 50);
}
BENCHMARK(BM_PhysicsStep200Bodies)->Unit(benchmark::kMicrosecond);

// The same scene made straight in Bullet: a static floor and 200 unit boxes, stepped the same way.
void BM_PhysicsStep200Bodies_Bullet(benchmark::State& state) {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
  world.setGravity(btVector3(0, -9.81f, 0));
  btBoxShape floorShape(btVector3(50, 0.5f, 50));
  btCollisionObject floor;
  floor.setCollisionShape(&floorShape);
  floor.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
  world.addCollisionObject(&floor);
  btBoxShape crate(btVector3(0.5f, 0.5f, 0.5f));
  btVector3 inertia(0, 0, 0);
  crate.calculateLocalInertia(1, inertia);
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  for (int i = 0; i < 200; ++i) {
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &crate, inertia);
    info.m_startWorldTransform.setOrigin(btVector3(static_cast<float>(i % 20) * 1.5f - 15,
                                                   0.5f + static_cast<float>(i / 100) * 1.01f,
                                                   static_cast<float>((i / 20) % 5) * 1.5f - 4));
    bodies.push_back(std::make_unique<btRigidBody>(info));
    world.addRigidBody(bodies.back().get());
  }
  for (int i = 0; i < 50; ++i) world.stepSimulation(0.02f, 0, 0.02f);
  for (auto _ : state) {
    for (auto& b : bodies) b->activate(true);
    world.stepSimulation(0.02f, 0, 0.02f);
  }
  SetStepRate(state);
  for (auto& b : bodies) world.removeRigidBody(b.get());
  world.removeCollisionObject(&floor);
}
BENCHMARK(BM_PhysicsStep200Bodies_Bullet)->Unit(benchmark::kMicrosecond);

// Eight ragdolls of a shot soldier's eleven limbs (hips, spine, head, arms, forearms, thighs and
// shins, each a box jointed to the one it hangs from by a character joint), dropped side by side
// onto a floor and kept awake, so that every step sets up and solves their 80 joints.
void BM_PhysicsStepEightRagdolls(benchmark::State& state) {
  engine::Runtime::Reset();
  engine::GameObject* floor = engine::GameObject::Create("floor");
  floor->transform()->setPosition({0, -0.5f, 0});
  floor->AddComponent<engine::BoxCollider>()->setSize({100, 1, 100});
  struct Limb {
    Vector3 at;
    int parent;  // the limb it hangs from, or -1
  };
  const Limb limbs[] = {
      {{0, 1.0f, 0}, -1},       {{0, 1.4f, 0}, 0},        {{0, 1.8f, 0}, 1},
      {{-0.3f, 1.5f, 0}, 1},    {{-0.6f, 1.5f, 0}, 3},    {{0.3f, 1.5f, 0}, 1},
      {{0.6f, 1.5f, 0}, 5},     {{-0.15f, 0.8f, 0}, 0},   {{-0.15f, 0.4f, 0}, 7},
      {{0.15f, 0.8f, 0}, 0},    {{0.15f, 0.4f, 0}, 9},
  };
  std::vector<engine::Rigidbody*> bodies;
  for (int r = 0; r < 8; ++r) {
    const Vector3 place(static_cast<float>(r % 4) * 2 - 3, 0.3f, static_cast<float>(r / 4) * 2);
    std::vector<engine::Rigidbody*> ragdoll;
    for (const Limb& limb : limbs) {
      engine::GameObject* go = engine::GameObject::Create("limb");
      go->transform()->setPosition(place + limb.at);
      go->AddComponent<engine::BoxCollider>()->setSize({0.18f, 0.18f, 0.18f});
      engine::Rigidbody* body = go->AddComponent<engine::Rigidbody>();
      if (limb.parent >= 0)
        go->AddComponent<engine::CharacterJoint>()->connectedBody = ragdoll[limb.parent];
      ragdoll.push_back(body);
      bodies.push_back(body);
    }
    // A push, so that the ragdolls fall across their limits.
    ragdoll[0]->AddForce(Vector3(1.5f, 0, static_cast<float>(r % 3) - 1),
                         engine::ForceMode::Impulse);
  }
  StepKeptAwake(state, bodies, 30);
}
BENCHMARK(BM_PhysicsStepEightRagdolls)->Unit(benchmark::kMicrosecond);

}  // namespace
