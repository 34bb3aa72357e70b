// Soldiers choosing, reserving, re-planning and leaving enemy covers, on a flat floor with
// covers a few metres away, through the engine's frames (the waits before a move are game time).

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "combat/effects/destruction_simple.h"
#include "combat/enemies/cobertura_enemy.h"
#include "combat/enemies/enemy_body_parameter.h"
#include "combat/enemies/tests/soldier_test_support.h"
#include "engine/math/quaternion.h"
#include "engine/registry/type_builder.h"
#include "missions/runtime/scripting/smart_object.h"

// Counts the death camera's showings.
class CoverDeathCamProbe : public engine::Behaviour {
 public:
  int shown = 0;
  void ActivateDeathCam() { ++shown; }
  // Registers the method under its name. The cover is given just the camera's GameObject and knows
  // nothing of this class, so the name is what lets the call reach the probe.
  static void describe(engine::TypeBuilder<CoverDeathCamProbe>& t) {
    t.method("ActivateDeathCam", &CoverDeathCamProbe::ActivateDeathCam);
  }
};
ENGINE_TYPE(CoverDeathCamProbe);

namespace {

using engine::Vector3;

// A smart object that records its owner.
class OwnedSmartObject : public SmartObject {
 public:
  // Arrive sets the owner and Leave clears it, so a test can tell from Owner() whether a release
  // called Leave.
  void Arrive(engine::GameObject* o) override { owner = o; }
  void Use() override {}
  void StopUse() override {}
  void Leave() override { owner = nullptr; }
};

// Gives the tests a floor and small builders for soldiers, covers and crates. Holds and Free are
// the two states most tests assert about a cover.
class SoldierCoversTest : public coverline::testing::SoldierTest {
 protected:
  void SetUp() override {
    SoldierTest::SetUp();
    engine::GameObject* floor = engine::GameObject::Create("floor");
    // The box is 1 high and centred at -0.5, so its top lies at y = 0, the height at which the
    // tests place soldiers and covers.
    floor->transform()->setPosition({0, -0.5f, 0});
    floor->AddComponent<engine::BoxCollider>()->setSize({60, 1, 60});
  }

  EnemyController* At(Vector3 p) {
    EnemyController* e = Soldier("SoldierRifle", true, p);
    e->waypointLastPos = p;
    return e;
  }

  CoberturaEnemy* Cover(const std::string& name, Vector3 at) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform()->setPosition(at);
    return go->AddComponent<CoberturaEnemy>();
  }

  DestructionSimple* Crate(Vector3 at) {
    engine::GameObject* go = engine::GameObject::Create("crate");
    go->setLayer(17);
    go->transform()->setPosition(at);
    go->AddComponent<engine::BoxCollider>()->setSize({0.8f, 1, 0.4f});
    auto* d = go->AddComponent<DestructionSimple>();
    // Destroy deals 100 against these 50, so one call breaks a crate.
    d->initialDamage = d->actualDamage = 50;
    d->AfectaCoverEnemigos = true;
    return d;
  }

  static void Destroy(DestructionSimple* d) {
    d->ApplyDamage(100, d->transform()->position(), Vector3::forward(),
                   engine::Quaternion::identity());
  }

  static bool Holds(const EnemyController* e, const CoberturaEnemy* c) {
    // Three records have to agree: the cover's soldier, the cover's empty flag and the soldier's
    // current cover. It is already true while the soldier is still walking there; being seated is
    // a separate flag, isCover.
    return c->enemyasignado.get() == e && !c->isEmpty && e->cover_Actual.get() == c;
  }
  // Looks at the cover's side alone and says nothing of what a soldier still has in cover_Actual.
  static bool Free(const CoberturaEnemy* c) { return c->isEmpty && !c->enemyasignado; }
};

// --- candidates ---

struct CoverSpec {
  // One cover to build for a case: which of the soldier's two lists it goes into, its group, and
  // whether it is broken or already taken by another soldier.
  const char* name;
  bool preferred;
  int group;
  bool damaged;
  bool held;
};

