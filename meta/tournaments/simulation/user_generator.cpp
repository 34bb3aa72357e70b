/*
 * Builds the population of simulated users and turns it to and from JSON. Generation makes or
 * takes names, draws a time zone for each user, then shuffles the list and cuts it into hard,
 * medium and easy classes. These draws come from the caller's source, so their order decides what
 * a seed yields. The engine form writes the full list and the three classes with numeric levels,
 * while the other form writes just the classes, with numbers as decimal text. Both readers check
 * fields through the same helpers and report bad data as std::runtime_error.
 */
#include "meta/tournaments/simulation/user_generator.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <istream>
#include <numbers>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "core/storage_utils.h"
#include "meta/tournaments/data_tournament.h"

using nlohmann::ordered_json;

// Picks an index from 0 to n - 1. The count passes through int, so it must fit one.
size_t UserGenerator::Draw(engine::RandomSource& r, size_t n) {
  return static_cast<size_t>(r.Next(static_cast<int>(n)));
}

// Inverts the cumulative triangular distribution with low end a, high end b and mode c; f is the
// probability below the mode. With a = 0, b = 10 and c = 5, f is 0.5, and u = 0.125 gives
// sqrt(0.125 * 10 * 5) = 2.5. When all three are equal, the last line returns b.
double UserGenerator::NextTriangular(engine::RandomSource& r, double a, double b, double c) {
  const double u = r.NextDouble();
  const double f = (c - a) / (b - a);  // NaN when a = b: the comparison fails
  if (u < f) return a + std::sqrt(u * (b - a) * (c - a));
  return b - std::sqrt((1 - u) * (b - a) * (b - c));
}

double UserGenerator::NextTriangular(engine::RandomSource& r, const TriangleCurve& curve) {
  return NextTriangular(r, curve.Min, curve.Max, curve.Mode);
}

// The upper bound is applied first, so min wins if the bounds cross: Clamp(5, 8, 3) gives 8.
int UserGenerator::Clamp(int value, int min, int max) {
  return std::max(min, std::min(value, max));
}

// The error function is odd, so the approximation runs on the absolute value and the sign is put
// back at the end.
double UserGenerator::Erf(double x) {
  const double t = 1 / (1 + 0.3275911 * std::abs(x));
  const double y =
      1 - t *
              (0.254829592 +
               t * (-0.284496736 + t * (1.421413741 + t * (-1.453152027 + t * 1.061405429)))) *
              std::exp(-x * x);
  return x < 0 ? -y : y;
}

double UserGenerator::NextGaussian(engine::RandomSource& r, double /*mu*/, double /*sigma*/) {
  const double u1 = r.NextDouble();
  const double u2 = r.NextDouble();
  return std::sqrt(-2 * std::log(u1)) * std::cos(2 * std::numbers::pi * u2);
}

// The number stays below 2000, where the numbers of the anonymous users begin, so a nickname made
// here never equals one of theirs although both start with BASE_NAME.
std::string UserGenerator::GeneratePlayerName() {
  // A fresh seed from the engine's source, which a run seeds: the nickname replays with it.
  engine::RandomSource r(engine::Random::source().NextUInt());
  return BASE_NAME + std::to_string(r.Next(1000, 2000));
}

namespace {
// The first letter of a word: its first UTF-8 character.
std::string_view FirstLetter(std::string_view word) {
  // UTF-8 continuation bytes have the form 10xxxxxx and are taken along with the lead byte. Half a
  // character would be invalid UTF-8, on which the JSON dump throws.
  size_t n = 1;
  while (n < word.size() && (static_cast<unsigned char>(word[n]) & 0xC0) == 0x80) ++n;
  return word.substr(0, n);
}

std::vector<std::string> Words(std::string_view line) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!line.empty() && blank(line.front())) line.remove_prefix(1);
  while (!line.empty() && blank(line.back())) line.remove_suffix(1);
  std::vector<std::string> words;
  size_t from = 0;
  while (from <= line.size()) {
    // Without a further blank, find returns npos and the minimum turns it into the line's end;
    // from then passes the size and the loop stops, also for an empty line.
    const size_t to = std::min(line.find(' ', from), line.size());
    // Two blanks in a row leave an empty word, which has no initial: it is dropped.
    if (to > from) words.emplace_back(line.substr(from, to - from));
    from = to + 1;
  }
  return words;
}
}  // namespace

