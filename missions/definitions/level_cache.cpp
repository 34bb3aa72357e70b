/*
 * Indexes the scene's path points, covers and spawns by object name, so that look-ups need no
 * scene search. Build empties the cache and walks the two root objects, handing what it finds to
 * the Add methods, which can also be called singly. The look-ups return null for an unknown name.
 */
#include "missions/definitions/level_cache.h"

#include <functional>

#include "engine/core/game_object.h"
#include "engine/registry/type_builder.h"

ENGINE_TYPE_PLAIN(LevelCache);

namespace {

// Visits all descendants depth first, each parent before its children; the starting object itself
// is not visited.
void Walk(engine::Transform* t, const std::function<void(engine::Transform*)>& fn) {
  for (engine::Transform* c : t->children()) {
    fn(c);
    Walk(c, fn);
  }
}

template <class Map>
auto* FindIn(const Map& map, std::string_view name) {
  // The key is copied into a string because the view may not be the map's key type.
  auto it = map.find(std::string(name));
  return it == map.end() ? nullptr : it->second.get();
}

}  // namespace

void LevelCache::Clear() {
  SpawnsCache.clear();
  PathsPointsCache.clear();
  CoversCache.clear();
  LevelCovers.clear();
  LevelFollowParent.clear();
  LevelSpawns.clear();
}

void LevelCache::Build(const Types& types) {
  // Needed before refilling: the maps keep their first entry for a name, so old entries would
  // otherwise win over new ones.
  Clear();
  if (engine::GameObject* covers = engine::GameObject::Find(kCoversRoot)) {
    Walk(covers->transform(), [&](engine::Transform* t) {
      // Every object below the covers root counts as a path point, including those that are also
      // covers.
      AddPathPoint(t);
      engine::GameObject* go = t->gameObject();
      if (engine::Component* c = go->GetComponent(types.cover)) AddCover(c);
      if (engine::Component* f = go->GetComponent(types.followParent))
        LevelFollowParent.emplace_back(f);
    });
  }
  if (engine::GameObject* spawns = engine::GameObject::Find(kSpawnsRoot)) {
    Walk(spawns->transform(), [&](engine::Transform* t) {
      if (engine::Component* c = t->gameObject()->GetComponent(types.spawn)) AddSpawn(c);
    });
  }
}

void LevelCache::AddPathPoint(engine::Transform* point) {
  // With duplicate names the first object added stays, which in Build is the first one met in the
  // walk.
  if (point) PathsPointsCache.try_emplace(point->gameObject()->name(), point);
}

void LevelCache::AddCover(engine::Component* cover) {
  if (!cover) return;
  // The list takes every cover, while the map below keeps only the first of each name. Covers
  // sharing a name are therefore all listed, but only one can be looked up.
  LevelCovers.emplace_back(cover);
  CoversCache.try_emplace(cover->gameObject()->name(), cover);
}

void LevelCache::AddSpawn(engine::Component* spawn) {
  if (!spawn) return;
  // Spawns follow the same rule: all are listed, the first of a name is found.
  LevelSpawns.emplace_back(spawn);
  SpawnsCache.try_emplace(spawn->gameObject()->name(), spawn);
}

engine::Transform* LevelCache::PathPoint(std::string_view name) const {
  return FindIn(PathsPointsCache, name);
}
engine::Component* LevelCache::CoverComponent(std::string_view name) const {
  return FindIn(CoversCache, name);
}
engine::Component* LevelCache::SpawnComponent(std::string_view name) const {
  return FindIn(SpawnsCache, name);
}
