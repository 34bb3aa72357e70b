#pragma once
// Builders that turn mission records into scene objects. Names of path points and covers are
// resolved through the level cache when there is one, else as the scene objects
// "CoberturasEnemies/" + name; names that find nothing are skipped and logged.
//
// The builders of soldiers, civilians, special enemies, vehicles and spawners live with their
// controllers; they use these look-ups.

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "missions/definitions/enemy_data.h"

class LevelCache;

class DataUtils {
 public:
  static constexpr const char* kCoverType = "CoberturaEnemy";

  static std::vector<engine::Transform*> CreateEnemyPathFromNames(
      const std::vector<std::string>& names, const LevelCache* cache);

  // The enemy covers named, as components of the registered type `coverType`.
  static std::vector<engine::Component*> FindCoverComponents(
      const std::vector<std::string>& names, const LevelCache* cache,
      const std::string& coverType = kCoverType);
  // Typed: FindCovers<CoberturaEnemy>(names, cache).
  template <class Cover>
  static std::vector<Cover*> FindCovers(const std::vector<std::string>& names,
                                        const LevelCache* cache) {
    std::vector<Cover*> out;
    for (engine::Component* c : FindCoverComponents(names, cache))
      if (auto* cover = dynamic_cast<Cover*>(c)) out.push_back(cover);
    return out;
  }

  // A new empty scene object "Spawnable_{wave}_{turn}" carrying an Element (the spawnable
  // component, with OleadaAsignada and TurnoEnOleada) set from the record.
  template <class Element>
  static Element* CreateSpawnableFromData(const SpawnableData& data) {
    engine::GameObject* go = engine::GameObject::Create(SpawnableName(data));
    Element* e = go->AddComponent<Element>();
    e->OleadaAsignada = data.oleada_asignada;
    e->TurnoEnOleada = data.turno_en_oleada;
    return e;
  }
  static std::string SpawnableName(const SpawnableData& data);
};
