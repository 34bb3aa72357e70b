// The rail ride: the rails laid per row along the curve, the pool of track segments recycled
// over a lap, the open track's lethal end (once), a start past the end of the track, the closed
// track's restart and the run-on after the mission's end.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/effects/combine_children.h"
#include "combat/player/player_control.h"
#include "combat/vehicles/rail_path_system.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/renderer.h"
#include "engine/scene/template_asset.h"
#include "missions/runtime/mission_temp_data.h"
#include "missions/runtime/scene_controller.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;

std::shared_ptr<engine::Template> RailTemplate(const std::string& name, int lightmap) {
  return engine::Template::FromText(
      name, R"({"format": "template/1", "root": {"name": ")" + name +
                R"(", "components": [{"type": "MeshRenderer", "fields": {"lightmapIndex": )" +
                std::to_string(lightmap) +
                R"(, "lightmapScaleOffset": [0.5, 0.25, 0.1, 0.2]}}]}})");
}

class RailPathSystemTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    MissionTempData::resetValues();
    GameObject* missionGo = GameObject::Create("mission");
    missionGo->SetActive(false);
    mission = missionGo->AddComponent<SceneController>();
    rail = GameObject::Create("Rail")->AddComponent<RailPathSystem>();
    rail->myscenecontroller = mission;
  }

  // A straight track of `length` along +z through evenly spaced waypoints.
  void Track(float length, int waypoints = 3) {
    for (int i = 0; i < waypoints; ++i) {
      GameObject* p = GameObject::Create("rail_" + std::to_string(i));
      p->transform()->setPosition({0, 0, length * i / (waypoints - 1)});
      rail->pointsPath.emplace_back(p->transform());
    }
  }
  engine::Transform* Car(const char* name) { return GameObject::Create(name)->transform(); }
  void Segments(int count) {
    rail->UpdateSegmentos = true;
    for (int i = 0; i < count; ++i) rail->segmentos.emplace_back(Car("segment"));
  }
  PlayerControl* Player() {
    GameObject* body = GameObject::Create("Player");
    PlayerControl* player = body->AddComponent<PlayerControl>();
    player->myscenecontroller = mission;
    mission->myplayercontrol = player;
    return player;
  }

  SceneController* mission = nullptr;
  RailPathSystem* rail = nullptr;
};

TEST_F(RailPathSystemTest, RailsAreLaidPerRowFromTheFirstSampleSpacedByTheDistance) {
  Track(30);
  auto rowA = RailTemplate("sleeper", 3);
  auto rowB = RailTemplate("rail", 4);
  rail->RailwayTemplate.emplace_back("sleeper", rowA, rowA->root());
  rail->RailwayTemplate.emplace_back("rail", rowB, rowB->root());
  rail->distaceBetweenRailway = 2.5f;
  rail->Starting2();
  ASSERT_TRUE(rail->isActivo);

  std::vector<GameObject*> rows;
  for (CombineChildren* c : engine::FindObjectsOfType<CombineChildren>()) {
    EXPECT_EQ(c->gameObject()->name(), "railes");
    EXPECT_TRUE(c->affectLightmap);
    rows.push_back(c->gameObject());
  }
  ASSERT_EQ(rows.size(), 2u);
  for (GameObject* row : rows) {
    const auto pieces = row->transform()->children();
    ASSERT_GE(pieces.size(), 10u);
    // Each row starts anew at the first sample and looks back toward where rows begin.
    EXPECT_LT(Vector3::Distance(pieces.front()->position(), rail->waypoints_final.front()), 1e-4f);
    EXPECT_LT(pieces.front()->forward().z, -0.99f);
    const int lightmap =
        pieces.front()->gameObject()->GetComponent<engine::Renderer>()->lightmapIndex;
    EXPECT_TRUE(lightmap == 3 || lightmap == 4);
    for (size_t i = 1; i < pieces.size(); ++i) {
      const float gap = Vector3::Distance(pieces[i]->position(), pieces[i - 1]->position());
      EXPECT_GT(gap, 2.5f) << "piece " << i;
      EXPECT_LT(gap, 2.5f + 30.0f / 15) << "piece " << i;  // within a sample of the spacing
      // A piece looks back toward the one before it.
      EXPECT_LT(pieces[i]->forward().z, -0.99f) << "piece " << i;
      const auto* r = pieces[i]->gameObject()->GetComponent<engine::Renderer>();
      EXPECT_EQ(r->lightmapIndex, lightmap);
      EXPECT_FLOAT_EQ(r->lightmapScaleOffset.y, 0.25f);
    }
  }
}

