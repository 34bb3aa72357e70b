/*
 * Walks the motor legs in turn and keeps two counts from their animators' events: the feet pushing
 * the body and the feet down. Move starts a walk: it gives the legs turn numbers and one shared
 * queue, starts a routine for each leg that has none running, and starts a timer. A leg scoops
 * when its number is at the front and enough feet are down, then joins the queue again at the
 * back. Once the timer runs out, or on Stop, gatherPass runs every frame until the legs have
 * finished their cycles.
 */
#include "combat/special_enemies/spiders/spider_locomotion.h"

#include <algorithm>

#include "core/misc_utils.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "engine/registry/type_builder.h"

using engine::Transform;
using engine::Vector3;
using State = SpiderLegAnimator::AnimationStates;

// The state of a walk (moving, the stop flag and the shared queue) is left out. The registered
// index is a starting value: Awake reads it into motorLegsOrder and Move overwrites it from there.
void SpiderLegAnimState::describe(engine::TypeBuilder<SpiderLegAnimState>& t) {
  using S = SpiderLegAnimState;
  t.field("ScoopWait", &S::ScoopWait)
      .field("NeutralWait", &S::NeutralWait)
      .field("HalfStepWait", &S::HalfStepWait)
      .field("StepWait", &S::StepWait)
      .field("delay", &S::delay)
      .field("index", &S::index)
      .field("IsDamaged", &S::IsDamaged)
      .field("CorrectPosition", &S::CorrectPosition)
      .field("FrontLeg", &S::FrontLeg)
      .field("RightLeg", &S::RightLeg);
}
ENGINE_TYPE(SpiderLegAnimState);

// Can run more than once, since Initialize and Move call it while awake_ is false. The old
// listeners are therefore removed before new ones are added; otherwise one event would be counted
// twice.
void SpiderLocomotion::Awake() {
  if (!Pivot) Pivot = transform();
  slots_.assign(MotorLegs.size(), {});
  motorLegsOrder.clear();
  // The turn numbers must differ from leg to leg, because a leg knows its turn by finding its own
  // number at the front of the queue. A leg without params takes its place in the list.
  for (size_t i = 0; i < MotorLegs.size(); ++i)
    motorLegsOrder.push_back(i < MotorLegsParams.size() ? MotorLegsParams[i].index
                                                        : static_cast<int>(i));
  legsOnGround = static_cast<int>(MotorLegs.size());
  for (Sub& s : subs_)
    if (SpiderLegAnimator* l = s.leg.get()) {
      l->OnTransitionBegin.RemoveListener(s.begin);
      l->OnTransitionEnd.RemoveListener(s.end);
    }
  subs_.clear();
  for (auto& ref : MotorLegs) {
    SpiderLegAnimator* leg = ref.get();
    if (!leg) continue;
    Sub s;
    s.leg = leg;
    s.begin = leg->OnTransitionBegin.AddListener(
        [this](SpiderLegAnimator* l, Transition t) { onBegin(l, t); });
    s.end = leg->OnTransitionEnd.AddListener(
        [this](SpiderLegAnimator* l, Transition t) { onEnd(l, t); });
    subs_.push_back(s);
  }
  // With no motor legs awake_ stays false, so the next Initialize or Move tries again.
  awake_ = !MotorLegs.empty();
}

void SpiderLocomotion::OnDestroy() {
  for (Sub& s : subs_)
    if (SpiderLegAnimator* l = s.leg.get()) {
      l->OnTransitionBegin.RemoveListener(s.begin);
      l->OnTransitionEnd.RemoveListener(s.end);
    }
  subs_.clear();
}

// A foot counts as lifted when its scoop begins and as down when its step ends; it pushes from the
// begin to the end of a hold-on. The clamp keeps both counts between 0 and the number of motor
// legs even when begin and end events do not pair up. A damaged leg changes neither count, but its
// events are still passed on.
void SpiderLocomotion::onBegin(SpiderLegAnimator* leg, Transition t) {
  const int n = static_cast<int>(MotorLegs.size());
  if (leg && !leg->IsDamaged) {
    if (t == Transition::HOLDINGON) steppingCounts = std::clamp(steppingCounts + 1, 0, n);
    if (t == Transition::SCOOPING) legsOnGround = std::clamp(legsOnGround - 1, 0, n);
  }
  OnAnimationTransitionBegin.Invoke(leg, t);
}

void SpiderLocomotion::onEnd(SpiderLegAnimator* leg, Transition t) {
  const int n = static_cast<int>(MotorLegs.size());
  if (leg && !leg->IsDamaged) {
    if (t == Transition::HOLDINGON) steppingCounts = std::clamp(steppingCounts - 1, 0, n);
    if (t == Transition::STEPPING) legsOnGround = std::clamp(legsOnGround + 1, 0, n);
  }
  OnAnimationTransitionEnd.Invoke(leg, t);
}

