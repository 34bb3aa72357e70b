/*
 * Each dump builds its whole text in memory and passes it to WriteFile, which opens, writes and
 * closes the file in one go and reports failure. DumpResults picks chosen samples by index, while
 * the two statistics dumps share one builder and differ only in the sign given to positions.
 */
#include "devtools/dev/leaderboards_utils.h"

#include <fstream>

#include "engine/log/debug.h"
#include "meta/tournaments/simulation/tournament_leaderboard.h"

namespace {

// Entries without a participant get an empty name, so the row keeps its first column.
std::string NameOf(const ParticipantStats& p) {
  return p.participant ? TournamentLeaderboard::CsvField(p.participant->name) : std::string();
}

// Writes the text whole to the path; logs and answers false when it cannot.
bool WriteFile(const std::string& path, const std::string& text, const char* what) {
  // Binary mode keeps each line feed a single byte on every platform.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out) out << text;
  // Closing flushes what is still buffered, so a write that fails only then is still caught by the
  // check below.
  if (out) out.close();
  if (!out) {
    engine::Debug::LogError(std::string("[LeaderboardsUtils:") + what + "] cannot write " + path);
    return false;
  }
  return true;
}

size_t FirstSampleCount(const std::vector<ParticipantStats>& stats) {
  return stats.empty() ? 0 : stats.front().Samples.size();
}

// The columns line up with the header only when each participant has as many samples as the first.
// A sample of position 3 and score 120 gives ";3;120" with sign 1 and ";-3;120" with sign -1.
std::string Statistics(const std::vector<ParticipantStats>& stats, int positionSign) {
  std::string text = "name";
  for (size_t i = 0; i < FirstSampleCount(stats); ++i) text += ";position;score";
  text += '\n';
  for (const ParticipantStats& p : stats) {
    text += NameOf(p);
    for (const auto& [position, score] : p.Samples)
      text += ";" + std::to_string(position * positionSign) + ";" + std::to_string(score);
    text += '\n';
  }
  return text;
}

}  // namespace

bool LeaderboardsUtils::DumpResults(const std::string& path,
                                    const std::vector<ParticipantStats>& stats,
                                    const std::vector<int>& selectedSamples) {
  std::string text = "name";
  for (int s : selectedSamples) text += ";position sample " + std::to_string(s) + ";score";
  text += '\n';
  for (const ParticipantStats& p : stats) {
    text += NameOf(p);
    for (int s : selectedSamples) {
      // The sign is tested before the cast, since a negative index would turn into a huge unsigned
      // one.
      if (s >= 0 && static_cast<size_t>(s) < p.Samples.size()) {
        const auto& [position, score] = p.Samples[static_cast<size_t>(s)];
        text += ";" + std::to_string(position) + ";" + std::to_string(score);
      } else {
        text += ";;";
      }
    }
    text += '\n';
  }
  return WriteFile(path, text, "DumpResults");
}

bool LeaderboardsUtils::DumpStatistics(const std::string& path,
                                       const std::vector<ParticipantStats>& stats) {
  return WriteFile(path, Statistics(stats, 1), "DumpStatistics");
}

bool LeaderboardsUtils::DumpStatisticsReverseLeaderboards(
    const std::string& path, const std::vector<ParticipantStats>& stats) {
  return WriteFile(path, Statistics(stats, -1), "DumpStatisticsReverseLeaderboards");
}
