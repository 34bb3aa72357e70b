// The leg animator's moves and the gait of the game's spider: the events of each move, the
// order in which legs step, the feet kept on the ground, broken legs, stopping and shuffling.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "combat/special_enemies/tests/spider_walk_support.h"
#include "engine/core/time.h"
#include "engine/math/random.h"

namespace {

using engine::Vector3;
using spider_walk::SpiderWalkTest;
using T = SpiderLegAnimator::AnimationStatesTransitions;
using S = SpiderLegAnimator::AnimationStates;

// Puts one four-legged spider on the ground and gives the tests two ways in: a single leg animator
// played by hand, or the whole gait started with Move on the locomotion. Time passes just through
// the inherited Step and RunFor, so whatever is checked before them must have happened inside the
// call itself.
class SpiderGaitTest : public SpiderWalkTest {
 protected:
  void SetUp() override {
    SpiderWalkTest::SetUp();
    Ground();
    move = Spider();
    // A fatal assertion in SetUp returns at once and the test body is not run, so a spider that
    // was not made never leads to a null dereference below.
    ASSERT_TRUE(move);
    loco = move->locomotion.get();
    ASSERT_TRUE(loco);
    legs = Legs(loco);
    // The tests index legs and MotorLegsParams side by side and expect counts of exactly four, so
    // another leg count has to stop here.
    ASSERT_EQ(legs.size(), 4u);
  }

  // Records "begin X" / "end X" of one leg.
  std::vector<std::string>& Record(SpiderLegAnimator* leg) {
    // Listeners write to the shared events vector from this call on, so a move begun earlier
    // leaves no begin entry. Recording the same leg twice would add a second pair of listeners and
    // log each event double.
    leg->OnTransitionBegin.AddListener([this](SpiderLegAnimator*, T t) {
      events.push_back("begin " + std::to_string(static_cast<int>(t)));
    });
    leg->OnTransitionEnd.AddListener([this](SpiderLegAnimator*, T t) {
      events.push_back("end " + std::to_string(static_cast<int>(t)));
    });
    return events;
  }

  // Builds the same text as the listeners in Record, enum number included, so expected and
  // recorded sequences compare as plain strings.
  static std::string B(T t) { return "begin " + std::to_string(static_cast<int>(t)); }
  static std::string E(T t) { return "end " + std::to_string(static_cast<int>(t)); }

