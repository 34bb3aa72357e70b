#pragma once
// The simulated users a tournament can be played against: one user (FakeUser), the population
// split into three strength classes (FakeUsersList), and the static engine of the simulation
// (UserGenerator): the population from a list of names, the decorated display names, the
// player's default nickname, the users file "users.json" (compact JSON in the engine form, or a
// tree whose every value is a string), and the random helpers the whole simulation shares.
// Every draw comes from the source passed in, in the order stated, so a seed replays a
// population.

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/math/random.h"

struct TriangleCurve;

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

 private:
  static size_t Draw(engine::RandomSource& r, size_t n);
};
