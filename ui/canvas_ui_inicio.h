#pragma once
// The start (briefing) screen of a mission: the mission's texts and the objectives with their
// marks from earlier plays, a fade in and out, and the start button. Its texts come set with the
// screen (optional).

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class Text;
}
class MissionConfigData;

class CanvasUIInicio : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> txt_title;
  engine::Ref<engine::Text> txt_description;
  engine::Ref<engine::Text> txt_combatlevel;
  engine::Ref<engine::Text> txt_energy;
  std::string title;        // chapter id, "-", mission id and the mission's title text
  std::string description;  // the mission's description text
  int combatLevel = 0;      // recommended, the pro level in hard mode
  int energy = 0;
  int objetivesDone = 0;  // objectives of the mode met in earlier plays
  bool isActivo = false;
  float TargetAlpha = 0;
  float alpha = 0;
  bool HasDestroy = false;

  // Fades in.
  void ShowCanvas(bool show);
  // Fades out and is destroyed.
  void EndCanvas(bool showcam);
  // Fills the texts from the configuration and recounts the objectives met before
  // (MissionTempData::PreviousObjetivesCompleted and PreviousObjetivesCompleted_Hard).
  void updateTextMission(const MissionConfigData& config);
  // Starts the mission unless the player's combat level is more than 19 below the recommended.
  void PressStart();
  void Update() override;

  static void describe(engine::TypeBuilder<CanvasUIInicio>& t);
};
