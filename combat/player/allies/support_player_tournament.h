#pragma once
// The schedule of cover changes of a support ally in a mission with support data: entry i says
// that after its i-th run the ally holds its new cover until the mission has passed the entry's
// wave and turn, and whether it may shoot there (always, or only when the scene was already
// detected when the entry came into force). It starts the ally at `InitialSpawn` and brings
// the first entry into force at once.

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

class LevelCache;
class PlayerIAApoyo;
class SpawnPlayerValues;
struct PlayerSupportData;
namespace engine {
class GameObject;
}

class SupportPlayerTournament : public engine::Behaviour {
 public:
  struct tourpathtr {
    int wave = 0;
    int turn = 0;
    bool shoot = true;
    bool shootOnAlarm = false;
  };

  std::vector<tourpathtr> tourpath_list;
  int coverIdx = -1;  // the entry in force; -1 none yet
  engine::Ref<PlayerIAApoyo> AISupport;
  engine::Ref<SpawnPlayerValues> InitialSpawn;

  // The schedule of `data` on `ally`: one entry per change record, the start cover named by the
  // record (level cache, else the scene object "SpawnsPlayer/" + name). The caller sets
  // AISupport.
  static SupportPlayerTournament* CreateFor(engine::GameObject* ally, const PlayerSupportData& data,
                                            const LevelCache* cache);

  void Start() override;
  void Update() override;

  void AddCoverChange(const tourpathtr& path) { tourpath_list.push_back(path); }
  // Brings the next entry into force and runs to the Front cover; nothing past the last entry.
  void ChangeCover();

  const tourpathtr* currentPath() const {
    return coverIdx >= 0 && coverIdx < static_cast<int>(tourpath_list.size())
               ? &tourpath_list[static_cast<size_t>(coverIdx)]
               : nullptr;
  }

  static void describe(engine::TypeBuilder<SupportPlayerTournament>& t);
};
