// The player's projectile templates: each loads, its trail child carries the trail component its
// kind launches, and the trail and the shell casing that the pool reuses with the projectile
// are kept after their flight instead of destroyed.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "combat/effects/bullet_trail_francotirador.h"
#include "combat/effects/bullet_trail_move.h"
#include "combat/effects/casquillo.h"
#include "combat/effects/missile_trajectory.h"
#include "combat/effects/projectile.h"
#include "core/cards/data_weapon.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::Vector3;

// Checks projectile templates at two levels. TrailTemplateTest reads component settings straight
// from the loaded template's root, without instantiating it, and picks its trail check by
// TrailKind. TrailReuseTest instantiates a template and calls Shoot twice on the one projectile,
// so the trail and casing must survive the first round to pass the second. CasingTemplateTest
// covers the standalone casing, which starts with no call from a projectile.
enum class TrailKind { Move, Sniper, MissileBody };

struct TemplateCase {
  const char* name;
  const char* path;
  Projectile::ProjectileType kind;
  TrailKind trail;
  bool shell;
};

class TrailTemplateTest : public coverline::testing::EngineTest,
                          public ::testing::WithParamInterface<TemplateCase> {};

TEST_P(TrailTemplateTest, TheTrailAndShellOfAPooledProjectileStayForItsNextShot) {
  const TemplateCase& c = GetParam();
  auto tmpl = engine::Resources::Load<engine::Template>(c.path);
  // The assertion ends the test here, because the next line dereferences the root.
  ASSERT_TRUE(tmpl && tmpl->root());
  const auto* projectile = tmpl->root()->GetComponent<Projectile>();
  ASSERT_NE(projectile, nullptr);
  EXPECT_EQ(projectile->projectileType, c.kind);
  const engine::GameObject* trail = projectile->Trail.get();
  ASSERT_NE(trail, nullptr);
  switch (c.trail) {
    case TrailKind::Move: {
      const auto* move = trail->GetComponent<bulletTrailMove>();
      ASSERT_NE(move, nullptr);
      EXPECT_FALSE(move->DestroyAutomatically);
      EXPECT_FALSE(move->ActiveOnStart) << "the projectile launches it";
      break;
    }
    case TrailKind::Sniper: {
      const auto* sniper = trail->GetComponent<bulletTrailFrancotirador>();
      ASSERT_NE(sniper, nullptr);
      EXPECT_FALSE(sniper->PlayOnStart) << "the projectile launches it";
      break;
    }
    case TrailKind::MissileBody:
      // This kind is searched for through the trail's children, while the other two kinds need
      // their component on the trail object itself.
      EXPECT_NE(trail->GetComponentInChildren<MissileTrajectory>(true), nullptr);
      break;
  }
  const engine::GameObject* shell = projectile->Shell.get();
  // The comparison works both ways: a missing shell fails a row that expects one, and an
  // unexpected shell fails a row with false. Past this line a null shell is therefore the expected
  // result, and the early return is a pass.
  ASSERT_EQ(shell != nullptr, c.shell);
  if (!shell) return;
  const auto* casing = shell->GetComponent<casquillo>();
  ASSERT_NE(casing, nullptr);
  EXPECT_FALSE(casing->DestroyAutomatically);
  EXPECT_FALSE(casing->PlayAutomatically) << "the projectile plays it";
}

