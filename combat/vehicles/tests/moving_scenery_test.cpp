// Moving scenery: the endless road's segments laid ahead and relaid when they fall behind, the
// train chain's cars along their track points (the short way round a turn, back to the start
// once all are under way), and the obstacle walker's hops round what blocks it.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/vehicles/moving_scenery.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/physics/collider.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;

class MovingSceneryTest : public coverline::testing::EngineTest {
 protected:
  engine::Transform* Obj(const std::string& name, Vector3 at = {}) {
    GameObject* go = GameObject::Create(name);
    go->transform()->setPosition(at);
    return go->transform();
  }
};

TEST_F(MovingSceneryTest, TheRoadIsLaidAheadAndSegmentsBehindAreRelaidAtItsEnd) {
  GameObject* go = GameObject::Create("road");
  go->SetActive(false);
  auto* road = go->AddComponent<AvanceForward>();
  for (int i = 0; i < 4; ++i) road->segmentos.emplace_back(Obj("segment_" + std::to_string(i)));
  road->direction = {0, 0, -1};
  road->speed = 40;
  go->SetActive(true);
  Step();
  // Laid from 7 segments ahead, 40 apart; the last one waits at the origin.
  EXPECT_FLOAT_EQ(road->segmentos[0]->localPosition().z, 280);
  EXPECT_FLOAT_EQ(road->segmentos[1]->localPosition().z, 320);
  EXPECT_FLOAT_EQ(road->segmentos[2]->localPosition().z, 360);
  EXPECT_FLOAT_EQ(road->segmentos[3]->localPosition().z, 0);
  EXPECT_EQ(road->segmentos[0]->parent(), road->holder());

  // The holder moves back 40 a second; a segment 20 behind is laid again at the far end, one
  // at each check every 0.5 s.
  RunFor(10);
  const float here = go->transform()->position().z;
  EXPECT_GE(road->lastspawn->localPosition().z, 400 + 3 * 40) << "segments were relaid";
  for (const auto& s : road->segmentos) {
    EXPECT_GT(s->position().z, here - 20 - 40) << s->name();
    EXPECT_LT(s->position().z, here + 500 + 40) << s->name();
  }
  EXPECT_LE(road->lastPositionsSpawn.size(), AvanceForward::kMaxPositions);
  RunFor(20);
  EXPECT_EQ(road->lastPositionsSpawn.size(), AvanceForward::kMaxPositions);
}

TEST_F(MovingSceneryTest, TrainCarsStartOnEverySecondPointAndLeaveAtTheEnd) {
  GameObject* go = GameObject::Create("train");
  go->SetActive(false);
  auto* train = go->AddComponent<TrainSystem>();
  for (int i = 0; i < 5; ++i) train->balls.emplace_back(Obj("ball", {0, 0, 10.0f * i}));
  for (int i = 0; i < 4; ++i) train->segmentos.emplace_back(Obj("car"));
  go->SetActive(true);
  Step();
  EXPECT_EQ(train->ball_assigned, (std::vector<int>{0, 2, 4, 5}));
  EXPECT_EQ(train->id_segmentos_out, (std::vector<int>{3}));
  EXPECT_FLOAT_EQ(train->segmentos[3]->position().z, 40);
  // Car 2 on the last point leaves once its progress reaches 0.99.
  RunFor(0.9);
  EXPECT_EQ(train->id_segmentos_out.size(), 1u);
  EXPECT_FLOAT_EQ(train->segmentos[2]->position().z, 40);
  RunFor(0.15);
  EXPECT_EQ(train->id_segmentos_out.size(), 2u);
  // Car 0 still between its first two points: nobody returns to the start.
  EXPECT_LT(train->ball_assigned[0], 2);
  RunFor(1);
  EXPECT_GE(train->ball_assigned[0], 2);
  // Once every car is under way a car that left comes back on the first point.
  bool returned = false;
  for (int f = 0; f < 120 && !returned; ++f) {
    Step();
    for (size_t j = 0; j < train->segmentos.size(); ++j)
      returned = returned || (train->ball_assigned[j] == 0 && train->porcentage[j] < 0.1f);
  }
  EXPECT_TRUE(returned);
}

