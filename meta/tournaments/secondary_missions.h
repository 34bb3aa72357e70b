#pragma once
// The secondary missions of a chapter: a catalogue (data asset) of extra missions played one
// after another, each with its own character and weapon, unlocked once a campaign mission has
// been beaten. The player's place in a catalogue is the saved index "sm_<chapter>_<id>"; a
// mission counts as cleared when its "<MissionFile>_obj_0" key is 1. The documents lie under
// "missions/Secondaries/Chapter<chapter>".
//
// SecondaryMissionsUI is the catalogue's ring on the campaign map: the next mission's number out
// of the total, spinning while a mission is ready, greyed while the series is locked or
// finished; a tap selects its mission for the map's side panel (ISecondaryMissionEntry). The map
// makes one per catalogue it lists and sets it up with its catalogue.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"
#include "missions/definitions/missions_data.h"
#include "ui/campaign/secondary_mission_entry.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Image;
class Text;
template <class T>
class TypeBuilder;
}  // namespace engine
class CanvasAnimation;
class CanvasUIMissions;
class MissionConfigData;

struct SecondaryMissionData {
  int MinNumStars = 0;
  std::string MissionToBeat;  // empty: unlocked
  std::string MissionFile;    // the document in the chapter's folder; the mission's id
  int Character = 0;          // the id of the character the mission is played with
  int Weapon = 0;             // the id of its weapon
  engine::Vector2 Offset;
  float Perc = 0;
  float AngleInDegs = 0;

  static void describe(engine::TypeBuilder<SecondaryMissionData>& t);
};

struct SecondaryMissions {
  static constexpr const char* SECONDARY_MISSIONS_KEY = "sm_{0}_{1}";

  int chapter = 0;
  int id = 0;
  std::string MissionToBeat;  // empty: always unlocked
  std::vector<SecondaryMissionData> missions;
  int GlobalMissionsType =
      0;  // the character type: American 0, Ruso 1, ChineseGirl 2, HackerGirl 3
  engine::Vector2 GlobalOffset;
  float GlobalPerc = 1;
  float GlobalAngleInDegs = 0;

  // "missions/Secondaries/Chapter<chapter>/<MissionFile>"; empty outside the series.
  std::string BuildMissionPath(int missionIdx) const;
  bool IsCatalogueUnlocked() const;
  int CurrentMission() const;
  void SetMission(int index) const;
  std::string Key() const;

  static void describe(engine::TypeBuilder<SecondaryMissions>& t);
};

class SecondaryMissionUtils {
 public:
  static bool IsSecondaryMissionUnlocked(const SecondaryMissionData& mission);
  // The catalogue's own mission beaten (an empty one answers false here).
  static bool IsSecondaryMissionsUnlocked(const SecondaryMissions& missions);
  // With MinNumStars above 0: fewer stars than that; otherwise its mission to beat beaten.
  static bool IsAlternativeMissionUnlocked(const SecondaryMissionData& mission, int currentStars);
};

class AlternativeMissionsManager : public engine::Behaviour {
 public:
  std::shared_ptr<SecondaryMissions> MissionsCatalogue;
  void UnlockAlternativeMissions() {}
  static void describe(engine::TypeBuilder<AlternativeMissionsManager>& t);
};

class SecondaryMissionsUI : public engine::Behaviour,
                            public ISecondaryMissionEntry,
                            public ISecondaryMissionsRing {
 public:
  // --- the widget ---
  engine::Ref<CanvasUIMissions> mycanvasmissions;
  engine::Ref<engine::GameObject> noplayed_obj, replayed_obj, newspecial_obj, active_obj,
      glow_destacado, icon_cardnearupgrade;
  engine::Ref<engine::Image> circle, icon;
  std::vector<engine::Ref<engine::Image>> icons;  // American, ChineseGirl, Ruso, HackerGirl
  int idicon = 0;
  engine::Ref<CanvasAnimation> AnimationOnSelect, AnimationOnDeSelect;
  engine::Ref<engine::Text> CompletionText;

  // --- state ---
  std::shared_ptr<SecondaryMissions> missionsCatalogue;
  const SecondaryMissionData* currentMission = nullptr;
  std::shared_ptr<MissionConfigData> missionconfigData;
  MissionData missionData;  // the record the map's panel shows
  std::string missionstring;
  bool isActivePlay = false;
  bool isselected = false;

  void SetSecondaryMissions(std::shared_ptr<SecondaryMissions> sms);
  // ISecondaryMissionsRing: the catalogue at `cataloguePath` for the map `map`.
  int SetSecondaryMissions(const std::string& cataloguePath, CanvasUIMissions* map) override;
  void OnTap();
  void ForceSelectThis();
  void MoveScrollToThis() {}
  void ShowGlowDestacado();

  // ISecondaryMissionEntry
  const MissionData& secondaryMissionData() const override { return missionData; }
  std::shared_ptr<MissionConfigData> secondaryMissionConfig() const override {
    return missionconfigData;
  }
  const std::string& secondaryMissionString() const override { return missionstring; }
  void SelectThis(bool selectTo) override;

  void Update() override;
  static void describe(engine::TypeBuilder<SecondaryMissionsUI>& t);

 private:
  void Lock(int index);
  void Completed();
  bool NearUpgrade() const;
  engine::CanvasGroup* Group();
};
