#pragma once
// A snapshot of a simulated tournament's leaderboard (TournamentLeaderboard) and the samples of
// one participant over a tournament (ParticipantStats), for balancing: the snapshot is dumped as
// semicolon-separated text and kept as the running mean of the final score at each rank over all
// the tournaments dumped on the device ("tournament_results.json").
//
// Text dumps write one line per row, each ending in a line feed. A name holding ";", a quote or
// a line break is written in quotes with its quotes doubled, so that every line reads back with
// a CSV reader; every other field is written as it is. A dump that cannot be written is logged.

#include <string>
#include <utility>
#include <vector>

#include "meta/tournaments/simulation/simulation.h"

class TournamentLeaderboard {
 public:
  int samples = 1;                                // tournaments averaged into the record
  std::vector<FakeUserLeaderboardEntry> entries;  // rows in rank order

  // Writes `t` to the local file as indented JSON: {"samples", "entries": [{"name", "score"}]}
  // (positions are not written). False (logged by the storage) when the write failed.
  static bool Save(const std::string& filename, const TournamentLeaderboard& t);
  // Overwrites the fields of `t` from the local file (missing keys keep their values). Throws
  // std::runtime_error naming the file when it is missing or not such a record.
  static void Load(const std::string& filename, TournamentLeaderboard& t);
  // Creates the file at the full path (replacing any): "name;score", then "<name>;<score>" a
  // row. False, with the error logged, when the file could not be written.
  static bool DumpCSV(const std::string& path, const TournamentLeaderboard& t);
  // The same as "score;position", then "<score>;<1-based index>" a row.
  static bool DumpCSVScore(const std::string& path, const TournamentLeaderboard& t);

  // Adds `other` to the running mean: one more sample, and each rank both hold (matched by
  // index, not by name) gets truncate(((x - 1) / x) * mine + (1 / x) * theirs) in floats.
  void AddScore(const TournamentLeaderboard& other);

  // A field of text as the dumps write it.
  static std::string CsvField(const std::string& text);
};

// One participant's samples: (position, score) at each sample.
struct ParticipantStats {
  const FakeUserLeaderboardEntry* participant = nullptr;
  std::vector<std::pair<int, int>> Samples;

  // Appends the participant's current Position and Score.
  void AddSample();
};
