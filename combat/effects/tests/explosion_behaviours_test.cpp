// Blasts: the camera-shake blast (its radius, the damage straight through cover, a blast right
// at the player, a damage set before it goes off, the wave, effect and shake) and the grenade
// blast (player damage through cover within its radius with or without a clear line, the perk
// factor, a grenade the player shot, ended missions, the alarm from the blast, the order and
// times of its steps, the content's grenade).

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "combat/effects/shake_explosion.h"
#include "combat/effects/tests/grenade_test_support.h"
#include "combat/enemies/civilian_controller.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/template_asset.h"

namespace {

using coverline::testing::Box;
using coverline::testing::GrenadeTest;
using engine::Vector3;
using Estado = SceneController::EstadosEscena;

// Sets off two kinds of blast near the fixture's player and reads the outcome through the
// fixture's helpers, the mission and the static counters of MissionTempData. A ShakeExplosion is
// called directly with the blast point, while a grenade goes through its GrenadeController, with
// Activation before Explode or ExplosionNow. The parameterised tests take distances, cover and
// mission states from tables, and the single tests follow the blast over game time or look at the
// loaded template. Effects are judged by comparing a particle system count taken before the blast
// with one taken after it.
constexpr const char* kEffect = "Prefabs/splatters/GrenadeExplosion";

size_t Effects() {
  return engine::FindObjectsOfType<engine::ParticleSystem>().size();
}

// --- camera-shake blast ---

struct ShakeCase {
  const char* name;
  Vector3 blast;    // the player stands at the origin
  float setDamage;  // set before it goes off when > 0
  bool withPiece;   // a cover piece the player hides behind
  float lifeLost;
};

class ShakeBlastTest : public GrenadeTest, public ::testing::WithParamInterface<ShakeCase> {};

TEST_P(ShakeBlastTest, HurtsOnlyThePlayerWithinItsRadiusStraightThroughCover) {
  const ShakeCase& c = GetParam();
  // In the cover case the blast is at z = 2 and this piece at z = 1, so it stands on the line to
  // the player.
  DestructionSimple* piece = c.withPiece ? Piece(500, {0, 0.5f, 1}) : nullptr;
  // This object is never moved to the blast, so the expected distances depend on the point passed
  // to OnExplode.
  engine::GameObject* go = engine::GameObject::Create("trail");
  auto* shake = go->AddComponent<ShakeExplosion>();
  shake->explosionRadius = 3;
  shake->explosionDamage = 25;
  shake->ShakeForce = 2;
  ASSERT_TRUE(shake->explosionPrefab.Load(kEffect));
  // Zero keeps the 25 set above. With 40 the player loses 40, not 65, so the call replaces the
  // damage and does not add to it.
  if (c.setDamage > 0) shake->SetExplosionDamage(c.setDamage);
  const size_t before = Effects();
  shake->OnExplode(c.blast, false);
  EXPECT_FLOAT_EQ(LifeLost(), c.lifeLost);
  // With the blast right at the player the distance is zero, and a division by it would show up
  // here as a life that is infinite or NaN.
  EXPECT_TRUE(std::isfinite(player->actual_life));
  if (piece) EXPECT_EQ(piece->actualDamage, 500) << "cover takes none of it";
  EXPECT_TRUE(Waving());
  EXPECT_FLOAT_EQ(WaveTime(), 5);
  // The expected radius is the same in each case, so it does not vary with the distance, the
  // damage or the cover.
  EXPECT_NEAR(filter->maxRadiusWave, 3.8f, 0.02f);
  // Cover does not change this: the case with a piece expects a near wave, unlike the grenade's,
  // which a wall in between makes not near.
  EXPECT_EQ(NearWave(), c.lifeLost > 0) << "near when it hurt";
  EXPECT_EQ(Effects(), before + 1);
  // The shake takes ShakeForce as it is, also at 3.01 where the player loses no life.
  EXPECT_EQ(player->externalShakeEffectValue, 2);
  EXPECT_TRUE(LogContains("distanceToPlayer"));
  EXPECT_EQ(shake->Type(), ExplosionType::SHAKE_CAMERA);
}

// The radius of 3 is inclusive: a blast at 3 costs 25 and one at 3.01 costs nothing.
const ShakeCase kShakeCases[] = {
    {"AtTheRadiusHurts", {0, 0, 3}, 0, false, 25},
    {"JustOutsideOnlyWavesShowsAndShakes", {0, 0, 3.01f}, 0, false, 0},
    {"RightAtThePlayerHurtsToo", {0, 0, 0}, 0, false, 25},
    {"ADamageSetBeforehandIsTheOneTaken", {0, 0, 1}, 40, false, 40},
    {"CoverDoesNotAbsorbIt", {0, 0, 2}, 0, true, 25},
};
// GoogleTest accepts only letters, digits and underscores in these names and wants them unique, so
// a case's name has to keep to that.
INSTANTIATE_TEST_SUITE_P(Blast, ShakeBlastTest, ::testing::ValuesIn(kShakeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GrenadeTest, AShakeBlastWithoutTheCameraEffectSkipsTheWaveAndGoesOffAgain) {
  // An empty reference to the camera effect must cost the blast nothing but its wave: two calls of
  // 10 each still take 20.
  mission->mymegafilter = {};
  auto* shake = engine::GameObject::Create("trail")->AddComponent<ShakeExplosion>();
  shake->explosionRadius = 3;
  shake->explosionDamage = 10;
  shake->OnExplode({0, 0, 1}, false);
  shake->OnExplode({0, 0, 1}, true);
  EXPECT_FLOAT_EQ(LifeLost(), 20) << "each call is a blast of its own";
  EXPECT_FALSE(Waving());
}

// --- grenade blast ---

class GrenadeBlastTest;

struct BlastCase {
  const char* name;
  Vector3 blast;  // the player stands at the origin
  // Runs after the test has set its damage and layer mask and before Activation, so a case can
  // override either of them or add objects to the scene. Null leaves the setup as it is.
  void (*arm)(GrenadeBlastTest&, GrenadeExplosion&);
  bool byPlayer;
  float lifeLost;
  float pieceTaken;  // by a 500-health cover piece beside the player, when there is one
  int shotCount;
  bool near;  // nothing stood between the blast and a player it hurt
};

class GrenadeBlastTest : public GrenadeTest, public ::testing::WithParamInterface<BlastCase> {
 public:
  // Public, because the case lambdas call it from outside the class. The piece lands at z = 0.5,
  // between the player and a blast at 1.5.
  void AddPiece() { piece = Piece(500, {0, 0.5f, 0.5f}); }
  DestructionSimple* piece = nullptr;
};

TEST_P(GrenadeBlastTest, HurtsThePlayerThroughCoverWithinItsRadius) {
  const BlastCase& c = GetParam();
  GrenadeController* g = Grenade(c.blast);
  auto* blast = g->GetComponent<GrenadeExplosion>();
  blast->DamageExplosion = 30;
  // The wall and the pieces must count whatever layer they are on.
  blast->layerHit = engine::LayerMask::Everything();
  if (c.arm) c.arm(*this, *blast);
  g->Activation();
  // No game time passes between this call and the checks, so the player's loss, the piece's
  // damage, the wave and the removal from the active list must all happen inside it.
  g->Explode(0, c.byPlayer);
  EXPECT_FLOAT_EQ(LifeLost(), c.lifeLost);
  if (piece) EXPECT_FLOAT_EQ(500 - piece->actualDamage, c.pieceTaken);
  EXPECT_EQ(MissionTempData::num_granadas_enemigas_acertadas, c.shotCount);
  EXPECT_TRUE(Waving());
  EXPECT_FLOAT_EQ(WaveTime(), 5);
  EXPECT_EQ(NearWave(), c.near);
  EXPECT_TRUE(mission->grenadesActivas.empty());
}

// The radius is inclusive and is 2 unless a case changes radioExpansion: 2 hurts, 2.05 does not,
// and 4.5 does once it is 5. The perk factor turns 30 into 15; it is static, and the cases after
// it count on a full 30.
const BlastCase kBlastCases[] = {
    {"AClearLineWithinTheRadius", {0, 0, 1.5f}, nullptr, false, 30, 0, 0, true},
    {"AtTheRadius", {0, 0, 2}, nullptr, false, 30, 0, 0, true},
    {"OutsideTheRadius", {0, 0, 2.05f}, nullptr, false, 0, 0, 0, false},
    {"AWallBetweenStillHurtsButIsNotNear",
     {0, 0, 1.5f},
     [](GrenadeBlastTest&, GrenadeExplosion&) {
       // A plain collider 0.1 thick at z = 0.8, with no destructible on it. It blocks the line, so
       // the wave is not near, yet the player still loses 30; a cover piece in the next case takes
       // the 30 itself and the player loses nothing.
       Box({0, 0.5f, 0.8f}, {3, 3, 0.1f});
     },
     false,
     30,
     0,
     0,
     false},
    {"TheCoversPiecesTakeItWhileThePlayerHides",
     {0, 0, 1.5f},
     [](GrenadeBlastTest& t, GrenadeExplosion&) { t.AddPiece(); },
     false,
     0,
     30,
     0,
     false},
    {"ThePerkFactorScalesThePlayersShare",
     {0, 0, 1.5f},
     [](GrenadeBlastTest&, GrenadeExplosion&) { PerkFactor::PerkFactorDamageFromGrenades = 0.5f; },
     false,
     15,
     0,
     0,
     true},
    {"ThePlayersOwnGrenadeReachesFive",
     {0, 0, 4.5f},
     [](GrenadeBlastTest&, GrenadeExplosion& b) { b.radioExpansion = 5; },
     false,
     30,
     0,
     0,
     true},
    {"AGrenadeThePlayerShotCountsAndHurtsTheSame", {0, 0, 1.5f}, nullptr, true, 30, 0, 1, true},
};
INSTANTIATE_TEST_SUITE_P(Blast, GrenadeBlastTest, ::testing::ValuesIn(kBlastCases),
                         [](const auto& info) { return std::string(info.param.name); });

class EndedMissionBlastTest : public GrenadeTest, public ::testing::WithParamInterface<Estado> {};

TEST_P(EndedMissionBlastTest, DoesNothingButLeaveTheActiveGrenades) {
  mission->estadoescena = GetParam();
  // One unit away is well within the radius, so the missing damage can only come from the
  // mission's state.
  GrenadeController* g = Grenade({0, 0, 1});
  g->Activation();
  const size_t effects = Effects();
  g->Explode(0, true);
  // Longer than the 0.4 s in which a normal blast goes through its steps, so a late effect or
  // alarm would have shown by now.
  RunGameTime(0.5);
  EXPECT_FLOAT_EQ(LifeLost(), 0);
  EXPECT_FALSE(Waving());
  EXPECT_EQ(Effects(), effects);
  EXPECT_TRUE(g->gameObject()->activeSelf()) << "left in place";
  EXPECT_TRUE(mission->grenadesActivas.empty());
  // The count for a grenade the player shot goes up even though the rest of the blast is dropped.
  EXPECT_EQ(MissionTempData::num_granadas_enemigas_acertadas, 1);
}

INSTANTIATE_TEST_SUITE_P(Blast, EndedMissionBlastTest,
                         ::testing::Values(Estado::muerto, Estado::prefinal, Estado::finalmision),
                         [](const auto& info) {
                           // A further state added to the list needs its own name here, since the
                           // default would give it "Ended" again and GoogleTest rejects
                           // duplicates.
                           switch (info.param) {
                             case Estado::muerto:
                               return std::string("Dead");
                             case Estado::prefinal:
                               return std::string("BeforeTheEnd");
                             default:
                               return std::string("Ended");
                           }
                         });

TEST_F(GrenadeTest, TheGrenadeBlastShowsItsEffectRaisesTheAlarmThenGoes) {
  // Only needed as an entry in the list of civilians not yet alerted, so its object is switched
  // off before the component is added.
  auto* civilian = [] {
    engine::GameObject* go = engine::GameObject::Create("civilian");
    go->SetActive(false);
    return go->AddComponent<civilianController>();
  }();
  mission->notAlertedCivilians.emplace_back(civilian);
  GrenadeController* g = Grenade({0, 0, 10});
  g->Activation();
  const size_t effects = Effects();
  g->ExplosionNow();
  EXPECT_TRUE(LogContains("distanceToPlayer10"));
  // The waits add up: nothing shown at 0.07 s, the effect by 0.15 s, the alarm by 0.35 s and the
  // grenade switched off by 0.40 s.
  RunGameTime(0.07);
  EXPECT_EQ(Effects(), effects) << "the effect comes after the area damage";
  RunGameTime(0.08);
  EXPECT_EQ(Effects(), effects + 1);
  EXPECT_EQ(mission->notAlertedCivilians.size(), 1u);
  RunGameTime(0.2);
  EXPECT_TRUE(mission->notAlertedCivilians.empty()) << "the alarm went out from the blast";
  RunGameTime(0.05);
  EXPECT_FALSE(g->gameObject()->activeSelf());
}

TEST_F(GrenadeTest, TheContentsGrenadeCarriesItsBlastLightAndEffect) {
  auto tmpl = engine::Resources::Load<engine::Template>("Prefabs/Grenade");
  ASSERT_TRUE(tmpl);
  engine::GameObject* go =
      engine::Instantiate(tmpl->root(), Vector3(0, 0, 1.5f), engine::Quaternion::identity());
  auto* g = go->GetComponent<GrenadeController>();
  ASSERT_NE(g, nullptr);
  // The true also searches inactive children.
  auto* blast = go->GetComponentInChildren<GrenadeExplosion>(true);
  ASSERT_NE(blast, nullptr);
  // Controller and blast must point at each other, which the next check completes from the other
  // side.
  EXPECT_EQ(g->ControlledExplosion(), static_cast<Explosion*>(blast));
  EXPECT_EQ(blast->Controller(), g);
  ASSERT_TRUE(g->grenadeAdd_renderer);
  EXPECT_NE(g->grenadeAdd_renderer->gameObject(), go) << "a dot copies the light alone";
  EXPECT_TRUE(blast->preloadExplosionPrefab);
  // Enough life to take the template's 200 without dying, so the exact loss can be read. No damage
  // is set on the blast here, unlike in the table's test.
  player->actual_life = 1000;
  g->Activation();
  g->ExplosionNow();
  EXPECT_FLOAT_EQ(player->actual_life, 800) << "a soldier's grenade keeps the template's 200";
}

}  // namespace
