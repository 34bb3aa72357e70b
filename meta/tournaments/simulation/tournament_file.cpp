// The player's place in a simulated tournament and the tournament file "tournament.json" in its
// two forms: the engine form (one compact object, numbers as numbers, the player's entry and
// record included, times as file times UTC with their text mirrors) and the tree form (the
// generated entries only, every value a string).

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "core/game_dates.h"
#include "meta/tournaments/simulation/simulation.h"
#include "meta/tournaments/simulation/user_generator.h"

using nlohmann::ordered_json;

// Puts the player in the slot right after the generated entries, at index Total. With Total 100
// and 100 entries, a 101st is appended and becomes entries[100]; a second call finds 101 entries
// and writes over that same slot, so the player never appears twice.
void UserGenerator::AddPlayerDataToSimulation(Simulation& s, const PlayerData& data) {
  auto user = std::make_shared<FakeUser>(data.Name);
  if (static_cast<int>(s.entries.size()) == s.Total) s.entries.emplace_back();
  FakeUserEntry& e = s.entries[static_cast<size_t>(s.Total)];
  // Setting the user also copies its name into the entry, so the name needs no call of its own.
  // The plan is not touched: a newly appended entry has none.
  e.User(std::move(user));
  e.Wins(data.Victories);
  e.Hard(data.Hard);
  e.Medium(data.Normal);
  e.Easy(data.Easy);
  e.Score(data.Score);
  s.player = data;
}

// Refreshes the player's record and entry in place. It needs an entry beyond the first Total ones,
// so AddPlayerDataToSimulation or a file that holds the player's entry must come first; otherwise
// it throws before anything is changed.
void UserGenerator::UpdatePlayerName(Simulation& s, const PlayerData& data) {
  if (static_cast<int>(s.entries.size()) <= s.Total) throw std::logic_error(kNotInSimulation);
  s.player = data;
  FakeUserEntry& e = s.entries.back();
  // The new name goes to the user object only. The entry keeps its own copy of the name, which
  // renaming the user does not reach.
  if (e.User()) {
    e.User()->Name(data.Name);
  } else {
    // An entry read from the engine form has no user here, because the loader links only the first
    // Total entries. User() would overwrite the entry's name, so the old one is saved and put
    // back, leaving Username() unchanged on both branches.
    const std::string kept = e.Username();
    e.User(std::make_shared<FakeUser>(data.Name));
    e.Username(kept);
  }
  e.Wins(data.Victories);
  e.Hard(data.Hard);
  e.Medium(data.Normal);
  e.Easy(data.Easy);
  e.Score(data.Score);
}

