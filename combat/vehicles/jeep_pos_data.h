#pragma once
// The nodes of a vehicle path and the maths every vehicle ride shares on them. A path is a scene
// object whose descendants carrying a JeepPosData are its nodes; each node adds the weight of the
// section that starts there, how the wheels steer and spin there and, for a vehicle flying as a
// helicopter, its speed and whether its riders may shoot.
//
// The section maths works on any node record with the fields `ScaleSpeed`, `length`,
// `tiempoSeccionNormalizada` and a `pos()` (the camera and ride records use it too):
//   - section values: length i = ScaleSpeed i x distance(i, i + 1); start time i = the lengths
//     before node i over their sum (0 at the first node, 1 at the last);
//   - the effective list: the first node, every node, the last node again (n + 2 entries);
//   - the section lookup: the last effective index below the final entry whose section has
//     started at t, and 1 when none has;
//   - the section fraction: 1 at t >= 1, 0 at t <= 0, else the unclamped share of the section.

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace engine {
class Transform;
}

class JeepPosData : public engine::Behaviour {
 public:
  int ID = 0;  // node number for the level designer
  engine::Quaternion dirJeep = engine::Quaternion::identity();
  float offsetdirFrontWheels = 0;      // degrees of yaw the front wheels steer at this node
  float offsetRotBody = 0;             // degrees; editor drawing only
  float ScaleSpeed = 1;                // weight of the section that starts here
  float WheelSpeedForward = 1;         // spin factor of the front wheels in that section
  float WheelSpeedBackward = 1;        // spin factor of the rear wheels in that section
  float tiempoSeccionNormalizada = 0;  // computed: normalised start time of the section
  float length = 0;                    // computed: weighted length of the section
  float HelicopterSpeed = 1;           // speed factor of a flying vehicle from this node on
  bool HelicopterCanShoot = true;      // a flying vehicle's riders may shoot from this node on

  // The node object's world position.
  engine::Vector3 pos() const;

  static void describe(engine::TypeBuilder<JeepPosData>& t);
};

// Marks a vehicle path object for the level editor's drawing; nothing at run time.
class JeepPathOnDraw : public engine::Behaviour {
 public:
  std::string TagToShowOnScene;
  static void describe(engine::TypeBuilder<JeepPathOnDraw>& t);
};