struct CandidateCase {
  const char* name;
  std::vector<CoverSpec> covers;
  std::vector<std::string> expected;
};
// GoogleTest finds this overload by argument type and prints the case's name in its messages
// instead of the raw bytes of the struct. The other case structs below do the same.
void PrintTo(const CandidateCase& c, std::ostream* os) {
  *os << c.name;
}

class SoldierCandidatesTest : public SoldierCoversTest,
                              public ::testing::WithParamInterface<CandidateCase> {};

TEST_P(SoldierCandidatesTest, PreferredFirstThenTheWaveOfItsGroup) {
  EnemyController* e = At({0, 0, 0});
  EnemyController* other = At({5, 0, 0});
  // The soldier belongs to group 1, so a wave cover of group 0 in the table must be passed over.
  e->GrupoCobertura = 1;
  float x = 0;
  for (const CoverSpec& s : GetParam().covers) {
    // x grows by 2 for each cover, which puts them side by side at x = 2, 4, 6 with none on top of
    // another.
    CoberturaEnemy* c = Cover(s.name, {x += 2, 0, 4});
    c->grupoCobertura = s.group;
    c->isDamaged = s.damaged;
    // Held through a real reservation, so the cover's own bookkeeping marks it taken. A case may
    // hold one cover at most: reserving a second would make this soldier release the first.
    if (s.held) other->ReserveCover(c);
    (s.preferred ? e->coversPreferentes : e->covers).emplace_back(c);
  }
  e->selectCoversAvailables();
  std::vector<std::string> names;
  for (const auto& c : e->covers_available) names.push_back(c->gameObject()->name());
  // Compares names and order, and also shows that wave covers are not appended once a preferred
  // cover qualifies.
  EXPECT_EQ(names, GetParam().expected);
  EXPECT_EQ(e->isCoversAvailable, !names.empty());
  if (names.empty()) {
    EXPECT_FALSE(e->GridActivo);
    EXPECT_TRUE(
        LogContains("No hay ninguna cobertura disponible para el enemy:" + e->gameObject()->name(),
                    engine::LogLevel::Warning));
  }
}

