/*
 * Checks Matrix4x4 through its memory layout, through points and directions with known images, and
 * through its inverse. Transforms are built with Translate, Rotate, Scale and TRS, applied, and
 * then undone or taken apart again. The inverse is checked twice: by round trips within a
 * tolerance, and bit for bit against glm over edge cases and random matrices. The projection tests
 * fix the convention of looking along +Z with depth running from -1 to 1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat4x4.hpp>
#include <stdexcept>
#include <vector>

#include "engine/math/matrix4x4.h"
#include "engine/math/random.h"

namespace engine {
namespace {

// Compares the distance between the points, so the tolerance covers all three axes together; a NaN
// fails too, because it is not less than anything.
void ExpectNear(const Vector3& a, const Vector3& b, float tol = 1e-4f) {
  EXPECT_LT(Vector3::Distance(a, b), tol) << a << " vs " << b;
}

void ExpectNear(const Matrix4x4& a, const Matrix4x4& b, float tol = 1e-4f) {
  for (int i = 0; i < 16; ++i)
    EXPECT_NEAR(a.m[i], b.m[i], tol) << "element " << i << "\n" << a << "\n" << b;
}

TEST(MathMatrix, LayoutIsColumnMajor) {
  Matrix4x4 t = Matrix4x4::Translate({1, 2, 3});
  // Element (row, column) is stored at m[column * 4 + row], so the x translation at (0, 3) is
  // m[12].
  EXPECT_EQ(t.m[12], 1);
  EXPECT_EQ(t(0, 3), 1);
  EXPECT_EQ(t(2, 3), 3);
  EXPECT_EQ(t.GetColumn(3), Vector4(1, 2, 3, 1));
  EXPECT_EQ(t.GetRow(0), Vector4(1, 0, 0, 1));
  Matrix4x4 m = Matrix4x4::identity();
  m.SetColumn(1, {5, 6, 7, 8});
  EXPECT_EQ(m.m[4], 5);
  EXPECT_EQ(m(3, 1), 8);
  m.SetRow(2, {9, 9, 9, 9});
  // The row was written after the column and crosses it at (2, 1), which is why 7 has become 9.
  EXPECT_EQ(m.GetColumn(1), Vector4(5, 6, 9, 8));
  EXPECT_EQ(m.transpose().GetRow(1), m.GetColumn(1));
  // Both a too large and a negative index throw, for reading as well as for writing.
  EXPECT_THROW(m.GetColumn(4), std::out_of_range);
  EXPECT_THROW(m.SetRow(-1, {}), std::out_of_range);
}

TEST(MathMatrix, KnownTransforms) {
  struct Case {
    const char* name;
    Matrix4x4 m;
    Vector3 point, wantPoint, wantVector;
  };
  const Quaternion yaw90 = Quaternion::Euler(0, 90, 0);
  // In the trs case, (1, 0, 0) is scaled to (2, 0, 0), turned by the yaw to (0, 0, -2) and then
  // moved to (10, 0, -2). The wanted vector is the same without the move.
  const std::vector<Case> cases = {
      {"translate", Matrix4x4::Translate({1, 2, 3}), {1, 1, 1}, {2, 3, 4}, {1, 1, 1}},
      {"scale", Matrix4x4::Scale({2, 3, -1}), {1, 1, 1}, {2, 3, -1}, {2, 3, -1}},
      {"rotate yaw 90", Matrix4x4::Rotate(yaw90), {0, 0, 1}, {1, 0, 0}, {1, 0, 0}},
      {"trs", Matrix4x4::TRS({10, 0, 0}, yaw90, {2, 1, 1}), {1, 0, 0}, {10, 0, -2}, {0, 0, -2}},
      {"trs scale before rotate",
       Matrix4x4::TRS({0, 5, 0}, yaw90, {1, 1, 3}),
       {0, 0, 1},
       {3, 5, 0},
       {3, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectNear(c.m.MultiplyPoint(c.point), c.wantPoint);
    // These matrices have the bottom row 0, 0, 0, 1, so w is 1 and the form without a perspective
    // divide must agree.
    ExpectNear(c.m.MultiplyPoint3x4(c.point), c.wantPoint);
    ExpectNear(c.m.MultiplyVector(c.point), c.wantVector);
  }
  ExpectNear(
      Matrix4x4::TRS({1, 2, 3}, yaw90, {2, 3, 4}),
      Matrix4x4::Translate({1, 2, 3}) * Matrix4x4::Rotate(yaw90) * Matrix4x4::Scale({2, 3, 4}));
}

TEST(MathMatrix, RotateMatchesQuaternionTimesVector) {
  Quaternion q = Quaternion::Euler(33, 210, -15);
  for (Vector3 v : {Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0.3f, -2, 5)}) {
    ExpectNear(Matrix4x4::Rotate(q).MultiplyVector(v), q * v);
  }
}

TEST(MathMatrix, InverseRoundTrip) {
  Matrix4x4 m = Matrix4x4::TRS({3, -2, 7}, Quaternion::Euler(20, 130, -40), {2, 0.5f, 3});
  ExpectNear(m * m.inverse(), Matrix4x4::identity());
  ExpectNear(m.inverse() * m, Matrix4x4::identity());
  Vector3 p(1.5f, -4, 0.25f);
  ExpectNear(m.inverse().MultiplyPoint(m.MultiplyPoint(p)), p);
  // The determinant is the product of the scales, 2 * 0.5 * 3 = 3; rotation and translation do not
  // change it.
  EXPECT_NEAR(m.determinant(), 3.0f, 1e-4f);
  EXPECT_NEAR(Matrix4x4::Scale({2, 3, 4}).determinant(), 24, 1e-5f);
  // Singular: zero, not infinities.
  Matrix4x4 flat = Matrix4x4::Scale({1, 0, 1});
  EXPECT_EQ(flat.inverse(), Matrix4x4::zero());
}

// The inverse gives the very bits of glm's scalar inverse (and is zero where glm's determinant
// is zero or not finite): the transforms' world-to-local matrices, and every pose read back
// through them, depend on it.
TEST(MathMatrix, InverseKeepsTheBitsOfTheScalarForm) {
  // glm stores its columns one after another too, so the sixteen floats are copied both ways
  // without a transpose.
  auto reference = [](const Matrix4x4& a) {
    const glm::mat4 g = glm::make_mat4(a.m);
    const float det = glm::determinant(g);
    Matrix4x4 r;
    // r is returned as constructed, so the reference relies on a default Matrix4x4 being all
    // zeros.
    if (det == 0 || !std::isfinite(det)) return r;
    std::memcpy(r.m, glm::value_ptr(glm::inverse(g)), sizeof r.m);
    return r;
  };
  // Values are given column by column. The copy does not check the length, so a list must not hold
  // more than sixteen.
  auto general = [](std::initializer_list<float> columns) {
    Matrix4x4 r;
    std::copy(columns.begin(), columns.end(), r.m);
    return r;
  };
  // The determinant is judged as a float: 1e-20 cubed falls to 0 and 1e20 squared passes the
  // largest float. Both matrices could be inverted in exact arithmetic, yet the expected answer is
  // zero.
  std::vector<Matrix4x4> cases = {
      Matrix4x4::identity(),
      Matrix4x4::TRS({3, -2, 7}, Quaternion::Euler(20, 130, -40), {2, 0.5f, 3}),
      Matrix4x4::TRS({-0.0f, 1e6f, 0}, Quaternion::Euler(0, -90, 0), {1, 1, 1}),
      Matrix4x4::TRS({0.1f, 0.2f, 0.3f}, Quaternion::Euler(89.9f, 0, 180), {1e-3f, 1e3f, -1}),
      Matrix4x4::Perspective(60, 16.0f / 9.0f, 0.3f, 1000),
      Matrix4x4::Ortho(-5, 5, -3, 3, 0.1f, 50),
      general({1, 2, 3, 4, -0.0f, 5, 6, 7, 8, -9, 10, 11, 12, 13, 14, -15}),
      general({1e-20f, 0, 0, 0, 0, 1e-20f, 0, 0, 0, 0, 1e-20f, 0, 0, 0, 0, 1}),  // det underflows
      general({1e20f, 0, 0, 0, 0, 1e20f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}),          // det overflows
      general({1, 2, 3, 4, 2, 4, 6, 8, 0, 1, 0, 1, 5, 0, 5, 0}),                  // singular
      Matrix4x4::Scale({1, 0, 1}),
      general({NAN, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}),
      general({INFINITY, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}),
  };
  // The fixed seed gives the same matrices on each run, so a failure can be repeated.
  RandomSource random(7);
  for (int i = 0; i < 2000; ++i) {
    Matrix4x4 m;
    // Even rounds fill all sixteen elements at random, bottom row included; odd rounds build
    // transforms, whose z scale may be negative and so mirror.
    if (i % 2 == 0) {
      for (float& v : m.m) v = random.Range(-100.0f, 100.0f);
    } else {
      m = Matrix4x4::TRS(
          {random.Range(-500.0f, 500.0f), random.Range(-500.0f, 500.0f),
           random.Range(-500.0f, 500.0f)},
          random.rotation(),
          {random.Range(0.01f, 10.0f), random.Range(0.01f, 10.0f), random.Range(-10.0f, 10.0f)});
    }
    cases.push_back(m);
  }
  for (const Matrix4x4& m : cases) {
    const Matrix4x4 got = m.inverse(), want = reference(m);
    // Comparing bytes tells -0 from +0 and lets equal NaN patterns match, neither of which a float
    // comparison does.
    EXPECT_EQ(std::memcmp(got.m, want.m, sizeof got.m), 0) << m << "\n" << got << "\n" << want;
  }
}

// A rotated, non-uniformly scaled parent with a rotated child: the child's world matrix is
// parent * child, and world points map back to the child's local space through its inverse.
TEST(MathMatrix, ParentChildWorldAndLocalConversions) {
  Matrix4x4 parent = Matrix4x4::TRS({10, 0, 0}, Quaternion::Euler(0, 90, 0), {2, 1, 1});
  Matrix4x4 child = Matrix4x4::TRS({1, 0, 0}, Quaternion::Euler(0, 90, 0), {1, 1, 1});
  Matrix4x4 world = parent * child;

  // The child's origin: parent scale stretches its local x offset to 2, the parent yaw turns it
  // to -Z.
  ExpectNear(world.MultiplyPoint({0, 0, 0}), {10, 0, -2});
  // A point one unit in front of the child: child yaw sends +Z to parent-local +X (scaled by 2),
  // then the parent yaw sends that to -Z.
  ExpectNear(world.MultiplyPoint({0, 0, 1}), {10, 0, -4});
  ExpectNear(world.MultiplyPoint({0, 0, 1}), parent.MultiplyPoint(child.MultiplyPoint({0, 0, 1})));

  const std::vector<Vector3> points = {{0, 0, 0}, {1, 2, 3}, {-4, 0.5f, 9}};
  for (const Vector3& local : points) {
    Vector3 w = world.MultiplyPoint(local);
    ExpectNear(world.inverse().MultiplyPoint(w), local);
    // Undoing goes in the reverse order: the parent's inverse first, then the child's.
    ExpectNear(child.inverse().MultiplyPoint(parent.inverse().MultiplyPoint(w)), local);
  }
  // Directions ignore translation.
  ExpectNear(world.MultiplyVector({0, 0, 1}), {0, 0, -2});
}

TEST(MathMatrix, RotationAndLossyScaleComeBackOutOfTRS) {
  struct Case {
    Quaternion rot;
    Vector3 scale;
  };
  // The last case mirrors one axis. Mirroring a different axis and turning by 180 degrees gives
  // the same kind of matrix, so the elements alone cannot tell which axis it was; here the minus
  // is expected on x.
  const std::vector<Case> cases = {
      {Quaternion::identity(), {1, 1, 1}},
      {Quaternion::Euler(10, 200, 30), {2, 3, 4}},
      {Quaternion::Euler(-60, 45, 0), {0.5f, 0.5f, 8}},
      {Quaternion::Euler(0, 30, 0), {-2, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.rot << " " << c.scale);
    Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, c.rot, c.scale);
    ExpectNear(m.lossyScale(), c.scale);
    EXPECT_LT(Quaternion::Angle(m.rotation(), c.rot), 1e-2f);
    EXPECT_EQ(m.GetPosition(), Vector3(1, 2, 3));
  }
  // A zero matrix has no axes to read a rotation from, so identity stands in.
  EXPECT_EQ(Matrix4x4::zero().rotation(), Quaternion::identity());
}

TEST(MathMatrix, PerspectiveLooksDownPlusZWithMinusOneToOneDepth) {
  const float fov = 90, aspect = 2, n = 0.5f, f = 100;
  Matrix4x4 p = Matrix4x4::Perspective(fov, aspect, n, f);
  // The near plane maps to -1 and the far plane to 1.
  EXPECT_NEAR(p.MultiplyPoint({0, 0, n}).z, -1, 1e-5f);
  EXPECT_NEAR(p.MultiplyPoint({0, 0, f}).z, 1, 1e-4f);
  // 90 degrees vertical: at distance d the top edge is y = d; with aspect 2 the right edge x = 2d.
  ExpectNear(p.MultiplyPoint({0, 10, 10}), {0, 1, p.MultiplyPoint({0, 0, 10}).z});
  EXPECT_NEAR(p.MultiplyPoint({20, 0, 10}).x, 1, 1e-5f);
  // w receives the distance along z, here 7, and MultiplyPoint divides by it.
  EXPECT_EQ((p * Vector4(1, 2, 7, 1)).w, 7);
}

TEST(MathMatrix, OrthoMapsTheBoxOntoTheClipCube) {
  // The arguments run left, right, bottom, top, near, far; opposite corners of the box must land
  // on opposite corners of the cube.
  Matrix4x4 o = Matrix4x4::Ortho(-4, 4, -2, 2, 1, 11);
  ExpectNear(o.MultiplyPoint({4, 2, 11}), {1, 1, 1});
  ExpectNear(o.MultiplyPoint({-4, -2, 1}), {-1, -1, -1});
}

}  // namespace
}  // namespace engine
