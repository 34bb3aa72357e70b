// Civilians of the content's template in a small mission: activation, the walk with its random
// stops, the startle, the flight along the escape path, the alarm they missed, the pause and
// end-of-mission freeze, and their hits and death.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/enemies/civilian_controller.h"
#include "combat/enemies/tests/soldier_test_support.h"
#include "engine/physics/joints.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// Each test builds a civilian from the prefab with path points of its own, runs game time forward
// and reads the controller's fields. Civilian() only wires the object up; Walking() then runs the
// activation routine and sets isToStartMission, the two things it needs before it moves. The
// fixture's mission is both the scene singleton and the civilian's myscenecontroller, so a test
// changes pause, scene state or wave there and watches the civilian react. Hits go through a
// parameterized suite on the same fixture, while death, booked damage and clean-up have tests of
// their own.
class CivilianTest : public coverline::testing::SoldierTest {
 protected:
  void SetUp() override {
    SoldierTest::SetUp();
    // The singleton and the civilians' own myscenecontroller must be the same object, or a state
    // set by a test would reach only the code that uses one of the two.
    SceneController::_instance = mission;
  }

  static engine::Transform* Point(const std::string& name, Vector3 at) {
    GameObject* go = GameObject::Create(name);
    go->transform()->setPosition(at);
    return go->transform();
  }
  // A copy of the civilian template with its walk and escape path, linked to the mission.
  civilianController* Civilian(std::vector<Vector3> walk, std::vector<Vector3> escape = {}) {
    auto t = engine::Resources::Load<engine::Template>("CentinelasPrefabs/civiles/CivilianWorker");
    EXPECT_TRUE(t);
    GameObject* go = engine::Instantiate(t->root());
    // The counter gives each civilian of a test its own name, and its points take that name as
    // prefix: the first civilian has "civilian1_w0" for its walk and "civilian1_e0" for its
    // escape.
    go->setName("civilian" + std::to_string(++made_));
    auto* c = go->GetComponent<civilianController>();
    for (size_t i = 0; i < walk.size(); ++i)
      c->InitialPath.emplace_back(Point(go->name() + "_w" + std::to_string(i), walk[i]));
    for (size_t i = 0; i < escape.size(); ++i)
      c->CaminoDeFuga01.emplace_back(Point(go->name() + "_e" + std::to_string(i), escape[i]));
    c->myscenecontroller = mission;
    return c;
  }
  // Activated and allowed to move, as at the start of play.
  civilianController* Walking(std::vector<Vector3> walk, std::vector<Vector3> escape = {}) {
    civilianController* c = Civilian(std::move(walk), std::move(escape));
    c->StartRoutine(c->ActivarCivil(0));
    // Activation leaves this flag false unless StartOnIntro is set, so the start of play is
    // imitated here by hand.
    c->isToStartMission = true;
    return c;
  }
  static Vector3 At(const civilianController* c) { return c->transform()->position(); }

 private:
  int made_ = 0;
};

TEST_F(CivilianTest, WithoutWalkPointsItSaysSoAndStaysInactive) {
  civilianController* c = Civilian({});
  // No frame is stepped before the checks: with a zero delay the routine must get as far as the
  // warning inside this call.
  c->StartRoutine(c->ActivarCivil(0));
  EXPECT_TRUE(
      LogContains("NO HAY PUNTOS PARA ANDAR" + c->gameObject()->name(), engine::LogLevel::Warning));
  EXPECT_FALSE(c->isActivo);
  EXPECT_FALSE(c->isDelayTimeCompleted);
}

