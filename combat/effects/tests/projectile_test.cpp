// The player's shot visual: which trail each kind launches, where the trail flies (a miss, a hit
// on an object that moves during the delay), the delays tied to the weapon's cadency (none, and
// real-time pace in slow motion), the shell's placement, the flash, and the end of the lifetime:
// deactivated and handed back to its pool (so that a small pool serves a long burst), destroyed
// without one, kept with no lifetime.

#include <ostream>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "combat/effects/bullet_trail_arrow.h"
#include "combat/effects/bullet_trail_francotirador.h"
#include "combat/effects/bullet_trail_misil.h"
#include "combat/effects/bullet_trail_move.h"
#include "combat/effects/casquillo.h"
#include "combat/effects/grenade_projectile.h"
#include "combat/effects/projectile.h"
#include "core/game_object_pool.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "missions/runtime/scene_controller.h"
#include "missions/runtime/timescaling.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using Kind = Projectile::ProjectileType;

// The trail component a test projectile's trail carries.
enum class TrailPart { Common, Arrow, Sniper, Missile, LauncherShell };

// Fixture for firing a projectile without a real weapon. Make builds an inactive projectile with
// its trail and shell, Link ties it to the gun and shell spawn placed by SetUp, and Fire passes
// the shared weapon and shot to Shoot. Tests change the weapon's cadency or the projectile's
// fields before Fire, then advance time with Step or RunFor and read the trail, shell and marker.
class ProjectileTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    gun = GameObject::Create("gun");
    gun->transform()->setPosition(Vector3(0, 1, 0));
    shells = GameObject::Create("shells");
    // Child of the gun, so its world position is (0.1, 1, 0). The 90 degree yaw turns its forward
    // to +X, across the line of fire, which lets the shell test tell the spawn's facing from the
    // shot's.
    shells->transform()->SetParent(gun->transform(), false);
    shells->transform()->setLocalPosition(Vector3(0.1f, 0, 0));
    shells->transform()->setLocalEulerAngles(Vector3(0, 90, 0));
  }

  // An inactive projectile with a trail (carrying the common trail component unless asked for
  // another) and a shell.
  Projectile* Make(Kind kind = Kind::SUBMACHINEGUN, TrailPart part = TrailPart::Common) {
    GameObject* go = GameObject::Create("projectile");
    // Switched off before the component is added, so the fields below are filled in while the
    // object is inactive. Firing is what activates it.
    go->SetActive(false);
    auto* p = go->AddComponent<Projectile>();
    p->projectileType = kind;
    GameObject* trail = GameObject::Create("trail");
    trail->transform()->SetParent(go->transform(), false);
    trail->SetActive(false);
    if (part == TrailPart::Common)
      trail->AddComponent<bulletTrailMove>()->DestroyAutomatically = false;
    if (part == TrailPart::Arrow) trail->AddComponent<bulletTrailArrow>();
    if (part == TrailPart::Sniper) trail->AddComponent<bulletTrailFrancotirador>();
    if (part == TrailPart::Missile) trail->AddComponent<bulletTrailMisil>();
    if (part == TrailPart::LauncherShell) trail->AddComponent<GrenadeProjectile>();
    p->Trail = trail;
    GameObject* shell = GameObject::Create("shell");
    shell->transform()->SetParent(go->transform(), false);
    shell->SetActive(false);
    auto* casing = shell->AddComponent<casquillo>();
    // With automatic play off, an active casing shows that the shot threw it. With automatic
    // destruction off, it stays with the projectile for the checks and for later shots.
    casing->PlayAutomatically = false;
    casing->DestroyAutomatically = false;
    p->Shell = shell;
    Link(p);
    return p;
  }
  // Also used on pooled and template projectiles, which have to be pointed at this scene's gun. It
  // forces IgnoreTimeScale on, so a test that wants it off must set it after Make or Link.
  void Link(Projectile* p) const {
    p->IgnoreTimeScale = true;
    p->WeaponMuzzle = gun->transform();
    p->WeaponShellsSpawn = shells->transform();
  }
  // A shot from the gun along +Z.
  void Fire(Projectile* p, const engine::RaycastHit& hit = {}) const {
    // The last two points are the muzzle now and the muzzle before. They are equal here, so the
    // muzzle counts as still. The default hit has no collider and stands for a miss.
    p->Shoot(Vector3(0, 1, -1), Vector3(0, 0, 1), Vector3(0, 1, 0.5f), Vector3(0, 1, 0.5f), hit,
             weapon, shot);
  }
  // Null when the trail carries another kind of component, so use it without a check only where
  // the common one is known to be there.
  static bulletTrailMove* TrailOf(const Projectile* p) {
    return p->Trail->GetComponent<bulletTrailMove>();
  }

  GameObject* gun = nullptr;
  GameObject* shells = nullptr;
  WeaponParams weapon;
  ProjectileParams shot;
};

