// Generating a simulated tournament from the population: the field's blocks, the plans, the
// copy-cats and padding from random open classes, the initial scores; and the duel opponents
// drawn from a field. The draws come in the order the comments give; a seed replays a field.

#include <algorithm>
#include <cmath>

#include "meta/tournaments/data_tournament.h"
#include "meta/tournaments/simulation/simulation.h"
#include "meta/tournaments/simulation/tournaments_bots_data.h"
#include "meta/tournaments/simulation/user_generator.h"

namespace {

using UG = UserGenerator;

// Drops the fraction toward zero, so a share that comes to 12.9 users counts as 12.
int Truncate(double v) {
  return static_cast<int>(v);
}

FakeUserEntry NewEntry(std::shared_ptr<FakeUser> user) {
  FakeUserEntry e;
  e.Score(0);
  e.User(std::move(user));
  return e;
}

// The classes that still have unused users, and the next unused user of each (by class:
// 0 easy, 1 medium, 2 hard).
struct OpenClasses {
  // Classes whose next index is still inside their list. Take relies on this and removes a class
  // as soon as its last user is handed out.
  std::vector<int> open;
  std::array<size_t, 3> next{};
  std::array<const std::vector<std::shared_ptr<FakeUser>>*, 3> lists{};

  // The three numbers are how many users of each class the field already took from the front of
  // its list, so they double as the index of the first unused user. The lists are held by pointer:
  // they must outlive this object and keep their order while it draws.
  OpenClasses(const FakeUsersList& users, size_t easy, size_t medium, size_t hard) {
    lists = {&users.easy, &users.medium, &users.hard};
    next = {easy, medium, hard};
    for (int c = 0; c < 3; ++c)
      if (next[c] < lists[c]->size()) open.push_back(c);
  }

  // One draw of a class and that class's next user; none once every class is used up.
  std::shared_ptr<FakeUser> Take(engine::RandomSource& r) {
    if (open.empty()) return nullptr;
    // The draw is between classes, not users: with 500 easy users and 3 hard ones left, either
    // class is equally likely.
    const size_t at = static_cast<size_t>(r.Next(static_cast<int>(open.size())));
    const int c = open[at];
    std::shared_ptr<FakeUser> user = (*lists[c])[next[c]++];
    if (next[c] >= lists[c]->size()) open.erase(open.begin() + static_cast<long>(at));
    return user;
  }
};

std::shared_ptr<Simulation> NewSimulation(std::shared_ptr<engine::RandomSource> r,
                                          engine::DateTime start, engine::DateTime end) {
  auto s = std::make_shared<Simulation>();
  s->SimulationDays = 0;
  // The simulation shares the caller's random source, so draws made through the simulation's seed
  // continue the same sequence.
  s->seed = std::move(r);
  s->StartTime = start;
  s->EndTime = end;
  return s;
}

void ShuffleClasses(FakeUsersList& users, engine::RandomSource& r) {
  // The population's own lists are reordered, and the blocks are then cut from their fronts.
  // Changing the order of these three calls changes the field a seed gives.
  UG::Shuffle(r, users.hard);
  UG::Shuffle(r, users.medium);
  UG::Shuffle(r, users.easy);
}

int Participants(FakeUsersList& users, engine::RandomSource& r, const TriangleCurve& shape) {
  const double drawn = std::trunc(UG::NextTriangular(r, shape));
  // Clamped before the cast, so the count lies between zero and the population: a draw of 312.9
  // with 250 users gives 250.
  return static_cast<int>(std::clamp(drawn, 0.0, static_cast<double>(users.users.size())));
}

}  // namespace

FakeUserBlackboard UserGenerator::createEmptyBlackBoard(engine::RandomSource& r) {
  FakeUserBlackboard plan;
  const double d0 = NextTriangular(r, 0, 1, 0.8);
  // The second share is drawn from what the first left, so the three add up to 1. With d0 at 0.6,
  // d1 lies in 0 to 0.4 with its peak at 0.28; a d1 of 0.3 leaves 0.1 for the last.
  const double d1 = NextTriangular(r, 0, 1 - d0, (1 - d0) * 0.7);
  plan.GamesDistribution = {d0, d1, 1 - d0 - d1};
  plan.minutesoffset = static_cast<uint8_t>(r.Next(60));
  plan.lasthourplayed = -1;
  plan.totalwins = 0;
  return plan;
}

