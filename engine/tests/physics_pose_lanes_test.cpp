// The sync's tests of a pose it reads, made in lanes: whether every part is finite, and whether a
// world scale is the one read before. A wrong answer places a collider that did not move, keeps
// a resized shape, or takes a broken pose into the world; each must be the scalar form's for any
// floats, those at the edges of the threshold and the ones that are not numbers above all.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/math/random.h"
#include "engine/physics/pose_lanes.h"

namespace engine::physics_detail {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Floats at the edges: signed zeros, the smallest, sizes about 1 and the largest, and those that
// are not finite.
std::vector<float> EdgeFloats() {
  return {0.0f,  -0.0f, std::numeric_limits<float>::denorm_min(), 1e-30f, 1e-4f, 0.5f, 1.0f,
          -1.0f, 1.00005f, 0.99995f, 2.0f, -3.5f, 1e4f, 1e30f, std::numeric_limits<float>::max(),
          kInf, -kInf, kNaN, -kNaN};
}

// Second sides about the first's threshold: the bound itself and a step of a float each way.
std::vector<float> AboutTheThreshold(float x) {
  const float bound = 1e-4f * std::max(1.0f, std::fabs(x));
  std::vector<float> out;
  for (float edge : {x + bound, x - bound}) {
    out.push_back(edge);
    out.push_back(std::nextafter(edge, kInf));
    out.push_back(std::nextafter(edge, -kInf));
  }
  return out;
}

Vector3 WithAxis(Vector3 v, int axis, float f) {
  (axis == 0 ? v.x : axis == 1 ? v.y : v.z) = f;
  return v;
}

TEST(PoseLanesTest, SameScaleAnswersAsTheScalarFormOnEachAxis) {
  const std::vector<float> edges = EdgeFloats();
  int cases = 0;
  // The other axes the same, and one of them apart (the axis under test decides alone, or not).
  for (const Vector3& rest : {Vector3(1, 1, 1), Vector3(2, 0.5f, 3), Vector3(1, 1.5f, 1)})
    for (int axis = 0; axis < 3; ++axis)
      for (float x : edges) {
        std::vector<float> others = edges;
        if (std::isfinite(x))
          for (float y : AboutTheThreshold(x)) others.push_back(y);
        for (float y : others) {
          const Vector3 a = WithAxis(rest, axis, x), b = WithAxis(Vector3(1, 1, 1), axis, y);
          ASSERT_EQ(SameScale(a, b), SameScaleScalar(a, b))
              << "axis " << axis << " a=(" << a.x << ", " << a.y << ", " << a.z << ") b=(" << b.x
              << ", " << b.y << ", " << b.z << ")";
          ASSERT_EQ(SameScale(b, a), SameScaleScalar(b, a));
          ++cases;
        }
      }
  // Scales that wobble by about the threshold on every axis at once.
  RandomSource r(41);
  for (int i = 0; i < 20000; ++i) {
    const Vector3 a(r.Range(-4.0f, 4.0f), r.Range(-4.0f, 4.0f), r.Range(-4.0f, 4.0f));
    const float k = r.Range(-2e-4f, 2e-4f);
    const Vector3 b(a.x + k * std::max(1.0f, std::fabs(a.x)), a.y + r.Range(-2e-4f, 2e-4f),
                    a.z * (1 + r.Range(-2e-4f, 2e-4f)));
    ASSERT_EQ(SameScale(a, b), SameScaleScalar(a, b)) << i;
    ++cases;
  }
  EXPECT_GT(cases, 20000);
}

TEST(PoseLanesTest, APoseOrAPlaceAndScaleIsFiniteUnlessSomePartIsNot) {
  const Vector3 p(1, -2, 3), s(1, 1, 2);
  const Quaternion q(0.5f, -0.5f, 0.5f, 0.5f);
  EXPECT_TRUE(FinitePose(p, q, s));
  // Each of the ten parts in turn takes each edge float.
  for (int part = 0; part < 10; ++part)
    for (float f : EdgeFloats()) {
      Vector3 pp = p, ss = s;
      Quaternion qq = q;
      if (part < 3)
        pp = WithAxis(pp, part, f);
      else if (part < 7)
        (part == 3 ? qq.x : part == 4 ? qq.y : part == 5 ? qq.z : qq.w) = f;
      else
        ss = WithAxis(ss, part - 7, f);
      ASSERT_EQ(FinitePose(pp, qq, ss), FinitePoseScalar(pp, qq, ss))
          << "part " << part << " value " << f;
      ASSERT_EQ(FinitePose(pp, qq, ss), static_cast<bool>(std::isfinite(f)));
      // A place and a scale alone (a waiting limb's ball): the six parts of the two vectors.
      if (part < 3 || part >= 7) ASSERT_EQ(FiniteBoth(pp, ss), static_cast<bool>(std::isfinite(f)));
    }
  EXPECT_TRUE(FiniteBoth(p, s));
}

}  // namespace
}  // namespace engine::physics_detail