TEST_F(MovingSceneryTest, ATrainCarTurnsTheShortWayRound) {
  GameObject* go = GameObject::Create("train");
  go->SetActive(false);
  auto* train = go->AddComponent<TrainSystem>();
  train->balls.emplace_back(Obj("from"));
  train->balls.emplace_back(Obj("to", {0, 0, 10}));
  train->balls.emplace_back(Obj("end", {0, 0, 20}));
  train->balls[0]->setEulerAngles({0, 350, 0});
  train->balls[1]->setEulerAngles({0, 10, 0});
  train->segmentos.emplace_back(Obj("car"));
  train->speedForce = 0.5f;
  go->SetActive(true);
  Step();
  RunFor(1);  // progress about a half: heading 0, not 180
  const float y = train->segmentos[0]->eulerAngles().y;
  EXPECT_TRUE(y < 5 || y > 355) << y;
  // A point turned on the way, by itself or by what holds it: the car blends toward its new
  // heading from the next frame.
  engine::Transform* holder = Obj("holder", {0, 0, 10});
  train->balls[1]->SetParent(holder, true);
  struct Turn {
    const char* what;
    engine::Transform* turned;
    float yaw;      // given to `turned`
    float heading;  // the point's yaw in the world then
  };
  const Turn turns[] = {
      {"the point", train->balls[1].get(), 30, 30},
      {"the point again", train->balls[1].get(), 60, 60},
      {"its holder", holder, 20, 80},
  };
  for (const Turn& turn : turns) {
    SCOPED_TRACE(turn.what);
    turn.turned->setEulerAngles({0, turn.yaw, 0});
    Step();
    const float p = train->porcentage[0];
    const float want = turn.heading * p - 10 * (1 - p);
    const float got = train->segmentos[0]->eulerAngles().y;
    EXPECT_NEAR(engine::Mathf::DeltaAngle(got, want), 0, 0.01f) << got << " vs " << want;
  }
}

TEST_F(MovingSceneryTest, TheWalkerHopsTowardItsGoalRoundObstaclesAndStopsWhenBoxedIn) {
  struct Case {
    const char* name;
    std::vector<Vector3> walls;  // boxes below the probes' paths
    float wantX;                 // sideways step of the first hop
    bool stuck;
  };
  const Case cases[] = {
      {"open ground", {}, 0, false},
      {"blocked ahead", {{0, -1, 1.5f}}, -2.5f, false},
      {"blocked ahead and left", {{0, -1, 1.5f}, {-2.5f, -1, 1}}, 2.5f, false},
      {"boxed in", {{0, -1, 1.5f}, {-2.5f, -1, 1}, {2.5f, -1, 1}}, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<GameObject*> made;
    for (const Vector3& w : c.walls) {
      GameObject* wall = GameObject::Create("wall");
      wall->transform()->setPosition(w);
      wall->AddComponent<engine::BoxCollider>();  // a unit box
      made.push_back(wall);
    }
    GameObject* go = GameObject::Create("walker");
    go->SetActive(false);
    auto* walker = go->AddComponent<CreatePath>();
    walker->tr = Obj("body");
    walker->Target = Obj("goal", {0, 0, 50});
    walker->hitLayers = engine::LayerMask(1u);
    made.push_back(go);
    made.push_back(walker->tr->gameObject());
    made.push_back(walker->Target->gameObject());
    ClearLog();
    go->SetActive(true);
    Step();  // the walker stands on its marker: one hop
    const Vector3 m = walker->marker()->position();
    if (c.stuck) {
      EXPECT_EQ(m, Vector3::zero());
      EXPECT_TRUE(LogContains(CreatePath::kNoWay));
    } else {
      EXPECT_NEAR(m.x, c.wantX, 1e-3f);
      EXPECT_NEAR(m.y, 0, 1e-3f);
      EXPECT_GT(m.z, 0.9f);
    }
    for (GameObject* o : made) engine::Destroy(o);
    Step();
  }
}

}  // namespace
