// Generating a simulated tournament: the counts of each block from the shapes (degenerate
// triangles, so each draw is its value), the block layout, the plans of the day kind, the
// copy-cats and padding from the open classes, the initial scores, the copy-cat field, and the
// three opponent picks.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/math/curve.h"
#include "engine/math/random.h"
#include "meta/tournaments/data_tournament.h"
#include "meta/tournaments/player_data.h"
#include "meta/tournaments/simulation/simulation.h"
#include "meta/tournaments/simulation/tournaments_bots_data.h"
#include "meta/tournaments/simulation/user_generator.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::DateTime;
using engine::DateTimeKind;
using UG = UserGenerator;

// This Monday and the Sunday below are one day apart at the same hour, so a difference between two
// fields started on them comes from the kind of day.
const DateTime kMonday(2026, 3, 2, 10, 0, 0, DateTimeKind::Utc);
const DateTime kSunday(2026, 3, 1, 10, 0, 0, DateTimeKind::Utc);

TriangleCurve Fixed(double x) {
  return TriangleCurve{x, x, x};
}

// A population of `count` users named "u<i>": 20 % hard, half of the rest medium.
FakeUsersList Population(int count, uint32_t seed = 9, double hard = 0.2, double mid = 0.5) {
  // The names are all different, so the tests can also tell users apart by name.
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) names.push_back("u" + std::to_string(i));
  engine::RandomSource r(seed);
  return UG::GenerateFakeUsersFromNames(names, r, Fixed(hard), Fixed(mid));
}

// Participants is a number of users, the rest are shares: simulated of the participants, hard and
// mid of the simulated, copycats of the places left over. The easy block gets what hard and mid
// leave.
struct Shape {
  double participants, simulated, hard, mid;
  float copycats;
};

// Takes the population by reference because generation may change its order. Tests that compare
// two fields therefore build a new population for each one.
std::shared_ptr<Simulation> Generate(FakeUsersList& users, const Shape& shape,
                                     DateTime start = kMonday, uint32_t seed = 3,
                                     const TournamentsBotsData& bots = TournamentsBotsData{}) {
  return UG::GenerateTournament(4, users, std::make_shared<engine::RandomSource>(seed), start,
                                start.AddDays(3), Fixed(shape.participants), Fixed(shape.simulated),
                                Fixed(shape.hard), Fixed(shape.mid), shape.copycats, bots);
}

class TournamentGenerationTest : public coverline::testing::EngineTest {};

