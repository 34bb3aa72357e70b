#pragma once
// Seeded pseudo-random numbers. RandomSource is xoshiro128** (Blackman and Vigna) with its four
// state words filled by splitmix64 from the 32-bit seed, so a seed pins every draw on every
// platform. Random is the engine-wide source behind static calls.

#include <cstdint>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace engine {

class RandomSource {
 public:
  explicit RandomSource(uint32_t seed);

  void Seed(uint32_t seed);
  uint32_t NextUInt();
  // Uniform in [minInclusive, maxExclusive) by rejection sampling (no modulo bias). An empty
  // range (max <= min) gives min and draws nothing.
  int Range(int minInclusive, int maxExclusive);
  // Uniform in [min, max], both ends reachable.
  float Range(float min, float max);
  // Uniform in [0, n): Range(0, n), so 0 for n <= 1 (and no draw for n <= 0).
  int Next(int n);
  // Uniform in [minInclusive, maxExclusive): Range, so minInclusive for an empty range.
  int Next(int minInclusive, int maxExclusive);
  // 53 random bits (two draws, the first the high half) over 2^53: uniform in [0, 1), 1 never
  // reached.
  double NextDouble();
  // The map behind NextDouble(): the top 53 bits of `bits` over 2^53.
  static double ToUnitDouble(uint64_t bits);
  // 24 random bits over 2^24 - 1: uniform in [0, 1] with 0 and 1 both reachable.
  float value();
  // The map behind value(): the top 24 bits over 2^24 - 1.
  static float ToUnitFloat(uint32_t bits);
  // Uniform in the unit disc / ball (boundary included) and on the unit sphere.
  Vector2 insideUnitCircle();
  Vector3 insideUnitSphere();
  Vector3 onUnitSphere();
  // Uniformly distributed orientation.
  Quaternion rotation();

  friend bool operator==(const RandomSource&, const RandomSource&) = default;

 private:
  uint32_t s_[4];
};

class Random {
 public:
  static constexpr uint32_t kDefaultSeed = 0x5EED;

  static void InitState(uint32_t seed);
  static int Range(int minInclusive, int maxExclusive);
  static float Range(float min, float max);
  static float value();
  static Vector2 insideUnitCircle();
  static Vector3 insideUnitSphere();
  static Vector3 onUnitSphere();
  static Quaternion rotation();
  // The shared source; copy it to save the state and assign it back to restore.
  static RandomSource& source();
  // Back to kDefaultSeed.
  static void Reset();
};

}  // namespace engine