// --- the kinds ---

struct KindCase {
  const char* name;
  Kind kind;
  TrailPart part;  // the component the trail carries
  bool launched;   // it is the one the kind launches
};
// GoogleTest finds this by its name and argument type and prints the case name in failures,
// instead of a dump of the struct's bytes.
void PrintTo(const KindCase& c, std::ostream* os) {
  *os << c.name;
}

class ProjectileKindTest : public ProjectileTest, public ::testing::WithParamInterface<KindCase> {
 protected:
  // Flying, and whether the trail took the projectile's time-scale flag.
  static std::pair<bool, bool> Flight(const Projectile* p) {
    // Make puts just one of these components on a trail, so the order of the checks does not
    // matter. The flag is spelled isActive on the first two and isActivo on the other three.
    if (auto* t = p->Trail->GetComponent<bulletTrailMove>())
      return {t->isActive, t->IgnoreTimeScale};
    if (auto* t = p->Trail->GetComponent<bulletTrailArrow>())
      return {t->isActive, t->IgnoreTimeScale};
    if (auto* t = p->Trail->GetComponent<bulletTrailFrancotirador>())
      return {t->isActivo, t->IgnoreTimeScale};
    if (auto* t = p->Trail->GetComponent<bulletTrailMisil>())
      return {t->isActivo, t->IgnoreTimeScale};
    if (auto* t = p->Trail->GetComponent<GrenadeProjectile>())
      return {t->isActivo, t->IgnoreTimeScale};
    return {false, false};
  }
};

TEST_P(ProjectileKindTest, LaunchesOnlyTheTrailComponentOfItsKind) {
  const KindCase& c = GetParam();
  Projectile* p = Make(c.kind, c.part);
  Fire(p);
  EXPECT_TRUE(p->gameObject()->activeSelf());
  EXPECT_TRUE(p->Trail->activeSelf()) << "placed and activated in every case";
  const auto [flying, ignoresTimeScale] = Flight(p);
  EXPECT_EQ(flying, c.launched);
  // Link set the projectile's flag to true, so a true here can only have been copied. The cases
  // that do not launch rely on the component's own flag starting as false.
  EXPECT_EQ(ignoresTimeScale, c.launched) << "copied only into the launched one";
  if (c.launched) EXPECT_GT(p->Trail->transform()->forward().z, 0.999f) << "toward the point";
  // A few frames give a trail launched by mistake time to leave the muzzle point.
  Step(3);
  if (!c.launched)
    EXPECT_EQ(p->Trail->transform()->position(), Vector3(0, 1, 0.5f)) << "stays where it was put";
}