TEST_F(RailPathSystemTest, TheTrainStartsAtItsClockWithTheWagonsBehindAndFollowsTheTrack) {
  Track(100);
  rail->train = Car("train");
  rail->vagones = {engine::Ref<engine::Transform>(Car("wagon0")),
                   engine::Ref<engine::Transform>(Car("wagon1"))};
  rail->OffsetPathInitial = 4;
  rail->counterTotal = 20;
  rail->Starting2();
  EXPECT_FLOAT_EQ(rail->countertime, 10);
  EXPECT_NEAR(rail->TotalDistancePath, 100, 1e-3f);
  // The clock 10 of 20: the locomotive at half the track, the wagons a tenth apart behind it.
  EXPECT_LT(Vector3::Distance(rail->train->position(), rail->GetPositionInternal(0.5f)), 1e-4f);
  EXPECT_LT(Vector3::Distance(rail->vagones[0]->position(), rail->GetPositionInternal(0.4f)),
            1e-4f);
  EXPECT_LT(Vector3::Distance(rail->vagones[1]->position(), rail->GetPositionInternal(0.3f)),
            1e-4f);
  EXPECT_NEAR(rail->train->position().z, 50, 5);
  EXPECT_GT(rail->train->forward().z, 0.99f);
  EXPECT_GT(rail->vagones[1]->forward().z, 0.99f);
  RunFor(2);
  EXPECT_GT(rail->train->position().z, 55);
  EXPECT_NEAR(rail->countertime, 12, 0.05f);
}

TEST_F(RailPathSystemTest, SegmentsAreRecycledAheadOfTheTrainOverAFullLap) {
  Track(400, 5);
  rail->isLoop = true;
  // Back to the start of a closed track.
  rail->pointsPath.pop_back();
  Segments(4);
  rail->counterTotal = 20;
  rail->OffsetPathInitial = -6;  // the clock starts at 0
  rail->Starting2();
  ASSERT_GT(rail->totalSegmentosSlice, 6);
  const int slots = static_cast<int>(rail->totalSegmentosSlice) + 1;
  // Six placed at the start, the pool used round.
  EXPECT_EQ(rail->lastSegmentoCounter, 5);
  EXPECT_EQ(rail->lastSegmentoMoved, 6 % 4);
  std::set<int> slotsSeen;
  int wraps = 0, last = rail->lastSegmentoCounter;
  // A lap and a quarter: past the slots placed at the start again.
  for (int frame = 0; frame < 60 * 26; ++frame) {
    Step();
    if (rail->lastSegmentoCounter < last) ++wraps;
    last = rail->lastSegmentoCounter;
    slotsSeen.insert(rail->lastSegmentoCounter);
    // The slot placed last stays ahead of the train (or has wrapped round to the track's start).
    const float a = rail->countertime / rail->counterTotal;
    const float d = rail->lastSegmentoCounter * rail->distanceUnitaria / rail->TotalDistancePath;
    EXPECT_TRUE(d >= a || a > 0.85f) << "frame " << frame;
  }
  EXPECT_EQ(wraps, 1);
  EXPECT_EQ(static_cast<int>(slotsSeen.size()), slots);
  // The segment placed last sits on its slot, looking along the track.
  engine::Transform* seg = rail->segmentos[static_cast<size_t>(rail->lastSegmentoMoved)].get();
  const Vector3 at = rail->GetPositionInternal(rail->lastSegmentoCounter * rail->distanceUnitaria /
                                               rail->TotalDistancePath);
  EXPECT_LT(Vector3::Distance(seg->position(), at), 1e-3f);
}

TEST_F(RailPathSystemTest, SegmentsStayPutWithoutThePoolOrTheSetting) {
  struct Case {
    const char* name;
    bool update;
    int segments;
  };
  for (const Case& c : {Case{"setting off", false, 3}, Case{"one segment", true, 1}}) {
    SCOPED_TRACE(c.name);
    rail->segmentos.clear();
    Track(200);
    Segments(c.segments);
    rail->UpdateSegmentos = c.update;
    rail->Starting2();
    RunFor(1);
    EXPECT_EQ(rail->lastSegmentoCounter, -1);
    for (auto& s : rail->segmentos) EXPECT_EQ(s->position(), Vector3::zero());
    rail->pointsPath.clear();
  }
}

TEST_F(RailPathSystemTest, AStartPastTheEndOfTheTrackPlacesEachSlotOnceAndDoesNotHang) {
  Track(200);
  Segments(3);
  rail->counterTotal = 10;
  rail->OffsetPathInitial = 30;  // t0 = 3.6: the track test holds for every slot
  rail->Starting2();
  EXPECT_TRUE(rail->isActivo);
  EXPECT_LE(rail->lastSegmentoCounter, static_cast<int>(rail->totalSegmentosSlice));
  EXPECT_GE(rail->lastSegmentoCounter, 0);
}

