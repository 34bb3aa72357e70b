// Box against box contacts against Bullet's own box-box detector and algorithm: every point,
// normal and depth of each pose of a table the same to the bit, and the same manifold over a run
// of steps, or a seed would no longer pin a game.

#include <BulletCollision/CollisionDispatch/btBoxBoxDetector.h>
#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "engine/math/random.h"
#include "engine/physics/box_box.h"
#include "engine/tests/bullet_points.h"

namespace engine::physics_detail {
namespace {

// The points a detector reports, each as its seven floats.
struct Recorder : btDiscreteCollisionDetectorInterface::Result {
  std::vector<std::array<float, 7>> points;
  void setShapeIdentifiersA(int, int) override {}
  void setShapeIdentifiersB(int, int) override {}
  void addContactPoint(const btVector3& n, const btVector3& p, btScalar depth) override {
    points.push_back({n.x(), n.y(), n.z(), p.x(), p.y(), p.z(), depth});
  }
};

btQuaternion Turn(const btVector3& axis, float angle) {
  return btQuaternion(axis.normalized(), angle);
}

int BulletsPoints(const btBoxShape& a, const btTransform& ta, const btBoxShape& b,
                  const btTransform& tb, Recorder& out) {
  btDiscreteCollisionDetectorInterface::ClosestPointInput input;
  input.m_transformA = ta;
  input.m_transformB = tb;
  btBoxBoxDetector(&a, &b).getClosestPoints(input, out, nullptr);
  return static_cast<int>(out.points.size());
}

// A pose of the two boxes: box a (half extents ha, turned by ra about the origin), box b (hb, rb,
// at b). Each seed but the first turns and moves both a little (by `jitter` radians, a tenth of
// it in metres; box b in box a's frame when both turn alike) or, for a jitter of 0, leaves them. A
// random case draws every pose whole; one that `touches` moves box b in from afar along a random
// line to where the boxes first meet (as Bullet's detector finds it), and then up to a centimetre
// in, where corners meet faces and edges meet edges in every pairing.
struct Case {
  const char* name;
  btVector3 ha, hb;
  btQuaternion ra, rb;
  btVector3 b;
  float jitter = 0.05f;
  int points = -1;  // the points of the first seed's pose; -1: one or more
  float margin = 0.04f;
  bool random = false, touches = false;
  bool sameTurn = false;  // the jitter turns both boxes alike: their faces stay parallel
  friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

class BoxBoxTest : public ::testing::TestWithParam<Case> {};

TEST_P(BoxBoxTest, ReportsThePointsBulletsDetectorReportsToTheBit) {
  const Case& c = GetParam();
  int touching = 0;
  const uint32_t seeds = c.random ? 400 : 60;
  for (uint32_t seed = 1; seed <= seeds; ++seed) {
    RandomSource r(seed);
    btVector3 ha = c.ha, hb = c.hb;
    btTransform ta(c.ra), tb(c.rb, c.b);
    if (c.random) {
      ha = btVector3(r.Range(0.02f, 1.5f), r.Range(0.02f, 1.5f), r.Range(0.02f, 1.5f));
      hb = btVector3(r.Range(0.02f, 1.5f), r.Range(0.02f, 1.5f), r.Range(0.02f, 1.5f));
      ta = btTransform(Turn(RandomVector(r, 1), r.Range(-3.0f, 3.0f)), RandomVector(r, 0.5f));
      tb = btTransform(Turn(RandomVector(r, 1), r.Range(-3.0f, 3.0f)), RandomVector(r, 2.0f));
    } else if (seed > 1 && c.jitter > 0) {
      ta.setRotation(Turn(RandomVector(r, 1), r.Range(-c.jitter, c.jitter)) * c.ra);
      tb.setRotation(c.sameTurn ? ta.getRotation()
                                : Turn(RandomVector(r, 1), r.Range(-c.jitter, c.jitter)) * c.rb);
      ta.setOrigin(RandomVector(r, c.jitter * 0.1f));
      tb.setOrigin(c.sameTurn ? ta(c.b + RandomVector(r, 0.05f))
                              : c.b + RandomVector(r, c.jitter * 0.1f));
    }
    btBoxShape a(ha), b(hb);
    a.setMargin(c.margin);
    b.setMargin(c.margin);
    if (c.touches) {
      const btVector3 line = RandomVector(r, 1).normalized();
      float in = 0, out = 6;
      for (int i = 0; i < 30; ++i) {
        const float mid = 0.5f * (in + out);
        Recorder probe;
        tb.setOrigin(ta.getOrigin() + line * mid);
        (BulletsPoints(a, ta, b, tb, probe) > 0 ? in : out) = mid;
      }
      tb.setOrigin(ta.getOrigin() + line * (in - r.Range(0.0f, 0.01f)));
    }
    Recorder bullets, ours;
    BulletsPoints(a, ta, b, tb, bullets);
    BoxBoxContacts(a, ta, b, tb, ours);
    const int n = static_cast<int>(ours.points.size());
    SCOPED_TRACE(seed);
    ASSERT_EQ(ours.points.size(), bullets.points.size());
    for (size_t i = 0; i < ours.points.size(); ++i)
      EXPECT_EQ(std::memcmp(ours.points[i].data(), bullets.points[i].data(), sizeof(float) * 7), 0)
          << "point " << i;
    if (seed == 1 && !c.random) {
      if (c.points < 0)
        EXPECT_GT(n, 0);
      else
        EXPECT_EQ(n, c.points);
    }
    if (n > 0) ++touching;
  }
  if (c.random) EXPECT_GT(touching, c.touches ? 390 : 40);  // the draws reach touching poses
}

const btQuaternion kStraight = btQuaternion::getIdentity();
const btVector3 kX(1, 0, 0), kY(0, 1, 0), kZ(0, 0, 1);

INSTANTIATE_TEST_SUITE_P(
    Poses, BoxBoxTest,
    ::testing::Values(
        // A box resting on a wider one, a centimetre in: the four corners of its bottom.
        Case{"FaceOnFace", btVector3(1, 0.5f, 1), btVector3(0.5f, 0.5f, 0.5f), kStraight, kStraight,
             btVector3(0.2f, 0.99f, -0.1f), 0.05f, 4},
        // Exactly touching, unturned: depths of nought count.
        Case{"TouchingFaces", btVector3(1, 0.5f, 1), btVector3(0.5f, 0.5f, 0.5f), kStraight,
             kStraight, btVector3(0.2f, 1.0f, -0.1f), 0, 4},
        // Equal boxes, one on the other: the corners of each face on the sides of the other's.
        Case{"EqualFacesOnEachOther", btVector3(0.5f, 0.5f, 0.5f), btVector3(0.5f, 0.5f, 0.5f),
             kStraight, kStraight, btVector3(0, 0.99f, 0), 0, 4},
        // Box a on top of box b: b's face is the one the points lie across.
        Case{"OnTheSecondBoxsFace", btVector3(0.3f, 0.2f, 0.4f), btVector3(2, 0.5f, 2), kStraight,
             kStraight, btVector3(0.5f, -0.69f, 0.3f), 0.05f, 4},
        // Turned alike, anyhow: the faces of both lie across the normal, each as deep (to the
        // last bits) as the other's.
        Case{"ParallelFaces", btVector3(0.6f, 0.5f, 0.7f), btVector3(0.5f, 0.4f, 0.5f), kStraight,
             kStraight, btVector3(0.1f, 0.89f, 0.2f), 3.0f, 4, 0.04f, false, false, true},
        // Tilted a little about one axis: the lower edge of its bottom.
        Case{"Tilted", btVector3(1, 0.5f, 1), btVector3(0.5f, 0.25f, 0.5f), kStraight,
             Turn(kX, 0.1f), btVector3(0, 0.5f + 0.25f + 0.02f, 0), 0.02f, 2},
        // Stood on a corner.
        Case{"OnACorner", btVector3(1, 0.5f, 1), btVector3(0.3f, 0.3f, 0.3f), kStraight,
             Turn(btVector3(1, 0, 1), 0.9553166f), btVector3(0.1f, 0.5f + 0.5196f - 0.01f, 0),
             0.03f, 1},
        // Two edges across each other: one point, between the edges.
        Case{"EdgeOnEdge", btVector3(0.5f, 0.5f, 0.5f), btVector3(0.5f, 0.5f, 0.5f),
             Turn(kZ, 0.7853982f), Turn(kX, 0.7853982f), btVector3(0, 1.4042f, 0), 0.08f, 1},
        // Same-sized faces a turn of 45 degrees apart: eight corners of overlap, four kept.
        Case{"MoreThanFourCulled", btVector3(0.5f, 0.5f, 0.5f), btVector3(0.5f, 0.5f, 0.5f),
             kStraight, Turn(kY, 0.7853982f), btVector3(0, 0.99f, 0), 0.01f, 4},
        // Far into each other.
        Case{"Deep", btVector3(1, 0.5f, 0.8f), btVector3(0.6f, 0.4f, 0.5f), Turn(kY, 0.3f),
             Turn(btVector3(1, 1, 0), 0.5f), btVector3(0.3f, 0.2f, -0.2f), 0.5f},
        // A tenth of a millimetre in.
        Case{"Shallow", btVector3(1, 0.5f, 1), btVector3(0.4f, 0.1f, 0.3f), kStraight,
             Turn(kY, 0.4f), btVector3(-0.3f, 0.6f - 0.0001f, 0.2f), 0.002f, 4},
        // A thin plate under a box, and a box on a plate of no thickness at all.
        Case{"FlatPlate", btVector3(2, 0.001f, 2), btVector3(0.5f, 0.5f, 0.5f), kStraight,
             Turn(kY, 0.2f), btVector3(0, 0.5f, 0), 0.02f, -1, 0},
        Case{"NoThickness", btVector3(2, 0, 2), btVector3(0.5f, 0.5f, 0.5f), kStraight, kStraight,
             btVector3(0, 0.49f, 0), 0.02f, 4, 0},
        // Two equal boxes in the same place.
        Case{"EqualBoxesInOnePlace", btVector3(0.5f, 0.3f, 0.4f), btVector3(0.5f, 0.3f, 0.4f),
             kStraight, kStraight, btVector3(0, 0, 0), 0, -1},
        Case{"EqualBoxesInOnePlaceTurned", btVector3(0.5f, 0.3f, 0.4f), btVector3(0.5f, 0.3f, 0.4f),
             Turn(btVector3(1, 2, 3), 1.1f), Turn(btVector3(1, 2, 3), 1.1f), btVector3(0, 0, 0), 0,
             -1},
        // Apart by less than a manifold's breaking distance: the detector reports none.
        Case{"JustApart", btVector3(1, 0.5f, 1), btVector3(0.5f, 0.5f, 0.5f), kStraight, kStraight,
             btVector3(0.2f, 1.01f, -0.1f), 0.001f, 0},
        // Parted only across two edges (no face parts them).
        Case{"ApartAcrossEdges", btVector3(0.5f, 0.5f, 0.5f), btVector3(0.5f, 0.5f, 0.5f),
             Turn(kZ, 0.7853982f), Turn(kX, 0.7853982f), btVector3(0, 1.4242f, 0), 0.001f, 0},
        Case{"Random", btVector3(), btVector3(), kStraight, kStraight, btVector3(), 0, -1, 0.04f,
             true},
        Case{"RandomJustMeeting", btVector3(), btVector3(), kStraight, kStraight, btVector3(), 0,
             -1, 0.04f, true, true}),
    [](const ::testing::TestParamInfo<Case>& p) { return std::string(p.param.name); });

// Two boxes with the dispatcher's algorithm for them: ours (registered) or Bullet's.
struct Pair {
  btDefaultCollisionConfiguration config;
  BoxBoxAlgorithm::CreateFunc ourFunc;
  btCollisionDispatcher dispatcher{&config};
  btBoxShape shapeA{btVector3(1, 0.5f, 0.8f)}, shapeB{btVector3(0.4f, 0.3f, 0.5f)};
  btCollisionObject a, b;
  btCollisionAlgorithm* algorithm = nullptr;