using Part = TrailPart;
// Pairs that match must launch. Mismatched pairs, such as SNIPER with the common component, must
// leave the trail placed and active but not flying. DEMOLITION has two matching components, the
// missile and the launcher shell.
const KindCase kKindCases[] = {
    {"SubmachineGunCommonTrail", Kind::SUBMACHINEGUN, Part::Common, true},
    {"DroneCommonTrail", Kind::DRONE, Part::Common, true},
    {"SniperTrail", Kind::SNIPER, Part::Sniper, true},
    {"ArrowTrail", Kind::ARROW, Part::Arrow, true},
    {"SniperWithACommonTrail", Kind::SNIPER, Part::Common, false},
    {"ArrowWithACommonTrail", Kind::ARROW, Part::Common, false},
    {"SubmachineGunWithAnArrowTrail", Kind::SUBMACHINEGUN, Part::Arrow, false},
    {"DemolitionMissile", Kind::DEMOLITION, Part::Missile, true},
    {"DemolitionLauncherShell", Kind::DEMOLITION, Part::LauncherShell, true},
    {"DemolitionWithACommonTrail", Kind::DEMOLITION, Part::Common, false},
    {"SniperWithAMissile", Kind::SNIPER, Part::Missile, false},
};

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Projectile, ProjectileKindTest, ::testing::ValuesIn(kKindCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- where the trail flies ---

TEST_F(ProjectileTest, AMissFliesTenMetresAheadOfTheOriginWithTheMarker) {
  Projectile* p = Make();
  GameObject* marker = GameObject::Create("marker");
  p->target_helper = marker->transform();
  Fire(p);
  // Ten metres are counted from the shot's origin, not the muzzle: z = -1 + 10 = 9. From the
  // muzzle at 0.5 it would be 10.5.
  EXPECT_EQ(marker->transform()->position(), Vector3(0, 1, 9));
  EXPECT_EQ(TrailOf(p)->targetpoint, Vector3(0, 1, 9));
  EXPECT_GT(p->Trail->transform()->forward().z, 0.999f);
}

TEST_F(ProjectileTest, AHitOnAMovingObjectIsMetWhereTheObjectIsAtTheLaunch) {
  weapon.setCadency(0.1f);
  Projectile* p = Make();
  p->TrailDelayFactor = 2;  // 0.2 s
  GameObject* marker = GameObject::Create("marker");
  p->target_helper = marker->transform();
  GameObject* truck = GameObject::Create("truck");
  truck->transform()->setPosition(Vector3(0, 1, 20));
  auto* box = truck->AddComponent<engine::BoxCollider>();
  engine::RaycastHit hit;
  // Relative to the truck this is (0, 0.5, -1). After the truck moves to x = 3 the same spot lies
  // at (3, 1.5, 19), which the trail must aim for.
  hit.point = Vector3(0, 1.5f, 19);
  hit.collider = box;
  hit.transform = truck->transform();
  Fire(p, hit);
  EXPECT_EQ(marker->transform()->position(), Vector3(0, 1.5f, 19)) << "the hit point";
  EXPECT_FALSE(p->Trail->activeSelf()) << "waiting for its delay";
  // Moved after the shot but before the 0.2 s delay ends. The run of 0.25 s then passes the
  // launch.
  truck->transform()->setPosition(Vector3(3, 1, 20));
  RunFor(0.25);
  ASSERT_TRUE(TrailOf(p)->isActive);
  const Vector3 aim = TrailOf(p)->targetpoint;
  EXPECT_NEAR(aim.x, 3, 1e-4f);
  EXPECT_NEAR(aim.y, 1.5f, 1e-4f);
  EXPECT_NEAR(aim.z, 19, 1e-4f);
}

TEST_F(ProjectileTest, AMissileStartsAheadOfAMovingMuzzleAndAtAStillOne) {
  for (const float motion : {0.0f, 0.1f}) {
    SCOPED_TRACE(motion);
    Projectile* p = Make(Kind::DEMOLITION, TrailPart::Missile);
    // The muzzle moved along +X while the shot flies along +Z, so any lead shows in x alone. Shoot
    // is called directly because Fire always passes a still muzzle.
    const Vector3 muzzle(0, 1, 0.5f), last(-motion, 1, 0.5f);
    p->Shoot(Vector3(0, 1, -1), Vector3(0, 0, 1), muzzle, last, {}, weapon, shot);
    // 10 x the distance moved, times the motion: 0.1 m moved puts it 0.1 m further on.
    EXPECT_NEAR(p->Trail->transform()->position().x, 10 * motion * motion, 1e-5f);
    EXPECT_TRUE(p->Trail->GetComponent<bulletTrailMisil>()->isActivo);
    EXPECT_EQ(p->Trail->GetComponent<bulletTrailMisil>()->hitpoint, Vector3(0, 1, 9))
        << "a miss flies to the point ahead";
  }
}

// --- delays ---

TEST_F(ProjectileTest, WithoutDelaysTrailShellAndFlashStartInTheShotsFrame) {
  auto* mission = GameObject::Create("mission")->AddComponent<SceneController>();
  Step();
  // A cadency well above zero, so a delay factor other than zero would hold the part back past
  // this frame. The trail's factor keeps its default, which must mean no delay.
  weapon.setCadency(0.5f);
  Projectile* p = Make();
  p->FlashingDelayFactor = 0;
  p->ShellOffset = 0.2f;
  Fire(p);
  EXPECT_TRUE(TrailOf(p)->isActive);
  EXPECT_TRUE(p->Shell->activeSelf());
  EXPECT_TRUE(p->Shell->GetComponent<casquillo>()->isActive) << "thrown";
  EXPECT_FLOAT_EQ(mission->specularValue, Projectile::kFlashSpecular);
  // The shell sits ahead of the spawn point along its facing, turned like it.
  const Vector3 at = p->Shell->transform()->position();
  // The spawn's x of 0.1 plus the offset of 0.2 along its +X facing.
  EXPECT_NEAR(at.x, 0.3f, 1e-4f);
  EXPECT_NEAR(at.y, 1, 1e-4f);
  EXPECT_NEAR(at.z, 0, 1e-4f);
  EXPECT_GT(p->Shell->transform()->forward().x, 0.999f);
}

struct SlowMotionCase {
  const char* name;
  bool ignoreTimeScale;
  // The delay is cadency 0.1 s times factor 1. At a time scale of 0.2 it takes 0.1 / 0.2 = 0.5
  // real seconds, unless the scale is ignored.
  double launchAfter;  // real seconds
};
void PrintTo(const SlowMotionCase& c, std::ostream* os) {
  *os << c.name;
}

class ProjectileSlowMotionTest : public ProjectileTest,
                                 public ::testing::WithParamInterface<SlowMotionCase> {};

TEST_P(ProjectileSlowMotionTest, TheTrailDelayKeepsRealTimePaceOnlyWhenIgnoringTheTimeScale) {
  const SlowMotionCase& c = GetParam();
  auto* scaler = GameObject::Create("timescaling")->AddComponent<TIMESCALING>();
  Step();
  ASSERT_EQ(TIMESCALING::_instance, scaler);
  engine::Time::setTimeScale(0.2f);
  // The inverse of the time scale set above, 1 / 0.2. The two are set separately here and must be
  // changed together.
  scaler->InvFactorSlowMotion = 5;
  Step();  // a slowed frame: shots are fired inside one
  weapon.setCadency(0.1f);
  Projectile* p = Make();
  p->TrailDelayFactor = 1;
  p->IgnoreTimeScale = c.ignoreTimeScale;
  Fire(p);
  // Checks 0.03 s either side of the expected launch: at 0.07 and 0.13 s, or at 0.47 and 0.53 s.
  RunFor(c.launchAfter - 0.03);
  EXPECT_FALSE(p->Trail->activeSelf());
  RunFor(0.06);
  EXPECT_TRUE(p->Trail->activeSelf());
  EXPECT_TRUE(TrailOf(p)->isActive);
}

const SlowMotionCase kSlowMotionCases[] = {
    {"IgnoringTheTimeScale", true, 0.1},
    {"FollowingTheTimeScale", false, 0.5},
};

INSTANTIATE_TEST_SUITE_P(Projectile, ProjectileSlowMotionTest,
                         ::testing::ValuesIn(kSlowMotionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the end of the lifetime ---

TEST_F(ProjectileTest, APoolOfThreeServesTenShotsOfTheSubmachineGun) {
  auto* pool = GameObject::Create("pool")->AddComponent<GameObjectPool>();
  pool->PoolSize = 3;
  pool->PrefabName = "Prefabs/Projectiles/trail_submachinegun";
  pool->CreateObjects();
  weapon.setCadency(0.1f);
  // Each shot lives 0.25 s and they come 0.1 s apart, so those fired at 0, 0.1 and 0.2 s fill the
  // pool. The one at 0.3 s needs the first to be back. A longer lifetime or a faster burst would
  // need a larger pool.
  for (int i = 0; i < 10; ++i) {
    GameObject* go = pool->Request();  // throws when none is free
    auto* p = go->GetComponent<Projectile>();
    ASSERT_NE(p, nullptr);
    p->Pool = pool;
    p->TimeToLive = 0.25f;
    Link(p);
    Fire(p);
    RunFor(0.1);
  }
  EXPECT_LE(pool->usedCount(), 3u);
  // The last shot leaves at about 0.9 s and expires near 1.15 s, so waiting until 1.3 s brings it
  // back as well.
  RunFor(0.3);
  EXPECT_EQ(pool->freeCount(), 3u);
  EXPECT_EQ(pool->usedCount(), 0u);
  for (engine::Transform* child : pool->transform()->children()) {
    EXPECT_FALSE(child->gameObject()->activeSelf());
    auto* p = child->GetComponent<Projectile>();
    ASSERT_TRUE(p->Trail) << "the trail stays with its projectile";
    ASSERT_TRUE(p->Shell);
  }
  EXPECT_FALSE(LogContains("All pooled objects are in use!"));
}

TEST_F(ProjectileTest, WithoutAPoolItIsDestroyedAndWithoutALifetimeItIsKept) {
  Projectile* loose = Make();
  loose->TimeToLive = 0.5f;
  // The reference turns false once the object is destroyed, whereas the raw pointer would dangle
  // and must not be used after that.
  engine::Ref<GameObject> looseRef(loose->gameObject());
  Projectile* kept = Make();
  kept->TimeToLive = 0;
  Fire(loose);
  Fire(kept);
  RunFor(0.4);
  EXPECT_TRUE(looseRef);
  RunFor(0.2);
  EXPECT_FALSE(looseRef);
  RunFor(10);
  EXPECT_TRUE(kept->gameObject()->activeSelf());
}

TEST_F(ProjectileTest, EveryPlayerProjectileTemplateLaunchesFromTheMuzzle) {
  for (const char* path :
       {"Prefabs/Projectiles/trail_submachinegun", "Prefabs/Projectiles/trail_hacker",
        "Prefabs/Projectiles/trail_sniper", "Prefabs/Projectiles/trail_bazooka"}) {
    SCOPED_TRACE(path);
    auto tmpl = engine::Resources::Load<engine::Template>(path);
    ASSERT_TRUE(tmpl && tmpl->root());
    GameObject* go = engine::Instantiate(tmpl->root());
    auto* p = go->GetComponent<Projectile>();
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(p->Trail);
    EXPECT_FLOAT_EQ(p->TimeToLive, 5);
    Link(p);
    weapon.setCadency(0.1f);
    Fire(p);
    bool launched = false, shellShown = false;
    // Looked at in every frame and remembered, so a part that is shown only briefly still counts.
    for (int i = 0; i < 30; ++i) {
      Step();
      launched = launched || p->Trail->activeSelf();
      shellShown = shellShown || (p->Shell && p->Shell->activeSelf());
    }
    EXPECT_TRUE(launched);
    // A template without a shell must show none, so the expected value follows the template
    // itself.
    EXPECT_EQ(shellShown, static_cast<bool>(p->Shell));
    if (auto* trail = TrailOf(p)) EXPECT_FALSE(trail->DestroyAutomatically) << "kept for reuse";
  }
}

}  // namespace