Vector3 SpiderLocomotion::pivotForward() const {
  Transform* p = Pivot.get();
  return p ? p->forward() : Vector3::forward();
}

void SpiderLocomotion::Initialize() {
  if (!awake_) Awake();
  for (auto& ref : MotorLegs)
    if (SpiderLegAnimator* l = ref.get()) l->Initialize();
  // Set after the legs are posed, so that events raised meanwhile cannot leave their mark on the
  // counts.
  steppingCounts = 0;
  legsOnGround = static_cast<int>(MotorLegs.size());
}

// During a walk only the destination changes, so this may be called every frame; the first call
// after the walk has ended starts the next one.
void SpiderLocomotion::Move(const Vector3& destination) {
  currentDestination = destination;
  if (isMoving) return;
  if (!awake_) Awake();
  isMoving = true;
  // Calls off a stop still in progress. Its routine would otherwise go on asking the legs of the
  // new walk to stop.
  if (stopRequested) {
    StopRoutine(stop_);
    stopRequested = false;
  }
  if (shuffleOrder) MiscUtils::Shuffle(motorLegsOrder);
  auto queue = std::make_shared<std::deque<int>>();
  const size_t n = std::min(MotorLegs.size(), MotorLegsParams.size());
  // A fresh queue per walk drops the turns left over from the last one.
  for (size_t i = 0; i < n; ++i) MotorLegsParams[i].SharedRequestOrder = queue;
  for (size_t i = 0; i < n; ++i) {
    SpiderLegAnimState& p = MotorLegsParams[i];
    // motorLegsOrder and slots_ get their size in Awake, so MotorLegs must not grow after it.
    p.index = motorLegsOrder[i];
    p.Reset();
    engine::RoutineHandle& slot = slots_[i];
    // A leg still finishing its last cycle keeps its routine. It reads its params again as it
    // goes, so it picks up the new turn, the new queue and the cleared stop flag.
    if (!slot.valid() || slot.done()) {
      slot = p.IsDamaged ? StartRoutine(brokenLeg(i)) : StartRoutine(motorLeg(i));
    } else if (p.IsDamaged) {
      StopRoutine(slot);
    }
  }
  StopRoutine(sync_);
  sync_ = StartRoutine(synchronization());
}

// Casts a ray of length r from the knee through the ankle and puts the foot where it hits. Without
// a hit the leg keeps its pose.
void SpiderLocomotion::knee_correct(size_t i, float r) {
  SpiderLegAnimator* leg = MotorLegs[i].get();
  if (!leg) return;
  Transform* knee = leg->knee.get();
  Transform* ankle = leg->ankle.get();
  if (!knee || !ankle) return;
  Vector3 from = knee->position();
  Vector3 dir = (ankle->position() - from).normalized();
  if (auto hit = engine::Physics::Raycast(from, dir, r, leg->mask)) leg->SolveIK(hit->point);
}

namespace {
// Distance from the hip to the neutral foot point, used as the ray length in knee_correct; 0 when
// a part is missing.
float HipReach(const SpiderLegAnimator* leg) {
  if (!leg || !leg->NeutralPosition || !leg->hip) return 0;
  return (leg->NeutralPosition->position() - leg->hip->position()).magnitude();
}
// A missing or empty queue counts as waiting, so a leg never scoops without having joined.
bool Waiting(const std::shared_ptr<std::deque<int>>& q, int index) {
  return !q || q->empty() || q->front() != index;
}
}  // namespace

