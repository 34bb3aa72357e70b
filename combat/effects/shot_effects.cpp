/*
 * Runs four independent shot effects, each from its own engine callback. The trail and the wave
 * start a routine that waits on game time and then acts, while the muzzle flash acts on becoming
 * visible. The beam does the most work: it picks an end point, turns toward it, then fills the
 * line's points from cached wave phases plus the current time. That order matters, because the
 * points are built on the axes the turn leaves behind.
 */
#include "combat/effects/shot_effects.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "combat/effects/nadir_lookup_filter.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/math/perlin_lanes.h"
#include "engine/math/random.h"
#include "engine/registry/type_builder.h"
#include "engine/render/renderer.h"
#include "missions/runtime/mission.h"

using engine::Vector3;

namespace {
constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;
constexpr float kWiggleShare = 0.7f;  // of the way to the arc's height, each frame
}  // namespace

// --- DubstepProjectileTrail ---

void DubstepProjectileTrail::Start() {
  StartRoutine(Wiggle());
}

engine::Routine<> DubstepProjectileTrail::Wiggle() {
  co_await engine::WaitSeconds(Delay);
  engine::Transform* t = transform();
  float left = Length;
  // The time left drops after the move, so any positive Length moves the piece at least once and a
  // Length of 0 never does.
  while (left > 0) {
    const float elapsed = Length - left;
    // Speed counts whole cycles: with Speed 2 and Offset 0, 0.125 s is a quarter cycle and gives
    // the full height Arc.
    const float height = Arc * std::sin(elapsed * Speed * kTwoPi + Offset);
    const Vector3 at = t->localPosition();
    // X and Z are read again each frame, so movement along them by other code is kept. Against a
    // steady height the gap shrinks to 30 %, then 9 %; the smoothing goes by frames, not by
    // seconds.
    t->setLocalPosition(Vector3::Lerp(at, Vector3(at.x, height, at.z), kWiggleShare));
    left -= engine::Time::deltaTime();
    co_await engine::NextFrame();
  }
}

void DubstepProjectileTrail::describe(engine::TypeBuilder<DubstepProjectileTrail>& t) {
  using D = DubstepProjectileTrail;
  t.field("Arc", &D::Arc)
      .field("Delay", &D::Delay)
      .field("Length", &D::Length)
      .field("Speed", &D::Speed)
      .field("Offset", &D::Offset);
}
ENGINE_TYPE(DubstepProjectileTrail);

// --- DubstepWave ---

void DubstepWave::Start() {
  StartRoutine(Wave());
}

engine::Routine<> DubstepWave::Wave() {
  co_await engine::WaitSeconds(Delay);
  // Looked up after the wait, so the wave goes to the mission that is current when it starts.
  IMission* mission = IMission::Current();
  if (!mission) co_return;
  if (Nadir_LookupFilter* filter = mission->mymegafilter())
    filter->StartShockWave(transform()->position(), Radius, Time, Amplitude);
}

void DubstepWave::describe(engine::TypeBuilder<DubstepWave>& t) {
  t.field("Delay", &DubstepWave::Delay)
      .field("Amplitude", &DubstepWave::Amplitude)
      .field("Time", &DubstepWave::Time)
      .field("Radius", &DubstepWave::Radius);
}
ENGINE_TYPE(DubstepWave);

// --- MuzzleFlashAnimate ---

void MuzzleFlashAnimate::OnBecameVisible() {
  engine::Transform* t = transform();
  Vector3 angles = t->localEulerAngles();
  angles.z = engine::Random::Range(0.0f, 90.0f);
  t->setLocalEulerAngles(angles);
}

void MuzzleFlashAnimate::describe(engine::TypeBuilder<MuzzleFlashAnimate>&) {}
ENGINE_TYPE(MuzzleFlashAnimate);

// --- ElectricBeam ---

void ElectricBeam::Start() {
  // At least 2 points, the count the straight line in Draw needs.
  if (engine::LineRenderer* line = Line.get()) line->setPositionCount(std::max(Segments, 2));
  Draw(Reach());
}

void ElectricBeam::Update() {
  // With UpdatePosition off the end stays at the last point drawn to, including one passed to Draw
  // from outside, while the waves keep moving.
  Draw(UpdatePosition ? Reach() : _target);
}

Vector3 ElectricBeam::Reach() const {
  if (const engine::Transform* target = Target.get()) return target->position();
  return transform()->position() + transform()->forward() * Distance;
}

