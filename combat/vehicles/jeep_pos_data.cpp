/*
 * Turns a weighted polyline into normalised section times and blends node and wheel rotations from
 * them. SectionTimes supplies the values that CalculateEfectiveNodes stores on the nodes, so that
 * step must come before the rotation functions, which read the stored start times through
 * EntryFraction. Those functions share one pattern: clamp the index, find the next entry, get the
 * fraction, blend the two. The hierarchy walks collect the nodes, and WheelRoll adds a roll on top
 * of a wheel's local turn.
 */
#include "combat/vehicles/jeep_pos_data.h"

#include <cmath>
#include <cstring>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/registry/type_builder.h"

engine::Vector3 JeepPosData::pos() const {
  return transform()->position();
}

void JeepPosData::describe(engine::TypeBuilder<JeepPosData>& t) {
  using J = JeepPosData;
  t.field("ID", &J::ID)
      .field("dirJeep", &J::dirJeep)
      .field("offsetdirFrontWheels", &J::offsetdirFrontWheels)
      .field("offsetRotBody", &J::offsetRotBody)
      .field("ScaleSpeed", &J::ScaleSpeed)
      .field("WheelSpeedForward", &J::WheelSpeedForward)
      .field("WheelSpeedBackward", &J::WheelSpeedBackward)
      .field("tiempoSeccionNormalizada", &J::tiempoSeccionNormalizada)
      .field("length", &J::length)
      .field("HelicopterSpeed", &J::HelicopterSpeed)
      .field("HelicopterCanShoot", &J::HelicopterCanShoot);
}
ENGINE_TYPE(JeepPosData);

void JeepPathOnDraw::describe(engine::TypeBuilder<JeepPathOnDraw>& t) {
  t.field("TagToShowOnScene", &JeepPathOnDraw::TagToShowOnScene);
}
ENGINE_TYPE(JeepPathOnDraw);

