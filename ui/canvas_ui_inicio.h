#pragma once
// The start (briefing) screen of a mission: the mission's texts and the objectives with their
// marks from earlier plays, a fade in and out, and the start button. Its widgets come set with
// the screen (each optional).
//
// Two settings: inside a mission scene the mission controller fills it from the loaded mission's
// configuration and its start starts the mission; beside the campaign map (found in the scene
// when the screen is first filled) the map fills it from the selected entry's catalogue record
// and its start asks the map to start the mission, which spends the energy. Hidden (faded out)
// it lets pointers through to what lies under it. Beside the map, showing it pushes it on the
// scene's upper bar, whose back deselects the map's mission.

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "ui/upper_bar/i_back_button_handler.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Text;
}  // namespace engine
class CanvasUIMissions;
class MissionConfigData;
class missionprogressindicator;
struct MissionData;

class CanvasUIInicio : public engine::Behaviour, public IBackButtonHandler {
 public:
  engine::Ref<engine::Text> txt_title;
  engine::Ref<engine::Text> txt_description;
  engine::Ref<engine::Text> txt_combatlevel;
  engine::Ref<engine::Text> txt_energy;
  engine::Ref<engine::CanvasGroup> mycanvas;
  // One objective row each: the row, its text, the normal-mode and the hard-mode marks.
  std::vector<engine::Ref<engine::GameObject>> ObjetivesControls;
  std::vector<engine::Ref<engine::Text>> ObjetivesText;
  std::vector<engine::Ref<engine::GameObject>> ObjetivesCheck;
  std::vector<engine::Ref<engine::GameObject>> ObjetivesHardCheck;
  engine::Ref<missionprogressindicator> _missionprogressindicator;
  std::string title;        // chapter id, "-", mission id and the mission's title text
  std::string description;  // the mission's description text
  int combatLevel = 0;      // recommended, the pro level in hard mode
  int energy = 0;
  int objetivesDone = 0;  // objectives of the mode met in earlier plays
  bool isActivo = false;
  float TargetAlpha = 0;
  float alpha = 0;
  bool HasDestroy = false;
  bool showingcanvas = false;  // a fade-in was asked for and no fade-out since
  // A start was accepted; later presses are ignored.
  bool has_pressed_startmission = false;

  // Shows the screen and fades it in (at once: the argument is not used).
  void ShowCanvas(float timetoshow);
  // Fades out and stays.
  void HideCanvas();
  void HideCanvas(bool showcam);
  // Fades out and is destroyed.
  void EndCanvas(bool showcam);
  // Fills the texts from the configuration and recounts the objectives met before
  // (MissionTempData::PreviousObjetivesCompleted and PreviousObjetivesCompleted_Hard).
  void updateTextMission(const MissionConfigData& config);
  // The same from a campaign map's record: its title, description, combat level, energy price,
  // its objective rows with the marks of earlier plays and the chapter's progress row.
  void updateTextMission(const MissionData& data);
  // Beside the map: asks the map to start the selected mission when the player has its energy
  // (else opens the energy refill). In a mission: starts it. Either way nothing while the
  // player's combat level is more than 19 below the recommended.
  void PressStart();
  // Back: the map's mission deselected (which hides this screen), in a mission scene the map
  // loaded, else hidden.
  void HideMission();

  int BacksCounter() const override { return counter; }
  void setBacksCounter(int value) override { counter = value; }
  bool CanHandleBack() override { return true; }
  void OnBack() override;

  void Update() override;

  static void describe(engine::TypeBuilder<CanvasUIInicio>& t);

 private:
  // The first fill's set-up: finds the campaign map of the scene.
  void StartingScript();
  // Counts and marks the objectives met before, one row per text.
  void FillObjetives(const std::string& mission, const std::vector<std::string>& texts);

  // Beside the map: pushes the screen on the bar's back stack, once per view.
  void OpenUpperMenu();

  bool isfirsttime = false;
  int counter = 0;
  engine::Ref<CanvasUIMissions> mycanvasmissions;
};
