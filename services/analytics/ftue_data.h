#pragma once
// One landmark of the first-time-user funnel: a step number and name and what was measured
// there. A field the landmark does not fill stays -1.

#include <string>

struct FTUEData {
  int step = -1;
  std::string name;
  int skip_video = -1;   // 1: the player fast-forwarded the mission intro, 0: not
  int stars = -1;        // objectives accomplished at the end of the mission
  int attempts = -1;     // attempt counter of the mission
  float health = -1.0f;  // the player's remaining life points
  float cover = -1.0f;   // strength left in the player's cover, in percent
  int grenade_hit = -1;  // enemy grenades and mines the player's shots exploded
};
