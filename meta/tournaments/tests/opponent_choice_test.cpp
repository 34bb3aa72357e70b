// The three opponents of a duel: their levels and looks from the tournament's difficulty, with
// fixed engine seeds. The panel itself is tried on the tournament screen's scene.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/cards/data_character.h"
#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/saved_data.h"
#include "core/storage_utils.h"
#include "engine/core/game_object.h"
#include "engine/math/random.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "meta/tournaments/data_tournament.h"
#include "meta/tournaments/player_data.h"
#include "meta/tournaments/ranked_rewards.h"
#include "meta/tournaments/select_opponent_controller.h"
#include "meta/tournaments/simulation/simulation.h"
#include "meta/tournaments/simulation/tournament_simulation.h"
#include "meta/tournaments/simulation/user_generator.h"
#include "meta/tournaments/tournament_mission_temp_data.h"
#include "meta/tournaments/tournament_opponent_difficulty_level.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/definitions/mission_config_data.h"
#include "tests/support/engine_fixture.h"

namespace {

// The difficulty and rewards stay reachable through shared pointers, so a test can change a curve
// or a step after SetUp and the next draw sees it. The drawn opponents are static and live outside
// the fixture, as does the engine's random state; a test that needs repeatable numbers sets the
// seed itself.
class OpponentChoiceTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    difficulty_ = std::make_shared<TournamentOpponentDifficultyLevel>();
    tournament_.Difficulty = engine::AssetRef<TournamentOpponentDifficultyLevel>(difficulty_);
    rewards_ = std::make_shared<RankedRewardsList>();
    rewards_->Rewards = {RankedRewards{}, RankedRewards{}};
    rewards_->Rewards[0].score = 100;
    rewards_->Rewards[1].score = 1000;
    tournament_.Rewards = engine::AssetRef<RankedRewardsList>(rewards_);
  }
  // Gives each step a curve of one value over 0 to 1, so the multiplier is the same wherever the
  // player stands. A level is then 500 plus multiplier x step plus r: with Curves(1, 1, 1) a step
  // of 100 centres on 600.
  void Curves(float easy, float medium, float hard) {
    difficulty_->EasyRelativeLevelCombat = engine::Curve::Constant(0, 1, easy);
    difficulty_->MediumRelativeLevelCombat = engine::Curve::Constant(0, 1, medium);
    difficulty_->HardRelativeLevelCombat = engine::Curve::Constant(0, 1, hard);
  }
  DataTournament tournament_;
  std::shared_ptr<TournamentOpponentDifficultyLevel> difficulty_;
  std::shared_ptr<RankedRewardsList> rewards_;
};

TEST_F(OpponentChoiceTest, FlatCurvesPutEveryOpponentAtTheFloorOf510) {
  Curves(0, 0, 0);
  for (uint32_t seed : {1u, 2u, 3u, 4u}) {
    engine::Random::InitState(seed);
    LoadOpponents::CalculateNewOpponents(tournament_);
    // Holds on the later seeds too: a draw replaces the static list and does not append to it.
    ASSERT_EQ(LoadOpponents::opponents_selected.size(), 3u);
    // The base is 500 and r at most 9: the floor holds each of them.
    for (const OpponentData& o : LoadOpponents::opponents_selected) EXPECT_EQ(o.LevelCombat, 510);
  }
}

TEST_F(OpponentChoiceTest, LevelsGrowWithTheStepsAndNeverFallFromEasyToHard) {
  Curves(1, 1, 1);
  difficulty_->EasyLevelCombat = 100;
  difficulty_->MediumLevelCombat = 50;  // below the easy step: the medium one keeps the easy level
  difficulty_->HardLevelCombat = 400;
  for (uint32_t seed : {7u, 8u, 9u, 10u, 11u}) {
    engine::Random::InitState(seed);
    LoadOpponents::CalculateNewOpponents(tournament_);
    const auto& o = LoadOpponents::opponents_selected;
    // 500 + 1 x 100 = 600, and r runs from -10 to 9, hence 590 to 609.
    EXPECT_GE(o[0].LevelCombat, 590);
    EXPECT_LE(o[0].LevelCombat, 609);
    // On its own the medium level would be 550 plus r, at most 559 and so under the lowest easy
    // level of 590. It takes over the easy level whole, r included, which is why the two are
    // exactly equal.
    EXPECT_EQ(o[1].LevelCombat, o[0].LevelCombat);
    // 500 + 1 x 400 = 900, again with r from -10 to 9. This lies above the easy level, so the rule
    // against falling changes nothing here.
    EXPECT_GE(o[2].LevelCombat, 890);
    EXPECT_LE(o[2].LevelCombat, 909);
    // Without a simulation the easy opponent has a fixed look, icon 0 and no character, while the
    // medium one may have any icon from 0 to 5.
    EXPECT_EQ(o[0].icon_id, 0);
    EXPECT_GE(o[1].icon_id, 0);
    EXPECT_LE(o[1].icon_id, 5);
    EXPECT_EQ(o[0].selected_character, nullptr);
  }
}

