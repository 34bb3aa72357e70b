/*
 * Evaluates and edits a float curve kept as keys in time order. The constructor and the key
 * insertion maintain that order, and Evaluate depends on it to find the segment around a time.
 * Evaluate first brings the time into the keyed range by the wrap mode, then picks the two keys
 * around it and blends them with the Hermite weights.
 */
#include "engine/math/curve.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/math/mathf.h"

namespace engine {

namespace {
bool EarlierKey(const Keyframe& a, const Keyframe& b) {
  return a.time < b.time;
}
// Up to this many inner keys a segment is found by walking them in order.
constexpr std::ptrdiff_t kWalkedKeys = 8;
}  // namespace

Curve::Curve(std::vector<Keyframe> keys_) : keys(std::move(keys_)) {
  SortKeys();
}

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
  // Equal times would divide by zero in the slope, so a single key is returned.
  if (t0 == t1) return Curve({Keyframe(t0, v0)});
  float slope = (v1 - v0) / (t1 - t0);
  return Curve({Keyframe(t0, v0, 0, slope), Keyframe(t1, v1, slope, 0)});
}

Curve Curve::Constant(float t0, float t1, float value) {
  if (t0 == t1) return Curve({Keyframe(t0, value, 0, 0)});
  return Curve({Keyframe(t0, value, 0, 0), Keyframe(t1, value, 0, 0)});
}

// From (0, 0) to (1, 1), the value at 0.25 is 0.15625, below the straight line.
Curve Curve::EaseInOut(float t0, float v0, float t1, float v1) {
  if (t0 == t1) return Curve({Keyframe(t0, v0, 0, 0)});
  return Curve({Keyframe(t0, v0, 0, 0), Keyframe(t1, v1, 0, 0)});
}

// A NaN time gives the first key's value.
float Curve::Evaluate(float t) const {
  if (keys.empty()) return 0;
  const Keyframe& first = keys.front();
  const Keyframe& last = keys.back();
  if (keys.size() == 1 || std::isnan(t)) return first.value;

  float span = last.time - first.time;
  if (t < first.time || t > last.time) {
    WrapMode mode = t < first.time ? preWrap : postWrap;
    // A zero span or an infinite time cannot be wrapped, so the nearer end's value is used in any
    // mode.
    if (mode == WrapMode::Clamp || !(span > 0) || !std::isfinite(t)) {
      return t < first.time ? first.value : last.value;
    }
    // With keys from 0 to 2, t = 2.5 becomes 0.5 when looping and 1.5 when ping-ponging.
    float local = t - first.time;
    t = first.time +
        (mode == WrapMode::Loop ? Mathf::Repeat(local, span) : Mathf::PingPong(local, span));
  }

  // The segment ends at the first key after t, kept within the first and the last segment, so
  // only the inner keys need a look. Few of them are walked in order, many searched by halves.
  const Keyframe* inner = keys.data() + 1;
  // Leaves out the last key, so next stops there at the latest, and next[-1] always exists.
  const Keyframe* innerEnd = keys.data() + keys.size() - 1;
  const Keyframe* next = inner;
  if (innerEnd - inner <= kWalkedKeys) {
    while (next != innerEnd && !(t < next->time)) ++next;
  } else {
    next = std::upper_bound(inner, innerEnd, t,
                            [](float at, const Keyframe& k) { return at < k.time; });
  }
  const Keyframe& k0 = next[-1];
  const Keyframe& k1 = next[0];
  // These two returns also cover keys sharing one time, so dt below is above zero.
  if (t >= k1.time) return k1.value;
  if (t <= k0.time) return k0.value;

  float dt = k1.time - k0.time;
  float slope = (k1.value - k0.value) / dt;
  float m0 = k0.hasTangents ? k0.outTangent : slope;
  float m1 = k1.hasTangents ? k1.inTangent : slope;
  // An infinite tangent times a zero weight would give NaN.
  if (!std::isfinite(m0) || !std::isfinite(m1)) return k0.value;

  float s = (t - k0.time) / dt;
  float s2 = s * s, s3 = s2 * s;
  float h00 = 2 * s3 - 3 * s2 + 1;
  float h10 = s3 - 2 * s2 + s;
  float h01 = -2 * s3 + 3 * s2;
  float h11 = s3 - s2;
  // Tangents are slopes per unit of time while s runs from 0 to 1, hence the factor dt.
  return h00 * k0.value + h10 * dt * m0 + h01 * k1.value + h11 * dt * m1;
}

int Curve::AddKey(float time, float value) {
  return AddKey(Keyframe(time, value));
}

int Curve::AddKey(const Keyframe& key) {
  // Finds the first key not earlier than the new one, which is both the insertion point and the
  // only place to check for an equal time.
  auto it = std::lower_bound(keys.begin(), keys.end(), key, EarlierKey);
  if (it != keys.end() && it->time == key.time) return -1;
  it = keys.insert(it, key);
  return static_cast<int>(it - keys.begin());
}

bool Curve::RemoveKey(size_t index) {
  if (index >= keys.size()) return false;
  keys.erase(keys.begin() + static_cast<std::ptrdiff_t>(index));
  return true;
}

void Curve::SortKeys() {
  // Stable, so keys with equal times keep their given order; at that exact time Evaluate returns
  // the last of them.
  std::stable_sort(keys.begin(), keys.end(), EarlierKey);
}

}  // namespace engine