TEST_F(TournamentGenerationTest, TheShapesGiveEachBlockItsTruncatedCount) {
  // Large enough for no class to run short: 2400 hard, 4800 medium and 4800 easy users against the
  // 720, 1080 and 1800 asked for.
  FakeUsersList users = Population(12000);
  ASSERT_EQ(users.hard.size(), 2400u);
  // 4000.7 is cut to 4000 and 0.9 of it gives 3600 simulated: 720 hard, 1080 medium and the
  // remaining 1800 easy. Of the 400 places left, half are copy-cats and half padding.
  const auto s = Generate(users, {4000.7, 0.9, 0.2, 0.3, 0.5f});
  EXPECT_EQ(s->id, 4);
  EXPECT_EQ(s->Total, 4000);
  EXPECT_EQ(s->Simulated, 3600);
  EXPECT_EQ(s->HardcoreEntries, 720);
  EXPECT_EQ(s->AverageEntries, 1080);
  EXPECT_EQ(s->CasualEntries, 1800);
  EXPECT_EQ(s->CopyCatsEntries, 200);
  EXPECT_EQ(s->PaddingEntries, 200);
  ASSERT_EQ(s->entries.size(), 4000u) << "no player yet";
  EXPECT_EQ(s->ElapsedTime, engine::TimeSpan::Zero());
  EXPECT_EQ(s->SimulationDays, 0);
  EXPECT_EQ(s->StartTime, kMonday);

  // The blocks, in order: hard, medium, easy simulated users, then any class.
  for (int i = 0; i < 3600; ++i) {
    const int want = i < 720 ? 2 : i < 1800 ? 1 : 0;
    ASSERT_EQ(s->entries[static_cast<size_t>(i)].Level(), want) << i;
  }
  std::set<const FakeUser*> seen;
  for (const FakeUserEntry& e : s->entries) {
    ASSERT_TRUE(e.User());
    // The set holds addresses, so a user placed in two blocks is found even where both entries
    // look alike.
    EXPECT_TRUE(seen.insert(e.User().get()).second) << "each user takes part once";
    EXPECT_EQ(e.Username(), e.User()->Name());
    ASSERT_TRUE(e.Params());
    // -1 stands for no hour played yet, so hour 0 is still open to play.
    EXPECT_EQ(e.Params()->LastHourPlayed(), -1);
    const auto& d = e.Params()->GamesDistribution;
    // A tolerance, since three rounded shares need not add up to exactly 1.
    EXPECT_NEAR(d[0] + d[1] + d[2], 1, 1e-12);
  }
  // Every simulated user and copy-cat has one game's score; of the padding users at most the
  // first 59 (k is drawn below truncate(200 * 0.3) = 60).
  int lastScoredPadding = -1;
  // Padding starts at 3600 + 200 = 3800. If no padding user scored, the value stays -1 and the
  // check below still holds.
  for (int i = 3800; i < 4000; ++i)
    if (s->entries[static_cast<size_t>(i)].Score() != 0) lastScoredPadding = i - 3800;
  EXPECT_LT(lastScoredPadding, 59);
  int scored = 0;
  for (int i = 0; i < 3800; ++i) scored += s->entries[static_cast<size_t>(i)].Score() > 0;
  EXPECT_GT(scored, 3700) << "a lost game can score 0, most score";
  for (int i = 0; i < 4000; ++i) {
    const FakeUserEntry& e = s->entries[static_cast<size_t>(i)];
    EXPECT_EQ(e.Score(), e.WinsScore() + e.LosesScore());
    // A sum of zero is enough to show four zero counters, as counts of games are not negative.
    EXPECT_EQ(e.Wins() + e.Easy() + e.Medium() + e.Hard(), 0) << "an initial score counts no game";
    if (i >= 3600) EXPECT_EQ(e.Params()->TotalWins(), 0) << "copy-cats and padding: no hours";
  }
}

TEST_F(TournamentGenerationTest, AParticipantDrawBeyondThePopulationTakesEveryone) {
  FakeUsersList users = Population(500);
  // The draw of 20000 is limited to the 500 users there are before the shares are applied.
  const auto s = Generate(users, {20000, 0.5, 0.2, 0.3, 0.5f});
  EXPECT_EQ(s->Total, 500);
  EXPECT_EQ(s->entries.size(), 500u);
}

TEST_F(TournamentGenerationTest, MoreEasyUsersThanThePopulationHoldsShrinkTheSimulatedShare) {
  // 1000 users: 200 hard, 400 medium, 400 easy; 900 simulated would need 630 easy ones.
  FakeUsersList users = Population(1000);
  // 900 simulated users would be 90 hard, 180 medium and 630 easy. With 400 easy ones the
  // simulated block shrinks to 90 + 180 + 400 = 670, and the 330 other places take the 110 hard
  // and 220 medium users left.
  const auto s = Generate(users, {1000, 0.9, 0.1, 0.2, 0.5f});
  EXPECT_EQ(s->HardcoreEntries, 90);
  EXPECT_EQ(s->AverageEntries, 180);
  EXPECT_EQ(s->CasualEntries, 400);
  EXPECT_EQ(s->Simulated, 670);
  EXPECT_EQ(s->CopyCatsEntries + s->PaddingEntries, 330);
  EXPECT_EQ(s->entries.size(), 1000u);
}