namespace vehicles {

// Section lengths and start times of a polyline with a weight per section (weights[i] for the
// section from point i to i + 1; weights may be longer). Fills `lengths` (n - 1 entries) and
// `startTimes` (n entries). Returns false, leaving both empty, when there are fewer than two
// points or the weighted lengths do not add up to a positive, finite total.
bool SectionTimes(const std::vector<engine::Vector3>& points, const std::vector<float>& weights,
                  std::vector<float>& lengths, std::vector<float>& startTimes);

// The section fraction of t in the section from start time `from` to start time `to`; a
// section of no time gives 1 once t has reached its start and 0 before.
float SectionFraction(float t, float from, float to);

// The section lookup on a list of start times (the effective list's).
int SectionLookup(const std::vector<float>& startTimes, float t);

// Writes every node's `length` (all but the last) and `tiempoSeccionNormalizada`, and rebuilds
// `efective` as first + all + last. Returns false when the path cannot be ridden (fewer than two
// nodes, or no positive weighted length): then no node value is written and `efective` is empty.
template <class Node>
bool CalculateEfectiveNodes(const std::vector<Node*>& nodes, std::vector<Node*>& efective) {
  efective.clear();
  std::vector<engine::Vector3> points;
  std::vector<float> weights;
  points.reserve(nodes.size());
  weights.reserve(nodes.size());
  for (const Node* n : nodes) {
    points.push_back(n->pos());
    weights.push_back(n->ScaleSpeed);
  }
  std::vector<float> lengths, starts;
  if (!SectionTimes(points, weights, lengths, starts)) return false;
  for (size_t i = 0; i < nodes.size(); ++i) {
    if (i < lengths.size()) nodes[i]->length = lengths[i];
    nodes[i]->tiempoSeccionNormalizada = starts[i];
  }
  efective.reserve(nodes.size() + 2);
  efective.push_back(nodes.front());
  efective.insert(efective.end(), nodes.begin(), nodes.end());
  efective.push_back(nodes.back());
  return true;
}

// The section lookup on an effective list (`calculateIdFirst`).
template <class Node>
int CalculateIdFirst(const std::vector<Node*>& efective, float t) {
  int result = 1;
  for (size_t i = 0; i + 1 < efective.size(); ++i)
    if (t >= efective[i]->tiempoSeccionNormalizada) result = static_cast<int>(i);
  return result;
}

// The index after i on a list of `count` entries: wraps to 0 past the end when `wrap`, else
// stays on the last entry.
int NextIndex(int i, int count, bool wrap);

// The fraction of t in the section of effective entry i (next entry by NextIndex).
template <class Node>
float EntryFraction(const std::vector<Node*>& efective, float t, int i, bool wrap) {
  const int m = static_cast<int>(efective.size());
  if (m == 0) return 0;
  i = i < 0 ? 0 : (i >= m ? m - 1 : i);
  const int j = NextIndex(i, m, wrap);
  return SectionFraction(t, efective[i]->tiempoSeccionNormalizada,
                         efective[j]->tiempoSeccionNormalizada);
}

// Linear node position (`GetPositionInternal(t, i)`); zero on an empty list.
template <class Node>
engine::Vector3 GetPositionInternal(const std::vector<Node*>& efective, float t, int i,
                                    bool wrap = true) {
  const int m = static_cast<int>(efective.size());
  if (m == 0) return engine::Vector3::zero();
  i = i < 0 ? 0 : (i >= m ? m - 1 : i);
  const int j = NextIndex(i, m, wrap);
  const float f = EntryFraction(efective, t, i, wrap);
  return efective[i]->pos() * (1 - f) + efective[j]->pos() * f;
}

// Node rotation: spherical interpolation from entry i's object rotation to the next entry's.
engine::Quaternion GetRotationInternal(const std::vector<JeepPosData*>& efective, float t, int i,
                                       bool wrap = true);

// Wheel rotation. Front wheels: spherical interpolation between the nodes' forward directions
// turned about the vertical by their `offsetdirFrontWheels`, rolled by WheelSpeedForward of
// entry i x counterRotation degrees about X. Rear wheels: normalised linear interpolation of the
// nodes' forward directions, rolled by WheelSpeedBackward x counterRotation. Every call then
// advances `counterRotation` by `counterRotationStep`.
engine::Quaternion GetRotationWheels(const std::vector<JeepPosData*>& efective, float t,
                                     bool isRuedaDelantera, int i, float& counterRotation,
                                     float counterRotationStep, bool wrap = true);

// (1 - f) x offsetRotBody of entry i + f x that of the next entry.
float GetRotationBody(const std::vector<JeepPosData*>& efective, float t, int i, bool wrap = true);

// A front wheel's roll after its steer: `step` added to the wheel's local Euler angles. The two
// front wheels of a vehicle are rolled one after the other through one WheelRoll; the second,
// when it holds the very local turn the first held before its roll (to the bit) and rolls by the
// same step, is given the first's new turn without reading its angles and turning them again.
class WheelRoll {
 public:
  void Roll(engine::Transform& wheel, const engine::Vector3& step);
  // The same roll of a wheel steered first by the world turn `steer`: the local turn that
  // setRotation(steer) would leave it, rolled, is set at once (one change of the wheel instead
  // of two, the same bits).
  void SteerAndRoll(engine::Transform& wheel, const engine::Quaternion& steer,
                    const engine::Vector3& step);

 private:
  void RollFrom(engine::Transform& wheel, const engine::Quaternion& from,
                const engine::Vector3& step);
  bool kept_ = false;
  engine::Quaternion from_, to_;
  engine::Vector3 step_;
};

// The JeepPosData records among the direct children of `group`, in child order.
std::vector<JeepPosData*> DirectChildNodes(const engine::Transform* group);
// The JeepPosData records of `path` itself and its whole hierarchy, depth first in child order.
std::vector<JeepPosData*> HierarchyNodes(const engine::Transform* path);

}  // namespace vehicles
