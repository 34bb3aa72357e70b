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

class DataCharacter;
class DataWeapon;
class EnemyController;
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

  // The soldier of the record (combat/enemies/enemy_data_utils.cpp), named "enemy" + id + "_" +
  // wave + "_" + turn, with the record copied and its walk, preferred covers and vehicle
  // resolved in the running mission (its level cache, re-parented objects and vehicles; the
  // scene's "CoberturasEnemies/" without a mission); null when the template is missing.
  static EnemyController* CreateEnemyFromData(const EnemyData& data);
  // The same for a tournament boss standing for the rival's character and weapon.
  static EnemyController* CreateTournamentBossFromData(const EnemyData& data,
                                                       const DataCharacter* character,
                                                       const DataWeapon* weapon);
  // Copies the record into a soldier before its set-up, with the hard-mode factors.
  static void SetNotInSceneData(EnemyController* controller, const EnemyData& data);
};
