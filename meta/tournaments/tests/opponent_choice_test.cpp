// The three opponents of a duel: their levels and looks from the tournament's difficulty, with
// fixed engine seeds. The panel itself is tried on the tournament screen's scene.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/cards/data_character.h"
#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/math/random.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "meta/tournaments/data_tournament.h"
#include "meta/tournaments/ranked_rewards.h"
#include "meta/tournaments/select_opponent_controller.h"
#include "meta/tournaments/tournament_mission_temp_data.h"
#include "meta/tournaments/tournament_opponent_difficulty_level.h"
#include "tests/support/engine_fixture.h"

namespace {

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
    EXPECT_GE(o[0].LevelCombat, 590);
    EXPECT_LE(o[0].LevelCombat, 609);
    EXPECT_EQ(o[1].LevelCombat, o[0].LevelCombat);
    EXPECT_GE(o[2].LevelCombat, 890);
    EXPECT_LE(o[2].LevelCombat, 909);
    EXPECT_EQ(o[0].icon_id, 0);
    EXPECT_GE(o[1].icon_id, 0);
    EXPECT_LE(o[1].icon_id, 5);
    EXPECT_EQ(o[0].selected_character, nullptr);
  }
}

TEST_F(OpponentChoiceTest, TheSameSeedDrawsTheSameOpponents) {
  Curves(0.5f, 1, 1);
  engine::Random::InitState(42);
  LoadOpponents::CalculateNewOpponents(tournament_);
  const std::vector<OpponentData> first = LoadOpponents::opponents_selected;
  engine::Random::InitState(42);
  LoadOpponents::CalculateNewOpponents(tournament_);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(LoadOpponents::opponents_selected[i].LevelCombat, first[i].LevelCombat);
    EXPECT_EQ(LoadOpponents::opponents_selected[i].icon_id, first[i].icon_id);
    EXPECT_EQ(LoadOpponents::opponents_selected[i].selected_character, first[i].selected_character);
  }
}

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
  EXPECT_EQ(LoadOpponents::Looks({}, 600, false), std::vector<const DataCharacter*>{nullptr});
}

TEST_F(OpponentChoiceTest, AnOpponentWithNoLookLeftTakesThePlainEnemyLook) {
  Curves(0, 0, 0);
  tournament_.DefaultEnemyAvailable = false;
  tournament_.characters_compatibles = {};  // no owned compatible character at all
  LoadOpponents::CalculateNewOpponents(tournament_);
  EXPECT_EQ(LoadOpponents::opponents_selected[1].selected_character, nullptr);
  EXPECT_EQ(LoadOpponents::opponents_selected[2].selected_character, nullptr);
}

}  // namespace
