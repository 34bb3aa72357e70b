#pragma once
// AnimatorController: the state machine an Animator runs, read from "<path>.anim.json" with
// format "animator/1". Parameters, layers, states (length, speed, loop, events, curves, state
// behaviours) and transitions (conditions, exit time, duration). Shared by every animator that
// uses it; each animator keeps its own run-time state.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/curve.h"
#include "engine/registry/type_info.h"
#include "engine/resources/asset.h"

namespace engine {

enum class AnimatorControllerParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };

struct AnimatorControllerParameter {
  std::string name;
  uint32_t nameHash = 0;
  AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;
};

// An event at a normalised time of a state: calls `function` by name on the animated object.
struct AnimatorEventDef {
  float time = 0;
  std::string function;
  MethodArg arg;
};

// A state behaviour of the controller: its registered type and a prototype holding the
// authored fields; every animator gets its own copy.
struct StateBehaviourDef {
  const TypeInfo* type = nullptr;
  std::shared_ptr<void> prototype;
};

struct AnimatorStateDef {
  std::string name;
  std::string tag;
  uint32_t nameHash = 0;      // StringToHash(name)
  uint32_t fullPathHash = 0;  // StringToHash("Layer.State")
  uint32_t tagHash = 0;
  float length = 1;           // seconds at speed 1
  float speed = 1;
  int speedParameter = -1;    // index of a float parameter multiplying the speed, or -1
  bool loop = false;
  std::vector<AnimatorEventDef> events;          // by time
  std::vector<StateBehaviourDef> behaviours;
  std::vector<std::pair<int, Curve>> curves;     // float parameter index, curve over 0..1
  // Set when the document is read (false in a controller put together by hand, whose states all
  // take the whole step): `plain`, the state has no events, curves or behaviours, so while it
  // plays with no transition running a step moves its time and checks its transitions only;
  // `timeOnly`, plain with no outgoing transitions and none from any state in its layer, so the
  // step only moves its time.
  bool plain = false;
  bool timeOnly = false;
};

enum class AnimatorConditionMode { Trigger, If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorConditionDef {
  int parameter = 0;
  AnimatorConditionMode mode = AnimatorConditionMode::Trigger;
  float threshold = 0;
};

struct AnimatorTransitionDef {
  int from = -1;  // state index, -1 for any state
  int to = 0;
  std::vector<AnimatorConditionDef> conditions;
  bool hasExitTime = false;
  float exitTime = 0;
  float duration = 0;  // seconds
  float offset = 0;    // normalised start time of the target
  bool interruptible = false;
  bool canTransitionToSelf = false;  // any-state transitions only
};

struct AnimatorLayerDef {
  std::string name;
  float weight = 1;
  int defaultState = 0;
  bool ikPass = false;
  std::vector<AnimatorStateDef> states;
  std::vector<AnimatorTransitionDef> anyStateTransitions;  // authored order
  // Per state, its outgoing transitions in authored order.
  std::vector<std::vector<AnimatorTransitionDef>> stateTransitions;
};

class AnimatorController : public Asset {
 public:
  std::vector<AnimatorControllerParameter> parameters;
  std::vector<AnimatorLayerDef> layers;

  // The first parameter with the hash, or -1. Found through an index of the hashes, made at the
  // first look-up after the list grew (parameters are listed once, then only looked up).
  int FindParameter(uint32_t hash) const {
    if (indexed_ != parameters.size() || paramSlots_.empty()) IndexParameters();
    const size_t mask = paramSlots_.size() - 1;
    for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
      const int i = paramSlots_[slot];
      if (i < 0) return -1;
      if (parameters[static_cast<size_t>(i)].nameHash == hash) return i;
    }
  }
  int FindLayer(std::string_view name) const;
  // By name, "Layer.State" path or either hash; fills the layer found. -1 when none.
  int FindState(int layer, uint32_t hash) const;

  // Parses a document; throws LoadError naming the file and the place.
  static std::shared_ptr<AnimatorController> FromText(std::string_view file,
                                                      const std::string& text);

 private:
  // Open addressing over the parameters' hashes: each slot holds a parameter index or -1; the
  // slots are at least twice the parameters, a power of two. Made for `indexed_` parameters.
  mutable std::vector<int> paramSlots_;
  mutable size_t indexed_ = 0;
  void IndexParameters() const;
};

}  // namespace engine
