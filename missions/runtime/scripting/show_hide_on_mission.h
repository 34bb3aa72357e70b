#pragma once
// Per-cover-point visibility of level objects. Each ShowHideOnMission names the player cover
// points at which its object hides; the manager, on each Front run of the player, hides those
// listing the new cover point and shows every other one, after the cover point's delay.

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

class SpawnPlayerValues;

class ShowHideOnMission : public engine::Behaviour {
 public:
  std::vector<std::string> HideOnMissions;                        // level; not read
  std::vector<engine::Ref<SpawnPlayerValues>> HideOnSpawnPlayer;  // level
  bool modeInverted = false;                                      // level; not read

  bool HidesAt(const SpawnPlayerValues* spawn) const;

  static void describe(engine::TypeBuilder<ShowHideOnMission>& t);
};

class ShowHideOnMissionManager : public engine::Behaviour {
 public:
  std::vector<engine::Ref<SpawnPlayerValues>> SpawnPlayerList;
  bool isActivo = true;  // not read
  std::vector<engine::Ref<ShowHideOnMission>> ObjectsList;

  // Takes every ShowHideOnMission active in the scene.
  void Start() override;
  // After `timedelay` seconds of game time: the objects that hide at SpawnActive deactivate, all
  // others activate. The player runs it as its own routine, so it holds the manager by reference
  // and does nothing once the manager is gone.
  static engine::Routine<> ActionHideObject(engine::Ref<ShowHideOnMissionManager> manager,
                                            engine::Ref<SpawnPlayerValues> SpawnActive,
                                            float timedelay);
  // Every cover point of the scene, sorted by object name (an editor aid).
  void UpdateList();

  static void describe(engine::TypeBuilder<ShowHideOnMissionManager>& t);
};
