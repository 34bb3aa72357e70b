// Simulated play over time: the daily plans, the hours played as the clock passes them, the
// completion of a day, the steps of a whole field and the copy-cats that follow the player.
// Where a value is computed in floats (a curve, a progress, a win's points) or in doubles (the
// draws), it is on purpose: the same seed gives the same tournament only with the same stages.

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/math/curve.h"
#include "meta/tournaments/data_tournament.h"
#include "meta/tournaments/simulation/simulation.h"
#include "meta/tournaments/simulation/tournaments_bots_data.h"
#include "meta/tournaments/simulation/user_generator.h"

namespace {

// To the nearest integer, halves to the even neighbour. A share of no number (a plan whose
// hard and easy shares are both 0 splits by 0 / 0) counts no game.
int RoundEven(double v) {
  // The finite test must come first, because converting NaN or infinity to an int is undefined.
  return std::isfinite(v) ? static_cast<int>(std::nearbyint(v)) : 0;
}

// Borrowed pointers into the bots' data for one level of user; they are valid only while that data
// lives, which is enough for a single Plan call.
struct ClassShape {
  const engine::Curve* mode;
  const TriangleCurve* decision;
  const engine::Curve* games;
};

// For a level outside 0 to 2, out is left untouched and the answer is false; Plan then schedules
// no games.
bool ShapeOf(const TournamentsBotsData& bots, int level, ClassShape& out) {
  switch (level) {
    case 2:
      out = {&bots.ModeDecisionOverTimeHard, &bots.BasePlayDecisionHard, &bots.GamesPerHourHard};
      return true;
    case 1:
      out = {&bots.ModeDecisionOverTimeMedium, &bots.BasePlayDecisionMedium,
             &bots.GamesPerHourNormal};
      return true;
    case 0:
      out = {&bots.ModeDecisionOverTimeEasy, &bots.BasePlayDecisionEasy, &bots.GamesPerHourEasy};
      return true;
    default:
      return false;
  }
}

// Draws the next 24 hours of one user and replaces the old plan whole. Games still unplayed in the
// old plan are lost, so BeginDays completes the old day before a new one is planned. The number
// and order of draws are part of the seeded result: an hour that is closed draws nothing, an hour
// refused draws once and an hour played draws twice.
void Plan(engine::RandomSource& r, FakeUserEntry& entry, const Simulation& s,
          const TournamentsBotsData& bots, const std::array<bool, 24>& buckets) {
  FakeUserBlackboard plan = UserGenerator::createEmptyBlackBoard(r);
  const int tz = entry.TimeZone();
  const int level = entry.Level();
  const double h0 = s.ElapsedTime.TotalHours();
  const double span = (s.EndTime - s.StartTime).TotalHours();
  ClassShape shape{};
  const bool known = ShapeOf(bots, level, shape);
  // The games curve at its end gives the number of games in an hour that is played; the draw below
  // decides how many of them are wins.
  const float cap = known ? shape.games->Evaluate(1) : 0;  // the same for every hour
  for (int i = 0; i < 24; ++i) {
    // Shifts the hour by the user's time zone: hour 2 in zone 5 gives -3, which wraps to slot 21.
    // Only slots below 0 are wrapped, so the time zone must not be negative.
    int slot = i - tz;
    if (slot < 0) slot += 24;
    if (!buckets[slot] || !known) continue;
    const double hours = h0 + i;
    // The hour's place in the tournament as a fraction: 24 hours elapsed plus i = 12 in a 72 hour
    // tournament give 0.5.
    const float t = static_cast<float>(hours / span);
    const float k = shape.mode->Evaluate(t);
    const float lo = static_cast<float>(shape.decision->Min);
    const float hi = static_cast<float>(shape.decision->Max);
    // The curve value moves the peak of the draw between the triangle's ends: Min 0.2, Max 0.8 and
    // k 0.5 put it at 0.5. The clamp keeps the peak inside the triangle, whatever the curve
    // returns.
    const float mode = lo + (hi - lo) * std::clamp(k, 0.0f, 1.0f);
    if (UserGenerator::NextTriangular(r, shape.decision->Min, shape.decision->Max, mode) < 0.5)
      continue;
    const float typical = shape.games->Evaluate(t);
    const int w = RoundEven(UserGenerator::NextTriangular(r, 0, cap, typical));
    plan.Wins[slot] = static_cast<uint8_t>(w);
    // The rest of the hour's games are losses: a cap of 6 with 4 wins leaves 2. When the cap has a
    // fraction, rounding can put the wins just above it, as 6 wins for a cap of 5.7; the cast cuts
    // the -0.3 to 0, so the unsigned slot does not wrap.
    plan.Loses[slot] = static_cast<uint8_t>(static_cast<int>(cap - static_cast<float>(w)));
    plan.totalwins += w;
  }
  entry.Params() = plan;
}

// P1, P2, P3: the points of a win against an easy, a medium and a hard opponent.
struct WinPoints {
  int easy, mid, hard;
};

// Once the player's data is in the simulation, the points come from the player's tier; until then
// the constants apply.
WinPoints PointsOf(const Simulation& s) {
  if (s.player)
    return {s.player->tier.winPointsOp1, s.player->tier.winPointsOp2, s.player->tier.winPointsOp3};
  return {UserGenerator::WIN_POINTS_EASY, UserGenerator::WIN_POINTS_MID,
          UserGenerator::WIN_POINTS_HARD};
}

// The wins and losses of one slot, split by opponent and counted (hour play steps 2 to 5). The
// losses by opponent come back for their points.
struct LossSplit {
  int hard, medium, easy;
};

LossSplit PlaySlot(FakeUserEntry& entry, FakeUserBlackboard& plan, int slot, const WinPoints& p) {
  const int w = plan.Wins[slot];
  const int x = plan.Loses[slot];
  if (w == 0 && x == 0) return {0, 0, 0};  // an empty slot changes nothing
  // The slot is emptied as it is read, so playing it again adds nothing.
  plan.Wins[slot] = 0;
  plan.Loses[slot] = 0;
  const double d0 = plan.GamesDistribution[0];
  const double d1 = plan.GamesDistribution[1];
  const double d2 = plan.GamesDistribution[2];
  // GamesDistribution holds the medium share first, then hard, then easy. Medium games are taken
  // first and q splits the rest between hard and easy. With 7 wins and shares 0.4, 0.3, 0.3,
  // medium gets 3 (2.8 rounded), q is 0.5, hard gets 2 of the remaining 4 and easy 2.
  const double q = d1 / (d1 + d2);
  // Each part is capped by what is left, so rounding cannot hand out more games than were played.
  // Easy takes the remainder, which keeps the sum exact.
  const int mw = std::min(RoundEven(w * d0), w);
  const int hw = std::min(RoundEven((w - mw) * q), w - mw);
  const int ew = w - mw - hw;
  const int ml = std::min(RoundEven(x * d0), x);
  const int hl = std::min(RoundEven((x - ml) * q), x - ml);
  const int el = std::max(0, x - ml - hl);
  entry.Easy(entry.Easy() + ew);
  entry.Hard(entry.Hard() + hw);
  entry.Medium(entry.Medium() + mw);
  entry.Wins(entry.Wins() + w);
  // The level multiplies the points, with levels 0 and 1 both counting once. At level 2, with 2
  // hard, 3 medium and 2 easy wins worth 900, 500 and 250, the sum is (1800 + 1500 + 500) * 2 =
  // 7600.
  const float m = static_cast<float>(std::max(1, entry.Level()));
  const float points = static_cast<float>(hw * p.hard) * m +
                       (static_cast<float>(ew * p.easy) * m + static_cast<float>(mw * p.mid) * m);
  entry.WinsScore(entry.WinsScore() + static_cast<int>(points));
  // Only the wins are scored here. The callers price the losses with their own draws and then set
  // the total Score.
  return {hl, ml, el};
}

}  // namespace