TEST_F(CivilianTest, ActivationPlacesItOnItsFirstPointAfterTheDelayWithASpeedNearItsOwn) {
  civilianController* c = Civilian({{2, 0, 5}, {6, 0, 5}});
  // Set before activation, which varies the speed it finds by up to a quarter: from 1 it may end
  // anywhere in 0.75 to 1.25.
  c->speed_interpoints = 1;
  c->StartRoutine(c->ActivarCivil(0.5f));
  RunGameTime(0.3);
  EXPECT_FALSE(c->isActivo);
  // The two runs add up to 0.6 s, just past the 0.5 s delay, while the first alone falls short of
  // it.
  RunGameTime(0.3);
  EXPECT_TRUE(c->isActivo);
  EXPECT_TRUE(c->isDelayTimeCompleted);
  EXPECT_FALSE(c->isToStartMission) << "it waits for play to start";
  EXPECT_GE(c->speed_interpoints, 0.75f);
  EXPECT_LE(c->speed_interpoints, 1.25f);
  EXPECT_EQ(At(c), Vector3(2, 0, 5));
  // A living civilian's head is a trigger; the ragdoll test below expects death to make it solid.
  EXPECT_TRUE(c->Head->gameObject()->GetComponent<engine::Collider>()->isTrigger());
}

TEST_F(CivilianTest, WalksItsPathAndStopsNowAndThen) {
  civilianController* c = Walking({{0, 0, 0}, {4, 0, 0}, {4, 0, 4}});
  // Set after activation, so it replaces the randomly varied speed and the distance walked can be
  // predicted.
  c->speed_interpoints = 1;
  RunGameTime(4.5);
  EXPECT_FALSE(c->temporalStopping);
  EXPECT_GT((At(c) - Vector3(0, 0, 0)).magnitude(), 1) << "it walked";
  RunGameTime(1);
  EXPECT_TRUE(c->temporalStopping) << "the first stop comes 5 s after activation";
  const Vector3 stopped = At(c);
  // This ends about 9 s after activation. The stop began at 5 s and lasts at least 5 s, so the
  // civilian must still be standing.
  RunGameTime(3.5);
  EXPECT_LT((At(c) - stopped).magnitude(), 0.2f) << "standing still, give or take its slowing";
  // Now 16 s after activation, past the latest possible restart at about 15 s.
  RunGameTime(7);
  EXPECT_FALSE(c->temporalStopping) << "walks again 5 to 10 s later";
}

TEST_F(CivilianTest, AStartleLastsThreeSecondsAndEndsTheRandomStops) {
  civilianController* c = Walking({{0, 0, 0}, {4, 0, 0}});
  RunGameTime(1);
  c->Alerta();
  EXPECT_TRUE(c->isAlerta);
  EXPECT_TRUE(c->temporalStopping);
  EXPECT_TRUE(c->anim->GetBool("out_terrified"));
  RunGameTime(3.1);
  EXPECT_FALSE(c->isAlerta);
  EXPECT_FALSE(c->temporalStopping);
  EXPECT_FALSE(c->anim->GetBool("out_terrified"));
  // One look per second is enough to catch a stop, since a stop lasts at least 5 s, and 20 s is
  // far beyond the 5 s after which the first one would come.
  for (int i = 0; i < 20; ++i) {
    RunGameTime(1);
    ASSERT_FALSE(c->temporalStopping) << "no random stop after a startle";
  }
}

TEST_F(CivilianTest, FleesAlongItsEscapePathAfterTheDelayAndDisappearsAtItsEnd) {
  civilianController* c = Walking({{0, 0, 0}, {2, 0, 0}}, {{0, 0, 3}, {0, 0, 6}});
  RunGameTime(0.5);
  c->Huir(1);
  EXPECT_TRUE(c->isHuyendo);
  // The flag goes up at once but the route changes only after the delay. The empty test comes
  // first because back() on an empty vector is undefined.
  EXPECT_TRUE(c->waypoints_bezier.empty() || c->waypoints_bezier.back() != Vector3(0, 0, 6));
  RunGameTime(1.1);
  ASSERT_FALSE(c->waypoints_bezier.empty());
  EXPECT_EQ(c->waypoints_bezier.back(), Vector3(0, 0, 6)) << "the escape curve after the delay";
  EXPECT_TRUE(c->isAlerta);
  RunGameTime(8);
  // Disappearing depends on IsLoopingWay, which this test leaves at the template's value; the next
  // test clears it and expects the civilian to stay.
  EXPECT_FALSE(c->gameObject()->activeSelf()) << "a looping civilian leaves at the end";
}

