// Player cover points: the spline point and the sampled curve (short lists included), the
// protection gathered by the sphere cast when the cover point starts, the automatic badge, and
// the cover network of the chapter 1 scene.

#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/effects/canvas_cobertura.h"
#include "combat/effects/destruction_simple.h"
#include "combat/player/spawn_player_values.h"
#include "missions/runtime/scripting/blackboard_smart_objects.h"
#include "core/centinelas.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_manager.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::Vector3;

// Compares component by component within 1e-5, since the spline arithmetic and the composed
// transforms yield floats that need not be bit-exact. EXPECT_NEAR does not abort, so one failing
// call reports x, y and z together.
void ExpectNear(const Vector3& got, const Vector3& want) {
  EXPECT_NEAR(got.x, want.x, 1e-5f);
  EXPECT_NEAR(got.y, want.y, 1e-5f);
  EXPECT_NEAR(got.z, want.z, 1e-5f);
}

// --- GetPoint ---

struct PointCase {
  // Becomes the suffix of the generated test name, so it must be unique within the suite and hold
  // only letters, digits and underscores.
  std::string name;
  // With four or more points the first and the last only shape the curve, which runs from the
  // second point to the second-to-last. Shorter lists are followed from end to end.
  std::vector<Vector3> points;
  // Fraction of the whole curve from 0 to 1, not of one segment. With five points there are two
  // segments, so 0.75 scales to 1.5: the second segment, halfway along.
  float t;
  Vector3 want;
};

// The expected values fit a Catmull-Rom segment, whose midpoint weighs its four points by -1/16,
// 9/16, 9/16 and -1/16. For x here: (-0 + 9*1 + 9*3 - 4) / 16 = 2; for z: (0 + 0 + 9*1 - 2) / 16 =
// 0.4375.
const std::vector<Vector3> kFour = {{0, 0, 0}, {1, 2, 0}, {3, 2, 1}, {4, 0, 2}};
// Repeats kFour and adds one point, so its first segment is the one of kFour: t = 0.25 here must
// give the same point as t = 0.5 there. The second segment uses points two to five; its midpoint x
// is (-1 + 9*3 + 9*4 - 6) / 16 = 3.5.
const std::vector<Vector3> kFive = {{0, 0, 0}, {1, 2, 0}, {3, 2, 1}, {4, 0, 2}, {6, 1, 0}};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PointCase. Without it a failure would show the parameter as raw bytes.
void PrintTo(const PointCase& c, std::ostream* os) {
  *os << c.name;
}

class GetPointTest : public ::testing::TestWithParam<PointCase> {};

TEST_P(GetPointTest, GivesTheCurvePoint) {
  const PointCase& c = GetParam();
  ExpectNear(SpawnPlayerValues::GetPoint(c.points, c.t), c.want);
}

INSTANTIATE_TEST_SUITE_P(
    Spline, GetPointTest,
    ::testing::Values(
        // Four points: one segment from the second point to the third.
        PointCase{"FourAtStartIsTheSecondPoint", kFour, 0, {1, 2, 0}},
        PointCase{"FourAtHalf", kFour, 0.5f, {2, 2.25f, 0.4375f}},
        PointCase{"FourAtQuarter", kFour, 0.25f, {1.453125f, 2.1875f, 0.1796875f}},
        PointCase{"FourAtEndIsTheSecondToLast", kFour, 1, {3, 2, 1}},
        // Five points: two segments; t = 0.5 is their joint.
        PointCase{"FiveAtQuarter", kFive, 0.25f, {2, 2.25f, 0.4375f}},
        PointCase{"FiveAtHalfIsTheThirdPoint", kFive, 0.5f, {3, 2, 1}},
        PointCase{"FiveAtThreeQuarters", kFive, 0.75f, {3.5f, 0.9375f, 1.6875f}},
        PointCase{"FiveAtEndIsTheSecondToLast", kFive, 1, {4, 0, 2}},
        // Fewer than four: the straight polyline through them.
        PointCase{
            "ThreeAtHalfIsTheMiddlePoint", {{0, 0, 0}, {2, 0, 0}, {2, 4, 0}}, 0.5f, {2, 0, 0}},
        PointCase{"ThreeAtThreeQuarters", {{0, 0, 0}, {2, 0, 0}, {2, 4, 0}}, 0.75f, {2, 2, 0}},
        PointCase{"ThreeAtEndIsTheLast", {{0, 0, 0}, {2, 0, 0}, {2, 4, 0}}, 1, {2, 4, 0}},
        PointCase{"TwoAreALine", {{0, 0, 0}, {0, 0, 10}}, 0.3f, {0, 0, 3}},
        PointCase{"OneIsThatPoint", {{5, 6, 7}}, 0.6f, {5, 6, 7}},
        PointCase{"NoneIsZero", {}, 0.5f, {0, 0, 0}}),
    [](const ::testing::TestParamInfo<PointCase>& info) { return info.param.name; });

