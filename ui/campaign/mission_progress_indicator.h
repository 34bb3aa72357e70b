#pragma once
// missionprogressindicator: the briefing's row of circles, one per mission of the chapter shown,
// each coloured by that mission's progress in the current campaign (the hard campaign's own
// colours when it is played), the chapter's last mission in its boss circle, and a marker on
// the mission shown. The row is rebuilt from scratch at every UpdateData, 45 units a circle,
// centred on the circle template; it hides itself with no mission or no chapter to show.

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
struct MissionData;

class missionprogressindicator : public engine::Behaviour {
 public:
  static constexpr float kStep = 45;      // between two circles
  static constexpr float kBossShift = 5;  // the boss circle and its marker, further right

  engine::Ref<engine::Transform> circle_actual;
  engine::Ref<engine::GameObject> circle_template;
  engine::Ref<engine::GameObject> circle_boss;
  std::vector<std::string> listmissions_string;
  std::vector<engine::Ref<engine::GameObject>> circles_list;
  engine::Color color_noplayed, color_missionavailabe, color_playedNotCompleted,
      color_playerFullCompleted, color_mission_blocked;
  engine::Color color_noplayed_pro, color_missionavailabe_pro, color_playedNotCompleted_pro,
      color_playerFullCompleted_pro, color_mission_blocked_pro;

  // The row for a mission record of the campaign map (none: hidden).
  void UpdateData(const MissionData* m);
  // The row for the mission loaded in the mission reader; hidden for none, a secondary mission
  // or an event mission.
  void UpdateData();

  static void describe(engine::TypeBuilder<missionprogressindicator>& t);

 private:
  void Hide();
  // Builds the row of `ids` for the mission numbered `shown` (from 1) that asks for `level`.
  void Build(std::vector<std::string> ids, int shown, int level);
};
