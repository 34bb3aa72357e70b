#pragma once
// The simulated users a tournament can be played against: one user (FakeUser), the population
// split into three strength classes (FakeUsersList), and the static engine of the simulation
// (UserGenerator): the population from a list of names, the decorated display names, the
// player's default nickname, the users file "users.json" (compact JSON in the engine form, or a
// tree whose every value is a string), the random helpers the whole simulation shares, and the
// simulated tournament itself (simulation.h): its generation, its play over time, the player's
// place in it and the tournament file "tournament.json" in the same two forms.
// Every draw comes from the source passed in (or the tournament's own), in the order stated,
// so a seed replays a population and a tournament. Rounding is to the nearest integer with
// halves to even; conversions to integers truncate toward zero.

#include <array>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/routine.h"
#include "engine/math/random.h"
#include "engine/platform/date_time.h"

struct TriangleCurve;
struct PlayerData;
class Simulation;
class FakeUserEntry;
struct FakeUserBlackboard;
class TournamentsBotsData;

class FakeUser {
 public:
  FakeUser() = default;
  explicit FakeUser(std::string name) : name_(std::move(name)) {}

  const std::string& Name() const { return name_; }
  void Name(std::string value) { name_ = std::move(value); }
  uint8_t TimeZone() const { return timezone_; }  // 0 to 23: shifts the daily play hours
  void TimeZone(uint8_t value) { timezone_ = value; }
  uint8_t VIPLevel() const { return viplevel_; }  // strength class: 0 easy, 1 medium, 2 hard
  void VIPLevel(uint8_t value) { viplevel_ = value; }
  uint8_t PlayerLevel() const { return playerlevel_; }  // equal to the class; read by nothing
  void PlayerLevel(uint8_t value) { playerlevel_ = value; }

  friend bool operator==(const FakeUser&, const FakeUser&) = default;

 private:
  std::string name_;
  uint8_t timezone_ = 0;
  uint8_t viplevel_ = 0;
  uint8_t playerlevel_ = 0;
};

// The population: every user in `users` (shuffled) and in one class list. A generated list holds
// the same objects in both; one read back from the file, equal copies.
struct FakeUsersList {
  std::vector<std::shared_ptr<FakeUser>> users;
  std::vector<std::shared_ptr<FakeUser>> hard;
  std::vector<std::shared_ptr<FakeUser>> easy;
  std::vector<std::shared_ptr<FakeUser>> medium;
};

class UserGenerator {
 public:
  static constexpr const char* BASE_NAME = "ANONYMOUS";
  static constexpr int MAX_USERS = 10000;
  static constexpr int ANONYMOUS_USERS = 2000;
  static constexpr int TIMEZONES = 24;
  static constexpr const char* SEPS = ". ";
  static constexpr int MAX_FILES = 4;  // the name lists "Tournaments/players1" .. "players4"
  static constexpr const char* USER_GENERATED_FILENAME = "users.json";
  // The hours (0 to 23) the debug tournament's rows show as playable, on weekdays and at
  // weekends: from 16 on.
  static constexpr std::array<bool, 24> TIME_DISTRIBUTION = {
      false, false, false, false, false, false, false, false, false, false, false, false,
      false, false, false, false, true,  true,  true,  true,  true,  true,  true,  true};
  static constexpr std::array<bool, 24> TIME_DISTRIBUTION_WEEKENDS = TIME_DISTRIBUTION;

  // --- random helpers ---
  // A triangular draw (one NextDouble u): below F = (c - a) / (b - a) a + sqrt(u(b-a)(c-a)),
  // else b - sqrt((1-u)(b-a)(b-c)); a = b takes the second formula.
  static double NextTriangular(engine::RandomSource& r, double a, double b, double c);
  static double NextTriangular(engine::RandomSource& r, const TriangleCurve& curve);
  // From the end down: k = Next(n), the items at n - 1 and k swapped; fewer than 2 draw nothing.
  template <class T>
  static void Shuffle(engine::RandomSource& r, std::vector<T>& list) {
    Shuffle(r, list, 0, list.size());
  }
  template <class T>
  static void Shuffle(engine::RandomSource& r, T* array, size_t count) {
    for (size_t n = count; n >= 2; --n) std::swap(array[n - 1], array[Draw(r, n)]);
  }
  // The same over [start, end).
  template <class T>
  static void Shuffle(engine::RandomSource& r, std::vector<T>& list, size_t start, size_t end) {
    if (end <= start) return;
    Shuffle(r, list.data() + start, end - start);
  }
  static int Clamp(int value, int min, int max);
  // The error function (Abramowitz and Stegun 7.1.26).
  static double Erf(double x);
  // sqrt(-2 ln u1) cos(2 pi u2) from two NextDouble draws; mu and sigma do not enter it.
  static double NextGaussian(engine::RandomSource& r, double mu, double sigma);