// --- GetBezierCurve ---

struct CurveCase {
  std::string name;
  std::vector<Vector3> waypoints;
  bool isLoop;
  // The waypoints are first expanded to m control points. Open with five: 3 + 3 inner + 3 = 9
  // points, so 28 samples; looped with four: 4 + 2 = 6 points, so 19. An empty waypoint list gives
  // 0 samples, not 1.
  size_t samples;  // 3 m + 1 for a control list of m points
  // Tripling the end waypoints makes an open curve touch both of them, although the spline skips
  // its outermost control points. A looped curve also ends at the last waypoint: it does not run
  // on back to the first. Both fields are unused when samples is 0.
  Vector3 first, last;
};

void PrintTo(const CurveCase& c, std::ostream* os) {
  *os << c.name;
}

class GetBezierCurveTest : public ::testing::TestWithParam<CurveCase> {};

TEST_P(GetBezierCurveTest, SamplesTheControlList) {
  const CurveCase& c = GetParam();
  std::vector<Vector3> curve = SpawnPlayerValues::GetBezierCurve(c.waypoints, c.isLoop);
  // Fatal on purpose: a wrong size could mean an empty curve, on which front() and back() below
  // are undefined.
  ASSERT_EQ(curve.size(), c.samples);
  if (curve.empty()) return;
  ExpectNear(curve.front(), c.first);
  ExpectNear(curve.back(), c.last);
}

INSTANTIATE_TEST_SUITE_P(
    Samples, GetBezierCurveTest,
    ::testing::Values(
        // Open: the first waypoint three times, the inner ones, the last three times (one
        // waypoint: six); looped: n + 2.
        CurveCase{"OpenTwo", {{0, 0, 0}, {0, 0, 6}}, false, 19, {0, 0, 0}, {0, 0, 6}},
        CurveCase{"OpenFive", kFive, false, 28, {0, 0, 0}, {6, 1, 0}},
        CurveCase{"OpenOne", {{1, 2, 3}}, false, 19, {1, 2, 3}, {1, 2, 3}},
        CurveCase{"LoopFour", kFour, true, 19, {0, 0, 0}, {4, 0, 2}},
        CurveCase{"LoopOne", {{1, 2, 3}}, true, 10, {1, 2, 3}, {1, 2, 3}},
        CurveCase{"OpenNone", {}, false, 0, {}, {}}, CurveCase{"LoopNone", {}, true, 0, {}, {}}),
    [](const ::testing::TestParamInfo<CurveCase>& info) { return info.param.name; });

// --- protection and badge ---

class CoverPointTest : public coverline::testing::EngineTest {
 protected:
  // A cover point at the origin facing +z.
  SpawnPlayerValues* Cover() {
    // Each call makes a new object, so a test can hold several covers at once. Fields that the
    // start step reads must be set before Step().
    return engine::GameObject::Create("cover")->AddComponent<SpawnPlayerValues>();
  }
  // A box collider at `p`, with a destructible on the same object unless `onParent`, where the
  // destructible sits on a parent object instead.
  DestructionSimple* Piece(const std::string& name, const Vector3& p, bool close,
                           bool onParent = false) {
    engine::GameObject* holder = engine::GameObject::Create(name);
    holder->transform()->setPosition(p);
    engine::GameObject* body = holder;
    if (onParent) {
      body = engine::GameObject::Create(name + "_body");
      // With false the body keeps its local pose under the holder, which puts the collider at `p`.
      // It was created at the origin, not at the holder's place.
      body->transform()->SetParent(holder->transform(), false);
    }
    body->AddComponent<engine::BoxCollider>()->setSize({1, 1, 0.4f});
    auto* piece = holder->AddComponent<DestructionSimple>();
    // Decides the list a piece found by the cast goes to: true for objs_destruibles, false for
    // objs_destruibles_opcionales.
    piece->AfectaCoverCercano = close;
    return piece;
  }
  // Turns the references into plain pointers, so that EXPECT_EQ compares identity, order and
  // repeated entries.
  static std::vector<DestructionSimple*> Raw(const std::vector<engine::Ref<DestructionSimple>>& l) {
    std::vector<DestructionSimple*> out;
    for (const auto& r : l) out.push_back(r.get());
    return out;
  }
};

