#pragma once
// Semicolon-separated dumps of the participants' samples of a simulated tournament, for the
// balancing sheets. Each creates the file at the full path (replacing any), one line a row ending
// in a line feed; the first participant's samples make the header. Names are written as the
// leaderboard dumps write them (TournamentLeaderboard::CsvField). A file that cannot be written is
// logged and answers false; nothing is thrown.

#include <string>
#include <vector>

struct ParticipantStats;

class LeaderboardsUtils {
 public:
  // "name;position sample {s};score" for each selected sample s, then "<name>;<position>;<score>"
  // of each participant's sample s (empty fields when it has no such sample).
  static bool DumpResults(const std::string& path, const std::vector<ParticipantStats>& stats,
                          const std::vector<int>& selectedSamples);
  // "name;position;score" once a sample, then each participant's samples.
  static bool DumpStatistics(const std::string& path, const std::vector<ParticipantStats>& stats);
  // As DumpStatistics, each position negated.
  static bool DumpStatisticsReverseLeaderboards(const std::string& path,
                                                const std::vector<ParticipantStats>& stats);
};