FakeUserEntry& UserGenerator::RecalculateParams(engine::RandomSource& r, FakeUserEntry& entry,
                                                const Simulation& s,
                                                const TournamentsBotsData& bots) {
  Plan(r, entry, s, bots, bots.PlayTimeBuckets);
  return entry;
}

FakeUserEntry& UserGenerator::RecalculateParamsForWeekend(engine::RandomSource& r,
                                                          FakeUserEntry& entry, const Simulation& s,
                                                          const TournamentsBotsData& bots) {
  Plan(r, entry, s, bots, bots.PlayTimeBucketsWeekend);
  return entry;
}

FakeUserEntry& UserGenerator::RecalculateParamsForAWholeDay(engine::RandomSource& r,
                                                            FakeUserEntry& entry,
                                                            const Simulation& s,
                                                            const TournamentsBotsData& bots) {
  // The whole-day variants plan just as the ordinary ones do; the day becomes a whole one because
  // BeginDays completes the plan straight afterwards.
  return RecalculateParams(r, entry, s, bots);
}

FakeUserEntry& UserGenerator::RecalculateParamsForWeekendForAWholeDay(
    engine::RandomSource& r, FakeUserEntry& entry, const Simulation& s,
    const TournamentsBotsData& bots) {
  return RecalculateParamsForWeekend(r, entry, s, bots);
}

