#pragma once
// Scalar helpers. Angles are degrees unless a name says otherwise.

#include <cstdint>
#include <string_view>

namespace engine {
namespace Mathf {

inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
// Smallest positive normal float.
inline constexpr float Epsilon = 1.17549435e-38f;
inline constexpr float Infinity = __builtin_huge_valf();
inline constexpr float NegativeInfinity = -__builtin_huge_valf();

constexpr float Min(float a, float b) {
  return a < b ? a : b;
}
constexpr float Max(float a, float b) {
  return a > b ? a : b;
}
constexpr int Min(int a, int b) {
  return a < b ? a : b;
}
constexpr int Max(int a, int b) {
  return a > b ? a : b;
}
constexpr float Abs(float v) {
  return v < 0 ? -v : (v == 0 ? 0.0f : v);
}
constexpr int Abs(int v) {
  return v < 0 ? -v : v;
}
constexpr float Clamp(float v, float lo, float hi) {
  return v < lo ? lo : (v > hi ? hi : v);
}
constexpr int Clamp(int v, int lo, int hi) {
  return v < lo ? lo : (v > hi ? hi : v);
}
constexpr float Clamp01(float v) {
  return Clamp(v, 0.0f, 1.0f);
}
// 1 for zero and positive values, -1 for negative ones.
constexpr float Sign(float v) {
  return v >= 0 ? 1.0f : -1.0f;
}

constexpr float LerpUnclamped(float a, float b, float t) {
  return a + (b - a) * t;
}
constexpr float Lerp(float a, float b, float t) {
  return a + (b - a) * Clamp01(t);
}
// Lerp the short way round the circle; t clamped.
float LerpAngle(float a, float b, float t);
// Where value lies between a and b, clamped to 0..1; 0 when a == b.
float InverseLerp(float a, float b, float value);
// Steps current towards target by at most maxDelta (a negative maxDelta moves away).
float MoveTowards(float current, float target, float maxDelta);
// Like MoveTowards, the short way round, landing exactly on target.
float MoveTowardsAngle(float current, float target, float maxDelta);
// Hermite ease between from and to; t clamped.
float SmoothStep(float from, float to, float t);
// Critically damped spring towards target; velocity is carried between calls. maxSpeed may be
// Infinity.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime);
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                      float maxSpeed, float deltaTime);
// t wrapped into [0, length).
float Repeat(float t, float length);
// t bouncing between 0 and length.
float PingPong(float t, float length);
// Shortest signed difference target - current, in (-180, 180].
float DeltaAngle(float current, float target);
// |a - b| < max(1e-6 * max(|a|, |b|), Epsilon * 8).
bool Approximately(float a, float b);
// A number read as a double that a float holds as a finite value: 1e300 is a finite double but
// no float.
bool FiniteAsFloat(double v);

// Halves go to the even neighbour (0.5 -> 0, 1.5 -> 2, -2.5 -> -2).
float Round(float v);
// Round then convert; NaN gives 0 and values beyond int range saturate.
int RoundToInt(float v);
int FloorToInt(float v);
int CeilToInt(float v);

float Sqrt(float v);
float Pow(float v, float p);
float Exp(float v);
float Log(float v);
float Log(float v, float base);
float Log10(float v);
float Floor(float v);
float Ceil(float v);
float Sin(float radians);
float Cos(float radians);
float Tan(float radians);
float Asin(float v);
float Acos(float v);
float Atan(float v);
float Atan2(float y, float x);

bool IsPowerOfTwo(int v);
int NextPowerOfTwo(int v);

// 2-D gradient noise in 0..1, 0.5 on integer lattice points. Deterministic: a fixed permutation
// table, no seed. Repeats every 256 units.
float PerlinNoise(float x, float y);

// 32-bit FNV-1a of the bytes.
constexpr uint32_t Hash32(std::string_view text) {
  uint32_t h = 2166136261u;
  for (char c : text) {
    h ^= static_cast<uint8_t>(c);
    h *= 16777619u;
  }
  return h;
}

}  // namespace Mathf
}  // namespace engine