TEST_F(TournamentGenerationTest, TheRestComesFromTheClassesWithUsersLeft) {
  // 100 users: 20 hard, 40 medium, 40 easy. 50 simulated: 5 hard, 5 medium, 40 easy, so the
  // 50 other places hold medium and hard users only.
  FakeUsersList users = Population(100);
  const auto s = Generate(users, {100, 0.5, 0.1, 0.1, 0.4f});
  // The rest of the test relies on this: the easy class is used up, so a draw for the other places
  // that still chose it would find nobody.
  ASSERT_EQ(s->CasualEntries, 40);
  ASSERT_EQ(s->CopyCatsEntries, 20);
  int hard = 0;
  for (int i = 50; i < 100; ++i) {
    const int level = s->entries[static_cast<size_t>(i)].Level();
    EXPECT_NE(level, 0) << i;
    hard += level == 2;
  }
  // 20 hard users less the 5 simulated leave 15, and 40 medium less 5 leave 35: together exactly
  // the 50 places, whatever the order of the draws.
  EXPECT_EQ(hard, 15) << "every hard and medium user left takes part";
}

TEST_F(TournamentGenerationTest, WithoutRestPlacesEverySimulatedUserScoresAndNobodyFollows) {
  FakeUsersList users = Population(200);
  // A simulated share of 1 leaves no place for the last two blocks, so generation has to cope with
  // both being empty.
  const auto s = Generate(users, {100, 1, 0.3, 0.3, 0.5f});
  EXPECT_EQ(s->Simulated, 100);
  EXPECT_EQ(s->CopyCatsEntries, 0);
  EXPECT_EQ(s->PaddingEntries, 0);
  for (const FakeUserEntry& e : s->entries) EXPECT_EQ(e.Score(), e.WinsScore() + e.LosesScore());
}

TEST_F(TournamentGenerationTest, AFieldStartingOnASundayPlansWithTheWeekendHours) {
  TournamentsBotsData bots;
  // One open hour, and only at the weekend. The weekday hours stay at their defaults, so the
  // Monday field must plan nothing at 10.
  bots.PlayTimeBucketsWeekend[10] = true;
  bots.BasePlayDecisionEasy = bots.BasePlayDecisionMedium = bots.BasePlayDecisionHard = Fixed(0.75);
  // Four games in an hour whatever the class or the moment. Wins and losses are random, but their
  // sum has to be 4.
  bots.GamesPerHourEasy = bots.GamesPerHourNormal = bots.GamesPerHourHard =
      engine::Curve::Constant(0, 1, 4);
  for (const DateTime start : {kSunday, kMonday}) {
    FakeUsersList users = Population(300);
    // Both starts use seed 3 and equal populations, which leaves the day as the one difference.
    const auto s = Generate(users, {200, 0.5, 0.2, 0.3, 0.5f}, start, 3, bots);
    const bool weekend = start == kSunday;
    for (int i = 0; i < s->Simulated; ++i) {
      const FakeUserBlackboard& plan = *s->entries[static_cast<size_t>(i)].Params();
      EXPECT_EQ(plan.Wins[10] + plan.Loses[10], weekend ? 4 : 0) << i;
    }
  }
}

TEST_F(TournamentGenerationTest, AFixedSeedReplaysTheFieldAndItsPopulationOrder) {
  // Two populations from the same seed: reusing a single one would hand the second call the order
  // left by the first.
  FakeUsersList a = Population(600);
  FakeUsersList b = Population(600);
  const auto s = Generate(a, {400, 0.8, 0.2, 0.3, 0.5f});
  const auto t = Generate(b, {400, 0.8, 0.2, 0.3, 0.5f});
  ASSERT_EQ(s->entries.size(), t->entries.size());
  for (size_t i = 0; i < s->entries.size(); ++i) {
    EXPECT_EQ(s->entries[i].Username(), t->entries[i].Username());
    EXPECT_EQ(s->entries[i].Score(), t->entries[i].Score());
  }
  // The sources are compared after use: equal states show that both runs drew the same numbers,
  // also where a draw left no trace in the entries.
  EXPECT_EQ(*s->seed, *t->seed);
  for (size_t i = 0; i < a.hard.size(); ++i) EXPECT_EQ(a.hard[i]->Name(), b.hard[i]->Name());
}

