#pragma once
// Animator: runs an AnimatorController on a game object. Per layer a current state with its
// normalised time, an optional transition to a next state, and a weight. Advanced in the frame's
// animation step by scaled time × speed × state speed; speed 0 freezes. State behaviours get
// enter, update and exit; events call methods by name on the object's behaviours.

#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/registry/asset_ref.h"

namespace engine {

class AnimatorController;
class Animator;
struct AnimatorStateDef;

struct AnimatorStateInfo {
  uint32_t fullPathHash = 0;
  uint32_t shortNameHash = 0;
  uint32_t tagHash = 0;
  float normalizedTime = 0;  // loops count in the integer part
  float length = 0;          // seconds of one pass at the current speed
  float speed = 1;           // the state's speed
  float speedMultiplier = 1; // its speed parameter (1 without one)
  bool loop = false;

  bool IsName(std::string_view name) const;
  bool IsTag(std::string_view tag) const;
  uint32_t nameHash() const { return fullPathHash; }
};

// Base of the components attached to controller states. Register a derived type with
// t.base<StateMachineBehaviour>() in its describe so the controller can make it by name.
class StateMachineBehaviour {
 public:
  virtual ~StateMachineBehaviour();
  virtual void OnStateEnter(Animator* /*animator*/, const AnimatorStateInfo& /*info*/,
                            int /*layer*/) {}
  virtual void OnStateUpdate(Animator* /*animator*/, const AnimatorStateInfo& /*info*/,
                             int /*layer*/) {}
  virtual void OnStateExit(Animator* /*animator*/, const AnimatorStateInfo& /*info*/,
                           int /*layer*/) {}
  static void describe(TypeBuilder<StateMachineBehaviour>& t);
};

// The limbs an inverse-kinematics pass can aim.
enum class AvatarIKGoal { LeftFoot = 0, RightFoot = 1, LeftHand = 2, RightHand = 3 };

// How much of a matched target counts: per position axis and for the rotation, each 0..1.
struct MatchTargetWeightMask {
  Vector3 positionXYZWeight{1, 1, 1};
  float rotationWeight = 1;
};

enum class AnimatorUpdateMode { Normal = 0, AnimatePhysics = 1, UnscaledTime = 2 };
enum class AnimatorCullingMode { AlwaysAnimate = 0, CullUpdateTransforms = 1, CullCompletely = 2 };

class Animator : public Behaviour {
 public:
  // --- authored ---
  AssetRef<AnimatorController> controller;
  float speed = 1;
  bool applyRootMotion = false;
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
  AnimatorCullingMode cullingMode = AnimatorCullingMode::AlwaysAnimate;
  bool keepAnimatorStateOnDisable = false;

  Animator();
  ~Animator() override;

  // FNV-1a of the text: a parameter name, a state name or a "Layer.State" path. Inline, so that
  // the compiler folds it for a literal name at the call.
  static constexpr int StringToHash(std::string_view name) {
    return static_cast<int>(Mathf::Hash32(name));
  }

  // --- controller ---
  AnimatorController* runtimeAnimatorController() const { return controller.get(); }
  // Swaps the controller at run time (nullptr clears it); states and parameters start afresh.
  void setRuntimeAnimatorController(std::shared_ptr<AnimatorController> c);
  void setRuntimeAnimatorController(const AssetRef<AnimatorController>& c);
  bool hasController() const { return controller.get() != nullptr; }
  // Back to the default states and parameter values.
  void Rebind();

  // --- parameters (unknown names and wrong types log a warning and do nothing) ---
  // A parameter of the bound controller met before by its hash is read and written inline; the
  // first meeting, and every unknown name or wrong type, takes the look-up of the controller.
  void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
  void SetBool(int hash, bool value) {
    if (Param* p = Met(hash, kBoolParam)) {
      if (p->b != value) WriteMet(*p, value);
    } else {
      SetBoolLooked(hash, value);
    }
  }
  void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
  void SetFloat(int hash, float value) {
    // By bits, as every write: a value written again as it was changes nothing.
    if (Param* p = Met(hash, kFloatParam)) {
      if (std::bit_cast<uint32_t>(p->f) != std::bit_cast<uint32_t>(value)) WriteMet(*p, value);
    } else {
      SetFloatLooked(hash, value);
    }
  }
  // Blends toward the value: current + (value - current) * min(1, deltaTime / dampTime).
  void SetFloat(std::string_view name, float value, float dampTime, float deltaTime);
  void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
  void SetInteger(int hash, int value);
  void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
  void SetTrigger(int hash);
  void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
  void ResetTrigger(int hash);
  bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
  bool GetBool(int hash) const {
    const Param* p = Met(hash, kBoolParam);
    return p ? p->b : GetBoolLooked(hash);
  }
  float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
  float GetFloat(int hash) const {
    const Param* p = Met(hash, kFloatParam);
    return p ? p->f : GetFloatLooked(hash);
  }
  int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
  int GetInteger(int hash) const;
  // A trigger that is set and not yet consumed.
  bool GetTrigger(std::string_view name) const;
  bool HasParameter(std::string_view name) const;
  int parameterCount() const;