// Keeps one randomly chosen word whole and shortens the others to initials. With the shuffled
// words Ann, Lee, Kim, k = 1 and a dot as separator, the result is "A.Lee K."; with k = 2 it is
// "A.L.Kim". A single word gets a number appended instead, and a blank line yields the number
// alone.
std::string UserGenerator::generateName(std::string_view name, engine::RandomSource& r) {
  std::vector<std::string> words = Words(name);
  if (words.size() <= 1)
    return (words.empty() ? std::string() : words[0]) + std::to_string(r.Next(2000, 5000));
  Shuffle(r, words.data(), words.size());
  const char sep = SEPS[r.Next(2)];
  const size_t k = static_cast<size_t>(r.Next(0, static_cast<int>(words.size())));
  std::string out;
  for (size_t i = 0; i < k; ++i) out.append(FirstLetter(words[i])).push_back(sep);
  out += words[k];
  if (k + 1 < words.size()) {
    out.push_back(' ');
    for (size_t i = k + 1; i + 1 < words.size(); ++i)
      out.append(FirstLetter(words[i])).push_back(sep);
    out.append(FirstLetter(words.back()));
    if (sep == '.') out.push_back('.');
  }
  return out;
}

namespace {
// The name is complete before the time zone is drawn; swapping the two would change the population
// a seed gives.
std::shared_ptr<FakeUser> NewUser(std::string name, engine::RandomSource& r) {
  auto user = std::make_shared<FakeUser>(std::move(name));
  user->TimeZone(static_cast<uint8_t>(r.Next(UserGenerator::TIMEZONES)));
  return user;
}

// Shuffles the population and splits it into the three classes.
void Split(FakeUsersList& list, engine::RandomSource& r, const TriangleCurve& hardShare,
           const TriangleCurve& midShare) {
  // The classes are cut from the front of the list, so without the shuffle they would follow the
  // input order, with the anonymous users last.
  UserGenerator::Shuffle(r, list.users);
  const auto count = static_cast<double>(list.users.size());
  const auto within = [&list](double n) {
    return static_cast<size_t>(std::clamp(n, 0.0, static_cast<double>(list.users.size())));
  };
  // The medium share applies to what the hard class leaves: 100 users with drawn shares 0.1 and
  // 0.5 give 10 hard, 45 medium and 45 easy. The clamps keep the counts within the list if a share
  // falls outside 0 to 1.
  const size_t hard = within(std::trunc(count * UserGenerator::NextTriangular(r, hardShare)));
  const size_t medium = std::min(list.users.size() - hard,
                                 within(std::trunc((count - static_cast<double>(hard)) *
                                                   UserGenerator::NextTriangular(r, midShare))));
  for (size_t i = 0; i < list.users.size(); ++i) {
    // The class lists receive the same shared objects as the full list, so a change to a user
    // shows in both.
    const auto& user = list.users[i];
    const uint8_t level = i < hard ? 2 : i < hard + medium ? 1 : 0;
    user->VIPLevel(level);
    user->PlayerLevel(level);
    (level == 2 ? list.hard : level == 1 ? list.medium : list.easy).push_back(user);
  }
}
}  // namespace

FakeUsersList UserGenerator::GenerateFakeUsers(std::istream& reader, engine::RandomSource& r,
                                               const TriangleCurve& hardShare,
                                               const TriangleCurve& midShare) {
  FakeUsersList list;
  std::string line;
  // The cap covers the names read from the stream only; the anonymous users come on top of it.
  // Testing the cap first avoids reading a line that would be dropped.
  while (static_cast<int>(list.users.size()) < MAX_USERS && std::getline(reader, line))
    list.users.push_back(NewUser(generateName(line, r), r));
  // One random start with consecutive numbers keeps the anonymous names distinct from each other,
  // which separate draws would not ensure.
  const int start = r.Next(2000, 5000);
  for (int i = 0; i < ANONYMOUS_USERS; ++i)
    list.users.push_back(NewUser(BASE_NAME + std::to_string(start + i), r));
  Split(list, r, hardShare, midShare);
  return list;
}

