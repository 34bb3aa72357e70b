/*
 * Keeps leaderboard rows on disk in two forms: a JSON record that can be read back, and
 * semicolon-separated dumps that are only written. A record is loaded, AddScore folds one more
 * tournament into it rank by rank, and the result is saved again. Rank is the index of a row
 * throughout, so callers must pass rows already in ranking order.
 */
#include "meta/tournaments/simulation/tournament_leaderboard.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "core/storage_utils.h"
#include "engine/log/debug.h"

using nlohmann::ordered_json;

bool TournamentLeaderboard::Save(const std::string& filename, const TournamentLeaderboard& t) {
  ordered_json root = ordered_json::object();
  root["samples"] = t.samples;
  ordered_json entries = ordered_json::array();
  for (const FakeUserLeaderboardEntry& e : t.entries) {
    ordered_json j = ordered_json::object();
    j["name"] = e.name;
    j["score"] = e.score;
    entries.push_back(std::move(j));
  }
  root["entries"] = std::move(entries);
  // The storage call reports success as zero.
  return StorageUtils::WriteAllTextLocal(filename, root.dump(4)) == 0;
}

void TournamentLeaderboard::Load(const std::string& filename, TournamentLeaderboard& t) {
  const std::string text = StorageUtils::ReadAllTextLocal(filename);
  // Builds the exception that every check below throws, so each failure names the file.
  const auto bad = [&filename](const std::string& what) {
    return std::runtime_error(filename + ": not a leaderboard: " + what);
  };
  ordered_json root;
  try {
    root = ordered_json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    throw bad(e.what());
  }
  if (!root.is_object()) throw bad("not an object");
  if (const auto it = root.find("samples"); it != root.end()) {
    // A number written with a fraction, even 3.0, is refused here and for scores.
    if (!it->is_number_integer()) throw bad("\"samples\" is " + it->dump());
    t.samples = it->get<int>();
  }
  if (const auto it = root.find("entries"); it != root.end()) {
    if (!it->is_array()) throw bad("\"entries\" is not a list");
    // Rows are gathered apart and moved in after the last one passes, so a bad row leaves the old
    // entries in place.
    std::vector<FakeUserLeaderboardEntry> rows;
    rows.reserve(it->size());
    for (const ordered_json& item : *it) {
      if (!item.is_object()) throw bad("a row is not an object");
      FakeUserLeaderboardEntry row;
      // A row without a name or a score is accepted and keeps the default for it.
      if (const auto n = item.find("name"); n != item.end()) {
        if (!n->is_string()) throw bad("a name is " + n->dump());
        row.name = n->get<std::string>();
      }
      if (const auto s = item.find("score"); s != item.end()) {
        if (!s->is_number_integer()) throw bad("a score is " + s->dump());
        row.score = s->get<int>();
      }
      rows.push_back(std::move(row));
    }
    t.entries = std::move(rows);
  }
}

std::string TournamentLeaderboard::CsvField(const std::string& text) {
  // Text without a separator, quote or line break goes out unchanged. For example, a;"b" becomes
  // "a;""b""".
  if (text.find_first_of(";\"\r\n") == std::string::npos) return text;
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

namespace {
// Writes the lines to the file at `path`; the error is logged with the dump's name.
bool WriteLines(const char* dump, const std::string& path, const std::string& text) {
  // Binary mode keeps the line feeds as they are on every platform.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out) {
    out << text;
    // Forces buffered text out now, so that a late write error shows in the check below and not
    // unseen in the destructor.
    out.flush();
  }
  if (out) return true;
  engine::Debug::LogError(std::string("[TournamentLeaderboard:") + dump + "] cannot write \"" +
                          path + "\": " + std::strerror(errno));
  return false;
}
}  // namespace

bool TournamentLeaderboard::DumpCSV(const std::string& path, const TournamentLeaderboard& t) {
  std::string text = "name;score\n";
  for (const FakeUserLeaderboardEntry& e : t.entries)
    text += CsvField(e.name) + ";" + std::to_string(e.score) + "\n";
  return WriteLines("DumpCSV", path, text);
}

bool TournamentLeaderboard::DumpCSVScore(const std::string& path, const TournamentLeaderboard& t) {
  std::string text = "score;position\n";
  // The position is the row's index plus one; the Position stored in the row is not read.
  for (size_t i = 0; i < t.entries.size(); ++i)
    text += std::to_string(t.entries[i].score) + ";" + std::to_string(i + 1) + "\n";
  return WriteLines("DumpCSVScore", path, text);
}

void TournamentLeaderboard::AddScore(const TournamentLeaderboard& other) {
  // The count goes up first because the weights use the new total. With three samples held, a rank
  // at 80 and a new score of 42, x is 4 and the result is 60 + 10.5, cut to 70. The other board
  // counts as one tournament whatever its own samples say, and ranks that only one side has stay
  // as they are.
  samples += 1;
  const float x = static_cast<float>(samples);
  const size_t n = std::min(entries.size(), other.entries.size());
  for (size_t i = 0; i < n; ++i)
    entries[i].score = static_cast<int>(((x - 1) / x) * static_cast<float>(entries[i].score) +
                                        (1 / x) * static_cast<float>(other.entries[i].score));
}

void ParticipantStats::AddSample() {
  // Copies the two numbers, so later rankings do not change samples already taken; without a
  // participant nothing is added.
  if (participant) Samples.emplace_back(participant->Position, participant->score);
}
