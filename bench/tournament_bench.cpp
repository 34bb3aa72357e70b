// The tournament simulation: a whole tournament of 1,000 and of 10,000 simulated users
// (generation, three days played in ten-minute steps, the final ordering), the cost per user
// of each beside the other; the sliced ordering of 10,000 rows across frames beside one
// std::sort with the same comparison; one frame of the stepwise step over 10,000 users, in the
// middle of a day and at the start of one (every user of the frame's slice completes its day
// and is planned again).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/log/debug.h"
#include "engine/math/random.h"
#include "engine/resources/resources.h"
#include "meta/tournaments/data_tournament.h"
#include "meta/tournaments/simulation/simulation.h"
#include "meta/tournaments/simulation/tournament_simulation.h"
#include "meta/tournaments/simulation/tournaments_bots_data.h"
#include "meta/tournaments/simulation/user_generator.h"

namespace {

using engine::DateTime;
using UG = UserGenerator;

const DateTime kStart(2026, 3, 2, 10, 0, 0, engine::DateTimeKind::Utc);

TriangleCurve Fixed(double x) {
  return TriangleCurve{x, x, x};
}

// The game's daily bots, read once.
const TournamentsBotsData& Bots() {
  static const TournamentsBotsData bots = [] {
    engine::Runtime::Reset();
    engine::Debug::SetEcho(false);
    engine::Runtime::LoadProject(COVERLINE_CONTENT_DIR);
    auto asset = engine::Resources::Load<TournamentsBotsData>("Data/Tournaments/bots_daily");
    return asset ? *asset : TournamentsBotsData{};
  }();
  return bots;
}

FakeUsersList Population(int n) {
  std::vector<std::string> names;
  names.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) names.push_back("user" + std::to_string(i));
  engine::RandomSource r(5);
  return UG::GenerateFakeUsersFromNames(names, r, Fixed(0.15), Fixed(0.4));
}

// Every user simulated: a field of n, 15 % hard and 35 % medium.
std::shared_ptr<Simulation> Field(FakeUsersList& users, int n, uint32_t seed) {
  return UG::GenerateTournament(1, users, std::make_shared<engine::RandomSource>(seed), kStart,
                                kStart.AddDays(3), Fixed(n), Fixed(1), Fixed(0.15), Fixed(0.35),
                                0.5f, Bots());
}

std::vector<TournamentEntryData> Ranking(Simulation& s,
                                         std::vector<FakeUserLeaderboardEntry>& rows) {
  rows.assign(s.entries.size(), {});
  std::vector<TournamentEntryData> out;
  out.reserve(s.entries.size());
  for (size_t i = 0; i < s.entries.size(); ++i) out.push_back({&s.entries[i], &rows[i]});
  return out;
}

void BM_WholeTournament(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const TournamentsBotsData& bots = Bots();
  FakeUsersList users = Population(n);
  uint32_t seed = 1;
  for (auto _ : state) {
    auto s = Field(users, n, seed++);
    for (DateTime clock = kStart; !s->Ended; clock = clock.AddMinutes(10))
      UG::SimulateCompleteTimeStep(*s, clock, clock.AddMinutes(10), bots);
    std::vector<FakeUserLeaderboardEntry> rows;
    std::vector<TournamentEntryData> ranking = Ranking(*s, rows);
    std::sort(ranking.begin(), ranking.end(), TournamentSimulation::CompareParticipants);
    benchmark::DoNotOptimize(ranking.data());
  }
  // Seconds per simulated user.
  state.counters["per_user"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * n,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WholeTournament)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Rows with scores in few values, so that the later steps of the comparison decide too.
struct Rows {
  std::vector<FakeUserEntry> entries;
  std::vector<FakeUserLeaderboardEntry> rows;
  std::vector<TournamentEntryData> ranking;
  explicit Rows(int n) : entries(static_cast<size_t>(n)), rows(static_cast<size_t>(n)) {
    engine::RandomSource r(3);
    for (int i = 0; i < n; ++i) {
      FakeUserEntry& e = entries[static_cast<size_t>(i)];
      e.User(std::make_shared<FakeUser>("user" + std::to_string(r.Next(0, 1'000'000))));
      e.Score(r.Next(0, 40) * 250);
      e.Hard(r.Next(5));
      e.Medium(r.Next(5));
      e.WinsScore(r.Next(0, 10) * 500);
      ranking.push_back({&e, &rows[static_cast<size_t>(i)]});
    }
  }
};

void BM_SlicedOrdering(benchmark::State& state) {
  engine::Runtime::Reset();
  const Rows rows(static_cast<int>(state.range(0)));
  auto* sim = engine::GameObject::Create("Simulation")->AddComponent<TournamentSimulation>();
  const std::vector<TournamentEntryData>* list = &rows.ranking;
  int64_t frames = 0;
  for (auto _ : state) {
    engine::RoutineHandle h = sim->StartRoutine(&TournamentSimulation::mergesortSliced, list, 0,
                                                static_cast<int>(list->size()));
    while (!h.done()) {
      engine::Runtime::Step(1.0 / 60);
      ++frames;
    }
    benchmark::DoNotOptimize(h.result<std::vector<TournamentEntryData>>());
  }
  state.counters["frames"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
  engine::Runtime::Reset();
}
BENCHMARK(BM_SlicedOrdering)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_StdSortOrdering(benchmark::State& state) {
  const Rows rows(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::vector<TournamentEntryData> copy = rows.ranking;
    std::sort(copy.begin(), copy.end(), TournamentSimulation::CompareParticipants);
    benchmark::DoNotOptimize(copy.data());
  }
}
BENCHMARK(BM_StdSortOrdering)->Arg(10000)->Unit(benchmark::kMicrosecond);

// One frame's slice (StepSize users) of the stepwise step over a field of 10,000: in the middle
// of a day, a minute further; at the start of a day, the day before completed and a new plan.
void BM_StepwiseFrame(benchmark::State& state) {
  const bool newDay = state.range(0) != 0;
  const TournamentsBotsData& bots = Bots();
  FakeUsersList users = Population(10000);
  auto s = Field(users, 10000, 7);
  // Half a day played, so that plans and scores are as they are mid-tournament.
  DateTime clock = kStart;
  for (; clock < kStart.AddHours(36); clock = clock.AddMinutes(10))
    UG::SimulateCompleteTimeStep(*s, clock, clock.AddMinutes(10), bots);
  int slice = 0;
  for (auto _ : state) {
    const int first = (slice++ % 10) * s->StepSize;
    if (newDay) {
      state.PauseTiming();
      s->SimulationDays = s->ElapsedTime.Days() - 1;
      state.ResumeTiming();
    }
    const DateTime next = clock.AddMinutes(1);
    s->ElapsedTime += next - clock;
    UG::SimulateTimeStep(*s, first, first + s->StepSize, clock, next, bots);
    if (!newDay) s->SimulationDays = s->ElapsedTime.Days();  // as the routine counts the days
    clock = next;
  }
}
BENCHMARK(BM_StepwiseFrame)->Arg(0)->Arg(1)->ArgName("new_day")->Unit(benchmark::kMicrosecond);

}  // namespace
