/*
 * Resolves lists of names to scene objects, for walks and for covers. A given level cache is the
 * only source consulted; without one, each name is searched for in the scene under the covers
 * root. Names that find nothing are logged and left out, so a result can be shorter than its input
 * and positions in the two lists need not match.
 */
#include "missions/definitions/data_utils.h"

#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "missions/definitions/level_cache.h"

namespace {

engine::GameObject* FindInScene(const std::string& name) {
  return engine::GameObject::Find(std::string(LevelCache::kCoversRoot) + "/" + name);
}

// The flag only selects the wording, telling where the search was made.
void LogMissing(const char* what, const std::string& name, bool cached) {
  engine::Debug::LogWarning(std::string("[DataUtils:") + what + "] '" + name + "' not found " +
                            (cached ? "in the level cache" : "under CoberturasEnemies") +
                            "; skipped");
}

}  // namespace

std::vector<engine::Transform*> DataUtils::CreateEnemyPathFromNames(
    const std::vector<std::string>& names, const LevelCache* cache) {
  std::vector<engine::Transform*> out;
  for (const std::string& name : names) {
    engine::Transform* t = nullptr;
    if (cache) {
      // A miss in the cache does not fall back to a scene search.
      t = cache->PathPoint(name);
    } else if (engine::GameObject* go = FindInScene(name)) {
      t = go->transform();
    }
    if (t)
      out.push_back(t);
    else
      LogMissing("CreateEnemyPathFromNames", name, cache != nullptr);
  }
  return out;
}

std::vector<engine::Component*> DataUtils::FindCoverComponents(
    const std::vector<std::string>& names, const LevelCache* cache,
    const std::string& coverType) {
  std::vector<engine::Component*> out;
  for (const std::string& name : names) {
    engine::Component* c = nullptr;
    if (cache) {
      // coverType plays no part here, because the cache settled the component type when it was
      // filled.
      c = cache->CoverComponent(name);
    } else if (engine::GameObject* go = FindInScene(name)) {
      // An object that exists but lacks the component is logged as not found too.
      c = go->GetComponent(coverType);
    }
    if (c)
      out.push_back(c);
    else
      LogMissing("FindCovers", name, cache != nullptr);
  }
  return out;
}

// Wave 2, turn 3 gives "Spawnable_2_3".
std::string DataUtils::SpawnableName(const SpawnableData& data) {
  return "Spawnable_" + std::to_string(data.oleada_asignada) + "_" +
         std::to_string(data.turno_en_oleada);
}