TEST_F(CivilianTest, ANonLoopingFugitiveStaysAtTheLastEscapePoint) {
  civilianController* c = Walking({{0, 0, 0}, {2, 0, 0}}, {{0, 0, 3}, {0, 0, 6}});
  c->IsLoopingWay = false;
  RunGameTime(0.5);
  c->Huir(0);
  RunGameTime(10);
  EXPECT_TRUE(c->gameObject()->activeSelf());
  EXPECT_LT((At(c) - Vector3(0, 0, 6)).magnitude(), 0.35f);
}

TEST_F(CivilianTest, FlightBeforePlayStartsDoesNothing) {
  civilianController* c = Civilian({{0, 0, 0}, {2, 0, 0}}, {{0, 0, 3}});
  c->StartRoutine(c->ActivarCivil(0));
  c->Huir(0);
  RunGameTime(1);
  EXPECT_FALSE(c->isHuyendo);
  // Play has started for this second try, so puedeHuir alone must hold the civilian back.
  c->puedeHuir = false;
  c->isToStartMission = true;
  c->Huir(0);
  EXPECT_FALSE(c->isHuyendo) << "one that may not flee stays";
}

TEST_F(CivilianTest, OneOfAnEarlierWaveRegistersWhenTheAlarmWasMissed) {
  civilianController* c = Walking({{0, 0, 0}, {2, 0, 0}});
  RunGameTime(1);
  EXPECT_TRUE(mission->notAlertedCivilians.empty());
  mission->estadoescena = SceneController::EstadosEscena::detectado;
  RunGameTime(1);
  EXPECT_TRUE(mission->notAlertedCivilians.empty()) << "its own wave is the current one";
  // The alarm is already on, so moving the current wave past the civilian's own is the only change
  // that can make it register.
  mission->id_oleada_actual = 1;
  RunGameTime(0.6);
  ASSERT_EQ(mission->notAlertedCivilians.size(), 1u);
  EXPECT_EQ(mission->notAlertedCivilians[0].get(), c);
  RunGameTime(2);
  EXPECT_EQ(mission->notAlertedCivilians.size(), 1u) << "once, then it stops watching";
}

TEST_F(CivilianTest, ZombieBaitStartsLateAndStaysStartledAtTheEndOfItsWalk) {
  civilianController* c = Civilian({{0, 0, 0}, {1, 0, 0}});
  c->isalertZombie = true;
  c->IsLoopingWay = false;
  // This delay counts on top of the zero passed to ActivarCivil: nothing is complete at 0.5 s, and
  // it is at 1.5 s.
  c->DelayStart = 1;
  // Lets the activation itself set isToStartMission, which is why this test uses Civilian() and
  // not Walking().
  c->StartOnIntro = true;
  c->StartRoutine(c->ActivarCivil(0));
  RunGameTime(0.5);
  EXPECT_FALSE(c->isDelayTimeCompleted);
  RunGameTime(1);
  EXPECT_TRUE(c->isDelayTimeCompleted);
  EXPECT_TRUE(c->isToStartMission) << "it moves during the intro";
  RunGameTime(6);
  EXPECT_TRUE(c->isAlerta);
  // Longer than the three seconds after which an ordinary startle ends.
  RunGameTime(5);
  EXPECT_TRUE(c->isAlerta) << "zombie bait never calms down";
}

TEST_F(CivilianTest, PauseAndTheMissionEndFreezeIt) {
  civilianController* c = Walking({{0, 0, 0}, {6, 0, 0}});
  RunGameTime(1);
  mission->isPaused = true;
  // Read after the pause is set and before any frame runs, so the position can be compared
  // exactly.
  const Vector3 held = At(c);
  RunGameTime(1);
  EXPECT_EQ(At(c), held);
  EXPECT_EQ(c->anim->speed, 0);
  mission->isPaused = false;
  // The animator's speed is restored by the civilian's update, so one frame has to pass. Unpausing
  // first also means that the later freeze can come only from the prefinal state.
  Step();
  EXPECT_EQ(c->anim->speed, 1) << "its speed comes back";
  mission->estadoescena = SceneController::EstadosEscena::prefinal;
  const Vector3 frozen = At(c);
  RunGameTime(1);
  EXPECT_EQ(At(c), frozen);
  EXPECT_EQ(c->anim->speed, 0);
}

