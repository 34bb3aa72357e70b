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
};