engine::Routine<> SpiderLocomotion::motorLeg(size_t i) {
  SpiderLegAnimator* leg = MotorLegs[i].get();
  if (!leg) co_return;
  // Set before the start delay, so that gatherPass asks the leg to stop instead of ending its
  // routine while it waits.
  MotorLegsParams[i].moving = true;
  const float r = HipReach(leg);
  // Staggers the start: with a delay of 0.05 the leg with index 3 joins the queue after 0.15 s.
  if (MotorLegsParams[i].delay > 0)
    co_await engine::WaitSeconds(static_cast<float>(MotorLegsParams[i].index) *
                                 MotorLegsParams[i].delay);
  auto join = [](SpiderLegAnimState& p) {
    if (p.SharedRequestOrder) p.SharedRequestOrder->push_back(p.index);
  };
  join(MotorLegsParams[i]);
  bool waiting = Waiting(MotorLegsParams[i].SharedRequestOrder, MotorLegsParams[i].index);
  for (;;) {
    SpiderLegAnimState& p = MotorLegsParams[i];
    leg = MotorLegs[i].get();
    if (!leg) co_return;
    // The comparison is strict because the scoop itself lifts a foot. With 4 feet down and a
    // minimum of 2, two legs may scoop (4 to 3, 3 to 2) and the third waits for a step to end.
    if (legsOnGround > MinimumLegsOnGround && !waiting) {
      // The turn is given up before the stop check, so a leg that stops here does not block those
      // behind it.
      if (p.SharedRequestOrder && !p.SharedRequestOrder->empty()) p.SharedRequestOrder->pop_front();
      if (anyStop(p)) {
        p.moving = false;
        co_return;
      }
      // Each move is waited out before the next starts. A replaced move raises no end event, and
      // legsOnGround rises again only when STEPPING ends.
      leg->PlayScoopAnimation(pivotForward());
      while (leg->currentTransition != Transition::NONE) co_await engine::NextFrame();
      if (MotorLegsParams[i].ScoopWait > 0)
        co_await engine::WaitSeconds(MotorLegsParams[i].ScoopWait);
      leg->PlayStep1Animation(pivotForward());
      while (leg->currentTransition != Transition::NONE) co_await engine::NextFrame();
      if (MotorLegsParams[i].HalfStepWait > 0)
        co_await engine::WaitSeconds(MotorLegsParams[i].HalfStepWait);
      leg->PlayStepAnimation(pivotForward());
      while (leg->currentTransition != Transition::NONE) co_await engine::NextFrame();
      const float hold = MotorLegsParams[i].StepWait;
      leg->HoldOn(hold, 0.6f);
      if (hold > 0) co_await engine::WaitSeconds(hold);
      SpiderLegAnimState& q = MotorLegsParams[i];
      // Between the scoop and this point no stop is looked at, so a started cycle is completed and
      // the foot is not left in the air.
      if (anyStop(q)) {
        q.moving = false;
        co_return;
      }
      join(q);
      waiting = Waiting(q.SharedRequestOrder, q.index);
      continue;
    }
    if (p.CorrectPosition) knee_correct(i, r);
    if (anyStop(p)) {
      p.moving = false;
      co_return;
    }
    co_await engine::NextFrame();
    SpiderLegAnimState& q = MotorLegsParams[i];
    // A leg waiting for its turn has its own number queued, so an empty queue means that Move has
    // replaced it. The leg must join the new one to get a turn.
    if (q.SharedRequestOrder && q.SharedRequestOrder->empty())
      join(q);
    else
      waiting = Waiting(q.SharedRequestOrder, q.index);
  }
}

// Has no end of its own and does not set moving, so gatherPass finds the leg idle and stops the
// routine.
engine::Routine<> SpiderLocomotion::brokenLeg(size_t i) {
  const float r = HipReach(MotorLegs[i].get());
  for (;;) {
    if (MotorLegsParams[i].CorrectPosition) {
      knee_correct(i, r);
      co_await engine::NextFrame();
    } else {
      co_await engine::WaitSeconds(MotorLegsParams[i].NeutralWait);
    }
  }
}

// Asks walking legs to stop and clears the slots of idle ones. Each motor leg needs an entry in
// MotorLegsParams: with 4 legs and 3 entries idle reaches 3 at most, and the result stays false.
bool SpiderLocomotion::gatherPass() {
  size_t idle = 0;
  const size_t n = std::min(MotorLegs.size(), MotorLegsParams.size());
  for (size_t i = 0; i < n; ++i) {
    SpiderLegAnimState& p = MotorLegsParams[i];
    if (p.moving) {
      p.RequestStop();
    } else {
      StopRoutine(slots_[i]);
      slots_[i] = {};
      p.Reset();
      ++idle;
    }
  }
  return idle == MotorLegs.size();
}

engine::Routine<> SpiderLocomotion::synchronization() {
  co_await engine::WaitSeconds(SynchronizationTime);
  for (;;) {
    bool all = gatherPass();
    co_await engine::NextFrame();
    if (all) {
      isMoving = false;
      co_return;
    }
  }
}

void SpiderLocomotion::Stop() {
  if (!isMoving) return;
  isMoving = false;
  if (stopRequested) return;
  stopRequested = true;
  // The walk's timer goes first, so that only stopRoutine gathers the legs.
  StopRoutine(sync_);
  stop_ = StartRoutine(stopRoutine());
}

engine::Routine<> SpiderLocomotion::stopRoutine() {
  isMoving = false;
  stopRequested = true;
  for (;;) {
    bool all = gatherPass();
    co_await engine::NextFrame();
    if (all) {
      // A gathered leg is taken to stand, so the counts start the next walk from full ground
      // contact whatever events were missed.
      legsOnGround = static_cast<int>(MotorLegs.size());
      steppingCounts = 0;
      stopRequested = false;
      co_return;
    }
  }
}