struct HitCase {
  const char* name;
  bool active;
  std::vector<float> hits;  // damageShoot, each with multiplier 1
  bool dead;
  float damage;
  float bar;  // fill of the health bar (-1: not shown)
};

class CivilianHitTest : public CivilianTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(CivilianHitTest, TakesHitsWhileActive) {
  const HitCase& h = GetParam();
  civilianController* c = Civilian({{0, 0, 0}});
  c->isCanvasVisible = true;
  // A zero delay activates within this call, so the hits below land on an active civilian without
  // a frame in between.
  if (h.active) c->StartRoutine(c->ActivarCivil(0));
  for (float d : h.hits)
    c->ApplyDamage(d, 1, Vector3(0, 0, 1), c->Spine2.get(), c->Spine2->position(), 2);
  EXPECT_EQ(c->isDead, h.dead);
  EXPECT_FLOAT_EQ(c->damage, h.damage);
  // The bar shows damage taken, not health left: 9.99 of 10 fills it to 0.999. A civilian killed
  // by the hits must have its canvas hidden, hence -1 for the deadly cases.
  if (h.bar >= 0) {
    EXPECT_TRUE(c->canvasobj->activeSelf());
    EXPECT_NEAR(c->damage_slider->fillAmount(), h.bar, 1e-4);
  } else {
    EXPECT_FALSE(c->canvasobj->activeSelf());
  }
  // With three hits of 6 the second one kills, and the third must not count the same death again.
  EXPECT_EQ(MissionTempData::civilesDied, h.dead ? 1 : 0);
}

