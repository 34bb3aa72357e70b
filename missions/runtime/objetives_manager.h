#pragma once
// The rules that judge a mission objective against the mission's counters: the verdict and the
// status label during play and at the end (when the controller's isfinalmision is set), the
// prediction of the main objective before a shot lands, and the marks of objectives met in
// earlier plays.

#include <memory>
#include <string>
#include <vector>

class MissionObjetive;
class MissionStats;
class SceneController;

class ObjetivesManager {
 public:
  static std::unique_ptr<MissionObjetive> CreateDefaultObjetive();
  // Sets the objective's flags, ActualValue and LabelStatus by its type's rule.
  static void IsObjectiveAccomplished(MissionObjetive& objetive, const SceneController& scene);
  // Would the objective be met with the counters of `data`?
  static bool CheckObjectiveBeforeShoot(const MissionObjetive& objetive,
                                        const SceneController& scene, const MissionStats& data);
  // The saved marks: "<mission>_obj_<i>", or "<mission>_obj_pro_<i>" in hard mode.
  static std::string ObjectiveKey(const std::string& mission, size_t index, bool ishardmode);
  // Stores 1 for every accomplished objective (in memory; the caller writes the save file).
  static void SaveObjectives(const std::string& mission,
                             const std::vector<std::shared_ptr<MissionObjetive>>& objectives,
                             bool ishardmode);
  static void LoadObjectivesData(const std::string& mission,
                                 const std::vector<std::shared_ptr<MissionObjetive>>& objectives,
                                 bool ishardmode);
};