  // --- names ---
  // "ANONYMOUS" and a number from 1000 to 1999, from a fresh source: the player's default
  // nickname, never an anonymous user's name.
  static std::string GeneratePlayerName();
  // A display name from a line of words (empty words dropped): one word gets a number from 2000
  // to 4999 after it; several are shuffled, one kept whole and the others cut to their initials
  // with a full stop or a blank.
  static std::string generateName(std::string_view name, engine::RandomSource& r);

  // --- populations ---
  // One decorated user per line (at most MAX_USERS), then ANONYMOUS_USERS numbered users, all
  // shuffled and split: the first count x NextTriangular(hardShare) are hard, the next
  // (count - hard) x NextTriangular(midShare) medium, the rest easy (each truncated, and kept
  // within the population).
  static FakeUsersList GenerateFakeUsers(std::istream& reader, engine::RandomSource& r,
                                         const TriangleCurve& hardShare,
                                         const TriangleCurve& midShare);
  // The same from names taken as they are, without anonymous users.
  static FakeUsersList GenerateFakeUsersFromNames(const std::vector<std::string>& names,
                                                  engine::RandomSource& r,
                                                  const TriangleCurve& hardShare,
                                                  const TriangleCurve& midShare);

  // --- the users file ---
  // The engine form: one compact object {"users", "hard", "easy", "medium"}, each an array of
  // {"name", "timezone", "viplevel", "playerlevel"}.
  static std::string SerializeUsersListToJson(const FakeUsersList& users);
  // Reads the local file `file` in the engine form (unknown keys ignored, a missing key leaves
  // its default). Throws std::runtime_error naming the file when it is missing or not valid.
  static FakeUsersList LoadUsersListFromJson(const std::string& file);
  // The same from the text.
  static FakeUsersList ParseUsersListJson(std::string_view text);
  // The tree form: {"hard", "medium", "easy"}, each an array of {"name", "timezone", "vip"},
  // every value a string.
  static nlohmann::ordered_json SerializeUsers(const FakeUsersList& users);
  static nlohmann::ordered_json serializeUsersList(
      const std::vector<std::shared_ptr<FakeUser>>& list);
  // Reads "hard", "medium", "easy" in that order into their lists and into `users`. Throws
  // std::runtime_error on a value that is not a user's.
  static FakeUsersList LoadUsers(const nlohmann::ordered_json& tree);
  static void parseUsersList(const nlohmann::ordered_json& node,
                             std::vector<std::shared_ptr<FakeUser>>& classList,
                             FakeUsersList& users);

  // --- generating a tournament (tournament_generation.cpp) ---
  static constexpr float COPYCATS_PERCENTAGE = 0.75f;
  // A field drawn from the population (whose class lists it shuffles): P participants, S of
  // them simulated (H hard, M medium, the rest easy, each given a plan for the start's kind of
  // day), the other places copy-cats and padding users from random open classes; then the
  // simulated users, the copy-cats and a random part of the padding get one game's score. The
  // player is not in it. Easy users beyond those the population holds are not taken: the
  // simulated share then shrinks to the users there are.
  static std::shared_ptr<Simulation> GenerateTournament(
      int id, FakeUsersList& users, std::shared_ptr<engine::RandomSource> r, engine::DateTime start,
      engine::DateTime end, const TriangleCurve& participants, const TriangleCurve& simulatedShare,
      const TriangleCurve& hardShare, const TriangleCurve& midShare, float copyCatShare,
      const TournamentsBotsData& bots);
  // A field of copy-cats (three quarters) and padding users only, without initial scores.
  static std::shared_ptr<Simulation> GenerateCCTournament(FakeUsersList& users,
                                                          std::shared_ptr<engine::RandomSource> r,
                                                          engine::DateTime start,
                                                          engine::DateTime end,
                                                          const TriangleCurve& participants);
  // A plan with its distribution and minute offset drawn and no hour filled.
  static FakeUserBlackboard createEmptyBlackBoard(engine::RandomSource& r);
  // One game's score from the tournament's source, always at 250, 500 and 900 points.
  static void InitScore(Simulation& s, FakeUserEntry& entry);
  // The name of a random simulated user of each class (one draw each).
  static std::string SelectHardcoreOponentFromTournament(Simulation& s);
  static std::string SelectAverageOponentFromTournament(Simulation& s);
  static std::string SelectEasyOponentFromTournament(Simulation& s);