namespace vehicles {

bool SectionTimes(const std::vector<engine::Vector3>& points, const std::vector<float>& weights,
                  std::vector<float>& lengths, std::vector<float>& startTimes) {
  lengths.clear();
  startTimes.clear();
  const size_t n = points.size();
  if (n < 2) return false;
  // Example: points at 0, 10 and 30 on a line with weights 1 and 0.5 give lengths 10 and 10, total
  // 20 and start times 0, 0.5 and 1.
  std::vector<float> lens(n - 1);
  double total = 0;
  for (size_t i = 0; i + 1 < n; ++i) {
    const float w = i < weights.size() ? weights[i] : 1.0f;
    lens[i] = w * engine::Vector3::Distance(points[i], points[i + 1]);
    total += lens[i];
  }
  // The negated test also catches a NaN total, which would pass a plain total <= 0 check.
  if (!(total > 0) || !std::isfinite(total)) return false;
  startTimes.resize(n);
  double before = 0;
  for (size_t i = 0; i < n; ++i) {
    startTimes[i] = static_cast<float>(before / total);
    if (i < n - 1) before += lens[i];
  }
  startTimes[n - 1] = 1;
  lengths = std::move(lens);
  return true;
}

float SectionFraction(float t, float from, float to) {
  if (t >= 1) return 1;
  if (t <= 0) return 0;
  // A section of no time (an entry and its copy) is passed as soon as it starts.
  if (to == from) return t >= from ? 1.0f : 0.0f;
  // The divisor cannot be zero here. Outside its section the share leaves 0..1: t 0.7 in a section
  // from 0.25 to 0.5 gives 1.8.
  return (t - from) / (to - from);
}

int SectionLookup(const std::vector<float>& startTimes, float t) {
  int result = 1;
  // No early exit, so among equal start times the last one wins. Three nodes at 0, 0.5 and 1 make
  // the effective times 0, 0, 0.5, 1, 1: t 0.2 gives index 1, t 0.6 gives 2 and t 1 gives 3.
  for (size_t i = 0; i + 1 < startTimes.size(); ++i)
    if (t >= startTimes[i]) result = static_cast<int>(i);
  return result;
}

int NextIndex(int i, int count, bool wrap) {
  if (count <= 0) return 0;
  if (i + 1 < count) return i + 1;
  return wrap ? 0 : count - 1;
}

namespace {
// m must be above zero: with m 0 this would return -1, so the callers leave early on an empty
// list.
int ClampIndex(int i, int m) {
  return i < 0 ? 0 : (i >= m ? m - 1 : i);
}

// Keeps only the node's forward direction, so a tilt of the node about that axis does not reach
// the wheels. The steering yaw turns about the world's up, not the node's.
engine::Quaternion SteeredLook(const JeepPosData* node, bool steer) {
  engine::Vector3 forward = node->transform()->forward();
  if (steer)
    forward =
        engine::Quaternion::AngleAxis(node->offsetdirFrontWheels, engine::Vector3::up()) * forward;
  return engine::Quaternion::LookRotation(forward);
}
}  // namespace

engine::Quaternion GetRotationInternal(const std::vector<JeepPosData*>& efective, float t, int i,
                                       bool wrap) {
  const int m = static_cast<int>(efective.size());
  if (m == 0) return engine::Quaternion::identity();
  i = ClampIndex(i, m);
  const int j = NextIndex(i, m, wrap);
  const float f = EntryFraction(efective, t, i, wrap);
  return engine::Quaternion::Slerp(efective[i]->transform()->rotation(),
                                   efective[j]->transform()->rotation(), f);
}

engine::Quaternion GetRotationWheels(const std::vector<JeepPosData*>& efective, float t,
                                     bool isRuedaDelantera, int i, float& counterRotation,
                                     float counterRotationStep, bool wrap) {
  const int m = static_cast<int>(efective.size());
  engine::Quaternion result = engine::Quaternion::identity();
  if (m > 0) {
    i = ClampIndex(i, m);
    const int j = NextIndex(i, m, wrap);
    const float f = EntryFraction(efective, t, i, wrap);
    const JeepPosData* a = efective[i];
    const JeepPosData* b = efective[j];
    if (isRuedaDelantera) {
      // The roll is multiplied on the right so that it turns about the wheel's own X axis after
      // the steer. Its factor comes from entry i alone and is not blended: factor 2 with a counter
      // of 90 rolls 180 degrees.
      result = engine::Quaternion::Slerp(SteeredLook(a, true), SteeredLook(b, true), f) *
               engine::Quaternion::AngleAxis(a->WheelSpeedForward * counterRotation,
                                             engine::Vector3::right());
    } else {
      result = engine::Quaternion::Lerp(SteeredLook(a, false), SteeredLook(b, false), f) *
               engine::Quaternion::AngleAxis(a->WheelSpeedBackward * counterRotation,
                                             engine::Vector3::right());
    }
  }
  // Runs for an empty list too. A counter shared between wheels moves on once per wheel, not once
  // per frame.
  counterRotation += counterRotationStep;
  return result;
}

float GetRotationBody(const std::vector<JeepPosData*>& efective, float t, int i, bool wrap) {
  const int m = static_cast<int>(efective.size());
  if (m == 0) return 0;
  i = ClampIndex(i, m);
  const int j = NextIndex(i, m, wrap);
  const float f = EntryFraction(efective, t, i, wrap);
  // A plain number blend with no wrap at 360: from 350 to 10 it passes through 180. With 10 and 30
  // at f 0.25 it gives 15.
  return (1 - f) * efective[i]->offsetRotBody + f * efective[j]->offsetRotBody;
}

std::vector<JeepPosData*> DirectChildNodes(const engine::Transform* group) {
  std::vector<JeepPosData*> out;
  if (!group) return out;
  for (engine::Transform* child : group->children())
    if (JeepPosData* n = child->gameObject()->GetComponent<JeepPosData>()) out.push_back(n);
  return out;
}

namespace {
void CollectNodes(const engine::Transform* t, std::vector<JeepPosData*>& out) {
  if (JeepPosData* n = t->gameObject()->GetComponent<JeepPosData>()) out.push_back(n);
  for (engine::Transform* child : t->children()) CollectNodes(child, out);
}
}  // namespace

std::vector<JeepPosData*> HierarchyNodes(const engine::Transform* path) {
  std::vector<JeepPosData*> out;
  if (path) CollectNodes(path, out);
  return out;
}

void WheelRoll::Roll(engine::Transform& wheel, const engine::Vector3& step) {
  RollFrom(wheel, wheel.localRotation(), step);
}

void WheelRoll::SteerAndRoll(engine::Transform& wheel, const engine::Quaternion& steer,
                             const engine::Vector3& step) {
  RollFrom(wheel, wheel.LocalRotationFor(steer), step);
}

void WheelRoll::RollFrom(engine::Transform& wheel, const engine::Quaternion& from,
                         const engine::Vector3& step) {
  // One result is kept, so a different start turn or step replaces it. Comparing bytes means 0 and
  // -0 count as different, which costs only a recalculation.
  if (!kept_ || std::memcmp(&from, &from_, sizeof from) != 0 ||
      std::memcmp(&step, &step_, sizeof step) != 0) {
    kept_ = true;
    from_ = from;
    step_ = step;
    // The step is added angle by angle and the turn rebuilt, which is not the same as multiplying
    // by a step rotation.
    to_ = engine::Quaternion::Euler(from.eulerAngles() + step);
  }
  wheel.setLocalRotation(to_);
}

}  // namespace vehicles