namespace {

// Every refusal of file content goes through here, so callers see a single exception type with a
// single prefix. The noreturn mark lets value-returning functions such as TreeText end with this
// call.
[[noreturn]] void Bad(const std::string& what) {
  throw std::runtime_error("the tournament file is not valid: " + what);
}

// --- engine form ----------------------------------------------------------------------------

ordered_json EnginePlan(const std::optional<FakeUserBlackboard>& plan) {
  // An ordered object writes its keys in the order they are assigned below, so moving these lines
  // changes the text of the file.
  ordered_json j = ordered_json::object();
  // A missing plan is written with three empty lists. ReadEnginePlan recognises it by those lists
  // alone; the zeros beside them carry no meaning.
  if (!plan) {
    j["lasthourplayed"] = 0;
    j["minutesoffset"] = 0;
    j["Wins"] = ordered_json::array();
    j["Loses"] = ordered_json::array();
    j["totalwins"] = 0;
    j["GamesDistribution"] = ordered_json::array();
    return j;
  }
  j["lasthourplayed"] = plan->lasthourplayed;
  j["minutesoffset"] = plan->minutesoffset;
  j["Wins"] = plan->Wins;
  j["Loses"] = plan->Loses;
  j["totalwins"] = plan->totalwins;
  j["GamesDistribution"] = plan->GamesDistribution;
  return j;
}

// The user is represented only by the name. Strength class and time zone are not written; they
// come back when the loader finds a user of that name and sets it on the entry.
ordered_json EngineEntry(const FakeUserEntry& e) {
  ordered_json j = ordered_json::object();
  j["score"] = e.Score();
  j["easy"] = e.Easy();
  j["medium"] = e.Medium();
  j["hard"] = e.Hard();
  j["wins"] = e.Wins();
  j["losesscore"] = e.LosesScore();
  j["winsscore"] = e.WinsScore();
  j["username"] = e.Username();
  j["blackboard"] = EnginePlan(e.Params());
  return j;
}

ordered_json EnginePlayer(const std::optional<PlayerData>& player) {
  PlayerData p = player.value_or(PlayerData{});
  // Without a record the tier points are written as zeros, whatever a default PlayerData holds in
  // its tier.
  if (!player) p.tier = Tier{0, 0, 0};
  ordered_json j = ordered_json::object();
  j["Score"] = p.Score;
  j["Victories"] = p.Victories;
  j["Name"] = p.Name;
  j["Hard"] = p.Hard;
  j["Normal"] = p.Normal;
  j["Easy"] = p.Easy;
  j["Tries"] = p.Tries;
  j["TournamentID"] = p.TournamentID;
  j["deviceID"] = p.deviceID;
  j["deviceName"] = p.deviceName;
  ordered_json tier = ordered_json::object();
  tier["winPointsOp1"] = p.tier.winPointsOp1;
  tier["winPointsOp2"] = p.tier.winPointsOp2;
  tier["winPointsOp3"] = p.tier.winPointsOp3;
  j["tier"] = std::move(tier);
  j["CL"] = p.CL;
  return j;
}

// A whole number within [lo, hi] (a whole float such as 3.0 counts).
int64_t WholeIn(const ordered_json& j, const char* key, int64_t lo, int64_t hi) {
  int64_t v = 0;
  // Integers are taken as they are, without a detour through double, which cannot hold every whole
  // number above 2^53.
  if (j.is_number_integer()) {
    v = j.get<int64_t>();
  } else if (j.is_number_float() && std::trunc(j.get<double>()) == j.get<double>() &&
             std::abs(j.get<double>()) < 9.2e18) {
    // The bound of 9.2e18 lies just under 2^63, about 9.223e18, so this cast cannot overflow. 3.0
    // becomes 3, while 3.5 fails the trunc test and is refused.
    v = static_cast<int64_t>(j.get<double>());
  } else {
    Bad(std::string("\"") + key + "\" is " + j.dump());
  }
  if (v < lo || v > hi) Bad(std::string("\"") + key + "\" is out of range: " + j.dump());
  return v;
}

// Reads a whole number into a field of any integer type, taking the allowed range from that type:
// 256 for a uint8_t is refused instead of wrapping to 0. A missing key leaves the field as it was,
// so the defaults of the struct apply, such as 1000 for StepSize; a null is present and is
// refused.
template <class T>
void ReadWhole(const ordered_json& obj, const char* key, T& out) {
  const auto it = obj.find(key);
  if (it == obj.end()) return;
  out = static_cast<T>(
      WholeIn(*it, key, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
}

// A missing key keeps the caller's text; a number or null under the key is refused, not converted.
void ReadText(const ordered_json& obj, const char* key, std::string& out) {
  const auto it = obj.find(key);
  if (it == obj.end()) return;
  if (!it->is_string()) Bad(std::string("\"") + key + "\" is not a text");
  out = it->get<std::string>();
}

// Accepts just a JSON boolean. The texts "true" and "false" belong to the tree form and are
// refused here.
void ReadBool(const ordered_json& obj, const char* key, bool& out) {
  const auto it = obj.find(key);
  if (it == obj.end()) return;
  if (!it->is_boolean()) Bad(std::string("\"") + key + "\" is not true or false");
  out = it->get<bool>();
}

// Returns a pointer into the given object, or null when the key is missing. It is valid only while
// that object lives and is not changed.
const ordered_json* ObjectAt(const ordered_json& obj, const char* key) {
  const auto it = obj.find(key);
  if (it == obj.end()) return nullptr;
  if (!it->is_object()) Bad(std::string("\"") + key + "\" is not an object");
  return &*it;
}

// An array of `size` items (or an empty one, the form of an entry without a plan); false for
// the empty one.
template <class T, size_t N>
bool ReadArray(const ordered_json& obj, const char* key, std::array<T, N>& out) {
  const auto it = obj.find(key);
  // A missing list counts as present and leaves the zeros of a fresh plan, so it does not by
  // itself turn the entry into one without a plan.
  if (it == obj.end()) return true;
  if (!it->is_array()) Bad(std::string("\"") + key + "\" is not a list");
  if (it->empty()) return false;
  // The length must match exactly, 24 for the hour slots and 3 for the shares, since a shorter or
  // longer list would leave the meaning of its positions open.
  if (it->size() != N) Bad(std::string("\"") + key + "\" does not hold " + std::to_string(N));
  for (size_t i = 0; i < N; ++i) {
    const ordered_json& item = (*it)[i];
    // Shares may be written as whole numbers, so 1 is accepted for 1.0. Win and loss counts must
    // be whole and fit their byte, 0 to 255.
    if constexpr (std::is_floating_point_v<T>) {
      if (!item.is_number()) Bad(std::string("\"") + key + "\" holds " + item.dump());
      out[i] = item.get<T>();
    } else {
      out[i] = static_cast<T>(
          WholeIn(item, key, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
    }
  }
  return true;
}

// Rebuilds the plan from the form EnginePlan writes. The last hour has explicit bounds because its
// int8_t type alone would let 24 to 127 through.
std::optional<FakeUserBlackboard> ReadEnginePlan(const ordered_json& j) {
  FakeUserBlackboard plan;
  // An hour slot of the day, or -1 before the first: the simulated play indexes the plan by it.
  if (const auto it = j.find("lasthourplayed"); it != j.end())
    plan.lasthourplayed = static_cast<int8_t>(WholeIn(*it, "lasthourplayed", -1, 23));
  ReadWhole(j, "minutesoffset", plan.minutesoffset);
  ReadWhole(j, "totalwins", plan.totalwins);
  // Each list is read into its own variable before the test. Chaining the calls with || would stop
  // at the first list found and leave the others unread.
  const bool wins = ReadArray(j, "Wins", plan.Wins);
  const bool loses = ReadArray(j, "Loses", plan.Loses);
  const bool shares = ReadArray(j, "GamesDistribution", plan.GamesDistribution);
  // All three lists must be empty for the entry to have no plan. If only "Loses" is empty, the
  // plan stays and its losses are zeros.
  if (!wins && !loses && !shares) return std::nullopt;
  return plan;
}

// Fills everything but the user. LoadSimulationFromJson links users afterwards, once the entry
// count has been checked against Total.
FakeUserEntry ReadEngineEntry(const ordered_json& j) {
  if (!j.is_object()) Bad("an entry is not an object");
  // ReadWhole needs a variable to write to, while the entry offers only getters and setters, so
  // the values pass through locals. They start at 0, which is what a missing key gives.
  int score = 0, easy = 0, medium = 0, hard = 0, wins = 0, loses = 0, winsScore = 0;
  ReadWhole(j, "score", score);
  ReadWhole(j, "easy", easy);
  ReadWhole(j, "medium", medium);
  ReadWhole(j, "hard", hard);
  ReadWhole(j, "wins", wins);
  ReadWhole(j, "losesscore", loses);
  ReadWhole(j, "winsscore", winsScore);
  FakeUserEntry e;
  e.Score(score);
  e.Easy(easy);
  e.Medium(medium);
  e.Hard(hard);
  e.Wins(wins);
  e.LosesScore(loses);
  e.WinsScore(winsScore);
  std::string name;
  ReadText(j, "username", name);
  e.Username(std::move(name));
  if (const ordered_json* plan = ObjectAt(j, "blackboard")) e.Params() = ReadEnginePlan(*plan);
  return e;
}

// Fields missing from the file, the tier's included, keep the defaults of PlayerData.
PlayerData ReadEnginePlayer(const ordered_json& j) {
  PlayerData p;
  ReadWhole(j, "Score", p.Score);
  ReadWhole(j, "Victories", p.Victories);
  ReadText(j, "Name", p.Name);
  ReadWhole(j, "Hard", p.Hard);
  ReadWhole(j, "Normal", p.Normal);
  ReadWhole(j, "Easy", p.Easy);
  ReadWhole(j, "Tries", p.Tries);
  ReadWhole(j, "TournamentID", p.TournamentID);
  ReadText(j, "deviceID", p.deviceID);
  ReadText(j, "deviceName", p.deviceName);
  if (const ordered_json* tier = ObjectAt(j, "tier")) {
    ReadWhole(*tier, "winPointsOp1", p.tier.winPointsOp1);
    ReadWhole(*tier, "winPointsOp2", p.tier.winPointsOp2);
    ReadWhole(*tier, "winPointsOp3", p.tier.winPointsOp3);
  }
  ReadWhole(j, "CL", p.CL);
  return p;
}

// The first user of the population bearing each name.
class FirstUserByName {
 public:
  // Indexes the population once per load, so linking an entry takes one hash lookup instead of a
  // scan of all users.
  explicit FirstUserByName(const FakeUsersList& users) {
    byName_.reserve(users.users.size());
    // try_emplace leaves an existing key alone, so with two users of the same name the earlier one
    // wins. Null users are skipped.
    for (const auto& u : users.users)
      if (u) byName_.try_emplace(u->Name(), u);
  }
  // Gives shared ownership of the user, or null for an unknown name. An entry given null gets
  // level 0 and time zone 0.
  std::shared_ptr<FakeUser> operator()(const std::string& name) const {
    const auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
  }

 private:
  std::unordered_map<std::string, std::shared_ptr<FakeUser>> byName_;
};

// Turns a stored file time into a date, reporting both a failed conversion and a date outside the
// usable range as an invalid file, with the key named.
engine::DateTime FromFileTime(int64_t fileTime, const char* key) {
  engine::DateTime date;
  try {
    date = engine::DateTime::FromFileTimeUtc(fileTime);
  } catch (const std::exception& e) {
    Bad(std::string("\"") + key + "\": " + e.what());
  }
  if (!GameDates::IsUsableStoredDate(date))
    Bad(std::string("\"") + key + "\": " + date.ToString("o") + " is past the year " +
        std::to_string(GameDates::kLastYear));
  return date;
}

// The simulation's clock (its start moved on by the time simulated) is a date the game can
// compute with, as its start and end are.
void CheckClock(const Simulation& s, const char* elapsedKey) {
  // Simulation::Clock() adds start and elapsed time without a check, so the sum is tested once at
  // load. Both must be set before this runs. The tests go in order: overflow first, then the tick
  // range, and only then is a DateTime built from the sum.
  int64_t clock = 0;
  if (__builtin_add_overflow(s.StartTime.ticks, s.ElapsedTime.ticks, &clock) || clock < 0 ||
      clock > engine::DateTime::MaxTicks || !GameDates::IsUsableStoredDate(engine::DateTime(clock)))
    Bad(std::string("\"") + elapsedKey +
        "\" carries the start past the dates the game computes with");
}

// Refuses unreadable text instead of falling back to zero, which would silently put the clock back
// at the start.
engine::TimeSpan ParseSpan(const std::string& text, const char* key) {
  const auto span = engine::TimeSpan::TryParse(text);
  if (!span) Bad(std::string("\"") + key + "\" is not a time span: \"" + text + "\"");
  return *span;
}

// --- tree form ------------------------------------------------------------------------------

std::string Text(double v) {
  // to_chars without a precision gives the shortest text that reads back to the same double, so
  // 0.1 becomes "0.1" and TreeDouble restores it exactly. That text has at most 24 characters, so
  // 32 are enough. Neither direction depends on the locale.
  char buffer[32];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  return ec == std::errc() ? std::string(buffer, end) : std::to_string(v);
}

// Takes the integer types; a double picks the overload above, since a non-template wins on an
// equal match. A uint8_t is promoted to int, so 7 gives "7" and not a character.
template <class T>
std::string Text(T v) {
  return std::to_string(v);
}

// A value of the tree: its text (the tree keeps every value as one; numbers and booleans
// written by hand are taken as their text); empty when the key is missing.
std::string TreeText(const ordered_json& obj, const char* key) {
  const auto it = obj.find(key);
  // Null is treated like a missing key, which the number readers turn into 0 and TreeBool into
  // false.
  if (it == obj.end() || it->is_null()) return {};
  if (it->is_string()) return it->get<std::string>();
  // The value's JSON text goes through the same parsers as a string. Thus 3 works as a whole
  // number, but 3.0 gives "3.0", which TreeWhole refuses although the engine form accepts it.
  if (it->is_number() || it->is_boolean()) return it->dump();
  Bad(std::string("\"") + key + "\" is not a value");
}

// Stricter than TreeText: a null or boolean inside a list is refused, because every position there
// stands for a number.
std::string TreeItemText(const ordered_json& item, const char* key) {
  if (item.is_string()) return item.get<std::string>();
  if (item.is_number()) return item.dump();
  Bad(std::string("\"") + key + "\" holds " + item.dump());
}

// A whole number from its text; an empty text reads 0.
int64_t TreeWhole(const std::string& text, const char* key, int64_t lo, int64_t hi) {
  // This 0 skips the range test, so a new caller should pass a range that contains 0, as the
  // present ones do.
  if (text.empty()) return 0;
  int64_t v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // The whole text must be consumed: "12a", " 12" and "+12" are all refused, as is a number too
  // large for 64 bits.
  if (ec != std::errc() || end != text.data() + text.size() || v < lo || v > hi)
    Bad(std::string("\"") + key + "\" is \"" + text + "\"");
  return v;
}

// The range test has already limited the value to 32 bits, so the cast loses nothing. A missing
// key gives 0; a field with another default needs its own check for the key.
int TreeInt(const ordered_json& obj, const char* key) {
  return static_cast<int>(TreeWhole(TreeText(obj, key), key, INT32_MIN, INT32_MAX));
}

// Follows the rules of TreeWhole without a range: empty gives 0, leftover characters or a value
// beyond double are refused.
double TreeDouble(const std::string& text, const char* key) {
  if (text.empty()) return 0;
  double v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size())
    Bad(std::string("\"") + key + "\" is \"" + text + "\"");
  return v;
}

bool TreeBool(const ordered_json& obj, const char* key) {
  std::string text = TreeText(obj, key);
  // Case is ignored, so "True" is accepted. tolower is undefined for negative values other than
  // EOF, hence the cast through unsigned char.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (text == "true") return true;
  if (text.empty() || text == "false") return false;
  // Numbers do not count as booleans: "1" and "0" end up here.
  Bad(std::string("\"") + key + "\" is \"" + text + "\"");
}

// Items 0 .. N-1 of an array of the tree; missing ones read 0.
template <class T, size_t N>
void TreeArray(const ordered_json& obj, const char* key, std::array<T, N>& out) {
  out.fill(T{});
  const auto it = obj.find(key);
  if (it == obj.end()) return;
  if (!it->is_array()) Bad(std::string("\"") + key + "\" is not a list");
  // Items past N are ignored, unlike in ReadArray, which insists on the exact length. Of 30 hour
  // slots the first 24 are read; of 20, the last four stay 0.
  for (size_t i = 0; i < N && i < it->size(); ++i) {
    const std::string text = TreeItemText((*it)[i], key);
    if constexpr (std::is_floating_point_v<T>)
      out[i] = TreeDouble(text, key);
    else
      out[i] = static_cast<T>(
          TreeWhole(text, key, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
  }
}

}  // namespace

std::string UserGenerator::SerializeSimulationJson(Simulation& s) {
  // The three mirrors are refreshed first because the lines below write them, not the times
  // themselves. This is why the simulation is taken as non-const.
  s.ElapsedTimeString = s.ElapsedTime.ToString();
  s.StartTimeFileTime = s.StartTime.ToUniversalTime().ToFileTimeUtc();
  s.EndTimeFileTime = s.EndTime.ToUniversalTime().ToFileTimeUtc();
  ordered_json root = ordered_json::object();
  root["id"] = s.id;
  ordered_json entries = ordered_json::array();
  // Writes all entries, including the player's at index Total when there is one. The random source
  // is not written; a loader is handed one.
  for (const FakeUserEntry& e : s.entries) entries.push_back(EngineEntry(e));
  root["entries"] = std::move(entries);
  root["player"] = EnginePlayer(s.player);
  root["HardcoreEntries"] = s.HardcoreEntries;
  root["AverageEntries"] = s.AverageEntries;
  root["CasualEntries"] = s.CasualEntries;
  root["Simulated"] = s.Simulated;
  root["Total"] = s.Total;
  root["LevelCombatEntered"] = s.LevelCombatEntered;
  root["CopyCatsEntries"] = s.CopyCatsEntries;
  root["PaddingEntries"] = s.PaddingEntries;
  root["StartTimeFileTime"] = s.StartTimeFileTime;
  root["EndTimeFileTime"] = s.EndTimeFileTime;
  root["ElapsedTimeString"] = s.ElapsedTimeString;
  root["SimulationDays"] = s.SimulationDays;
  root["Ended"] = s.Ended;
  root["StepSize"] = s.StepSize;
  // dump() without an indent gives a single line. It throws if a name is not valid UTF-8.
  return root.dump();
}

// Reads the text in two passes: first the plain fields, then, after the checks, the times and the
// links to users. Nothing is returned on failure, so a caller keeps whatever simulation it had.
std::shared_ptr<Simulation> UserGenerator::LoadSimulationFromJson(
    std::string_view json, const FakeUsersList& users, std::shared_ptr<engine::RandomSource> seed) {
  ordered_json root;
  try {
    root = ordered_json::parse(json);
  } catch (const nlohmann::json::exception& e) {
    Bad(e.what());
  }
  if (!root.is_object()) Bad("not an object");
  auto s = std::make_shared<Simulation>();
  ReadWhole(root, "id", s->id);
  if (const auto it = root.find("entries"); it != root.end()) {
    if (!it->is_array()) Bad("\"entries\" is not a list");
    // One spare place lets the player's entry be appended later without moving the others.
    s->entries.reserve(it->size() + 1);
    for (const ordered_json& item : *it) s->entries.push_back(ReadEngineEntry(item));
  }
  if (const ordered_json* player = ObjectAt(root, "player")) s->player = ReadEnginePlayer(*player);
  ReadWhole(root, "HardcoreEntries", s->HardcoreEntries);
  ReadWhole(root, "AverageEntries", s->AverageEntries);
  ReadWhole(root, "CasualEntries", s->CasualEntries);
  ReadWhole(root, "Simulated", s->Simulated);
  ReadWhole(root, "Total", s->Total);
  ReadWhole(root, "LevelCombatEntered", s->LevelCombatEntered);
  ReadWhole(root, "CopyCatsEntries", s->CopyCatsEntries);
  ReadWhole(root, "PaddingEntries", s->PaddingEntries);
  ReadWhole(root, "StartTimeFileTime", s->StartTimeFileTime);
  ReadWhole(root, "EndTimeFileTime", s->EndTimeFileTime);
  ReadText(root, "ElapsedTimeString", s->ElapsedTimeString);
  ReadWhole(root, "SimulationDays", s->SimulationDays);
  ReadBool(root, "Ended", s->Ended);
  ReadWhole(root, "StepSize", s->StepSize);
  // The linking loop below indexes up to Total - 1, so this must come before it. Total 100 with
  // 101 entries is fine, the last being the player's; with 99 it is refused.
  if (s->Total < 0 || s->Total > static_cast<int>(s->entries.size()))
    Bad("\"Total\" is " + std::to_string(s->Total) + " for " + std::to_string(s->entries.size()) +
        " entries");
  // The source comes from the caller, so the state of earlier draws is not restored from the file.
  s->seed = std::move(seed);
  s->ElapsedTime = ParseSpan(s->ElapsedTimeString, "ElapsedTimeString");
  s->StartTime = FromFileTime(s->StartTimeFileTime, "StartTimeFileTime");
  s->EndTime = FromFileTime(s->EndTimeFileTime, "EndTimeFileTime");
  CheckClock(*s, "ElapsedTimeString");
  const FirstUserByName find(users);
  // Stops at Total, leaving the player's entry without a user; UpdatePlayerName creates one when
  // needed.
  for (int i = 0; i < s->Total; ++i) {
    FakeUserEntry& e = s->entries[static_cast<size_t>(i)];
    // This must be a copy, since Username() returns a reference to the very string that User() may
    // overwrite.
    const std::string name = e.Username();
    e.User(find(name));
    e.Username(name);
  }
  return s;
}

// Leaves the simulation untouched, mirrors included. Simulated and Total are not written, as
// LoadSimulation derives them from the counts; StepSize is absent too, so a loaded simulation gets
// the default.
ordered_json UserGenerator::SerializeSimulation(const Simulation& s) {
  ordered_json root = ordered_json::object();
  root["id"] = Text(s.id);
  root["elapsedtime"] = s.ElapsedTime.ToString();
  root["starttime"] = Text(s.StartTime.ToUniversalTime().ToFileTimeUtc());
  root["endtime"] = Text(s.EndTime.ToUniversalTime().ToFileTimeUtc());
  root["ended"] = s.Ended ? "true" : "false";
  root["simulationdays"] = Text(s.SimulationDays);
  root["hardcore"] = Text(s.HardcoreEntries);
  root["average"] = Text(s.AverageEntries);
  root["casuals"] = Text(s.CasualEntries);
  root["copycats"] = Text(s.CopyCatsEntries);
  root["padding"] = Text(s.PaddingEntries);
  root["baselevel"] = Text(s.LevelCombatEntered);
  ordered_json entries = ordered_json::array();
  // Cuts the list at Total, which drops the player's entry. A negative Total is raised to 0 first,
  // because cast to size_t it would become a huge count.
  const size_t count = std::min(s.entries.size(), static_cast<size_t>(std::max(0, s.Total)));
  for (size_t i = 0; i < count; ++i) {
    const FakeUserEntry& e = s.entries[i];
    ordered_json j = ordered_json::object();
    // An entry whose name matched no user still writes that name, so saving again does not lose
    // it.
    j["user"] = e.User() ? e.User()->Name() : e.Username();
    j["score"] = Text(e.Score());
    j["wins_score"] = Text(e.WinsScore());
    j["loses_score"] = Text(e.LosesScore());
    j["wins"] = Text(e.Wins());
    j["easy"] = Text(e.Easy());
    j["medium"] = Text(e.Medium());
    j["hard"] = Text(e.Hard());
    // An entry without a plan is written as a fresh one, with "-1" as last hour and zeros
    // elsewhere. The tree has no mark for a missing plan, unlike the engine form.
    const FakeUserBlackboard plan = e.Params().value_or(FakeUserBlackboard{});
    ordered_json temp = ordered_json::object();
    temp["minutes"] = Text(plan.minutesoffset);
    temp["lasthour"] = Text(plan.lasthourplayed);
    temp["total"] = Text(plan.totalwins);
    ordered_json shares = ordered_json::array();
    for (double d : plan.GamesDistribution) shares.push_back(Text(d));
    temp["distributions"] = std::move(shares);
    ordered_json wins = ordered_json::array();
    for (uint8_t w : plan.Wins) wins.push_back(Text(w));
    // "buckets" holds the planned wins and "buckets_loses" the planned losses, both indexed by
    // hour slot. LoadSimulation relies on the same names and order.
    temp["buckets"] = std::move(wins);
    ordered_json loses = ordered_json::array();
    for (uint8_t l : plan.Loses) loses.push_back(Text(l));
    temp["buckets_loses"] = std::move(loses);
    j["tempdata"] = std::move(temp);
    entries.push_back(std::move(j));
  }
  root["entries"] = std::move(entries);
  return root;
}

// Restores the generated entries only. The player's record and entry are left unset, for
// AddPlayerDataToSimulation to supply.
std::shared_ptr<Simulation> UserGenerator::LoadSimulation(
    const ordered_json& tree, const FakeUsersList& users,
    std::shared_ptr<engine::RandomSource> seed) {
  if (!tree.is_object()) Bad("not an object");
  auto s = std::make_shared<Simulation>();
  s->seed = std::move(seed);
  // TreeInt gives 0 for a missing key, which would replace the default of -1 that stands for no
  // opponents drawn yet. The key is therefore tested first.
  if (tree.contains("baselevel")) s->LevelCombatEntered = TreeInt(tree, "baselevel");
  if (tree.contains("id")) s->id = TreeInt(tree, "id");
  s->ElapsedTime = ParseSpan(TreeText(tree, "elapsedtime"), "elapsedtime");
  s->StartTime =
      FromFileTime(TreeWhole(TreeText(tree, "starttime"), "starttime", 0, INT64_MAX), "starttime");
  s->EndTime =
      FromFileTime(TreeWhole(TreeText(tree, "endtime"), "endtime", 0, INT64_MAX), "endtime");
  CheckClock(*s, "elapsedtime");
  s->Ended = TreeBool(tree, "ended");
  s->SimulationDays = TreeInt(tree, "simulationdays");
  s->HardcoreEntries = TreeInt(tree, "hardcore");
  s->AverageEntries = TreeInt(tree, "average");
  s->CasualEntries = TreeInt(tree, "casuals");
  s->PaddingEntries = TreeInt(tree, "padding");
  s->CopyCatsEntries = TreeInt(tree, "copycats");
  // Summed in 64 bits because the counts come from the file: two of 2,000,000,000 would already
  // overflow an int. The first operand is widened, and the rest follow.
  const int64_t simulated = int64_t{s->HardcoreEntries} + s->AverageEntries + s->CasualEntries;
  const int64_t total = simulated + s->PaddingEntries + s->CopyCatsEntries;
  const FirstUserByName find(users);
  if (const auto it = tree.find("entries"); it != tree.end()) {
    if (!it->is_array()) Bad("\"entries\" is not a list");
    s->entries.reserve(it->size() + 1);
    for (const ordered_json& item : *it) {
      if (!item.is_object()) Bad("an entry is not an object");
      // The reference is good only for this round of the loop, as a later append may move the
      // entries in general.
      FakeUserEntry& e = s->entries.emplace_back();
      const std::string name = TreeText(item, "user");
      e.User(find(name));
      // Set after the user, so the name from the file stays even when no user matches it.
      e.Username(name);
      e.Score(TreeInt(item, "score"));
      e.Wins(TreeInt(item, "wins"));
      e.Easy(TreeInt(item, "easy"));
      e.Medium(TreeInt(item, "medium"));
      e.Hard(TreeInt(item, "hard"));
      e.LosesScore(TreeInt(item, "loses_score"));
      e.WinsScore(TreeInt(item, "wins_score"));
      // Without a "tempdata" object this fresh plan is stored as it is, so every entry loaded from
      // the tree has a plan.
      FakeUserBlackboard plan;
      if (const auto t = item.find("tempdata"); t != item.end() && t->is_object()) {
        // The bounds match the narrow fields, so the casts cannot wrap, and the last hour stays
        // within -1 to 23.
        plan.minutesoffset =
            static_cast<uint8_t>(TreeWhole(TreeText(*t, "minutes"), "minutes", 0, 255));
        plan.lasthourplayed =
            static_cast<int8_t>(TreeWhole(TreeText(*t, "lasthour"), "lasthour", -1, 23));
        plan.totalwins = TreeInt(*t, "total");
        TreeArray(*t, "distributions", plan.GamesDistribution);
        TreeArray(*t, "buckets", plan.Wins);
        TreeArray(*t, "buckets_loses", plan.Loses);
      }
      e.Params() = plan;
    }
  }
  // The counts name the entries: the player's entry comes right after them.
  if (simulated < 0 || total < simulated || total > static_cast<int64_t>(s->entries.size()))
    Bad("the counts give " + std::to_string(total) + " entries for " +
        std::to_string(s->entries.size()));
  // Both fit an int here, since total was checked against the entries read. Counts of 10 hard, 20
  // medium, 30 easy, 15 copy-cats and 5 padding give Simulated 60 and Total 80, and the player
  // then goes to index 80.
  s->Simulated = static_cast<int>(simulated);
  s->Total = static_cast<int>(total);
  return s;
}