  Pair(bool ours, bool asleep) {
    if (ours) ourFunc.RegisterWith(dispatcher);
    a.setCollisionShape(&shapeA);
    b.setCollisionShape(&shapeB);
    if (asleep) {
      a.setActivationState(ISLAND_SLEEPING);
      b.setActivationState(ISLAND_SLEEPING);
    }
    const btCollisionObjectWrapper wa(nullptr, &shapeA, &a, a.getWorldTransform(), -1, -1);
    const btCollisionObjectWrapper wb(nullptr, &shapeB, &b, b.getWorldTransform(), -1, -1);
    algorithm = dispatcher.findAlgorithm(&wa, &wb, nullptr, BT_CONTACT_POINT_ALGORITHMS);
    a.setActivationState(ACTIVE_TAG);
    b.setActivationState(ACTIVE_TAG);
  }
  ~Pair() {
    algorithm->~btCollisionAlgorithm();
    dispatcher.freeCollisionAlgorithm(algorithm);
  }
  void Test(const btTransform& pose, bool contactResult) {
    b.setWorldTransform(pose);
    const btCollisionObjectWrapper wa(nullptr, &shapeA, &a, a.getWorldTransform(), -1, -1);
    const btCollisionObjectWrapper wb(nullptr, &shapeB, &b, b.getWorldTransform(), -1, -1);
    ProcessPair(*algorithm, wa, wb, contactResult);
  }
  const btPersistentManifold* Manifold() { return FirstManifold(*algorithm); }
};

// The points the refresh tells the processed-point callback of, for each manifold's first object.
int g_processed[2];
const btCollisionObject* g_ourFirst = nullptr;
bool Processed(btManifoldPoint&, void* body0, void*) {
  ++g_processed[body0 == g_ourFirst ? 0 : 1];
  return true;
}

// Box b slides over box a, turning, for a while three centimetres a step (its old points drift
// across the breaking distance), sinks in, then rises past the breaking distance: the manifold
// keeps, replaces and drops its points as Bullet's does, whichever result takes them, and tells
// the callback of the same points. A pair made while both sleep never gets a manifold, as
// Bullet's never does.
TEST(BoxBox, TheAlgorithmKeepsTheManifoldBulletsKeeps) {
  gContactProcessedCallback = &Processed;
  for (bool contactResult : {true, false})
    for (bool asleep : {false, true}) {
      Pair ours(true, asleep), bullets(false, asleep);
      EXPECT_NE(dynamic_cast<BoxBoxAlgorithm*>(ours.algorithm), nullptr);
      g_ourFirst = &ours.a;
      g_processed[0] = g_processed[1] = 0;
      int most = 0;
      for (int step = 0; step < 120; ++step) {
        const float t = step / 120.0f;
        // Resting at a height of 0.8: up to two centimetres in, then up by four millimetres a
        // step.
        const float height =
            step < 90 ? 0.79f + 0.01f * std::sin(step * 0.3f) : 0.8f + 0.004f * (step - 89);
        const float slide = 0.03f * std::clamp(step - 40, 0, 10);
        const btTransform pose(Turn(btVector3(0.1f, 1, 0.05f), 0.8f * t),
                               btVector3(-0.8f + 1.6f * t + slide, height, 0.1f));
        ours.Test(pose, contactResult);
        bullets.Test(pose, false);
        SCOPED_TRACE(step);
        const btPersistentManifold* m = ours.Manifold();
        const btPersistentManifold* reference = bullets.Manifold();
        ASSERT_TRUE(SameManifolds(m, reference));
        if (!m) continue;
        most = std::max(most, m->getNumContacts());
      }
      EXPECT_EQ(g_processed[0], g_processed[1]);
      if (asleep) {
        EXPECT_EQ(ours.Manifold(), nullptr);
      } else {
        EXPECT_EQ(most, 4);                               // the run reaches a full manifold
        EXPECT_EQ(ours.Manifold()->getNumContacts(), 0);  // and ends apart
        EXPECT_GT(g_processed[0], 100);
      }
    }
  gContactProcessedCallback = nullptr;
}

}  // namespace
}  // namespace engine::physics_detail
