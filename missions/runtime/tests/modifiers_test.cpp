// The build's modifiers: campaign difficulty per enemy kind, the tournament opponent draw and its
// tunings, the boss's tour paths, the extra life after repeated losses and the team factors.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "combat/enemies/enemy_controller.h"
#include "combat/player/weapon/team_factor.h"
#include "combat/special_enemies/boss_enemy_tournament.h"
#include "combat/special_enemies/custom_enemy.h"
#include "combat/special_enemies/dron_controller.h"
#include "combat/special_enemies/mech_controller.h"
#include "combat/special_enemies/mutant_controller.h"
#include "combat/special_enemies/spider_controller.h"
#include "core/cards/combined_data_cards.h"
#include "core/saved_data.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "meta/tournaments/tournament_mission_temp_data.h"
#include "meta/tournaments/tournament_opponent_difficulty_level.h"
#include "missions/definitions/enemy_data.h"
#include "missions/runtime/tests/mission_scene.h"

namespace coverline::testing {
namespace {

// Curves that tell their input apart, straight from 0 to 2: damage 1 + x, precision 1 + 2x,
// frequency 1 + 3x, error 1 + 4x.
std::shared_ptr<TournamentOpponentDifficultyLevel> LinearDifficulty() {
  // The first two numbers are the start point and the last two the end point. The slopes differ,
  // so a field that began at 10 shows its curve: at x = 0.5 the damage, precision, frequency and
  // error curves turn it into 15, 20, 25 and 30. At x = 0 all four give 1 and cannot be told
  // apart.
  auto level = std::make_shared<TournamentOpponentDifficultyLevel>();
  level->FactorDamageRelative = engine::Curve::Linear(0, 1, 2, 3);
  level->FactorPrecissionRelative = engine::Curve::Linear(0, 1, 2, 5);
  level->FactorFrequencyRelative = engine::Curve::Linear(0, 1, 2, 7);
  level->FactorErrorRelative = engine::Curve::Linear(0, 1, 2, 9);
  return level;
}

// The tests work through static state: campaign difficulty, tournament data and team factors all
// outlive a test. TearDown puts them back to neutral, or a difficulty left in place would go on
// scaling the enemies of a later test.
class ModifiersTest : public ControllerTest {
 protected:
  void TearDown() override {
    MissionTempData::Difficulty.reset();
    TournamentMissionTempData::Reset();
    TeamFactor::ResetTeamValues();
    ControllerTest::TearDown();
  }
  template <class T>
  T* Make(const char* name) {
    return engine::GameObject::Create(name)->AddComponent<T>();
  }
};

// The six overloads. Every field starts at 10; the case names which fields scale by d, by p, and
// which must stay.
struct KindCase {
  std::string name;
  // Applies the modifier at x and returns {fields by d, fields by p, fields that stay}.
  std::function<std::vector<std::vector<float>>(SceneController*, float)> run;
};

class CampaignDifficultyTest : public ModifiersTest,
                               public ::testing::WithParamInterface<KindCase> {};

// Common body for the four special kinds that share these field names. initial_damage_global must
// stay in each of them, while healthScales decides whether damage_global is expected to follow the
// damage curve; the mech is the kind that passes false.
template <class T>
std::vector<std::vector<float>> Special(SceneController* s, float x, bool healthScales) {
  T* m = engine::GameObject::Create("special")->AddComponent<T>();
  m->damageToApply = m->damage_global = m->initial_damage_global = m->probabilidad_damageToPlayer =
      10;
  s->applyCampaignDifficultyModifications(m, x);
  std::vector<float> byD{m->damageToApply}, stay{m->initial_damage_global};
  (healthScales ? byD : stay).push_back(m->damage_global);
  return {byD, {m->probabilidad_damageToPlayer}, stay};
}

const KindCase kKinds[] = {
    {"Soldier",
     [](SceneController* s, float x) -> std::vector<std::vector<float>> {
       // The shooting interval sits in the group that must stay. The difficulty does carry a
       // frequency curve of 1 + 3x, so if the campaign applied it the 10 would become 25 at x =
       // 0.5.
       auto* e = engine::GameObject::Create("soldier")->AddComponent<EnemyController>();
       e->potencia_damageToPlayer = e->damage_objetive = e->damage =
           e->probabilidad_damageToPlayer = e->frecuencyShootMin = 10;
       s->applyCampaignDifficultyModifications(e, x);
       return {{e->potencia_damageToPlayer, e->damage_objetive, e->damage},
               {e->probabilidad_damageToPlayer},
               {e->frecuencyShootMin}};
     }},
    {"Mech", [](SceneController* s, float x) { return Special<MechController>(s, x, false); }},
    {"Drone", [](SceneController* s, float x) { return Special<dronController>(s, x, true); }},
    {"Spider", [](SceneController* s, float x) { return Special<SpiderController>(s, x, true); }},
    {"Mutant", [](SceneController* s, float x) { return Special<MutantController>(s, x, true); }},
    {"Custom",
     [](SceneController* s, float x) -> std::vector<std::vector<float>> {
       // Current and initial health are expected to scale together, so a custom enemy is still at
       // full health afterwards: at x = 0.5 both go from 10 to 15.
       auto* c = engine::GameObject::Create("custom")->AddComponent<CustomEnemy>();
       c->Damage = c->CurrentHealth = c->InitialHealth = c->DamageProbability = c->Delay = 10;
       s->applyCampaignDifficultyModifications(c, x);
       return {{c->Damage, c->CurrentHealth, c->InitialHealth}, {c->DamageProbability}, {c->Delay}};
     }},
};

TEST_P(CampaignDifficultyTest, ScalesItsFieldsByTheCurvesAtTheGap) {
  // 0: at or above the recommended level; 2: a gap of 30 levels, beyond the curves' range.
  for (float x : {0.0f, 0.5f, 2.0f}) {
    SCOPED_TRACE(x);
    MissionTempData::Difficulty = LinearDifficulty();
    // run builds a new enemy each time. The modifier scales in place, so with one enemy the
    // factors would compound: after 1.5 at x = 0.5, the round at x = 2 would give 45 instead of
    // 30.
    const auto got = GetParam().run(controller, x);
    for (float v : got[0]) EXPECT_FLOAT_EQ(v, 10 * (1 + x));
    for (float v : got[1]) EXPECT_FLOAT_EQ(v, 10 * (1 + 2 * x));
    for (float v : got[2]) EXPECT_FLOAT_EQ(v, 10);
  }
  // Without a difficulty the enemy must be left as it is. The gap of 2 makes this visible, since
  // the curves would turn 10 into 30 or 50 there.
  MissionTempData::Difficulty.reset();
  const auto untouched = GetParam().run(controller, 2);
  for (const auto& group : untouched)
    for (float v : group) EXPECT_FLOAT_EQ(v, 10);
}

INSTANTIATE_TEST_SUITE_P(Kinds, CampaignDifficultyTest, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return info.param.name; });

// The opponent draw: the level lies in [lc - easy, lc + hard), both ends met, and t places it
// between the bounds.
TEST_F(ModifiersTest, OpponentDrawStaysInItsRangeAndNormalises) {
  struct Case {
    int lc, easy, hard;
  };
  // The rows cover a two-sided range and both one-sided ones. {100, 10, 20} draws 90 to 119, {5,
  // 0, 3} draws 5 to 7 and {40, 4, 0} draws 36 to 39, so without a hard margin the player's own
  // level is out of reach.
  for (const Case c : {Case{100, 10, 20}, Case{5, 0, 3}, Case{40, 4, 0}}) {
    SCOPED_TRACE(std::to_string(c.lc) + " " + std::to_string(c.easy) + " " +
                 std::to_string(c.hard));
    auto level = std::make_shared<TournamentOpponentDifficultyLevel>();
    level->EasyLevelCombat = c.easy;
    level->HardLevelCombat = c.hard;
    TournamentMissionTempData::DifficultyParams = level;
    TournamentMissionTempData::player_lc = c.lc;
    int lo = 1 << 30, hi = -(1 << 30);
    // With 30 equally likely levels, the chance that 400 draws miss a given one is about one in a
    // million, so both ends can be expected to turn up.
    for (int i = 0; i < 400; ++i) {
      // The draw has two results: the returned t, and the level it leaves in the shared opponent
      // data. The check below recomputes one from the other: level 105 in the first row gives 15 /
      // 30 = 0.5.
      const float t = SceneController::DrawTournamentOpponent();
      const int drawn = TournamentMissionTempData::opponentData.LevelCombat;
      lo = std::min(lo, drawn);
      hi = std::max(hi, drawn);
      EXPECT_FLOAT_EQ(
          t, static_cast<float>(drawn - c.lc + c.easy) / static_cast<float>(c.easy + c.hard));
      EXPECT_GE(t, 0);
      EXPECT_LT(t, 1);
    }
    EXPECT_EQ(lo, c.lc - c.easy);
    EXPECT_EQ(hi, c.lc + c.hard - 1);
  }
}

// With both margins at 0 the span that t is divided by is 0 as well. The draw then has to fall
// back to the middle position and the player's level, and it does the same when there is no asset.
TEST_F(ModifiersTest, OpponentDrawWithoutARangeIsThePlayersLevel) {
  TournamentMissionTempData::player_lc = 77;
  for (bool asset : {true, false}) {
    auto level = std::make_shared<TournamentOpponentDifficultyLevel>();
    level->EasyLevelCombat = level->HardLevelCombat = 0;
    TournamentMissionTempData::DifficultyParams = asset ? level : nullptr;
    EXPECT_FLOAT_EQ(SceneController::DrawTournamentOpponent(), 0.5f);
    EXPECT_EQ(TournamentMissionTempData::opponentData.LevelCombat, 77);
  }
}

// The tunings by player mode, at a drawn t: the curves are 1 + kx, so an assault caps each
// factor at 1 and a sniper does not.
TEST_F(ModifiersTest, TournamentTuningByPlayerMode) {
  using Mode = MissionConfigData::list_modes_player;
  auto level = LinearDifficulty();
  level->EasyLevelCombat = 0;
  level->HardLevelCombat = 2;  // lc or lc + 1: t is 0 or 0.5
  TournamentMissionTempData::DifficultyParams = level;
  TournamentMissionTempData::player_lc = 50;
  auto config = std::make_shared<MissionConfigData>();
  MLoadMission::missionconfigData = config;
  for (Mode mode : {Mode::sniper, Mode::submachinegun, Mode::bazooka}) {
    config->mode_player = mode;
    for (int i = 0; i < 6; ++i) {
      // A new soldier for each round keeps the factors from compounding. Six rounds per mode give
      // the draw several chances at t = 0.5; at t = 0 each curve is 1 and both modes leave 10
      // everywhere.
      auto* e = Make<EnemyController>("soldier");
      e->damage_objetive = e->damage = e->potencia_damageToPlayer = e->probabilidad_damageToPlayer =
          10;
      e->frecuencyShootMin = e->frecuencyShootMax = e->frecuencyShootDurationMin =
          e->frecuencyShootDurationMax = e->SniperShootFrequency = e->SniperPrecissionError = 10;
      controller->applyTournamentModifications(e, EnemyData{});
      // The call above draws the opponent itself, so t can be known just afterwards, from the
      // level it left behind: 50 gives 0 and 51 gives 0.5.
      const float t = (TournamentMissionTempData::opponentData.LevelCombat - 50) / 2.0f;
      SCOPED_TRACE(std::to_string(static_cast<int>(mode)) + " t=" + std::to_string(t));
      // At t = 0.5 a sniper mission is expected to give 20 for the hit probability, 15 for the
      // damage fields, 25 for the durations and the sniper frequency, and 30 for the aiming error.
      if (mode == Mode::sniper) {
        EXPECT_FLOAT_EQ(e->probabilidad_damageToPlayer, 10 * (1 + 2 * t));
        for (float v : {e->potencia_damageToPlayer, e->damage_objetive, e->damage})
          EXPECT_FLOAT_EQ(v, 10 * (1 + t));
        for (float v :
             {e->frecuencyShootDurationMin, e->frecuencyShootDurationMax, e->SniperShootFrequency})
          EXPECT_FLOAT_EQ(v, 10 * (1 + 3 * t));
        EXPECT_FLOAT_EQ(e->SniperPrecissionError, 10 * (1 + 4 * t));
        EXPECT_FLOAT_EQ(e->frecuencyShootMin, 10);
      } else {
        for (float v : {e->damage_objetive, e->damage, e->potencia_damageToPlayer,
                        e->probabilidad_damageToPlayer, e->frecuencyShootMin, e->frecuencyShootMax})
          EXPECT_FLOAT_EQ(v, 10);  // min(1, curve) with curves at 1 or more
        EXPECT_FLOAT_EQ(e->SniperPrecissionError, 10);
      }
    }
  }
}

TEST_F(ModifiersTest, AssaultTuningScalesDownBelowOne) {
  auto level = std::make_shared<TournamentOpponentDifficultyLevel>();
  // Constant curves make the result independent of where the tuning reads them. No precision curve
  // is set: in an assault the hit probability is expected to take the damage factor, 10 x 0.5 = 5,
  // unlike in the sniper tuning.
  level->FactorDamageRelative = engine::Curve::Constant(0, 1, 0.5f);
  level->FactorFrequencyRelative = engine::Curve::Constant(0, 1, 0.25f);
  TournamentMissionTempData::DifficultyParams = level;
  auto* e = Make<EnemyController>("soldier");
  e->damage_objetive = e->probabilidad_damageToPlayer = e->frecuencyShootMin = 10;
  controller->applyAssaultTournamentModifications(e);
  EXPECT_FLOAT_EQ(e->damage_objetive, 5);
  EXPECT_FLOAT_EQ(e->probabilidad_damageToPlayer, 5);
  // The interval is divided by its factor: 10 / 0.25 = 40.
  EXPECT_FLOAT_EQ(e->frecuencyShootMin, 40);  // a lower frequency factor spaces the shots
}

// The boss: twice the opponent's level in place before its own draw, and the routes whose points
// exist, in order, without their damage.
TEST_F(ModifiersTest, TournamentBossGetsItsHealthAndTourPaths) {
  // Route points are found by name among the children of this object. p1 to p3 exist and "missing"
  // does not, so kept points can be told from dropped ones.
  auto* covers = engine::GameObject::Create("CoberturasEnemies");
  for (const char* name : {"p1", "p2", "p3"})
    engine::GameObject::Create(name)->transform()->SetParent(covers->transform(), false);
  // The two levels are far apart so that the source of the health shows: doubling this 120 gives
  // 240, while the boss's own draw yields 10 to 14 and would give 28 at most. The constant curves
  // of 1 then leave the 240 unchanged.
  TournamentMissionTempData::opponentData.LevelCombat = 120;
  TournamentMissionTempData::player_lc = 10;
  auto level = std::make_shared<TournamentOpponentDifficultyLevel>();
  level->FactorDamageRelative = engine::Curve::Constant(0, 1, 1);
  level->FactorFrequencyRelative = engine::Curve::Constant(0, 1, 1);
  level->HardLevelCombat = 5;
  TournamentMissionTempData::DifficultyParams = level;
  auto* e = Make<EnemyController>("boss");
  e->isBoss = true;
  EnemyData record;
  // The first route loses its unknown middle point. The second has no point left and is dropped
  // whole, so the third ends up at index 1. The flags are carried over, but the damage of 50 must
  // come out as 0.
  record.tourpath_list = {{{"p1", "missing", "p2"}, true, false, 50},
                          {{"missing"}, false, true, 0},
                          {{"p3"}, false, true, 0}};
  controller->applyTournamentModifications(e, record);
  EXPECT_FLOAT_EQ(e->damage_objetive, 240);
  auto* boss = e->gameObject()->GetComponent<BossEnemyTournament>();
  ASSERT_NE(boss, nullptr);
  EXPECT_EQ(boss->myenemy.get(), e);
  ASSERT_EQ(boss->tourpath_list.size(), 2u);
  const auto& first = boss->tourpath_list[0];
  EXPECT_TRUE(first.TeleportToFirstPoint);
  EXPECT_FALSE(first.ForceToReachTheCover);
  EXPECT_FLOAT_EQ(first.Damage, 0);
  ASSERT_EQ(first.pathtr.size(), 2u);
  EXPECT_EQ(first.pathtr[0]->gameObject()->name(), "p1");
  EXPECT_EQ(first.pathtr[1]->gameObject()->name(), "p2");
  EXPECT_EQ(boss->tourpath_list[1].pathtr[0]->gameObject()->name(), "p3");
  EXPECT_TRUE(boss->tourpath_list[1].ForceToReachTheCover);
  // A boss whose template already carries the add-on (as "SoldierBoss" does) keeps that one.
  controller->applyTournamentModifications(e, record);
  EXPECT_EQ(e->gameObject()->GetComponents<BossEnemyTournament>().size(), 1u);
  // The second call must replace the routes, not append them, or there would be four.
  EXPECT_EQ(boss->tourpath_list.size(), 2u);
}

// Extra life after losses at full strength: min(5, n) x 300, a minimum-life value by n, and none
// after a win.
TEST_F(ModifiersTest, TorpeHelpAfterRepeatedLosses) {
  struct Case {
    int wins, losses;
    float extra, minLo, minHi;
  };
  const Case cases[] = {{0, 0, 0, 0, 0},           {0, 1, 300, 0.1f, 0.15f},
                        {0, 2, 600, 0.15f, 0.25f}, {0, 3, 900, 0.2f, 0.25f},
                        {0, 8, 1500, 0.2f, 0.25f}, {1, 8, 0, 0, 0}};
  auto config = std::make_shared<MissionConfigData>();
  config->missionstring = "mission_t";
  MLoadMission::missionconfigData = config;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.wins) + " wins, " + std::to_string(c.losses) + " losses");
    SavedData::SaveInt("mission_t_nplayed_OK", c.wins);
    SavedData::SaveInt("mission_t_nplayed_NOK_NCR", c.losses);
    // One player serves all the cases, so its values are put back before each call. The counters
    // start at 0 and 4, which no helped case ends with, so the checks can tell whether the call
    // wrote them.
    player->actual_life = 500;
    player->valorminLife = 0.1f;
    player->NumPlayedNoOK_Previously = 0;
    player->NumPlayedOK_Previously = 4;
    controller->applyTorpeModifications();
    // One loss gives 500 + 300. 8 losses count as 5 and give 1500, not 2400, and with a win on
    // record the same 8 losses give nothing.
    EXPECT_FLOAT_EQ(player->actual_life, 500 + c.extra);
    if (c.extra > 0) {
      EXPECT_GE(player->valorminLife, c.minLo);
      EXPECT_LE(player->valorminLife, c.minHi);
      EXPECT_EQ(player->NumPlayedNoOK_Previously, c.losses);
      EXPECT_EQ(player->NumPlayedOK_Previously, 0);
    } else {
      EXPECT_FLOAT_EQ(player->valorminLife, 0.1f);
      EXPECT_EQ(player->NumPlayedOK_Previously, 4);
    }
  }
}