// The template's health is 10 and damage is capped there: 6 + 6 gives 10, not 12. Reaching the
// limit exactly is enough to kill.
INSTANTIATE_TEST_SUITE_P(
    Civilian, CivilianHitTest,
    ::testing::Values(
        HitCase{"ABlastBeforeItAppearsIsIgnored", false, {50}, false, 0, -1},
        HitCase{"FullHealthKillsAtOnce", true, {10}, true, 10, -1},
        HitCase{"JustShortLeavesItAliveWithTheBarNearlyFull", true, {9.99f}, false, 9.99f, 0.999f},
        HitCase{"HitsAfterDeathChangeNothing", true, {6, 6, 6}, true, 10, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CivilianTest, DeathMakesARagdollPushesTheStruckBoneAndDropsWhatItHeld) {
  civilianController* c = Civilian({{0, 0, 0}});
  GameObject* bag = GameObject::Create("bag");
  // The collider starts disabled, so finding it enabled later proves that the drop switched it on.
  bag->AddComponent<engine::BoxCollider>()->setEnabled(false);
  bag->transform()->SetParent(c->RightForeArm.get(), false);
  c->objectosujetando = bag;
  c->StartRoutine(c->ActivarCivil(0));
  // 5 times the multiplier 2 makes 10, exactly the civilian's health.
  c->ApplyDamage(5, 2, Vector3(0, 0, 1), c->Head.get(), c->Head->position(), 0);
  ASSERT_TRUE(c->isDead);
  EXPECT_TRUE(c->isRigidbodyActivated);
  int bodies = 0, joints = 0;
  for (engine::Transform* bone :
       {c->Hips.get(), c->LeftUpLeg.get(), c->RightUpLeg.get(), c->LeftLeg.get(), c->RightLeg.get(),
        c->Spine2.get(), c->Head.get(), c->LeftArm.get(), c->RightArm.get(), c->LeftForeArm.get(),
        c->RightForeArm.get()}) {
    auto* rb = bone->gameObject()->GetComponent<engine::Rigidbody>();
    // Only a non-kinematic body counts, since physics does not move a kinematic one. The null test
    // comes first for bones that have no body.
    bodies += rb && !rb->isKinematic;
    joints += bone->gameObject()->GetComponent<engine::CharacterJoint>() != nullptr;
  }
  EXPECT_EQ(bodies, 11);
  // Eleven bodies joined in one tree need ten links; the root bone has no joint.
  EXPECT_EQ(joints, 10);
  EXPECT_EQ(c->Head->gameObject()->GetComponent<engine::CharacterJoint>()->connectedBody.get(),
            c->Spine2->gameObject()->GetComponent<engine::Rigidbody>());
  EXPECT_FALSE(c->Head->gameObject()->GetComponent<engine::Collider>()->isTrigger());
  // An animator left running would keep writing the bone poses over the ragdoll's.
  EXPECT_FALSE(c->anim->enabled());
  EXPECT_EQ(bag->transform()->parent(), nullptr);
  EXPECT_TRUE(bag->GetComponent<engine::Collider>()->enabled());
  EXPECT_NE(bag->GetComponent<engine::Rigidbody>(), nullptr);
  // The push shows in the body's velocity only once physics has stepped.
  Step(2);
  EXPECT_GT(c->Head->gameObject()->GetComponent<engine::Rigidbody>()->velocity().z, 1)
      << "pushed along the shot";
}

TEST_F(CivilianTest, OneCountedAsAnEnemyDiesAsAnEnemy) {
  civilianController* c = Civilian({{0, 0, 0}});
  c->IsEnemy = true;
  c->StartRoutine(c->ActivarCivil(0));
  // No bone is given, so this also covers a deadly hit that has nothing to push.
  c->ApplyDamage(10, 2, Vector3(0, 0, 1), nullptr, Vector3(0, 0, 0), 0);
  EXPECT_TRUE(c->isDead);
  EXPECT_EQ(MissionTempData::enemiesDied, 1);
  EXPECT_EQ(MissionTempData::civilesDied, 0);
}

TEST_F(CivilianTest, PendingDamageIsBookedOnlyWhileActive) {
  civilianController* c = Civilian({{0, 0, 0}});
  EXPECT_EQ(c->AccumulateDamage(20).AccumulatedDamage, 0);
  c->StartRoutine(c->ActivarCivil(0));
  // The 20 offered before activation left nothing behind, so the sum starts from 4. The next 6
  // brings it to 10, the civilian's health, and IsAlive turns false.
  EXPECT_EQ(c->AccumulateDamage(4).AccumulatedDamage, 4);
  EXPECT_TRUE(c->accDamage.IsAlive);
  EXPECT_FALSE(c->AccumulateDamage(6).IsAlive) << "booked damage reaching its health kills";
  c->CleanAccumulatedDamage();
  EXPECT_EQ(c->accDamage.AccumulatedDamage, 0);
  EXPECT_TRUE(c->accDamage.IsAlive);
}

TEST_F(CivilianTest, AfterAZombieFightItIsTerrifiedAgain) {
  civilianController* c = Civilian({{0, 0, 0}});
  c->StartRoutine(c->ActivarCivil(0));
  c->help_obj->SetActive(true);
  c->anim->SetBool("fight_OUT", true);
  c->ResetPostFight();
  EXPECT_TRUE(c->anim->GetBool("out_terrified"));
  EXPECT_FALSE(c->anim->GetBool("fight_OUT"));
  EXPECT_FALSE(c->help_obj->activeSelf());
}

TEST_F(CivilianTest, ItsLookPivotGoesWithIt) {
  // The mission's clean-up destroys its civilians; their pivots must not pile up mission after
  // mission.
  civilianController* c = Walking({{0, 0, 0}, {0, 0, 4}});
  // The Ref reads as empty once its object is destroyed, which a raw pointer could not show.
  engine::Ref<GameObject> pivot = c->looktargetpersonaje;
  ASSERT_TRUE(pivot);
  engine::Destroy(c->gameObject());
  // Destruction is completed by the frame, not by the Destroy call.
  Step();
  EXPECT_FALSE(pivot);
}

}  // namespace
