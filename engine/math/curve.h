#pragma once
// Keyframed float curve. Between two keys the value follows a cubic Hermite through their values
// with the first key's out tangent and the second key's in tangent. A key without tangents
// takes the slope of its neighbouring segment on each side, so a curve of such keys is straight
// from key to key. An infinite tangent makes the segment hold the first key's value (a step).
// Before the first and after the last key the curve clamps, loops or ping-pongs.

#include <cstddef>
#include <vector>

namespace engine {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;   // slope arriving at the key
  float outTangent = 0;  // slope leaving the key
  bool hasTangents = false;

  constexpr Keyframe() = default;
  constexpr Keyframe(float time_, float value_) : time(time_), value(value_) {}
  constexpr Keyframe(float time_, float value_, float in, float out)
      : time(time_), value(value_), inTangent(in), outTangent(out), hasTangents(true) {}

  friend constexpr bool operator==(const Keyframe&, const Keyframe&) = default;
};

enum class WrapMode { Clamp, Loop, PingPong };

class Curve {
 public:
  // Sorted by time. After editing directly, call SortKeys().
  std::vector<Keyframe> keys;
  WrapMode preWrap = WrapMode::Clamp;   // before the first key
  WrapMode postWrap = WrapMode::Clamp;  // after the last key

  Curve() = default;
  explicit Curve(std::vector<Keyframe> keys_);

  // Straight line from (t0, v0) to (t1, v1), clamped outside.
  static Curve Linear(float t0, float v0, float t1, float v1);
  static Curve Constant(float t0, float t1, float value);
  // Flat tangents at both ends: eases out of v0 and into v1.
  static Curve EaseInOut(float t0, float v0, float t1, float v1);

  // 0 for an empty curve.
  float Evaluate(float t) const;

  // Inserts the key in time order and returns its index; -1 (nothing added) when a key already
  // sits at that time.
  int AddKey(float time, float value);
  int AddKey(const Keyframe& key);
  // False for an index out of range.
  bool RemoveKey(size_t index);
  void SortKeys();

  size_t length() const { return keys.size(); }
  const Keyframe& operator[](size_t i) const { return keys.at(i); }

  friend bool operator==(const Curve&, const Curve&) = default;
};

}  // namespace engine