TEST_F(OpponentChoiceTest, TheSameSeedDrawsTheSameOpponents) {
  // Multipliers above zero lift the levels off the floor of 510, which would otherwise hide a
  // difference in r. With the default step of 50 the easy level centres on 500 + 0.5 x 50 = 525.
  Curves(0.5f, 1, 1);
  engine::Random::InitState(42);
  LoadOpponents::CalculateNewOpponents(tournament_);
  // Must be a copy: the second draw overwrites the static list, and a reference would compare that
  // list with itself.
  const std::vector<OpponentData> first = LoadOpponents::opponents_selected;
  engine::Random::InitState(42);
  LoadOpponents::CalculateNewOpponents(tournament_);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(LoadOpponents::opponents_selected[i].LevelCombat, first[i].LevelCombat);
    EXPECT_EQ(LoadOpponents::opponents_selected[i].icon_id, first[i].icon_id);
    EXPECT_EQ(LoadOpponents::opponents_selected[i].selected_character, first[i].selected_character);
  }
}

// Looks keeps the order of the allowed list and drops characters whose minimum is above the level.
// A null pointer stands for the plain look and comes last when it is allowed.
TEST_F(OpponentChoiceTest, LooksAreTheCharactersUpToTheLevelThenThePlainLook) {
  DataCharacter low, high;
  low.id = 1;
  low.MinTournamentLevelCombat = 0;
  high.id = 2;
  high.MinTournamentLevelCombat = 800;
  const std::vector<const DataCharacter*> allowed = {&low, &high};
  struct Case {
    int level;
    bool plain;
    std::vector<const DataCharacter*> looks;
  };
  // The minimum is inclusive: a level of exactly 800 admits the character that asks for 800, while
  // 600 leaves only the one that asks for 0.
  const Case cases[] = {
      {600, true, {&low, nullptr}},
      {800, true, {&low, &high, nullptr}},
      {800, false, {&low, &high}},
      {600, false, {&low}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LoadOpponents::Looks(allowed, c.level, c.plain), c.looks)
        << "level " << c.level << " plain " << c.plain;
  // Nothing fits and the plain look is not allowed: the plain look all the same, never none.
  EXPECT_EQ(LoadOpponents::Looks({&high}, 600, false), std::vector<const DataCharacter*>{nullptr});
  // An empty list falls back the same way, so a caller can pick from the result without checking
  // for an empty one.
  EXPECT_EQ(LoadOpponents::Looks({}, 600, false), std::vector<const DataCharacter*>{nullptr});
}

// Here the fallback of Looks is reached through a whole draw: with no compatible character and the
// default enemy switched off, the medium and hard opponents still get the null look. No seed is
// set, since the outcome does not hang on the draw.
TEST_F(OpponentChoiceTest, AnOpponentWithNoLookLeftTakesThePlainEnemyLook) {
  Curves(0, 0, 0);
  tournament_.DefaultEnemyAvailable = false;
  tournament_.characters_compatibles = {};  // no owned compatible character at all
  LoadOpponents::CalculateNewOpponents(tournament_);
  EXPECT_EQ(LoadOpponents::opponents_selected[1].selected_character, nullptr);
  EXPECT_EQ(LoadOpponents::opponents_selected[2].selected_character, nullptr);
}

// Equal corners leave the triangle no width, so a draw from it can only give x. That turns the
// simulator's random settings into exact ones.
TriangleCurve Fixed(double x) {
  return TriangleCurve{x, x, x};
}

// A simulated tournament of 50 participants with the player at place 10 of them: the progress is
// the share behind the player (0.8), the base the level the player entered with, and the
// opponents are named after simulated participants.
TEST_F(OpponentChoiceTest, ASimulatedTournamentDrawsFromThePlayersPlaceAndNamesTheOpponents) {
  std::vector<std::string> names;
  for (int i = 0; i < 70; ++i) names.push_back("u" + std::to_string(i));
  engine::RandomSource r(9);
  const FakeUsersList users =
      UserGenerator::GenerateFakeUsersFromNames(names, r, Fixed(0.2), Fixed(0.4));
  ASSERT_EQ(
      StorageUtils::WriteAllTextLocal("users.json", UserGenerator::SerializeUsersListToJson(users)),
      0);
  SavedData::SaveString(PlayerDataHelper::kNickname, "Me");
  // Created inactive, so that the settings below are in place before SetActive(true) switches the
  // component on.
  engine::GameObject* go = engine::GameObject::Create("Simulator", nullptr, false);
  auto* sim = go->AddComponent<TournamentSimulation>();
  sim->FixedSeed = true;
  sim->DumpData = sim->SaveSimulation = false;
  // 49 simulated entries and the player make the 50 participants checked further down.
  sim->TournamentEntries = Fixed(49);
  sim->PercentageSimulated = Fixed(0.8);
  sim->TournamentHardEntriesPerc = Fixed(0.2);
  sim->TournamentMidEntriesPerc = Fixed(0.3);
  go->SetActive(true);
  const engine::DateTime start(2026, 3, 2, 10, 0, 0, engine::DateTimeKind::Utc);
  sim->StartSimulation(DataTournament{}, start, start.AddDays(1), start);
  Step();
  // The player at place 10, everyone else behind or ahead by score.
  std::vector<TournamentEntryData> order;
  // The entries are copied, but their User still points to the simulation's own user. That is how
  // the scores set through order reach the ranking, and how the player is told apart from the
  // rest.
  const TournamentEntryData me = *sim->PlayerEntry();
  for (const TournamentEntryData& pair : sim->LeaderboardsRanking())
    if (pair.User != me.User) order.push_back(pair);
  order.insert(order.begin() + 9, me);
  // Scores fall by 10 a place, from 100000 at index 0 to 99910 for the player at index 9, so there
  // are no ties and the order is certain.
  for (size_t i = 0; i < order.size(); ++i) order[i].User->Score(100000 - static_cast<int>(i) * 10);
  sim->OrderParticipants();
  sim->OrderParticipants();
  // Positions count from 1, so index 9 reads as place 10.
  ASSERT_EQ(sim->PlayerEntry()->Entry->Position, 10);
  ASSERT_EQ(sim->LeaderboardsRanking().size(), 50u);

  // These curves return their input, so the multiplier is the progress itself: (50 - 10) / 50 =
  // 0.8.
  difficulty_->EasyRelativeLevelCombat = engine::Curve::Linear(0, 0, 1, 1);
  difficulty_->MediumRelativeLevelCombat = engine::Curve::Linear(0, 0, 1, 1);
  difficulty_->HardRelativeLevelCombat = engine::Curve::Linear(0, 0, 1, 1);
  difficulty_->EasyLevelCombat = 100;
  difficulty_->MediumLevelCombat = 200;
  difficulty_->HardLevelCombat = 400;
  // -1 means that no entry level has been stored yet; the first draw then stores the 700 it is
  // given.
  ASSERT_EQ(sim->Tournament()->LevelCombatEntered, -1);
  LoadOpponents::CalculateNewOpponents(700, tournament_, *sim);
  EXPECT_EQ(sim->Tournament()->LevelCombatEntered, 700);
  const auto& o = LoadOpponents::opponents_selected;
  ASSERT_EQ(o.size(), 3u);
  // The steps add 80, 160 and 320 to 700. The ranges around the three levels do not overlap, so no
  // opponent is raised to the level of an easier one.
  const int expected[3] = {780, 860, 1020};  // 700 + trunc(0.8 x step), then r in [-10, 9]
  for (int i = 0; i < 3; ++i) {
    EXPECT_GE(o[i].LevelCombat, expected[i] - 10) << i;
    EXPECT_LE(o[i].LevelCombat, expected[i] + 9) << i;
    EXPECT_GE(o[i].icon_id, 0);
    EXPECT_LE(o[i].icon_id, 5);
    const bool participant =
        std::any_of(sim->Tournament()->entries.begin(), sim->Tournament()->entries.end(),
                    [&](const FakeUserEntry& e) {
                      return (e.User() ? e.User()->Name() : e.Username()) == o[i].name;
                    });
    EXPECT_TRUE(participant) << o[i].name;
  }

  // A later draw keeps the level the player entered with.
  LoadOpponents::CalculateNewOpponents(2000, tournament_, *sim);
  // 789 is 780 + 9, the top of the easy range from a base of 700. Had the base moved to 2000, the
  // level would be at least 2070.
  EXPECT_LE(LoadOpponents::opponents_selected[0].LevelCombat, 789);
}

// The developer aids: a duel set up without the panel, from nothing or from the loaded mission
// document's test values.
TEST_F(OpponentChoiceTest, TestDuelsTakeTheirOpponentFromTheDocumentsValues) {
  // With no arguments the opponent gets a plain 500, which the floor of 510 does not raise.
  TournamentMissionTempData::CreateTestData();
  EXPECT_TRUE(TournamentMissionTempData::isactive);
  EXPECT_EQ(TournamentMissionTempData::opponentData.LevelCombat, 500);
  EXPECT_EQ(TournamentMissionTempData::opponentData.name,
            TournamentMissionTempData::kTestOpponentName);

  // A duel's document carries its values; they replace what the configuration held.
  ASSERT_TRUE(MLoadMission::carga_mission("SK1_S_Mission_firingSelva", 0));
  // A value the document does not hold: reading 150 afterwards shows that CreateTestData wrote the
  // document's value back into the configuration it was given.
  MLoadMission::missionconfigData->DebugLevelCombat = 9999;
  TournamentMissionTempData::CreateTestData(*MLoadMission::missionconfigData);
  EXPECT_EQ(MLoadMission::missionconfigData->DebugLevelCombat, 150);
  EXPECT_EQ(TournamentMissionTempData::player_lc, 150);
  EXPECT_EQ(TournamentMissionTempData::OpponentType, 1);
  EXPECT_EQ(TournamentMissionTempData::opponentData.LevelCombat, 510) << "the floor";
  ASSERT_NE(TournamentMissionTempData::DifficultyParams, nullptr);

  // Without values in the document the configuration's stand. At place 2500 of 5000 the daily
  // tournament's curves give 0.9, 1 and 1.15 of its steps 50, 100 and 200.
  struct Case {
    int opponent;
    int level;
  };
  // No r is added here, so the levels are exact: 550 + 0.9 x 50 = 595, 550 + 1 x 100 = 650 and 550
  // + 1.15 x 200 = 780. Opponent 5 is outside 0 to 2 and gets the medium level, yet the record
  // keeps the 5 as its type.
  for (const Case c : {Case{0, 595}, Case{1, 650}, Case{2, 780}, Case{5, 650}}) {
    ASSERT_TRUE(MLoadMission::carga_mission("mission_1", 0));
    MissionConfigData& config = *MLoadMission::missionconfigData;
    config.DebugPositionTournament = 2500;
    config.DebugTournamentId = "1";
    config.DebugLevelCombat = 550;
    config.DebugTournamentOpponentToSimulate = c.opponent;
    // Clears the duel of the pass before, so that the active flag and the level must come from the
    // call below. The opponent's type survives ClearValues, so only CreateTestData can change it.
    TournamentMissionTempData::ClearValues();
    TournamentMissionTempData::CreateTestData(config);
    EXPECT_TRUE(TournamentMissionTempData::isactive);
    EXPECT_EQ(TournamentMissionTempData::OpponentType, c.opponent);
    EXPECT_EQ(TournamentMissionTempData::opponent_selected_difficult, c.opponent);
    EXPECT_EQ(TournamentMissionTempData::opponentData.LevelCombat, c.level) << c.opponent;
  }
  // An unknown tournament takes the list's first.
  MLoadMission::missionconfigData->DebugTournamentId = "77";
  // The configuration still holds the last pass's level 550, place 2500 and opponent 5, so the
  // list's first tournament gives the medium 650 once more.
  TournamentMissionTempData::CreateTestData(*MLoadMission::missionconfigData);
  EXPECT_EQ(TournamentMissionTempData::opponentData.LevelCombat, 650);
}

}  // namespace
