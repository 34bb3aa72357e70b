#pragma once
// The tournament progress bar of the mission HUD as the HUD reaches it: the bar component
// (TournamentProgress, meta/tournaments/) implements it and sits on the HUD object's bar.

class ITournamentProgressBar {
 public:
  virtual ~ITournamentProgressBar() = default;
  // `crowns` crown points, none completed (`points` is not used).
  virtual void BuildProgressBar(int points, int crowns) = 0;
  // The first points up to the share `progress` (0 to 1) of them completed.
  virtual void UpdateProgressBar(float progress) = 0;
};
