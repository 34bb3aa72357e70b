#include <gtest/gtest.h>

#include <vector>

#include "engine/math/curve.h"
#include "engine/math/mathf.h"

namespace engine {
namespace {

// Keys without tangents: 0 at t=0, 2 at t=1, 0 at t=3.
Curve Tent(WrapMode pre, WrapMode post) {
  Curve c({Keyframe(0, 0), Keyframe(1, 2), Keyframe(3, 0)});
  c.preWrap = pre;
  c.postWrap = post;
  return c;
}

TEST(MathCurve, ValuesAtBetweenAndOutsideTheKeys) {
  struct Case {
    const char* name;
    WrapMode mode;
    float t, want;
  };
  const std::vector<Case> cases = {
      {"at first key", WrapMode::Clamp, 0, 0},
      {"at middle key", WrapMode::Clamp, 1, 2},
      {"at last key", WrapMode::Clamp, 3, 0},
      {"between, straight", WrapMode::Clamp, 0.5f, 1},
      {"between, second segment", WrapMode::Clamp, 2, 1},
      {"clamp before", WrapMode::Clamp, -1, 0},
      {"clamp after", WrapMode::Clamp, 10, 0},
      {"loop after", WrapMode::Loop, 3.5f, 1},
      {"loop after, on a key", WrapMode::Loop, 4, 2},
      {"loop before", WrapMode::Loop, -1, 1},
      {"loop two periods on", WrapMode::Loop, 6.5f, 1},
      {"ping-pong after", WrapMode::PingPong, 3.5f, 0.5f},
      {"ping-pong before", WrapMode::PingPong, -1, 2},
      {"ping-pong back at start", WrapMode::PingPong, 6, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(Tent(c.mode, c.mode).Evaluate(c.t), c.want, 1e-5f);
  }
}

TEST(MathCurve, PreAndPostWrapAreIndependent) {
  Curve c = Tent(WrapMode::Clamp, WrapMode::Loop);
  EXPECT_NEAR(c.Evaluate(-1), 0, 1e-6f);
  EXPECT_NEAR(c.Evaluate(3.5f), 1, 1e-5f);
}

TEST(MathCurve, HermiteUsesTheTangents) {
  // Flat ends: smoothstep.
  Curve ease = Curve::EaseInOut(0, 0, 1, 1);
  EXPECT_NEAR(ease.Evaluate(0.25f), 0.15625f, 1e-6f);
  EXPECT_NEAR(ease.Evaluate(0.5f), 0.5f, 1e-6f);
  // A bump: rising out of the first key, falling into the second, both values 0.
  Curve bump({Keyframe(0, 0, 0, 2), Keyframe(1, 0, -2, 0)});
  EXPECT_NEAR(bump.Evaluate(0.5f), 0.5f, 1e-6f);
  // The time span scales the tangents: slope 1 over two seconds keeps a straight line.
  Curve line({Keyframe(0, 0, 1, 1), Keyframe(2, 2, 1, 1)});
  EXPECT_NEAR(line.Evaluate(0.5f), 0.5f, 1e-6f);
}

TEST(MathCurve, KeyWithoutTangentsTakesTheSegmentSlope) {
  // First key flat, second key with no tangents: its in tangent is the segment slope (1).
  Curve c({Keyframe(0, 0, 0, 0), Keyframe(1, 1)});
  float h = 0.5f;
  // h00*0 + h10*0 + h01*1 + h11*1 at s=0.5: 0.5 + (0.125 - 0.25) = 0.375
  EXPECT_NEAR(c.Evaluate(h), 0.375f, 1e-6f);
}

TEST(MathCurve, InfiniteTangentSteps) {
  Curve c({Keyframe(0, 1, 0, Mathf::Infinity), Keyframe(1, 5, 0, 0)});
  EXPECT_EQ(c.Evaluate(0.99f), 1);
  EXPECT_EQ(c.Evaluate(1), 5);
}

TEST(MathCurve, DegenerateCurves) {
  EXPECT_EQ(Curve().Evaluate(3), 0);
  Curve one({Keyframe(2, 7)});
  one.postWrap = WrapMode::Loop;
  EXPECT_EQ(one.Evaluate(-5), 7);
  EXPECT_EQ(one.Evaluate(50), 7);
  EXPECT_EQ(Curve::Constant(0, 1, 4).Evaluate(0.3f), 4);
  EXPECT_NEAR(Curve::Linear(1, 10, 3, 20).Evaluate(2.5f), 17.5f, 1e-5f);
  EXPECT_EQ(Curve::Linear(1, 10, 3, 20).Evaluate(0), 10);
  // Two keys at the same time give a jump, not a division by zero.
  Curve jump({Keyframe(0, 0), Keyframe(1, 1), Keyframe(1, 3), Keyframe(2, 3)});
  float v = jump.Evaluate(1);
  EXPECT_TRUE(v == 1 || v == 3);
  EXPECT_NEAR(jump.Evaluate(1.5f), 3, 1e-6f);
}

// The segment of t is found by walking a few inner keys or halving many: both land on the same
// segment, on keys, between them, at both ends and on keys sharing a time.
TEST(MathCurve, EverySegmentIsFoundWhateverTheKeyCount) {
  for (int count : {2, 3, 4, 9, 10, 11, 12, 40}) {
    SCOPED_TRACE(count);
    // Straight from key to key: i * i at t = i.
    Curve c;
    for (int i = 0; i < count; ++i) c.AddKey(static_cast<float>(i), static_cast<float>(i * i));
    for (int i = 0; i < count; ++i) {
      const float at = static_cast<float>(i);
      EXPECT_EQ(c.Evaluate(at), at * at) << "on key " << i;
      if (i + 1 < count)
        EXPECT_NEAR(c.Evaluate(at + 0.5f), (at * at + (at + 1) * (at + 1)) / 2, 1e-3f)
            << "after key " << i;
    }
    EXPECT_EQ(c.Evaluate(-1), 0);
    const float last = static_cast<float>(count - 1);
    EXPECT_EQ(c.Evaluate(last + 1), last * last);
    // A jump: a second key at the time of a middle one takes over from there.
    Curve jump = c;
    const int mid = count / 2;
    jump.keys.insert(jump.keys.begin() + mid + 1, Keyframe(static_cast<float>(mid), -5));
    if (mid > 0 && mid + 1 < count) {
      EXPECT_EQ(jump.Evaluate(static_cast<float>(mid)), -5);
      EXPECT_NEAR(jump.Evaluate(mid + 0.5f), (-5 + (mid + 1.0f) * (mid + 1)) / 2, 1e-3f);
      EXPECT_NEAR(jump.Evaluate(mid - 0.5f), ((mid - 1.0f) * (mid - 1) + mid * mid) / 2, 1e-3f);
    }
  }
}

TEST(MathCurve, KeysStayInTimeOrder) {
  Curve c({Keyframe(2, 20), Keyframe(0, 0)});
  EXPECT_EQ(c[0].time, 0);
  EXPECT_EQ(c.AddKey(1, 5), 1);
  EXPECT_EQ(c.AddKey(1, 6), -1);  // already a key at t=1
  EXPECT_EQ(c.AddKey(3, 0), 3);
  EXPECT_EQ(c.length(), 4u);
  EXPECT_NEAR(c.Evaluate(0.5f), 2.5f, 1e-5f);
  EXPECT_TRUE(c.RemoveKey(1));
  EXPECT_FALSE(c.RemoveKey(9));
  EXPECT_NEAR(c.Evaluate(1), 10, 1e-5f);
}

}  // namespace
}  // namespace engine