AcumulatedSkillMejora Skill(int id, int count, float sum) {
  return {id, nullptr, count, sum};
}

// Each id sets its factor to sum - (count - 1); the critical hit is clamped; a later entry of the
// same id wins; unknown ids are skipped.
TEST_F(ModifiersTest, TeamSkillsSetTheirFactors) {
  struct Case {
    std::string name;
    AcumulatedSkillMejora skill;
    const float* factor;
    float want;
  };
  // Taking off count - 1 leaves a single 1 in the summed factors: three that total 3.6 give 3.6 -
  // 2 = 1.6. Reload at 1.5 - 2 = -0.5 falls back to 1. The critical hit keeps just the part above
  // 1, so 1.5 gives 0.5, 2.5 is cut to 0.9 and 0.8 is raised to 0.
  const Case cases[] = {
      {"clip", Skill(1, 2, 2.2f), &TeamFactor::TeamFactorextraclipbullets, 1.2f},
      {"reload", Skill(2, 1, 1.5f), &TeamFactor::TeamFactorFastReload, 1.5f},
      {"reload not above 0", Skill(2, 3, 1.5f), &TeamFactor::TeamFactorFastReload, 1},
      {"perforation", Skill(3, 1, 1.3f), &TeamFactor::TeamFactorPerforationLength, 1.3f},
      {"damage", Skill(4, 3, 3.6f), &TeamFactor::TeamFactorDamage, 1.6f},
      {"critical", Skill(5, 1, 1.5f), &TeamFactor::TeamCriticalHit, 0.5f},
      {"critical capped", Skill(5, 1, 2.5f), &TeamFactor::TeamCriticalHit, 0.9f},
      {"critical floored", Skill(5, 1, 0.8f), &TeamFactor::TeamCriticalHit, 0},
      {"shield", Skill(6, 1, 1.1f), &TeamFactor::TeamFactorShieldCover, 1.1f},
      {"grenade", Skill(7, 1, 1.2f), &TeamFactor::TeamFactorGrenadeReaction, 1.2f},
      {"mine", Skill(8, 1, 1.4f), &TeamFactor::TeamFactorMineShield, 1.4f},
      {"alert", Skill(9, 1, 1.7f), &TeamFactor::TeamFactorAlertTime, 1.7f},
      {"health", Skill(10, 2, 2.25f), &TeamFactor::TeamFactorInitialHealth, 1.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The unknown id comes first, so skipping it must not end the loop before the real entry. Each
    // call also has to start from neutral factors: the second reload row expects 1 right after a
    // row that set 1.5.
    SceneController::ApplyTeamSkills({Skill(11, 1, 9), c.skill});
    EXPECT_FLOAT_EQ(*c.factor, c.want);
  }
  SceneController::ApplyTeamSkills({Skill(4, 1, 2), Skill(4, 1, 1.5f)});
  EXPECT_FLOAT_EQ(TeamFactor::TeamFactorDamage, 1.5f);
  EXPECT_TRUE(LogContains("fast reload factor"));
}

// A skill of one mission's team does not stay for the next team, which lacks it.
TEST_F(ModifiersTest, TeamFactorsOfOneMissionDoNotLeakIntoTheNext) {
  SceneController::ApplyTeamSkills({Skill(4, 1, 1.8f), Skill(5, 1, 1.3f), Skill(9, 1, 2)});
  EXPECT_FLOAT_EQ(TeamFactor::TeamFactorDamage, 1.8f);
  // The new team has just the clip skill. What it does not mention must be neutral again: 1 for a
  // multiplier, but 0 for the critical hit, which is a bonus.
  SceneController::ApplyTeamSkills({Skill(1, 1, 1.5f)});
  EXPECT_FLOAT_EQ(TeamFactor::TeamFactorextraclipbullets, 1.5f);
  EXPECT_FLOAT_EQ(TeamFactor::TeamFactorDamage, 1);
  EXPECT_FLOAT_EQ(TeamFactor::TeamCriticalHit, 0);
  EXPECT_FLOAT_EQ(TeamFactor::TeamFactorAlertTime, 1);
}

}  // namespace
}  // namespace coverline::testing