bool UserGenerator::isWeekend(engine::DateTime date) {
  const int day = date.DayOfWeek();
  return day == static_cast<int>(engine::DayOfWeek::Saturday) ||
         day == static_cast<int>(engine::DayOfWeek::Sunday);
}

// Plays the slots that the clock has passed since lasthourplayed, catching up on several in one
// call if needed. A user without a plan is left alone.
void UserGenerator::SimulateUserTimeStep(FakeUserEntry& entry, engine::TimeSpan elapsed,
                                         Simulation& s, const TournamentsBotsData& /*bots*/) {
  if (!entry.Params()) return;
  FakeUserBlackboard& plan = *entry.Params();
  // Hours and Minutes are the parts within the current day, not totals, so they start again at 0
  // when a day passes. The old plan has to be completed and replaced at that point.
  const int h = elapsed.Hours();
  const int mnt = elapsed.Minutes();
  const WinPoints p = PointsOf(s);
  // The whole field draws from this one source, so changing the order of users, slots or losses
  // changes the tournament that a seed gives.
  engine::RandomSource& r = *s.seed;
  const int v = entry.Level();
  for (;;) {
    const int next = plan.lasthourplayed + 1;
    // A slot is due once its hour is over, or during it from the user's own minute on. With
    // lasthourplayed 3, an offset of 20 and 5:10 on the clock, slot 4 is played and slot 5 waits
    // until 5:20.
    if (next > 23 || !(h > next || (h == next && mnt >= plan.minutesoffset))) return;
    plan.lasthourplayed = static_cast<int8_t>(next);
    const LossSplit lost = PlaySlot(entry, plan, next, p);
    int loses = entry.LosesScore();
    for (int i = 0; i < lost.hard; ++i)
      loses += static_cast<int>(p.hard * NextTriangular(r, 0, 1, 0.5 - (v * (-0.2) + 0.4)));
    for (int i = 0; i < lost.medium; ++i)
      loses += static_cast<int>(p.mid * NextTriangular(r, 0, 1, 0.6 - (v * (-0.1) + 0.2)));
    for (int i = 0; i < lost.easy; ++i)
      loses += static_cast<int>(p.easy * NextTriangular(r, 0, 1, 0.5));
    entry.LosesScore(loses);
    entry.Score(entry.WinsScore() + entry.LosesScore());
  }
}

// Plays what remains of the plan without looking at the clock. The losses take an even draw here,
// so unlike in the hourly step the level has no effect on their share. lasthourplayed is not
// moved; a repeated call adds nothing because PlaySlot has emptied the slots.
void UserGenerator::SimulateCompleteDay(FakeUserEntry& entry, Simulation& s,
                                        const TournamentsBotsData& /*bots*/) {
  if (!entry.Params()) return;
  FakeUserBlackboard& plan = *entry.Params();
  if (plan.lasthourplayed > 22) return;
  const WinPoints p = PointsOf(s);
  engine::RandomSource& r = *s.seed;
  for (int slot = plan.lasthourplayed + 1; slot < 24; ++slot) {
    const LossSplit lost = PlaySlot(entry, plan, slot, p);
    int loses = entry.LosesScore();
    for (int i = 0; i < lost.hard; ++i) loses += static_cast<int>(p.hard * r.NextDouble());
    for (int i = 0; i < lost.medium; ++i) loses += static_cast<int>(p.mid * r.NextDouble());
    for (int i = 0; i < lost.easy; ++i) loses += static_cast<int>(p.easy * r.NextDouble());
    entry.LosesScore(loses);
    entry.Score(entry.WinsScore() + entry.LosesScore());
  }
}

