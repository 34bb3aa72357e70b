#pragma once
// One leg of a spider robot: poses it by inverse kinematics so the foot reaches a point, and
// plays its moves (scoop, neutral, step, half step, hold on) as timed routines, each raising a
// begin event and an end event. A new move replaces the running one without an end event; only
// a completed move and StopCurrentAnim raise OnTransitionEnd.

#include "combat/special_enemies/spiders/leg_ik.h"
#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/layer_mask.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/registry/asset_ref.h"

namespace engine {
class AudioClip;
class AudioSource;
class GameObject;
class ParticleSystem;
class Transform;
}  // namespace engine
class PlayerControl;

class SpiderLegAnimator : public engine::Behaviour {
 public:
  enum class AnimationStates { SCOOP = 0, NEUTRAL = 1, STEP = 2, HALFSTEP = 3, HOLDON = 4 };
  enum class AnimationStatesTransitions {
    NONE = 0,
    SCOOPING = 1,
    NEUTRAL = 2,
    STEPPING = 3,
    HALFSTEPPING = 4,
    HOLDINGON = 5
  };
  enum class MirrorAxis { X = 0, Y = 1, Z = 2 };
  using OnTransition = engine::Event<SpiderLegAnimator*, AnimationStatesTransitions>;

  bool UseRaycast = true;
  bool isMirrored = false;  // posed with the object's X scale negated
  MirrorAxis MirroredAxis = MirrorAxis::X;
  bool IsDamaged = false;  // broken: the locomotion leaves its moves out of its counts
  AnimationStates currentState = AnimationStates::SCOOP;
  AnimationStatesTransitions currentTransition = AnimationStatesTransitions::NONE;
  engine::Ref<engine::Transform> Root, hip, pelvis, knee, ankle;
  engine::Ref<engine::Transform> modelHip, modelPelvis, modelKnee;
  IK1SpiderAnalytic ik;
  engine::Ref<engine::Transform> NeutralPosition;
  engine::Ref<engine::Transform> ScoopPosition;
  float ScoopTime = 1;
  float NeutralTime = 1;
  float StepTime = 0.5f;
  float HalfStepTime = 0.1f;
  engine::Vector3 legOrientation;  // negated right of the model hip; behind it: a back leg
  engine::LayerMask mask = engine::LayerMask::Everything();
  float YRotHipMaxAngle = 180;
  float ZRotHipMaxAngle = 180;
  float ZRotHipMinAngle = 180;
  float ZRotKneeMaxAngle = 180;
  float ZRotKneeMinAngle = 180;
  engine::Quaternion defaultRotHip, defaultRotPelvis, defaultRotKnee;
  bool ApplyConstraints = false;
  OnTransition OnTransitionBegin;
  OnTransition OnTransitionEnd;

  void Initialize();  // posed at neutral at once, NEUTRAL, no move
  // Poses the leg so that the foot reaches the world point. Solved again to the same point from
  // the same pose (bones, the frames above them and the settings unchanged), the leg is left as
  // it is.
  void SolveIK(const engine::Vector3& target);
  // Solves that posed the leg (those that found it already posed are not counted).
  int solveCount() const { return solves_; }
  void SetNeutral();
  void PlayScoopAnimation(const engine::Vector3& movementDirection);
  void PlayNeutralAnimation();
  void PlayStepAnimation(const engine::Vector3& movementDirection);
  void PlayStepAnimationToDestination(const engine::Vector3& dest);
  void PlayStep1Animation(const engine::Vector3& movementDirection);  // the half step
  void HoldOn(float time, float threshold);
  void StopCurrentAnim();
  void PlayJumpAnim(float) {}
  void PlayFallAnim(float) {}
  AnimationStates CurrentState() const { return currentState; }
  AnimationStatesTransitions CurrentTransition() const { return currentTransition; }

  // The joint limits given to the solver and the rest rotations (done on wake).
  void CaptureLimits();

  void Awake() override;
  void Start() override;
  static void describe(engine::TypeBuilder<SpiderLegAnimator>& t);

 private:
  enum class Kind { Scoop, Neutral, Step, HalfStep };
  engine::Routine<> move(Kind kind, engine::Vector3 a, engine::Vector3 b, float duration);
  engine::Routine<> holdOn(float time, float threshold);
  void begin(AnimationStatesTransitions t);
  void complete(AnimationStates s, AnimationStatesTransitions t);
  void startMove(Kind kind, const engine::Vector3& dest, float duration, bool stopOthers);
  bool isBackLeg(const engine::Vector3& movementDirection) const;
  // Everything a solve reads besides the poses: when equal, and no pose has changed, the leg
  // already stands as the solve would put it.
  struct SolveInputs {
    engine::Vector3 target;
    engine::Quaternion rest[3];
    engine::Vector3 limits[6];
    bool mirrored = false, constraints = false, solverConstraints = false;
    // Root, hip, pelvis, knee, ankle, the three model bones and the leg's own object.
    engine::Transform* bones[9] = {};
    friend bool operator==(const SolveInputs&, const SolveInputs&) = default;
  };
  // The change stamps of the transforms a solve read, taken when it ended: room for every one a
  // solve adds (anchor, root, the pose's frames, ankle, the leg's own object, three model bones).
  struct SolveStamps {
    static constexpr int kSize = LegPose::kMaxFrames + 7;
    const engine::Transform* at[kSize] = {};
    uint64_t stamp[kSize] = {};
    uint64_t parents = 0;  // Transform::ParentChangeCount() then
    int count = 0;
    void Add(const engine::Transform* t);
    bool Unchanged() const;
  };
  SolveInputs solveInputs(const engine::Vector3& target) const;
  bool modelBoneAbove(const engine::Transform* model, const engine::Transform* solverBone,
                      const engine::Transform* root) const;
  // The solve on the bones themselves, for rigs whose root or frames the start pose moves.
  void solveOnTheBones(const engine::Vector3& target);
  void turnKnee(LegPose& pose);
  bool backLeg_ = false;
  int solves_ = 0;
  bool lastValid_ = false;
  SolveInputs lastInputs_;
  SolveStamps lastStamps_;
};

// The landing effect of a foot: dust after a hold-on and a step, with a camera shake and the
// step sound after a step.
class FootStepParticles : public engine::Behaviour {
 public:
  engine::AssetRef<engine::GameObject> particlesPrefab;
  engine::Ref<SpiderLegAnimator> leg;
  engine::Ref<engine::ParticleSystem> particles;
  engine::Ref<PlayerControl> player;
  float ShakeEffectForce = 1;
  engine::Ref<engine::AudioSource> myaudiosource;
  engine::AssetRef<engine::AudioClip> audio_steps;

  void Start() override;
  void OnDestroy() override;
  void OnLegEnd(SpiderLegAnimator::AnimationStatesTransitions t);
  static void describe(engine::TypeBuilder<FootStepParticles>& t);

 private:
  int listener_ = -1;
  engine::Ref<SpiderLegAnimator> subscribed_;
};

// A simpler look-at leg: hip and knee turned toward a target every frame.
class spiderleg : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> spider_hip, spider_knee, spider_pie;
  engine::Ref<engine::Transform> target;
  float multiplierZ = 1;
  void Update() override;
  static void describe(engine::TypeBuilder<spiderleg>& t);
};
