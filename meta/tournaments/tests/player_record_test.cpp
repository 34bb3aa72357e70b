// The player's tournament record in the saved store, and the duel record carried to the mission
// and back.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "core/saved_data.h"
#include "engine/platform/application.h"
#include "engine/platform/date_time.h"
#include "engine/platform/device_clock.h"
#include "engine/platform/system_info.h"
#include "engine/resources/resources.h"
#include "meta/tournaments/player_data.h"
#include "meta/tournaments/tournament_mission_temp_data.h"
#include "meta/tournaments/tournament_opponent_difficulty_level.h"
#include "tests/support/engine_fixture.h"

namespace {

using H = PlayerDataHelper;
using T = TournamentMissionTempData;

// Adds nothing to EngineTest but leans on it for an empty store at the start of each test: the
// reset test leaves an entry time behind, and the timestamp test after it expects none.
class PlayerRecordTest : public coverline::testing::EngineTest {};

// Several defaults are markers rather than real values: -1 for no tournament, tier or scenario,
// and 999 for no rank. The last position starts at 5000, not at 0.
TEST_F(PlayerRecordTest, AFreshProfileReadsTheDefaults) {
  const PlayerData p = H::LoadTournamentData();
  EXPECT_EQ(p.Score, 0);
  EXPECT_EQ(p.Victories, 0);
  EXPECT_EQ(p.TournamentID, -1);
  EXPECT_EQ(p.Tries, 0);
  // rfind with position 0 can match only at the start, so this asks for the prefix and leaves the
  // rest of the name open.
  EXPECT_EQ(p.Name.rfind("ANONYMOUS", 0), 0u) << p.Name;
  EXPECT_EQ(p.deviceID, engine::Application::deviceUniqueIdentifier());
  EXPECT_EQ(p.deviceName, engine::SystemInfo::deviceName());
  EXPECT_EQ(p.CL, 500);
  EXPECT_EQ(p.tier.winPointsOp1, 250);
  EXPECT_EQ(p.tier.winPointsOp2, 500);
  EXPECT_EQ(p.tier.winPointsOp3, 900);
  EXPECT_EQ(H::GetTournamentRank(), 999);
  EXPECT_EQ(H::GetTournamentTier(), -1);
  EXPECT_EQ(H::LastScenarioSelected(), -1);
  EXPECT_EQ(H::LastPosition(), 5000);
  EXPECT_EQ(H::LastTournamentPlayed(), -1);
  EXPECT_FALSE(H::HasPlayerTookPlaceInTournament());
  EXPECT_FALSE(H::HasTournamentPendingRewards());
}

TEST_F(PlayerRecordTest, SavingWritesTheScoreToBothPointKeysAndTheWholeStore) {
  // Starts from a loaded record, so the fields not set below go back to the store with the values
  // they were read with.
  PlayerData p = H::LoadTournamentData();
  p.Score = 1750;
  p.Victories = 3;
  p.Hard = 1;
  p.Normal = 2;
  p.Easy = 4;
  p.Name = "Kestrel";
  // Taken just before the save. The check asks only for a higher count, so the number of writes
  // one save makes may change.
  const int saves = SavedData::saveCounter();
  H::SaveTournamentData(p);
  EXPECT_EQ(SavedData::LoadInt("PlayerTournamentPoints"), 1750);
  EXPECT_EQ(SavedData::LoadInt("TournamentPoints"), 1750);
  EXPECT_EQ(SavedData::LoadInt("HardPoints"), 1);
  EXPECT_EQ(SavedData::LoadInt("MediumPoints"), 2);
  EXPECT_EQ(SavedData::LoadInt("EasyPoints"), 4);
  EXPECT_EQ(SavedData::LoadString("nickname"), "Kestrel");
  EXPECT_GT(SavedData::saveCounter(), saves) << "the store reached its file";
  EXPECT_EQ(H::LoadTournamentData().Name, "Kestrel");
  // A later duel's crowns raise "TournamentPoints"; the record takes them.
  SavedData::SaveInt("TournamentPoints", 1800);
  // Works from the store to the record, changing the one passed in. "PlayerTournamentPoints" still
  // holds 1750, so the 1800 shows that the score is read from "TournamentPoints".
  H::UpdateTournamentResult(p);
  EXPECT_EQ(p.Score, 1800);
}

// Every value is first moved off its default, so that after the reset a kept value can be told
// from a cleared one.
TEST_F(PlayerRecordTest, TheResetLeavesTriesNicknameEntryTimeAndPosition) {
  const engine::DateTime entered(2019, 3, 6, 10, 0, 0, engine::DateTimeKind::Utc);
  // Stores the tournament's id and the entry time together. The reset parts them: the id goes back
  // to -1 and the time stays.
  H::SetPlayerEntry(2, entered);
  H::AddTry();
  H::AddTry();
  SavedData::SaveString("nickname", "Kestrel");
  H::SetTournamentPosition(41);
  H::SetTournamentRank(3);
  H::SetTournamentTier(2);
  H::SetLastScenarioSelected(1);
  H::SetBaseLevelCombat(820);
  H::SetPendingRewards(true);
  SavedData::SaveInt("Victories", 5);
  EXPECT_TRUE(H::HasPlayerTookPlaceInTournament());
  EXPECT_EQ(H::LastTournamentPlayed(), 2);
  EXPECT_TRUE(SavedData::HasData("Tournament_device_ID"));

  // The reset clears in two ways: some keys are written back to a starting value, others are
  // removed from the store. Code that asks HasData sees the difference.
  H::ResetTournamentData();
  EXPECT_EQ(SavedData::LoadInt("Tournament_Tries"), 2);
  EXPECT_EQ(SavedData::LoadString("nickname"), "Kestrel");
  EXPECT_EQ(H::LastTournamentTimestamp(), entered);
  // The position outlives the reset although the rank and tier do not, so after it a position of
  // 41 stands beside a rank of 999.
  EXPECT_EQ(H::LastPosition(), 41);
  EXPECT_EQ(H::LastTournamentPlayed(), -1);
  EXPECT_FALSE(H::HasPlayerTookPlaceInTournament());
  EXPECT_FALSE(H::HasTournamentPendingRewards());
  EXPECT_EQ(H::GetTournamentRank(), 999);
  EXPECT_EQ(H::GetTournamentTier(), -1);
  EXPECT_EQ(SavedData::LoadInt("basecl"), 500);
  // The fallback of -7 would show if the key were gone; reading 0 proves that the reset wrote a
  // zero.
  EXPECT_EQ(SavedData::LoadInt("Victories", -7), 0);
  EXPECT_FALSE(SavedData::HasData("Tournament_device_ID"));
  EXPECT_FALSE(SavedData::HasData("Tournament_device"));
  EXPECT_FALSE(SavedData::HasData("Tournament_lc"));
  EXPECT_EQ(H::LoadTournamentData().Tries, 2);
}

TEST_F(PlayerRecordTest, WithoutAnEntryTheTimestampIsNow) {
  const engine::DateTime now(2021, 5, 1, 8, 0, 0, engine::DateTimeKind::Utc);
  // Stops the clock at a known time, without which the exact comparison below could not hold.
  engine::DeviceClock::SetUtcNow(now);
  EXPECT_EQ(H::LastTournamentTimestamp(), now);
}

// The duel record is static, so whatever ClearValues keeps is carried into the next duel until
// something overwrites it. Code that starts a duel must set the opponent's type, the player's
// level and the win points itself.
TEST_F(PlayerRecordTest, ClearingTheDuelKeepsTheOpponentsTypeThePlayersLevelAndTheWinPoints) {
  T::isactive = true;
  T::opponentData.name = "Rival";
  T::opponentData.LevelCombat = 640;
  T::OpponentType = 2;
  T::opponent_selected_difficult = 2;
  T::Points1 = 300;
  T::Points2 = 600;
  T::Points3 = 1000;
  T::rankedpointsWin = 1000;
  T::DifficultyParams = std::make_shared<TournamentOpponentDifficultyLevel>();
  T::player_lc = 610;
  T::isWIN = true;
  T::isTimeOut = true;
  T::completion = 0.8f;
  T::Crowns = 3;

  // The outcome fields go back to false and zero, and the difficulty pointer is dropped. Read the
  // result before this call: afterwards a won duel can't be told from a lost one.
  T::ClearValues();
  EXPECT_FALSE(T::isactive);
  EXPECT_TRUE(T::opponentData.name.empty());
  EXPECT_EQ(T::opponentData.LevelCombat, 0);
  EXPECT_EQ(T::rankedpointsWin, 0);
  EXPECT_FALSE(T::isWIN) << "reads as lost";
  EXPECT_FALSE(T::isTimeOut);
  EXPECT_EQ(T::completion, 0);
  EXPECT_EQ(T::DifficultyParams, nullptr);
  EXPECT_EQ(T::Crowns, 0);
  EXPECT_EQ(T::OpponentType, 2);
  EXPECT_EQ(T::opponent_selected_difficult, 2);
  EXPECT_EQ(T::player_lc, 610);
  EXPECT_EQ(T::Points1, 300);
  EXPECT_EQ(T::Points2, 600);
  EXPECT_EQ(T::Points3, 1000);
  EXPECT_EQ(T::Points, 0) << "never written";
}

// The looks come from the type itself, one figure and one weapon for each of the three roles, so a
// record that nobody filled in still names a full set. The null character again means the plain
// look.
TEST_F(PlayerRecordTest, AnOpponentStartsWithTheDefaultLooks) {
  const OpponentData o;
  EXPECT_EQ(o.player_submachine, "Player_American");
  EXPECT_EQ(o.player_submachine_weapon, "ak47");
  EXPECT_EQ(o.player_sniper, "Player_Girl");
  EXPECT_EQ(o.player_sniper_weapon, "AWM");
  EXPECT_EQ(o.player_bazooka, "Player_Ruso");
  EXPECT_EQ(o.player_bazooka_weapon, "RPG");
  EXPECT_EQ(o.selected_character, nullptr);
}

// The steps in the type apply only where nothing else sets them; a loaded asset brings its own, as
// chapter2 does with 200 for easy and 600 for hard.
TEST_F(PlayerRecordTest, TheDifficultyStepsDefaultTo50_100_200AndTheChaptersKeepTheirs) {
  const TournamentOpponentDifficultyLevel level;
  EXPECT_EQ(level.EasyLevelCombat, 50);
  EXPECT_EQ(level.MediumLevelCombat, 100);
  EXPECT_EQ(level.HardLevelCombat, 200);
  const auto chapter =
      engine::Resources::Load<TournamentOpponentDifficultyLevel>("Data/Difficulty/chapter2");
  ASSERT_NE(chapter, nullptr);
  EXPECT_EQ(chapter->EasyLevelCombat, 200);
  EXPECT_EQ(chapter->HardLevelCombat, 600);
}

}  // namespace