using Kind = Projectile::ProjectileType;
// For example, the Bazooka row takes the MissileBody branch and then stops at the early return,
// since its shell is false. The name column becomes the test's suffix, so it must be unique and
// free of spaces.
const TemplateCase kTemplateCases[] = {
    {"SubmachineGun", "Prefabs/Projectiles/trail_submachinegun", Kind::SUBMACHINEGUN,
     TrailKind::Move, true},
    {"Sniper", "Prefabs/Projectiles/trail_sniper", Kind::SNIPER, TrailKind::Sniper, true},
    {"Hacker", "Prefabs/Projectiles/trail_hacker", Kind::DRONE, TrailKind::Move, false},
    {"Bazooka", "Prefabs/Projectiles/trail_bazooka", Kind::DEMOLITION, TrailKind::MissileBody,
     false},
};
INSTANTIATE_TEST_SUITE_P(Templates, TrailTemplateTest, ::testing::ValuesIn(kTemplateCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct ReuseCase {
  const char* name;
  const char* path;
};

class TrailReuseTest : public coverline::testing::EngineTest,
                       public ::testing::WithParamInterface<ReuseCase> {};

TEST_P(TrailReuseTest, AReusedProjectileShowsItsTrailAndCasingAgainOnItsNextShot) {
  auto tmpl = engine::Resources::Load<engine::Template>(GetParam().path);
  ASSERT_TRUE(tmpl && tmpl->root());
  engine::GameObject* go = engine::Instantiate(tmpl->root());
  go->SetActive(false);
  auto* p = go->GetComponent<Projectile>();
  p->TimeToLive = 0;  // kept by the test instead of a pool
  engine::GameObject* spawn = engine::GameObject::Create("shell_spawn");
  p->WeaponShellsSpawn = spawn->transform();
  WeaponParams weapon;
  weapon.setCadency(0.1f);
  const ProjectileParams shot;
  // Round 0 is a first shot and round 1 is the reuse: a trail or casing destroyed after round 0
  // fails the assertions in round 1.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    p->Shoot(Vector3(0, 0, 0), Vector3(0, 0, 1), Vector3(0, 0, 0.5f), Vector3(0, 0, 0.5f),
             engine::RaycastHit{}, weapon, shot);
    RunFor(0.1);
    ASSERT_TRUE(p->Trail) << "the trail is kept";
    ASSERT_TRUE(p->Shell) << "the casing is kept";
    // A trail still sitting at z 0.5, the value in the last two vectors given to Shoot, would fail
    // this bound.
    EXPECT_GT(p->Trail->transform()->position().z, 0.6f) << "the trail flies";
    EXPECT_TRUE(p->Shell->activeSelf());
    EXPECT_TRUE(p->Shell->GetComponent<casquillo>()->isActive) << "the casing is thrown";
    // The round now totals 1.6 s, and the casing must be inactive by then. The activeSelf check of
    // round 1 thus proves that the second shot switched it on again.
    RunFor(1.5);
    EXPECT_FALSE(p->Shell->activeSelf()) << "and put away";
  }
}

// Both rows are templates listed with a shell above; the test asserts one, so a template without a
// shell can't be added here.
const ReuseCase kReuseCases[] = {
    {"SubmachineGun", "Prefabs/Projectiles/trail_submachinegun"},
    {"Sniper", "Prefabs/Projectiles/trail_sniper"},
};
INSTANTIATE_TEST_SUITE_P(Reuse, TrailReuseTest, ::testing::ValuesIn(kReuseCases),
                         [](const auto& info) { return std::string(info.param.name); });

class CasingTemplateTest : public coverline::testing::EngineTest {};

TEST_F(CasingTemplateTest, TheWeaponsOwnCasingThrowsItselfAndIsGoneASecondLater) {
  auto tmpl = engine::Resources::Load<engine::Template>("Prefabs/casquillo");
  ASSERT_TRUE(tmpl && tmpl->root());
  // Held through a Ref because the last check needs a handle that turns false once the object is
  // destroyed, which a raw pointer can't report.
  engine::Ref<engine::GameObject> casing(engine::Instantiate(tmpl->root()));
  RunFor(0.5);
  ASSERT_TRUE(casing);
  EXPECT_GT(casing->transform()->position().z, 0.3f) << "thrown when it starts";
  // 0.5 + 0.55 = 1.05 s in total, just past the second that the casing may last.
  RunFor(0.55);
  EXPECT_FALSE(casing);
}

}  // namespace
