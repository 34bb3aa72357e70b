// The impact marks: the mark of every surface tag and surface kind, the low-detail concrete hole
// of low graphics, marks created at a point with or without a parent, a missing mark tried again
// at the next request, and the marks outliving a mission only as long as the engine does:
// after an engine reset they load again from the new engine's resources instead of pointing at
// freed prototypes.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/effects/bullet_holes.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "tests/support/engine_fixture.h"

namespace {

// One request: a hole by tag, or a mark created by surface kind (kind >= 0).
struct Ask {
  std::string tag;
  int kind = -1;
};
Ask Tag(std::string tag) {
  return {std::move(tag), -1};
}
Ask Kind(int kind) {
  return {"", kind};
}

struct MarkCase {
  const char* name;
  int graphics;                                   // the saved "LevelGraphics"
  std::vector<std::pair<Ask, std::string>> asks;  // in order, with the mark each one gets
};

class ImpactMarkTest : public coverline::testing::EngineTest,
                       public ::testing::WithParamInterface<MarkCase> {};

std::string MarkOf(const Ask& a) {
  if (a.kind >= 0) {
    engine::GameObject* mark =
        BulletHoles::createdbulletHole({1, 2, 3}, engine::Quaternion::identity(), a.kind);
    if (!mark) return "<none>";
    EXPECT_EQ(mark->transform()->parent(), nullptr);
    EXPECT_EQ(mark->transform()->position(), engine::Vector3(1, 2, 3));
    std::string name = mark->name();
    const std::string clone = "(Clone)";
    if (name.size() > clone.size() && name.ends_with(clone))
      name.resize(name.size() - clone.size());
    return name;
  }
  const auto t = BulletHoles::createdbulletHole(a.tag);
  return t && t->root() ? t->root()->name() : "<none>";
}

TEST_P(ImpactMarkTest, EachRequestGetsTheMarkOfItsSurface) {
  const MarkCase& c = GetParam();
  SavedData::SaveInt("LevelGraphics", c.graphics);
  for (const auto& [ask, mark] : c.asks) {
    SCOPED_TRACE("tag '" + ask.tag + "' kind " + std::to_string(ask.kind));
    EXPECT_EQ(MarkOf(ask), mark);
  }
}

const std::string kConcrete = "bulletholeconcrete";
const std::string kConcreteLow = "bulletholeconcrete_low";

INSTANTIATE_TEST_SUITE_P(
    Marks, ImpactMarkTest,
    ::testing::Values(
        MarkCase{"Tags",
                 0,
                 {{Tag("metal"), "bulletholeMetal"},
                  {Tag("glass"), "bulletholeglass"},
                  {Tag("glass_mech"), "bulletholeglass_mech"},
                  {Tag("wood"), "bulletwood"},
                  {Tag("arena"), "arena"},
                  {Tag("snow"), "bulletholesnow"},
                  {Tag("water"), "bulletholewater"},
                  {Tag("Metal"), kConcrete},  // tags compare with their case
                  {Tag("radiation"), kConcrete},
                  {Tag(""), kConcrete}}},
        MarkCase{"SurfaceKinds",
                 0,
                 {{Kind(0), kConcrete},
                  {Kind(1), "bulletholeglass"},
                  {Kind(2), "bulletwood"},
                  {Kind(3), "bulletholeMetal"},
                  {Kind(4), "arena"},
                  {Kind(5), "bulletholesnow"},
                  {Kind(6), "bulletholewater"},
                  {Kind(7), "bulletholeglass_mech"},
                  {Kind(12), kConcrete}}},
        MarkCase{"LowGraphicsByKind", 2, {{Kind(9), kConcreteLow}, {Tag(""), kConcreteLow}}}),
    [](const ::testing::TestParamInfo<MarkCase>& info) { return std::string(info.param.name); });

TEST_F(ImpactMarkTest, AMarkMadeUnderAParentKeepsItsWorldPose) {
  engine::GameObject* wall = engine::GameObject::Create("wall");
  wall->transform()->setPosition({5, 0, 0});
  wall->transform()->setLocalScale({2, 2, 2});
  engine::GameObject* mark = BulletHoles::createdbulletHole(
      {6, 1, 0}, engine::Quaternion::Euler(0, 90, 0), 2, wall->transform());
  ASSERT_NE(mark, nullptr);
  EXPECT_EQ(mark->transform()->parent(), wall->transform());
  EXPECT_LT((mark->transform()->position() - engine::Vector3(6, 1, 0)).magnitude(), 1e-4f);
  EXPECT_LT(
      engine::Quaternion::Angle(mark->transform()->rotation(), engine::Quaternion::Euler(0, 90, 0)),
      0.01f);
}

TEST_F(ImpactMarkTest, AMissingMarkGivesNothingAndIsLookedForAgain) {
  const std::filesystem::path root = dataDir() / "marks";
  std::filesystem::create_directories(root / "Prefabs/splatters");
  engine::Resources::SetRoots({root});
  EXPECT_EQ(BulletHoles::createdbulletHole("wood"), nullptr);
  EXPECT_EQ(BulletHoles::createdbulletHole({0, 0, 0}, engine::Quaternion::identity(), 2), nullptr);
  EXPECT_TRUE(engine::FindObjectsOfType<engine::Transform>().empty()) << "no mark made";
  std::ofstream(root / "Prefabs/splatters/bulletwood.tmpl.json")
      << R"({"format": "template/1", "root": {"name": "bulletwood"}})";
  const auto wood = BulletHoles::createdbulletHole("wood");
  ASSERT_NE(wood, nullptr);
  EXPECT_EQ(wood->root()->name(), "bulletwood");
  EXPECT_NE(BulletHoles::createdbulletHole({0, 0, 0}, engine::Quaternion::identity(), 2), nullptr);
}

// Marks pile up with every shot of a mission: each one removes itself after its lifetime, a hole
// 10 s after it is made, a blood splatter 5 s after.
struct LifetimeCase {
  const char* name;
  int layer;  // of the object hit
  const char* tag;
  double lifetime;
};
class MarkLifetimeTest : public coverline::testing::EngineTest,
                         public ::testing::WithParamInterface<LifetimeCase> {};

TEST_P(MarkLifetimeTest, AMarkRemovesItselfAfterItsLifetime) {
  const LifetimeCase& c = GetParam();
  const auto t = BulletHoles::GetSplat(c.layer, c.tag);
  ASSERT_TRUE(t && t->root());
  const engine::Ref<engine::GameObject> mark(engine::Instantiate(t->root()));
  RunFor(c.lifetime - 0.1);
  EXPECT_TRUE(mark) << "still there just before";
  RunFor(0.2);
  EXPECT_FALSE(mark);
}

INSTANTIATE_TEST_SUITE_P(
    Marks, MarkLifetimeTest,
    ::testing::Values(LifetimeCase{"Concrete", 14, "", 10}, LifetimeCase{"Glass", 11, "", 10},
                      LifetimeCase{"Metal", 17, "", 10}, LifetimeCase{"Wood", 0, "wood", 10},
                      LifetimeCase{"Sand", 0, "arena", 10}, LifetimeCase{"Snow", 0, "snow", 10},
                      LifetimeCase{"Water", 0, "water", 10},
                      LifetimeCase{"MechGlass", 0, "glass_mech", 10},
                      LifetimeCase{"Blood", 8, "", 5},
                      LifetimeCase{"RadiationBlood", 8, "radiation", 5}),
    [](const ::testing::TestParamInfo<LifetimeCase>& info) {
      return std::string(info.param.name);
    });

TEST_F(MarkLifetimeTest, TheLowDetailConcreteHoleGoesToo) {
  SavedData::SaveInt("LevelGraphics", 2);
  const engine::Ref<engine::GameObject> hole(
      BulletHoles::createdbulletHole({0, 0, 0}, engine::Quaternion::identity(), 0));
  ASSERT_TRUE(hole);
  ASSERT_EQ(hole->name().rfind("bulletholeconcrete_low", 0), 0u);
  RunFor(10.1);
  EXPECT_FALSE(hole);
}

class BulletHolesResetTest : public coverline::testing::EngineTest {};

TEST_F(BulletHolesResetTest, MarksLoadAgainAfterAnEngineReset) {
  SavedData::SaveInt("LevelGraphics", 1);
  auto before = BulletHoles::GetSplat(8, "");
  ASSERT_TRUE(before && before->root());
  ASSERT_EQ(BulletHoles::createdbulletHole("")->root()->name(), "bulletholeconcrete_low");
  before.reset();

  engine::Runtime::Reset();  // the saved graphics level goes with the old engine

  const auto blood = BulletHoles::GetSplat(8, "");
  ASSERT_TRUE(blood && blood->root());
  EXPECT_EQ(blood->root()->name(), "bloodsplatter");
  // The detail of the concrete hole is chosen again, from the new engine's settings.
  const auto concrete = BulletHoles::createdbulletHole("");
  ASSERT_TRUE(concrete && concrete->root());
  EXPECT_EQ(concrete->root()->name(), "bulletholeconcrete");
  EXPECT_NE(BulletHoles::createdbulletHole({1, 2, 3}, engine::Quaternion::identity(), 0), nullptr);
}

}  // namespace