  SpiderMovementController* move = nullptr;
  SpiderLocomotion* loco = nullptr;
  std::vector<SpiderLegAnimator*> legs;
  std::vector<std::string> events;
};

// One move and its expected traces: transition is what runs while the move plays, state is what
// stays set after its end. The play member is a plain function pointer, so the lambdas given for
// it cannot capture anything.
struct MoveCase {
  const char* name;
  void (*play)(SpiderLegAnimator*);
  T transition;
  S state;
};

class SpiderLegMove : public SpiderGaitTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(SpiderLegMove, BeginsAtOnceEndsOnceAndSetsItsState) {
  SpiderLegAnimator* leg = legs[0];
  Record(leg);
  GetParam().play(leg);
  // No frame has run yet, so the begin event has to come from within the play call.
  ASSERT_EQ(events, (std::vector<std::string>{B(GetParam().transition)}));
  EXPECT_EQ(leg->CurrentTransition(), GetParam().transition);
  // Two seconds outlast each move listed, the 0.3 second hold included, and leave time for a wrong
  // second end to show up.
  RunFor(2);
  EXPECT_EQ(events, (std::vector<std::string>{B(GetParam().transition), E(GetParam().transition)}));
  EXPECT_EQ(leg->CurrentTransition(), T::NONE);
  EXPECT_EQ(leg->CurrentState(), GetParam().state);
}

INSTANTIATE_TEST_SUITE_P(
    Moves, SpiderLegMove,
    ::testing::Values(MoveCase{"Scoop",
                               [](SpiderLegAnimator* l) {
                                 l->PlayScoopAnimation({0, 0, 1});
                               },
                               T::SCOOPING, S::SCOOP},
                      MoveCase{"Neutral", [](SpiderLegAnimator* l) { l->PlayNeutralAnimation(); },
                               T::NEUTRAL, S::NEUTRAL},
                      MoveCase{"Step",
                               [](SpiderLegAnimator* l) {
                                 l->PlayStepAnimation({0, 0, 1});
                               },
                               T::STEPPING, S::STEP},
                      MoveCase{"HalfStep",
                               [](SpiderLegAnimator* l) {
                                 l->PlayStep1Animation({0, 0, 1});
                               },
                               T::HALFSTEPPING, S::HALFSTEP},
                      MoveCase{"HoldOn", [](SpiderLegAnimator* l) { l->HoldOn(0.3f, 0.6f); },
                               T::HOLDINGON, S::HOLDON}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpiderGaitTest, ScoopEndsExactlyAtTheScoopPoint) {
  SpiderLegAnimator* leg = legs[0];
  leg->PlayScoopAnimation({0, 0, 1});
  RunFor(1);
  EXPECT_LT((leg->ankle->position() - leg->ScoopPosition->position()).magnitude(), 1e-3);
}

TEST_F(SpiderGaitTest, NewMoveReplacesTheRunningOneWithoutItsEnd) {
  SpiderLegAnimator* leg = legs[0];
  leg->PlayScoopAnimation({0, 0, 1});
  Step(3);
  Vector3 lifted = leg->ankle->position();
  // Recording starts after the scoop has begun, so an end reported for the replaced scoop would
  // appear as an extra entry before or between the step's two.
  Record(leg);
  // With UseRaycast off the step is expected to land on NeutralPosition itself, which the last
  // check measures against.
  leg->UseRaycast = false;
  leg->PlayStepAnimation({0, 0, 1});
  EXPECT_LT((leg->ankle->position() - lifted).magnitude(), 1e-3);  // starts where the foot is
  RunFor(1);
  EXPECT_EQ(events, (std::vector<std::string>{B(T::STEPPING), E(T::STEPPING)}));
  EXPECT_LT((leg->ankle->position() - leg->NeutralPosition->position()).magnitude(), 1e-3);
}

// Stopping a leg that plays nothing still raises the end event, carrying NONE. Listeners must
// therefore cope with an end that had no begin.
TEST_F(SpiderGaitTest, StopCurrentAnimOnAnIdleLegReportsNone) {
  Record(legs[1]);
  legs[1]->StopCurrentAnim();
  EXPECT_EQ(events, (std::vector<std::string>{E(T::NONE)}));
}

TEST_F(SpiderGaitTest, HoldOnEndsEarlyWhenTheBodyTilts) {
  SpiderLegAnimator* leg = legs[0];
  // Ten seconds is far longer than the frames run here, so just the tilt can end the hold. The
  // limit of 0.6 is the cosine of about 53.1 degrees: 50 degrees gives 0.643 and holds, 54 gives
  // 0.588 and lets go.
  leg->HoldOn(10, 0.6f);
  Step(2);
  EXPECT_EQ(leg->CurrentTransition(), T::HOLDINGON);
  leg->Root->setRotation(engine::Quaternion::AngleAxis(50, {1, 0, 0}));
  Step(2);
  EXPECT_EQ(leg->CurrentTransition(), T::HOLDINGON);  // cos 50 is above 0.6
  leg->Root->setRotation(engine::Quaternion::AngleAxis(54, {1, 0, 0}));
  Step(1);
  EXPECT_EQ(leg->CurrentTransition(), T::NONE);
  EXPECT_EQ(leg->CurrentState(), S::HOLDON);
}

TEST_F(SpiderGaitTest, FirstLegsStepInTheirTurnsAndTheThirdWaits) {
  std::vector<std::pair<int, T>> begins;
  loco->OnAnimationTransitionBegin.AddListener([&](SpiderLegAnimator* l, T t) {
    // The listener receives the animator, not its turn. Its place in legs is also its place in
    // MotorLegsParams, whose index field holds the turn.
    int i = static_cast<int>(std::find(legs.begin(), legs.end(), l) - legs.begin());
    if (t == T::SCOOPING) begins.push_back({loco->MotorLegsParams[i].index, t});
  });
  loco->Move({0, 0, 1});
  // Index 0 scoops at once; index 1 follows at its start delay, with three feet down.
  Step(1);
  ASSERT_EQ(begins.size(), 1u);
  EXPECT_EQ(begins[0].first, 0);
  RunFor(0.1);
  ASSERT_EQ(begins.size(), 2u);
  EXPECT_EQ(begins[1].first, 1);
  // Four feet less the two legs now scooping.
  EXPECT_EQ(loco->legsOnGround, 2);
  // Index 2 waits while only two feet are down.
  RunFor(0.3);
  EXPECT_EQ(begins.size(), 2u);
  RunFor(1);
  ASSERT_GE(begins.size(), 3u);
  EXPECT_EQ(begins[2].first, 2);
}

TEST_F(SpiderGaitTest, LongWalkNeverHasFewerFeetDownThanTheMinimum) {
  // Starts above any possible count of four legs, so the first frame replaces it.
  int minimumSeen = 99;
  // Guards against an empty pass: a spider that never lifted a leg would meet both minimum checks.
  int holds = 0;
  loco->OnAnimationTransitionBegin.AddListener([&](SpiderLegAnimator*, T t) {
    if (t == T::HOLDINGON) ++holds;
  });
  for (int f = 0; f < 60 * 20; ++f) {
    loco->Move({0, 0, 1});
    Step();
    int down = 0;
    for (SpiderLegAnimator* l : legs) {
      T t = l->CurrentTransition();
      // Feet are counted afresh from what each leg is playing, independently of the gait's own
      // legsOnGround. Idle, neutral and holding legs count as down.
      if (t != T::SCOOPING && t != T::HALFSTEPPING && t != T::STEPPING) ++down;
    }
    minimumSeen = std::min(minimumSeen, down);
    ASSERT_GE(loco->legsOnGround, loco->MinimumLegsOnGround) << "frame " << f;
  }
  EXPECT_GE(minimumSeen, loco->MinimumLegsOnGround);
  EXPECT_GT(holds, 20);  // the gait kept cycling through its walks
}

TEST_F(SpiderGaitTest, EveryLegAtTheMinimumNeverSteps) {
  // With four legs, one scoop would leave three feet down, below the minimum, so no leg may ever
  // get its turn.
  loco->MinimumLegsOnGround = 4;
  int scoops = 0;
  loco->OnAnimationTransitionBegin.AddListener([&](SpiderLegAnimator*, T t) {
    if (t == T::SCOOPING) ++scoops;
  });
  for (int f = 0; f < 120; ++f) {
    loco->Move({0, 0, 1});
    Step();
  }
  EXPECT_EQ(scoops, 0);
  EXPECT_EQ(loco->legsOnGround, 4);
}

TEST_F(SpiderGaitTest, BrokenLegDragsAndIsLeftOutOfTheCounts) {
  // The animator and the gait's parameters each carry their own flag, and the test sets both.
  legs[0]->IsDamaged = true;
  loco->MotorLegsParams[0].IsDamaged = true;
  int damagedEvents = 0;
  loco->OnAnimationTransitionBegin.AddListener([&](SpiderLegAnimator* l, T) {
    if (l == legs[0]) ++damagedEvents;
  });
  // The broken animator's own moves reach no count.
  legs[0]->PlayScoopAnimation({0, 0, 1});
  EXPECT_EQ(loco->legsOnGround, 4);
  legs[0]->HoldOn(0.5f, 0.6f);
  // A healthy leg that holds on is counted as stepping, as the stop test shows with its four; the
  // broken one must leave this at zero.
  EXPECT_EQ(loco->SteppingLegs(), 0);
  EXPECT_EQ(damagedEvents, 2);  // passed on all the same
  RunFor(1);
  // In a walk it drags: the foot is kept on the ground under the knee, never scooped.
  damagedEvents = 0;
  // Lifts the foot 0.1 above its neutral point first, so that the drag has a height to take away
  // within two frames.
  legs[0]->SolveIK(legs[0]->NeutralPosition->position() + Vector3(0, 0.1f, 0));
  ASSERT_NEAR(legs[0]->ankle->position().y, 0.1f, 1e-3);
  loco->Move({0, 0, 1});
  Step(2);
  EXPECT_NEAR(legs[0]->ankle->position().y, 0, 2e-3);
  RunFor(3);
  EXPECT_EQ(damagedEvents, 0);
  EXPECT_FALSE(loco->MotorLegsParams[0].moving);
}

TEST_F(SpiderGaitTest, StopEndsWithEveryLegIdleAndTheCountsReset) {
  for (int f = 0; f < 45; ++f) {
    loco->Move({0, 0, 1});
    Step();
  }
  ASSERT_TRUE(loco->isMoving);
  loco->Stop();
  loco->Stop();  // one stop routine
  // Stopping takes time: isMoving drops at once, while IsStopping stays true until the legs have
  // finished.
  EXPECT_TRUE(loco->IsStopping());
  EXPECT_FALSE(loco->isMoving);
  RunFor(3);
  EXPECT_FALSE(loco->IsStopping());
  EXPECT_EQ(loco->SteppingLegs(), 0);
  EXPECT_EQ(loco->legsOnGround, 4);
  for (size_t i = 0; i < legs.size(); ++i) {
    EXPECT_FALSE(loco->MotorLegsParams[i].moving) << i;
    EXPECT_EQ(legs[i]->CurrentTransition(), T::NONE) << i;
  }
  // A stopped gait holds its feet when asked; a walking one does not.
  loco->HoldOnPosition(0.5f, 0.6f);
  EXPECT_EQ(loco->SteppingLegs(), 4);
  // Outlasts the half-second hold, so the walk starts with idle legs.
  RunFor(1);
  loco->Move({0, 0, 1});
  // Read after Move, because Move itself may already have set a leg stepping; any difference then
  // comes from HoldOnPosition alone.
  int before = loco->SteppingLegs();
  loco->HoldOnPosition(0.5f, 0.6f);
  EXPECT_EQ(loco->SteppingLegs(), before);
}

TEST_F(SpiderGaitTest, ShuffledOrderFollowsTheSeededRandom) {
  loco->shuffleOrder = true;
  // Seeds the random source, tears the gait down and restores the plain order before each Move, so
  // that runs differ in nothing but the seed.
  auto orderAfterMove = [&](uint32_t seed) {
    engine::Random::InitState(seed);
    loco->Destroy();
    loco->motorLegsOrder = {0, 1, 2, 3};
    loco->Move({0, 0, 1});
    std::vector<int> order;
    for (auto& p : loco->MotorLegsParams) order.push_back(p.index);
    return order;
  };
  std::vector<int> first = orderAfterMove(7);
  EXPECT_EQ(orderAfterMove(7), first);
  std::vector<int> sorted = first;
  std::sort(sorted.begin(), sorted.end());
  // The shuffle must be a permutation: no turn lost and none given twice.
  EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3}));
  bool anyOther = false;
  // One seed could give the same order by chance, as four legs have just 24 orders, so several are
  // tried until one differs.
  for (uint32_t seed = 1; seed < 12 && !anyOther; ++seed) anyOther = orderAfterMove(seed) != first;
  EXPECT_TRUE(anyOther);
}

}  // namespace