TEST_F(CoverPointTest, StartSortsThePiecesTheCastFindsAndAppendsTheManualOnes) {
  SpawnPlayerValues* cover = Cover();
  DestructionSimple* wall = Piece("wall", {0, 0, 1.5f}, true);
  // A second collider of the same piece: the piece is listed once per collider hit.
  engine::GameObject* top = engine::GameObject::Create("wall_top");
  // The top has a collider but no destructible of its own; its hit counts for the wall because the
  // destructible is looked up on the parent. That is why wall is expected twice below.
  top->transform()->SetParent(wall->transform(), false);
  top->transform()->setLocalPosition({0, 1, 0});
  top->AddComponent<engine::BoxCollider>();
  DestructionSimple* barrel = Piece("barrel", {1, 0, 2.5f}, false);
  DestructionSimple* post = Piece("post", {-1, 0, 3}, true, /*onParent=*/true);
  Piece("far", {0, 0, 8}, true);                                            // beyond the cast
  DestructionSimple* behind = Piece("behind", {0, 0, -4}, true);            // behind the cover
  engine::GameObject::Create("rock")->AddComponent<engine::BoxCollider>();  // no destructible
  // Far off to the side and flagged as close, yet expected among the optional pieces: manual
  // entries are appended there whatever their flag says.
  DestructionSimple* manual = Piece("manual", {20, 0, 0}, true);
  cover->objs_destruibles = {engine::Ref<DestructionSimple>(behind)};  // replaced at start
  cover->objs_destruibles_adicionales_manual = {engine::Ref<DestructionSimple>(manual)};
  Step();
  EXPECT_EQ(Raw(cover->objs_destruibles), (std::vector<DestructionSimple*>{wall, wall, post}));
  EXPECT_EQ(Raw(cover->objs_destruibles_opcionales),
            (std::vector<DestructionSimple*>{barrel, manual}));
}

TEST_F(CoverPointTest, WithoutListedSmartObjectsItTakesThoseOfItsOwnObject) {
  SpawnPlayerValues* own = Cover();
  auto* first = own->gameObject()->AddComponent<WriteInBlackboard>();
  auto* second = own->gameObject()->AddComponent<CompareBlackboard>();
  SpawnPlayerValues* listed = Cover();
  // This component sits on the cover's own object and must be ignored, because the list set below
  // is not empty.
  listed->gameObject()->AddComponent<WriteInBlackboard>();
  auto* elsewhere = engine::GameObject::Create("switch")->AddComponent<WriteInBlackboard>();
  listed->SmartObjects = {engine::Ref<SmartObject>(elsewhere)};
  Step();
  ASSERT_EQ(own->SmartObjects.size(), 2u);
  EXPECT_EQ(own->SmartObjects[0].get(), first);
  EXPECT_EQ(own->SmartObjects[1].get(), second);
  ASSERT_EQ(listed->SmartObjects.size(), 1u);  // the level's list stands
  EXPECT_EQ(listed->SmartObjects[0].get(), elsewhere);
}

TEST_F(CoverPointTest, TheCastReachesAsFarAsItsRadius) {
  SpawnPlayerValues* cover = Cover();
  // Set before Step(), as the cast runs at start. The piece at z = 7 lies beyond the radius
  // itself, so the sphere has to travel forward to touch it.
  cover->radioInfluencia = 4;
  DestructionSimple* far = Piece("far", {0, 0, 7}, true);
  Step();
  EXPECT_EQ(Raw(cover->objs_destruibles), (std::vector<DestructionSimple*>{far}));
}

TEST_F(CoverPointTest, AnAutomaticBadgeIsPlacedWhereTheLevelSaysUnderItsParent) {
  SpawnPlayerValues* cover = Cover();
  engine::GameObject* holder = engine::GameObject::Create("holder");
  // Moves the parent off the origin so that local and world positions differ: local {0, 2, 1} must
  // come out as world {10, 2, 1}.
  holder->transform()->setPosition({10, 0, 0});
  engine::GameObject* place = engine::GameObject::Create("badge_place");
  place->transform()->SetParent(holder->transform(), false);
  place->transform()->setLocalPosition({0, 2, 1});
  place->transform()->setLocalRotation(engine::Quaternion::Euler(0, 90, 0));
  cover->ref_AutomaticCover = place->transform();
  Step();
  CanvasCobertura* badge = cover->coberturaCanvasLinked.get();
  ASSERT_NE(badge, nullptr);
  // The badge becomes a sibling of the place object, not its child, and copies its local position
  // and rotation.
  EXPECT_EQ(badge->transform()->parent(), holder->transform());
  ExpectNear(badge->transform()->localPosition(), {0, 2, 1});
  ExpectNear(badge->transform()->position(), {10, 2, 1});
  ExpectNear(badge->transform()->localEulerAngles(), {0, 90, 0});
}

