#pragma once
// The gait of a spider robot: drives its motor legs through a repeating cycle of scoop, half
// step, step and hold-on in a shared order, keeps a minimum of feet on the ground, counts the
// feet that push the body (hold-on) and the feet down, and brings the legs to rest when a walk
// ends or is stopped. A walk lasts about SynchronizationTime; then every leg stops after its
// cycle, and the next Move starts a new walk with a fresh order. Broken motor legs drag their
// foot along the ground. Non-motor legs are posed by their own animators only: every count, wait
// and slot covers motor legs alone.

#include <deque>
#include <memory>
#include <vector>

#include "combat/special_enemies/spiders/spider_leg_animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/vector.h"

// The gait settings of one motor leg.
struct SpiderLegAnimState {
  std::shared_ptr<std::deque<int>> SharedRequestOrder;  // shared by the motor legs of a walk
  float ScoopWait = 0;
  float NeutralWait = 0;  // poll interval of a broken leg that does not correct its position
  float HalfStepWait = 0;
  float StepWait = 0;   // hold-on length; the first leg's is one body surge
  float delay = 0.05f;  // start delay per turn index
  int index = 0;        // turn in the step order
  bool moving = false;
  bool IsDamaged = false;
  bool CorrectPosition = true;
  bool FrontLeg = false;
  bool RightLeg = false;

  bool StopRequested() const { return stopRequested; }
  void RequestStop() { stopRequested = true; }
  void Reset() { stopRequested = false; }
  static void describe(engine::TypeBuilder<SpiderLegAnimState>& t);

 private:
  bool stopRequested = false;
};

class SpiderLocomotion : public engine::Behaviour {
 public:
  using Transition = SpiderLegAnimator::AnimationStatesTransitions;

  int MinimumLegsOnGround = 2;
  std::vector<engine::Ref<SpiderLegAnimator>> MotorLegs;
  std::vector<SpiderLegAnimState> MotorLegsParams;
  bool isMoving = false;
  bool stopRequested = false;
  std::vector<engine::Ref<SpiderLegAnimator>> NonMotorLegs;
  std::vector<SpiderLegAnimState> NonMotorLegsParams;
  float SynchronizationTime = 1;
  engine::Ref<engine::Transform> Pivot;
  std::vector<int> motorLegsOrder;
  int steppingCounts = 0;
  int legsOnGround = 0;
  bool shuffleOrder = false;
  engine::Vector3 currentDestination;
  SpiderLegAnimator::OnTransition OnAnimationTransitionBegin;
  SpiderLegAnimator::OnTransition OnAnimationTransitionEnd;

  bool IsStopping() const { return stopRequested; }
  bool CanMove() const { return steppingCounts > 0; }
  int SteppingLegs() const { return steppingCounts; }

  void Initialize();
  void Move(const engine::Vector3& destination);
  void Stop();
  void HoldOnPosition(float time, float upThreshold);
  void PlayMotorLegsScoopAnim();
  void PlayMotorLegsNeutralAnim();
  void StopAllLegs();
  void StopLeg(int index);
  void UpdateLegsOnGroundCounter();
  int CountMotorLegsOnState(SpiderLegAnimator::AnimationStates state) const;
  int CountNonMotorLegsOnState(SpiderLegAnimator::AnimationStates state) const;
  void Destroy();

  void Awake() override;
  void OnDestroy() override;
  static void describe(engine::TypeBuilder<SpiderLocomotion>& t);

 private:
  engine::Vector3 pivotForward() const;
  bool anyStop(const SpiderLegAnimState& p) const { return p.StopRequested() || stopRequested; }
  bool gatherPass();  // true when every motor leg counted idle
  void knee_correct(size_t i, float r);
  void onBegin(SpiderLegAnimator* leg, Transition t);
  void onEnd(SpiderLegAnimator* leg, Transition t);
  engine::Routine<> motorLeg(size_t i);
  engine::Routine<> brokenLeg(size_t i);
  engine::Routine<> synchronization();
  engine::Routine<> stopRoutine();

  std::vector<engine::RoutineHandle> slots_;
  engine::RoutineHandle stop_;
  engine::RoutineHandle sync_;
  struct Sub {
    engine::Ref<SpiderLegAnimator> leg;
    int begin = -1;
    int end = -1;
  };
  std::vector<Sub> subs_;
  bool awake_ = false;
};