// In the second case the preferred cover is held and "broken" is damaged, so the search falls back
// to the wave list and leaves just "wave". In the last case the preferred cover is damaged and the
// wave cover is held, which empties the list and takes the warning branch.
INSTANTIATE_TEST_SUITE_P(
    Covers, SoldierCandidatesTest,
    ::testing::Values(
        CandidateCase{"PreferredBeforeWaveCovers",
                      {{"wave", false, 1, false, false}, {"preferred", true, 1, false, false}},
                      {"preferred"}},
        CandidateCase{"WaveCoversWhenNoPreferredQualifies",
                      {{"held", true, 1, false, true},
                       {"broken", false, 1, true, false},
                       {"wave", false, 1, false, false}},
                      {"wave"}},
        CandidateCase{"OnlyItsOwnGroup",
                      {{"group0", false, 0, false, false}, {"group1", false, 1, false, false}},
                      {"group1"}},
        CandidateCase{"NothingLeft",
                      {{"broken", true, 1, true, false}, {"held", false, 1, false, true}},
                      {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoldierCoversTest, NothingLeftNamesEachPreferredCover) {
  EnemyController* e = At({0, 0, 0});
  CoberturaEnemy* c = Cover("crates", {0, 0, 3});
  // Set directly, without destroying pieces or reserving, so the cover is damaged yet still empty.
  // That is why the message has True for both, with nothing after "assigned:".
  c->isDamaged = true;
  e->coversPreferentes = {c};
  e->selectCoversAvailables();
  // The expected text is matched literally, with the cover's name running straight into "isempty?"
  // and the booleans written with a capital.
  EXPECT_TRUE(LogContains("enemy:" + e->gameObject()->name() +
                              " mycover:  cratesisempty?True  isDamaged?True assigned:",
                          engine::LogLevel::Warning));
}

// --- moving to a cover ---

TEST_F(SoldierCoversTest, PreferredCoverIsTakenEvenWhenAWaveCoverIsNearer) {
  EnemyController* e = At({0, 0, 0});
  // The wave cover is 2 away and the preferred one 7, so a choice by distance alone would take the
  // wrong one.
  CoberturaEnemy* wave = Cover("wave", {0, 0, 2});
  CoberturaEnemy* preferred = Cover("preferred", {0, 0, 7});
  e->covers = {wave};
  e->coversPreferentes = {preferred};
  e->MovingToCover();
  EXPECT_TRUE(e->waitToMovingToCover);
  // The checks at 0.05 s and 0.15 s lie on either side of the 0.1 s wait: no cover is reserved
  // before it ends, and one is after.
  RunGameTime(0.05);
  EXPECT_FALSE(e->cover_Actual);  // the move starts 0.1 s later
  RunGameTime(0.1);
  EXPECT_TRUE(Holds(e, preferred));
  EXPECT_TRUE(Free(wave));
  EXPECT_TRUE(e->isMovingToCover);
  EXPECT_FALSE(e->waitToMovingToCover);
  // The walk's curve has to end on the cover itself, not merely near it.
  EXPECT_LT(Vector3::Distance(e->waypoints_bezier.back(), {0, 0, 7}), 1e-4f);
}

TEST_F(SoldierCoversTest, TwoSoldiersNeverReserveOneCover) {
  // Both soldiers are equally far from "near", about 3.16, so distance does not favour either of
  // them. The first to ask gets it.
  EnemyController* first = At({-1, 0, 0});
  EnemyController* second = At({1, 0, 0});
  CoberturaEnemy* near = Cover("near", {0, 0, 3});
  CoberturaEnemy* far = Cover("far", {0, 0, 8});
  // Both requests are made before either wait has run out, so neither cover is reserved yet when
  // the second soldier asks. The second one must notice the first one's reservation when its own
  // move starts.
  for (EnemyController* e : {first, second}) {
    e->covers = {near, far};
    e->MovingToCover();
  }
  RunGameTime(0.2);
  EXPECT_TRUE(Holds(first, near));
  EXPECT_TRUE(Holds(second, far));
  EXPECT_TRUE(first->isMovingToCover && second->isMovingToCover);
}

TEST_F(SoldierCoversTest, RePlanMidWalkSwitchesCoverAndReleasesTheOldOne) {
  EnemyController* e = At({0, 0, 0});
  // "a" is 5 away and "b" about 6.4, so the first move goes to "a".
  CoberturaEnemy* a = Cover("a", {-3, 0, 4});
  CoberturaEnemy* b = Cover("b", {4, 0, 5});
  e->covers = {a, b};
  e->MovingToCover();
  RunGameTime(0.15);
  ASSERT_TRUE(Holds(e, a));
  // Half way along: a re-plan, not a new move.
  e->actualtime = e->totaltime * 0.5f;
  e->MovingToCover();
  EXPECT_TRUE(LogContains("Repathing after 0.1 seconds: " + e->gameObject()->name()));
  EXPECT_FALSE(e->canRepath);
  // canRepath is already false here, so this call must neither log nor queue a second re-plan; the
  // count of one below checks that.
  e->MovingToCover();  // within the re-plan's wait: nothing more
  RunGameTime(0.15);
  EXPECT_EQ(CountLog("Repathing after 0.1 seconds: "), 1u);
  // The re-plan takes another cover, although "a" is nearer to where the soldier started, and
  // leaves no reservation behind on the old one.
  EXPECT_TRUE(Holds(e, b));
  EXPECT_TRUE(Free(a));
  EXPECT_TRUE(e->isMovingToCover);
  EXPECT_LT(e->actualtime, 0.1f);  // a new walk, begun this frame or the last
  EXPECT_LT(Vector3::Distance(e->waypoints_bezier.back(), {4, 0, 5}), 1e-4f);
  EXPECT_FALSE(e->canRepath);
  // The block on re-planning outlasts the switch itself and lifts after repathTime; the extra 0.05
  // s is margin for the frame steps.
  RunGameTime(e->repathTime + 0.05);
  EXPECT_TRUE(e->canRepath);
}

TEST_F(SoldierCoversTest, RePlanWithoutAFreeCoverHurriesTheWalk) {
  EnemyController* e = At({0, 0, 0});
  // The one cover in the list is the one the soldier already holds, so the re-plan finds no other.
  CoberturaEnemy* a = Cover("a", {0, 0, 6});
  e->covers = {a};
  e->MovingToCover();
  RunGameTime(0.15);
  ASSERT_TRUE(Holds(e, a));
  // Tripled so that the walk is slower than the hurried limit; the shortening never lengthens a
  // walk, so a fast one would be left as it is. The time is then set to 30 percent, early enough
  // for a re-plan.
  e->totaltime *= 3;
  e->actualtime = e->totaltime * 0.3f;
  e->MovingToCover();
  RunGameTime(0.15);
  EXPECT_TRUE(LogContains("No covers available. Completing my current one at higher speed. Enemy: ",
                          engine::LogLevel::Error));
  EXPECT_TRUE(Holds(e, a));
  // The same limit as in the hurry cases: curve length times 0.45, divided by the speed between
  // covers.
  EXPECT_FLOAT_EQ(e->totaltime, e->distanceBezier * 0.45f / e->SpeedBetweenCovers);
  EXPECT_TRUE(e->ForceToMoveFinalPoint);
}

TEST_F(SoldierCoversTest, WalkNinetyPercentDoneStartsAMoveThatKeepsItsCover) {
  EnemyController* e = At({0, 0, 0});
  CoberturaEnemy* a = Cover("a", {0, 0, 6});
  CoberturaEnemy* b = Cover("b", {6, 0, 6});
  e->covers = {a, b};
  e->MovingToCover();
  RunGameTime(0.15);
  ASSERT_TRUE(Holds(e, a));
  // At 95 percent the call sets waitToMovingToCover and logs no re-plan, and the soldier ends up
  // with the same cover although "b" is free.
  e->actualtime = e->totaltime * 0.95f;
  e->MovingToCover();
  EXPECT_TRUE(e->waitToMovingToCover);
  RunGameTime(0.15);
  EXPECT_FALSE(LogContains("Repathing"));
  EXPECT_TRUE(Holds(e, a));
  EXPECT_TRUE(Free(b));
}

// Walk times before and after the shortening, in seconds. The test fixes distance and speed, so
// the limit is the same for all cases.
struct HurryCase {
  const char* name;
  float totaltime, actualtime;
  float expectedTotal, expectedActual;
};
void PrintTo(const HurryCase& c, std::ostream* os) {
  *os << c.name;
}

class SoldierHurryTest : public SoldierCoversTest,
                         public ::testing::WithParamInterface<HurryCase> {};

TEST_P(SoldierHurryTest, ShorteningKeepsTheShareWalkedAndNeverLengthens) {
  const HurryCase& c = GetParam();
  EnemyController* e = At({0, 0, 0});
  e->distanceBezier = 10;
  // 10 * 0.45 / 2 = 2.25. A walk of 9 s with 3 s done is one third through, so it becomes 2.25 s
  // with 0.75 s done, and the soldier keeps its place on the curve. A walk of 1 s is already below
  // the limit and keeps both times.
  e->SpeedBetweenCovers = 2;  // the limit is 2.25 s
  e->totaltime = c.totaltime;
  e->actualtime = c.actualtime;
  e->accelerateCurrentPath();
  EXPECT_FLOAT_EQ(e->totaltime, c.expectedTotal);
  EXPECT_FLOAT_EQ(e->actualtime, c.expectedActual);
  // The speed and the two flags are set in both cases, even when the times stay as they were.
  EXPECT_FLOAT_EQ(e->Targetspeed, 2);
  EXPECT_TRUE(e->AwarePostInitialWalking);
  EXPECT_TRUE(e->ForceToMoveFinalPoint);
}

INSTANTIATE_TEST_SUITE_P(Walks, SoldierHurryTest,
                         ::testing::Values(HurryCase{"LongWalkShortened", 9, 3, 2.25f, 0.75f},
                                           HurryCase{"ShortWalkKept", 1, 0.5f, 1, 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoldierCoversTest, FailedBuildTriesOneSecondSearch) {
  // The intro points span 40 by 20, while the cover is just 4 away: the size of the region makes
  // the build fail, not the lack of a cover.
  EnemyController* e = At({0, 0, 0});
  // Intro points far apart make a region of more than 500 cells.
  for (Vector3 p : {Vector3(-20, 0, 0), Vector3(20, 0, 20)}) {
    engine::GameObject* point = engine::GameObject::Create("intro_point");
    point->transform()->setPosition(p);
    e->InitialPath.emplace_back(point->transform());
  }
  CoberturaEnemy* a = Cover("a", {0, 0, 4});
  e->covers = {a};
  e->MovingToCover();
  // Long enough for the first search, its failure and the second search, with time left in which a
  // third would show up in the counts.
  RunGameTime(0.5);
  EXPECT_EQ(CountLog("segunda busqueda de cover"), 1u);
  EXPECT_GE(CountLog("Mas de 500 CheckSpheres:"), 2u);  // both searches failed to build
  EXPECT_TRUE(
      LogContains("Mas de 500 CheckSpheres:" + e->gameObject()->name(), engine::LogLevel::Error));
  EXPECT_EQ(e->vecesRecheckPath, 1);
  // A failed search must not leave the cover reserved, or it would stay closed to other soldiers
  // with nobody walking to it.
  EXPECT_TRUE(Free(a));
  EXPECT_FALSE(e->isMovingToCover);
}

struct NoCoverCase {
  const char* name;
  // State of the scene when the soldier finds no cover. Just the detected state makes it shoot
  // from where it stands; in the normal one it logs the error and nothing more is expected of it.
  SceneController::EstadosEscena state;
  bool shoots;
};
void PrintTo(const NoCoverCase& c, std::ostream* os) {
  *os << c.name;
}

class SoldierNoCoverTest : public SoldierCoversTest,
                           public ::testing::WithParamInterface<NoCoverCase> {};

TEST_P(SoldierNoCoverTest, OnlyADetectedSceneMakesItShootFromHere) {
  mission->estadoescena = GetParam().state;
  EnemyController* e = At({0, 0, 0});
  // No cover is created or listed in this test, so the search has no candidates.
  e->MovingToCover();
  RunGameTime(0.15);
  EXPECT_TRUE(LogContains("No covers available for Enemy: " + e->gameObject()->name(),
                          engine::LogLevel::Error));
  EXPECT_EQ(e->isAimingPlayer, GetParam().shoots);
  EXPECT_EQ(LogContains("Default pose: "), GetParam().shoots);
  // In the normal scene the soldier does not shoot and waitToMovingToCover stays set; shooting
  // from here clears it.
  EXPECT_EQ(e->waitToMovingToCover, !GetParam().shoots);
}

INSTANTIATE_TEST_SUITE_P(
    States, SoldierNoCoverTest,
    ::testing::Values(NoCoverCase{"Detected", SceneController::EstadosEscena::detectado, true},
                      NoCoverCase{"Normal", SceneController::EstadosEscena::normal, false}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the signs on setting off ---

struct SignCase {
  const char* name;
  bool withCover;       // it walks to a cover, else it shoots from here in a detected scene
  bool tournamentBoss;  // such a boss never shows the detected sign
};
void PrintTo(const SignCase& c, std::ostream* os) {
  *os << c.name;
}

class SoldierSignTest : public SoldierCoversTest, public ::testing::WithParamInterface<SignCase> {};

TEST_P(SoldierSignTest, SettingOffSwapsTheSuspicionSignForTheDetectedOne) {
  const SignCase& c = GetParam();
  // Done before the soldier is created, so that it comes into being in a tournament.
  if (c.tournamentBoss) MakeTournament();
  mission->estadoescena = SceneController::EstadosEscena::detectado;
  EnemyController* e = At({0, 0, 0});
  e->isBoss = c.tournamentBoss;
  if (c.withCover) e->covers = {Cover("ahead", {0, 0, 5})};
  ASSERT_TRUE(e->alert_suspicious_image && e->alert_detectado_image);
  // Both signs start in the opposite state to the one expected, so the checks cannot pass unless
  // setting off changed them. For the tournament boss the detected sign simply has to stay hidden.
  e->alert_suspicious_image->gameObject()->SetActive(true);
  e->alert_detectado_image->gameObject()->SetActive(false);
  e->MovingToCover();
  RunGameTime(0.15);
  // Without this check a soldier that never set off would look the same as a boss that shows no
  // sign.
  ASSERT_TRUE(c.withCover ? e->isMovingToCover : e->isAimingPlayer) << "it has set off";
  EXPECT_FALSE(e->alert_suspicious_image->gameObject()->activeSelf());
  EXPECT_EQ(e->alert_detectado_image->gameObject()->activeSelf(), !c.tournamentBoss);
}

INSTANTIATE_TEST_SUITE_P(Signs, SoldierSignTest,
                         ::testing::Values(SignCase{"WalkingToACover", true, false},
                                           SignCase{"ShootingFromHere", false, false},
                                           SignCase{"TournamentBossShowsNone", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- shooting from here ---

struct PoseCase {
  // up and lowFront describe the nearest cover; loR, hiR and loFront are the animator flags
  // expected for that shape.
  const char* name;
  bool up, lowFront;
  bool loR, hiR, loFront;
};
void PrintTo(const PoseCase& c, std::ostream* os) {
  *os << c.name;
}

class SoldierShootFromHereTest : public SoldierCoversTest,
                                 public ::testing::WithParamInterface<PoseCase> {};

TEST_P(SoldierShootFromHereTest, TakesTheNearestFreeCoversPoseWhereItStands) {
  const PoseCase& c = GetParam();
  EnemyController* e = At({0, 0, 0});
  CoberturaEnemy* near = Cover("near", {0, 0, 3});
  near->isCoverUp = c.up;
  near->isCoverLowFront = c.lowFront;
  CoberturaEnemy* far = Cover("far", {0, 0, 9});
  // The farther cover has the opposite height and comes first in the list, so taking the first
  // entry instead of the nearest would give the wrong pose.
  far->isCoverUp = !c.up;
  e->covers = {far, near};
  // Must come before shootFromHere, which takes its pose from the candidates gathered here. A test
  // below leaves this call out and gets the standing pose.
  e->selectCoversAvailables();
  e->shootFromHere();
  engine::Animator* a = e->anim.get();
  EXPECT_TRUE(a->GetBool("IsCover"));
  EXPECT_EQ(a->GetBool("IsLoR"), c.loR);
  EXPECT_EQ(a->GetBool("IsHiR"), c.hiR);
  EXPECT_EQ(a->GetBool("IsLoFront"), c.loFront);
  EXPECT_TRUE(e->isAimingPlayer);
  // The pose is borrowed: the cover is not reserved and the soldier does not move.
  EXPECT_TRUE(Free(near));
  EXPECT_EQ(e->transform()->position(), Vector3(0, 0, 0));
  EXPECT_TRUE(LogContains("Default pose: " + e->gameObject()->name(), engine::LogLevel::Error));
}

// Firing over the front adds IsLoFront to a high cover without replacing IsHiR, and does not set
// IsLoR. A low cover without it sets IsLoR alone.
INSTANTIATE_TEST_SUITE_P(Shapes, SoldierShootFromHereTest,
                         ::testing::Values(PoseCase{"High", true, false, false, true, false},
                                           PoseCase{"Low", false, false, true, false, false},
                                           PoseCase{"HighFiringOverTheFront", true, true, false,
                                                    false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoldierCoversTest, WithoutCandidatesARifleStandsToShoot) {
  EnemyController* e = At({0, 0, 0});
  // Set beforehand so that the false expected below is the work of shootFromHere and not a default
  // value.
  e->anim->SetBool("IsCover", true);
  e->shootFromHere();
  EXPECT_FALSE(e->anim->GetBool("IsCover"));
  EXPECT_TRUE(e->isAimingPlayer);
}

// --- covers destroyed, released and held ---

struct DestroyedCase {
  // changeCover goes into ChangeCoverOnDestroyed. The soldier loses its broken cover either way;
  // the flag decides whether it goes looking for another.
  const char* name;
  bool changeCover;
};
void PrintTo(const DestroyedCase& c, std::ostream* os) {
  *os << c.name;
}

class SoldierDestroyedCoverTest : public SoldierCoversTest,
                                  public ::testing::WithParamInterface<DestroyedCase> {};

TEST_P(SoldierDestroyedCoverTest, LastPieceReleasesTheSoldierAndSendsItOn) {
  EnemyController* e = At({0, 0, 0});
  e->ChangeCoverOnDestroyed = GetParam().changeCover;
  CoberturaEnemy* crates = Cover("crates", {0, 0, 4});
  // The half turn makes the cover face back along z, towards the crates. Their centres are offset
  // by 0.5, 0.5 and 1.5 from it, about 1.66 away and so inside the radius of 1.8 set below.
  crates->transform()->setRotation(engine::Quaternion::Euler(0, 180, 0));
  crates->radioInfluencia = 1.8f;
  DestructionSimple* left = Crate({-0.5f, 0.5f, 2.5f});
  DestructionSimple* right = Crate({0.5f, 0.5f, 2.5f});
  CoberturaEnemy* other = Cover("other", {5, 0, 3});
  // Has to follow the creation of the crates, since pieces that do not exist yet cannot be
  // gathered.
  Step();  // the cover gathers its pieces
  ASSERT_EQ(crates->objs_destruibles_afectanDamaged.size(), 2u);
  EXPECT_EQ(left->CoberturaEnemigoAsociada.get(), crates);
  e->covers = {crates, other};
  e->ReserveCover(crates);
  // Seats the soldier by hand, without a walk, so that the destruction finds it settled.
  e->isCover = true;

  Destroy(left);
  // Losing one of two pieces changes nothing; the cover counts as damaged when the last one goes.
  EXPECT_FALSE(crates->isDamaged);
  EXPECT_TRUE(Holds(e, crates));
  Destroy(right);
  EXPECT_TRUE(crates->isDamaged);
  // The release happens in the same call as the last hit, before any time passes. The move to the
  // next cover needs the game time run below.
  EXPECT_TRUE(Free(crates));
  RunGameTime(0.2);
  if (GetParam().changeCover) {
    EXPECT_TRUE(Holds(e, other));
    EXPECT_TRUE(e->isMovingToCover);
    // The soldier has left its cover pose and is ready to walk, not just assigned to a new cover.
    EXPECT_FALSE(e->anim->GetBool("IsCover"));
    EXPECT_TRUE(e->anim->GetBool("ReadyToWalk"));
  } else {
    EXPECT_TRUE(Free(other));
    EXPECT_FALSE(e->isMovingToCover);
  }
  // A damaged cover is never a candidate again.
  e->selectCoversAvailables();
  for (const auto& c : e->covers_available) EXPECT_NE(c.get(), crates);
}

INSTANTIATE_TEST_SUITE_P(Soldiers, SoldierDestroyedCoverTest,
                         ::testing::Values(DestroyedCase{"ChangesCover", true},
                                           DestroyedCase{"StaysPut", false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct LeaveCase {
  const char* name;
  // Whether the occupant is dead when the cover is freed.
  bool dead;
  bool keepsOwner;  // the occupant still owns the cover's smart objects after the release
};
void PrintTo(const LeaveCase& c, std::ostream* os) {
  *os << c.name;
}

class SoldierFreeCoverTest : public SoldierCoversTest,
                             public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(SoldierFreeCoverTest, OnlyALivingOccupantLeavesTheCoversSmartObjects) {
  EnemyController* e = At({0, 0, 0});
  CoberturaEnemy* c = Cover("c", {0, 0, 3});
  // Two objects because the cover refers to smart objects in two ways, a single field and a list,
  // and the release must treat both alike.
  auto* associated = c->gameObject()->AddComponent<OwnedSmartObject>();
  auto* listed = c->gameObject()->AddComponent<OwnedSmartObject>();
  c->AssociatedSmartObject = associated;
  c->SmartObjects = {listed};
  e->ReserveCover(c);
  // Ownership is given by hand after the reservation, so what Owner() returns afterwards depends
  // on the release alone.
  associated->Arrive(e->gameObject());
  listed->Arrive(e->gameObject());
  // Set before FreeCover, which acts on the occupant's state at that moment. No death camera is
  // assigned, so even the dead occupant's cover is released at once.
  e->isDead = GetParam().dead;
  c->FreeCover();
  engine::GameObject* owner = GetParam().keepsOwner ? e->gameObject() : nullptr;
  EXPECT_EQ(associated->Owner(), owner);
  EXPECT_EQ(listed->Owner(), owner);
  EXPECT_TRUE(Free(c));
}

INSTANTIATE_TEST_SUITE_P(Occupants, SoldierFreeCoverTest,
                         ::testing::Values(LeaveCase{"Living", false, false},
                                           LeaveCase{"Dead", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoldierCoversTest, DeathCameraHoldsTheCoverOneSecond) {
  EnemyController* e = At({0, 0, 0});
  CoberturaEnemy* c = Cover("c", {0, 0, 3});
  engine::GameObject* cam = engine::GameObject::Create("deathcam");
  auto* probe = cam->AddComponent<CoverDeathCamProbe>();
  c->camaraMuerte = cam;
  e->ReserveCover(c);
  e->isDead = true;
  c->FreeCover();
  // The camera is shown within the FreeCover call, while the cover itself stays held.
  EXPECT_EQ(probe->shown, 1);
  EXPECT_TRUE(Holds(e, c));
  // Checked at 0.9 s and 1.1 s, on either side of the one second hold.
  RunGameTime(0.9);
  EXPECT_TRUE(Holds(e, c));
  RunGameTime(0.2);
  EXPECT_TRUE(Free(c));

  // Shown once: a later release is at once.
  e->isDead = false;
  e->ReserveCover(c);
  e->isDead = true;
  c->FreeCover();
  EXPECT_EQ(probe->shown, 1);
  EXPECT_TRUE(Free(c));
}

TEST_F(SoldierCoversTest, SecondReleaseDuringTheHoldIsAtOnceAndTheNextHolderKeepsIt) {
  EnemyController* dead = At({0, 0, 0});
  EnemyController* next = At({2, 0, 0});
  CoberturaEnemy* c = Cover("c", {0, 0, 3});
  // A plain object without the probe: this test is about the timing of the hold, not the showing.
  c->camaraMuerte = engine::GameObject::Create("deathcam");
  dead->ReserveCover(c);
  dead->isDead = true;
  c->FreeCover();
  RunGameTime(0.3);
  // 0.3 s into the hold a second call releases the cover without waiting for the rest.
  c->FreeCover();
  EXPECT_TRUE(Free(c));
  next->ReserveCover(c);
  // Runs to 1.3 s after the first release, past the 1 s at which the first hold would have ended.
  // If that delayed release still took effect, it would throw out the new holder.
  RunGameTime(1);
  EXPECT_TRUE(Holds(next, c));
}

TEST_F(SoldierCoversTest, DeathFreesTheCoverItHolds) {
  EnemyController* e = At({0, 0, 0});
  CoberturaEnemy* held = Cover("held", {0, 0, 3});
  // Held by another soldier throughout, to show that a death frees the dead soldier's own cover
  // and no other.
  CoberturaEnemy* others = Cover("others", {3, 0, 3});
  EnemyController* owner = At({4, 0, 0});
  owner->ReserveCover(others);
  e->ReserveCover(held);
  Hit(e, 1000, EnemyBodyParameter::pecho);
  ASSERT_TRUE(e->isDead);
  EXPECT_TRUE(Free(held));
  EXPECT_TRUE(Holds(owner, others));
}

TEST_F(SoldierCoversTest, ReservingAnotherCoverReleasesTheFirst) {
  EnemyController* e = At({0, 0, 0});
  CoberturaEnemy* a = Cover("a", {0, 0, 3});
  CoberturaEnemy* b = Cover("b", {3, 0, 3});
  // A soldier has one cover at a time: the second reservation gives up the first without a call to
  // FreeCover here.
  e->ReserveCover(a);
  e->ReserveCover(b);
  EXPECT_TRUE(Free(a));
  EXPECT_TRUE(Holds(e, b));
}

}  // namespace