std::shared_ptr<Simulation> UserGenerator::GenerateTournament(
    int id, FakeUsersList& users, std::shared_ptr<engine::RandomSource> r, engine::DateTime start,
    engine::DateTime end, const TriangleCurve& participants, const TriangleCurve& simulatedShare,
    const TriangleCurve& hardShare, const TriangleCurve& midShare, float copyCatShare,
    const TournamentsBotsData& bots) {
  // Taken before r is moved into the simulation, which keeps the source alive; r itself is empty
  // after the next line.
  engine::RandomSource& rng = *r;
  auto s = NewSimulation(std::move(r), start, end);
  s->id = id;
  ShuffleClasses(users, rng);
  const int p = Participants(users, rng, participants);
  int simulated = Truncate(NextTriangular(rng, simulatedShare) * p);
  // With p at 100 and a simulated share of 0.5, 50 users are simulated. A hard share of 0.25 gives
  // 12 of them, a mid share of 0.5 gives 25, and the easy block gets the remaining 13.
  const int h = std::min(Truncate(NextTriangular(rng, hardShare) * simulated),
                         static_cast<int>(users.hard.size()));
  const int m = std::min(Truncate(simulated * NextTriangular(rng, midShare)),
                         static_cast<int>(users.medium.size()));
  // The easy users are taken as they come; beyond the easy users there are, the field has
  // fewer simulated users and more places for copy-cats and padding.
  const int e = std::min(std::max(0, simulated - h - m), static_cast<int>(users.easy.size()));
  // Counted again from the users really taken, since the class sizes can cut each block; the rest
  // of the field is worked out from this number.
  simulated = h + m + e;
  const bool weekend = isWeekend(start);
  s->entries.reserve(static_cast<size_t>(p) + 1);  // the player's entry joins without a move
  // Takes the first users of a shuffled list, which is why the block sizes can later tell
  // OpenClasses where the unused users begin.
  const auto add = [&](const std::vector<std::shared_ptr<FakeUser>>& list, int count) {
    for (int i = 0; i < count; ++i) {
      FakeUserEntry& entry = s->entries.emplace_back(NewEntry(list[static_cast<size_t>(i)]));
      if (weekend)
        RecalculateParamsForWeekend(rng, entry, *s, bots);
      else
        RecalculateParams(rng, entry, *s, bots);
    }
  };
  // The hard, medium, easy order of the blocks is a rule: the opponent pickers find a class by its
  // offset in the entries.
  add(users.hard, h);
  s->HardcoreEntries = h;
  add(users.medium, m);
  s->AverageEntries = m;
  add(users.easy, e);
  s->CasualEntries = e;
  s->Simulated = simulated;
  const int rest = p - simulated;
  // Continuing the example, 50 places are left; a copy-cat share of 0.5 makes 25 copy-cats and 25
  // padding entries.
  const int c = static_cast<int>(static_cast<float>(rest) * copyCatShare);
  s->CopyCatsEntries = c;
  const int d = rest - c;
  s->PaddingEntries = d;
  OpenClasses classes(users, static_cast<size_t>(e), static_cast<size_t>(m),
                      static_cast<size_t>(h));
  // Copy-cats and padding are built alike and differ only by place: the first c entries after the
  // simulated blocks are the copy-cats. The plan is drawn before the user.
  for (int i = 0; i < rest; ++i) {
    FakeUserEntry entry;
    entry.Params() = createEmptyBlackBoard(rng);
    entry.Score(0);
    std::shared_ptr<FakeUser> user = classes.Take(rng);
    if (!user) break;  // more places than users: cannot happen while P is within the population
    entry.User(std::move(user));
    s->entries.push_back(std::move(entry));
  }
  // A random part of the padding, below 30 percent, also starts with points. With 25 padding
  // entries k stays below 7, and the padding after those k keeps its score of zero.
  const int k = rng.Next(0, static_cast<int>(static_cast<float>(d) * 0.3f));
  const int scored = std::min(simulated + c + k, static_cast<int>(s->entries.size()));
  for (int i = 0; i < scored; ++i) InitScore(*s, s->entries[static_cast<size_t>(i)]);
  s->Total = p;
  s->ElapsedTime = engine::TimeSpan::Zero();
  return s;
}