// The cached values leave out time and amplitude, so those can change each frame without a
// rebuild. With Segments 5 and Period 1, the inner points sit at u = 0.2, 0.4 and 0.6, and the
// first has phaseUp of about 1.26.
const std::vector<ElectricBeam::PointShape>& ElectricBeam::Shape() {
  if (shapeSegments_ == Segments && shapePeriod_ == Period && shapePeriodX_ == PeriodX &&
      shapeCurve_ == AmplitudeFactor)
    return shape_;
  shapeSegments_ = Segments;
  shapePeriod_ = Period;
  shapePeriodX_ = PeriodX;
  shapeCurve_ = AmplitudeFactor;
  shape_.clear();
  for (int i = 1; i <= Segments - 2; ++i) {
    const float u = static_cast<float>(i) / static_cast<float>(Segments);
    shape_.push_back({AmplitudeFactor.Evaluate(u), u * kTwoPi * Period, u * kTwoPi * PeriodX});
  }
  return shape_;
}

void ElectricBeam::Face(engine::Transform& t, const Vector3& target) {
  const Vector3 direction = target - t.position();
  const engine::Quaternion held = t.localRotation();
  // The comparison is bit for bit, so the turn is skipped only for identical input. A parent rules
  // the shortcut out: it could turn the beam in the world while the local rotation stays the same.
  if (faced_ && !t.parent() && std::memcmp(&direction, &facedDirection_, sizeof direction) == 0 &&
      std::memcmp(&held, &facedRotation_, sizeof held) == 0)
    return;
  t.LookAt(target, Vector3::up());
  faced_ = true;
  facedDirection_ = direction;
  // Read back after LookAt, so a later turn by other code shows up as a difference and forces a
  // new LookAt.
  facedRotation_ = t.localRotation();
}

