// The old boss's jumps between points while a soldier holds its cover.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "combat/enemies/cobertura_enemy.h"
#include "combat/enemies/tests/soldier_test_support.h"
#include "combat/special_enemies/bosses/boss_viejo_change_pos.h"
#include "engine/math/random.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"

namespace {

using engine::Vector3;

class OldBossTest : public coverline::testing::SoldierTest {
 protected:
  // Builds a cover, a target at the origin and jump points at x 10, 20 and so on, none of them at
  // the origin, so Standing gives -1 until the first jump. Call it before Occupant, which seats a
  // soldier in this cover.
  BossViejo_ChangePos* Jumps(int points) {
    cover_ = engine::GameObject::Create("old_cover")->AddComponent<CoberturaEnemy>();
    target_ = engine::GameObject::Create("old_target")->transform();
    auto* j = engine::GameObject::Create("old_boss")->AddComponent<BossViejo_ChangePos>();
    j->mycoverenemy = cover_;
    j->targetPoint = target_;
    for (int i = 0; i < points; ++i) {
      engine::GameObject* p = engine::GameObject::Create("jump_" + std::to_string(i));
      p->transform()->setPosition({10.0f * (i + 1), 0, 0});
      j->listpoints.emplace_back(p->transform());
    }
    j->curveeffect = engine::Curve::Linear(0, 0, 1, 1);
    j->StartChangeOnTime = 0.5f;
    j->ChangeOnTime = 1;
    return j;
  }
  // Without `skin` the soldier gets no added renderer, and skin_ keeps its earlier value.
  EnemyController* Occupant(bool skin = true) {
    EnemyController* e = Soldier();
    if (skin) {
      engine::GameObject* body = engine::GameObject::Create("body");
      body->transform()->SetParent(e->transform(), false);
      skin_ = body->AddComponent<engine::SkinnedMeshRenderer>();
      skin_->setSharedMaterial(std::make_shared<engine::Material>());
    }
    cover_->enemyasignado = e;
    return e;
  }
  // The index of the point the target stands on, or -1.
  int Standing(const BossViejo_ChangePos* j) const {
    for (size_t i = 0; i < j->listpoints.size(); ++i)
      if (Vector3::Distance(target_->position(), j->listpoints[i]->position()) < 1e-3f)
        return static_cast<int>(i);
    return -1;
  }

  CoberturaEnemy* cover_ = nullptr;
  engine::Transform* target_ = nullptr;
  engine::SkinnedMeshRenderer* skin_ = nullptr;
};

struct PointsCase {
  const char* name;
  int count;
  std::vector<int> expected;  // the points after each change, from a last point of 0
};

std::ostream& operator<<(std::ostream& os, const PointsCase& c) {
  return os << c.name;
}

class OldBossPointsTest : public OldBossTest, public ::testing::WithParamInterface<PointsCase> {};

// With two points and no repeat, the only choice left is the other one, so the exact points are
// known for each seed; a single point has to repeat.
TEST_P(OldBossPointsTest, ThePointNeverRepeatsUnlessItIsTheOnlyOne) {
  for (uint32_t seed = 1; seed <= 10; ++seed) {
    engine::Random::InitState(seed);
    int last = 0;
    for (int expected : GetParam().expected) {
      last = BossViejo_ChangePos::NextPoint(last, GetParam().count);
      EXPECT_EQ(last, expected) << "seed " << seed;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Lists, OldBossPointsTest,
                         ::testing::Values(PointsCase{"OnePoint", 1, {0, 0, 0}},
                                           PointsCase{"TwoPointsAlternate", 2, {1, 0, 1, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

// With an interval of 4 and a range of 2 the bounds are 4 - 1 = 3 and 4 + 3 = 7. Two thousand
// draws, if spread evenly, come within 0.1 of both ends.
TEST_F(OldBossTest, IntervalsSpreadFromHalfTheRangeBelowToOneAndAHalfAbove) {
  BossViejo_ChangePos* j = Jumps(2);
  j->ChangeOnTime = 4;
  j->ChangeOnTime_Range = 2;
  float lo = 100, hi = -100;
  for (int i = 0; i < 2000; ++i) {
    const float v = j->DrawInterval();
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  EXPECT_GE(lo, 3);
  EXPECT_LE(hi, 7);
  EXPECT_LT(lo, 3.1f);
  EXPECT_GT(hi, 6.9f);
}

TEST_F(OldBossTest, TheRoutineWaitsForTheBossThenJumpsAndEndsWhenItLeaves) {
  BossViejo_ChangePos* j = Jumps(2);
  // Arrives while the cover is empty: two seconds, four times the start delay of 0.5 s, pass
  // without the delay being counted.
  j->Arrive(nullptr);
  EXPECT_TRUE(LogContains("[BossViejo_changePos] initiio"));
  RunGameTime(2);
  EXPECT_FALSE(LogContains("[BossViejo_changePos] StartChangeOnTime"));
  EXPECT_EQ(Standing(j), -1);
  Occupant();
  // Just past the 0.5 s delay, which runs only once the cover has its soldier.
  RunGameTime(0.6);
  EXPECT_TRUE(LogContains("[BossViejo_changePos] StartChangeOnTime"));
  RunGameTime(0.2);
  EXPECT_EQ(Standing(j), 0) << "the first point before any change";
  // The value is read from the soldier's own skin, so anything above 0 shows the effect reached
  // that material.
  EXPECT_GT(skin_->material()->GetFloat("_NoiseScale"), 0);
  RunGameTime(1);  // past the first interval
  const int first = Standing(j);
  ASSERT_GE(first, 0);
  EXPECT_TRUE(LogContains("[BossViejo_changePos] rnd:" + std::to_string(first)));
  RunGameTime(1);
  EXPECT_EQ(Standing(j), 1 - first) << "two points alternate";
  cover_->enemyasignado = nullptr;
  // Two steps let the routine see the empty cover before the log is cleared; three seconds, at an
  // interval of about one, then have to pass without a change.
  Step(2);
  ClearLog();
  RunGameTime(3);
  EXPECT_FALSE(LogContains("[BossViejo_changePos] rnd:"));
}

TEST_F(OldBossTest, NoPointsOrNoSkinIsReportedAndChangesNothing) {
  for (const bool points : {false, true}) {
    // The first pass has a skin but no points, the second two points but no skin, so each report
    // has one cause.
    BossViejo_ChangePos* j = Jumps(points ? 2 : 0);
    Occupant(/*skin=*/!points);
    ClearLog();
    j->Arrive(nullptr);
    RunGameTime(1);
    EXPECT_EQ(CountLog("[BossViejo_changePos] old_boss"), 1u) << (points ? "no skin" : "no points");
    EXPECT_FALSE(LogContains("[BossViejo_changePos] rnd:"));
    // The target is still at the origin, where it was created: no jump was made.
    EXPECT_EQ(target_->position(), Vector3());
  }
}

}  // namespace