TEST_F(RailPathSystemTest, TheEndOfAnOpenTrackKillsThePlayerOnceAndOnlyWhenSet) {
  struct Case {
    const char* name;
    bool endMission;
    float lifeAfter;
  };
  for (const Case& c : {Case{"lethal end", true, 15000}, Case{"plain end", false, 25000}}) {
    SCOPED_TRACE(c.name);
    rail->pointsPath.clear();
    Track(50);
    PlayerControl* player = Player();
    Step();
    player->setEnabled(false);
    player->actual_life = 25000;
    rail->train = Car("train");
    rail->EndMissionOnFinalPath = c.endMission;
    rail->counterTotal = 8;
    rail->Starting2();
    RunFor(4);  // two seconds past the end
    EXPECT_FLOAT_EQ(player->actual_life, c.lifeAfter);
    EXPECT_EQ(rail->endOfTrackHit(), c.endMission);
    EXPECT_NEAR(rail->train->position().z, 50, 2) << "the train stays at the end";
    if (c.endMission) EXPECT_EQ(player->lastOrigenDamage, PlayerControl::origenDamage::destruible);
  }
}

TEST_F(RailPathSystemTest, AClosedTrackStartsOverWithTheWagonsTakenFromTheEnd) {
  Track(90, 4);
  rail->isLoop = true;
  rail->train = Car("train");
  rail->vagones = {engine::Ref<engine::Transform>(Car("wagon0"))};
  rail->counterTotal = 10;
  rail->OffsetPathInitial = 3.9f;  // the clock starts just short of the end
  rail->Starting2();
  Step();
  ASSERT_GT(rail->countertime, 9.9f);
  Step(9);
  EXPECT_LT(rail->countertime, 0.2f) << "back to the start in the frame that reached the end";
  EXPECT_TRUE(rail->isActivo);
  // The locomotive heads for the start, the closed track's end and start being one place.
  EXPECT_LT(Vector3::Distance(rail->train->position(), rail->GetPositionInternal(0)), 5);
}

TEST_F(RailPathSystemTest, AfterTheMissionEndsTheTrainRunsTwoAndAHalfSecondsThenFreezes) {
  Track(300);
  rail->counterTotal = 100;
  rail->Starting2();
  mission->estadoescena = SceneController::EstadosEscena::prefinal;
  RunFor(2.4);
  const float running = rail->countertime;
  EXPECT_NEAR(running, 6 + 2.4f, 0.05f);
  RunFor(1);
  EXPECT_NEAR(rail->countertime, 6 + 2.5f, 0.05f);
  // A paused mission holds the clock.
  mission->estadoescena = SceneController::EstadosEscena::normal;
  mission->isPaused = true;
  const float held = rail->countertime;
  RunFor(1);
  EXPECT_FLOAT_EQ(rail->countertime, held);
}

TEST_F(RailPathSystemTest, ATrackWithoutTwoWaypointsOrLengthLaysAndMovesNothing) {
  struct Case {
    const char* name;
    int waypoints;
  };
  for (const Case& c : {Case{"one waypoint", 1}, Case{"no length", 2}}) {
    SCOPED_TRACE(c.name);
    rail->pointsPath.clear();
    Track(0, 2);
    rail->pointsPath.resize(static_cast<size_t>(c.waypoints));
    auto row = RailTemplate("sleeper", 1);
    rail->RailwayTemplate = {engine::AssetRef<GameObject>("sleeper", row, row->root())};
    rail->train = Car("train");
    rail->train->setPosition({5, 5, 5});
    rail->Starting2();
    EXPECT_TRUE(rail->isActivo);
    EXPECT_FLOAT_EQ(rail->countertime, 6);
    RunFor(1);
    EXPECT_FLOAT_EQ(rail->countertime, 6);
    EXPECT_EQ(rail->train->position(), Vector3(5, 5, 5));
    EXPECT_EQ(GameObject::Find("railes"), nullptr);
  }
}

TEST_F(RailPathSystemTest, BeforeTheFirstTimeEntryThePointLiesBeforeTheFirstSample) {
  RailPathSystem& r = *rail;
  r.waypoints_finalB_pos = {{0, 0, 0}, {0, 0, 10}, {0, 0, 20}};
  r.waypoints_finalB_tsec = {0.25f, 0.5f, 1.0f};
  EXPECT_FLOAT_EQ(r.GetPositionInternal(0.125f).z, -5);  // the fraction is negative there
  EXPECT_FLOAT_EQ(r.GetPositionInternal(0).z, 0);
  EXPECT_FLOAT_EQ(r.GetPositionInternal(0.375f).z, 5);
  EXPECT_FLOAT_EQ(r.GetPositionInternal(2).z, 20);  // past the end: the last position
  EXPECT_EQ(r.calculateIdFirst(0.1f), 0);
  EXPECT_EQ(r.calculateIdFirst(0.6f), 1);
}

}  // namespace