// Takes the names exactly as given, neither shortened nor numbered, and adds no anonymous users.
FakeUsersList UserGenerator::GenerateFakeUsersFromNames(const std::vector<std::string>& names,
                                                        engine::RandomSource& r,
                                                        const TriangleCurve& hardShare,
                                                        const TriangleCurve& midShare) {
  FakeUsersList list;
  for (const std::string& name : names) list.users.push_back(NewUser(name, r));
  Split(list, r, hardShare, midShare);
  return list;
}

// --- the users file ---------------------------------------------------------------------------

namespace {
ordered_json EngineUser(const FakeUser& u) {
  ordered_json j = ordered_json::object();
  j["name"] = u.Name();
  j["timezone"] = u.TimeZone();
  j["viplevel"] = u.VIPLevel();
  j["playerlevel"] = u.PlayerLevel();
  return j;
}

ordered_json EngineArray(const std::vector<std::shared_ptr<FakeUser>>& list) {
  ordered_json a = ordered_json::array();
  for (const auto& u : list) a.push_back(EngineUser(*u));
  return a;
}

[[noreturn]] void Bad(const std::string& what) {
  throw std::runtime_error("the users file is not valid: " + what);
}

// A byte from a number or a decimal text, at most `max`.
uint8_t ByteOf(const ordered_json& j, const char* key, long long max = 255) {
  // The value -1 stands for unusable: booleans, fractions, null and other types leave it in place
  // and are rejected below. An unsigned number too large for long long turns negative and fails as
  // well.
  long long v = -1;
  if (j.is_number_integer()) {
    v = j.get<long long>();
  } else if (j.is_string()) {
    const std::string& s = j.get_ref<const std::string&>();
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars stops at the first non-digit and still succeeds, so "12x" would pass as 12
    // without the check that the whole text was used.
    if (ec != std::errc() || end != s.data() + s.size()) v = -1;
  }
  if (v < 0 || v > max) Bad(std::string("\"") + key + "\" is " + j.dump());
  return static_cast<uint8_t>(v);
}

// An hour offset of the day: the simulated play shifts a user's hour slots by it.
uint8_t TimeZoneOf(const ordered_json& j) {
  // The limit matches the range NewUser draws from.
  return ByteOf(j, "timezone", UserGenerator::TIMEZONES - 1);
}

std::string TextOf(const ordered_json& j, const char* key) {
  if (!j.is_string()) Bad(std::string("\"") + key + "\" is " + j.dump());
  return j.get<std::string>();
}

// A missing list reads as empty and a missing field keeps the default of FakeUser, but a value
// that is present with the wrong type or range throws.
std::vector<std::shared_ptr<FakeUser>> EngineUsers(const ordered_json& root, const char* key) {
  std::vector<std::shared_ptr<FakeUser>> out;
  const auto it = root.find(key);
  if (it == root.end()) return out;
  if (!it->is_array()) Bad(std::string("\"") + key + "\" is not a list");
  for (const ordered_json& item : *it) {
    if (!item.is_object()) Bad(std::string("an entry of \"") + key + "\" is not a user");
    auto user = std::make_shared<FakeUser>();
    if (auto f = item.find("name"); f != item.end()) user->Name(TextOf(*f, "name"));
    if (auto f = item.find("timezone"); f != item.end()) user->TimeZone(TimeZoneOf(*f));
    if (auto f = item.find("viplevel"); f != item.end()) user->VIPLevel(ByteOf(*f, "viplevel"));
    if (auto f = item.find("playerlevel"); f != item.end())
      user->PlayerLevel(ByteOf(*f, "playerlevel"));
    out.push_back(std::move(user));
  }
  return out;
}
}  // namespace

