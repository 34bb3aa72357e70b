#include "engine/math/mathf.h"
#include "engine/math/perlin_lanes.h"

#include <cfloat>
#include <climits>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {
namespace Mathf {

namespace {

// Converts an already integral float to int, saturating; NaN gives 0.
int SaturateToInt(float v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483648.0f) return INT_MAX;
  if (v < -2147483648.0f) return INT_MIN;
  return static_cast<int>(v);
}

// Ken Perlin's reference permutation of 0..255, repeated to save the wrap.
constexpr uint8_t kPerm[256] = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103,
    30,  69,  142, 8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,
    197, 62,  94,  252, 219, 203, 117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174,
    20,  125, 136, 171, 168, 68,  175, 74,  165, 71,  134, 139, 48,  27,  166, 77,  146, 158, 231,
    83,  111, 229, 122, 60,  211, 133, 230, 220, 105, 92,  41,  55,  46,  245, 40,  244, 102, 143,
    54,  65,  25,  63,  161, 1,   216, 80,  73,  209, 76,  132, 187, 208, 89,  18,  169, 200, 196,
    135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250, 124,
    123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,
    182, 189, 28,  42,  223, 183, 170, 213, 119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101,
    155, 167, 43,  172, 9,   129, 22,  39,  253, 19,  98,  108, 110, 79,  113, 224, 232, 178, 185,
    112, 104, 218, 246, 97,  228, 251, 34,  242, 193, 238, 210, 144, 12,  191, 179, 162, 241, 81,
    51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,  181, 199, 106, 157, 184, 84,  204, 176,
    115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,  222, 114, 67,  29,  24,  72,  243,
    141, 128, 195, 78,  66,  215, 61,  156, 180};

int Perm(int i) {
  return kPerm[i & 255];
}

float Fade(float t) {
  return t * t * t * (t * (t * 6 - 15) + 10);
}

// The eight gradient directions: (1, 1), (-1, 1), (1, -1), (-1, -1), (1, 0), (-1, 0), (0, 1),
// (0, -1).
constexpr float kGradX[8] = {1, -1, 1, -1, 1, -1, 0, 0};
constexpr float kGradY[8] = {1, 1, -1, -1, 0, 0, 1, -1};

// The gradient directions of the hashes Perm(i) and Perm(i + 1), each with both parts: a cell's
// corners at y and at y + 1 share the lookup that leads to them, and with it this one.
struct CornerGrads {
  float x0, y0, x1, y1;
};

constexpr auto kCornerGrads = [] {
  struct alignas(16) Table {
    CornerGrads at[256];
  } t{};
  for (int i = 0; i < 256; ++i) {
    const int h0 = kPerm[i] & 7, h1 = kPerm[(i + 1) & 255] & 7;
    t.at[i] = {kGradX[h0], kGradY[h0], kGradX[h1], kGradY[h1]};
  }
  return t;
}();

const CornerGrads& CornerPair(int i) {
  return kCornerGrads.at[i & 255];
}

// Lattice cell (mod 256) and the offset inside it, for a finite v. Below 2^23 a float may have a
// fraction and the floor comes from the truncated whole number; from there on every float is
// whole, and from 2^31 on a multiple of 256.
void Cell(float v, int& cell, float& frac) {
  if (std::fabs(v) < 8388608.0f) {
    int i = static_cast<int>(v);
    float f = static_cast<float>(i);
    if (f > v) {
      --i;
      f -= 1;
    }
    frac = v - f;
    cell = i & 255;
    return;
  }
  frac = 0;
  cell = std::fabs(v) < 2147483648.0f ? static_cast<int>(v) & 255 : 0;
}

}  // namespace

float LerpAngle(float a, float b, float t) {
  float delta = Repeat(b - a, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  return a + delta * Clamp01(t);
}

float InverseLerp(float a, float b, float value) {
  if (a == b) return 0;
  return Clamp01((value - a) / (b - a));
}

float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
  float delta = DeltaAngle(current, target);
  if (-maxDelta < delta && delta < maxDelta) return target;
  return MoveTowards(current, current + delta, maxDelta);
}

float SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1.0f - t);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
  smoothTime = Max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float goal = target;
  float maxChange = maxSpeed * smoothTime;
  float change = Clamp(current - target, -maxChange, maxChange);
  target = current - change;
  float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  float out = target + (change + temp) * decay;
  if ((goal - current > 0) == (out > goal)) {
    out = goal;
    velocity = 0;
  }
  return out;
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                      float maxSpeed, float deltaTime) {
  target = current + DeltaAngle(current, target);
  return SmoothDamp(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}

float Repeat(float t, float length) {
  return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  return length - std::fabs(t - length);
}

float DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

bool Approximately(float a, float b) {
  return std::fabs(b - a) < Max(1e-6f * Max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

bool FiniteAsFloat(double v) {
  return std::isfinite(v) && std::fabs(v) <= static_cast<double>(FLT_MAX);
}

float Round(float v) {
  if (!std::isfinite(v)) return v;
  float f = std::floor(v);
  float diff = v - f;
  if (diff > 0.5f) return f + 1.0f;
  if (diff < 0.5f) return f;
  return std::fmod(f, 2.0f) == 0 ? f : f + 1.0f;
}

int RoundToInt(float v) {
  return SaturateToInt(Round(v));
}
int FloorToInt(float v) {
  return SaturateToInt(std::floor(v));
}
int CeilToInt(float v) {
  return SaturateToInt(std::ceil(v));
}

float Sqrt(float v) {
  return std::sqrt(v);
}
float Pow(float v, float p) {
  return std::pow(v, p);
}
float Exp(float v) {
  return std::exp(v);
}
float Log(float v) {
  return std::log(v);
}
float Log(float v, float base) {
  return std::log(v) / std::log(base);
}
float Log10(float v) {
  return std::log10(v);
}
float Floor(float v) {
  return std::floor(v);
}
float Ceil(float v) {
  return std::ceil(v);
}
float Sin(float radians) {
  return std::sin(radians);
}
float Cos(float radians) {
  return std::cos(radians);
}
float Tan(float radians) {
  return std::tan(radians);
}
float Asin(float v) {
  return std::asin(v);
}
float Acos(float v) {
  return std::acos(v);
}
float Atan(float v) {
  return std::atan(v);
}
float Atan2(float y, float x) {
  return std::atan2(y, x);
}

bool IsPowerOfTwo(int v) {
  return v > 0 && (v & (v - 1)) == 0;
}

int NextPowerOfTwo(int v) {
  if (v <= 1) return 1;
  if (v > (1 << 30)) return 1 << 30;
  unsigned u = static_cast<unsigned>(v - 1);
  u |= u >> 1;
  u |= u >> 2;
  u |= u >> 4;
  u |= u >> 8;
  u |= u >> 16;
  return static_cast<int>(u + 1);
}

float PerlinNoise(float x, float y) {
  if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
  int xi = 0, yi = 0;
  float xf = 0, yf = 0;
  Cell(x, xi, xf);
  Cell(y, yi, yf);
  float u = Fade(xf);
  float v = Fade(yf);
  // Dot of each corner's offset with its gradient direction.
  const CornerGrads& a = CornerPair(Perm(xi) + yi);
  const CornerGrads& b = CornerPair(Perm(xi + 1) + yi);
  float x1 = LerpUnclamped(a.x0 * xf + a.y0 * yf, b.x0 * (xf - 1) + b.y0 * yf, u);
  float x2 = LerpUnclamped(a.x1 * xf + a.y1 * (yf - 1), b.x1 * (xf - 1) + b.y1 * (yf - 1), u);
  float n = LerpUnclamped(x1, x2, v);  // within about -1..1
  return Clamp01(0.5f + 0.5f * n);
}

#if defined(__SSE2__)
namespace {
// Cell for four values at once, the same operations lane by lane: the truncation, one down where
// it went up, the offset from it; the offset 0 from 2^23 on, the cell 0 from 2^31 on (where the
// truncation gives INT_MIN, whatever it did to it).
void CellLanes(__m128 v, __m128i& cell, __m128& frac) {
  const __m128 size = _mm_andnot_ps(_mm_set1_ps(-0.0f), v);
  __m128i i = _mm_cvttps_epi32(v);
  __m128 f = _mm_cvtepi32_ps(i);
  const __m128 up = _mm_cmpgt_ps(f, v);
  i = _mm_add_epi32(i, _mm_castps_si128(up));
  f = _mm_sub_ps(f, _mm_and_ps(up, _mm_set1_ps(1.0f)));
  frac = _mm_and_ps(_mm_cmplt_ps(size, _mm_set1_ps(8388608.0f)), _mm_sub_ps(v, f));
  const __m128i whole = _mm_castps_si128(_mm_cmplt_ps(size, _mm_set1_ps(2147483648.0f)));
  cell = _mm_and_si128(_mm_and_si128(i, _mm_set1_epi32(255)), whole);
}

__m128 FadeLanes(__m128 t) {
  const __m128 inner = _mm_add_ps(
      _mm_mul_ps(t, _mm_sub_ps(_mm_mul_ps(t, _mm_set1_ps(6)), _mm_set1_ps(15))), _mm_set1_ps(10));
  return _mm_mul_ps(_mm_mul_ps(_mm_mul_ps(t, t), t), inner);
}

__m128 LerpLanes(__m128 a, __m128 b, __m128 t) {
  return _mm_add_ps(a, _mm_mul_ps(_mm_sub_ps(b, a), t));
}

// The gradient directions of four cells' corners at y and y + 1 (CornerPair of each index), one
// cell a lane: the x and y parts at y, then at y + 1.
void CornerLanes(const int index[4], __m128& x0, __m128& y0, __m128& x1, __m128& y1) {
  __m128 r0 = _mm_load_ps(&CornerPair(index[0]).x0), r1 = _mm_load_ps(&CornerPair(index[1]).x0),
         r2 = _mm_load_ps(&CornerPair(index[2]).x0), r3 = _mm_load_ps(&CornerPair(index[3]).x0);
  _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
  x0 = r0;
  y0 = r1;
  x1 = r2;
  y1 = r3;
}

// Grad's products and sum, four corners at once.
__m128 GradLanes(__m128 gx, __m128 gy, __m128 x, __m128 y) {
  return _mm_add_ps(_mm_mul_ps(gx, x), _mm_mul_ps(gy, y));
}
}  // namespace
#endif

void PerlinNoise4(const float x[4], const float y[4], float out[4]) {
#if defined(__SSE2__)
  const __m128 vx = _mm_loadu_ps(x), vy = _mm_loadu_ps(y);
  __m128i xi, yi;
  __m128 xf, yf;
  CellLanes(vx, xi, xf);
  CellLanes(vy, yi, yf);
  const __m128 u = FadeLanes(xf), v = FadeLanes(yf);
  alignas(16) int xs[4], ys[4];
  _mm_store_si128(reinterpret_cast<__m128i*>(xs), xi);
  _mm_store_si128(reinterpret_cast<__m128i*>(ys), yi);
  int ia[4], ib[4];
  for (int k = 0; k < 4; ++k) {
    ia[k] = Perm(xs[k]) + ys[k];
    ib[k] = Perm(xs[k] + 1) + ys[k];
  }
  __m128 aax, aay, abx, aby, bax, bay, bbx, bby;
  CornerLanes(ia, aax, aay, abx, aby);
  CornerLanes(ib, bax, bay, bbx, bby);
  const __m128 one = _mm_set1_ps(1.0f);
  const __m128 xf1 = _mm_sub_ps(xf, one), yf1 = _mm_sub_ps(yf, one);
  const __m128 x1 = LerpLanes(GradLanes(aax, aay, xf, yf), GradLanes(bax, bay, xf1, yf), u);
  const __m128 x2 = LerpLanes(GradLanes(abx, aby, xf, yf1), GradLanes(bbx, bby, xf1, yf1), u);
  const __m128 half = _mm_set1_ps(0.5f);
  const __m128 n = _mm_add_ps(half, _mm_mul_ps(half, LerpLanes(x1, x2, v)));
  // Clamp01's tests in its order: below 0 gives 0, then above 1 gives 1.
  const __m128 r = _mm_min_ps(one, _mm_max_ps(_mm_setzero_ps(), n));
  // A coordinate that is not finite gives 0.5: the exponent's bits all set.
  const __m128i exponent = _mm_set1_epi32(0x7f800000);
  const __m128i ex = _mm_and_si128(_mm_castps_si128(vx), exponent);
  const __m128i ey = _mm_and_si128(_mm_castps_si128(vy), exponent);
  const __m128 off =
      _mm_castsi128_ps(_mm_or_si128(_mm_cmpeq_epi32(ex, exponent), _mm_cmpeq_epi32(ey, exponent)));
  _mm_storeu_ps(out, _mm_or_ps(_mm_andnot_ps(off, r), _mm_and_ps(off, half)));
#else
  for (int k = 0; k < 4; ++k) out[k] = PerlinNoise(x[k], y[k]);
#endif
}

}  // namespace Mathf
}  // namespace engine