TEST_F(CoverPointTest, ALinkedBadgeOrNoPlaceMeansNoAutomaticBadge) {
  SpawnPlayerValues* linked = Cover();
  auto* own = engine::GameObject::Create("own_badge")->AddComponent<CanvasCobertura>();
  linked->coberturaCanvasLinked = own;
  linked->ref_AutomaticCover = engine::GameObject::Create("place")->transform();
  SpawnPlayerValues* unplaced = Cover();
  Step();
  EXPECT_EQ(linked->coberturaCanvasLinked.get(), own);
  EXPECT_EQ(unplaced->coberturaCanvasLinked.get(), nullptr);
  // Counts over the whole scene, so a stray badge that no cover links to would also fail the test.
  EXPECT_EQ(engine::FindObjectsOfType<CanvasCobertura>().size(), 1u);
}

// --- the chapter 1 scene ---

using ChapterCoversTest = coverline::testing::EngineTest;

// Looks the cover up by its path below SpawnsPlayer and gives null if the object or its component
// is absent.
SpawnPlayerValues* CoverNamed(const std::string& name) {
  engine::GameObject* go = engine::GameObject::Find("SpawnsPlayer/" + name);
  return go ? go->GetComponent<SpawnPlayerValues>() : nullptr;
}

std::vector<std::string> Names(const std::vector<engine::Ref<DestructionSimple>>& l) {
  std::vector<std::string> out;
  // An empty reference becomes a readable entry, so it shows up as a mismatch instead of being
  // dereferenced.
  for (const auto& r : l) out.push_back(r ? r->gameObject()->name() : "<none>");
  return out;
}

TEST_F(ChapterCoversTest, EveryCoverPointHoldsItsPiecesAndLinks) {
  Centinelas::mission_load = "mission_1";
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("chapter1"));
  // The protection lists and the automatic badge are filled in when the covers start, so they can
  // be checked only after this step.
  Step();
  struct Expect {
    std::string cover;
    std::vector<std::string> close, optional;
  };
  for (const Expect& e : std::vector<Expect>{{"cover_start", {"sandbags_start"}, {"barrel_start"}},
                                             {"cover_start_left", {"crate_start_left"}, {}},
                                             {"cover_start_right", {"crate_start_right"}, {}},
                                             {"cover_market", {"wall_market"}, {}},
                                             {"cover_hill", {"rock_hill"}, {}},
                                             {"cover_hill_rock", {"rock_hill_rock"}, {}}}) {
    SCOPED_TRACE(e.cover);
    SpawnPlayerValues* s = CoverNamed(e.cover);
    // Ends the whole test on a missing cover. The link checks after the loop rely on this: each
    // cover they name is in the table, so they neither dereference null nor pass by comparing null
    // with null.
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(Names(s->objs_destruibles), e.close);
    EXPECT_EQ(Names(s->objs_destruibles_opcionales), e.optional);
  }
  SpawnPlayerValues* start = CoverNamed("cover_start");
  EXPECT_EQ(start->nextSpawnPlayerFront.get(), CoverNamed("cover_market"));
  EXPECT_EQ(start->nextSpawnPlayerLeft.get(), CoverNamed("cover_start_left"));
  EXPECT_EQ(start->nextSpawnPlayerRight.get(), CoverNamed("cover_start_right"));
  EXPECT_EQ(start->nextSpawnPlayerFront_CameraPoints.size(), 3u);
  // The side cover reaches the market through nextSpawnPlayerFwd, a different field from the
  // nextSpawnPlayerFront used by the start cover. Links are one-way, and the market's back link
  // names the start cover alone.
  EXPECT_EQ(CoverNamed("cover_start_left")->nextSpawnPlayerFwd.get(), CoverNamed("cover_market"));
  EXPECT_EQ(CoverNamed("cover_market")->nextSpawnPlayerBack.get(), start);
  EXPECT_EQ(CoverNamed("cover_hill")->nextSpawnPlayerRight.get(), CoverNamed("cover_hill_rock"));
  EXPECT_EQ(CoverNamed("cover_hill_rock")->nextSpawnPlayerLeft.get(), CoverNamed("cover_hill"));
  // The start cover's automatic badge, under the cover point.
  ASSERT_NE(start->coberturaCanvasLinked.get(), nullptr);
  EXPECT_EQ(start->coberturaCanvasLinked->transform()->parent(), start->transform());
}

}  // namespace