namespace {

// A new day has begun since the last step: the old day completed, each skipped whole day
// planned and played, the new day planned (for the users [first, last)).
void BeginDays(Simulation& s, int first, int last, engine::DateTime from,
               const TournamentsBotsData& bots) {
  using UG = UserGenerator;
  engine::RandomSource& r = *s.seed;
  const int days = s.ElapsedTime.Days();
  for (int i = first; i < last; ++i) UG::SimulateCompleteDay(s.entries[i], s, bots);
  // With SimulationDays 1 and 4 days elapsed, day 1 is completed above, days 2 and 3 are planned
  // and played here, and day 4 is left to PlanNewDay.
  for (int d = s.SimulationDays + 1; d < days; ++d) {
    const bool weekend = UG::isWeekend(from.AddDays(d));
    for (int i = first; i < last; ++i) {
      FakeUserEntry& e = s.entries[i];
      if (weekend)
        UG::RecalculateParamsForWeekendForAWholeDay(r, e, s, bots);
      else
        UG::RecalculateParamsForAWholeDay(r, e, s, bots);
      UG::SimulateCompleteDay(e, s, bots);
    }
  }
}

void PlanNewDay(Simulation& s, int first, int last, engine::DateTime to,
                const TournamentsBotsData& bots) {
  using UG = UserGenerator;
  engine::RandomSource& r = *s.seed;
  // The day type is taken from the end of the step, the day being planned. The plan is not played
  // here; the hourly step that follows plays the slots already due.
  const bool weekend = UG::isWeekend(to);
  for (int i = first; i < last; ++i) {
    if (weekend)
      UG::RecalculateParamsForWeekend(r, s.entries[i], s, bots);
    else
      UG::RecalculateParams(r, s.entries[i], s, bots);
  }
}

// The range within the field (a range past it is cut).
void Clip(const Simulation& s, int& first, int& last) {
  const int n = static_cast<int>(s.entries.size());
  first = std::clamp(first, 0, n);
  // The upper limit is held at or above the lower one, so a range turned round becomes empty: 5 to
  // 3 ends as 5 to 5.
  last = std::clamp(last, first, n);
}

}  // namespace

void UserGenerator::SimulateTimeStep(Simulation& s, int first, int last, engine::DateTime from,
                                     engine::DateTime to, const TournamentsBotsData& bots) {
  Clip(s, first, last);
  // SimulationDays is read but not changed here, because the field may be stepped in several
  // blocks and each must still see that the day is new.
  if (s.SimulationDays < s.ElapsedTime.Days()) {
    BeginDays(s, first, last, from, bots);
    PlanNewDay(s, first, last, to, bots);
  }
  for (int i = first; i < last; ++i) SimulateUserTimeStep(s.entries[i], s.ElapsedTime, s, bots);
}

// Copy-cats get no new daily plan here; UpdateCopycats adds games to the plan they have when the
// player's score rises.
void UserGenerator::SimulateCCTimeStep(Simulation& s, int first, int last, engine::DateTime,
                                       engine::DateTime, const TournamentsBotsData& bots) {
  Clip(s, first, last);
  const int days = s.ElapsedTime.Days();
  if (s.SimulationDays < days) {
    for (int i = first; i < last; ++i) {
      SimulateCompleteDay(s.entries[i], s, bots);
      if (s.SimulationDays + 1 < days) SimulateCompleteDay(s.entries[i], s, bots);
    }
  }
  for (int i = first; i < last; ++i) SimulateUserTimeStep(s.entries[i], s.ElapsedTime, s, bots);
}

// Steps the field in blocks spread over frames. The simulation and the bots' data are taken as
// shared pointers by value, so both stay alive across the waits.
engine::Routine<> UserGenerator::SimulateTimeStep(std::shared_ptr<Simulation> s,
                                                  engine::DateTime from, engine::DateTime to,
                                                  std::shared_ptr<const TournamentsBotsData> bots) {
  static const TournamentsBotsData kNoBots;  // nobody plays
  // The deleter does nothing because the object is static and must not be freed.
  if (!bots) bots = std::shared_ptr<const TournamentsBotsData>(&kNoBots, [](auto*) {});
  bool last = false;
  // A step past the end is cut to it. One that lands exactly on EndTime does not finish the
  // tournament; the next step does, with no time added.
  if (to > s->EndTime) {
    to = s->EndTime;
    last = true;
  }
  // Time moves once, before the blocks, so all of them play to the same moment.
  s->ElapsedTime += to - from;
  const int step = s->StepSize;
  // With 250 simulated users and a StepSize of 100, two blocks are followed by a frame's wait
  // each, and the last 50 run after the loop together with the copy-cats. A StepSize of 0 runs
  // everything in one pass.
  const int n = step > 0 ? s->Simulated / step : 0;
  for (int i = 0; i < n; ++i) {
    SimulateTimeStep(*s, i * step, (i + 1) * step, from, to, *bots);
    co_await engine::NextFrame();
  }
  SimulateTimeStep(*s, n * step, s->Simulated, from, to, *bots);
  SimulateCCTimeStep(*s, s->Simulated, s->Simulated + s->CopyCatsEntries, from, to, *bots);
  // This waits until all blocks are done; set earlier, it would make the later blocks miss the
  // change of day.
  s->SimulationDays = s->ElapsedTime.Days();
  // Ended makes the end notice go out once, however many steps come after the end.
  if (last && !s->Ended) {
    s->Ended = true;
    s->NotifyEndSimulation();
  }
}