// Each classified user is written twice, in the full list and in its class. The ordered JSON type
// keeps the keys in the order they are set here.
std::string UserGenerator::SerializeUsersListToJson(const FakeUsersList& users) {
  ordered_json root = ordered_json::object();
  root["users"] = EngineArray(users.users);
  root["hard"] = EngineArray(users.hard);
  root["easy"] = EngineArray(users.easy);
  root["medium"] = EngineArray(users.medium);
  return root.dump();
}

// Each list is read on its own, so a user in the full list and the matching one in a class are
// separate objects here, unlike after generation.
FakeUsersList UserGenerator::ParseUsersListJson(std::string_view text) {
  ordered_json root;
  try {
    root = ordered_json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    // The library's exceptions do not derive from std::runtime_error; converting them lets
    // LoadUsersListFromJson catch them and add the file name.
    Bad(e.what());
  }
  if (!root.is_object()) Bad("not an object");
  FakeUsersList list;
  list.users = EngineUsers(root, "users");
  list.hard = EngineUsers(root, "hard");
  list.easy = EngineUsers(root, "easy");
  list.medium = EngineUsers(root, "medium");
  return list;
}

FakeUsersList UserGenerator::LoadUsersListFromJson(const std::string& file) {
  // The read sits outside the try block, so an exception from it passes on without the prefix
  // added below.
  const std::string text = StorageUtils::ReadAllTextLocal(file);
  try {
    return ParseUsersListJson(text);
  } catch (const std::runtime_error& e) {
    throw std::runtime_error(file + ": " + e.what());
  }
}

// The player level is not written; parseUsersList restores it from the vip value, which works
// because Split gives both the same level.
ordered_json UserGenerator::serializeUsersList(const std::vector<std::shared_ptr<FakeUser>>& list) {
  ordered_json a = ordered_json::array();
  for (const auto& u : list) {
    ordered_json j = ordered_json::object();
    j["name"] = u->Name();
    j["timezone"] = std::to_string(u->TimeZone());
    j["vip"] = std::to_string(u->VIPLevel());
    a.push_back(std::move(j));
  }
  return a;
}

ordered_json UserGenerator::SerializeUsers(const FakeUsersList& users) {
  ordered_json root = ordered_json::object();
  root["hard"] = serializeUsersList(users.hard);
  root["medium"] = serializeUsersList(users.medium);
  root["easy"] = serializeUsersList(users.easy);
  return root;
}

// Appends to the class and to the full list together, so users.users grows in the order the
// classes are parsed.
void UserGenerator::parseUsersList(const ordered_json& node,
                                   std::vector<std::shared_ptr<FakeUser>>& classList,
                                   FakeUsersList& users) {
  if (!node.is_array()) Bad("a class is not a list");
  for (const ordered_json& item : node) {
    // All three keys are required. The test must precede the lookups below, since operator[] on a
    // const JSON object has undefined behaviour for an absent key.
    if (!item.is_object() || !item.contains("name") || !item.contains("timezone") ||
        !item.contains("vip"))
      Bad("an entry is not a user: " + item.dump());
    auto user = std::make_shared<FakeUser>(TextOf(item["name"], "name"));
    user->TimeZone(TimeZoneOf(item["timezone"]));
    const uint8_t vip = ByteOf(item["vip"], "vip");
    user->VIPLevel(vip);
    user->PlayerLevel(vip);
    // This copy has to come before the move on the next line, which leaves the pointer empty.
    classList.push_back(user);
    users.users.push_back(std::move(user));
  }
}

FakeUsersList UserGenerator::LoadUsers(const ordered_json& tree) {
  if (!tree.is_object()) Bad("not an object");
  FakeUsersList list;
  // The key's first letter selects the target list, and the order of the keys sets the order of
  // the full list. An absent class stays empty.
  for (const char* key : {"hard", "medium", "easy"}) {
    auto& classList = key[0] == 'h' ? list.hard : key[0] == 'm' ? list.medium : list.easy;
    if (const auto it = tree.find(key); it != tree.end()) parseUsersList(*it, classList, list);
  }
  return list;
}