std::shared_ptr<Simulation> UserGenerator::GenerateCCTournament(
    FakeUsersList& users, std::shared_ptr<engine::RandomSource> r, engine::DateTime start,
    engine::DateTime end, const TriangleCurve& participants) {
  engine::RandomSource& rng = *r;
  auto s = NewSimulation(std::move(r), start, end);
  ShuffleClasses(users, rng);
  const int p = Participants(users, rng, participants);
  // Only the counts separate copy-cats from padding here. No block is simulated and InitScore is
  // not called, so the whole field starts at zero.
  s->CopyCatsEntries = static_cast<int>(static_cast<float>(p) * COPYCATS_PERCENTAGE);
  OpenClasses classes(users, 0, 0, 0);
  s->entries.reserve(static_cast<size_t>(p) + 1);
  for (int i = 0; i < p; ++i) {
    FakeUserEntry entry;
    entry.Params() = createEmptyBlackBoard(rng);
    entry.Score(0);
    std::shared_ptr<FakeUser> user = classes.Take(rng);
    if (!user) break;
    entry.User(std::move(user));
    s->entries.push_back(std::move(entry));
  }
  s->PaddingEntries = p - s->CopyCatsEntries;
  s->Total = p;
  s->ElapsedTime = engine::TimeSpan::Zero();
  return s;
}

void UserGenerator::InitScore(Simulation& s, FakeUserEntry& entry) {
  engine::RandomSource& r = *s.seed;
  const int level = entry.Level();
  const double v = level;
  const double d0 = entry.Params() ? entry.Params()->GamesDistribution[0] : 0;
  const double d1 = entry.Params() ? entry.Params()->GamesDistribution[1] : 0;
  // Decides between a win and a loss: 0.5 or more is a win. At level 1 the range is 0 to 0.8 with
  // its peak at 0.25; at level 2 it is 0 to 0.85 with its peak at 0.5.
  const double g = NextTriangular(r, 0, std::max(0.0, 0.05 * v - 0.05 + 0.8),
                                  std::max(0.0, 0.25 * v - 0.25 + 0.25));
  if (g >= 0.5) {
    const float m = static_cast<float>(std::max(1, level));
    const double u = r.NextDouble();
    // The first share stands for medium games, the second for hard ones and the remainder for easy
    // ones. With shares 0.6 and 0.3, a u of 0.7 is a hard win. An entry without a plan has zero
    // shares and gets the easy points.
    const int points = u < d0 ? WIN_POINTS_MID : u < d0 + d1 ? WIN_POINTS_HARD : WIN_POINTS_EASY;
    entry.WinsScore(entry.WinsScore() + static_cast<int>(m * static_cast<float>(points)));
  } else {
    const double u = r.NextDouble();
    int points = WIN_POINTS_EASY;
    double b = 0.5;
    if (u < d0) {
      points = WIN_POINTS_MID;
      // The peak of the fraction rises with the level: 0.5 at level 1 and 0.6 at level 2 here, 0.3
      // and 0.5 in the hard case below.
      b = 0.6 - (v * (-0.1) + 0.2);
    } else if (u < d0 + d1) {
      points = WIN_POINTS_HARD;
      b = 0.5 - (v * (-0.2) + 0.4);
    }
    // A loss earns a fraction of one game's points, without the level factor a win has.
    entry.LosesScore(entry.LosesScore() + static_cast<int>(NextTriangular(r, 0, 1, b) * points));
  }
  entry.Score(entry.WinsScore() + entry.LosesScore());
}

namespace {
std::string NameAt(const Simulation& s, int index) {
  // An index outside the entries gives an empty name instead of a read past the end.
  if (index < 0 || index >= static_cast<int>(s.entries.size())) return {};
  const auto& user = s.entries[static_cast<size_t>(index)].User();
  return user ? user->Name() : s.entries[static_cast<size_t>(index)].Username();
}
}  // namespace

std::string UserGenerator::SelectHardcoreOponentFromTournament(Simulation& s) {
  // The pick draws from the simulation's own source, so each call moves its sequence on.
  return NameAt(s, s.seed->Next(0, s.HardcoreEntries));
}

std::string UserGenerator::SelectAverageOponentFromTournament(Simulation& s) {
  // With 12 hard and 25 medium entries, the medium ones are at 12 to 36 and the easy ones start at
  // 37.
  const int h = s.HardcoreEntries;
  return NameAt(s, s.seed->Next(h, h + s.AverageEntries));
}

std::string UserGenerator::SelectEasyOponentFromTournament(Simulation& s) {
  const int hm = s.HardcoreEntries + s.AverageEntries;
  return NameAt(s, s.seed->Next(hm, hm + s.CasualEntries));
}