  // --- simulated play (simulated_play.cpp) ---
  static constexpr int WIN_POINTS_EASY = 250;
  static constexpr int WIN_POINTS_MID = 500;
  static constexpr int WIN_POINTS_HARD = 900;
  static constexpr int MAX_GAMES_PER_HOUR = 12;
  // A new plan for the entry's current day from the weekday (or weekend) hour slots, drawn
  // from `r`; the whole-day forms are computed the same way.
  static FakeUserEntry& RecalculateParams(engine::RandomSource& r, FakeUserEntry& entry,
                                          const Simulation& s, const TournamentsBotsData& bots);
  static FakeUserEntry& RecalculateParamsForWeekend(engine::RandomSource& r, FakeUserEntry& entry,
                                                    const Simulation& s,
                                                    const TournamentsBotsData& bots);
  static FakeUserEntry& RecalculateParamsForAWholeDay(engine::RandomSource& r, FakeUserEntry& entry,
                                                      const Simulation& s,
                                                      const TournamentsBotsData& bots);
  static FakeUserEntry& RecalculateParamsForWeekendForAWholeDay(engine::RandomSource& r,
                                                                FakeUserEntry& entry,
                                                                const Simulation& s,
                                                                const TournamentsBotsData& bots);
  static bool isWeekend(engine::DateTime date);
  // Plays the hour slots the time of day of `elapsed` has reached (an hour counts from its
  // minute offset on).
  static void SimulateUserTimeStep(FakeUserEntry& entry, engine::TimeSpan elapsed, Simulation& s,
                                   const TournamentsBotsData& bots);
  // Plays the rest of the entry's day at once.
  static void SimulateCompleteDay(FakeUserEntry& entry, Simulation& s,
                                  const TournamentsBotsData& bots);
  // Steps the simulated users [first, last) to the simulation's clock (a new day first
  // completes the old one, plays skipped days whole and plans the new one).
  static void SimulateTimeStep(Simulation& s, int first, int last, engine::DateTime from,
                               engine::DateTime to, const TournamentsBotsData& bots);
  // The same for the copy-cats [first, last), which keep the plan they were generated with.
  static void SimulateCCTimeStep(Simulation& s, int first, int last, engine::DateTime from,
                                 engine::DateTime to, const TournamentsBotsData& bots);
  // A routine that moves the clock from `from` to `to` (at most to the end, which a step
  // beyond it announces) and steps StepSize simulated users a frame, then the rest and the
  // copy-cats. It raises no day event.
  static engine::Routine<> SimulateTimeStep(std::shared_ptr<Simulation> s, engine::DateTime from,
                                            engine::DateTime to,
                                            std::shared_ptr<const TournamentsBotsData> bots);
  // The same at once for the simulated users (not the copy-cats), raising the day event.
  static void SimulateCompleteTimeStep(Simulation& s, engine::DateTime from, engine::DateTime to,
                                       const TournamentsBotsData& bots);
  // Takes the player's new record; a gain in points gives every copy-cat one game. Throws
  // std::logic_error("The player is not part of the simulation") without the player's entry.
  static void UpdatePlayerData(Simulation& s, const PlayerData& data);
  // One more game, won or lost, for every copy-cat (`scoreDiff` is not used).
  static void UpdateCopycats(Simulation& s, int scoreDiff = 0);
  // Adds n wins (losses) to the plan's free hour capacity: the hours after the last played,
  // then from the first; what finds no room is dropped.
  static void DistributeWinsAlongHours(FakeUserEntry& entry, const Simulation& s, int n);
  static void DistributeLosesAlongHours(FakeUserEntry& entry, const Simulation& s, int n);

  // --- the player and the tournament file (tournament_file.cpp) ---
  static constexpr const char* TOURNAMENT_FILENAME = "tournament.json";
  static constexpr const char* kNotInSimulation = "The player is not part of the simulation";
  // The player as the entry after the generated ones (appended, or the one there reused).
  static void AddPlayerDataToSimulation(Simulation& s, const PlayerData& data);
  // Renames the player and copies its counters; the entry's username keeps its former value.
  // Throws std::logic_error(kNotInSimulation) without the player's entry.
  static void UpdatePlayerName(Simulation& s, const PlayerData& data);
  // The engine form: one compact object in the file's key order, every entry with the
  // player's. Fills the time mirrors first.
  static std::string SerializeSimulationJson(Simulation& s);
  // Reads the engine form (unknown keys ignored, missing ones keep their defaults), takes the
  // seed, and links every generated entry to the first user of the population with its name
  // (none when no name matches). Throws std::runtime_error on text that is not such a file, and
  // on a start, end or clock (start + elapsed time) past the dates the game computes with.
  static std::shared_ptr<Simulation> LoadSimulationFromJson(
      std::string_view json, const FakeUsersList& users,
      std::shared_ptr<engine::RandomSource> seed);
  // The tree form: the generated entries only, every value a string.
  static nlohmann::ordered_json SerializeSimulation(const Simulation& s);
  static std::shared_ptr<Simulation> LoadSimulation(const nlohmann::ordered_json& tree,
                                                    const FakeUsersList& users,
                                                    std::shared_ptr<engine::RandomSource> seed);

 private:
  static size_t Draw(engine::RandomSource& r, size_t n);
};