// The same step without waits. A step past the end calls itself once with EndTime, which takes the
// first branch, and then closes the tournament; after that, steps past the end do nothing.
void UserGenerator::SimulateCompleteTimeStep(Simulation& s, engine::DateTime from,
                                             engine::DateTime to, const TournamentsBotsData& bots) {
  if (to <= s.EndTime) {
    s.ElapsedTime += to - from;
    int first = 0, last = s.Simulated;
    Clip(s, first, last);
    const int days = s.ElapsedTime.Days();
    if (s.SimulationDays < days) {
      BeginDays(s, first, last, from, bots);
      // BeginDays needs the old count to find the skipped days, so the count moves only after it.
      s.SimulationDays = days;
      PlanNewDay(s, first, last, to, bots);
      s.NotifyDayPassed();
    }
    for (int i = first; i < last; ++i) SimulateUserTimeStep(s.entries[i], s.ElapsedTime, s, bots);
  } else if (!s.Ended) {
    SimulateCompleteTimeStep(s, from, s.EndTime, bots);
    s.Ended = true;
    s.NotifyEndSimulation();
  }
}

void UserGenerator::UpdatePlayerData(Simulation& s, const PlayerData& data) {
  // The player's entry is the last one, behind the Total others, so a field no larger than Total
  // has no place for the player.
  if (static_cast<int>(s.entries.size()) <= s.Total) throw std::logic_error(kNotInSimulation);
  // The gain is measured before the stored data is replaced: from 1200 to 1450 it is 250. On the
  // first call the whole score counts as gain.
  const int gain = data.Score - (s.player ? s.player->Score : 0);
  s.player = data;
  FakeUserEntry& e = s.entries.back();
  if (e.User())
    e.User()->Name(data.Name);
  else
    e.User(std::make_shared<FakeUser>(data.Name));
  e.Wins(data.Victories);
  e.Hard(data.Hard);
  e.Medium(data.Normal);
  e.Easy(data.Easy);
  e.Score(data.Score);
  if (gain >= 1) UpdateCopycats(s, gain);
}

void UserGenerator::UpdateCopycats(Simulation& s, int /*scoreDiff*/) {
  int first = s.Simulated, last = s.Simulated + s.CopyCatsEntries;
  Clip(s, first, last);
  engine::RandomSource& r = *s.seed;
  for (int i = first; i < last; ++i) {
    FakeUserEntry& e = s.entries[i];
    const double v = e.Level();
    // Each copy-cat gets one game, whatever the size of the gain, and wins it when the draw
    // reaches 0.5. The peak is 0.25 * level and the top 0.75 + 0.05 * level: at level 0 that is 0
    // and 0.75, about one win in nine; at level 2 it is 0.5 and 0.85, about two in five.
    const double g = NextTriangular(r, 0, std::max(0.0, 0.05 * v - 0.05 + 0.8),
                                    std::max(0.0, 0.25 * v - 0.25 + 0.25));
    if (g >= 0.5)
      DistributeWinsAlongHours(e, s, 1);
    else
      DistributeLosesAlongHours(e, s, 1);
  }
}

namespace {
// Spreads n games over the plan, giving each hour what fits under MAX_GAMES_PER_HOUR. An hour with
// room for 2 takes 2 of 3 games and passes 1 on. Games that find no room in the whole day are
// dropped.
void Distribute(FakeUserEntry& entry, int n, bool wins) {
  if (!entry.Params()) return;
  FakeUserBlackboard& plan = *entry.Params();
  const auto fill = [&](int h) {
    // The lower limit of 0 covers an hour already over the maximum, and the upper limit of n lets
    // the first loop run on harmlessly once all games are placed.
    const int c = UserGenerator::Clamp(
        UserGenerator::MAX_GAMES_PER_HOUR - plan.Wins[h] - plan.Loses[h], 0, n);
    auto& slots = wins ? plan.Wins : plan.Loses;
    slots[h] = static_cast<uint8_t>(slots[h] + c);
    n -= c;
  };
  // The hours still to come are filled first; with lasthourplayed 9 these are 10 to 23, and only a
  // remainder goes to 0 to 9.
  for (int h = plan.lasthourplayed + 1; h < 24; ++h) fill(h);
  for (int h = 0; h <= plan.lasthourplayed && n > 0; ++h) fill(h);
}
}  // namespace

void UserGenerator::DistributeWinsAlongHours(FakeUserEntry& entry, const Simulation&, int n) {
  Distribute(entry, n, true);
}

void UserGenerator::DistributeLosesAlongHours(FakeUserEntry& entry, const Simulation&, int n) {
  Distribute(entry, n, false);
}