TEST_F(TournamentGenerationTest, TheCopyCatFieldIsThreeQuartersCopyCatsWithoutScores) {
  FakeUsersList users = Population(300);
  // 301.9 is cut to 301 and then limited to the 300 users there are; three quarters of them make
  // 225 copy-cats.
  const auto s = UG::GenerateCCTournament(users, std::make_shared<engine::RandomSource>(2), kMonday,
                                          kMonday.AddDays(1), Fixed(301.9));
  EXPECT_EQ(s->id, 0);
  EXPECT_EQ(s->Total, 300);
  EXPECT_EQ(s->CopyCatsEntries, 225);
  EXPECT_EQ(s->PaddingEntries, 75);
  EXPECT_EQ(s->Simulated, 0);
  std::set<const FakeUser*> seen;
  for (const FakeUserEntry& e : s->entries) {
    EXPECT_EQ(e.Score(), 0);
    EXPECT_TRUE(seen.insert(e.User().get()).second);
  }
  EXPECT_EQ(seen.size(), 300u) << "every class used up";
}

TEST_F(TournamentGenerationTest, TheOpponentPicksStayInTheirBlocks) {
  FakeUsersList users = Population(400);
  auto s = Generate(users, {300, 0.6, 0.2, 0.3, 0.5f});
  PlayerData p;
  p.Name = "Me";
  UG::AddPlayerDataToSimulation(*s, p);
  std::set<std::string> hard, medium, easy;
  for (int i = 0; i < s->Simulated; ++i) {
    const FakeUserEntry& e = s->entries[static_cast<size_t>(i)];
    (e.Level() == 2 ? hard : e.Level() == 1 ? medium : easy).insert(e.Username());
  }
  // A single pick could land in the right block by chance, so each kind is drawn 200 times.
  for (int i = 0; i < 200; ++i) {
    EXPECT_TRUE(hard.count(UG::SelectHardcoreOponentFromTournament(*s)));
    EXPECT_TRUE(medium.count(UG::SelectAverageOponentFromTournament(*s)));
    EXPECT_TRUE(easy.count(UG::SelectEasyOponentFromTournament(*s)));
  }
  // An empty easy block gives its first index: the entry after the simulated users.
  s->CasualEntries = 0;
  // Simulated has to shrink together with CasualEntries to keep the block counts consistent. The
  // entries themselves stay, so with 36 hard and 54 medium users the pick reads index 90, once the
  // first easy user.
  s->Simulated = s->HardcoreEntries + s->AverageEntries;
  EXPECT_EQ(UG::SelectEasyOponentFromTournament(*s),
            s->entries[static_cast<size_t>(s->Simulated)].User()->Name());
}

TEST_F(TournamentGenerationTest, AddingThePlayerTwiceReusesItsEntry) {
  FakeUsersList users = Population(100);
  auto s = Generate(users, {50, 0.6, 0.2, 0.3, 0.5f});
  PlayerData p;
  p.Name = "Me";
  p.Score = 40;
  // The four counters have different values, 2, 1, 3 and 4, so swapping two of them when they are
  // copied would show.
  p.Victories = 2;
  p.Hard = 1;
  p.Normal = 3;
  p.Easy = 4;
  UG::AddPlayerDataToSimulation(*s, p);
  p.Name = "Me again";
  p.Score = 90;
  UG::AddPlayerDataToSimulation(*s, p);
  // 50 generated entries and one for the player: the second call finds the entry behind Total and
  // overwrites it instead of appending another.
  ASSERT_EQ(s->entries.size(), 51u);
  const FakeUserEntry& me = s->entries.back();
  EXPECT_EQ(me.User()->Name(), "Me again");
  EXPECT_EQ(me.Username(), "Me again");
  EXPECT_EQ(me.Score(), 90);
  EXPECT_EQ(me.Wins(), 2);
  EXPECT_EQ(me.Hard(), 1);
  EXPECT_EQ(me.Medium(), 3);
  EXPECT_EQ(me.Easy(), 4);
  EXPECT_FALSE(me.Params()) << "the player has no plan";
  ASSERT_TRUE(s->player);
  EXPECT_EQ(s->player->Score, 90);

  // A rename keeps the entry's username as it was.
  p.Name = "Renamed";
  // Unlike adding the player again, which writes both names, this changes the name of the entry's
  // user and leaves the entry's own text alone.
  UG::UpdatePlayerName(*s, p);
  EXPECT_EQ(s->entries.back().User()->Name(), "Renamed");
  EXPECT_EQ(s->entries.back().Username(), "Me again");
}

}  // namespace
