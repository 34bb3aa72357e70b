/*
 * Turns one stream of 32-bit draws into integers, floats, points and rotations. NextUInt() alone
 * advances the four state words, which Seed() fills by running the seed through SplitMix64(). The
 * static Random calls forward to a single shared RandomSource, so an extra draw in one place
 * shifts the results of later calls everywhere else.
 */
#include "engine/math/random.h"

#include <cmath>

#include "engine/math/mathf.h"

namespace engine {

namespace {

uint64_t SplitMix64(uint64_t& state) {
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// k must stay within 1..31, since shifting a 32-bit value by 32 is undefined; the callers here
// pass 7 and 11.
constexpr uint32_t Rotl(uint32_t v, int k) {
  return (v << k) | (v >> (32 - k));
}

constexpr float kTwoPi = 2.0f * Mathf::PI;

}  // namespace

RandomSource::RandomSource(uint32_t seed) : s_{} {
  Seed(seed);
}

void RandomSource::Seed(uint32_t seed) {
  uint64_t sm = seed;
  uint64_t a = SplitMix64(sm);
  uint64_t b = SplitMix64(sm);
  s_[0] = static_cast<uint32_t>(a);
  s_[1] = static_cast<uint32_t>(a >> 32);
  s_[2] = static_cast<uint32_t>(b);
  s_[3] = static_cast<uint32_t>(b >> 32);
  if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;  // the all-zero state never leaves zero
}

uint32_t RandomSource::NextUInt() {
  // The result comes from the state before it steps, and t keeps the old s_[1] before the xors
  // change it. Reordering these lines would change the sequence of every seed.
  uint32_t result = Rotl(s_[1] * 5, 7) * 9;
  uint32_t t = s_[1] << 9;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 11);
  return result;
}

int RandomSource::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Subtracted in 64 bits, as INT_MIN to INT_MAX overflows an int; the widest span, 2^32 - 1,
  // still fits in 32 bits.
  uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  // Draws below 2^32 mod span would make the low results more likely; skip them.
  uint32_t threshold = (0u - span) % span;
  // For a span of 6 the threshold is 2^32 mod 6 = 4: draws 0 to 3 are skipped, so a call can use
  // more than one draw.
  uint32_t r;
  do {
    r = NextUInt();
  } while (r < threshold);
  return static_cast<int>(static_cast<int64_t>(minInclusive) + r % span);
}

float RandomSource::Range(float min, float max) {
  float v = value();
  // Written so both v == 0 and v == 1 land exactly on the ends.
  return min * (1.0f - v) + max * v;
}

int RandomSource::Next(int n) {
  return Range(0, n);
}

int RandomSource::Next(int minInclusive, int maxExclusive) {
  return Range(minInclusive, maxExclusive);
}

double RandomSource::ToUnitDouble(uint64_t bits) {
  return static_cast<double>(bits >> 11) * 0x1.0p-53;
}

double RandomSource::NextDouble() {
  // Two statements fix which draw is the high half; inside one expression the order of the calls
  // would be unspecified.
  const uint64_t high = NextUInt();
  const uint64_t low = NextUInt();
  return ToUnitDouble(high << 32 | low);
}

float RandomSource::ToUnitFloat(uint32_t bits) {
  return static_cast<float>(bits >> 8) / 16777215.0f;
}

float RandomSource::value() {
  return ToUnitFloat(NextUInt());
}

Vector2 RandomSource::insideUnitCircle() {
  // Area grows with the square of the radius, so the root spreads points evenly: a draw of 0.25
  // gives radius 0.5, which encloses a quarter of the disc.
  float r = std::sqrt(value());
  float a = value() * kTwoPi;
  return {r * std::cos(a), r * std::sin(a)};
}

Vector3 RandomSource::onUnitSphere() {
  // Bands of equal height on a sphere have equal area, so a uniform z gives uniform points.
  float z = Range(-1.0f, 1.0f);
  float a = value() * kTwoPi;
  float r = std::sqrt(Mathf::Max(0.0f, 1.0f - z * z));
  return {r * std::cos(a), r * std::sin(a), z};
}

Vector3 RandomSource::insideUnitSphere() {
  Vector3 dir = onUnitSphere();
  // Volume grows with the cube of the radius: a draw of 0.125 gives 0.5.
  return dir * std::cbrt(value());
}

Quaternion RandomSource::rotation() {
  // Uniform over orientations (Shoemake's method).
  float u1 = value(), u2 = value() * kTwoPi, u3 = value() * kTwoPi;
  float a = std::sqrt(1.0f - u1), b = std::sqrt(u1);
  return Quaternion(a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3))
      .normalized();
}

namespace {
RandomSource& SharedSource() {
  // Built on the first call, so static initialisers elsewhere also find it seeded.
  static RandomSource source(Random::kDefaultSeed);
  return source;
}
}  // namespace

void Random::InitState(uint32_t seed) {
  SharedSource().Seed(seed);
}
int Random::Range(int minInclusive, int maxExclusive) {
  return SharedSource().Range(minInclusive, maxExclusive);
}
float Random::Range(float min, float max) {
  return SharedSource().Range(min, max);
}
float Random::value() {
  return SharedSource().value();
}
Vector2 Random::insideUnitCircle() {
  return SharedSource().insideUnitCircle();
}
Vector3 Random::insideUnitSphere() {
  return SharedSource().insideUnitSphere();
}
Vector3 Random::onUnitSphere() {
  return SharedSource().onUnitSphere();
}
Quaternion Random::rotation() {
  return SharedSource().rotation();
}
RandomSource& Random::source() {
  return SharedSource();
}
void Random::Reset() {
  SharedSource().Seed(kDefaultSeed);
}

}  // namespace engine