  // --- states ---
  int layerCount() const;
  int GetLayerIndex(std::string_view name) const;  // -1 when none
  std::string GetLayerName(int layer) const;
  float GetLayerWeight(int layer) const;
  void SetLayerWeight(int layer, float weight);
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  // The target of the running transition; all zero outside transitions.
  AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
  bool IsInTransition(int layer) const;
  bool HasState(int layer, int stateHash) const;
  // Jumps to the state (name, "Layer.State" path) at once, cancelling a transition. layer -1
  // searches every layer. A negative time starts the state from the beginning.
  void Play(std::string_view state, int layer = -1, float normalizedTime = -1);
  void Play(int stateHash, int layer = -1, float normalizedTime = -1);
  // A cross-fade from code is a jump here (no blending is computed).
  void CrossFade(std::string_view state, float /*duration*/, int layer = -1,
                 float normalizedTime = -1) {
    Play(state, layer, normalizedTime);
  }

  // --- state behaviours of this animator ---
  template <class T>
  T* GetBehaviour() const {
    for (const auto& b : behaviours_)
      if (T* t = dynamic_cast<T*>(b.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetBehaviours() const {
    std::vector<T*> out;
    for (const auto& b : behaviours_)
      if (T* t = dynamic_cast<T*>(b.get())) out.push_back(t);
    return out;
  }

  // --- target matching ---
  // Carries the animator's object (the character root) to matchPosition and matchRotation while
  // the current state of the first layer plays from startNormalizedTime to targetNormalizedTime
  // of its present pass: each step covers the share of the remaining way that the step covers
  // of the remaining window, weighted per axis and for the rotation by the mask, so that with
  // full weights the object is there when the window ends. A new request replaces a running
  // one; a request whose window has already ended in this pass is dropped. Leaving the state
  // ends the match where it is.
  void MatchTarget(const Vector3& matchPosition, const Quaternion& matchRotation,
                   const MatchTargetWeightMask& weightMask, float startNormalizedTime,
                   float targetNormalizedTime = 1);
  // Ends a running match, first putting the object at the weighted target when completeMatch.
  void InterruptMatchTarget(bool completeMatch = true);
  bool isMatchingTarget() const { return match_.active; }

  // --- inverse-kinematics goals ---
  // Kept as state for the readers of the pose; nothing is solved. Every animation step starts
  // with all weights at 0 before the IK pass, so a goal holds only while an OnAnimatorIK sets it
  // again in each step. Weights are clamped to 0..1.
  void SetIKPosition(AvatarIKGoal goal, const Vector3& position);
  void SetIKRotation(AvatarIKGoal goal, const Quaternion& rotation);
  void SetIKPositionWeight(AvatarIKGoal goal, float weight);
  void SetIKRotationWeight(AvatarIKGoal goal, float weight);
  Vector3 GetIKPosition(AvatarIKGoal goal) const;
  Quaternion GetIKRotation(AvatarIKGoal goal) const;
  float GetIKPositionWeight(AvatarIKGoal goal) const;
  float GetIKRotationWeight(AvatarIKGoal goal) const;

  // One animation step of dt seconds (already scaled); the animation module calls it.
  void Advance(float dt);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  static void describe(TypeBuilder<Animator>& t);

 private:
  struct Param {
    float f = 0;
    int i = 0;
    bool b = false;
  };
  struct LayerRun {
    int current = 0;
    float time = 0;  // normalised
    float prevTime = 0;
    int next = -1;
    float nextTime = 0;
    float prevNextTime = 0;
    float transitionElapsed = 0;
    float transitionDuration = 0;
    bool transitionInterruptible = false;
    float weight = 1;
    bool entered = false;      // the current state's enter ran
    bool freshCurrent = true;  // events at time 0 still due
    bool freshNext = true;
    // The last transition check that took nothing, when it read no exit time: the states it was
    // made in and the parameters it read (bits by index). While those states and parameters
    // hold, a check would read the same and take nothing again.
    bool idleKnown = false;
    int idleCurrent = -1, idleNext = -1;
    uint64_t idleReads = 0;
    uint64_t changedSince = 0;  // parameters changed since that check (bits by index)
  };

  // The parameter types' numbers (AnimatorControllerParameterType's, checked where it is known).
  static constexpr int kFloatParam = 1, kBoolParam = 4;
  // The parameters met by hash since the controller was bound, one place for each value of the
  // hash's low bits: the hash, the parameter's index and its type (index -1: an empty place).
  // The controller's parameters do not change once listed, so the look-up would find the same.
  struct MetParam {
    int hash = 0;
    int index = -1;
    int type = 0;
  };
  static constexpr int kMetPlaces = 16;
  mutable MetParam met_[kMetPlaces];
  Param* Met(int hash, int type) const {
    const MetParam& m = met_[static_cast<unsigned>(hash) & (kMetPlaces - 1)];
    if (m.hash != hash || m.index < 0 || m.type != type) return nullptr;
    return const_cast<Param*>(&params_[static_cast<size_t>(m.index)]);
  }
  // The writes of a parameter met whose value changes, and the reads and writes of one not met.
  void WriteMet(Param& p, float f);
  void WriteMet(Param& p, bool b);
  void SetBoolLooked(int hash, bool value);
  void SetFloatLooked(int hash, float value);
  bool GetBoolLooked(int hash) const;
  float GetFloatLooked(int hash) const;

  void Bind();
  int ParamIndex(std::string_view name) const;
  int ParamIndexByHash(int hash) const;
  Param* ParamFor(int hash, int type, const char* what);
  // Writes to a parameter in place, telling the layers' kept checks when its value changed.
  void WriteParam(Param& p, float f);
  void WriteParam(Param& p, int i);
  void WriteParam(Param& p, bool b);
  void ParamChanged(const Param& p);
  const Param* ParamFor(int hash, int type, const char* what) const;
  // The warning of a parameter missing (idx -1) or of another type.
  [[gnu::noinline, gnu::cold]] void WarnParam(int hash, int type, const char* what, int idx) const;
  AnimatorStateInfo InfoOf(int layer, int state, float time) const;
  const AnimatorStateDef* StateDef(int layer, int state) const;
  float StateRate(int layer, int state) const;  // normalised time per second at speed 1
  float StateRate(const AnimatorStateDef* s) const;
  // False when a receiver swapped the controller.
  bool FireEvents(int layer, int state, float from, float to, bool inclusiveFrom);
  void Enter(int layer, int state);
  void Exit(int layer, int state, float time);
  void UpdateBehaviours(int layer, int state, float time);
  [[gnu::noinline]] bool StepLayer(int layer, float scaled, uint64_t generation);
  bool CheckTransitions(int layer);
  // The layer's last check took nothing in the states it plays, and nothing it read changed.
  static bool KeptCheckHolds(const LayerRun& r) {
    return r.idleKnown && r.idleCurrent == r.current && r.idleNext == r.next &&
           (r.changedSince & r.idleReads) == 0;
  }
  void StartTransition(int layer, int to, float duration, float offset, bool interruptible);
  void FinishTransition(int layer);
  void ApplyCurves(int layer);

  // The controller the run-time state was made for, kept alive with it.
  const AnimatorController* bound_ = nullptr;
  std::shared_ptr<void> boundHolder_;
  std::vector<Param> params_;
  std::vector<LayerRun> layers_;
  std::vector<std::unique_ptr<StateMachineBehaviour>> behaviours_;
  // Per layer, per state: indices into behaviours_.
  std::vector<std::vector<std::vector<int>>> stateBehaviours_;
  bool wasDisabled_ = false;
  bool anyIKLayer_ = false;  // a layer of the bound controller asks for the IK pass
  uint64_t generation_ = 0;

  struct MatchRequest {
    bool active = false;
    int state = -1;            // the first layer's state it belongs to
    float start = 0, end = 1;  // normalised times of that pass
    Vector3 position{0, 0, 0};
    Quaternion rotation = Quaternion::identity();
    MatchTargetWeightMask mask;
  };
  struct IKGoalState {
    Vector3 position{0, 0, 0};
    Quaternion rotation = Quaternion::identity();
    float positionWeight = 0;
    float rotationWeight = 0;
  };
  // Moves the object along the running match for the first layer's step just taken.
  void StepTargetMatching();
  void ResetIKWeights();
  // OnAnimatorIK of the object's active behaviours, without a copy of the component list.
  void RunIKPass(int layer);
  void MoveToward(float share);
  MatchRequest match_;
  IKGoalState ik_[4];
};

}  // namespace engine