void ElectricBeam::Draw(const Vector3& target) {
  _target = target;
  engine::Transform* t = transform();
  Face(*t, target);
  engine::LineRenderer* line = Line.get();
  if (!line) return;
  const bool world = line->useWorldSpace;
  const Vector3 origin = t->position();
  // Converted after Face, since the local end point depends on the new rotation.
  const Vector3 end = world ? target : t->InverseTransformPoint(target);
  if (Segments < 2) {
    // Too few points for waves: a straight line from start to target.
    line->setPositionCount(2);
    line->SetPosition(0, world ? origin : Vector3(0, 0, 0));
    line->SetPosition(1, end);
    return;
  }
  if (line->positionCount() != Segments) line->setPositionCount(Segments);
  const std::vector<PointShape>& shape = Shape();
  // Divided by Segments, not by the number of gaps: over a length of 10 with 5 segments the inner
  // points lie at 2, 4 and 6, and the last gap runs from 6 to 10.
  const float step = Vector3::Distance(origin, target) / static_cast<float>(Segments);
  const float now = static_cast<float>(engine::Time::time()) * speed;
  const Vector3 forward = world ? t->forward() : Vector3::forward();
  const Vector3 up = world ? t->up() : Vector3::up();
  const Vector3 right = world ? t->right() : Vector3::right();
  // Taken after the point count is set, because resizing could move the storage.
  Vector3* points = line->positions.data();
  points[0] = world ? origin : Vector3(0, 0, 0);
  // Each inner point i is
  //   p = forward * (step * i) + up * (sin(phaseUp + now) * Amplitude * k)
  //       + right * (cos(phaseSide + now) * AmplitudeX * k)   (+ origin in world space),
  //   p + up * ((PerlinNoise(p.y + now, p.z) - 0.5) * Noise * (world ? 1 : k)),
  // worked out four points at a time: the same products and sums, in the same order, for each.
  const int inner = Segments - 2;
  const float noiseScale = Noise;
  // With Segments 8 there are 6 inner points: one block of 4 from index 1, then a block of 2 from
  // index 5.
  for (int first = 1; first <= inner; first += 4) {
    const int count = std::min(4, inner - first + 1);
    // The zeros give unused lanes of a short last block defined values, as all four go through the
    // arithmetic and the noise.
    float a[4] = {}, b[4] = {}, c[4] = {}, m[4] = {}, px[4], py[4], pz[4], nx[4], ny[4], n[4];
    for (int j = 0; j < count; ++j) {
      const int i = first + j;
      const PointShape& at = shape[static_cast<size_t>(i - 1)];
      const float k = at.factor;
      a[j] = step * static_cast<float>(i);
      b[j] = std::sin(at.phaseUp + now) * Amplitude * k;
      c[j] = std::cos(at.phaseSide + now) * AmplitudeX * k;
      // In world space the noise keeps its full size along the beam; in local space it shrinks
      // with the waves.
      m[j] = world ? 1.0f : k;
    }
#if defined(__SSE2__)
    const __m128 va = _mm_loadu_ps(a), vb = _mm_loadu_ps(b), vc = _mm_loadu_ps(c);
    // One coordinate of four points. The additions keep the order of the plain loop below, since
    // float sums can change when regrouped.
    const auto along = [&](float f, float u, float r, float o) {
      __m128 v =
          _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_set1_ps(f), va), _mm_mul_ps(_mm_set1_ps(u), vb)),
                     _mm_mul_ps(_mm_set1_ps(r), vc));
      return world ? _mm_add_ps(v, _mm_set1_ps(o)) : v;
    };
    const __m128 vx = along(forward.x, up.x, right.x, origin.x);
    const __m128 vy = along(forward.y, up.y, right.y, origin.y);
    const __m128 vz = along(forward.z, up.z, right.z, origin.z);
    // Time shifts only the first noise coordinate, so the jitter drifts through the noise field.
    _mm_storeu_ps(nx, _mm_add_ps(vy, _mm_set1_ps(now)));
    _mm_storeu_ps(ny, vz);
    engine::Mathf::PerlinNoise4(nx, ny, n);
    // Centred on 0.5 to push both ways: noise 0.75 with Noise 2 and m = 1 moves the point 0.5
    // along `up`.
    const __m128 w = _mm_mul_ps(
        _mm_mul_ps(_mm_sub_ps(_mm_loadu_ps(n), _mm_set1_ps(0.5f)), _mm_set1_ps(noiseScale)),
        _mm_loadu_ps(m));
    _mm_storeu_ps(px, _mm_add_ps(vx, _mm_mul_ps(_mm_set1_ps(up.x), w)));
    _mm_storeu_ps(py, _mm_add_ps(vy, _mm_mul_ps(_mm_set1_ps(up.y), w)));
    _mm_storeu_ps(pz, _mm_add_ps(vz, _mm_mul_ps(_mm_set1_ps(up.z), w)));
    // Only `count` points are stored; with Segments 8, the fourth lane of the second block would
    // land on index 8, past the end.
    for (int j = 0; j < count; ++j) points[first + j] = Vector3(px[j], py[j], pz[j]);
#else
    for (int j = 0; j < 4; ++j) {
      px[j] = forward.x * a[j] + up.x * b[j] + right.x * c[j];
      py[j] = forward.y * a[j] + up.y * b[j] + right.y * c[j];
      pz[j] = forward.z * a[j] + up.z * b[j] + right.z * c[j];
      if (world) {
        px[j] = px[j] + origin.x;
        py[j] = py[j] + origin.y;
        pz[j] = pz[j] + origin.z;
      }
      nx[j] = py[j] + now;
      ny[j] = pz[j];
    }
    engine::Mathf::PerlinNoise4(nx, ny, n);
    for (int j = 0; j < count; ++j) {
      const float w = (n[j] - 0.5f) * noiseScale * m[j];
      points[first + j] = Vector3(px[j] + up.x * w, py[j] + up.y * w, pz[j] + up.z * w);
    }
#endif
  }
  // Set without waves or noise, so the beam ends exactly on its target.
  points[Segments - 1] = end;
}

void ElectricBeam::describe(engine::TypeBuilder<ElectricBeam>& t) {
  using E = ElectricBeam;
  t.field("Segments", &E::Segments)
      .field("Line", &E::Line)
      .field("Target", &E::Target)
      .field("Distance", &E::Distance)
      .field("UpdatePosition", &E::UpdatePosition)
      .field("Amplitude", &E::Amplitude)
      .field("Period", &E::Period)
      .field("AmplitudeX", &E::AmplitudeX)
      .field("PeriodX", &E::PeriodX)
      .field("AmplitudeFactor", &E::AmplitudeFactor)
      .field("Noise", &E::Noise)
      .field("speed", &E::speed);
}
ENGINE_TYPE(ElectricBeam);
