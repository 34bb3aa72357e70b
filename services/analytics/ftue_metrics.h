#pragma once
// First-time-user landmarks of a guided mission, sent through `Metricas`: each event is named
// after the mission ("mission{id}LoadingStart", ...) and carries its "step" number.

class FTUEMetrics {
 public:
  static void AddMissionLoadingStart(int mission, int step);
  static void AddMissionLoadingEnd(int mission, int step);
  static void AddMissionCinematicStart(int mission, int step);
  // Also carries "skip": the player skipped the intro.
  static void AddMissionCinematicEnd(int mission, int step, bool skip);
  // Wave landmarks, 1-based wave numbers; they carry the player's health, the cover's health and
  // the attempts. The end also carries "grenadehit" (-1 when not tracked).
  static void AddMissionWaveStart(int mission, int step, int wave);
  static void AddMissionWaveFK(int mission, int step, int wave);
  static void AddMissionWaveEnd(int mission, int step, int wave, int grenadehit);
  // The first win: health, cover health, attempts and stars.
  static void AddMissionWin(int mission, int step);
};