void SpiderLocomotion::HoldOnPosition(float time, float upThreshold) {
  if (isMoving) return;
  for (auto& ref : MotorLegs)
    if (SpiderLegAnimator* l = ref.get()) l->HoldOn(time, upThreshold);
}

// The gait routine is ended first, or it would play its next move over this one. An ended routine
// cannot clear moving itself, and gatherPass would wait for that leg without end.
void SpiderLocomotion::PlayMotorLegsScoopAnim() {
  for (size_t i = 0; i < MotorLegs.size(); ++i) {
    if (i < slots_.size()) {
      StopRoutine(slots_[i]);
      slots_[i] = {};
    }
    SpiderLegAnimator* l = MotorLegs[i].get();
    if (!l) continue;
    l->StopCurrentAnim();
    if (i < MotorLegsParams.size()) MotorLegsParams[i].moving = false;
    l->PlayScoopAnimation(pivotForward());
  }
}

void SpiderLocomotion::PlayMotorLegsNeutralAnim() {
  for (size_t i = 0; i < MotorLegs.size(); ++i) {
    if (i < slots_.size()) {
      StopRoutine(slots_[i]);
      slots_[i] = {};
    }
    SpiderLegAnimator* l = MotorLegs[i].get();
    if (!l) continue;
    l->StopCurrentAnim();
    if (i < MotorLegsParams.size()) MotorLegsParams[i].moving = false;
    l->PlayNeutralAnimation();
  }
}

void SpiderLocomotion::StopAllLegs() {
  for (size_t i = 0; i < MotorLegs.size(); ++i) {
    if (i < slots_.size()) StopRoutine(slots_[i]);
    if (SpiderLegAnimator* l = MotorLegs[i].get()) l->StopCurrentAnim();
    if (i < MotorLegsParams.size()) MotorLegsParams[i].moving = false;
  }
}

void SpiderLocomotion::StopLeg(int index) {
  if (index < 0 || static_cast<size_t>(index) >= MotorLegs.size()) return;
  const size_t i = static_cast<size_t>(index);
  if (i < slots_.size()) {
    StopRoutine(slots_[i]);
    slots_[i] = {};
  }
  if (SpiderLegAnimator* l = MotorLegs[i].get()) l->StopCurrentAnim();
  if (i < MotorLegsParams.size()) MotorLegsParams[i].moving = false;
}

// Recounts from the states instead of the events, and more strictly: only an undamaged leg in
// HOLDON counts, so of 4 legs with one in NEUTRAL at most 3 are down.
void SpiderLocomotion::UpdateLegsOnGroundCounter() {
  int n = 0;
  for (auto& ref : MotorLegs)
    if (SpiderLegAnimator* l = ref.get())
      if (!l->IsDamaged && l->currentState == State::HOLDON) ++n;
  legsOnGround = n;
}

int SpiderLocomotion::CountMotorLegsOnState(State state) const {
  int n = 0;
  for (auto& ref : MotorLegs)
    if (SpiderLegAnimator* l = ref.get())
      if (l->currentState == state) ++n;
  return n;
}

int SpiderLocomotion::CountNonMotorLegsOnState(State state) const {
  int n = 0;
  for (auto& ref : NonMotorLegs)
    if (SpiderLegAnimator* l = ref.get())
      if (l->currentState == state) ++n;
  return n;
}

// Stopping the animators' routines raises no end events, so the counts and flags are set by hand
// below.
void SpiderLocomotion::Destroy() {
  StopAllRoutines();
  for (auto& ref : MotorLegs)
    if (SpiderLegAnimator* l = ref.get()) {
      l->StopAllRoutines();
      l->SetNeutral();
    }
  for (auto& ref : NonMotorLegs)
    if (SpiderLegAnimator* l = ref.get()) {
      l->StopAllRoutines();
      l->SetNeutral();
    }
  for (auto& s : slots_) s = {};
  isMoving = false;
  stopRequested = false;
  steppingCounts = 0;
  legsOnGround = static_cast<int>(MotorLegs.size());
}

void SpiderLocomotion::describe(engine::TypeBuilder<SpiderLocomotion>& t) {
  using L = SpiderLocomotion;
  t.field("MinimumLegsOnGround", &L::MinimumLegsOnGround)
      .field("MotorLegs", &L::MotorLegs)
      .field("MotorLegsParams", &L::MotorLegsParams)
      .field("NonMotorLegs", &L::NonMotorLegs)
      .field("NonMotorLegsParams", &L::NonMotorLegsParams)
      .field("SynchronizationTime", &L::SynchronizationTime)
      .field("Pivot", &L::Pivot)
      .field("shuffleOrder", &L::shuffleOrder);
}
ENGINE_TYPE(SpiderLocomotion);
